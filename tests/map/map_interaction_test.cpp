/*
 * Checks what pointer and keys do on the map, from the decision to its effect on the world.
 * release_action reads the world and turns a drag into an action, perhaps with a question;
 * follow_up takes that action and the answer, passes orders through the door, and returns what to
 * select and whether to open the send window. Each Board owns a world, a selection and a door that
 * executes orders on that world, so tests can look at the result directly. Labels, editor presses,
 * scrolling and the keys' choice of countries are tested on their own, the key targets against the
 * same cases as the drags.
 */
#include "map/map_interaction.h"

#include <gtest/gtest.h>

#include <functional>

#include "simulation/command.h"
#include "support/tiny_world.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

// Map indices that stand for no country. They are valid places to press or release, so the
// functions have to turn them down themselves.
constexpr uint8_t frontier = 0, sea = 1;
// This and the two texts below must stay above release_cases, which copies them during static
// initialisation, and that runs in order of definition. "Home" is the name of the country dropped
// on.
const std::string retreat_text =
    "Do you really wish to retreat to Home?\nYou'll lose about 10% of your troops in this "
    "operation.";
const std::string four_text = "Country already suffers from four different attacks";
const std::string other_text =
    "Country already under attack by another party! Your troops won't be able to attack unless "
    "the other have finished fighting...";

// The player leads the hawks: Home and Ally are theirs, Enemy and Far belong
// to the doves, Calm to a third computer group.
struct Board {
    Board() {
        tiny.world.groups[TinyWorld::hawk]->player = 1;
        // The selection starts on Calm, which no case expects to be selected, so a selection that
        // stayed can be told from one that was made.
        selection.selected_country = calm.id;
        selection.selected_group = calm.group;
    }
    // A copy would keep a door and references that lead into the original's world.
    Board(const Board&) = delete;
    TinyWorld tiny;
    // The windows' selection, and their door to the rules.
    Selection selection;
    // Captures this, so the door is usable for as long as the Board lives and acts on this Board's
    // world alone.
    OrderDoor door = [this](const Order& order) { return execute(tiny.world, order); };
    // The order of the adds sets the order in which the key tests expect the countries: Home,
    // Ally, Enemy, Far, Calm.
    Country& home = tiny.add("Home", TinyWorld::hawk, 100, 100);
    Country& ally = tiny.add("Ally", TinyWorld::hawk, 130, 140);
    Country& enemy = tiny.add("Enemy", TinyWorld::dove, 400, 500);
    Country& far = tiny.add("Far", TinyWorld::dove, 1000, 100);
    Country& calm = tiny.add("Calm", TinyWorld::calm, 600, 300);

    // Fills the four attacker slots, by default with no Home among them. Passing a country puts it
    // in the third slot, which makes it one of those already attacking.
    void four_attackers_on(Country& c, Country* one_of_them) {
        c.attacker = {&far, &calm, &enemy, &ally};
        if (one_of_them) c.attacker[2] = one_of_them;
    }
};

struct ReleaseCase {
    const char* name;
    std::function<void(Board&)> arrange;
    // Ids are known once a Board exists, so the table holds functions that look them up.
    std::function<uint8_t(Board&)> from, to;
    MapActionKind kind;
    std::string text;
    // Empty when the action asks no question; the text is then empty too.
    std::vector<std::string> buttons;
    // Index into buttons, compared only when there are some. It marks the answer that holds back:
    // "No" at 0 for a retreat, "Sorry..." at 1 when another party attacks.
    int escape_index;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) {
    *os << c.name;
}

uint8_t home(Board& b) {
    return b.home.id;
}
uint8_t ally(Board& b) {
    return b.ally.id;
}
uint8_t enemy(Board& b) {
    return b.enemy.id;
}
uint8_t far(Board& b) {
    return b.far.id;
}
uint8_t on_frontier(Board&) {
    return frontier;
}
uint8_t on_sea(Board&) {
    return sea;
}
// The highest value of the type, beyond the countries of this small world.
uint8_t off_range(Board&) {
    return 255;
}
// An empty step rather than a null function, so the tests can call arrange without checking it.
void nothing(Board&) {}

// The player's troops fight on Enemy's soil, sent from the hawks.
void hawks_attack_enemy(Board& b) {
    // Both fields are needed for a retreat: the war itself, and an attacker group equal to that of
    // the country dropped on.
    b.enemy.war = 1;
    b.enemy.attacker_group = TinyWorld::hawk;
}

// Pressing and releasing on one country selects it, whoever owns it. From a computer's country a
// drag can only mean a retreat; from a player's it sends, unless something stands in the way. Four
// attackers block a new one, but not a country already among them, nor a move to a friend. A
// sender is blocked by its fourth target slot being taken, while a third one in use still leaves
// room.
const ReleaseCase release_cases[] = {
    {"PlainClickSelects", nothing, home, home, MapActionKind::select, "", {}, 0},
    {"ClickOnComputerCountrySelects", nothing, enemy, enemy, MapActionKind::select, "", {}, 0},
    {"ClickOnSeaDoesNothing", nothing, on_sea, on_sea, MapActionKind::none, "", {}, 0},
    {"ClickOn255DoesNothing", nothing, off_range, off_range, MapActionKind::none, "", {}, 0},
    {"FromFrontier", nothing, on_frontier, enemy, MapActionKind::none, "", {}, 0},
    {"ToSea", nothing, home, on_sea, MapActionKind::none, "", {}, 0},
    {"ToNoCountry", nothing, home, off_range, MapActionKind::none, "", {}, 0},
    {"ComputerAtWarByTargetGroupOffersRetreat",
     hawks_attack_enemy,
     enemy,
     home,
     MapActionKind::retreat,
     retreat_text,
     {"No", "Yes!"},
     0},
    {"ComputerAtWarByAnotherGroupDoesNothing",
     [](Board& b) {
         // The troops on Enemy's soil are Calm's, so Home has none there to call back.
         b.enemy.war = 1;
         b.enemy.attacker_group = TinyWorld::calm;
     },
     enemy,
     home,
     MapActionKind::none,
     "",
     {},
     0},
    {"ComputerAtPeaceDoesNothing", nothing, enemy, home, MapActionKind::none, "", {}, 0},
    {"ComputerOntoComputerDoesNothing",
     hawks_attack_enemy,
     enemy,
     far,
     MapActionKind::none,
     "",
     {},
     0},
    {"FourAttackersFromOthers",
     [](Board& b) { b.four_attackers_on(b.enemy, nullptr); },
     home,
     enemy,
     MapActionKind::four_attacks,
     four_text,
     {"Shame"},
     0},
    {"FourAttackersOneIsTheOrigin",
     [](Board& b) { b.four_attackers_on(b.enemy, &b.home); },
     home,
     enemy,
     MapActionKind::send,
     "",
     {},
     0},
    {"SameGroupWithFourAttackersMoves",
     [](Board& b) { b.four_attackers_on(b.ally, nullptr); },
     home,
     ally,
     MapActionKind::send,
     "",
     {},
     0},
    {"FourthSlotInUse",
     [](Board& b) { b.home.target[3] = &b.far; },
     home,
     enemy,
     MapActionKind::none,
     "",
     {},
     0},
    {"ThirdSlotInUseStillSends",
     [](Board& b) { b.home.target[2] = &b.far; },
     home,
     enemy,
     MapActionKind::send,
     "",
     {},
     0},
    {"AttackedByAnotherParty",
     [](Board& b) {
         // The same war as in the retreat case above, but dragged from Home: the player is warned
         // and may still go on.
         b.enemy.war = 1;
         b.enemy.attacker_group = TinyWorld::calm;
     },
     home,
     enemy,
     MapActionKind::other_party,
     other_text,
     {"Go on !", "Sorry..."},
     1},
    {"AttackedByOurGroupSends", hawks_attack_enemy, home, enemy, MapActionKind::send, "", {}, 0},
    {"OwnCountryAtWarMoves",
     [](Board& b) {
         // The doves attack Ally, which is of Home's own group. Troops sent there reinforce it, so
         // the question about another party is not asked.
         b.ally.war = 1;
         b.ally.attacker_group = TinyWorld::dove;
     },
     home,
     ally,
     MapActionKind::send,
     "",
     {},
     0},
    {"ValidSend", nothing, home, enemy, MapActionKind::send, "", {}, 0},
};

class ReleaseTest : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(ReleaseTest, DecidesTheAction) {
    const ReleaseCase& c = GetParam();
    Board b;
    c.arrange(b);
    const uint8_t from = c.from(b), to = c.to(b);
    // Takes just the world and the two indices; selection and door are not passed in.
    const MapAction a = release_action(b.tiny.world, from, to);
    EXPECT_EQ(a.kind, c.kind);
    EXPECT_EQ(a.text, c.text);
    EXPECT_EQ(a.buttons, c.buttons);
    if (!c.buttons.empty()) {
        EXPECT_EQ(a.escape_index, c.escape_index);
    }
    // The action carries both ends even when it does nothing, because follow_up is given the
    // action and no separate indices.
    EXPECT_EQ(a.from, from);
    EXPECT_EQ(a.to, to);
    // Deciding alone changes nothing in the world.
    EXPECT_EQ(b.selection.selected_country, b.calm.id);
    // Nothing was posted to a window either.
    EXPECT_TRUE(b.tiny.services.posts.empty());
}

// The names become part of the test names, so they have to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Release, ReleaseTest, ::testing::ValuesIn(release_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FollowUpCase {
    const char* name;
    std::function<void(Board&)> arrange;
    std::function<uint8_t(Board&)> from, to;
    // Index of the button pressed, or -1 where no question was asked.
    int answer;
    bool open_send;
    std::function<int(Board&)> selected;  // -1: the selection stays
};

void PrintTo(const FollowUpCase& c, std::ostream* os) {
    *os << c.name;
}

int stays(Board&) {
    return -1;
}

// Going on against another party ends like a plain send, with the target selected and the send
// window asked for. After the refusal over four attacks the origin is selected instead, and the
// other declined questions leave the selection alone.
const FollowUpCase follow_cases[] = {
    {"ClickSelectsTheCountry", nothing, enemy, enemy, -1, false,
     [](Board& b) { return int(b.enemy.id); }},
    {"SendSelectsTheTarget", nothing, home, enemy, -1, true,
     [](Board& b) { return int(b.enemy.id); }},
    {"FourAttacksSelectsTheOrigin", [](Board& b) { b.four_attackers_on(b.enemy, nullptr); }, home,
     enemy, 0, false, [](Board& b) { return int(b.home.id); }},
    {"OtherPartyGoOnSends",
     [](Board& b) {
         b.enemy.war = 1;
         b.enemy.attacker_group = TinyWorld::calm;
     },
     home, enemy, 0, true, [](Board& b) { return int(b.enemy.id); }},
    {"OtherPartySorryDoesNothing",
     [](Board& b) {
         // Set up as in the case before, so that the answer alone makes the difference.
         b.enemy.war = 1;
         b.enemy.attacker_group = TinyWorld::calm;
     },
     home, enemy, 1, false, stays},
    {"RetreatNoKeepsEverything", hawks_attack_enemy, enemy, home, 0, false, stays},
    {"NothingOnSea", nothing, home, on_sea, -1, false, stays},
};

class FollowUpTest : public ::testing::TestWithParam<FollowUpCase> {};

TEST_P(FollowUpTest, OpensAndSelects) {
    const FollowUpCase& c = GetParam();
    Board b;
    c.arrange(b);
    // Gives the attackers a strength, so that troops withdrawn by mistake would show in the checks
    // below.
    b.enemy.ennemy_infantry = 1000;
    // Taken before the follow-up, as the value to compare with afterwards.
    const int64_t home_infantry = b.home.infantry;
    const MapAction a = release_action(b.tiny.world, c.from(b), c.to(b));
    const MapFollowUp f = follow_up(b.tiny.world, b.door, a, c.answer);
    EXPECT_EQ(f.open_send, c.open_send);
    // follow_up hands the choice back and is not given the selection; applying it is left to the
    // caller.
    EXPECT_EQ(f.select, c.selected(b));
    // Only a "Yes!" to the retreat question moves troops.
    EXPECT_EQ(b.home.infantry, home_infantry);
    EXPECT_EQ(b.enemy.ennemy_infantry, 1000);
}

INSTANTIATE_TEST_SUITE_P(FollowUp, FollowUpTest, ::testing::ValuesIn(follow_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RetreatTest, YesBringsTheTroopsHomeLessATenth) {
    Board b;
    hawks_attack_enemy(b);
    // Round numbers for infantry and a small one for tanks, to show both the loss of a tenth and
    // how a fraction is dropped.
    b.enemy.ennemy_infantry = 1000;
    b.enemy.ennemy_tank = 3;
    b.home.infantry = 50;
    b.home.tank = 0;
    const MapAction a = release_action(b.tiny.world, b.enemy.id, b.home.id);
    ASSERT_EQ(a.kind, MapActionKind::retreat);
    // Answer 1 is "Yes!", the second button.
    const MapFollowUp f = follow_up(b.tiny.world, b.door, a, 1);
    EXPECT_FALSE(f.open_send);
    EXPECT_EQ(f.select, -1);
    // 1000 less a tenth is 900, and the 50 already at home make 950.
    EXPECT_EQ(b.home.infantry, 950);
    // Nine tenths of 3 tanks is 2.7, of which 2 whole ones come home.
    EXPECT_EQ(b.home.tank, 2);
    // The lost tenth does not stay behind: the soil is cleared and the war there ends.
    EXPECT_EQ(b.enemy.ennemy_infantry, 0);
    EXPECT_EQ(b.enemy.war, 0);
}

TEST(SelectCountryTest, SetsCountryAndGroupOnlyForCountries) {
    Board b;
    select_country(b.tiny.world, b.selection, b.enemy.id);
    EXPECT_EQ(b.selection.selected_country, b.enemy.id);
    EXPECT_EQ(b.selection.selected_group, TinyWorld::dove);
    // A real country is selected first, so each refused index, the unused 200 among them, must
    // leave that choice as it was.
    for (uint8_t c : {frontier, sea, uint8_t(200), uint8_t(255)}) {
        select_country(b.tiny.world, b.selection, c);
        EXPECT_EQ(b.selection.selected_country, b.enemy.id) << int(c);
    }
}

TEST(DragLabelsTest, DistanceOnlyBetweenCountries) {
    Board b;
    // Home (100, 100) to Enemy (400, 500): 300 and 400 pixels, 500 * 35 km.
    DragLabels l = drag_labels(b.tiny.world, b.home.id, b.enemy.id);
    EXPECT_EQ(l.origin, "Home");
    EXPECT_EQ(l.target, "Enemy, 17500 km");
    l = drag_labels(b.tiny.world, b.home.id, b.home.id);
    // A country dragged onto itself still gets a distance, unlike a pair with the sea or the
    // frontier in it.
    EXPECT_EQ(l.target, "Home, 0 km");
    l = drag_labels(b.tiny.world, b.home.id, sea);
    EXPECT_EQ(l.origin, "Home");
    EXPECT_EQ(l.target, "");
    l = drag_labels(b.tiny.world, frontier, b.far.id);
    EXPECT_EQ(l.origin, "");
    // With no country at the origin there is nothing to measure from, so the name stands without a
    // distance.
    EXPECT_EQ(l.target, "Far");
}

TEST(DragLabelsTest, NamesArePlainText) {
    Board b;
    // Would come out changed if the name were used as a format string or read as markup.
    b.enemy.name = "%s%n <b>";
    EXPECT_EQ(drag_labels(b.tiny.world, b.enemy.id, b.enemy.id).origin, "%s%n <b>");
}

class EditorPressTest : public ::testing::Test {
protected:
    EditorPressTest() {
        day& today = b.tiny.world.today;
        // The editor's state: editing on, play stopped.
        today.editing = 1;
        today.playing = 0;
        // The group to paint with differs from Enemy's doves, so painting has a visible effect. It
        // starts as not alive, which lets the test see it come to life with its first country.
        b.selection.selected_group = TinyWorld::calm;
        b.tiny.world.groups[TinyWorld::calm]->alive = 0;
        // Four different numbers, so that the area in the repaint message can be recognised field
        // by field.
        b.enemy.zone = {10, 20, 30, 40};
    }
    Board b;
};

TEST_F(EditorPressTest, PaintGivesTheSelectedGroupAndAsksForARepaint) {
    EXPECT_TRUE(editor_press(b.tiny.world, b.door, b.selection, b.enemy.id, true));
    EXPECT_EQ(b.enemy.group, TinyWorld::calm);
    // The origin changes along with the owner, so the painted country does not count as taken from
    // the doves.
    EXPECT_EQ(b.enemy.origin_group, TinyWorld::calm);
    EXPECT_EQ(b.tiny.world.groups[TinyWorld::calm]->alive, 1);
    // Asserted, not just expected, because the first post is read next.
    ASSERT_EQ(b.tiny.services.posts.size(), 1u);
    const auto& [to, m] = b.tiny.services.posts[0];
    EXPECT_EQ(to, WindowId::main_window);
    EXPECT_EQ(m.what, four_cc("mprc"));
    // The message carries the zone of the painted country as the area to redraw.
    EXPECT_EQ(m.find<Rect>("zone"), (Rect{10, 20, 30, 40}));
}

TEST_F(EditorPressTest, SelectModeSelectsAndTellsTheEditor) {
    EXPECT_TRUE(editor_press(b.tiny.world, b.door, b.selection, b.enemy.id, false));
    EXPECT_EQ(b.selection.selected_country, b.enemy.id);
    EXPECT_EQ(b.selection.selected_group, TinyWorld::dove);
    // In this small world the doves' politic has the same number as their group.
    EXPECT_EQ(b.selection.selected_politic, TinyWorld::dove);
    // Selecting must not paint, although Calm was the chosen group when the press came.
    EXPECT_EQ(b.enemy.group, TinyWorld::dove);
    ASSERT_EQ(b.tiny.services.posts.size(), 1u);
    EXPECT_EQ(b.tiny.services.posts[0].first, WindowId::edit_window);
    EXPECT_EQ(b.tiny.services.posts[0].second.what, four_cc("sded"));
}

TEST_F(EditorPressTest, FrontierSeaAnd255AreIgnoredInBothModes) {
    for (bool paint : {false, true}) {
        for (uint8_t c : {frontier, sea, uint8_t(255)}) {
            EXPECT_FALSE(editor_press(b.tiny.world, b.door, b.selection, c, paint)) << int(c);
        }
    }
    EXPECT_TRUE(b.tiny.services.posts.empty());
    EXPECT_EQ(b.selection.selected_country, b.calm.id);
    // The group to paint with stays lifeless, since no country was given to it.
    EXPECT_EQ(b.tiny.world.groups[TinyWorld::calm]->alive, 0);
}

TEST(ScrollStepTest, StaysWithinTheRanges) {
    struct Case {
        ScrollPoint offset, delta, max, expected;
    };
    // Each axis is held between 0 and its maximum on its own. Adding the largest int to itself
    // does not fit an int, so the sum has to be kept from overflowing before it is limited. A
    // negative maximum leaves no room to scroll and gives 0. The lowest int is written as a
    // subtraction because 2147483648 alone is no int literal.
    const Case cases[] = {
        {{10, 10}, {5, -3}, {100, 50}, {15, 7}},
        {{10, 10}, {-20, -20}, {100, 50}, {0, 0}},
        {{90, 40}, {30, 30}, {100, 50}, {100, 50}},
        {{0, 0}, {2147483647, -2147483647 - 1}, {100, 50}, {100, 0}},
        {{2147483647, 5}, {2147483647, 0}, {100, 50}, {100, 5}},
        {{0, 0}, {10, 10}, {-40, -1}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scroll_step(c.offset, c.delta, c.max), c.expected)
            << c.offset.x << "," << c.offset.y << " by " << c.delta.x << "," << c.delta.y;
    }
}

}  // namespace
}  // namespace kestrova

namespace kestrova {
namespace {

// The keys' targets are the drags' own decisions, country by country.
TEST(PairTargetsTest, OffersWhatADragWouldActOn) {
    Board b;
    // The list comes in the order of the countries and leaves out the origin itself.
    const std::vector<uint8_t> sends = pair_targets(b.tiny.world, b.home.id, PairUse::send);
    // Every other country: the ally (reinforced), the doves' and the calm one.
    EXPECT_EQ(sends, (std::vector<uint8_t>{b.ally.id, b.enemy.id, b.far.id, b.calm.id}));
    // Nothing from a computer's country at peace, and no retreat anywhere.
    EXPECT_TRUE(pair_targets(b.tiny.world, b.calm.id, PairUse::send).empty());
    EXPECT_TRUE(pair_targets(b.tiny.world, b.enemy.id, PairUse::retreat).empty());
    // Once the hawks fight on the enemy's soil, they may go back to either
    // of their countries.
    hawks_attack_enemy(b);
    // The retreat may end in either hawk country, whichever one the troops came from.
    EXPECT_EQ(pair_targets(b.tiny.world, b.enemy.id, PairUse::retreat),
              (std::vector<uint8_t>{b.home.id, b.ally.id}));
    // Four slots under way: a drag does nothing, so neither does the key.
    b.home.target = {&b.far, &b.far, &b.far, &b.far};
    EXPECT_TRUE(pair_targets(b.tiny.world, b.home.id, PairUse::send).empty());
}

TEST(OwnCountryTest, StepsThroughThePlayersCountriesAndWraps) {
    Board b;
    const World& w = b.tiny.world;
    struct Case {
        uint8_t from;
        int step;
        uint8_t to;
    };
    // With Home and Ally as the player's, a step goes to the next own country in the direction
    // given and wraps at the ends. The start need not be an own country, or one at all: from Enemy
    // a step forward wraps to Home and a step back finds Ally, and 0 and 255 serve as starts
    // before the first and after the last.
    const Case cases[] = {
        {b.home.id, 1, b.ally.id},  {b.ally.id, 1, b.home.id},   {b.home.id, -1, b.ally.id},
        {b.enemy.id, 1, b.home.id}, {b.enemy.id, -1, b.ally.id}, {b.calm.id, -1, b.ally.id},
        {0, 1, b.home.id},          {255, -1, b.ally.id},
    };
    for (const Case& c : cases)
        EXPECT_EQ(own_country_after(w, c.from, c.step), c.to) << int(c.from);
    // The only one stays; none at all gives nothing.
    b.ally.group = TinyWorld::dove;
    // With Ally gone to the doves, the search wraps all the way round to Home again.
    EXPECT_EQ(own_country_after(w, b.home.id, 1), b.home.id);
    // Home still belongs to the hawks, but no player leads them now, so it no longer counts.
    b.tiny.world.groups[TinyWorld::hawk]->player = 0;
    EXPECT_EQ(own_country_after(w, b.home.id, 1), std::nullopt);
}

}  // namespace
}  // namespace kestrova
