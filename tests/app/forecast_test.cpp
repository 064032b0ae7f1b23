// The forecast: a copy of the world played by the real rules.
#include "simulation/forecast.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <algorithm>

#include "app/headless_game.h"
#include "support/sim_run.h"
#include "app/headless_services.h"
#include "simulation/running.h"
#include "world/country.h"
#include "world/world.h"
#include "world/world_state.h"

namespace kestrova {
namespace {

// The real map after the warp, computer-led, played from a start of its own
// by each test (a copy of it, with the game's own services).
const World& warped_world() {
    static const std::unique_ptr<HeadlessGame> game = [] {
        auto g = std::make_unique<HeadlessGame>(11u);
        std::string error;
        EXPECT_TRUE(g->load_map(KESTROVA_SOURCE_DATA "/qvs", error)) << error;
        g->warp();
        g->start();
        return g;
    }();
    return game->world;
}

// A game as the runner plays it: the world's services draw from its own
// generator, its log is kept.
struct LiveGame {
    LiveGame() : world(warped_world()), services(world.rng) {
        world.today.services = &services;
        world.today.recording = true;
        world.record.recording = true;
    }
    void play(int days) {
        Running clock(world);
        for (int d = 0; d < days; ++d) clock.play_day();
    }
    World world;
    HeadlessServices services;
};

// The nearest country of another group (attack) or of the same (reinforcement).
uint8_t nearest(const World& w, uint8_t from, bool same_group) {
    const Country& f = *w.countries[from];
    int32_t best = INT32_MAX;
    uint8_t found = 0;
    for (int i = w.today.first_country; i <= w.today.last_country; ++i) {
        const Country* c = w.countries[size_t(i)].get();
        if (!c || c == &f || (c->group == f.group) != same_group) continue;
        const int32_t d = Country::FindDistance(&f, c);
        if (d < best) best = d, found = uint8_t(i);
    }
    return found;
}

Army whole_army(const Country& c) {
    return Army{c.infantry, c.tank, c.marine, c.airforce, c.missile, 0, 0};
}

struct Case {
    const char* what;
    int days_before;
    // The send, chosen on the world as it stands then.
    ProposedSend (*choose)(const World&);
};

// The strongest army's country (most infantry) and its nearest enemy.
uint8_t strongest(const World& w) {
    uint8_t best = w.today.first_country;
    for (int i = w.today.first_country; i <= w.today.last_country; ++i)
        if (w.countries[size_t(i)] && w.countries[size_t(i)]->infantry > w.countries[best]->infantry)
            best = uint8_t(i);
    return best;
}

const Case cases[] = {
    {"an attack", 0,
     [](const World& w) {
         const uint8_t f = strongest(w);
         return ProposedSend{f, nearest(w, f, false), whole_army(*w.countries[f])};
     }},
    {"a reinforcement", 3,
     [](const World& w) {
         const uint8_t f = strongest(w);
         return ProposedSend{f, nearest(w, f, true), scaled_army(whole_army(*w.countries[f]), 50)};
     }},
    {"a send into a battle under way", 0,
     [](const World& w) {
         // A battle whose first attacker can send again to it.
         for (int i = w.today.first_country; i <= w.today.last_country; ++i) {
             const Country* t = w.countries[size_t(i)].get();
             if (!t || t->war != 1 || !t->attacker[0] || t->attacker[0] == t) continue;
             const Country* a = t->attacker[0];
             if (a->group == t->group || a->send_slot(t) < 0) continue;
             return ProposedSend{a->id, t->id, scaled_army(whole_army(*a), 80)};
         }
         return ProposedSend{};
     }},
    // The first revolution of this game comes in its fourth year.
    {"across a month's end with revolutions", 1400,
     [](const World& w) {
         const uint8_t f = strongest(w);
         return ProposedSend{f, nearest(w, f, false), scaled_army(whole_army(*w.countries[f]), 40)};
     }},
};

class ForecastExactness : public ::testing::TestWithParam<size_t> {};

// Given the game's own generator, the forecast is what the game then does,
// to the day and to the last soldier, and both worlds end alike.
TEST_P(ForecastExactness, AForecastOnTheLiveGeneratorIsWhatTheGameDoes) {
    const Case& c = cases[GetParam()];
    LiveGame live;
    live.play(c.days_before);
    // The battle case waits for a battle; the month's end case starts late
    // in a month.
    if (GetParam() == 2)
        for (int d = 0; d < 400 && c.choose(live.world).from == 0; ++d) live.play(1);
    if (GetParam() == 3) {
        // Late in a month whose end brings a revolution, found on a copy.
        for (int tries = 0; tries < 24; ++tries) {
            while (live.world.today.day_of_month < 20) live.play(1);
            World ahead(live.world);
            int revolutions = 0;
            ahead.today.on_event = [&](const Event& e, std::string_view) {
                revolutions += e.kind == EventKind::revolution;
            };
            Running clock(ahead);
            for (int d = 0; d < 15; ++d) clock.play_day();
            if (revolutions > 0) break;
            live.play(15);
        }
    }
    const ProposedSend send = c.choose(live.world);
    ASSERT_NE(send.from, 0) << c.what << ": nothing to send";

    World copy(live.world);
    const CopyOutcome forecast = follow_send(copy, send);
    const size_t events_before = live.world.today.chronicle.size();
    const CopyOutcome game = follow_send(live.world, send);
    EXPECT_EQ(forecast, game) << c.what;
    EXPECT_EQ(digest(copy), digest(live.world)) << c.what;
    EXPECT_NE(game.outcome, SendOutcome::refused) << c.what;
    EXPECT_TRUE(game.arrival.day_count > 0 || game.outcome == SendOutcome::taken) << c.what;
    if (GetParam() == 3) {
        int revolutions = 0;
        const auto& entries = live.world.today.chronicle;
        for (size_t i = events_before; i < entries.size(); ++i)
            revolutions += entries.entry(i).event.kind == EventKind::revolution;
        EXPECT_GT(revolutions, 0) << "the forecast's days should hold a revolution";
        EXPECT_GT(game.days_played, 31 - 20);
    }
}
INSTANTIATE_TEST_SUITE_P(Sends, ForecastExactness, ::testing::Values(0u, 1u, 2u, 3u));

// Forecasts of many sends, every few days, leave the game as it would be
// without them: its log, its record and its whole state.
TEST(ForecastTest, ForecastsLeaveTheLiveGameUntouched) {
    LiveGame with, without;
    Running with_clock(with.world), without_clock(without.world);
    ForecastOptions options;
    options.copies = 2;
    for (int d = 0; d < 120; ++d) {
        if (d % 10 == 0) {
            const uint8_t f = uint8_t(with.world.today.first_country + d / 10 * 7);
            const Forecast f1 =
                forecast(with.world, ProposedSend{f, nearest(with.world, f, false),
                                                  whole_army(*with.world.countries[f])},
                         options);
            EXPECT_EQ(f1.copies.size(), 3u);
        }
        with_clock.play_day();
        without_clock.play_day();
    }
    EXPECT_EQ(digest(with.world), digest(without.world));
    EXPECT_EQ(with.world.rng.state(), without.world.rng.state());
    ASSERT_EQ(with.world.today.chronicle.size(), without.world.today.chronicle.size());
    for (size_t i = 0; i < with.world.today.chronicle.size(); ++i)
        ASSERT_EQ(with.world.today.chronicle.text(i), without.world.today.chronicle.text(i));
    EXPECT_EQ(with.world.record.entries(), without.world.record.entries());
}

TEST(ForecastTest, EveryCopyReplayedAloneGivesItsOutcome) {
    LiveGame live;
    const uint8_t f = strongest(live.world);
    const ProposedSend send{f, nearest(live.world, f, false), whole_army(*live.world.countries[f])};
    ForecastOptions options;
    options.copies = 3;
    options.seed = 99;
    const Forecast result = forecast(live.world, send, options);
    ASSERT_EQ(result.copies.size(), 4u);
    for (size_t i = 0; i < result.copies.size(); ++i) {
        World copy(live.world);
        copy.rng.seed(result.copies[i].seed);
        CopyOutcome alone = follow_send(copy, result.send);
        alone.seed = result.copies[i].seed;
        EXPECT_EQ(alone, result.copies[i]) << "copy " << i;
        EXPECT_EQ(result.copies[i].seed, copy_seed(99, int(i)));
    }
}

TEST(ForecastTest, WhatItTakesIsTheSmallestShareThatTakesTheTargetInEveryCopy) {
    LiveGame live;
    const uint8_t f = strongest(live.world);
    const ProposedSend send{f, nearest(live.world, f, false), whole_army(*live.world.countries[f])};
    ForecastOptions options;
    options.copies = 2;
    const Forecast result = forecast(live.world, send, options);
    ASSERT_EQ(result.copies[0].outcome, SendOutcome::taken) << "the test wants a conquest";
    ASSERT_TRUE(result.takes_percent);
    const int p = *result.takes_percent;
    EXPECT_EQ(p % 5, 0);
    // That share takes it in every copy, 5 % less does not in one of them.
    const auto all_take = [&](int percent) {
        for (const CopyOutcome& c : result.copies) {
            World copy(live.world);
            copy.rng.seed(c.seed);
            const CopyOutcome o = follow_send(
                copy, ProposedSend{send.from, send.to, scaled_army(result.send.army, percent)});
            if (o.outcome != SendOutcome::taken) return false;
        }
        return true;
    };
    EXPECT_TRUE(all_take(p));
    if (p > 5) {
        EXPECT_FALSE(all_take(p - 5));
    }
}

TEST(ForecastTest, ACancelledForecastStopsAtOnce) {
    LiveGame live;
    const uint8_t f = strongest(live.world);
    std::atomic<bool> cancel{true};
    ForecastOptions options;
    options.cancel = &cancel;
    const Forecast result = forecast(
        live.world, ProposedSend{f, nearest(live.world, f, false), whole_army(*live.world.countries[f])},
        options);
    EXPECT_TRUE(result.cancelled);
    for (const CopyOutcome& c : result.copies) EXPECT_EQ(c.days_played, 0);
}

}  // namespace
}  // namespace kestrova

namespace kestrova {
namespace {

class SimForecastTest : public testing::SimRunTest {};

TEST_F(SimForecastTest, TheRunnerPrintsOneJsonObjectWithEveryCopysSeed) {
    ASSERT_EQ(sim("--days 20 --quiet --forecast Germany Poland 300000,100,0,10,0,0 --copies 3"), 0)
        << err;
    EXPECT_EQ(out.rfind("{\"from\": \"Germany\", \"to\": \"Poland\"", 0), 0u) << out;
    EXPECT_EQ(out.back(), '\n');
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
    size_t seeds = 0;
    for (size_t at = out.find("\"seed\": "); at != std::string::npos; at = out.find("\"seed\": ", at + 1))
        ++seeds;
    EXPECT_EQ(seeds, 4u);
}

TEST_F(SimForecastTest, TheRunnerRefusesAForecastWithTheHistoryOrAnotherOutputOnStandardOutput) {
    for (const std::string& args :
         {std::string("--history"), std::string("--dump -"), std::string("--events -"),
          std::string("--stats -")}) {
        EXPECT_EQ(sim("--days 1 " + args + " --forecast 21 22 1,0,0,0,0,0"), 2) << args;
        EXPECT_NE(err.find("--forecast"), std::string::npos) << err;
    }
    EXPECT_EQ(sim("--days 1 --forecast Nowhere 22 1,0,0,0,0,0"), 2);
    EXPECT_NE(err.find("no country 'Nowhere'"), std::string::npos) << err;
    EXPECT_EQ(sim("--days 1 --forecast 21 22 1,0,0"), 2);
    EXPECT_EQ(sim("--days 1 --copies 3"), 2);
}

}  // namespace
}  // namespace kestrova
