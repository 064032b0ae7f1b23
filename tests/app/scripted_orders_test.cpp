// A game played as the desktop plays it, with orders of two players and of
// the editor given through execute() between the clock's steps, exported
// and played again from its orders file: the same history and the same
// world, byte for byte, in process and through kestrova-sim --orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_game.h"
#include "app/orders_text.h"
#include "app/scripted_run.h"
#include "app/world_json.h"
#include "simulation/command.h"
#include "support/last_country.h"
#include "support/sim_run.h"

namespace kestrova {
namespace {

std::string one_line(std::string_view text) {
    std::string line(text);
    for (char& ch : line)
        if (ch == '\n' || ch == '\r') ch = ' ';
    return line;
}

// A game as kestrova-sim --history prints it, and what it came to.
struct Played {
    std::string history;
    std::string chronicle;
    std::string dump;
    std::vector<DayDigest> digests;
    std::vector<RecordedOrder> record;
    std::string exported;  // the record as an orders file
    int32_t first_day = 0, last_day = 0;
};

// The desktop's start: the default world, its map, the warp, and the warp's
// line in the log under the start's date.
void start(HeadlessGame& game, std::string& history) {
    std::string error;
    ASSERT_TRUE(game.load_map(KESTROVA_SOURCE_DATA "/qvs", error)) << error;
    day& today = game.world.today;
    today.on_history = [&history, &today](std::string_view entry) {
        history += date_text(today) + "\t" + one_line(entry) + "\n";
    };
    game.warp();
    if (today.history != day::history_empty)
        history += date_text(today) + "\t" + one_line(today.history) + "\n";
    drain_history_into_chronicle(today);
}

void finish(HeadlessGame& game, Played& played) {
    const World& world = game.world;
    std::ostringstream json;
    write_world_json(json, world);
    played.dump = json.str();
    const Chronicle& chronicle = world.today.chronicle;
    for (size_t i = 0; i < chronicle.size(); ++i) {
        const Chronicle::Entry& e = chronicle.entry(i);
        played.chronicle += e.has_kind ? event_json(e.event, chronicle.text(i), world)
                                       : std::string(chronicle.text(i));
        played.chronicle += "\n";
    }
    played.digests = world.record.digests();
    played.record = world.record.entries();
    played.exported = write_orders_text(world, world.record.entries());
    played.last_day = world.today.day_count;
    game.world.today.on_history = nullptr;
}

std::vector<uint8_t> countries_of(const World& world, uint8_t group) {
    std::vector<uint8_t> found;
    for (int i = world.today.first_country; i <= world.today.last_country; ++i)
        if (world.countries[size_t(i)] && world.countries[size_t(i)]->group == group)
            found.push_back(uint8_t(i));
    return found;
}

// Half the country's army, as a player sends it.
Army half_army(const Country& c) {
    return Army{c.infantry / 2, c.tank / 2, c.marine / 2, c.airforce / 2, c.missile / 2, 0, 0};
}

// What half the treasury buys in infantry (nothing in debt).
Army affordable(const Country& c) {
    return Army{std::max<int64_t>(0, int64_t(c.money) * 50), 0, 0, 0, 0, 0, 0};
}

// Orders of every kind, of players 1 and 2 and of the editor, given between
// the clock's steps (and while it stands), as the desktop's windows give
// them.
Played desktop_game() {
    HeadlessGame game;
    Played played;
    start(game, played.history);
    World& w = game.world;
    played.first_day = w.today.day_count;
    const Giver p1 = Giver::player(1), p2 = Giver::player(2), ed = Giver::editor();
    const auto give = [&](Giver by, Command command) { return execute(w, {by, command}); };
    const auto steps = [&](int n) {
        for (int i = 0; i < n && w.today.paused == 0 && !game.ended(); ++i) game.step();
    };
    const uint8_t g1 = 6, g2 = 3;
    const std::vector<uint8_t> ours = countries_of(w, g1), theirs = countries_of(w, g2);
    EXPECT_GE(ours.size(), 3u);
    EXPECT_GE(theirs.size(), 3u);
    const auto country = [&](uint8_t c) -> Country& { return *w.countries[c]; };

    // The start dialog, and the group editor's second player.
    give(p1, AwaitStart{});
    give(ed, SetPlayer{g2, 2});
    give(p1, StartAs{g1});
    steps(20);
    give(p1, SendTroops{ours[0], theirs[0], half_army(country(ours[0]))});
    // A second wave while the first is under way: refused, its line written.
    EXPECT_EQ(give(p1, SendTroops{ours[0], theirs[0], Army{1000}}).refusal,
              Refusal::wave_under_way);
    give(p2, Buy{theirs[0], affordable(country(theirs[0]))});
    give(p1, SetOrders{ours[1], 15.0, 4, {}});
    give(p1, SetSpeed{4, 2});
    steps(10);
    give(p1, SetLevel{0});
    give(p2, SendTroops{theirs[1], ours[1], half_army(country(theirs[1]))});
    // Another's countries and an unpayable purchase: refused.
    EXPECT_FALSE(give(p2, Buy{ours[2], Army{10}}).ok());
    EXPECT_FALSE(give(p1, Buy{ours[2], Army{0, 0, 0, 0, 0, 1000000}}).ok());
    steps(15);
    give(p1, RetreatTroops{theirs[0], ours[0]});
    // Orders while the clock stands share its day.
    give(p1, TogglePause{});
    steps(5);
    give(p2, SetOrders{theirs[2], 30.0, 2, 5});
    give(p1, Buy{ours[1], affordable(country(ours[1]))});
    give(p2, TogglePause{});
    steps(20);

    // The editor, with every change it makes.
    give(ed, EnterEditor{});
    give(ed, AddGroup{ours.back()});
    const uint8_t added = w.today.last_group;
    give(ed, EditGroup{added, "Free States", Colour{10, 200, 30, 255}, uint8_t(2), "flag01.tif"});
    give(ed, Paint{ours[ours.size() - 2], added});
    EditCountry edited;
    const Country& renamed = country(theirs.back());
    edited.country = renamed.id;
    edited.group = renamed.group;
    edited.name = "New \"" + renamed.name + "\"";
    edited.population = renamed.population / 2;
    edited.money = 5000;
    edited.birth_rate = 2.25;
    edited.tech_level = 80;
    edited.pnb = renamed.pnb;
    edited.access_sea = true;
    edited.access_nukes = true;
    edited.army = Army{renamed.infantry, renamed.tank, 3, 4, 5, 6, 7};
    give(ed, edited);
    give(ed, SetRelation{1, 2, ennemy_relation});
    give(ed, AddPolitic{added});
    const uint8_t idea = w.today.last_politic;
    give(ed, EditPolitic{idea, "Technocrats", 12.5f, 40.0f});
    give(ed, SetColour{g2, Colour{0, 0, 255, 0}});
    give(ed, DefaultArmy{ours[2]});
    give(ed, SetFlagFile{g1, "flag02.tif"});
    give(ed, SetLogResistance{false});
    give(ed, DeletePolitic{idea, added});
    give(ed, SetPlayer{8, 3});
    give(ed, DeleteGroup{7, theirs[2]});
    give(ed, LeaveEditor{});
    give(p1, Pause{});
    steps(3);
    give(p1, TogglePause{});
    steps(100);
    give(p1, SetSpeed{4, 0});
    give(p1, SetLogResistance{true});
    steps(200);
    // The last day's orders come after its last step.
    give(p1, Buy{ours[0], affordable(country(ours[0]))});
    give(p2, SetOrders{theirs[0], 5.0, {}, {}});
    finish(game, played);
    return played;
}

// The orders file played as kestrova-sim --orders plays it, in process.
Played scripted_game(const std::string& text, int64_t days) {
    HeadlessGame game;
    Played played;
    start(game, played.history);
    played.first_day = game.world.today.day_count;
    const OrdersRead read = read_orders_text(text);
    EXPECT_TRUE(read.errors.empty());
    std::vector<OrdersError> errors;
    ScriptedRun run(game, schedule_orders(read.orders, game.world.today, errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(run.play(days), days);
    run.give_due();
    EXPECT_TRUE(run.left().empty());
    finish(game, played);
    return played;
}

class ScriptedOrdersTest : public testing::SimRunTest {};

TEST_F(ScriptedOrdersTest, AnExportedGamePlaysAgainByteForByte) {
    const Played original = desktop_game();
    const int64_t days = original.last_day - original.first_day;
    ASSERT_GT(days, 500);
    ASSERT_GT(original.record.size(), 35u);
    const std::string& text = original.exported;
    EXPECT_NE(text.find("refused=wave_under_way"), std::string::npos);
    EXPECT_NE(text.find(" editor delete_group 7 country="), std::string::npos) << text;

    // The orders mattered: the computer alone plays another game.
    const Played alone = scripted_game("", days);
    EXPECT_NE(alone.dump, original.dump);
    EXPECT_NE(alone.history, original.history);

    const Played again = scripted_game(text, days);
    EXPECT_EQ(again.last_day, original.last_day);
    EXPECT_EQ(again.history, original.history);
    EXPECT_EQ(again.chronicle, original.chronicle);
    EXPECT_EQ(again.dump, original.dump);
    EXPECT_EQ(again.digests, original.digests);
    EXPECT_EQ(again.record, original.record);
    EXPECT_EQ(again.exported, text);

    // And through the program.
    {
        std::ofstream file(path("orders.txt"), std::ios::binary);
        file << text;
    }
    ASSERT_EQ(sim("--orders '" + path("orders.txt") + "' --days " + std::to_string(days) +
                  " --history --dump '" + path("dump.json") + "' --export-orders '" +
                  path("again.txt") + "' --quiet"),
              0)
        << err;
    // Each refused order is named on standard error, and play went on.
    const auto refused = std::count_if(original.record.begin(), original.record.end(),
                                       [](const RecordedOrder& r) { return r.refused(); });
    EXPECT_GE(refused, 3);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), refused) << err;
    EXPECT_NE(err.find("orders.txt:8: refused (Nothing was sent: troops are still on their way "
                       "there.): 2066-01-21 player1 send_troops "),
              std::string::npos)
        << err;
    EXPECT_EQ(out, original.history);
    EXPECT_EQ(read(path("dump.json")), original.dump);
    // Its own record is the file's orders again, names and all.
    EXPECT_EQ(read(path("again.txt")), text);
}

// A run stops on the day the game ends, after that day's orders: the later
// ones are left, as the desktop's player could give none.
TEST(ScriptedRunTest, StopsWhenTheGameEndsAfterThatDaysOrders) {
    // The days the last conquest takes, learnt from a run without orders.
    const auto game_one_conquest_from_its_end = [](HeadlessGame& game) {
        std::string history;
        start(game, history);
        leave_one_country(game.world);
        game.world.today.on_history = nullptr;
        execute(game.world, {Giver::player(1), StartAs{6}});
    };
    int64_t end = 0;
    {
        HeadlessGame game;
        game_one_conquest_from_its_end(game);
        ScriptedRun run(game, {});
        end = run.play(100);
        ASSERT_TRUE(game.ended());
        ASSERT_LT(end, 100);
    }
    HeadlessGame game;
    game_one_conquest_from_its_end(game);
    const int32_t first = game.world.today.day_count;
    const auto at = [&](int64_t day) { return "@" + std::to_string(first + day); };
    const OrdersRead read = read_orders_text(
        at(end - 1) + " player1 set_speed pulses_per_day=7 extra_days_per_step=0\n" + at(end) +
        " player1 set_log_resistance off\n" + at(end + 1) + " player1 set_level hard\n");
    ASSERT_TRUE(read.errors.empty());
    std::vector<OrdersError> errors;
    ScriptedRun run(game, schedule_orders(read.orders, game.world.today, errors));
    EXPECT_EQ(run.play(100), end);
    EXPECT_TRUE(game.ended());
    EXPECT_EQ(game.world.today.pulses_per_day, 7);
    EXPECT_EQ(game.world.today.log_resistance, 1);
    run.give_due();
    EXPECT_EQ(game.world.today.log_resistance, 0);
    ASSERT_EQ(run.left().size(), 1u);
    EXPECT_EQ(run.left().front().line, 3u);
    EXPECT_EQ(game.world.today.level, 1);
}

}  // namespace
}  // namespace kestrova
