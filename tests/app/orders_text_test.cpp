// The orders file: every order reads back as it was written, an export
// writes back as it was read, and every bad line is refused with its line
// and reason.
#include "app/orders_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "simulation/command.h"
#include "support/default_game.h"
#include "support/test_folder.h"

namespace kestrova {
namespace {

// The day every line of these tests is given on: 1 January 2066 after the
// warp, as the desktop's game starts.
Calendar start_of_play() {
    Calendar c(1970);
    // The calendar has no leap days: 96 years of 365 days are 35040 steps, and from day 1, 1
    // January 1970, they end on day 35041, 1 January 2066. A calendar with leap days would stop 24
    // days short of that.
    for (int n = 0; n < 96 * 365; ++n) c.next();
    return c;
}

// Each kind gets a figure of its own, so two figures swapped in writing or reading make the orders
// unequal. The ends of the 64-bit and 32-bit ranges and a negative count show that no figure is
// cut or loses its sign on the way.
Army every_kind() {
    Army a;
    a.infantry = std::numeric_limits<int64_t>::max();
    a.tank = -3;
    a.marine = 7;
    a.airforce = std::numeric_limits<int32_t>::min();
    a.missile = 11;
    a.nuke = 13;
    a.dca = 17;
    return a;
}

// A text with everything the escapes must carry: quotes, backslashes, line
// breaks, a NUL, a byte that is not UTF-8, a comment mark and accents.
const std::string awkward_text =
    std::string("C\xC3\xB4te \"d'Ivoire\" \\ #1\n\t\r") + std::string(1, '\0') + "\xFF\x80 end";

// Each alternative of Command at least once, with figures away from their
// defaults and at the ends of their ranges.
std::vector<Order> every_order() {
    const Giver p1 = Giver::player(1), p8 = Giver::player(8), ed = Giver::editor();
    EditCountry country;
    country.country = 40;
    country.group = 3;
    country.name = awkward_text;
    country.population = std::numeric_limits<uint64_t>::max();
    country.money = std::numeric_limits<int64_t>::min();
    // A third has no finite decimal form, so it comes back equal only if it is written with enough
    // digits to restore the same double.
    country.birth_rate = 1.0 / 3.0;
    country.tech_level = -0.0;
    country.pnb = -32768;
    country.access_sea = false;
    country.access_nukes = true;
    country.army = every_kind();
    EditGroup group;
    group.group = 9;
    // An empty name is still a value and must be written as one: it is not the same as a figure
    // left out.
    group.name = "";
    group.colour = {1, 2, 3, 0};
    group.politic = 4;
    group.flag_file = "flags/red flag.tif";
    EditGroup group_keeping_politic = group;
    // The politic is optional here. Left out, it must read back as absent and not as politic 0,
    // which would be another order.
    group_keeping_politic.politic.reset();
    // The longest text allowed, made only of a byte that needs an escape. It takes at least two
    // bytes for each one on the line, so this passes only if the bound of 1024 counts the text's
    // own bytes and not the escaped ones.
    group_keeping_politic.name = std::string(OrdersLimits::max_text_bytes, '\\');
    SetOrders all_orders{12, 12.5, 1, 5};
    // The smallest positive double, with the two figures after it left empty. A figure given and a
    // figure missing must stay apart, even when the given one is nearly zero.
    SetOrders tax_only{12, std::numeric_limits<double>::denorm_min(), {}, {}};
    return {
        {p1, SendTroops{2, 158, every_kind()}},
        {p1, SendTroops{255, 0, {}}},
        {p8, RetreatTroops{10, 11}},
        {p1, Buy{5, Army{100, 2, 0, 0, 0, 0, 0}}},
        {p1, all_orders},
        {p1, tax_only},
        {p1, SetOrders{12, {}, {}, {}}},
        {p1, SetSpeed{10, 99}},
        {p1, SetSpeed{std::numeric_limits<int32_t>::min(), std::numeric_limits<int16_t>::max()}},
        {p1, SetLevel{0}},
        {p1, SetLevel{2}},
        {p1, SetLevel{200}},
        {p1, TogglePause{}},
        {p1, Pause{}},
        {p1, AwaitStart{}},
        {p1, StartAs{6}},
        {ed, EnterEditor{}},
        {ed, LeaveEditor{}},
        {ed, AddGroup{}},
        {ed, AddGroup{44}},
        {ed, DeleteGroup{4}},
        {ed, DeleteGroup{4, 12}},
        {ed, AddPolitic{}},
        {ed, AddPolitic{3}},
        {ed, DeletePolitic{6}},
        {ed, DeletePolitic{6, 0}},
        {ed, SetRelation{1, 2, friend_relation}},
        {ed, SetRelation{1, 2, neutral_relation}},
        {ed, SetRelation{1, 2, 77}},
        {ed, SetColour{3, Colour{255, 128, 0, 255}}},
        {ed, Paint{44, 2}},
        {ed, country},
        {ed, EditCountry{}},
        {ed, group},
        {ed, group_keeping_politic},
        {ed, EditPolitic{2, "Pacifists", 0.1f, std::numeric_limits<float>::max()}},
        {ed, SetLogResistance{false}},
        {p1, SetLogResistance{true}},
        {ed, SetPlayer{7, 0}},
        {ed, SetPlayer{7, 255}},
        {ed, DefaultArmy{99}},
        {ed, SetFlagFile{1, awkward_text}},
        {p1, StartWatching{}},
        {p1, JudgeEnd{}},
        // The orders the rules refuse are written and read all the same.
        {p1, Buy{5, Army{-1, 0, 0, 0, 0, 0, 0}}},
    };
}

TEST(OrdersTextTest, EveryOrderReadsBackAsItWasWritten) {
    const std::vector<Order> orders = every_order();
    // Collects the variant index of each order. Its size is compared with the number of
    // alternatives in Command, so a new command fails the test until every_order() holds one of
    // its kind.
    std::set<size_t> kinds;
    std::string text;
    for (const Order& order : orders) {
        kinds.insert(order.command.index());
        // The first member of OrderDay tells a day count from a date. It is false here, so year,
        // month and day are written and the count at the end stays 0.
        text += order_line(OrderDay{false, 2066, 3, 1, 0}, order, Refusal::none) + "\n";
    }
    EXPECT_EQ(kinds.size(), std::variant_size_v<Command>) << "an order kind is left untested";

    // All the orders are read as one text and not line by line, so that an order whose writing
    // spills over its own line also upsets its neighbours.
    const OrdersRead read = read_orders_text(text);
    ASSERT_TRUE(read.errors.empty())
        << read.errors.front().line << ": " << read.errors.front().reason;
    ASSERT_EQ(read.orders.size(), orders.size());
    for (size_t i = 0; i < orders.size(); ++i) {
        EXPECT_EQ(read.orders[i].order, orders[i])
            << "line " << i + 1 << ": " << order_line({}, orders[i], Refusal::none);
        // Line numbers start at 1. They match the index only while each order takes exactly one
        // line, so the line breaks inside awkward_text have to be written as escapes.
        EXPECT_EQ(read.orders[i].line, i + 1);
        EXPECT_EQ(read.orders[i].when, (OrderDay{false, 2066, 3, 1, 0}));
    }
}

// Every refusal's mark reads back as the refusal.
TEST(OrdersTextTest, EveryRefusalMarkReadsBack) {
    std::string text;
    const auto last = refusal_count - 1;
    // Starts at 1 because a carried out order has no mark: the table of bad lines below shows that
    // refused=none is not accepted. The loop runs to the last refusal, so a new one is tested
    // without a change here.
    for (size_t r = 1; r <= last; ++r)
        text += order_line({}, {Giver::player(1), Pause{}}, Refusal(r)) + "\n";
    const OrdersRead read = read_orders_text(text);
    ASSERT_TRUE(read.errors.empty()) << read.errors.front().reason;
    ASSERT_EQ(read.orders.size(), last);
    // The mark for refusal r stands on line r and so at index r - 1. A mark that reads as its
    // neighbour is caught by the comparison.
    for (size_t r = 1; r <= last; ++r) EXPECT_EQ(read.orders[r - 1].marked, Refusal(r)) << r;
}

// Two kinds sharing a name would make the set smaller than the number of commands, and the reader
// could not tell them apart.
TEST(OrdersTextTest, EveryOrderHasItsOwnName) {
    std::set<std::string_view> names;
    // The set keeps views and is read after the loop, when the orders are gone. The names must
    // therefore be text that does not belong to the command passed in.
    for (const Order& order : every_order()) names.insert(order_name(order.command));
    EXPECT_EQ(names.size(), std::variant_size_v<Command>);
    EXPECT_EQ(names.count(""), 0u);
}

// What people write: the figures by name in any order, amounts left out,
// day counts, CRLF line ends, comments and blank lines.
TEST(OrdersTextTest, ReadsWhatPeopleWrite) {
    // The text opens with a UTF-8 byte order mark and its last line has no line end: neither may
    // cost an order. A comment mark ends a figure even without a space, as in 2#warmer, but inside
    // quotes it belongs to the text.
    const OrdersRead read = read_orders_text(
        "\xEF\xBB\xBF# my strategy\r\n"
        "\r\n"
        "   2066-01-01 player1 start_as 6   # Europe\r\n"
        "@35100\tplayer2\tbuy 12 tank=5 infantry=1000\n"
        "2066-02-03 player1 set_orders 12 climate_temperature=2#warmer\n"
        "2066-02-03 player1 set_level easy\n"
        "2066-02-03 editor set_relation 0 1 enemy\n"
        "2066-02-03 editor set_log_resistance off\n"
        "2066-02-03 editor edit_politic 1 propaganda=5 repression=2.5 name=\"x # y\"\n"
        "2066-02-03 player1 send_troops 12 14 refused=slots_busy");
    ASSERT_TRUE(read.errors.empty()) << read.errors.front().reason;
    ASSERT_EQ(read.orders.size(), 8u);
    EXPECT_EQ(read.orders[0].line, 3u);
    EXPECT_EQ(read.orders[0].order, (Order{Giver::player(1), StartAs{6}}));
    // For @35100 the flag is true and the count is kept as written. The date members hold 0, 1, 1
    // and are not worked out from the count.
    EXPECT_EQ(read.orders[1].when, (OrderDay{true, 0, 1, 1, 35100}));
    // tank=5 comes before infantry=1000 on the line, yet each lands in its own place, and the
    // kinds not named are 0.
    EXPECT_EQ(read.orders[1].order, (Order{Giver::player(2), Buy{12, Army{1000, 5}}}));
    // The two figures not named stay empty and do not become 0, so the order says nothing about
    // them.
    EXPECT_EQ(read.orders[2].order, (Order{Giver::player(1), SetOrders{12, {}, {}, 2}}));
    // A level can be given as a word as well as a number: easy reads as 2.
    EXPECT_EQ(read.orders[3].order, (Order{Giver::player(1), SetLevel{2}}));
    EXPECT_EQ(read.orders[4].order, (Order{Giver::editor(), SetRelation{0, 1, ennemy_relation}}));
    EXPECT_EQ(read.orders[5].order, (Order{Giver::editor(), SetLogResistance{false}}));
    // The line gives propaganda before repression, while the command holds repression first. The
    // values 2.5 and 5 would change places if figures were taken in the order they are written.
    EXPECT_EQ(read.orders[6].order, (Order{Giver::editor(), EditPolitic{1, "x # y", 2.5f, 5}}));
    // The refusal mark is kept beside the order and is not part of it.
    EXPECT_EQ(read.orders[7].marked, Refusal::slots_busy);
    EXPECT_EQ(read.orders[7].line, 10u);
}

// One row of the table: a text with a single fault, the line it must be reported on, and words its
// reason must contain.
struct BadLine {
    std::string text;
    size_t line;
    std::string reason;  // a part of it
};

TEST(OrdersTextTest, RefusesEveryBadLineWithItsNumberAndReason) {
    // Many rows sit just past a bound: 256 for a byte, 2147483648 for a 32-bit count, a text of
    // 1025 bytes. Comments are checked for UTF-8 too: in the row ending in caf and a stray byte,
    // that byte is the 31st of the line, counted from 1. Names are matched with their case, so
    // Player1 gives no orders.
    const std::vector<BadLine> table = {
        {"2066-01-01 player1", 1, "holds its day, who gives it and the order"},
        {"pause", 1, "holds its day, who gives it and the order"},
        {"\n\n2066-13-01 player1 pause", 3, "has no month 13"},
        {"2066-02-29 player1 pause", 1, "February has days 1 to 28"},
        {"2066-04-31 player1 pause", 1, "April has days 1 to 30"},
        {"66-03-01 player1 pause", 1, "is no day"},
        {"2066-3-1 player1 pause", 1, "is no day"},
        {"March 1 player1 pause", 1, "is no day"},
        {"@0 player1 pause", 1, "is no day count"},
        {"@-5 player1 pause", 1, "is no day count"},
        {"@99999999999 player1 pause", 1, "is no day count"},
        {"2066-03-01 player0 pause", 1, "'player0' gives no orders"},
        {"2066-03-01 player9 pause", 1, "'player9' gives no orders"},
        {"2066-03-01 Player1 pause", 1, "gives no orders"},
        {"2066-03-01 player10 pause", 1, "gives no orders"},
        {"2066-03-01 computer pause", 1, "gives no orders"},
        {"2066-03-01 player1 sendtroops 1 2", 1, "'sendtroops' is no order"},
        {"2066-03-01 player1 day=3 pause", 1, "begins with its day, who gives it and the order"},
        {"2066-03-01 player1 send_troops 12", 1,
         "send_troops takes 2 figures (from to) before its named ones; this line gives 1"},
        {"2066-03-01 player1 send_troops 12 13 14", 1, "this line gives 3"},
        {"2066-03-01 player1 pause 1", 1, "pause takes no figure by place"},
        {"2066-03-01 player1 send_troops 12 256", 1, "to '256' is not a whole number from 0"},
        {"2066-03-01 player1 send_troops 12 -1", 1, "is not a whole number"},
        {"2066-03-01 player1 send_troops 12 x", 1, "is not a whole number"},
        {"2066-03-01 player1 buy 12 tanks=5", 1,
         "'tanks=' is no figure of buy (it takes infantry="},
        {"2066-03-01 player1 buy 12 tank=5 tank=6", 1, "tank= is given twice"},
        {"2066-03-01 player1 buy 12 tank=2147483648", 1,
         "tank= '2147483648' is not a whole number"},
        {"2066-03-01 player1 buy 12 tank=1.5", 1, "is not a whole number"},
        {"2066-03-01 player1 buy 12 tank=+5", 1, "is not a whole number"},
        {"2066-03-01 player1 buy 12 tank=\"5\"", 1, "tank= takes a whole number"},
        {"2066-03-01 player1 buy 12 tank=", 1, "tank= has no value"},
        {"2066-03-01 player1 buy 12 =5", 1, "'=' without a figure's name"},
        {"2066-03-01 player1 buy tank=5 12", 1, "the figures by place come first"},
        {"2066-03-01 player1 set_orders 12 tax=nan", 1, "tax= 'nan' is not a finite number"},
        {"2066-03-01 player1 set_orders 12 tax=inf", 1, "is not a finite number"},
        {"2066-03-01 player1 set_orders 12 tax=1e999", 1, "is not a finite number"},
        {"2066-03-01 player1 set_speed pulses_per_day=4", 1,
         "set_speed needs extra_days_per_step="},
        {"2066-03-01 player1 set_speed pulses_per_day=4 extra_days_per_step=40000", 1,
         "is not a whole number from -32768 to 32767"},
        {"2066-03-01 player1 set_level expert", 1, "level 'expert' is none of hard, normal, easy"},
        {"2066-03-01 editor set_relation 1 2 ally", 1, "is none of friend, enemy, neutral"},
        {"2066-03-01 editor edit_country 40 3 population=1", 1, "edit_country needs name="},
        {"2066-03-01 editor edit_country 40 3 name=France", 1, "name= takes a text in quotes"},
        {"2066-03-01 editor edit_politic 1 name=\"a\"b repression=1 propaganda=1", 1,
         "without a space between"},
        {"2066-03-01 editor edit_politic 1 name=\"abc repression=1", 1,
         "that the line does not close"},
        {"2066-03-01 editor edit_politic 1 name=\"a\\qb\" repression=1 propaganda=1", 1,
         "unknown escape '\\q'"},
        {"2066-03-01 editor edit_politic 1 name=\"a\\x4\" repression=1 propaganda=1", 1,
         "unknown escape '\\x'"},
        {"2066-03-01 editor edit_politic 1 \"abc\" repression=1 propaganda=1", 1,
         "a text in quotes follows a figure's name and '='"},
        {"2066-03-01 editor set_flag_file 1 flag_file=\"" +
             std::string(OrdersLimits::max_text_bytes + 1, 'f') + "\"",
         1, "holds a text longer than 1024 bytes"},
        {"2066-03-01 editor edit_country 40 3 name=\"x\" population=1 money=1 birth_rate=1 "
         "tech_level=1 pnb=1 access_sea=2 access_nukes=0",
         1, "access_sea= '2' is not 0 or 1"},
        {"2066-03-01 player1 send_troops 12 13 refused=maybe", 1, "refused= names no refusal"},
        {"2066-03-01 player1 send_troops 12 13 refused=none", 1, "refused= names no refusal"},
        {"2066-03-01 player1 pause \x01", 1, "a control character (0x01)"},
        {"2066-03-01 player1 pause # caf\xE9", 1, "byte 31 of the line is not UTF-8 text"},
        {"2066-03-01 player1 pause #" + std::string(OrdersLimits::max_line_bytes, '#'), 1,
         "the line is longer than 16384 bytes"},
    };
    for (const BadLine& row : table) {
        const OrdersRead read = read_orders_text(row.text);
        // Exactly one error for each row: once a line is refused, nothing further on it is
        // reported, even where the rest would also fail.
        ASSERT_EQ(read.errors.size(), 1u) << row.text;
        EXPECT_EQ(read.errors[0].line, row.line) << row.text;
        // Only a part of the reason is looked for, so the wording around it may change without
        // touching the table.
        EXPECT_NE(read.errors[0].reason.find(row.reason), std::string::npos)
            << row.text << "\n  gave: " << read.errors[0].reason;
    }
}

// Every bad line of a file is named, and a good line among them is no
// excuse to play the file.
TEST(OrdersTextTest, ListsEveryBadLineOfAFile) {
    const OrdersRead read = read_orders_text(
        "2066-01-01 player1 pause\n"
        "2066-01-01 player1 paws\n"
        "# fine\n"
        "2066-01-01 player1 buy 12 tank=x\n");
    ASSERT_EQ(read.errors.size(), 2u);
    EXPECT_EQ(read.errors[0].line, 2u);
    EXPECT_EQ(read.errors[1].line, 4u);

    std::string many;
    // 150 bad lines against a list that holds 100. The other 50 are only counted, and the count is
    // added to the reason of the last error kept.
    for (int i = 0; i < 150; ++i) many += "bad line\n";
    const OrdersRead lots = read_orders_text(many);
    ASSERT_EQ(lots.errors.size(), OrdersLimits::max_errors);
    EXPECT_NE(lots.errors.back().reason.find("(and 50 more bad lines)"), std::string::npos);
}

TEST(OrdersTextTest, BoundsTheFile) {
    const std::string line = "2066-01-01 editor pause\n";
    std::string orders;
    // The loop includes max_orders itself, so there is one order more than allowed. At 24 bytes a
    // line the text is about 6.3 MB, far below the bound on bytes, so it is the number of orders
    // that is refused.
    for (size_t i = 0; i <= OrdersLimits::max_orders; ++i) orders += line;
    const OrdersRead too_many = read_orders_text(orders);
    // One error and no more: reading ends at the first order over the bound, whose line number is
    // max_orders + 1 as each line holds one order.
    ASSERT_EQ(too_many.errors.size(), 1u);
    EXPECT_EQ(too_many.errors[0].line, OrdersLimits::max_orders + 1);
    EXPECT_NE(too_many.errors[0].reason.find("more than 262144 orders"), std::string::npos);

    // Blank lines hold no orders but still count as lines, so a text of nothing but line breaks
    // meets this bound.
    const OrdersRead too_long = read_orders_text(std::string(OrdersLimits::max_lines + 1, '\n'));
    ASSERT_EQ(too_long.errors.size(), 1u);
    EXPECT_EQ(too_long.errors[0].line, OrdersLimits::max_lines + 1);

    // A file larger than the bound is refused before any of it is read.
    testing::TestFolder folder;
    const std::string big = (folder.path() / "big.txt").string();
    FILE* file = std::fopen(big.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // Seeking to the bound and writing one byte makes a file of max_bytes + 1 bytes, the smallest
    // that is too large, without writing out its whole length.
    ASSERT_EQ(std::fseek(file, long(OrdersLimits::max_bytes), SEEK_SET), 0);
    std::fputc('\n', file);
    // The byte may still be in the stream's buffer. Closing the file writes it out, so the file
    // has its full size before it is measured.
    std::fclose(file);
    std::string text, error;
    EXPECT_FALSE(read_orders_bytes(big, text, error));
    EXPECT_NE(error.find("larger than 128 MiB"), std::string::npos) << error;
    // Some platforms let a folder be opened like a file, so a path that names one must be refused
    // with a reason that says so.
    EXPECT_FALSE(read_orders_bytes(folder.path().string(), text, error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

// Dates name the calendar's days exactly, before and after the day they
// are counted from, and the day counts go through as written.
TEST(OrdersTextTest, DatesAreTheCalendarsDays) {
    const Calendar start = start_of_play();
    ASSERT_EQ(start.year, 2066);
    ASSERT_EQ(start.day_count, 35041);
    Calendar walk = start;
    // 800 days pass two ends of year and stop in March 2068, so month lengths and the step from 28
    // February to 1 March are covered as well.
    for (int n = 0; n < 800; ++n) {
        // Here the date lies on or after the day it is counted from. The check with walk as the
        // base, two lines on, counts backwards to the start from ever later days.
        EXPECT_EQ(day_count_of(start, walk.year, walk.month, walk.day_of_month), walk.day_count);
        const OrderDay back = date_of(start, walk.day_count);
        EXPECT_EQ(back, (OrderDay{false, walk.year, walk.month, walk.day_of_month, 0}));
        EXPECT_EQ(date_of(walk, start.day_count), (OrderDay{false, 2066, 1, 1, 0}));
        walk.next();
    }
    // The far end: 35040 days before the start, 1 January 1970 is day 1 and not day 0.
    EXPECT_EQ(day_count_of(start, 1970, 1, 1), 1);
    EXPECT_EQ(date_of(start, 1), (OrderDay{false, 1970, 1, 1, 0}));
}

TEST(OrdersTextTest, SchedulesByDayInTheFilesOrderWithinADay) {
    const Calendar start = start_of_play();
    const OrdersRead read = read_orders_text(
        "2066-01-03 player1 pause\n"         // line 1
        "2066-01-01 player1 toggle_pause\n"  // line 2
        "@35043 player1 await_start\n"       // line 3: 3 January
        "2065-12-31 player1 pause\n"         // line 4: before the start
        "2066-01-01 player1 set_level 0\n"   // line 5
        "@35040 player1 pause\n");           // line 6: before the start
    ASSERT_TRUE(read.errors.empty());
    std::vector<OrdersError> errors;
    const std::vector<ScheduledOrder> scheduled = schedule_orders(read.orders, start, errors);
    // The two orders before the start are reported and left out, and the other four are still
    // scheduled, so one call names every order that comes too early.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].line, 4u);
    // The reason gives the first day both as a date and as a count, so it helps whichever form the
    // file uses.
    EXPECT_EQ(errors[0].reason, "2065-12-31 comes before the run's first day, 2066-01-01 (@35041)");
    EXPECT_EQ(errors[1].line, 6u);
    ASSERT_EQ(scheduled.size(), 4u);
    const std::vector<std::pair<int32_t, size_t>> expected = {
        {35041, 2}, {35041, 5}, {35043, 1}, {35043, 3}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(scheduled[i].day_count, expected[i].first);
        EXPECT_EQ(scheduled[i].line, expected[i].second);
    }
}

// An export holds names and refusals in comments, and reading it back and
// writing it again gives the same text.
TEST(OrdersTextTest, AnExportWritesBackAsItWasRead) {
    testing::DefaultGame game;
    World& world = game.world;
    // The export's heading names this number as the seed to play the orders with, which is checked
    // further down.
    world.game_number = 7;
    execute(world, {Giver::player(1), StartAs{6}});
    execute(world, {Giver::player(1), SendTroops{2, 3, Army{10}}});
    // 40 days after 1 January is 10 February, the date the export must give for the next orders.
    game.play(40);
    // The sixth figure is nuke. The order is refused but still recorded, so the export has a line
    // with a refusal mark to carry.
    execute(world, {Giver::player(1), Buy{2, Army{0, 0, 0, 0, 0, 100000}}});  // cannot pay
    execute(world, {Giver::player(2), Pause{}});
    execute(world, {Giver{0}, Pause{}});  // nobody's
    // Neither 0 nor 200 is a player or the editor. Both are refused and both are written as
    // nobody.
    execute(world, {Giver{200}, Pause{}});
    // Runs the whole list against a live world, so the record holds orders of every kind, some
    // carried out and some refused.
    for (const Order& order : every_order()) execute(world, order);
    game.play(400);

    const std::string text = write_orders_text(world, world.record.entries());
    // rfind with position 0 only looks at the very start of the text, so this checks that the
    // export begins with the header.
    EXPECT_EQ(text.rfind(orders_header, 0), 0u);
    EXPECT_NE(text.find("# Game number 7: play them with kestrova-sim --seed 7 --orders FILE.\n"),
              std::string::npos);
    EXPECT_NE(text.find("1970-01-01 player1 send_troops 2 3 infantry=10  # Portugal, Spain\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("1970-02-10 player1 buy 2 nuke=100000 refused=cannot_pay  # Portugal; "
                        "refused: The treasury cannot pay for this.\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("1970-02-10 nobody pause refused=no_such_player  # refused: Orders "
                        "come from a player, 1 to 8, or from the editor.\n"),
              std::string::npos);

    const OrdersRead read = read_orders_text(text);
    ASSERT_TRUE(read.errors.empty())
        << read.errors.front().line << ": " << read.errors.front().reason;
    // The file holds dates while the record holds day counts, so today's calendar is needed to
    // turn one into the other.
    const std::vector<RecordedOrder> again = as_recorded(read.orders, world.today);
    EXPECT_EQ(write_orders_text(world, again), text);
    // The orders read back are the record's, but that nobody is one giver.
    std::vector<RecordedOrder> recorded = world.record.entries();
    // The text says nobody for any unknown giver, so Giver{200} reads back as Giver{0}. The record
    // is brought to the same form before the two are compared.
    for (RecordedOrder& r : recorded)
        if (!r.order.by.is_player() && !r.order.by.is_editor()) r.order.by = Giver{0};
    EXPECT_EQ(again, recorded);
}

TEST(OrdersTextTest, AnExportReplacesOnlyAnEmptyFileOrAnotherExport) {
    EXPECT_TRUE(replaceable_by_orders(""));
    // The opening words alone make a file replaceable: no order has to follow them.
    EXPECT_TRUE(replaceable_by_orders("# Kestrova orders: a line per order"));
    // An orders file without the header may have been written by hand, so an export must not take
    // its place.
    EXPECT_FALSE(replaceable_by_orders("2066-01-01 player1 pause\n"));
    EXPECT_FALSE(replaceable_by_orders("{\n  \"date\""));
}

}  // namespace
}  // namespace kestrova
