#pragma once

#include <QObject>
#include <memory>
#include <string>

class QAudioOutput;
class QMediaPlayer;
class QTimer;

namespace kestrova {

class day;

// Plays a sound of the data folder once, at full volume, without holding up
// the windows. A missing or undecodable file, or a desktop without any sound
// output, plays nothing and says nothing.
class SoundPlayer : public QObject {
public:
    explicit SoundPlayer(QObject* parent = nullptr);
    ~SoundPlayer() override;

    void PlaySoundFile(day& today, const std::string& file_name);
    bool playing() const;

private:
    void stop();

    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
    QTimer* limit_ = nullptr;
};

}  // namespace kestrova
