// Replays: a seek to a day of a computer-led century (the start restored,
// then played again to that day), against the century itself; and what a
// player giving 50 orders a month adds to a save's record each game year.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/headless_game.h"
#include "bench_games.h"
#include "simulation/replay.h"
#include "world/record_archive.h"

using namespace kestrova;

namespace {

using bench::load_map_or_say;
using bench::started_game;

constexpr int64_t century_days = 36500;

// The record of one computer-led century, made once.
const Recording& century_recording() {
    static const Recording recording = [] {
        auto game = started_game();
        game->play(century_days);
        return recording_of(game->world);
    }();
    return recording;
}

// A world built as the game's: the map scanned, the headless services.
std::unique_ptr<HeadlessGame> replay_world() {
    auto game = std::make_unique<HeadlessGame>();
    load_map_or_say(*game);
    return game;
}

// From a replay standing nowhere (as after a seek back, which restarts),
// to a day: the start restored and played again up to it. The days spread
// over the century, a tenth to all of it, one per iteration.
void BM_SeekInACentury(benchmark::State& state) {
    const Recording& recording = century_recording();
    auto world = replay_world();
    const int32_t first = recording.start->day_count;
    const int32_t span = recording.last_day - first;
    int64_t turn = 0, days = 0;
    std::string error;
    for (auto _ : state) {
        const int32_t day = first + int32_t(int64_t(span) * (turn++ % 10 + 1) / 10);
        Replay replay(world->world, recording);
        if (replay.seek(day, error) != Replay::Seek::reached) state.SkipWithError(error.c_str());
        days += replay.day() - first;
        if (!replay.agrees()) state.SkipWithError("the replay left its record");
    }
    state.counters["days_per_seek"] =
        double(days) / double(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_SeekInACentury)->Iterations(10)->Unit(benchmark::kMillisecond);

// The farthest seek: to the century's last day.
void BM_SeekToACenturysEnd(benchmark::State& state) {
    const Recording& recording = century_recording();
    auto world = replay_world();
    std::string error;
    for (auto _ : state) {
        Replay replay(world->world, recording);
        if (replay.seek(recording.last_day, error) != Replay::Seek::reached)
            state.SkipWithError(error.c_str());
        if (!replay.agrees()) state.SkipWithError("the replay left its record");
    }
}
BENCHMARK(BM_SeekToACenturysEnd)->Unit(benchmark::kMillisecond);

// A player's orders, 50 a month on days spread over it: sends, purchases,
// orders, now and then the speed and the pause, as windows give them.
void give_month_of_orders(HeadlessGame& game, std::mt19937& draw, int day_of_month) {
    const World& w = game.world;
    const day& today = w.today;
    std::vector<uint8_t> own, others;
    for (int i = today.first_country; i <= today.last_country; ++i)
        if (const Country* c = w.countries[size_t(i)].get())
            (w.groups[c->group] && w.groups[c->group]->player == 1 ? own : others)
                .push_back(uint8_t(i));
    if (others.empty()) return;
    if (own.empty()) {
        // The player's group is gone: the player takes the strongest left.
        const Country& strongest =
            *w.countries[*std::max_element(others.begin(), others.end(), [&](uint8_t a, uint8_t b) {
                return w.countries[a]->infantry < w.countries[b]->infantry;
            })];
        game.order(StartAs{strongest.group});
        return;
    }
    const auto pick = [&](const std::vector<uint8_t>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(draw)];
    };
    const auto amount = [&](int32_t most) {
        return std::uniform_int_distribution<int32_t>(0, std::max(most, 0))(draw);
    };
    // Two or three a day on about twenty days of the month.
    const int count = day_of_month % 3 == 0 ? 0 : (day_of_month % 2 == 0 ? 2 : 3);
    for (int k = 0; k < count; ++k) {
        const uint8_t from = pick(own);
        const Country& c = *w.countries[from];
        switch (std::uniform_int_distribution<int>(0, 19)(draw)) {
            case 0:
                game.order(SetSpeed{today.pulses_per_day, int16_t(amount(3))});
                break;
            case 1:
                game.order(TogglePause{});
                game.order(TogglePause{});
                break;
            case 2:
            case 3:
                game.order(SetOrders{from, double(amount(30)), uint8_t(1 + amount(4)),
                                     uint8_t(1 + amount(4))});
                break;
            case 4:
            case 5:
            case 6:
            case 7:
            case 8:
                game.order(Buy{from, Army{amount(5000), amount(20), amount(5), amount(5)}});
                break;
            default:
                // Half of them moves within the group, half attacks.
                game.order(SendTroops{from, k % 2 == 0 ? pick(own) : pick(others),
                                      Army{amount(c.infantry / 2), amount(c.tank / 2),
                                           amount(c.marine / 2), amount(c.airforce / 2)}});
                break;
        }
    }
}

// The record as a save packs it, per game year of such a player.
void BM_RecordOfAPlayersYears(benchmark::State& state) {
    const int years = int(state.range(0));
    auto game = started_game();
    game->order(StartAs{1});
    std::mt19937 draw(2066);
    const day& today = game->world.today;
    const int32_t first_day = today.day_count;
    while (today.day_count - first_day < years * 365 && !game->ended()) {
        give_month_of_orders(*game, draw, today.day_of_month);
        if (game->play(1) == 0 && today.paused == 1) game->order(TogglePause{});
    }
    const double played_years = (today.day_count - first_day) / 365.0;
    const OrderRecord& record = game->world.record;
    std::string error;
    size_t bytes = 0;
    for (auto _ : state) {
        const auto packed =
            pack_record(record.entries(), record.digests(), record.overflowed(), error);
        if (!packed) state.SkipWithError(error.c_str());
        bytes = packed ? packed->size() : 0;
    }
    state.counters["record_bytes_per_year"] = double(bytes) / played_years;
    state.counters["orders_per_month"] = double(record.entries().size()) / (played_years * 12);
    state.counters["years"] = played_years;
    state.counters["start_bytes"] = double(record.start ? record.start->packed.size() : 0);
}
BENCHMARK(BM_RecordOfAPlayersYears)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
