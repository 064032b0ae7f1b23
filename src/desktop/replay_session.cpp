#include "desktop/replay_session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>

#include "simulation/command.h"
#include "simulation/running.h"
#include "world/country.h"
#include "world/default_world.h"
#include "world/country_search.h"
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
}  // namespace

std::string date_of_day(int32_t start_year, int32_t day_count) {
    const int32_t d = std::max<int32_t>(0, day_count - 1);
    int32_t rest = d % 365;
    int32_t month = 1;
    while (month < 12 && rest >= month_length_of(month)) rest -= month_length_of(month++);
    return date_text(start_year + d / 365, month, rest + 1);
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

ReplaySession::ReplaySession(World& world, Running& running, ReplayBar& bar)
    : world_(world), running_(running), bar_(bar) {
    pace_timer_.setInterval(kTickMs);
    connect(&pace_timer_, &QTimer::timeout, this, [this] { tick(); });
    seek_timer_.setInterval(0);
    connect(&seek_timer_, &QTimer::timeout, this, [this] { seek_slice(); });
    connect(&bar_, &ReplayBar::seek_requested, this, [this](int day) { seek(day); });
    connect(&bar_, &ReplayBar::pause_toggled, this, [this] { set_paused(!paused_); });
}

ReplaySession::~ReplaySession() = default;

bool ReplaySession::begin(Recording recording, std::string& error) {
    recording_ = std::move(recording);
    saved_ = recording_.saved;
    if (!saved_ || !recording_.restore_start) {
        error = "the recording has no start or no saved game";
        return false;
    }
    if (!restart(error)) return false;
    last_day_ = saved_->today.day_count;
    if (last_day_ < first_day_) {
        error = "the saved game ends before its start";
        return false;
    }
    // The saved game's log knows what happened when: its events mark the
    // timeline before the replay gets there.
    const Chronicle& chronicle = saved_->today.chronicle;
    const uint8_t seat = group_led_by(*saved_, 1).value_or(no_index);
    std::vector<TimelineMark> marks;
    for (const size_t i : important_events(chronicle, seat, kMarks)) {
        const Event& e = chronicle.entry(i).event;
        const int32_t day = day_of_date(saved_->today.start_year, e.year, e.month, e.day_of_month);
        if (day < first_day_ || day > last_day_) continue;
        marks.push_back({day, QString::fromStdString(date_text(e.year, e.month, e.day_of_month)) +
                                  ": " + QString::fromUtf8(chronicle.text(i).data(),
                                                           qsizetype(chronicle.text(i).size()))});
    }
    std::sort(marks.begin(), marks.end(),
              [](const TimelineMark& a, const TimelineMark& b) { return a.day < b.day; });
    bar_.timeline().set_days(first_day_, last_day_);
    bar_.timeline().set_marks(std::move(marks));
    set_paused(true);
    moved();
    return true;
}

bool ReplaySession::restart(std::string& error) {
    if (!recording_.restore_start(world_, error)) return false;
    first_day_ = world_.today.day_count;
    next_order_ = 0;
    finished_ = false;
    same_ = false;
    verdict_.clear();
    bar_.show_verdict(QString(), true);
    if (on_restart) on_restart();
    return true;
}

void ReplaySession::play() {
    set_paused(false);
}

void ReplaySession::set_paused(bool paused) {
    paused_ = paused;
    budget_ = 0;
    if (paused_ || finished_)
        pace_timer_.stop();
    else
        pace_timer_.start();
    bar_.show_paused(paused_);
}

bool ReplaySession::step() {
    const int32_t today = world_.today.day_count;
    const std::vector<RecordedOrder>& orders = recording_.orders;
    // Orders dated before the start were never given on it.
    while (next_order_ < orders.size() && orders[next_order_].day_count < today) ++next_order_;
    while (next_order_ < orders.size() && orders[next_order_].day_count == today)
        execute(world_, orders[next_order_++].order);
    if (today >= last_day_) {
        reached_end();
        return false;
    }
    // As the clock's step does: what the orders wrote keeps their day.
    drain_history_into_chronicle(world_.today);
    running_.play_day();
    return true;
}

void ReplaySession::tick() {
    if (seeking() || finished_) return;
    budget_ += double(bar_.pace()) * kTickMs / 1000.0;
    bool played = false;
    while (budget_ >= 1 && !finished_) {
        budget_ -= 1;
        played = step() || played;
    }
    if (played || finished_) moved();
}

void ReplaySession::seek(int32_t day) {
    seek_target_ = std::clamp(day, first_day_, last_day_);
    seek_timer_.start();
}

void ReplaySession::seek_slice() {
    if (!seek_target_) {
        seek_timer_.stop();
        return;
    }
    QElapsedTimer slice;
    slice.start();
    if (*seek_target_ < world_.today.day_count) {
        std::string error;
        if (!restart(error)) {
            seek_target_.reset();
            seek_timer_.stop();
            bar_.show_verdict(words("The replay cannot start again: %1")
                                  .arg(QString::fromStdString(error)),
                              false);
            return;
        }
    }
    while (world_.today.day_count < *seek_target_ && slice.elapsed() < kSliceMs) step();
    // The target day's own orders are given when it is played on.
    if (world_.today.day_count >= *seek_target_ || finished_) {
        if (*seek_target_ == last_day_ && !finished_) step();
        seek_target_.reset();
        seek_timer_.stop();
        set_paused(paused_);
    }
    moved();
}

void ReplaySession::finish_seek() {
    while (seek_target_) seek_slice();
}

void ReplaySession::moved() {
    bar_.show_day(world_.today.day_count,
                  QString::fromStdString(date_of_day(world_.today.start_year,
                                                     world_.today.day_count)));
    if (on_moved) on_moved();
}

void ReplaySession::reached_end() {
    finished_ = true;
    pace_timer_.stop();
    same_ = digest(world_) == digest(*saved_);
    if (same_) {
        verdict_ = words("The replay reached the saved game.");
    } else if (const auto difference = first_difference(world_, *saved_)) {
        verdict_ = words("The replay differs from the saved game: %1")
                       .arg(QString::fromStdString(difference_text(*difference)));
    } else {
        verdict_ = words("The replay differs from the saved game.");
    }
    bar_.show_verdict(verdict_, same_);
    bar_.show_paused(true);
}

}  // namespace kestrova
