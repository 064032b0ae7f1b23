/*
 * Checks how the world is changed by order: execute() carries out or refuses a command, and
 * check() foretells the refusal without touching anything. A common fixture holds a small world of
 * three countries; two wrappers give commands as the editor, while tests about rights pass an
 * Order with its giver. Tables of cases pair a command with the answer it must get, and snapshots
 * from state_of() show that refused orders leave the world alone. The sequence matters: a case's
 * set-up runs before the snapshot, and where both are called, check() is asked before execute()
 * alters the state it judges.
 */
#include "simulation/command.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "support/tiny_world.h"
#include "world/country.h"
#include "world/editing.h"
#include "world/group.h"
#include "world/politic.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

// The rules of each order, given by the editor, which may change anything;
// who may give what is tested on its own below.
CommandResult execute(World& world, const Command& command) {
    // The qualified name reaches the function under test, which takes an Order; the braces build
    // one from the giver and the command. Tests that need another giver write that pair themselves
    // and so pass this wrapper by.
    return kestrova::execute(world, {Giver::editor(), command});
}
CommandResult check(const World& world, const Command& command) {
    return kestrova::check(world, {Giver::editor(), command});
}

// Everything an order may touch, to tell whether a refused one changed any of it.
using CountryState = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                int32_t, double, uint8_t, uint8_t, Country*, uint8_t, int16_t,
                                int32_t, uint64_t, uint8_t, uint8_t, std::string>;
using GroupState = std::tuple<std::string, uint8_t, uint8_t, Colour>;
using PoliticState = std::tuple<std::string, std::vector<uint8_t>>;
using WorldState = std::tuple<std::vector<CountryState>, std::vector<GroupState>,
                              std::vector<PoliticState>, uint8_t, uint8_t, uint8_t, uint8_t,
                              uint8_t, uint8_t, int32_t, int16_t>;

// Copies by value, so a snapshot stays as it was when the world moves on. The log is not part of
// it: tests compare today.history separately, since a send refused for its slots still writes a
// line. A change to a field missing here goes unnoticed, so a new command that writes another
// field needs that field added.
WorldState state_of(const World& world) {
    const day& today = world.today;
    std::vector<CountryState> countries;
    for (int i = today.first_country; i <= today.last_country; ++i) {
        // Both ends of the range count, and a country record is taken to exist for each index in
        // it. The groups and politics below are tested for null, because some cases raise their
        // limits past the records there are.
        const Country& c = *world.countries[size_t(i)];
        // Of the movement slots just the first is compared, the one that a send from a country
        // with free slots takes, as the twin test below shows.
        countries.emplace_back(c.infantry, c.tank, c.marine, c.airforce, c.missile, c.nuke, c.dca,
                               c.money, c.tax, c.climate_rainfall, c.climate_temperature,
                               c.target[0], c.moving[0], c.war, c.ennemy_infantry, c.population,
                               c.group, c.origin_group, c.name);
    }
    // A slot past the table's records (a limit set by a test) shows empty.
    std::vector<GroupState> groups;
    for (int g = today.first_group; g <= today.last_group; ++g)
        if (const Group* r = world.groups[size_t(g)].get())
            groups.emplace_back(r->name, r->player, r->politic, r->colour);
        else
            groups.emplace_back();
    std::vector<PoliticState> politics;
    for (int p = today.first_politic; p <= today.last_politic; ++p)
        if (const Politic* r = world.politics[size_t(p)].get())
            politics.emplace_back(
                r->name, std::vector<uint8_t>(r->relations.begin(), r->relations.begin() + 64));
        else
            politics.emplace_back();
    return {countries,
            groups,
            politics,
            today.last_group,
            today.last_politic,
            today.level,
            today.paused,
            today.playing,
            today.editing,
            today.pulses_per_day,
            today.extra_days_per_step};
}

// Two countries at war's distance, with troops and money to spare.
class CommandTest : public ::testing::Test {
public:
    // Runs after the member initialisers below, so the countries already exist. Home and Enemy get
    // equal stocks, far above what some_army() asks for, so a refused send is not about a lack of
    // those troops. Neutral stays as tiny.add() makes it and serves as a target elsewhere.
    CommandTest() {
        for (Country* c : {&home, &enemy}) {
            c->set_infantry(50000);
            c->set_tank(40);
            c->set_marine(30);
            c->set_airforce(20);
            c->set_missile(10);
            c->set_nuke(5);
            c->money = 100000;
        }
    }

    Army some_army() const {
        Army a;
        a.infantry = 2000;
        a.tank = 4;
        a.marine = 3;
        a.airforce = 2;
        a.missile = 1;
        a.nuke = 1;
        // More than Home owns, since the fixture gives it none: buying 2 leaves it with 2. A send
        // neither takes these nor is refused for them, while a purchase and the country form do
        // use them.
        a.dca = 6;
        return a;
    }

    // Has to stay ahead of the three references: members are initialised in the order they are
    // declared, and the references bind to countries that tiny creates.
    TinyWorld tiny;
    Country& home = tiny.add("Home", TinyWorld::hawk, 0, 0);
    Country& enemy = tiny.add("Enemy", TinyWorld::dove, 300, 0);
    Country& neutral = tiny.add("Neutral", TinyWorld::calm, 600, 0);
};

// A send with home's movement slots taken as a row says: an order that the
// rules send nothing for is refused with the reason, though the rules write
// its line in the log all the same; what they send regardless stands.
struct BusySlotsCase {
    const char* name;
    // Slot k of home: -1 free, else the index into `others` of its target.
    std::array<int, Country::slot_count> slot_target;
    // 1 for a wave on its way, 0 for troops already engaged at the target. It has no meaning for a
    // free slot, which the set-up skips.
    std::array<uint8_t, Country::slot_count> slot_moving;
    int enemy_attackers;      // other countries already fighting on the enemy's soil
    bool third_party_attack;  // the first of them is of a third group
    Refusal refusal;
};

void PrintTo(const BusySlotsCase& c, std::ostream* os) {
    *os << c.name;
}

class BusySlotsTest : public CommandTest, public ::testing::WithParamInterface<BusySlotsCase> {};

TEST_P(BusySlotsTest, NothingSentIsRefusedWithTheLogLineKept) {
    const BusySlotsCase& c = GetParam();
    // Index 0 is Enemy, 1 is Neutral and the loop adds 2 to 5. A row such as {1, 2, 3, 0} thus
    // points three slots elsewhere and the last one at Enemy.
    std::vector<Country*> others = {&enemy, &neutral};
    for (int k = 0; k < 4; ++k)
        others.push_back(&tiny.add("Other " + std::to_string(k), TinyWorld::dove, 50, 50));
    for (int k = 0; k < Country::slot_count; ++k) {
        if (c.slot_target[size_t(k)] < 0) continue;
        home.target[size_t(k)] = others[size_t(c.slot_target[size_t(k)])];
        home.moving[size_t(k)] = c.slot_moving[size_t(k)];
        home.move_days[size_t(k)] = c.slot_moving[size_t(k)] ? 5 : 0;
    }
    // Attackers are taken from index 2 on, so neither Enemy nor Neutral is among them. With 4 of
    // them in place, Home's wave becomes the fifth.
    for (int k = 0; k < c.enemy_attackers; ++k) {
        enemy.attacker[size_t(k)] = others[size_t(2 + k)];
        enemy.war = 1;
    }
    // This puts the attacker in neither Home's hawks nor Enemy's doves, which is what makes it the
    // third party in that fight.
    if (c.third_party_attack) others[2]->set_group(TinyWorld::calm);

    const SendTroops order{home.id, enemy.id, some_army()};
    EXPECT_EQ(check(tiny.world, order).refusal, c.refusal);
    const std::array<Country*, 4> slots_before = home.target;
    const CommandResult result = execute(tiny.world, order);
    EXPECT_EQ(result.refusal, c.refusal);
    EXPECT_TRUE(tiny.history_has("Home sending troops to Enemy"));
    if (c.refusal == Refusal::none) {
        // This holds as well for a wave that is turned back later: it leaves home first, and 48000
        // remain.
        EXPECT_EQ(home.infantry, 50000 - 2000);
        return;
    }
    // rfind() limited to position 0 can match at the start alone, so this is a test for a prefix.
    // Both slot reasons have to open with these words.
    EXPECT_EQ(std::string(refusal_text(result.refusal)).rfind("Nothing was sent", 0), 0u);
    EXPECT_EQ(home.infantry, 50000);
    EXPECT_EQ(home.tank, 40);
    EXPECT_EQ(home.target, slots_before);
}

constexpr std::array<uint8_t, 4> under_way = {1, 1, 1, 1}, engaged = {0, 0, 0, 0};

// wave_under_way goes before slots_busy: with {1, 0, 2, 3} all four slots are taken, and the
// answer is still the wave in slot 1 that is heading for Enemy. The same answer comes with three
// slots free, so a second wave to that target is refused whatever room there is. Once the troops
// there are engaged, their slot can be filled again.
INSTANTIATE_TEST_SUITE_P(
    Slots, BusySlotsTest,
    ::testing::Values(
        BusySlotsCase{"FourWavesElsewhere", {1, 2, 3, 4}, under_way, 0, false, Refusal::slots_busy},
        BusySlotsCase{"FourEngagedElsewhere", {1, 2, 3, 4}, engaged, 0, false, Refusal::slots_busy},
        BusySlotsCase{
            "AWaveThereUnderWay", {-1, -1, 0, -1}, under_way, 0, false, Refusal::wave_under_way},
        BusySlotsCase{"AWaveThereUnderWayAndTheRestBusy",
                      {1, 0, 2, 3},
                      under_way,
                      0,
                      false,
                      Refusal::wave_under_way},
        // An engaged slot at the target is refilled, the others busy or not.
        BusySlotsCase{
            "EngagedThereAndThreeElsewhere", {1, 2, 3, 0}, engaged, 0, false, Refusal::none},
        BusySlotsCase{"OneSlotLeft", {1, 2, 3, -1}, under_way, 0, false, Refusal::none},
        // The rules send these: a fifth attacker joins the enemy troops, and a
        // wave to a country another party fights over goes home whole.
        BusySlotsCase{"FifthAttacker", {-1, -1, -1, -1}, under_way, 4, false, Refusal::none},
        BusySlotsCase{
            "OtherPartyFightingThere", {-1, -1, -1, -1}, under_way, 1, true, Refusal::none}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandTest, SendTroopsStartsTheSameMovementAsTheCountrysOwnOrder) {
    // The twin gets the same groups, places and stocks, so a difference in the result can come
    // only from the way the order is given. It lives in a world of its own, where its troops do
    // not mix with the fixture's.
    TinyWorld twin_world;
    Country& twin = twin_world.add("Home", TinyWorld::hawk, 0, 0);
    Country& twin_enemy = twin_world.add("Enemy", TinyWorld::dove, 300, 0);
    twin_world.add("Neutral", TinyWorld::calm, 600, 0);
    for (Country* c : {&twin, &twin_enemy}) {
        c->set_infantry(50000);
        c->set_tank(40);
        c->set_marine(30);
        c->set_airforce(20);
        c->set_missile(10);
        c->set_nuke(5);
        c->money = 100000;
    }
    const Army a = some_army();
    twin.send_troops(&twin_enemy, a);

    EXPECT_TRUE(execute(tiny.world, SendTroops{home.id, enemy.id, a}).ok());
    EXPECT_EQ(home.infantry, twin.infantry);
    // The fixed figure is needed beside the twin's, as two orders that both sent nothing would
    // agree as well.
    EXPECT_EQ(home.infantry, 48000);
    EXPECT_EQ(home.tank, 36);
    EXPECT_EQ(home.nuke, 4);
    EXPECT_EQ(home.dca, twin.dca);  // the dca stays at home
    EXPECT_EQ(home.target[0], &enemy);
    EXPECT_EQ(home.moving[0], 1);
    EXPECT_EQ(home.move_days[0], twin.move_days[0]);
    EXPECT_EQ(home.sent[0], twin.sent[0]);
    EXPECT_TRUE(tiny.history_has("Home sending troops to Enemy"));
}

TEST_F(CommandTest, RetreatSendsTheAttackersHome) {
    enemy.ennemy_infantry = 10000;
    enemy.ennemy_tank = 10;
    enemy.war = 1;
    enemy.attacker[0] = &home;
    const int32_t before = home.infantry;
    EXPECT_TRUE(execute(tiny.world, RetreatTroops{enemy.id, home.id}).ok());
    // A retreat costs a tenth: 9000 of 10000 infantry and 9 of 10 tanks arrive. Home was the sole
    // attacker, so the war on Enemy's soil ends with it and the attacker slot is emptied.
    EXPECT_EQ(home.infantry, before + 9000);
    EXPECT_EQ(home.tank, 40 + 9);
    EXPECT_EQ(enemy.ennemy_infantry, 0);
    EXPECT_EQ(enemy.war, 0);
    EXPECT_EQ(enemy.attacker[0], nullptr);
}

TEST_F(CommandTest, BuyPaysAndEnlists) {
    Army a;
    a.tank = 10;
    a.dca = 2;
    EXPECT_TRUE(execute(tiny.world, Buy{home.id, a}).ok());
    EXPECT_EQ(home.tank, 50);
    // Two bought, two owned: the country starts without dca. For the money the test asks just for
    // a drop, so it does not depend on the prices.
    EXPECT_EQ(home.dca, 2);
    EXPECT_LT(home.money, 100000);
}

TEST_F(CommandTest, SetOrdersChangesOnlyTheFieldsGiven) {
    home.climate_rainfall = 2;
    home.climate_temperature = 4;
    home.set_tax(20);
    // An empty optional means "leave as it is". The weather keeps its 2 and 4 while the tax
    // changes, and the second order shows the reverse.
    SetOrders tax_only{home.id, 35.0, std::nullopt, std::nullopt};
    EXPECT_TRUE(execute(tiny.world, tax_only).ok());
    EXPECT_EQ(home.tax, 35.0);
    EXPECT_EQ(home.climate_rainfall, 2);
    EXPECT_EQ(home.climate_temperature, 4);

    SetOrders weather{home.id, std::nullopt, uint8_t(5), uint8_t(1)};
    EXPECT_TRUE(execute(tiny.world, weather).ok());
    EXPECT_EQ(home.tax, 35.0);
    EXPECT_EQ(home.climate_rainfall, 5);
    EXPECT_EQ(home.climate_temperature, 1);

    // The tax rule holds the rate within its bounds, as the setter does.
    Country& reference = tiny.add("Reference", TinyWorld::calm);
    // A tax of 1000 is brought within bounds and not refused, in contrast to the weather figures,
    // which the table below shows refused. The bound is read from a country set through set_tax(),
    // so the test still holds if the bound moves.
    reference.set_tax(1000);
    EXPECT_TRUE(execute(tiny.world, SetOrders{home.id, 1000.0, std::nullopt, std::nullopt}).ok());
    EXPECT_EQ(home.tax, reference.tax);
    EXPECT_LT(home.tax, 1000.0);
}

TEST_F(CommandTest, ClockCommandsSetTheDay) {
    day& today = tiny.world.today;
    EXPECT_TRUE(execute(tiny.world, SetSpeed{7, 42}).ok());
    EXPECT_EQ(today.pulses_per_day, 7);
    EXPECT_EQ(today.extra_days_per_step, 42);
    // Neighbours in the list differ, so an order that left the level as it was would be noticed.
    for (uint8_t level : {uint8_t(0), uint8_t(2), uint8_t(1)}) {
        EXPECT_TRUE(execute(tiny.world, SetLevel{level}).ok());
        EXPECT_EQ(today.level, level);
    }
    today.paused = 0;
    EXPECT_TRUE(execute(tiny.world, TogglePause{}).ok());
    EXPECT_EQ(today.paused, 1);
    EXPECT_TRUE(execute(tiny.world, TogglePause{}).ok());
    EXPECT_EQ(today.paused, 0);
    // Pause stops a running clock and leaves a stopped one stopped.
    for (int k = 0; k < 2; ++k) {
        // Run twice because Pause is no toggle: the second order must leave paused at 1. playing
        // stays 1, whereas AwaitStart below clears it too.
        EXPECT_TRUE(execute(tiny.world, Pause{}).ok());
        EXPECT_EQ(today.paused, 1);
        EXPECT_EQ(today.playing, 1);
    }
    today.paused = 0;
    EXPECT_TRUE(execute(tiny.world, AwaitStart{}).ok());
    EXPECT_EQ(today.paused, 1);
    EXPECT_EQ(today.playing, 0);
}

TEST_F(CommandTest, StartAsHandsTheGroupToThePlayerAndStartsTheClock) {
    day& today = tiny.world.today;
    today.playing = 0;
    today.paused = 1;
    tiny.add("Second calm", TinyWorld::calm);
    // The giver is named here because the player's number written into the group comes from there.
    // The order also reverses playing and paused, which is why both are set the other way
    // beforehand.
    EXPECT_TRUE(execute(tiny.world, {Giver::player(1), StartAs{TinyWorld::calm}}).ok());
    EXPECT_EQ(tiny.world.groups[TinyWorld::calm]->player, 1);
    EXPECT_EQ(tiny.world.groups[TinyWorld::hawk]->player, 0);
    EXPECT_EQ(today.playing, 1);
    EXPECT_EQ(today.paused, 0);
}

TEST_F(CommandTest, StartWatchingLeavesEveryGroupToTheComputerAndStartsTheClock) {
    day& today = tiny.world.today;
    today.playing = 0;
    today.paused = 1;
    tiny.world.groups[TinyWorld::hawk]->player = 1;
    tiny.world.groups[TinyWorld::dove]->player = 2;
    // Player 1 and player 2 both lose their groups, though player 2 gives the order. A 0 in a
    // group's player field is what leaves it to the computer.
    EXPECT_TRUE(execute(tiny.world, {Giver::player(2), StartWatching{}}).ok());
    for (const uint8_t g : {TinyWorld::hawk, TinyWorld::dove, TinyWorld::calm})
        EXPECT_EQ(tiny.world.groups[g]->player, 0) << int(g);
    EXPECT_EQ(today.playing, 1);
    EXPECT_EQ(today.paused, 0);
}

// The end is judged by order (after the editor's changes, at a load), so
// that a replay ends the game on the same day: a world left to one group
// ends, a world still at war plays on.
TEST_F(CommandTest, JudgeEndEndsAWorldLeftToOneGroupOnly) {
    day& today = tiny.world.today;
    today.playing = 1;
    today.paused = 0;
    // The order is accepted even when it ends nothing: ok() tells that the question was allowed,
    // playing tells the answer. Both kinds of giver may ask it, a player here and the editor
    // further down.
    EXPECT_TRUE(execute(tiny.world, {Giver::player(1), JudgeEnd{}}).ok());
    EXPECT_EQ(today.playing, 1) << "the world is still at war";
    EXPECT_TRUE(tiny.services.alerts.empty());

    for (int i = today.first_country; i <= today.last_country; ++i)
        if (Country* c = tiny.world.countries[size_t(i)].get()) c->set_group(TinyWorld::hawk);
    EXPECT_TRUE(execute(tiny.world, {Giver::editor(), JudgeEnd{}}).ok());
    EXPECT_EQ(today.playing, 0);
    EXPECT_EQ(today.paused, 1);
    ASSERT_EQ(tiny.services.alerts.size(), 1u);
    ASSERT_FALSE(tiny.world.record.entries().empty());
    EXPECT_TRUE(std::holds_alternative<JudgeEnd>(tiny.world.record.entries().back().order.command));
}

TEST_F(CommandTest, TheEditorStopsTheGameAndLeavingItRunsIt) {
    day& today = tiny.world.today;
    today.extra_days_per_step = 30;
    EXPECT_TRUE(execute(tiny.world, EnterEditor{}).ok());
    EXPECT_EQ(today.editing, 1);
    EXPECT_EQ(today.paused, 1);
    EXPECT_EQ(today.playing, 0);
    // Entering puts the speed-up of 30 back to 1, and leaving does not restore it, so the game
    // goes on with 1.
    EXPECT_EQ(today.extra_days_per_step, 1);
    EXPECT_TRUE(execute(tiny.world, LeaveEditor{}).ok());
    EXPECT_EQ(today.editing, 0);
    EXPECT_EQ(today.paused, 0);
    EXPECT_EQ(today.playing, 1);
    EXPECT_EQ(today.extra_days_per_step, 1);
}

// The form as the editor fills it for Home, every figure changed.
EditCountry country_form(const CommandTest& t) {
    // Acceptable in each field, negative money and a huge population included, so that a case
    // which spoils one field is refused for that field and no other.
    EditCountry form;
    form.country = t.home.id;
    form.group = TinyWorld::calm;
    form.name = "Homeland";
    form.population = 5000000000ull;  // past 32 bits
    form.money = -300;
    form.birth_rate = 2.5;
    form.tech_level = 20;
    form.pnb = 77;
    form.access_sea = false;
    form.access_nukes = true;
    form.army = t.some_army();
    return form;
}

struct RefusalCase {
    const char* name;
    // Called before the snapshot is taken, so its changes belong to the state that the refused
    // order must leave alone.
    std::function<void(CommandTest&, World&)> set_up;  // may be empty
    // A function and not a ready command, since the table is built before a fixture exists and the
    // countries' numbers are known only from home and enemy.
    std::function<Command(const CommandTest&)> command;
    Refusal refusal;
};

// Each row is used twice, by the test below and by CheckForeseesTheRefusal further down, so one
// entry in a table covers execute() and check() alike.
class CommandRefusalTest : public CommandTest, public ::testing::WithParamInterface<RefusalCase> {
public:
    using CommandTest::enemy;
    using CommandTest::home;
    using CommandTest::some_army;
};

TEST_P(CommandRefusalTest, RefusesAndChangesNothing) {
    const RefusalCase& c = GetParam();
    if (c.set_up) c.set_up(*this, tiny.world);
    const std::string history = tiny.world.today.history;
    const WorldState before = state_of(tiny.world);
    const CommandResult result = execute(tiny.world, c.command(*this));
    EXPECT_EQ(result.refusal, c.refusal);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(std::string(refusal_text(result.refusal)), "");
    EXPECT_EQ(state_of(tiny.world), before);
    EXPECT_EQ(tiny.world.today.history, history);
}

// Works on its own copy and spoils one kind: 0 is infantry, 1 is tank and anything else is dca.
// The kinds have to be checked one by one, since a total would not show it: with infantry at -1,
// the other counts of some_army() still add up to more than zero.
Army negative(Army a, int kind) {
    switch (kind) {
        case 0:
            a.infantry = -1;
            break;
        case 1:
            a.tank = -1;
            break;
        default:
            a.dca = -1;
            break;
    }
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandRefusalTest,
    ::testing::Values(
        RefusalCase{"SendFromNowhere",
                    {},
                    [](const CommandTest& t) {
                        return Command(SendTroops{200, t.enemy.id, t.some_army()});
                    },
                    Refusal::no_such_country},
        RefusalCase{"SendToTheFirstSlots",
                    {},
                    [](const CommandTest& t) {
                        // Country numbers do not start at 0 or 1. Those are refused just like
                        // numbers past the end, here and in the purchase and form cases.
                        return Command(SendTroops{t.home.id, 1, t.some_army()});
                    },
                    Refusal::no_such_country},
        RefusalCase{"SendToItself",
                    {},
                    [](const CommandTest& t) {
                        return Command(SendTroops{t.home.id, t.home.id, t.some_army()});
                    },
                    Refusal::same_country},
        RefusalCase{
            "SendNegativeInfantry",
            {},
            [](const CommandTest& t) {
                return Command(SendTroops{t.home.id, t.enemy.id, negative(t.some_army(), 0)});
            },
            Refusal::negative_amount},
        RefusalCase{
            "SendNegativeTanks",
            {},
            [](const CommandTest& t) {
                return Command(SendTroops{t.home.id, t.enemy.id, negative(t.some_army(), 1)});
            },
            Refusal::negative_amount},
        RefusalCase{"RetreatToNowhere",
                    [](CommandTest& t, World&) { t.enemy.ennemy_infantry = 500; },
                    [](const CommandTest& t) {
                        // Troops are put on Enemy's soil first, so that there is something to
                        // retreat and the destination is the one thing wrong.
                        return Command(RetreatTroops{t.enemy.id, 99});
                    },
                    Refusal::no_such_country},
        RefusalCase{"RetreatToItself",
                    [](CommandTest& t, World&) { t.enemy.ennemy_infantry = 500; },
                    [](const CommandTest& t) {
                        return Command(RetreatTroops{t.enemy.id, t.enemy.id});
                    },
                    Refusal::same_country},
        RefusalCase{"BuyForNobody",
                    {},
                    [](const CommandTest& t) {
                        return Command(Buy{0, t.some_army()});
                    },
                    Refusal::no_such_country},
        RefusalCase{"BuyNegativeDca",
                    {},
                    [](const CommandTest& t) {
                        return Command(Buy{t.home.id, negative(t.some_army(), 2)});
                    },
                    Refusal::negative_amount},
        RefusalCase{"BuyInDebt", [](CommandTest& t, World&) { t.home.money = -10; },
                    [](const CommandTest& t) {
                        // A treasury of -10 cannot pay, and the refusal must come before a unit is
                        // added: the snapshot holds the stocks as well as the money.
                        return Command(Buy{t.home.id, t.some_army()});
                    },
                    Refusal::cannot_pay},
        RefusalCase{"BuyPastTheTreasury", [](CommandTest& t, World&) { t.home.money = 50; },
                    [](const CommandTest& t) {
                        Army a;
                        a.marine = 1;  // 100 millions
                        return Command(Buy{t.home.id, a});
                    },
                    Refusal::cannot_pay},
        RefusalCase{"OrdersForNobody",
                    {},
                    [](const CommandTest&) {
                        return Command(SetOrders{77, 20.0, std::nullopt, std::nullopt});
                    },
                    Refusal::no_such_country},
        RefusalCase{"RainfallBelowOne",
                    {},
                    [](const CommandTest& t) {
                        // The tax of 20 in the same order is good and must still not be applied:
                        // the fields are checked together before the first is written.
                        return Command(SetOrders{t.home.id, 20.0, uint8_t(0), std::nullopt});
                    },
                    Refusal::out_of_range},
        RefusalCase{"TemperaturePastFive",
                    {},
                    [](const CommandTest& t) {
                        // Both weather figures go from 1 to 5. The 3 is fine for the rainfall, so
                        // the 6 for the temperature is what refuses the whole order.
                        return Command(SetOrders{t.home.id, 20.0, uint8_t(3), uint8_t(6)});
                    },
                    Refusal::out_of_range},
        RefusalCase{"NoPulses",
                    {},
                    [](const CommandTest&) {
                        // The two figures have bounds of their own: 0 and 11 are refused as pulses
                        // in a day, -1 and 100 as extra days, while 7 and 42 were accepted in the
                        // clock test.
                        return Command(SetSpeed{0, 0});
                    },
                    Refusal::out_of_range},
        RefusalCase{"ElevenPulses",
                    {},
                    [](const CommandTest&) {
                        return Command(SetSpeed{11, 0});
                    },
                    Refusal::out_of_range},
        RefusalCase{"NegativeSpeedUp",
                    {},
                    [](const CommandTest&) {
                        return Command(SetSpeed{4, -1});
                    },
                    Refusal::out_of_range},
        RefusalCase{"SpeedUpPastAHundred",
                    {},
                    [](const CommandTest&) {
                        return Command(SetSpeed{4, 100});
                    },
                    Refusal::out_of_range},
        RefusalCase{"LevelThree",
                    {},
                    [](const CommandTest&) { return Command(SetLevel{3}); },
                    Refusal::out_of_range},
        RefusalCase{"StartAsAGroupPastTheLast",
                    {},
                    [](const CommandTest&) { return Command(StartAs{3}); },
                    Refusal::no_such_group},
        RefusalCase{"EditorTwice", [](CommandTest&, World& w) { w.today.editing = 1; },
                    [](const CommandTest&) { return Command(EnterEditor{}); },
                    Refusal::already_editing},
        RefusalCase{"LeaveAClosedEditor",
                    {},
                    [](const CommandTest&) { return Command(LeaveEditor{}); },
                    Refusal::not_editing},
        RefusalCase{"SixtyFifthGroup",
                    [](CommandTest&, World& w) { w.today.last_group = max_editor_index; },
                    [](const CommandTest&) { return Command(AddGroup{}); },
                    Refusal::too_many_groups},
        RefusalCase{"DeleteTheOnlyGroup", [](CommandTest&, World& w) { w.today.last_group = 0; },
                    [](const CommandTest&) { return Command(DeleteGroup{0}); },
                    Refusal::last_group},
        RefusalCase{"DeleteAGroupPastTheLast", {},
                    [](const CommandTest&) { return Command(DeleteGroup{3}); },
                    Refusal::no_such_group},
        RefusalCase{"SixtyFifthPolitic",
                    [](CommandTest&, World& w) { w.today.last_politic = max_editor_index; },
                    [](const CommandTest&) { return Command(AddPolitic{}); },
                    Refusal::too_many_politics},
        RefusalCase{"DeleteTheOnlyPolitic",
                    [](CommandTest&, World& w) { w.today.last_politic = 0; },
                    [](const CommandTest&) { return Command(DeletePolitic{0}); },
                    Refusal::last_politic},
        RefusalCase{"DeleteAPoliticPastTheLast", {},
                    [](const CommandTest&) { return Command(DeletePolitic{5}); },
                    Refusal::no_such_politic},
        RefusalCase{"RelationTowardNoPolitic", {},
                    [](const CommandTest&) {
                        // The fixture's politics end at 2, so 3 is the first that does not exist.
                        // Both ends of a relation are checked: here the one it points to, in the
                        // next case the one that holds it.
                        return Command(SetRelation{TinyWorld::hawk, 3, ennemy_relation});
                    },
                    Refusal::no_such_politic},
        RefusalCase{"RelationOfNoPolitic", {},
                    [](const CommandTest&) {
                        return Command(SetRelation{40, TinyWorld::hawk, ennemy_relation});
                    },
                    Refusal::no_such_politic},
        RefusalCase{"UnknownRelation", {},
                    [](const CommandTest&) {
                        // Hawk and calm both exist, so it is the value 3 that is refused, as no
                        // known relation.
                        return Command(SetRelation{TinyWorld::hawk, TinyWorld::calm, 3});
                    },
                    Refusal::no_such_relation},
        RefusalCase{"ColourOfNoGroup", {},
                    [](const CommandTest&) {
                        return Command(SetColour{3, Colour{1, 2, 3, 0}});
                    },
                    Refusal::no_such_group},
        RefusalCase{"PaintNoCountry", {},
                    [](const CommandTest&) { return Command(Paint{90, TinyWorld::hawk}); },
                    Refusal::no_such_country},
        RefusalCase{"PaintWithNoGroup", {},
                    [](const CommandTest& t) { return Command(Paint{t.home.id, 5}); },
                    Refusal::no_such_group},
        RefusalCase{"FormOfNoCountry", {},
                    [](const CommandTest& t) {
                        EditCountry form = country_form(t);
                        form.country = 1;
                        return Command(form);
                    },
                    Refusal::no_such_country},
        RefusalCase{"PopulationThatWouldWrap", {},
                    [](const CommandTest& t) {
                        // One person past the limit, which is taken from the constant so that the
                        // case moves with it.
                        EditCountry form = country_form(t);
                        form.population = Country::largest_population + 1;
                        return Command(form);
                    },
                    Refusal::out_of_range},
        RefusalCase{"MoneyPast32Bits", {},
                    [](const CommandTest& t) {
                        EditCountry form = country_form(t);
                        // Widened to 64 bits before the 1 is added, as INT32_MAX + 1 would
                        // overflow an int. The figure is refused while it is still in its wide
                        // form, not after it has been narrowed.
                        form.money = int64_t(INT32_MAX) + 1;
                        return Command(form);
                    },
                    Refusal::out_of_range},
        RefusalCase{"GroupFormOfNoGroup", {},
                    [](const CommandTest&) {
                        return Command(EditGroup{7, "G", Colour{}, std::nullopt, ""});
                    },
                    Refusal::no_such_group},
        RefusalCase{"GroupFormWithNoPolitic", {},
                    [](const CommandTest&) {
                        // The group exists, and nullopt would have kept its politic; a number that
                        // is given has to name one that exists.
                        return Command(EditGroup{TinyWorld::hawk, "G", Colour{}, uint8_t(9), ""});
                    },
                    Refusal::no_such_politic},
        RefusalCase{"PoliticFormOfNoPolitic", {},
                    [](const CommandTest&) { return Command(EditPolitic{3, "P", 1.0f, 1.0f}); },
                    Refusal::no_such_politic}),
    [](const auto& info) { return std::string(info.param.name); });

// Every figure that is a floating number and every text an order carries,
// from whatever source (an orders file's escapes, a record's bits, a
// network peer), is refused when no field of the game could hold it, nor a
// save keep it, before anything changes.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
// These fail UTF-8 in four ways: FF occurs in no valid text, E2 82 begins a three-byte character
// that does not end, C0 AF spells in two bytes a character that takes one, and ED A0 80 encodes a
// surrogate, which UTF-8 forbids.
const std::string not_utf8 = "Land\xFF";
const std::string cut_short = "Land\xE2\x82";
const std::string overlong = "\xC0\xAF";
const std::string surrogate = "\xED\xA0\x80";
// The length is given because a string built from the bare literal would end at the zero byte, and
// the cases would try a plain "La" instead.
const std::string with_nul("La\0nd", 5);

// Takes the acceptable form and lets the caller spoil a field or push it to its limit; the result
// turns into a Command on return.
Command country_form_with(const CommandTest& t, const std::function<void(EditCountry&)>& edit) {
    EditCountry form = country_form(t);
    edit(form);
    return form;
}

// A second table for the same tests, so these rows too go through execute() and check(). Its
// prefix differs from the first table's, because instantiations of one suite need names of their
// own.
INSTANTIATE_TEST_SUITE_P(
    UnsoundFigures, CommandRefusalTest,
    ::testing::Values(
        RefusalCase{"TaxNaN",
                    {},
                    [](const CommandTest& t) {
                        // NaN needs a check of its own because an ordering comparison with it is
                        // false: a test for "too small or too large" would let it through, and a
                        // clamp could store it.
                        return Command(SetOrders{t.home.id, nan, {}, {}});
                    },
                    Refusal::not_finite},
        RefusalCase{"TaxInfinite",
                    {},
                    [](const CommandTest& t) {
                        return Command(SetOrders{t.home.id, inf, {}, {}});
                    },
                    Refusal::not_finite},
        RefusalCase{"TaxMinusInfiniteWithTheWeather",
                    {},
                    [](const CommandTest& t) {
                        return Command(SetOrders{t.home.id, -inf, uint8_t(2), uint8_t(3)});
                    },
                    Refusal::not_finite},
        RefusalCase{"BirthRateNaN",
                    {},
                    [](const CommandTest& t) {
                        return country_form_with(t, [](EditCountry& f) { f.birth_rate = nan; });
                    },
                    Refusal::not_finite},
        RefusalCase{"TechLevelInfinite",
                    {},
                    [](const CommandTest& t) {
                        return country_form_with(t, [](EditCountry& f) { f.tech_level = inf; });
                    },
                    Refusal::not_finite},
        RefusalCase{"TechLevelMinusInfinite",
                    {},
                    [](const CommandTest& t) {
                        return country_form_with(t, [](EditCountry& f) { f.tech_level = -inf; });
                    },
                    Refusal::not_finite},
        RefusalCase{"RepressionNaN",
                    {},
                    [](const CommandTest&) {
                        return Command(EditPolitic{TinyWorld::hawk, "P", float(nan), 1.0f});
                    },
                    Refusal::not_finite},
        RefusalCase{"PropagandaInfinite",
                    {},
                    [](const CommandTest&) {
                        return Command(EditPolitic{TinyWorld::hawk, "P", 1.0f, float(inf)});
                    },
                    Refusal::not_finite},
        RefusalCase{"RepressionAboveItsLevels",
                    {},
                    [](const CommandTest&) {
                        // Finite but too high: these levels are refused and not brought into
                        // range, unlike the tax and the tech level, which are clamped. The range
                        // runs from 0 to Politic::max_level, and the test further down has both
                        // ends accepted.
                        return Command(EditPolitic{TinyWorld::hawk, "P", 100.5f, 1.0f});
                    },
                    Refusal::out_of_range},
        RefusalCase{"PropagandaBelowItsLevels",
                    {},
                    [](const CommandTest&) {
                        return Command(EditPolitic{TinyWorld::hawk, "P", 1.0f, -0.5f});
                    },
                    Refusal::out_of_range},
        RefusalCase{"CountryNameNotUtf8",
                    {},
                    [](const CommandTest& t) {
                        return country_form_with(t, [](EditCountry& f) { f.name = not_utf8; });
                    },
                    Refusal::not_text},
        RefusalCase{"CountryNameCutShort",
                    {},
                    [](const CommandTest& t) {
                        return country_form_with(t, [](EditCountry& f) { f.name = cut_short; });
                    },
                    Refusal::not_text},
        RefusalCase{"CountryNameWithANul",
                    {},
                    [](const CommandTest& t) {
                        return country_form_with(t, [](EditCountry& f) { f.name = with_nul; });
                    },
                    Refusal::not_text},
        RefusalCase{"GroupNameOverlong",
                    {},
                    [](const CommandTest&) {
                        return Command(EditGroup{TinyWorld::hawk, overlong, Colour{}, {}, ""});
                    },
                    Refusal::not_text},
        RefusalCase{"GroupFlagASurrogate",
                    {},
                    [](const CommandTest&) {
                        return Command(EditGroup{TinyWorld::hawk, "G", Colour{}, {}, surrogate});
                    },
                    Refusal::not_text},
        RefusalCase{"GroupFlagOutOfTheDataFolder",
                    {},
                    [](const CommandTest&) {
                        // Valid text, so the refusal is about the file it names. This form accepts
                        // a bare name, an absolute path and an empty text, but not a relative path
                        // that climbs out of the folder.
                        return Command(EditGroup{TinyWorld::hawk, "G", Colour{}, {}, "../x.png"});
                    },
                    Refusal::not_a_flag_file},
        RefusalCase{"PoliticNameNotUtf8",
                    {},
                    [](const CommandTest&) {
                        return Command(EditPolitic{TinyWorld::hawk, not_utf8, 1.0f, 1.0f});
                    },
                    Refusal::not_text},
        RefusalCase{"PoliticNameWithANul",
                    {},
                    [](const CommandTest&) {
                        return Command(EditPolitic{TinyWorld::hawk, with_nul, 1.0f, 1.0f});
                    },
                    Refusal::not_text},
        RefusalCase{"FlagFileNotUtf8",
                    {},
                    [](const CommandTest&) {
                        return Command(SetFlagFile{TinyWorld::hawk, not_utf8 + ".png"});
                    },
                    Refusal::not_text},
        RefusalCase{"FlagFileWithANul",
                    {},
                    [](const CommandTest&) {
                        return Command(SetFlagFile{TinyWorld::hawk, with_nul});
                    },
                    Refusal::not_text},
        RefusalCase{"FlagFileInAFolder",
                    {},
                    [](const CommandTest&) {
                        return Command(SetFlagFile{TinyWorld::hawk, "flags/x.png"});
                    },
                    Refusal::not_a_flag_file},
        RefusalCase{"FlagFileWithALineBreak",
                    {},
                    [](const CommandTest&) {
                        // A line break is valid UTF-8, so the rule for text lets it pass and the
                        // rule for flag files has to stop it. A tab in a politic's name is
                        // accepted below.
                        return Command(SetFlagFile{TinyWorld::hawk, "x\n.png"});
                    },
                    Refusal::not_a_flag_file}),
    [](const auto& info) { return std::string(info.param.name); });

// What the refusals above stop short of: the largest finite figures, texts
// in any script, a flag of the data folder or by its absolute path, and no
// flag at all.
TEST_F(CommandTest, SoundFiguresAndTextsAtTheirEdgesStand) {
    const double most = std::numeric_limits<double>::max();
    // The sequence counts, as the checks after the loop look at what the last order on a field
    // left: the tax from -most, the tech level from the country form, the flag from SetFlagFile.
    const Command sound[] = {
        SetOrders{home.id, most, {}, {}},
        SetOrders{home.id, -most, {}, {}},
        country_form_with(*this,
                          [&](EditCountry& f) {
                              // Holds sequences of two, three and four bytes, among them E2 82 AC,
                              // which is the ending of the cut-short text above with its last byte
                              // present.
                              f.name = "\xC3\x9Crd\xC3\xBCn \xE2\x82\xAC \xF0\x9F\x8C\x8D";
                              f.birth_rate = most;
                              f.tech_level = -most;
                          }),
        EditGroup{TinyWorld::hawk, "\xE6\x97\xA5\xE6\x9C\xAC", Colour{}, {}, "/home/me/flag.png"},
        EditGroup{TinyWorld::hawk, "G", Colour{}, {}, ""},
        EditPolitic{TinyWorld::hawk, "Tab\there", 0.0f, Politic::max_level},
        SetFlagFile{TinyWorld::hawk, "europe.png"},
    };
    for (const Command& c : sound) {
        // index() is the position of the command's type in the variant, so a failure tells the
        // kind of order and not its place in this list.
        SCOPED_TRACE(c.index());
        EXPECT_EQ(execute(tiny.world, c).refusal, Refusal::none);
    }
    // These figures are accepted despite their size and then clamped: -most ends at the lowest
    // tax, 1, and at the lowest tech level, 5.
    EXPECT_EQ(home.tax, 1.0);
    EXPECT_EQ(home.tech_level, 5.0);
    EXPECT_EQ(tiny.world.politics[TinyWorld::hawk]->propaganda, Politic::max_level);
    EXPECT_EQ(tiny.world.groups[TinyWorld::hawk]->flag_file, "europe.png");
}

// check() tells the refusal execute() would give, and changes nothing
// either way.
TEST_P(CommandRefusalTest, CheckForeseesTheRefusal) {
    const RefusalCase& c = GetParam();
    if (c.set_up) c.set_up(*this, tiny.world);
    const WorldState before = state_of(tiny.world);
    // check() takes the world as const, yet the snapshot still proves something: constness does
    // not extend to the records that the world's pointers lead to.
    const CommandResult foreseen = check(tiny.world, c.command(*this));
    EXPECT_EQ(state_of(tiny.world), before);
    // The treasury's refusal too: check() prices with the purchase's own cost.
    EXPECT_EQ(foreseen.refusal, c.refusal);
}

TEST_F(CommandTest, CheckChangesNothingWhereExecuteWould) {
    const WorldState before = state_of(tiny.world);
    // Orders that execute() would carry out, each with an effect to be seen: a new group, a
    // deleted one, a level, a purchase. One snapshot serves the loop, since the world must be the
    // same after each round.
    for (const Command& c : {Command(AddGroup{}), Command(DeleteGroup{TinyWorld::hawk}),
                             Command(SetLevel{0}), Command(Buy{home.id, some_army()})}) {
        EXPECT_TRUE(check(tiny.world, c).ok());
        EXPECT_EQ(state_of(tiny.world), before);
    }
}

TEST_F(CommandTest, EditorCommandsChangeTheStructure) {
    day& today = tiny.world.today;
    today.editing = 1;

    // Each step builds on what the one before it left, hence ASSERT: after a failure the later
    // numbers would mean nothing. The optional second part of such an order is the country or
    // group it takes as selected.
    ASSERT_TRUE(execute(tiny.world, AddGroup{home.id}).ok());
    EXPECT_EQ(today.last_group, 3);
    EXPECT_EQ(tiny.world.groups[3]->name, "New Group");
    EXPECT_EQ(home.group, 3);  // the selected country joins it
    EXPECT_EQ(home.origin_group, TinyWorld::hawk);

    // Deleting the dove group hands Enemy to the first group and moves the
    // new group into its slot; the selected country goes to the first group.
    ASSERT_TRUE(execute(tiny.world, DeleteGroup{TinyWorld::dove, home.id}).ok());
    EXPECT_EQ(today.last_group, 2);
    EXPECT_EQ(enemy.group, today.first_group);
    EXPECT_EQ(home.group, today.first_group);
    EXPECT_EQ(tiny.world.groups[TinyWorld::dove]->name, "New Group");

    ASSERT_TRUE(execute(tiny.world, AddPolitic{TinyWorld::calm}).ok());
    EXPECT_EQ(today.last_politic, 3);
    EXPECT_EQ(tiny.world.politics[3]->name, "New Politic");
    EXPECT_EQ(tiny.world.groups[TinyWorld::calm]->politic, 3);

    // A relation has a direction. Setting 3 toward dove leaves dove toward 3 at friend, so a
    // change on both sides takes two orders.
    ASSERT_TRUE(execute(tiny.world, SetRelation{3, TinyWorld::dove, neutral_relation}).ok());
    EXPECT_EQ(tiny.world.politics[3]->relations[TinyWorld::dove], neutral_relation);
    EXPECT_EQ(tiny.world.politics[TinyWorld::dove]->relations[3], friend_relation);

    // The last index is deleted, so nothing has to move into its place; the group that followed
    // this politic falls back to the first one.
    ASSERT_TRUE(execute(tiny.world, DeletePolitic{3, TinyWorld::calm}).ok());
    EXPECT_EQ(today.last_politic, 2);
    EXPECT_EQ(tiny.world.groups[TinyWorld::calm]->politic, today.first_politic);

    // The map shows a group's colour opaque, whatever the alpha given.
    ASSERT_TRUE(execute(tiny.world, SetColour{TinyWorld::hawk, Colour{10, 20, 30, 0}}).ok());
    EXPECT_EQ(tiny.world.groups[TinyWorld::hawk]->colour, (Colour{10, 20, 30, 255}));
}

TEST_F(CommandTest, PaintMakesTheCountryTheGroupsHome) {
    // Cleared so that the order can be seen to revive the group, which now has a country. Painting
    // rewrites origin_group as well, while AddGroup left it alone.
    tiny.world.groups[TinyWorld::calm]->alive = 0;
    ASSERT_TRUE(execute(tiny.world, Paint{home.id, TinyWorld::calm}).ok());
    EXPECT_EQ(home.group, TinyWorld::calm);
    EXPECT_EQ(home.origin_group, TinyWorld::calm);
    EXPECT_EQ(tiny.world.groups[TinyWorld::calm]->alive, 1);
}

TEST_F(CommandTest, TheCountryFormStoresEveryFigureByItsRule) {
    tiny.world.groups[TinyWorld::calm]->alive = 0;
    tiny.world.politics[TinyWorld::calm]->alive = 0;
    // Starts acceptable, then two fields are pushed past their limits. The name is cut to max_name
    // and the tech level is capped, so neither makes the form fail.
    EditCountry form = country_form(*this);
    form.name = std::string(300, 'x');  // past the longest name
    form.tech_level = 1e9;              // the rule caps it
    ASSERT_TRUE(execute(tiny.world, form).ok());

    // A twin country given the figures through its own setters.
    Country& twin = tiny.add("Twin", TinyWorld::hawk);
    // The expected values come from the setters themselves, so the test checks that the form obeys
    // the same rules without repeating their limits.
    twin.set_money(float(form.money));
    twin.set_tech_level(form.tech_level);
    twin.set_birth_rate(form.birth_rate);

    EXPECT_EQ(home.group, TinyWorld::calm);
    EXPECT_EQ(home.origin_group, TinyWorld::calm);
    EXPECT_EQ(tiny.world.groups[TinyWorld::calm]->alive, 1);
    EXPECT_EQ(tiny.world.politics[TinyWorld::calm]->alive, 1);
    EXPECT_EQ(home.name.size(), Country::max_name);
    EXPECT_EQ(home.population, 5000000000ull);
    EXPECT_EQ(home.money, twin.money);
    EXPECT_EQ(home.tech_level, twin.tech_level);
    EXPECT_LT(home.tech_level, 1e9);
    EXPECT_EQ(home.birth_rate, twin.birth_rate);
    EXPECT_EQ(home.pnb, 77);
    EXPECT_EQ(home.access_sea, 0);
    EXPECT_EQ(home.access_nukes, 1);
    // The army in the form replaces the stock: 50000 infantry become 2000, not 52000.
    EXPECT_EQ(home.infantry, 2000);
    EXPECT_EQ(home.tank, 4);
    EXPECT_EQ(home.marine, 3);
    EXPECT_EQ(home.airforce, 2);
    EXPECT_EQ(home.missile, 1);
    EXPECT_EQ(home.nuke, 1);
    EXPECT_EQ(home.dca, 6);
}

TEST_F(CommandTest, TheGroupAndPoliticFormsStoreTheirFields) {
    Group& hawk = *tiny.world.groups[TinyWorld::hawk];
    ASSERT_TRUE(execute(tiny.world, EditGroup{TinyWorld::hawk, "Falcons", Colour{9, 8, 7, 0},
                                              std::nullopt, "falcon.png"})
                    .ok());
    EXPECT_EQ(hawk.name, "Falcons");
    EXPECT_EQ(hawk.colour, (Colour{9, 8, 7, 255}));
    EXPECT_EQ(hawk.politic, TinyWorld::hawk);  // no politic picked: kept
    EXPECT_EQ(hawk.flag_file, "falcon.png");
    ASSERT_TRUE(execute(tiny.world, EditGroup{TinyWorld::hawk, "Falcons", Colour{9, 8, 7, 0},
                                              uint8_t(TinyWorld::dove), ""})
                    .ok());
    EXPECT_EQ(hawk.politic, TinyWorld::dove);

    ASSERT_TRUE(execute(tiny.world, EditPolitic{TinyWorld::dove, "Doves", 3.5f, 1.25f}).ok());
    const Politic& dove = *tiny.world.politics[TinyWorld::dove];
    EXPECT_EQ(dove.name, "Doves");
    EXPECT_EQ(dove.repression, 3.5f);
    EXPECT_EQ(dove.propaganda, 1.25f);
}

// Every command, carried out or refused, is recorded once, on its day.
TEST_F(CommandTest, EveryCommandIsRecordedWithItsOutcome) {
    const size_t before = tiny.world.record.entries().size();
    tiny.world.today.paused = 0;
    // Positions are used below: the first ten come from player 1 and must succeed, 6 is the pause,
    // 10 and 11 are refused. The sequence matters too, as DeleteGroup{3} and DeletePolitic{3} need
    // the record added just before them. A command put in the middle shifts these numbers.
    const std::vector<Command> commands = {
        SendTroops{home.id, enemy.id, some_army()},
        RetreatTroops{enemy.id, home.id},
        Buy{home.id, some_army()},
        SetOrders{home.id, 12.0, uint8_t(2), uint8_t(2)},
        SetSpeed{3, 2},
        SetLevel{0},
        TogglePause{},
        StartAs{TinyWorld::hawk},
        EnterEditor{},
        LeaveEditor{},
        LeaveEditor{},  // refused: it passes all the same
        SetLevel{9},
        AddGroup{},
        DeleteGroup{3},
        AddPolitic{},
        DeletePolitic{3},
        SetRelation{TinyWorld::hawk, TinyWorld::calm, ennemy_relation},
        SetColour{TinyWorld::calm, Colour{1, 2, 3, 4}},
        Paint{home.id, TinyWorld::calm},
        country_form(*this),
        EditGroup{TinyWorld::calm, "C", Colour{}, std::nullopt, ""},
        EditPolitic{TinyWorld::calm, "P", 1.0f, 2.0f},
        Pause{},
        AwaitStart{},
    };
    // The player's orders as player 1, who leads the hawks, the rest as the editor.
    tiny.world.groups[TinyWorld::hawk]->player = 1;
    std::vector<Order> orders;
    for (size_t i = 0; i < commands.size(); ++i)
        orders.push_back({i < 10 ? Giver::player(1) : Giver::editor(), commands[i]});
    // Player 2 leads no group, so this order is refused for its giver, and it has to be recorded
    // like the rest.
    orders.push_back({Giver::player(2), SetOrders{home.id, 30.0, std::nullopt, std::nullopt}});
    std::vector<CommandResult> results;
    std::vector<uint8_t> paused;  // as each command left the world
    for (const Order& o : orders) {
        results.push_back(kestrova::execute(tiny.world, o));
        // Noted after each order because later ones change it: the clock is paused at position 6
        // and started again by StartAs at 7.
        paused.push_back(tiny.world.today.paused);
    }

    const auto& seen = tiny.world.record.entries();
    ASSERT_EQ(seen.size(), before + orders.size());
    for (size_t i = 0; i < orders.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[before + i].order, orders[i]);
        EXPECT_EQ(seen[before + i].refusal, results[i].refusal);
        EXPECT_EQ(seen[before + i].day_count, tiny.world.today.day_count);
    }
    for (size_t i = 0; i < 10; ++i) EXPECT_TRUE(results[i].ok()) << i;
    EXPECT_EQ(results.back().refusal, Refusal::not_leader);
    EXPECT_EQ(paused[6], 1);  // the pause had been carried out
    EXPECT_FALSE(results[10].ok());
    EXPECT_FALSE(results[11].ok());
}

// Who may give what: a country's orders come from the player who leads its
// group, the editor's changes from the editor, the game's own settings from
// anyone; the editor may change anything. A refused order changes nothing
// and writes nothing in the log.
struct GiverCase {
    const char* name;
    // An empty Giver{} is nobody and is refused with no_such_player, as is player 9; player 8 is
    // still accepted.
    Giver by;
    std::function<Command(const CommandTest&)> command;
    Refusal refusal;
};

void PrintTo(const GiverCase& c, std::ostream* os) {
    *os << c.name;
}

class GiverTest : public CommandTest, public ::testing::WithParamInterface<GiverCase> {
public:
    using CommandTest::enemy;
    using CommandTest::home;
    using CommandTest::some_army;
};

TEST_P(GiverTest, OnlyTheLeaderOrTheEditorGivesIt) {
    const GiverCase& c = GetParam();
    // Player 1 leads the hawks (home), player 2 the calm group; the doves
    // (enemy) are the computer's. The enemy's troops fight on home's soil.
    tiny.world.groups[TinyWorld::hawk]->player = 1;
    tiny.world.groups[TinyWorld::calm]->player = 2;
    home.war = 1;
    home.ennemy_infantry = 500;
    enemy.war = 1;
    enemy.attacker_group = TinyWorld::hawk;
    enemy.ennemy_infantry = 700;
    // All four of home's slots busy elsewhere: a send by its leader would
    // still write the log's line.
    if (std::string(c.name).find("Busy") != std::string::npos)
        for (int k = 0; k < Country::slot_count; ++k) {
            // Aimed at Neutral and not at Enemy, so that the leader's send fails for want of a
            // slot and not because a wave is already on its way there. The case's name switches
            // this on, so renaming a case can change its set-up.
            home.target[size_t(k)] = &neutral;
            home.moving[size_t(k)] = 1;
        }
    const Order order{c.by, c.command(*this)};
    EXPECT_EQ(check(tiny.world, order).refusal, c.refusal);

    const std::string history = tiny.world.today.history;
    const WorldState before = state_of(tiny.world);
    const CommandResult result = kestrova::execute(tiny.world, order);
    EXPECT_EQ(result.refusal, c.refusal);
    if (c.refusal == Refusal::none) return;
    EXPECT_NE(std::string(refusal_text(result.refusal)), "");
    if (c.refusal == Refusal::slots_busy) return;  // the rules wrote their line
    EXPECT_EQ(state_of(tiny.world), before);
    EXPECT_EQ(tiny.world.today.history, history);
}

Command send_home_to_enemy(const CommandTest& t) {
    return SendTroops{t.home.id, t.enemy.id, t.some_army()};
}
Command orders_for_home(const CommandTest& t) {
    return SetOrders{t.home.id, 30.0, uint8_t(2), std::nullopt};
}
// The first number is the soil the troops stand on, the second the country they return to. It is
// the leader of the second whose right counts.
Command retreat_to_home(const CommandTest& t) {
    return RetreatTroops{t.enemy.id, t.home.id};
}

// The right to give an order is judged before the rules of the order: with busy slots, player 2
// gets not_leader and player 1 gets slots_busy. Whether the giver exists comes earlier still, so
// nobody's send is no_such_player and not not_leader, and even a pause, open to players, is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Givers, GiverTest,
    ::testing::Values(
        GiverCase{"TheLeaderSends", Giver::player(1), send_home_to_enemy, Refusal::none},
        GiverCase{"AnotherPlayerSends", Giver::player(2), send_home_to_enemy, Refusal::not_leader},
        GiverCase{"NobodySends", Giver{}, send_home_to_enemy, Refusal::no_such_player},
        GiverCase{"PlayerNineSends", Giver::player(9), send_home_to_enemy, Refusal::no_such_player},
        GiverCase{"TheEditorSends", Giver::editor(), send_home_to_enemy, Refusal::none},
        GiverCase{"TheComputersCountrySentFrom", Giver::player(1),
                  [](const CommandTest& t) {
                      // Enemy's group has no player, and leading the country that receives the
                      // troops gives no right over the one that sends them.
                      return Command(SendTroops{t.enemy.id, t.home.id, t.some_army()});
                  },
                  Refusal::not_leader},
        // Another player's send that the rules would send nothing for is
        // refused for its giver, before the rules write a line.
        GiverCase{"BusySlotsAnotherPlayerSends", Giver::player(2), send_home_to_enemy,
                  Refusal::not_leader},
        GiverCase{"BusySlotsTheLeaderSends", Giver::player(1), send_home_to_enemy,
                  Refusal::slots_busy},
        GiverCase{"TheLeaderBuys", Giver::player(1),
                  [](const CommandTest& t) {
                      return Command(Buy{t.home.id, t.some_army()});
                  },
                  Refusal::none},
        GiverCase{"BuyingForTheComputer", Giver::player(1),
                  [](const CommandTest& t) {
                      return Command(Buy{t.enemy.id, t.some_army()});
                  },
                  Refusal::not_leader},
        GiverCase{"TheLeadersOrders", Giver::player(1), orders_for_home, Refusal::none},
        GiverCase{"AnotherPlayersOrders", Giver::player(2), orders_for_home, Refusal::not_leader},
        // The troops come home to home: its leader calls them back.
        GiverCase{"TheLeaderRetreats", Giver::player(1), retreat_to_home, Refusal::none},
        GiverCase{"AnotherPlayerRetreats", Giver::player(2), retreat_to_home, Refusal::not_leader},
        GiverCase{"AnyPlayerSetsTheSpeed", Giver::player(2),
                  [](const CommandTest&) {
                      return Command(SetSpeed{2, 3});
                  },
                  Refusal::none},
        GiverCase{"AnyPlayerPauses", Giver::player(8),
                  [](const CommandTest&) { return Command(TogglePause{}); }, Refusal::none},
        GiverCase{"NobodyPauses", Giver{},
                  [](const CommandTest&) { return Command(TogglePause{}); },
                  Refusal::no_such_player},
        GiverCase{"TheEditorTakesNoGroup", Giver::editor(),
                  [](const CommandTest&) { return Command(StartAs{TinyWorld::dove}); },
                  Refusal::no_such_player},
        GiverCase{"APlayerPaints", Giver::player(1),
                  [](const CommandTest& t) {
                      return Command(Paint{t.enemy.id, TinyWorld::hawk});
                  },
                  Refusal::editor_only},
        GiverCase{"APlayerChoosesALeader", Giver::player(1),
                  [](const CommandTest&) {
                      return Command(SetPlayer{TinyWorld::dove, 1});
                  },
                  Refusal::editor_only},
        GiverCase{"APlayerEditsACountry", Giver::player(1),
                  [](const CommandTest& t) { return Command(country_form(t)); },
                  Refusal::editor_only},
        GiverCase{"APlayerAddsAGroup", Giver::player(1),
                  [](const CommandTest&) { return Command(AddGroup{}); }, Refusal::editor_only},
        GiverCase{"APlayerRearmsACountry", Giver::player(1),
                  [](const CommandTest& t) { return Command(DefaultArmy{t.home.id}); },
                  Refusal::editor_only},
        GiverCase{"APlayerSetsAFlag", Giver::player(1),
                  [](const CommandTest&) {
                      return Command(SetFlagFile{TinyWorld::hawk, "x"});
                  },
                  Refusal::editor_only},
        GiverCase{"TheEditorChoosesALeader", Giver::editor(),
                  [](const CommandTest&) {
                      return Command(SetPlayer{TinyWorld::dove, 4});
                  },
                  Refusal::none}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandTest, TheTakerOfAGroupLeadsItUnderItsOwnNumber) {
    // StartAs names a group and no player, so the 3 stored there comes from the giver. From then
    // on a purchase for Enemy is judged by that number: player 3 may give it, player 1 may not.
    ASSERT_TRUE(kestrova::execute(tiny.world, {Giver::player(3), StartAs{TinyWorld::dove}}).ok());
    EXPECT_EQ(tiny.world.groups[TinyWorld::dove]->player, 3);
    EXPECT_TRUE(kestrova::execute(tiny.world, {Giver::player(3), Buy{enemy.id, some_army()}}).ok());
    EXPECT_EQ(kestrova::execute(tiny.world, {Giver::player(1), Buy{enemy.id, some_army()}}).refusal,
              Refusal::not_leader);
}

// The window writes that now pass the door: who leads a group, whether the
// log tells of uprisings, the editor's fresh peace-time army and a group's flag.
TEST_F(CommandTest, LeaderLogOptionAndPeaceTimeArmyAreOrders) {
    ASSERT_TRUE(execute(tiny.world, SetPlayer{TinyWorld::dove, 5}).ok());
    EXPECT_EQ(tiny.world.groups[TinyWorld::dove]->player, 5);
    // 0 is a valid number here and gives the group back to the computer, while 9 is out of range.
    // With group 3 the player's number is good, so the refusal is about the group.
    ASSERT_TRUE(execute(tiny.world, SetPlayer{TinyWorld::dove, 0}).ok());
    EXPECT_EQ(tiny.world.groups[TinyWorld::dove]->player, 0);
    EXPECT_EQ(execute(tiny.world, SetPlayer{TinyWorld::dove, 9}).refusal, Refusal::out_of_range);
    EXPECT_EQ(execute(tiny.world, SetPlayer{3, 1}).refusal, Refusal::no_such_group);

    ASSERT_TRUE(execute(tiny.world, SetLogResistance{false}).ok());
    EXPECT_EQ(tiny.world.today.log_resistance, 0);
    ASSERT_TRUE(execute(tiny.world, SetLogResistance{true}).ok());
    EXPECT_EQ(tiny.world.today.log_resistance, 1);

    Country& twin = tiny.add("Twin", TinyWorld::hawk);
    // The twin needs Home's pnb and population before its army is worked out. Equal stocks then
    // show that the order derives the army from those figures and not from the troops Home had.
    twin.set_pnb(home.pnb);
    twin.set_whole_population(home.population);
    twin.set_army();
    twin.default_army();
    ASSERT_TRUE(execute(tiny.world, DefaultArmy{home.id}).ok());
    EXPECT_EQ(home.infantry, twin.infantry);
    EXPECT_EQ(home.tank, twin.tank);
    EXPECT_EQ(home.dca, twin.dca);
    // Without this, an order that did nothing could pass unseen if the peace-time figure were the
    // old one.
    EXPECT_NE(home.infantry, 50000);
    EXPECT_EQ(execute(tiny.world, DefaultArmy{0}).refusal, Refusal::no_such_country);

    ASSERT_TRUE(execute(tiny.world, SetFlagFile{TinyWorld::dove, "dove.tif"}).ok());
    EXPECT_EQ(tiny.world.groups[TinyWorld::dove]->flag_file, "dove.tif");
    // A name that is too long is refused here, not cut to length as a country's name is, and the
    // flag set before stays in place.
    EXPECT_EQ(execute(tiny.world, SetFlagFile{TinyWorld::dove, std::string(255, 'f')}).refusal,
              Refusal::out_of_range);
    EXPECT_EQ(tiny.world.groups[TinyWorld::dove]->flag_file, "dove.tif");
}

}  // namespace
}  // namespace kestrova
