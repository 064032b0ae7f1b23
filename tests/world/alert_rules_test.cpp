#include "world/alert_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string_view>

#include "support/tiny_world.h"
#include "world/country_search.h"
#include "world/group.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

constexpr uint8_t calm = TinyWorld::calm, hawk = TinyWorld::hawk, dove = TinyWorld::dove;
constexpr uint8_t none = no_index;

struct Case {
    EventKind kind;
    uint8_t group, other_group;  // the event's sides
    uint8_t player;              // the player's group
    std::optional<AlertKind> expected;
};

class AlertRulesTest : public ::testing::Test {
protected:
    AlertRulesTest() {
        // Aland is the hawks', Bria the doves'.
        tiny.add("Aland", hawk);
        tiny.add("Bria", dove);
    }
    Event event(EventKind kind, uint8_t group, uint8_t other_group) const {
        Event e;
        e.kind = kind;
        e.country = 2;
        e.other = 3;
        e.group = group;
        e.other_group = other_group;
        return e;
    }
    TinyWorld tiny;
};

TEST_F(AlertRulesTest, EachKindAlertsOnlyWhenItTouchesThePlayer) {
    using K = EventKind;
    using A = AlertKind;
    const Case cases[] = {
        // Attacks: the player's country as the target alerts, the player's
        // own attack and others' wars do not.
        {K::attack, dove, hawk, hawk, A::own_country_attacked},
        {K::attack, hawk, dove, hawk, std::nullopt},
        {K::attack, dove, calm, hawk, std::nullopt},
        {K::resistance_attack, hawk, hawk, hawk, A::own_country_resistance},
        {K::resistance_attack, dove, dove, hawk, std::nullopt},
        {K::conquered, hawk, dove, hawk, A::own_country_conquered},
        {K::conquered, dove, hawk, hawk, A::own_attack_won},
        {K::conquered, dove, calm, hawk, std::nullopt},
        {K::liberated, hawk, dove, hawk, A::own_country_liberated},
        {K::liberated, dove, hawk, hawk, A::own_country_liberated},
        {K::liberated, dove, calm, hawk, std::nullopt},
        {K::revolution, hawk, dove, hawk, A::own_country_revolution},
        {K::revolution, dove, hawk, hawk, A::own_country_revolution},
        {K::revolution, dove, calm, hawk, std::nullopt},
        {K::nuclear_strike, hawk, dove, hawk, A::own_country_nuclear_strike},
        {K::nuclear_strike, dove, hawk, hawk, std::nullopt},
        {K::attack_repelled, dove, hawk, hawk, A::own_attack_lost},
        {K::attack_repelled, hawk, dove, hawk, std::nullopt},
        {K::too_weak, dove, hawk, hawk, A::own_attack_lost},
        {K::too_weak, hawk, dove, hawk, std::nullopt},
        // Everyone hears of the end of a group and of the game.
        {K::group_eliminated, dove, calm, hawk, A::group_eliminated},
        {K::group_eliminated, dove, calm, none, A::group_eliminated},
        {K::game_end, calm, none, hawk, A::game_end},
        {K::game_end, calm, none, none, A::game_end},
        // The player's own moves and what follows them by itself.
        {K::troops_sent, hawk, dove, hawk, std::nullopt},
        {K::troops_sent, dove, hawk, hawk, std::nullopt},
        {K::attack_blocked, hawk, dove, hawk, std::nullopt},
        {K::troops_reached, hawk, hawk, hawk, std::nullopt},
        {K::aggressors_retreat, hawk, dove, hawk, std::nullopt},
        {K::surrender, hawk, dove, hawk, std::nullopt},
        {K::politic_destroyed, hawk, dove, hawk, std::nullopt},
        // Nobody leads a group: no_index sides never count as the player's.
        {K::attack, none, none, none, std::nullopt},
        {K::conquered, dove, none, none, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<AlertKind> got =
            alert_for(event(c.kind, c.group, c.other_group), c.player, tiny.world);
        EXPECT_EQ(got, c.expected)
            << event_kind_name(c.kind) << " group " << int(c.group) << " other "
            << int(c.other_group) << " player " << int(c.player);
    }
}

TEST_F(AlertRulesTest, EveryEventKindIsCovered) {
    // A new kind must be decided here too: each kind alerts for some side.
    bool seen[event_kinds] = {};
    for (size_t k = 0; k < event_kinds; ++k)
        for (uint8_t g : {calm, hawk, dove, none})
            for (uint8_t o : {calm, hawk, dove, none})
                seen[k] |= alert_for(event(EventKind(k), g, o), hawk, tiny.world).has_value();
    const std::set<EventKind> silent = {EventKind::troops_sent,    EventKind::attack_blocked,
                                        EventKind::troops_reached, EventKind::aggressors_retreat,
                                        EventKind::surrender,      EventKind::politic_destroyed};
    for (size_t k = 0; k < event_kinds; ++k)
        EXPECT_EQ(seen[k], silent.count(EventKind(k)) == 0) << event_kind_name(EventKind(k));
}

TEST_F(AlertRulesTest, AFailedUprisingOfThePlayersPeopleIsNoAttackOfTheirs) {
    Event held = event(EventKind::attack_repelled, dove, hawk);
    held.other = no_index;  // the uprising came from nowhere
    EXPECT_EQ(alert_for(held, hawk, tiny.world), std::nullopt);
    held.other = 3;
    EXPECT_EQ(alert_for(held, hawk, tiny.world), AlertKind::own_attack_lost);
}

TEST_F(AlertRulesTest, ARevolutionWithoutItsNewSideReadsTheCountrysOwnerNow) {
    // Bria (index 3) went over to the player's group.
    tiny.world.countries[3]->set_group(hawk);
    Event e = event(EventKind::revolution, dove, none);
    e.country = 3;
    EXPECT_EQ(alert_for(e, hawk, tiny.world), AlertKind::own_country_revolution);
    tiny.world.countries[3]->set_group(calm);
    EXPECT_EQ(alert_for(e, hawk, tiny.world), std::nullopt);
}

// One answer to who leads, for the alerts, the log, the title and the rest:
// the group of player 1 that group_led_by names; another player's is not the
// player's.
TEST_F(AlertRulesTest, ThePlayersGroupIsTheOnePlayerOneLeads) {
    World& world = tiny.world;
    EXPECT_EQ(player_group(world), no_index);
    world.groups[dove]->player = 3;
    EXPECT_EQ(player_group(world), no_index);
    world.groups[hawk]->player = 2;
    EXPECT_EQ(player_group(world), no_index);
    world.groups[dove]->player = 1;
    EXPECT_EQ(player_group(world), dove);
    world.groups[hawk]->player = 1;
    EXPECT_EQ(player_group(world), group_led_by(world, 1));
    EXPECT_EQ(player_group(world), hawk);
}

// The strongest group is the living one with the largest share, the lower
// index among equals.
TEST_F(AlertRulesTest, TheStrongestGroupIsTheLivingOneWithTheLargestShare) {
    World& world = tiny.world;
    struct Row {
        float calm_share, hawk_share, dove_share;
        bool hawk_alive;
        std::optional<uint8_t> strongest;
    };
    const Row rows[] = {
        {10, 60, 30, true, hawk},  {10, 30, 60, true, dove}, {10, 45, 45, true, hawk},
        {10, 60, 30, false, dove}, {50, 50, 0, true, calm},
    };
    for (const Row& row : rows) {
        world.groups[calm]->power_share = row.calm_share;
        world.groups[hawk]->power_share = row.hawk_share;
        world.groups[dove]->power_share = row.dove_share;
        world.groups[hawk]->alive = row.hawk_alive ? 1 : 0;
        EXPECT_EQ(strongest_group(world), row.strongest)
            << row.calm_share << " " << row.hawk_share << " " << row.dove_share;
    }
    for (int g = 0; g < 3; ++g) world.groups[size_t(g)]->alive = 0;
    EXPECT_EQ(strongest_group(world), std::nullopt);
}

// The alerts follow the player; in a game nobody plays, the strongest group,
// judged again with each new month or when it dies, never in between.
TEST_F(AlertRulesTest, AWatchedGamesAlertsFollowTheStrongestGroupMonthByMonth) {
    World& world = tiny.world;
    day& today = world.today;
    FollowedGroup followed;
    world.groups[calm]->power_share = 10;
    world.groups[hawk]->power_share = 60;
    world.groups[dove]->power_share = 30;
    // Waiting for a player: nobody's alerts.
    today.playing = 0;
    EXPECT_EQ(followed.follow(world), none);
    today.playing = 1;
    ASSERT_TRUE(watched_game(world));
    EXPECT_EQ(followed.follow(world), hawk);
    // The doves overtake: the month is not over.
    world.groups[dove]->power_share = 70;
    EXPECT_EQ(followed.follow(world), hawk);
    today.month += 1;
    EXPECT_EQ(followed.follow(world), dove);
    world.groups[dove]->power_share = 5;
    EXPECT_EQ(followed.follow(world), dove);
    // Gone, it is followed no longer, whatever the month.
    world.groups[dove]->alive = 0;
    EXPECT_EQ(followed.follow(world), hawk);
    // A player leads: the player's group, at once.
    world.groups[calm]->player = 1;
    EXPECT_FALSE(watched_game(world));
    EXPECT_EQ(followed.follow(world), calm);
    world.groups[calm]->player = 0;
    EXPECT_EQ(followed.follow(world), hawk);
}

// A group kept (the same game shown on another day) is followed as though
// judged on that day: until the next month, or until it dies.
TEST_F(AlertRulesTest, AKeptGroupIsFollowedUntilTheMonthChangesOrItDies) {
    World& world = tiny.world;
    day& today = world.today;
    ASSERT_TRUE(watched_game(world));
    world.groups[calm]->power_share = 10;
    world.groups[hawk]->power_share = 60;
    world.groups[dove]->power_share = 30;
    FollowedGroup followed;
    // Judged in another month before, as a replay's seek leaves it.
    today.month = 5;
    EXPECT_EQ(followed.follow(world), hawk);
    today.month = 2;
    followed.keep(dove, world);
    EXPECT_EQ(followed.follow(world), dove);
    today.month = 3;
    EXPECT_EQ(followed.follow(world), hawk);
    followed.keep(dove, world);
    world.groups[dove]->alive = 0;
    EXPECT_EQ(followed.follow(world), hawk);
    // Nobody's, kept: judged at once.
    followed.keep(none, world);
    EXPECT_EQ(followed.follow(world), hawk);
    // A player leads: the player's group, whatever was kept.
    world.groups[calm]->player = 1;
    followed.keep(hawk, world);
    EXPECT_EQ(followed.follow(world), calm);
}

TEST_F(AlertRulesTest, EveryKindAlertsAtFirstButTheResistance) {
    for (size_t k = 0; k < alert_kinds; ++k)
        EXPECT_EQ(default_alert_kinds().test(k), AlertKind(k) != AlertKind::own_country_resistance)
            << alert_kind_name(AlertKind(k));
}

TEST_F(AlertRulesTest, KindNamesAreDistinct) {
    std::set<std::string_view> names;
    for (size_t k = 0; k < alert_kinds; ++k) names.insert(alert_kind_name(AlertKind(k)));
    EXPECT_EQ(names.size(), alert_kinds);
    EXPECT_EQ(names.count("unknown"), 0u);
}

}  // namespace
}  // namespace kestrova
