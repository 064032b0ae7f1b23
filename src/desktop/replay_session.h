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

#include "simulation/replay.h"
#include "ui/replay_bar.h"
#include "world/message.h"
#include "world/order_record.h"

namespace kestrova {

class World;

// A saved game's bytes as a world of its own, over the default world's
// tables and with the live world's map bounds (a save keeps none): what a
// replay compares its end with. Null, with the reason, when they do not load.
std::unique_ptr<World> saved_game_world(std::span<const uint8_t> bytes, const World& live,
                                        std::string& error);

// "March 3, 2066" for a calendar day count (no leap years; day 1 is the
// first of January of start_year), in the player's language.
QString date_of_day(int32_t start_year, int32_t day_count);
// The day count of a date, the inverse of date_of_day.
int32_t day_of_date(int32_t start_year, int32_t year, int32_t month, int32_t day_of_month);

// Plays a recording on the live world, on the window thread, through the
// replay engine (simulation/replay.h); the window's side is here: the pace
// (the bar's days a second), seeks in slices between which the window stays
// live (a newer seek takes the place of one under way, a seek back plays
// again from the start), the verdict at the end and what the views need.
class ReplaySession : public QObject {
public:
    ReplaySession(World& world, ReplayBar& bar);
    ~ReplaySession() override;

    // Restores the start and sets the timeline; false, with the reason,
    // when the recording cannot be played. The end is compared with the
    // saved game. Paused until play().
    bool begin(Recording recording, std::shared_ptr<const World> saved, std::string& error);
    void play();
    void set_paused(bool paused);
    bool paused() const { return paused_; }
    // Plays (again) up to that day, held within the game's days.
    void seek(int32_t day);
    bool seeking() const { return seek_target_.has_value(); }
    int32_t first_day() const { return engine_ ? engine_->first_day() : 0; }
    int32_t last_day() const { return engine_ ? engine_->last_day() : 0; }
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
    // Told true as a seek's slice begins and false as it ends: the rules'
    // messages on the way are of no use to the windows, which on_restart
    // shows the landing day.
    std::function<void(bool)> on_seeking;

private:
    bool restart(std::string& error);
    void tick();
    void seek_slice();
    void moved();
    void reached_end();

    World& world_;
    ReplayBar& bar_;
    std::unique_ptr<Replay> engine_;
    std::shared_ptr<const World> saved_;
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
