// How often the reseeded forecast gets a computer's send right: in numbered
// games on the real map, every send the computer players make is forecast
// from the world at the start of its day (the game's generator unknown to
// the forecast), and the game then plays on; the outcome it gives the wave
// (taken, held, sent back, arrived, still fighting or under way after the
// forecast's days) is compared with the forecast's.
//
//   kestrova_forecast_agreement [--games FIRST LAST] [--sends N] [--per-game N] [--copies N]
//                               [--check-takes N]
//
// --check-takes N: for the first N sends whose forecast takes the target,
// "what it takes" (bisected) against every share from 5 % up.
//
// A send the rules would refuse at the start of its day (its slot was freed
// during the day) is counted apart: there was nothing to forecast then.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/headless_game.h"
#include "simulation/forecast.h"
#include "world/country.h"
#include "world/world.h"

using namespace kestrova;

int main(int argc, char** argv) {
    uint32_t first = 1, last = 20;
    int wanted = 1000, copies = 8, per_game = 100, check_takes = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--games") == 0 && i + 2 < argc) {
            first = uint32_t(std::strtoul(argv[++i], nullptr, 10));
            last = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "--sends") == 0 && i + 1 < argc) {
            wanted = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--check-takes") == 0 && i + 1 < argc) {
            check_takes = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--per-game") == 0 && i + 1 < argc) {
            per_game = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--copies") == 0 && i + 1 < argc) {
            copies = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--games FIRST LAST] [--sends N] [--per-game N] [--copies N] [--check-takes N]\n",
                         argv[0]);
            return 2;
        }
    }
    constexpr int kinds = 7;
    std::array<std::array<int, kinds>, kinds> table{};  // [game][forecast]
    int takes_checked = 0, takes_same = 0, not_monotone = 0;
    int sends = 0, refused = 0, games = 0, right = 0, majority_right = 0, sure = 0, sure_right = 0;
    for (uint32_t g = first; g <= last && sends < wanted; ++g) {
        HeadlessGame game(g);
        std::string error;
        if (!game.load_map(KESTROVA_SOURCE_DATA "/qvs", error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        game.warp();
        game.start();
        games += 1;
        const int game_end = std::min(wanted, sends + per_game);
        struct Sent {
            uint8_t from, to;
            bool attack;
        };
        std::vector<Sent> today_sends;
        game.world.today.on_event = [&](const Event& e, std::string_view) {
            if (e.kind == EventKind::troops_sent)
                today_sends.push_back({e.country, e.other, e.group != e.other_group});
        };
        // Games of different numbers open alike: each is measured from a
        // month of its own in its first year on, at most three sends a day,
        // for at most two years.
        const int skip = 30 * int(g % 12);
        if (game.play(skip, 1) < skip) continue;
        for (int d = 0; d < 730 && sends < game_end && !game.ended(); ++d) {
            const World start(game.world);
            today_sends.clear();
            if (game.play(1, 1) == 0) break;
            if (today_sends.size() > 3) today_sends.resize(3);
            for (const Sent& s : today_sends) {
                const Country& from = *game.world.countries[s.from];
                const Country* to = game.world.countries[s.to].get();
                // Only the waves that left today (the rules log a send that
                // found no slot too).
                int slot = -1;
                for (int k = 0; k < Country::slot_count; ++k)
                    if (from.target[size_t(k)] == to && from.moving[size_t(k)] == 1 &&
                        from.move_days[size_t(k)] == Country::travel_time(from, to))
                        slot = k;
                if (slot < 0) continue;
                const auto& w = from.sent[size_t(slot)];
                const ProposedSend send{s.from, s.to, Army{w[0], w[1], w[2], w[3], w[4], w[5], 0}};
                ForecastOptions options;
                options.copies = copies;
                options.seed = g * 100000u + uint32_t(d);
                options.what_it_takes = false;
                const Forecast f = forecast(start, send, options);
                if (takes_checked < check_takes && f.copies[0].outcome == SendOutcome::taken) {
                    options.what_it_takes = true;
                    const Forecast bisected = forecast(start, send, options);
                    // Every share, from 5 % up: which take it in every copy.
                    std::vector<bool> passes;
                    for (int p = 5; p <= 100; p += 5) {
                        bool all = true;
                        for (int c = 0; c <= copies && all; ++c) {
                            World copy(start);
                            copy.rng.seed(copy_seed(options.seed, c));
                            all = follow_send(copy,
                                              ProposedSend{send.from, send.to,
                                                           scaled_army(bisected.send.army, p)},
                                              ForecastDays{0, 180})
                                      .outcome == SendOutcome::taken;
                        }
                        passes.push_back(all);
                    }
                    int smallest = 0;
                    for (size_t k = 0; k < passes.size() && !smallest; ++k)
                        if (passes[k]) smallest = int(k + 1) * 5;
                    bool monotone = true;
                    for (size_t k = 1; k < passes.size(); ++k)
                        monotone = monotone && (passes[k] || !passes[k - 1]);
                    takes_checked += 1;
                    takes_same += bisected.takes_percent.value_or(0) == smallest;
                    not_monotone += !monotone;
                }
                World truth(game.world);
                const CopyOutcome game_did = follow_wave(truth, send, s.attack);
                const SendOutcome said = f.copies[0].outcome;
                if (said == SendOutcome::refused) {
                    refused += 1;
                    continue;
                }
                table[size_t(game_did.outcome)][size_t(said)] += 1;
                sends += 1;
                right += said == game_did.outcome;
                // The outcome most copies gave.
                std::array<int, kinds> votes{};
                for (const CopyOutcome& c : f.copies) votes[size_t(c.outcome)] += 1;
                size_t best = 0;
                for (size_t k = 1; k < votes.size(); ++k)
                    if (votes[k] > votes[best]) best = k;
                majority_right += SendOutcome(best) == game_did.outcome;
                if (f.agreeing == copies) {
                    sure += 1;
                    sure_right += said == game_did.outcome;
                }
                if (sends >= game_end) break;
            }
        }
        std::fprintf(stderr, "game %u: %d sends so far\n", g, sends);
    }
    std::printf("games %d; refused at the start of their day, not counted: %d\n", games, refused);
    std::printf("sends %d, forecast right %d (%.1f %%), majority of copies right %d (%.1f %%)\n",
                sends, right, 100.0 * right / std::max(sends, 1), majority_right,
                100.0 * majority_right / std::max(sends, 1));
    std::printf("all %d copies agreeing: %d sends, right %d (%.1f %%)\n", copies + 1, sure,
                sure_right, 100.0 * sure_right / std::max(sure, 1));
    if (check_takes)
        std::printf("what it takes: %d checked, bisection equal to the smallest share %d, "
                    "shares not monotone %d\n",
                    takes_checked, takes_same, not_monotone);
    std::printf("game did \\ forecast said:");
    for (int k = 0; k < kinds; ++k) std::printf(" %s;", outcome_name(SendOutcome(k)));
    std::printf("\n");
    for (int a = 0; a < kinds; ++a) {
        std::printf("%-10s", outcome_name(SendOutcome(a)));
        for (int b = 0; b < kinds; ++b) std::printf(" %5d", table[size_t(a)][size_t(b)]);
        std::printf("\n");
    }
    return 0;
}
