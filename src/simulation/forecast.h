#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "world/army.h"
#include "world/order.h"

namespace kestrova {

class World;

// A proposed send: troops of the six kinds that travel (dca stays home)
// from country `from` to country `to`.
struct ProposedSend {
    uint8_t from = 0, to = 0;
    Army army;
    bool operator==(const ProposedSend&) const = default;
};

enum class SendOutcome : uint8_t {
    refused,    // the rules sent nothing (see refusal)
    under_way,  // still travelling when the forecast ended
    arrived,    // a reinforcement: it reached a country of its own side
    taken,      // the target became the sender's group's
    held,       // the attack was beaten (destroyed or captured)
    sent_back,  // blocked by other troops, or its attackers retreated
    fighting,   // the battle still went on when the forecast ended
};
const char* outcome_name(SendOutcome outcome);

// A day of the calendar, as the forecast names it.
struct ForecastDate {
    int32_t day_count = 0;  // 0: never
    int32_t year = 0, month = 0, day_of_month = 0;
    bool operator==(const ForecastDate&) const = default;
};

// What one copy of the world did with the send.
struct CopyOutcome {
    uint32_t seed = 0;  // the copy's generator's seed; 0: the world's own
    Refusal refusal = Refusal::none;
    SendOutcome outcome = SendOutcome::refused;
    ForecastDate sent, arrival, decided;  // decided: taken, held or sent back
    // The battle's losses at the target, by kind (dca: the defenders'), on
    // every day it was fought after the wave arrived: the attacking side
    // (every wave there) and the defenders.
    Army attacker_losses, defender_losses;
    // Whether the sending country was attacked, or changed hands, meanwhile.
    bool home_attacked = false, home_lost = false;
    int32_t days_played = 0;
    bool cancelled = false;
    bool operator==(const CopyOutcome&) const = default;
};

// How long a forecast plays: at least min_days, until the attack is
// decided, and never past max_days.
struct ForecastDays {
    int32_t min_days = 30;
    int32_t max_days = 180;
};

// Gives the send through execute() on `world` (a copy: it is played on) by
// the leader of the sender's group (the editor for a computer's country)
// and plays the days with Running::play_day() as the game would, the
// computer players acting, until the attack is decided. Checks `cancel`
// before each day. The copy's generator is used as it stands.
CopyOutcome follow_send(World& world, const ProposedSend& send, ForecastDays days = {},
                        const std::atomic<bool>* cancel = nullptr);

// The same for a wave from send.from to send.to already under way (sent
// today, an attack when the target was another group's then): what the game
// does with it, for measuring forecasts against.
CopyOutcome follow_wave(World& world, const ProposedSend& send, bool attack,
                        ForecastDays days = {});

struct ForecastOptions {
    int copies = 8;  // the reseeded copies besides the forecast's own
    // Where every copy's seed comes from; never the game's own sequence,
    // which would give away the weather and the revolutions to come.
    uint32_t seed = 1;
    int threads = 2;
    bool what_it_takes = true;
    const std::atomic<bool>* cancel = nullptr;
};

struct Forecast {
    ProposedSend send;  // as offered, each kind bounded by what the sender holds
    // [0] is the forecast, the others say how sure it is.
    std::vector<CopyOutcome> copies;
    int agreeing = 0;  // copies after the first with the first's outcome
    // Over the copies that took the target: the earliest and latest days.
    ForecastDate earliest_taken, latest_taken;
    // The smallest share of the offer, in percent to the nearest 5, that
    // takes the target within max_days in every copy; none when the whole
    // offer does not (or it was not asked).
    std::optional<int> takes_percent;
    bool cancelled = false;
};

// The seed of copy `index` of a forecast seeded with `seed`.
uint32_t copy_seed(uint32_t seed, int index);
// The offer scaled to `percent`, every kind together, rounded down.
Army scaled_army(const Army& army, int percent);

// Copies `now` once, on the calling thread (the only touch of it), then
// plays 1 + options.copies reseeded copies of that copy on worker threads.
Forecast forecast(const World& now, const ProposedSend& send, const ForecastOptions& options = {},
                  ForecastDays days = {});

}  // namespace kestrova
