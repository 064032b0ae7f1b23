#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/replay_bar.h"
#include "world/message.h"
#include "world/order_record.h"

namespace kestrova {

class Running;
class World;

// What a replay plays: the game's start, the orders given on it, and the
// saved game it must reach.
struct Recording {
    // Sets a world to the game's start; false, with the reason, when it
    // cannot.
    std::function<bool(World&, std::string&)> restore_start;
    std::vector<RecordedOrder> orders;  // oldest first, as recorded
    std::shared_ptr<const World> saved;
};

// A saved game's bytes as a world of its own, over the default world's
// tables and with the live world's map bounds (a save keeps none): what a
// replay compares its end with. Null, with the reason, when they do not load.
std::unique_ptr<World> saved_game_world(std::span<const uint8_t> bytes, const World& live,
                                        std::string& error);

// "March 3, 2066" for a calendar day count (no leap years; day 1 is the
// first of January of start_year).
std::string date_of_day(int32_t start_year, int32_t day_count);
// The day count of a date, the inverse of date_of_day.
int32_t day_of_date(int32_t start_year, int32_t year, int32_t month, int32_t day_of_month);

// Plays a recording on the live world, on the window thread: from its start,
// each day's recorded orders through execute(), then the day through the
// clock's play_day(), whatever the world's own speed and pause say (they are
// part of what is replayed). The bar's pace sets how many days a second.
// A seek to an earlier day plays again from the start; a seek goes in slices
// between which the window stays live, and a newer seek takes the place of
// one under way.
class ReplaySession : public QObject {
public:
    ReplaySession(World& world, Running& running, ReplayBar& bar);
    ~ReplaySession() override;

    // Restores the start and sets the timeline; false, with the reason,
    // when the recording cannot be played. Paused until play().
    bool begin(Recording recording, std::string& error);
    void play();
    void set_paused(bool paused);
    bool paused() const { return paused_; }
    // Plays (again) up to that day, held within the game's days.
    void seek(int32_t day);
    bool seeking() const { return seek_target_.has_value(); }
    int32_t first_day() const { return first_day_; }
    int32_t last_day() const { return last_day_; }
    bool finished() const { return finished_; }
    // What the end found: "The replay reached the saved game." or the first
    // difference; empty before the end.
    const QString& verdict() const { return verdict_; }
    bool reached_saved_game() const { return same_; }
    // Runs the seek under way to its end at once (tests, and whoever must
    // wait for it).
    void finish_seek();

    // After the world was set back to the start: the views show another game.
    std::function<void()> on_restart;
    // After days were played: the views catch up.
    std::function<void()> on_moved;

private:
    bool restart(std::string& error);
    // Today's orders, then today unless it is the last; false at the end.
    bool step();
    void tick();
    void seek_slice();
    void moved();
    void reached_end();

    World& world_;
    Running& running_;
    ReplayBar& bar_;
    Recording recording_;
    std::shared_ptr<const World> saved_;
    int32_t first_day_ = 0, last_day_ = 0;
    size_t next_order_ = 0;
    bool paused_ = true;
    bool finished_ = false;
    bool same_ = false;
    double budget_ = 0;
    QString verdict_;
    std::optional<int32_t> seek_target_;
    QTimer pace_timer_;
    QTimer seek_timer_;
};

}  // namespace kestrova
