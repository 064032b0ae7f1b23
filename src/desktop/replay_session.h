#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/replay_bar.h"
#include "world/message.h"
#include "world/order_record.h"

namespace kestrova {

class Running;
class World;

// What a replay plays: the world at the game's start, the orders given on
// it, and the saved game it must reach.
struct Recording {
    Message::Bytes start;
    std::vector<RecordedOrder> orders;  // oldest first, as recorded
    Message::Bytes saved;
};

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

    // Loads the start and the saved game, sets the timeline; false with the
    // reason when either does not load. Paused until play().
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
    std::unique_ptr<World> saved_;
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
