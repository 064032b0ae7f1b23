/*
 * Plays one sound at a time through a player, an output and a single-shot timer, made for each
 * sound and torn down together. Starting a sound first stops the one before. The media's end, an
 * error or the timer then posts a stop to the event loop, and the player pointer doubles as the
 * playing state.
 */
#include "platform/sound.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

#include "world/day.h"

namespace kestrova {

namespace {
// No start-up sound lasts longer; a stuck backend never keeps playing past it.
constexpr int kLongestSoundMs = 30000;
}  // namespace

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

SoundPlayer::~SoundPlayer() {
    stop();
}

bool SoundPlayer::playing() const {
    return player_ != nullptr;
}

// Does nothing when idle. The timer's pointer is nulled first, so a duration reported while the
// player stops restarts nothing; the output outlives the player that uses it.
void SoundPlayer::stop() {
    delete limit_;
    limit_ = nullptr;
    if (player_) player_->stop();
    delete player_;
    player_ = nullptr;
    delete output_;
    output_ = nullptr;
}

void SoundPlayer::PlaySoundFile(day& today, const std::string& file_name) {
    stop();
    today.app_dir();
    const QFileInfo file(QString::fromStdString(today.data_path(file_name)));
    if (!file.isFile() || !file.isReadable()) return;
    if (QMediaDevices::audioOutputs().isEmpty()) return;

    output_ = new QAudioOutput(this);
    output_->setVolume(1.0f);
    player_ = new QMediaPlayer(this);
    player_->setAudioOutput(output_);
    limit_ = new QTimer(this);
    limit_->setSingleShot(true);
    // Stopping happens later: a player must not be deleted inside its own signal.
    const auto finish = [this] { QTimer::singleShot(0, this, [this] { stop(); }); };
    connect(limit_, &QTimer::timeout, this, finish);
    connect(player_, &QMediaPlayer::errorOccurred, this, finish);
    connect(player_, &QMediaPlayer::mediaStatusChanged, this,
            [finish](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                    finish();
            });
    connect(player_, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
        // A 5000 ms sound gets 7000 ms, one of 29000 ms only 30000.
        if (limit_ && ms > 0) limit_->start(int(std::min<qint64>(ms + 2000, kLongestSoundMs)));
    });
    // Started before the source is set, so a sound whose length is never reported is bounded too.
    limit_->start(kLongestSoundMs);
    player_->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    player_->play();
}

}  // namespace kestrova
