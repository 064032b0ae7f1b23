// Orders whose figures are not finite numbers or whose texts are not text,
// as each source brings them to the one door: a game's record (its bytes),
// an orders file and a network peer. Each is refused with its reason and
// changes nothing; a save of the game that refused them loads again.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "app/orders_text.h"
#include "net/net_message.h"
#include "simulation/command.h"
#include "support/tiny_world.h"
#include "world/game_archive.h"
#include "world/group.h"
#include "world/order_codec.h"
#include "world/politic.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

struct Unsound {
    const char* name;
    Order order;
    Refusal refusal;
};

// Every kind of order that carries a floating figure or a text, with one
// that no field may hold. Country 2 is the tiny world's first.
std::vector<Unsound> unsound_orders() {
    const Giver editor = Giver::editor();
    EditCountry country;
    country.country = 2;
    country.group = TinyWorld::hawk;
    country.name = "Land";
    country.birth_rate = 2;
    country.tech_level = 20;
    EditCountry nan_births = country, infinite_tech = country, bad_name = country;
    nan_births.birth_rate = nan;
    infinite_tech.tech_level = -inf;
    bad_name.name = "Land\xC3";
    return {
        {"TaxNaN", {editor, SetOrders{2, nan, {}, {}}}, Refusal::not_finite},
        {"TaxInfinite", {editor, SetOrders{2, inf, {}, {}}}, Refusal::not_finite},
        {"BirthRateNaN", {editor, nan_births}, Refusal::not_finite},
        {"TechLevelMinusInfinite", {editor, infinite_tech}, Refusal::not_finite},
        {"RepressionNaN",
         {editor, EditPolitic{TinyWorld::hawk, "P", float(nan), 1}},
         Refusal::not_finite},
        {"PropagandaInfinite",
         {editor, EditPolitic{TinyWorld::hawk, "P", 1, float(inf)}},
         Refusal::not_finite},
        {"RepressionPastItsLevels",
         {editor, EditPolitic{TinyWorld::hawk, "P", 150, 1}},
         Refusal::out_of_range},
        {"CountryNameCutShort", {editor, bad_name}, Refusal::not_text},
        {"GroupNameNotUtf8",
         {editor, EditGroup{TinyWorld::hawk, "\xFF", Colour{}, {}, ""}},
         Refusal::not_text},
        {"GroupFlagWithANul",
         {editor, EditGroup{TinyWorld::hawk, "G", Colour{}, {}, std::string("a\0b", 3)}},
         Refusal::not_text},
        {"GroupFlagOutOfTheDataFolder",
         {editor, EditGroup{TinyWorld::hawk, "G", Colour{}, {}, "../../x.png"}},
         Refusal::not_a_flag_file},
        {"PoliticNameNotUtf8",
         {editor, EditPolitic{TinyWorld::hawk, "\x80P", 1, 1}},
         Refusal::not_text},
        {"FlagFileNotUtf8",
         {editor, SetFlagFile{TinyWorld::hawk, "\xED\xA0\x80.png"}},
         Refusal::not_text},
        {"FlagFileInAFolder",
         {editor, SetFlagFile{TinyWorld::hawk, "flags/x.png"}},
         Refusal::not_a_flag_file},
    };
}

bool has_nonfinite_figure(const Command& command) {
    if (const auto* c = std::get_if<SetOrders>(&command)) return c->tax && !std::isfinite(*c->tax);
    if (const auto* c = std::get_if<EditCountry>(&command))
        return !std::isfinite(c->birth_rate) || !std::isfinite(c->tech_level);
    if (const auto* c = std::get_if<EditPolitic>(&command))
        return !std::isfinite(c->repression) || !std::isfinite(c->propaganda);
    return false;
}

class UnsoundOrdersTest : public ::testing::Test {
protected:
    UnsoundOrdersTest() { tiny.add("Land", TinyWorld::hawk); }

    // The order through the door: refused with its reason, the game as it was.
    void expect_refused(const Order& order, Refusal refusal) {
        std::string error;
        const auto before = save_game_bytes(tiny.world, error);
        ASSERT_TRUE(before) << error;
        EXPECT_EQ(check(tiny.world, order).refusal, refusal);
        EXPECT_EQ(execute(tiny.world, order).refusal, refusal);
        EXPECT_NE(std::string(refusal_text(refusal)), "");
        // Nothing but the record changed: it holds the order, refused.
        ASSERT_FALSE(tiny.world.record.entries().empty());
        EXPECT_EQ(tiny.world.record.entries().back().refusal, refusal);
        tiny.world.record.clear();
        const auto after = save_game_bytes(tiny.world, error);
        ASSERT_TRUE(after) << error;
        EXPECT_EQ(*after, *before);
    }

    TinyWorld tiny;
};

TEST_F(UnsoundOrdersTest, FromAGamesRecordTheyComeBackBitForBitAndAreRefused) {
    for (const Unsound& u : unsound_orders()) {
        SCOPED_TRACE(u.name);
        const std::vector<uint8_t> bytes = encode_order({35100, u.order, Refusal::none});
        std::string error;
        const auto back = decode_order(bytes, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(encode_order(*back), bytes);
        expect_refused(back->order, u.refusal);
    }
}

// A file writes no figure that is not a number and reads none back (the
// reader names the field); its texts' escapes may give any bytes, which
// the door refuses.
TEST_F(UnsoundOrdersTest, FromAnOrdersFileTheLineOrTheOrderIsRefused) {
    for (const Unsound& u : unsound_orders()) {
        SCOPED_TRACE(u.name);
        const std::string line = order_line(OrderDay{false, 2066, 3, 1, 0}, u.order, Refusal::none);
        const OrdersRead read = read_orders_text(line + "\n");
        if (has_nonfinite_figure(u.order.command)) {
            ASSERT_EQ(read.errors.size(), 1u) << line;
            EXPECT_NE(read.errors[0].reason.find("a finite number"), std::string::npos)
                << read.errors[0].reason;
            continue;
        }
        ASSERT_TRUE(read.errors.empty()) << line << ": " << read.errors[0].reason;
        ASSERT_EQ(read.orders.size(), 1u);
        expect_refused(read.orders[0].order, u.refusal);
    }
    // As people write them.
    const struct {
        const char* line;
        Refusal refusal;
    } written[] = {
        {"2066-03-01 editor edit_politic 1 name=\"Caf\\xE9\" repression=1 propaganda=1",
         Refusal::not_text},
        {"2066-03-01 editor edit_politic 1 name=\"P\" repression=100.01 propaganda=1",
         Refusal::out_of_range},
        {"2066-03-01 editor set_flag_file 1 flag_file=\"../../../etc/passwd\"",
         Refusal::not_a_flag_file},
        {"2066-03-01 editor set_flag_file 1 flag_file=\"a\\x00b.png\"", Refusal::not_text},
    };
    for (const auto& w : written) {
        SCOPED_TRACE(w.line);
        const OrdersRead read = read_orders_text(std::string(w.line) + "\n");
        ASSERT_TRUE(read.errors.empty()) << read.errors[0].reason;
        ASSERT_EQ(read.orders.size(), 1u);
        expect_refused(read.orders[0].order, w.refusal);
    }
}

// A host refuses a player's figure that is not a number at the message
// already; what else a peer sends, as the host grants it, meets the door.
TEST_F(UnsoundOrdersTest, FromANetworkPeerTheMessageOrTheOrderIsRefused) {
    using namespace net;
    for (const Unsound& u : unsound_orders()) {
        SCOPED_TRACE(u.name);
        const Bytes given = encode_message(GiveOrder{1, u.order});
        std::string error;
        const auto at_host = decode_message(Reader::host, std::span(given).subspan(4), error);
        if (has_nonfinite_figure(u.order.command)) {
            EXPECT_FALSE(at_host);
            EXPECT_NE(error.find("not a number"), std::string::npos) << error;
        } else {
            ASSERT_TRUE(at_host) << error;
            expect_refused(std::get<GiveOrder>(*at_host).order, u.refusal);
        }
        const Bytes granted =
            encode_message(Grant{35101, {RecordedOrder{35100, u.order, Refusal::none}}, 0, {}});
        const auto at_player = decode_message(Reader::player, std::span(granted).subspan(4), error);
        ASSERT_TRUE(at_player) << error;
        const auto& orders = std::get<Grant>(*at_player).orders;
        ASSERT_EQ(orders.size(), 1u);
        expect_refused(orders[0].order, u.refusal);
    }
}

// The record keeps a refused order as it came, NaN and stray bytes alike:
// the game saves with it and loads again.
TEST_F(UnsoundOrdersTest, AGameThatRefusedThemSavesAndLoads) {
    for (const Unsound& u : unsound_orders()) EXPECT_FALSE(execute(tiny.world, u.order).ok());
    ASSERT_EQ(tiny.world.record.entries().size(), unsound_orders().size());
    std::string error;
    const auto bytes = save_game_bytes(tiny.world, error);
    ASSERT_TRUE(bytes) << error;
    TinyWorld other;
    other.add("Elsewhere", TinyWorld::dove);
    ASSERT_TRUE(load_game_bytes(*bytes, other.world, error)) << error;
    const auto& back = other.world.record.entries();
    ASSERT_EQ(back.size(), unsound_orders().size());
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].refusal, unsound_orders()[i].refusal) << i;
        EXPECT_EQ(encode_order(back[i]), encode_order(tiny.world.record.entries()[i])) << i;
    }
    const auto again = save_game_bytes(other.world, error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(*again, *bytes);
}

}  // namespace
}  // namespace kestrova
