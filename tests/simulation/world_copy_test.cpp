// The world as a value: a copy is the rules' state alone, bound to itself.
#include <gtest/gtest.h>

#include <memory>

#include "simulation/command.h"
#include "simulation/running.h"
#include "support/default_game.h"
#include "support/tiny_world.h"
#include "world/country.h"
#include "world/world.h"
#include "world/world_state.h"

namespace kestrova {
namespace {

using testing::DefaultGame;
using testing::TinyWorld;

// A computer-led game some months in, with waves on the way and battles.
std::unique_ptr<DefaultGame> game_under_way(int days) {
    // The fixed seed makes two calls with the same days give the same game, which is what lets one
    // serve as the twin of another.
    auto game = std::make_unique<DefaultGame>(7u);
    game->play(days);
    return game;
}

// Counts the filled target and attacker slots of all countries. Tests of copied pointers need
// some, or they would pass without having checked anything.
int links_in_flight(const World& world) {
    int n = 0;
    for (const auto& c : world.countries)
        if (c)
            for (int k = 0; k < Country::slot_count; ++k)
                n += (c->target[size_t(k)] != nullptr) + (c->attacker[size_t(k)] != nullptr);
    return n;
}

TEST(WorldCopyTest, ACopyPlaysDayForDayAsTheOriginalEvenOnceTheOriginalIsGone) {
    auto original = game_under_way(400);
    // The original is destroyed before play goes on, so an identically played game stands in for
    // it in the daily comparison.
    auto twin = game_under_way(400);
    ASSERT_GT(links_in_flight(original->world), 0) << "the game should have waves and battles";
    auto copy = std::make_unique<World>(original->world);
    EXPECT_EQ(digest(*copy), digest(original->world));
    EXPECT_EQ(first_difference(*copy, original->world), std::nullopt);
    // Nothing of the copy may lean on the original any more.
    original.reset();

    Running copy_clock(*copy);
    Running twin_clock(twin->world);
    for (int d = 0; d < 240; ++d) {
        copy_clock.play_day();
        twin_clock.play_day();
        // Compared day by day and stopped at the first mismatch, since one wrong value soon
        // spreads. The text after << is only evaluated on failure, so the empty optional is not
        // dereferenced on equal days.
        ASSERT_EQ(digest(*copy), digest(twin->world))
            << "day " << d << ": " << difference_text(*first_difference(*copy, twin->world));
    }
}

TEST(WorldCopyTest, TheCopysLinksAndReferencesAreItsOwn) {
    auto game = game_under_way(400);
    const World copy(game->world);
    int checked = 0;
    for (size_t i = 0; i < copy.countries.size(); ++i) {
        const Country* c = copy.countries[i].get();
        if (!c) continue;
        // Countries hold references to the shared parts of their world. A plain member-wise copy
        // would keep them bound to the original's.
        EXPECT_EQ(&c->today, &copy.today);
        EXPECT_EQ(&c->countries, &copy.countries);
        EXPECT_EQ(&c->groups, &copy.groups);
        EXPECT_EQ(&c->politics, &copy.politics);
        EXPECT_EQ(&c->weapons, &copy.weapons);
        for (size_t k = 0; k < size_t(Country::slot_count); ++k) {
            // The original's link is translated by id: if it points to country 6 there, the copy
            // must point to its own country 6, and null must stay null.
            const Country* original_target = game->world.countries[i]->target[k];
            const Country* original_attacker = game->world.countries[i]->attacker[k];
            EXPECT_EQ(c->target[k], original_target ? copy.countries[original_target->id].get()
                                                    : nullptr);
            EXPECT_EQ(c->attacker[k], original_attacker
                                          ? copy.countries[original_attacker->id].get()
                                          : nullptr);
            checked += (original_target != nullptr) + (original_attacker != nullptr);
        }
    }
    // Guards against a world without links, in which the loops above would prove little.
    EXPECT_GT(checked, 0);
    for (const auto& g : copy.groups)
        if (g) {
            EXPECT_EQ(&g->today, &copy.today);
        }
}

TEST(WorldCopyTest, ACopyLeavesTheOriginalUntouched) {
    auto game = game_under_way(200);
    const uint64_t before = digest(game->world);
    const size_t events = game->world.today.chronicle.size();
    {
        // The inner scope destroys the copy before the original is looked at again, so its
        // destructor is tested along with its play.
        World copy(game->world);
        Running(copy).play_day();
        // A new Running each day: the game has to go on from the World alone, with nothing kept in
        // the clock.
        for (int d = 0; d < 100; ++d) Running(copy).play_day();
        // Shows that the copy really moved on. Otherwise the unchanged original would mean
        // nothing.
        EXPECT_NE(digest(copy), before);
    }
    EXPECT_EQ(digest(game->world), before);
    EXPECT_EQ(game->world.today.chronicle.size(), events);
}

// Two countries at war, the last conquest ends the game: in a copy it
// alerts nobody, posts nothing, records and logs nothing.
TEST(WorldCopyTest, ACopyPostsAlertsRecordsAndLogsNothingUpToTheGamesEnd) {
    TinyWorld tiny;
    Country& a = tiny.add("Attackland", TinyWorld::hawk);
    Country& b = tiny.add("Targetland", TinyWorld::dove, 110, 100);
    a.set_infantry(900000);
    b.set_infantry(10);
    int heard = 0;
    // Both hooks are set before the copy is taken, so they would be heard if it carried them
    // along.
    tiny.world.today.on_history = [&](std::string_view) { ++heard; };
    tiny.world.today.on_event = [&](const Event&, std::string_view) { ++heard; };
    // Makes player 1 the leader of hawk, in whose name the order below is given.
    tiny.world.groups[TinyWorld::hawk]->player = 1;

    // Taken only once the countries, hooks and player are in place, because later changes to
    // tiny.world would not reach it.
    World copy(tiny.world);
    EXPECT_EQ(digest(copy), digest(tiny.world));
    ASSERT_TRUE(execute(copy, Order{Giver::player(1), SendTroops{a.id, b.id, Army{.infantry = 800000}}})
                    .ok());
    Running clock(copy);
    // Ends as soon as the game is over. The 60 days are only a bound, so a war that is not won
    // fails the checks below instead of running on.
    for (int d = 0; d < 60 && copy.today.playing == 1; ++d) clock.play_day();

    EXPECT_EQ(copy.countries[b.id]->group, TinyWorld::hawk) << "the copy's war is won";
    EXPECT_EQ(copy.today.playing, 0) << "and the game over in the copy";
    EXPECT_TRUE(tiny.services.alerts.empty());
    EXPECT_TRUE(tiny.services.posts.empty());
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(copy.record.entries().empty());
    EXPECT_TRUE(copy.record.digests().empty());
    EXPECT_EQ(copy.today.chronicle.size(), 0u);
    EXPECT_TRUE(copy.today.statistics.monthly().empty());
    // The original has neither recorded the order nor lost the country: Targetland still belongs
    // to dove there.
    EXPECT_TRUE(tiny.world.record.entries().empty());
    EXPECT_EQ(tiny.world.countries[b.id]->group, TinyWorld::dove);
}

}  // namespace
}  // namespace kestrova
