#pragma once

// A recorded game played again from its start, day by day, checked against
// the record's digests as it goes.
//
// The rule: restore the start; then, repeatedly, give (through execute())
// every recorded order whose day is today's, in the record's order, and play
// one day with Running::play_day(), until the record's last day, whose
// orders are given too. Days pass whatever the clock's pause or speed say
// (a replay plays exactly the days the game played), and the speed is never
// set but by the record's own SetSpeed orders.
//
// A Replay stands on a day D with every recorded order of the days up to D
// given: at restart() on the start's day, after advance() one day later,
// after seek(D) on D. The world it plays in is the caller's:
//   - build it as the game was built: its services set (a headless game's,
//     or the desktop's, quiet as the replay window wants them) and its map
//     scanned, since a restored start keeps the map bounds of the world it
//     is restored into (restore_game);
//   - its record is the replay's own: after restart() it holds the start
//     and, as the replay goes, every order given again and every digest
//     kept, exactly the recorded ones up to the day it stands on. So a game
//     taken over at D (stop replaying, let the clock and the player's orders
//     go on) carries on a sound record from the same start.
// The world must not be changed by anyone else while a replay plays in it.
//
// Divergence: the replay agrees while the restored start has the start's
// digest, every digest kept on a day the record has one for equals it, and
// every order given again meets the outcome recorded (refused for the same
// reason, or carried out). The first that does not is kept; the replay goes
// on playing regardless, so the caller can compare whatever it reaches.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "simulation/running.h"
#include "world/order_record.h"

namespace kestrova {

class World;

// What a replay plays: a game's start and record, as a save holds them.
struct Recording {
    std::shared_ptr<const GameStartArchive> start;
    std::vector<RecordedOrder> orders;
    std::vector<DayDigest> digests;
    // The day the game stood on when the recording was taken (its save):
    // the replay's last day.
    int32_t last_day = 0;
    bool overflowed = false;
    // The build that saved it (OrderRecord::version).
    std::string version;
    // The function its digests were taken with (OrderRecord::digest_kind).
    uint8_t digest_kind = new_record_digest_kind;
};

// The recording of the world's game up to now: a loaded save's, or the
// live game's own.
Recording recording_of(const World& world);

// Why the recording cannot be played ("" when it can): its record
// overflowed, or it has no start.
std::string unplayable(const Recording& recording);

// The first place a replay left the record.
struct Divergence {
    enum class Kind {
        start,    // the restored start's digest is not the start's own
        digest,   // the state's digest at the end of a day is not the record's
        outcome,  // an order given again was refused otherwise than recorded
    };
    Kind kind = Kind::start;
    int32_t day_count = 0;
    uint64_t recorded_digest = 0, replayed_digest = 0;  // start and digest
    size_t order = 0;                                   // outcome: its index in the record
    Refusal recorded_refusal = Refusal::none, replayed_refusal = Refusal::none;
};
// What differed, to follow the day it did on: "the state's digest is
// 0x1f... where the record has 0x3a...".
std::string divergence_text(const Divergence& divergence);

class Replay {
public:
    // Plays nothing yet: restart() first.
    Replay(World& world, Recording recording);

    // Restores the start into the world and gives the start day's orders;
    // false, with the reason in error and the world as it was, when the
    // recording cannot be played or its start does not restore.
    bool restart(std::string& error);

    // Plays today and gives the next day's orders; false (nothing done) on
    // the last day.
    bool advance();

    // What a seek's progress is told before each day it plays: the day the
    // replay stands on. Returning false stops the seek there.
    using Progress = std::function<bool(int32_t day_count)>;
    enum class Seek { reached, cancelled, failed };
    // Stands on the day given (held within first_day()..last_day()):
    // forward by playing on, back by restarting and playing forward. A
    // cancelled seek leaves the replay on a day between, sound; a failed one
    // (the start does not restore) the reason in error.
    Seek seek(int32_t day_count, std::string& error, const Progress& progress = {});

    // The day the replay stands on, and the recording's first and last.
    int32_t day() const;
    int32_t first_day() const;
    int32_t last_day() const { return recording_.last_day; }
    bool at_end() const { return started_ && day() >= last_day(); }
    bool started() const { return started_; }

    // Whether everything so far agreed with the record, and where it first
    // did not.
    bool agrees() const { return !divergence_; }
    const std::optional<Divergence>& divergence() const { return divergence_; }
    // The last day whose digest was checked and agreed (the start's day when
    // none was checked yet); none when the start itself disagreed.
    std::optional<int32_t> last_agreed_day() const { return last_agreed_; }
    // The digests checked so far.
    size_t digests_checked() const { return digests_checked_; }

    // Told by restart() once the start is restored, before the start day's
    // orders are given (a runner shows the start's mailbox then).
    std::function<void()> on_restored;

    // The recorded orders given so far, and the recording.
    size_t orders_given() const { return next_order_; }
    const Recording& recording() const { return recording_; }

private:
    void give_todays_orders();
    void check_digest();
    void diverge(const Divergence& d);

    World& world_;
    Recording recording_;
    Running running_;
    bool started_ = false;
    size_t next_order_ = 0;
    size_t next_digest_ = 0;
    size_t digests_checked_ = 0;
    std::optional<Divergence> divergence_;
    std::optional<int32_t> last_agreed_;
};

}  // namespace kestrova
