/*
 * Foretells what becomes of a proposed sending of troops by playing it out in copies of the world.
 * forecast() copies the live world once, then gives each job its own copy and seed; follow()
 * orders the sending there and plays day after day, reading the result from the events and from
 * the state of the two countries. If every copy takes the target, the same copies are replayed
 * with smaller shares of the army to find how few troops would do. follow_send() and follow_wave()
 * run the same follower directly on the world they are given, and so change it.
 */
#include "simulation/forecast.h"

#include <algorithm>
#include <array>
#include <memory>
#include <thread>

#include "simulation/command.h"
#include "simulation/running.h"
#include "world/country.h"
#include "world/group.h"
#include "world/world.h"

namespace kestrova {

const char* outcome_name(SendOutcome outcome) {
    switch (outcome) {
        case SendOutcome::refused: return "refused";
        case SendOutcome::under_way: return "under way";
        case SendOutcome::arrived: return "arrived";
        case SendOutcome::taken: return "taken";
        case SendOutcome::held: return "held";
        case SendOutcome::sent_back: return "sent back";
        case SendOutcome::fighting: return "fighting";
    }
    return "refused";
}

namespace {

ForecastDate date_of(const day& today) {
    return {today.day_count, today.year, today.month, today.day_of_month};
}

using Figures = std::array<int64_t, 7>;

Figures own_figures(const Country& c) {
    return {c.infantry, c.tank, c.marine, c.airforce, c.missile, c.nuke, c.dca};
}
// Keeps the order of own_figures() so that add_losses() can work place by place; the attackers
// have no dca figure, hence the 0.
Figures enemy_figures(const Country& c) {
    return {c.ennemy_infantry, c.ennemy_tank, c.ennemy_marine, c.ennemy_airforce,
            c.ennemy_missile,  c.ennemy_nuke, 0};
}
// What was there, plus what came in, less what remains, never below 0: 1000 before, 200 in and 900
// after make a loss of 300. The losses add up over the days of battle.
void add_losses(Army& to, const Figures& before, const Figures& in, const Figures& after) {
    const auto loss = [&](size_t k) { return std::max<int64_t>(before[k] + in[k] - after[k], 0); };
    to.infantry += loss(0);
    to.tank += int32_t(loss(1));
    to.marine += int32_t(loss(2));
    to.airforce += int32_t(loss(3));
    to.missile += int32_t(loss(4));
    to.nuke += int32_t(loss(5));
    to.dca += int32_t(loss(6));
}

// The wave a country delivers today to `to` (its slot counts down to the
// delivery as the event is written), or nothing.
Figures wave_to(const Country& from, const Country* to) {
    for (size_t k = 0; k < size_t(Country::slot_count); ++k)
        if (from.target[k] == to && from.moving[k] == 1 &&
            from.move_days[k] == Country::delivery_move_days) {
            const auto& w = from.sent[k];
            return {w[0], w[1], w[2], w[3], w[4], w[5], 0};
        }
    // All zeros, so the caller can add the result without asking whether a slot matched.
    return {};
}

// execute() refuses a giver who does not lead the group, so the order is given in the name of the
// country's own player and any refusal comes from the order itself.
Giver giver_for(const World& world, const Country& from) {
    const Group* owner = world.groups[from.group].get();
    if (owner && owner->player >= 1 && owner->player <= 8) return Giver::player(owner->player);
    // A computer's country: only the editor may order it.
    return Giver::editor();
}

}  // namespace

namespace {

// Stops at either flag: the caller's and the forecast's own.
CopyOutcome follow(World& world, const ProposedSend& send, ForecastDays days,
                   const std::atomic<bool>* cancel, const std::atomic<bool>* stop,
                   std::optional<bool> sent_attack = std::nullopt) {
    CopyOutcome out;
    day& today = world.today;
    Country* from = send.from < world.countries.size() ? world.countries[send.from].get() : nullptr;
    Country* to = world.countries[send.to].get();
    out.sent = date_of(today);
    // Without sent_attack the order is carried out here, in this world. With it the wave is
    // already on its way, so nothing is ordered and only the existence of both countries is
    // checked.
    if (!sent_attack) {
        const Order order{from ? giver_for(world, *from) : Giver{},
                          SendTroops{send.from, send.to, send.army}};
        out.refusal = execute(world, order).refusal;
        if (out.refusal != Refusal::none) return out;
    } else if (!from || !to) {
        out.refusal = Refusal::no_such_country;
        return out;
    }
    // Kept from the start because the sender may itself change hands while the days are played;
    // taken, home_lost and home_attacked are all judged against this group.
    const uint8_t side = from->group;
    const bool attack = sent_attack ? *sent_attack : to->group != side;
    out.outcome = SendOutcome::under_way;

    enum class Stage { travelling, attacking, decided } stage = Stage::travelling;
    // What entered and left the battle at the target during the day.
    Figures attackers_in{}, defenders_in{}, defenders_out{};
    // Called while a day is being played, so it sees the slots and the date as they stand at the
    // event. It moves the stage on and fills the day's tallies; the loop below reads both once the
    // day is over.
    auto on_event = [&](const Event& e, std::string_view) {
        const Country* who = e.country < world.countries.size()
                                 ? world.countries[e.country].get()
                                 : nullptr;
        if (!who) return;
        const bool ours = e.country == send.from && e.other == send.to;
        if (stage == Stage::travelling && ours) {
            if (e.kind == EventKind::attack_blocked) {
                out.outcome = SendOutcome::sent_back;
                out.arrival = out.decided = date_of(today);
                stage = Stage::decided;
                return;
            }
            if (e.kind == EventKind::troops_reached) {
                out.outcome = SendOutcome::arrived;
                out.arrival = out.decided = date_of(today);
                stage = Stage::decided;
                return;
            }
            // There is no return here: the same event goes on to the tally below, so the sender's
            // own wave is counted among the attackers.
            if (e.kind == EventKind::attack) {
                out.outcome = SendOutcome::fighting;
                out.arrival = date_of(today);
                stage = Stage::attacking;
            }
        }
        if (stage != Stage::attacking) return;
        // From here on the events of other countries count too, since any wave reaching the target
        // changes the figures the losses are worked out from.
        if (e.kind == EventKind::attack && e.other == send.to) {
            const Figures w = wave_to(*who, to);
            for (size_t k = 0; k < w.size(); ++k) attackers_in[k] += w[k];
        } else if (e.kind == EventKind::troops_reached && e.other == send.to) {
            const Figures w = wave_to(*who, to);
            // Troops the target sends elsewhere leave its figures without dying, and must be taken
            // off or they would pass for losses.
            for (size_t k = 0; k < w.size(); ++k) defenders_in[k] += w[k];
        } else if (e.kind == EventKind::troops_sent && e.country == send.to) {
            // The wave just left: its slot holds the amounts, not yet counting.
            for (size_t k = 0; k < size_t(Country::slot_count); ++k)
                if (who->target[k] && who->target[k]->id == e.other && who->moving[k] == 1 &&
                    who->move_days[k] == Country::travel_time(*who, who->target[k])) {
                    for (size_t j = 0; j < 6; ++j) defenders_out[j] += who->sent[k][j];
                    break;
                }
        } else if (e.kind == EventKind::aggressors_retreat && e.country == send.to) {
            out.outcome = SendOutcome::sent_back;
            out.decided = date_of(today);
            stage = Stage::decided;
        }
    };
    today.on_event = on_event;

    Running clock(world);
    for (int32_t d = 0; d < days.max_days; ++d) {
        if ((cancel && cancel->load(std::memory_order_relaxed)) ||
            (stop && stop->load(std::memory_order_relaxed))) {
            out.cancelled = true;
            break;
        }
        // A decided sending is still played up to min_days, so that the home flags cover those
        // days: decided on the fourth day with min_days 10, it stops after ten.
        if (stage == Stage::decided && d >= days.min_days) break;
        const Figures own_before = own_figures(*to), enemy_before = enemy_figures(*to);
        const Stage stage_before = stage;
        // Figures and tallies cover a single day and are compared with the state right after it,
        // so both start anew before play_day().
        attackers_in = defenders_in = defenders_out = {};
        clock.play_day();
        out.days_played = d + 1;

        // The stage before the day matters as well: a retreat event may already have set it to
        // decided, and a target that nevertheless ends the day in the sender's group counts as
        // taken.
        if (stage == Stage::attacking || stage_before == Stage::attacking) {
            if (to->group == side) {
                out.outcome = SendOutcome::taken;
                out.decided = date_of(today);
                stage = Stage::decided;
            } else if (to->war == 0 && stage == Stage::attacking) {
                out.outcome = SendOutcome::held;
                out.decided = date_of(today);
                stage = Stage::decided;
            } else if (stage == Stage::attacking) {
                // A day of battle: the rules decide before they fight, so the
                // deciding day lost nothing.
                Figures own_out = defenders_out;
                Figures own_after = own_figures(*to);
                Figures own_in = defenders_in;
                // Arrivals less departures. With 5000 before, 1000 arriving, 400 sent off and 5200
                // after, the net is 600 and the loss 5000 + 600 - 5200 = 400.
                for (size_t k = 0; k < own_in.size(); ++k) own_in[k] -= own_out[k];
                add_losses(out.attacker_losses, enemy_before, attackers_in, enemy_figures(*to));
                add_losses(out.defender_losses, own_before, own_in, own_after);
            }
        } else if (stage == Stage::travelling && attack && to->group == side) {
            // Taken by the sender's side before the wave arrived.
            out.outcome = SendOutcome::taken;
            out.decided = date_of(today);
            stage = Stage::decided;
        }
        // Both flags stay set once raised, even if the sender later drives the attacker off or is
        // won back.
        if (from->war == 1 && from->attacker_group != side) out.home_attacked = true;
        if (from->group != side) out.home_lost = true;
        // The game is over in the copy: nothing more happens.
        if (today.playing == 0) break;
    }
    // The handler refers to local variables of this function, so it must be gone from the world
    // before they are.
    today.on_event = nullptr;
    return out;
}

}  // namespace

CopyOutcome follow_send(World& world, const ProposedSend& send, ForecastDays days,
                        const std::atomic<bool>* cancel) {
    return follow(world, send, days, cancel, nullptr);
}

// For a wave already in one of the sender's slots. The caller says whether it left as an attack,
// since the target's group today need not tell. It cannot be cancelled.
CopyOutcome follow_wave(World& world, const ProposedSend& send, bool attack, ForecastDays days) {
    return follow(world, send, days, nullptr, nullptr, attack);
}

uint32_t copy_seed(uint32_t seed, int index) {
    // splitmix's finaliser over the seed and the copy's place: neighbouring
    // copies get unrelated sequences; never 0, which names the world's own.
    uint64_t z = (uint64_t(seed) << 32 | uint32_t(index)) + 0x9e3779b97f4a7c15u;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    z ^= z >> 31;
    // Folding to 32 bits means two copies may, rarely, share a seed.
    const auto s = uint32_t(z ^ (z >> 32));
    return s == 0 ? 1 : s;
}

// Multiplies in 64 bits before dividing and drops the fraction: 55 % of 19 tanks is 1045 / 100, so
// 10. At 100 % the amounts come back unchanged, apart from the dca, which is 0.
Army scaled_army(const Army& army, int percent) {
    const auto part = [&](int64_t n) { return n * percent / 100; };
    return Army{part(army.infantry),
                int32_t(part(army.tank)),
                int32_t(part(army.marine)),
                int32_t(part(army.airforce)),
                int32_t(part(army.missile)),
                int32_t(part(army.nuke)),
                0};
}

namespace {

// Runs job(i) for i in [0, n) on `threads` workers.
template <class Job>
void run_jobs(int n, int threads, Job&& job) {
    // The workers draw the next index from this shared counter, so each job runs exactly once but
    // in no fixed order. Jobs must therefore write only to places of their own.
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int i = next++; i < n; i = next++) job(i);
    };
    std::vector<std::thread> workers;
    // The calling thread works too, so one thread fewer is started: 11 jobs on 4 threads start 3.
    for (int t = 1; t < std::min(threads, n); ++t) workers.emplace_back(work);
    work();
    // Nothing returns before every worker is done, as they use the counter and the job by
    // reference.
    for (auto& w : workers) w.join();
}

}  // namespace

Forecast forecast(const World& now, const ProposedSend& offered, const ForecastOptions& options,
                  ForecastDays days) {
    Forecast result;
    result.send = offered;
    // What the sender can send: the rules send no more than it holds.
    if (const Country* from = offered.from < now.countries.size()
                                  ? now.countries[offered.from].get()
                                  : nullptr) {
        const auto held = [](int64_t wanted, int64_t has) { return std::clamp<int64_t>(wanted, 0, has); };
        Army& a = result.send.army;
        // Clipped before any copy is played, so that the shares tried later are parts of what can
        // really leave: 5000 asked with 3000 held counts as 3000, and 50 % of it is 1500.
        a.infantry = held(a.infantry, from->infantry);
        a.tank = int32_t(held(a.tank, from->tank));
        a.marine = int32_t(held(a.marine, from->marine));
        a.airforce = int32_t(held(a.airforce, from->airforce));
        a.missile = int32_t(held(a.missile, from->missile));
        a.nuke = int32_t(held(a.nuke, from->nuke));
        a.dca = 0;
    }
    // The one read of the live world; the workers read this copy only.
    const World base(now);
    // The first copy comes on top of those asked for and is the one the others are compared with:
    // 10 asked for makes 11.
    const int copies = 1 + std::max(options.copies, 0);
    const int threads = std::max(options.threads, 1);
    // Sized before the workers start: each writes its own element, and the vector must not grow
    // under them.
    result.copies.resize(size_t(copies));
    const auto play = [&](const Army& army, int i, ForecastDays how,
                          const std::atomic<bool>* stop) {
        World copy(base);
        // Depends only on the options' seed and the copy's place, not on the army or the thread.
        // Copy 3 thus starts from the same random state at every share tried, and the thread count
        // does not alter the result.
        const uint32_t seed = copy_seed(options.seed, i);
        copy.rng.seed(seed);
        CopyOutcome o =
            follow(copy, ProposedSend{offered.from, offered.to, army}, how, options.cancel, stop);
        o.seed = seed;
        return o;
    };
    run_jobs(copies, threads, [&](int i) {
        result.copies[size_t(i)] = play(result.send.army, i, days, nullptr);
    });
    for (const CopyOutcome& o : result.copies) result.cancelled = result.cancelled || o.cancelled;
    // Copies that were cut short say nothing about agreement or dates, so those are left unfilled.
    if (result.cancelled) return result;

    const CopyOutcome& first = result.copies.front();
    bool all_taken = true;
    for (size_t i = 0; i < result.copies.size(); ++i) {
        const CopyOutcome& o = result.copies[i];
        // The first copy is not counted as agreeing with itself: 11 copies with one outcome give
        // 10.
        if (i > 0 && o.outcome == first.outcome) result.agreeing += 1;
        all_taken = all_taken && o.outcome == SendOutcome::taken;
        if (o.outcome != SendOutcome::taken) continue;
        // A day count of 0 marks that no taking has been noted yet.
        if (result.earliest_taken.day_count == 0 ||
            o.decided.day_count < result.earliest_taken.day_count)
            result.earliest_taken = o.decided;
        if (o.decided.day_count > result.latest_taken.day_count) result.latest_taken = o.decided;
    }
    // The search below needs a share known to succeed as its upper bound, which only a full army
    // that wins in every copy provides.
    if (!options.what_it_takes || !all_taken || first.refusal != Refusal::none) return result;

    // Whether a share takes the target in every copy: each copy stops once
    // decided, and every copy stops once one of them failed.
    const auto takes = [&](int percent, bool& cancelled) {
        const Army army = scaled_army(result.send.army, percent);
        std::atomic<bool> failed{false};
        bool ok = true;
        std::vector<CopyOutcome> outs(static_cast<size_t>(copies));
        run_jobs(copies, threads, [&](int i) {
            // A day's check reads one flag: the caller's, folded into ours.
            if (failed.load() || (options.cancel && options.cancel->load())) {
                failed = true;
                return;
            }
            // With min_days at 0 a copy ends as soon as it is decided; only the verdict is wanted
            // here.
            CopyOutcome o = play(army, i, ForecastDays{0, days.max_days}, &failed);
            if (options.cancel && options.cancel->load()) o.cancelled = true;
            // The other copies see this flag between two days and stop, because one failure
            // already settles the share.
            if (o.outcome != SendOutcome::taken) failed = true;
            outs[size_t(i)] = o;
        });
        // Reported apart from the verdict, since a cancelled trial also comes out as not taken and
        // would otherwise push the search upwards.
        if (options.cancel && options.cancel->load()) cancelled = true;
        for (const CopyOutcome& o : outs) ok = ok && o.outcome == SendOutcome::taken;
        return ok && !failed.load();
    };
    // 100 % takes it (above); the shares are bisected on the assumption
    // that more troops never do worse.
    int fails = 0, passes = 20;  // in steps of 5 %
    // The share at passes is known to succeed and the one at fails is held to fail, 0 without
    // being tried. If 35 % is just enough, the trials are 50 (takes), 25 (fails), 35 (takes) and
    // 30 (fails), leaving passes at 7. The smallest possible answer is 5 %.
    while (passes - fails > 1) {
        const int mid = (fails + passes) / 2;
        bool cancelled = false;
        const bool ok = takes(mid * 5, cancelled);
        if (cancelled) {
            result.cancelled = true;
            return result;
        }
        (ok ? passes : fails) = mid;
    }
    result.takes_percent = passes * 5;
    return result;
}

}  // namespace kestrova
