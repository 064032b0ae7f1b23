// The orders' binary form: every kind of order comes back as it went, and
// bytes that are not one whole sound order are refused with the byte named.
#include "world/order_codec.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <set>

namespace kestrova {
namespace {

// The first figure is 64 bits wide; the others take 32-bit extremes, zero, minus one and the
// values either side of a signed byte's top, so a type too narrow or a lost sign shows up.
Army full_army() {
    return Army{std::numeric_limits<int64_t>::min(), INT32_MAX, -1, 0, 127, 128, INT32_MIN};
}

// One order of every kind, with figures at their types' edges.
std::vector<RecordedOrder> every_kind() {
    // SetOrders and EditGroup have two rows each, so that their optional fields are seen both
    // present and absent. The texts include an empty one, one of exactly max_order_text_bytes, and
    // one with a zero byte inside, which is why that string is built with its length.
    const Giver p3 = Giver::player(3), editor = Giver::editor();
    const std::vector<std::pair<Giver, Command>> commands = {
        {p3, SendTroops{12, 200, full_army()}},
        {p3, RetreatTroops{255, 0}},
        {p3, Buy{7, Army{134218101, 0, 0, 0, 0, 0, 5}}},
        {p3, SetOrders{9, 0.375, std::nullopt, uint8_t(5)}},
        {p3, SetOrders{9, std::nullopt, uint8_t(1), std::nullopt}},
        {p3, SetSpeed{10, 99}},
        {p3, SetSpeed{INT32_MIN, INT16_MIN}},
        {p3, SetLevel{2}},
        {p3, TogglePause{}},
        {p3, Pause{}},
        {p3, AwaitStart{}},
        {p3, StartAs{6}},
        {editor, EnterEditor{}},
        {editor, LeaveEditor{}},
        {editor, AddGroup{40}},
        {editor, DeleteGroup{63, 17}},
        {editor, AddPolitic{5}},
        {editor, DeletePolitic{4, 9}},
        {editor, SetRelation{1, 2, 3}},
        {editor, SetColour{5, Colour{1, 2, 3, 4}}},
        {editor, Paint{30, 2}},
        {editor,
         EditCountry{21, 3, "C\xc3\xb4te d'Ivoire", UINT64_MAX, INT64_MIN, -0.0,
                     std::numeric_limits<double>::infinity(), INT32_MIN, true, false, full_army()}},
        {editor, EditGroup{2, "", Colour{255, 0, 128, 0}, uint8_t(0), std::string(254, 'f')}},
        {editor, EditGroup{2, "Union", Colour{}, std::nullopt, "flag.tif"}},
        {editor, EditPolitic{3, std::string(max_order_text_bytes, 'p'), 0.25f, -1e30f}},
        {p3, SetLogResistance{false}},
        {editor, SetPlayer{8, 8}},
        {editor, DefaultArmy{150}},
        {editor, SetFlagFile{1, std::string("a\0b", 3)}},
        {Giver{0}, StartWatching{}},
        {editor, JudgeEnd{}},
    };
    std::vector<RecordedOrder> orders;
    // Steps of 70001 make the days' encoded lengths differ. The remainder spreads the refusals
    // over 0 to 19, and each of these must be below refusal_count, or decode_order would refuse
    // the order.
    for (const auto& [by, command] : commands)
        orders.push_back(
            {int32_t(orders.size()) * 70001, Order{by, command}, Refusal(orders.size() % 20)});
    orders.front().day_count = INT32_MIN;
    orders.back().day_count = INT32_MAX;
    return orders;
}

TEST(OrderCodecTest, EveryKindOfOrderComesBackAsItWent) {
    const auto orders = every_kind();
    std::set<size_t> kinds;
    std::vector<uint8_t> all;
    for (const RecordedOrder& order : orders) {
        kinds.insert(order.order.command.index());
        const auto bytes = encode_order(order);
        std::string error;
        const auto back = decode_order(bytes, error);
        ASSERT_TRUE(back) << order.order.command.index() << ": " << error;
        EXPECT_EQ(*back, order) << order.order.command.index();
        // A second encoding must give the same bytes. This also catches what == on doubles lets
        // through: -0.0 equals 0.0, but their bits differ.
        EXPECT_EQ(encode_order(*back), bytes);
        // The bound a record's size is reckoned from.
        EXPECT_LE(bytes.size() - order_text_bytes(order.order.command),
                  max_order_bytes_besides_texts);
        encode_order(order, all);
    }
    // The indexes were gathered in a set, so a kind's second row does not count twice, and a new
    // kind without a row makes the counts differ.
    EXPECT_EQ(kinds.size(), order_tag_count) << "the table misses a kind of order";
    // One after another, as a record holds them.
    size_t at = 0;
    // decode_order_at starts at `at` and moves it past the order it read, so each turn depends on
    // the one before. No separator marks an order's end; the reading itself finds it.
    for (const RecordedOrder& order : orders) {
        std::string error;
        const auto back = decode_order_at(all, at, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, order);
    }
    EXPECT_EQ(at, all.size());
}

TEST(OrderCodecTest, NumbersAndNaNsKeepTheirExactBits) {
    // A NaN with extra bits set in its low part. NaN is unequal even to itself, so the bit
    // patterns are compared and not the orders.
    const double nan = std::bit_cast<double>(uint64_t(0x7ff8dead0000beefu));
    const RecordedOrder order{5, {Giver::player(1), SetOrders{0, nan, {}, {}}}, Refusal::none};
    std::string error;
    const auto back = decode_order(encode_order(order), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(std::bit_cast<uint64_t>(*std::get<SetOrders>(back->order.command).tax),
              std::bit_cast<uint64_t>(nan));
}

TEST(OrderCodecTest, SmallOrdersTakeFewBytes) {
    // Non-negative figures of a signed type are doubled, then packed seven bits to a byte. Day
    // 40000 becomes 80000, 17 bits and so three bytes; infantry 5000 becomes 10000, 14 bits and
    // two bytes; 20 tanks become 40 and fit in one.
    const RecordedOrder send{
        40000, {Giver::player(1), SendTroops{3, 4, Army{5000, 20}}}, Refusal::none};
    // The day in three bytes, giver, refusal, kind, two countries, the
    // infantry in two and six small figures.
    EXPECT_EQ(encode_order(send).size(), 3u + 3 + 2 + 2 + 6);
}

TEST(OrderCodecTest, ATooLongTextIsCutAtASequencesEnd) {
    // A two-byte letter straddles the limit of 1024. A plain cut there would keep its first byte
    // alone and leave broken UTF-8, so the letter is dropped whole and 1023 bytes remain.
    std::string name(max_order_text_bytes - 1, 'x');
    name += "\xc3\xa9tat";
    const RecordedOrder order{0, {Giver::editor(), EditPolitic{1, name, 0, 0}}, Refusal::none};
    std::string error;
    const auto back = decode_order(encode_order(order), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(std::get<EditPolitic>(back->order.command).name,
              std::string(max_order_text_bytes - 1, 'x'));
}

struct Malformed {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string reason;
};

std::vector<uint8_t> with(std::vector<uint8_t> bytes, std::initializer_list<uint8_t> more) {
    bytes.insert(bytes.end(), more);
    return bytes;
}

// Four bytes: day, giver, refusal and kind. One byte more is therefore reported at byte 4.
const std::vector<uint8_t> pause_order = encode_order({2, {Giver::player(1), Pause{}}, {}});

TEST(OrderCodecTest, MalformedBytesAreRefusedWithTheirReason) {
    const std::vector<uint8_t> send =
        encode_order({1, {Giver::player(1), SendTroops{1, 2, Army{3}}}, {}});
    // Day 0, giver 1, refusal 0, kind 25 and group 1, then a length with no text behind it. The
    // length itself is refused at byte 5, before the absent bytes matter.
    std::vector<uint8_t> long_text = {0, 1, 0, 25, 1};
    long_text.push_back(0x81), long_text.push_back(0x08);  // 1025
    // Numbers hold seven bits a byte, lowest first, with the top bit set when more follow. In the
    // row of the day over 32 bits, 0x10 stands 28 bits up, giving 2^32; halved, as signed figures
    // are, it is 2147483648, one above INT32_MAX. In the speed row 0x04 stands 14 bits up: 65536,
    // halved to 32768, one above INT16_MAX. Text lengths are not halved: 0x81, 0x08 is 1 + 8 *
    // 128. For a figure out of range, the position named is that of its first byte.
    const std::vector<Malformed> table = {
        {"nothing", {}, "at byte 0: cut short before the day"},
        {"a day cut short", {0x80}, "at byte 1: cut short before the day"},
        {"a day of more than 32 bits",
         {0x80, 0x80, 0x80, 0x80, 0x10, 1, 0, 7},
         "at byte 0: the day 2147483648 is outside its type"},
        {"a number of more than 64 bits",
         {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x02},
         "at byte 0: the day exceeds 64 bits"},
        {"a number in a longer form",
         {0x82, 0x00, 1, 0, 7},
         "at byte 0: the day is not in its shortest form"},
        {"an unknown refusal",
         {0, 1, uint8_t(refusal_count), 7},
         "at byte 2: the refusal " + std::to_string(refusal_count) + " is unknown"},
        {"an unknown kind",
         {0, 1, 0, uint8_t(order_tag_count)},
         "at byte 3: the order's kind " + std::to_string(order_tag_count) + " is unknown"},
        {"a kind missing", {0, 1, 0}, "at byte 3: cut short before the order's kind"},
        {"a send cut short", std::vector<uint8_t>(send.begin(), send.end() - 1),
         "cut short before a number"},
        {"bytes after the order", with(pause_order, {0}), "at byte 4: 1 bytes follow the order"},
        {"a yes or no of 2", {0, 1, 0, 22, 2}, "at byte 4: a yes or no is 2, not 0 or 1"},
        {"a presence of 2", {0, 1, 0, 3, 9, 2}, "at byte 5: a field's presence is 2, not 0 or 1"},
        {"a double cut short", {0, 1, 0, 3, 9, 1, 0, 0, 0}, "at byte 6: cut short inside a number"},
        {"a tank count over 32 bits",
         {0, 1, 0, 0, 1, 2, 0, 0x80, 0x80, 0x80, 0x80, 0x10, 0, 0, 0, 0, 0},
         "at byte 7: a number 2147483648 is outside its type"},
        {"a speed's days over 16 bits",
         {0, 1, 0, 4, 8, 0x80, 0x80, 0x04},
         "at byte 5: a number 32768 is outside its type"},
        {"a text over its bound", long_text, "at byte 5: a text of 1025 bytes, more than 1024"},
        {"a text cut short", {0, 1, 0, 25, 1, 5, 'a', 'b'}, "at byte 6: cut short inside a text"},
        {"a colour cut short", {0, 1, 0, 17, 1, 2, 3}, "at byte 7: cut short before a colour"},
    };
    for (const Malformed& m : table) {
        std::string error;
        EXPECT_FALSE(decode_order(m.bytes, error)) << m.what;
        EXPECT_NE(error.find(m.reason), std::string::npos)
            << m.what << ": " << error << " (expected " << m.reason << ")";
        // Read in place, the offset stays where it was.
        size_t at = 0;
        // A byte after the order is a fault to decode_order, but decode_order_at reads orders in a
        // row and may accept it. The check therefore forbids a success that takes all the bytes,
        // not success as such.
        EXPECT_FALSE(decode_order_at(m.bytes, at, error) && at == m.bytes.size()) << m.what;
    }
}

}  // namespace
}  // namespace kestrova
