#include "desktop/replay_session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>

#include "platform/wording_text.h"
#include "simulation/command.h"
#include "world/country.h"
#include "world/country_search.h"
#include "world/default_world.h"
#include "world/game_archive.h"
#include "world/important_events.h"
#include "world/world.h"
#include "world/world_state.h"

namespace kestrova {

namespace {
// The pace timer's period; the days of a second are spread over its ticks.
constexpr int kTickMs = 100;
// A seek plays this long, then lets the window breathe.
constexpr qint64 kSliceMs = 25;
// At most this many of the game's events are marked on the timeline.
constexpr size_t kMarks = 120;

QString words(const char* source) {
    return QCoreApplication::translate("ReplaySession", source);
}

// An entry as the log words it, in the player's language.
QString mark_text(const World& world, const Chronicle& chronicle, size_t i,
                  const LineTranslation& lines) {
    const std::string_view text = chronicle.text(i);
    const Chronicle::Entry& entry = chronicle.entry(i);
    if (entry.has_kind && !text.empty()) return event_line_text(world, entry.event, text, lines);
    if (entry.has_kind) return textless_event_text(world, entry.event);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
}  // namespace

QString date_of_day(int32_t start_year, int32_t day_count) {
    const int32_t d = std::max<int32_t>(0, day_count - 1);
    int32_t rest = d % 365;
    int32_t month = 1;
    while (month < 12 && rest >= month_length_of(month)) rest -= month_length_of(month++);
    return date_words(start_year + d / 365, month, rest + 1);
}

int32_t day_of_date(int32_t start_year, int32_t year, int32_t month, int32_t day_of_month) {
    int32_t days = (year - start_year) * 365;
    for (int32_t m = 1; m < month && m <= 12; ++m) days += month_length_of(m);
    return days + day_of_month;
}

std::unique_ptr<World> saved_game_world(std::span<const uint8_t> bytes, const World& live,
                                        std::string& error) {
    auto saved = std::make_unique<World>();
    // A save keeps what the game changed, over the default world's tables
    // (the weapons).
    build_default_world(*saved);
    saved->record.recording = false;
    if (!load_game_bytes(bytes, *saved, error)) return nullptr;
    // The map's bounds are the raster's, never a file's.
    for (size_t i = 0; i < saved->countries.size(); ++i)
        if (Country* c = saved->countries[i].get())
            if (const Country* now = live.countries[i].get()) {
                c->zone = now->zone;
                c->center_x = now->center_x;
                c->center_y = now->center_y;
            }
    return saved;
}

ReplaySession::ReplaySession(World& world, ReplayBar& bar) : world_(world), bar_(bar) {
    pace_timer_.setInterval(kTickMs);
    connect(&pace_timer_, &QTimer::timeout, this, [this] { tick(); });
    seek_timer_.setInterval(0);
    connect(&seek_timer_, &QTimer::timeout, this, [this] { seek_slice(); });
    connect(&bar_, &ReplayBar::seek_requested, this, [this](int day) { seek(day); });
    connect(&bar_, &ReplayBar::pause_toggled, this, [this] { set_paused(!paused_); });
}

ReplaySession::~ReplaySession() = default;

bool ReplaySession::begin(Recording recording, std::shared_ptr<const World> saved,
                          std::string& error) {
    saved_ = std::move(saved);
    if (!saved_) {
        error = "there is no saved game to reach";
        return false;
    }
    engine_ = std::make_unique<Replay>(world_, std::move(recording));
    if (!restart(error)) return false;
    // The saved game's log knows what happened when: its events mark the
    // timeline before the replay gets there.
    const Chronicle& chronicle = saved_->today.chronicle;
    const uint8_t seat = group_led_by(*saved_, 1).value_or(no_index);
    std::vector<TimelineMark> marks;
    const LineTranslation lines = translated_lines();
    for (const size_t i : important_events(chronicle, seat, kMarks)) {
        const Event& e = chronicle.entry(i).event;
        const int32_t day = day_of_date(saved_->today.start_year, e.year, e.month, e.day_of_month);
        if (day < first_day() || day > last_day()) continue;
        marks.push_back({day, date_words(e.year, e.month, e.day_of_month) + ": " +
                                  mark_text(*saved_, chronicle, i, lines)});
    }
    std::sort(marks.begin(), marks.end(),
              [](const TimelineMark& a, const TimelineMark& b) { return a.day < b.day; });
    bar_.timeline().set_days(first_day(), last_day());
    bar_.timeline().set_marks(std::move(marks));
    set_paused(true);
    moved();
    return true;
}

bool ReplaySession::restart(std::string& error) {
    if (!engine_->restart(error)) return false;
    finished_ = false;
    same_ = false;
    verdict_.clear();
    bar_.show_verdict(QString(), true);
    if (on_restart) on_restart(false);
    if (engine_->at_end()) reached_end();
    return true;
}

void ReplaySession::play() {
    set_paused(false);
}

void ReplaySession::set_paused(bool paused) {
    // At the end there is nothing to play: it stands paused until a seek
    // moves it back, so that the seek finds it as the bar shows it.
    paused_ = paused || finished_;
    budget_ = 0;
    if (paused_ || finished_)
        pace_timer_.stop();
    else
        pace_timer_.start();
    bar_.show_paused(paused_);
}

void ReplaySession::tick() {
    if (seeking() || finished_) return;
    budget_ += double(bar_.pace()) * kTickMs / 1000.0;
    bool played = false;
    while (budget_ >= 1 && !finished_) {
        budget_ -= 1;
        played = engine_->advance() || played;
        if (engine_->at_end()) reached_end();
    }
    if (played) moved();
}

void ReplaySession::seek(int32_t day) {
    if (!engine_) return;
    seek_target_ = std::clamp(day, first_day(), last_day());
    seek_timer_.start();
}

void ReplaySession::seek_slice() {
    if (!seek_target_) {
        seek_timer_.stop();
        return;
    }
    QElapsedTimer slice;
    slice.start();
    const bool back = *seek_target_ < world_.today.day_count;
    std::string error;
    if (on_seeking) on_seeking(true);
    const Replay::Seek outcome = engine_->seek(
        *seek_target_, error, [&slice](int32_t) { return slice.elapsed() < kSliceMs; });
    if (on_seeking) on_seeking(false);
    if (back) {
        // Played again from the start.
        finished_ = false;
        verdict_.clear();
        bar_.show_verdict(QString(), true);
    }
    if (outcome == Replay::Seek::failed) {
        seek_target_.reset();
        seek_timer_.stop();
        bar_.show_verdict(
            words(QT_TRANSLATE_NOOP("ReplaySession", "The replay cannot start again: %1"))
                .arg(rule_words(error)),
            false);
        return;
    }
    if (outcome == Replay::Seek::reached) {
        seek_target_.reset();
        seek_timer_.stop();
        // The views show the day landed on, as after a load.
        if (on_restart) on_restart(true);
        if (engine_->at_end()) reached_end();
        set_paused(paused_);
        moved();
        return;
    }
    // On the way only the bar follows: the windows wait for the landing.
    bar_.show_day(world_.today.day_count,
                  date_of_day(world_.today.start_year, world_.today.day_count));
}

void ReplaySession::finish_seek() {
    while (seek_target_) seek_slice();
}

void ReplaySession::moved() {
    bar_.show_day(world_.today.day_count,
                  date_of_day(world_.today.start_year, world_.today.day_count));
    if (on_moved) on_moved();
}

void ReplaySession::reached_end() {
    finished_ = true;
    paused_ = true;
    pace_timer_.stop();
    same_ = engine_->agrees() && digest(world_) == digest(*saved_);
    if (same_) {
        verdict_ = words(QT_TRANSLATE_NOOP("ReplaySession", "The replay reached the saved game."));
    } else if (const auto difference = first_difference(world_, *saved_)) {
        verdict_ =
            words(QT_TRANSLATE_NOOP("ReplaySession", "The replay differs from the saved game: %1"))
                .arg(QString::fromStdString(difference_text(*difference)));
    } else {
        verdict_ =
            words(QT_TRANSLATE_NOOP("ReplaySession", "The replay differs from the saved game."));
    }
    // Where it first left the record, when it did on the way.
    if (const auto& off = engine_->divergence())
        verdict_ +=
            QStringLiteral(" ") + words(QT_TRANSLATE_NOOP("ReplaySession", "First off on %1."))
                                      .arg(QString::fromStdString(divergence_text(*off)));
    bar_.show_verdict(verdict_, same_);
    bar_.show_paused(true);
}

}  // namespace kestrova
