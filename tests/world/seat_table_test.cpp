// A network game's seats go into its save and come back whole; a seats
// table that is not sound is refused with its reason, the world untouched.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/tiny_world.h"
#include "world/game_archive.h"
#include "world/message_codec.h"
#include "world/world_state.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

// Fills a whole hash from one small number: seed 3 gives 93, 100, 107 and so on, each wrapped to a
// byte. Since 31 is odd, two different seeds differ in each byte.
TokenHash hash_of(uint8_t seed) {
    TokenHash h{};
    for (size_t i = 0; i < h.size(); ++i) h[i] = uint8_t(seed * 31 + i * 7);
    return h;
}

// Three countries, one a group, and two seats: one taken (with its hash),
// one handed out and never taken.
struct SeatedWorld : TinyWorld {
    SeatedWorld() {
        add("Arland", calm);
        add("Borduria", hawk);
        add("Carpania", dove);
        // Bit n stands for player n, so this marks player 3. Players run from 1 to 8, which leaves
        // bit 0 unused and makes 510 the largest sound value.
        world.seats.clock_players = uint16_t(1u << 3);
        world.seats.window_days = 16;
        // Seats must rise by player number without repeats, and no group may stand in two of them.
        // The name mixes two-byte and three-byte characters.
        world.seats.seats = {
            Seat{1, "", {hawk}, std::nullopt},
            Seat{3, "Bj\xc3\xb8rn \xe2\x80\x94 north", {dove, calm}, hash_of(3)},
        };
    }
};

// GoogleTest's ASSERT macros cannot stand in a function that returns a value, so a failed save is
// recorded with its reason and the caller gets empty bytes.
Message::Bytes saved(const World& world) {
    std::string error;
    const auto bytes = save_game_bytes(world, error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or(Message::Bytes{});
}

// The seats are a flattened message of their own inside a bytes field of the game's message. Both
// results are dereferenced unchecked, so the game passed in must hold readable seats.
Message seats_message(const Message& game) {
    std::string error;
    return *unflatten(*game.find<Message::Bytes>("seats"), error);
}

TEST(SeatTableTest, TheSeatsAndTheClockSettingsComeBackFromASaveThatSavesAlike) {
    SeatedWorld first;
    const Message::Bytes bytes = saved(first.world);
    TinyWorld second;
    second.add("Elsewhere", TinyWorld::calm);
    std::string error;
    ASSERT_TRUE(load_game_bytes(bytes, second.world, error)) << error;
    EXPECT_EQ(second.world.seats, first.world.seats);
    ASSERT_EQ(second.world.seats.seats.size(), 2u);
    EXPECT_FALSE(second.world.seats.seats[0].token_hash);
    EXPECT_EQ(second.world.seats.seat_of(3)->groups,
              (std::vector<uint8_t>{TinyWorld::dove, TinyWorld::calm}));
    EXPECT_EQ(second.world.seats.clock_players, 1u << 3);
    EXPECT_EQ(second.world.seats.window_days, 16);
    const Message game = *unflatten(bytes, error);
    const Message again = *unflatten(saved(second.world), error);
    // The seats field alone is compared here, because the first load starts the game's record and
    // the two whole saves need not agree yet.
    EXPECT_EQ(again.find<Message::Bytes>("seats"), game.find<Message::Bytes>("seats"));
    // Once its record began at the first load, the game saves byte for byte.
    TinyWorld third;
    const Message::Bytes resaved = saved(second.world);
    ASSERT_TRUE(load_game_bytes(resaved, third.world, error)) << error;
    EXPECT_EQ(saved(third.world), resaved);

    EXPECT_EQ(*game.find<int32_t>("archive_version"), 5);
    // The seats are the game's, not the rules': the state's digest is blind to them.
    SeatedWorld unseated;
    unseated.world.seats = SeatTable{};
    EXPECT_EQ(digest(unseated.world), digest(first.world));
}

TEST(SeatTableTest, AGameAtOneComputerSavesNoSeatsAndItsLoadEmptiesThem) {
    TinyWorld alone;
    alone.add("Arland", TinyWorld::calm);
    const Message::Bytes bytes = saved(alone.world);
    std::string error;
    const Message game = *unflatten(bytes, error);
    EXPECT_EQ(*game.find<int32_t>("archive_version"), game_archive_version);
    // An empty table is left out of the save rather than written with a count of 0, which a load
    // would refuse.
    EXPECT_FALSE(game.fields.count("seats"));

    // The target has seats beforehand, so a load that merely skipped the absent field would leave
    // them standing.
    SeatedWorld seated;
    ASSERT_TRUE(load_game_bytes(bytes, seated.world, error)) << error;
    EXPECT_TRUE(seated.world.seats.empty());
    seated.world.reset();
    EXPECT_TRUE(seated.world.seats.empty());
}

// A load refuses a seat that leads a group outside the game, so such groups have to be dropped
// before the seats are written. Player 3's seat holds dove, calm and 7: there is no group 7, a
// last_group of 1 shuts out dove, which is group 2, and calm is left.
TEST(SeatTableTest, ASeatLosesTheGroupsTheGameNoLongerHoldsAndTheSaveStillLoads) {
    SeatedWorld seated;
    seated.world.seats.seats[1].groups.push_back(7);  // no group 7
    seated.world.today.last_group = 1;                // and dove is out of range
    seated.world.countries[4].reset();                // the dove's country with it
    seated.world.today.last_country = 3;
    const Message::Bytes bytes = saved(seated.world);
    SeatedWorld loaded;
    std::string error;
    ASSERT_TRUE(load_game_bytes(bytes, loaded.world, error)) << error;
    EXPECT_EQ(loaded.world.seats.seat_of(3)->groups, (std::vector<uint8_t>{TinyWorld::calm}));
}

TEST(SeatTableTest, SeatsThatCouldNotLoadAreNotSaved) {
    SeatedWorld seated;
    // Both seats now name player 3. The save fails with a reason instead of giving bytes that a
    // load would refuse.
    seated.world.seats.seats[0].player = 3;
    std::string error;
    EXPECT_FALSE(save_game_bytes(seated.world, error));
    EXPECT_NE(error.find("the seats cannot be saved: "), std::string::npos) << error;
}

struct BadSeats {
    const char* name;
    // Receives the decoded seats and the game around them, so a case can spoil a field inside the
    // table or the way the game carries it.
    std::function<void(Message& seats, Message& game)> edit;
    std::string reason;
};

TEST(SeatTableTest, ASeatsTableThatIsNotSoundIsRefusedAndTheWorldStaysAsItWas) {
    SeatedWorld source;
    std::string error;
    const Message sound = *unflatten(saved(source.world), error);
    // Gives back an edit that writes the value over the named field. It captures copies because
    // the edit runs after this call has returned.
    const auto set = [](const char* field, int32_t v) {
        return [=](Message& s, Message&) { s.add_int32(field, v); };
    };
    const auto name = [](std::string text) {
        return [=](Message& s, Message&) { s.add_string("seat.1.name", text); };
    };
    const auto groups = [](Message::Bytes b) {
        return [=](Message& s, Message&) { s.add_bytes("seat.0.groups", b); };
    };
    // Each reason names the check expected to stop its case. Clock value 1 lies inside 0 to 510
    // but sets bit 0, so the range lets it through and a separate check must catch it; 1 << 9 is
    // 512 and fails the range. Player 5 in the first seat is a valid number but comes before
    // player 3. Dove given to the first seat clashes with the second, which already leads it. The
    // escape character is valid UTF-8, so it is refused as a control character.
    const std::vector<BadSeats> cases = {
        {"PlayerZero", set("seat.0.player", 0), "seats: seat.0.player 0 is outside 1..8"},
        {"PlayerNine", set("seat.1.player", 9), "seats: seat.1.player 9 is outside 1..8"},
        {"TwoSeatsOfOnePlayer", set("seat.1.player", 1), "not in rising order of distinct"},
        {"SeatsOutOfOrder", set("seat.0.player", 5), "not in rising order of distinct"},
        {"NoSeat", set("count", 0), "seats: count 0 is outside 1..8"},
        {"NineSeats", set("count", 9), "seats: count 9 is outside 1..8"},
        {"ASeatCountedButMissing", set("count", 3), "seats: seat.2.player is missing"},
        {"ClockOfPlayerZero", set("clock_players", 1), "name a player outside 1 to 8"},
        {"ClockOfPlayerNine", set("clock_players", 1 << 9), "clock_players 512 is outside 0..510"},
        {"NoWindow", set("window_days", 0), "seats: window_days 0 is outside 1..3650"},
        {"WindowTooWide", set("window_days", 3651), "window_days 3651 is outside 1..3650"},
        {"NameTooLong", name(std::string(33, 'n')), "seat.1.name is 33 bytes long, more than 32"},
        {"NameNotUtf8", name("Bj\xf8rn"), "seat.1.name is not UTF-8 text (at byte 2)"},
        {"NameWithAControl", name("Bj\x1b[2Jrn"), "has a name that is not plain UTF-8 text"},
        {"NameWithANul", name(std::string("B\0b", 3)), "seat.1.name holds a NUL character"},
        {"NameOfAnotherType", set("seat.1.name", 4), "seat.1.name is not of type string"},
        {"AGroupTheGameLacks", groups({7}), "leads group 7, which is not one of the game's"},
        {"AGroupOfTwoSeats", groups({TinyWorld::dove}), "leads group 2, which another seat"},
        {"AGroupTwiceInASeat", groups({1, 1}), "leads group 1, which another seat or this one"},
        {"TooManyGroups", groups(Message::Bytes(256, 0)), "groups names 256 groups"},
        {"AShortHash",
         [](Message& s, Message&) { s.add_bytes("seat.1.token_hash", Message::Bytes(31, 1)); },
         "seat.1.token_hash holds 31 bytes, not 32"},
        {"AFieldOfItsOwn", [](Message& s, Message&) { s.add_string("seat.0.password", "x"); },
         "seats: unexpected field seat.0.password"},
        {"NotASeatsMessage", [](Message& s, Message&) { s.what = code::group_archive; },
         "seats is a 'Grup' message, not 'Seat'"},
        {"NotAMessage",
         [](Message&, Message& g) {
             // The expected reason stops after the prefix, which leaves the wording of the inner
             // error free to change.
             g.add_bytes("seats", Message::Bytes{1, 2, 3});
         },
         "seats: "},
        {"OfAnotherType", [](Message&, Message& g) { g.add_int32("seats", 1); },
         "seats is not of type bytes"},
        {"TooLarge",
         [](Message&, Message& g) { g.add_bytes("seats", Message::Bytes(size_t(17) << 10)); },
         "seats is 17408 bytes long, more than 16384"},
        // A fourth archive had no seats.
        {"SeatsInAFourthArchive", [](Message&, Message& g) { g.add_int32("archive_version", 4); },
         "unexpected field seats"},
    };
    for (const BadSeats& c : cases) {
        SCOPED_TRACE(c.name);
        Message game = sound;
        Message seats = seats_message(game);
        c.edit(seats, game);
        // An edit of the game's own field must stand, so the seats are written back only if that
        // field is untouched. Where the version alone was changed, the same seats go back and the
        // old version is what gets them refused.
        if (game.find<Message::Bytes>("seats") == sound.find<Message::Bytes>("seats"))
            game.add_bytes("seats", *flatten(seats));
        TinyWorld running;
        running.add("Elsewhere", TinyWorld::hawk);
        running.world.seats.seats = {Seat{2, "kept", {TinyWorld::hawk}, hash_of(9)}};
        const SeatTable before = running.world.seats;
        const uint64_t state = digest(running.world);
        std::string why;
        const auto bytes = flatten(game);
        ASSERT_TRUE(bytes);
        EXPECT_FALSE(load_game_bytes(*bytes, running.world, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        // The digest does not cover the seats, so the table and the digest are both compared.
        EXPECT_EQ(running.world.seats, before);
        EXPECT_EQ(digest(running.world), state);
    }
}

TEST(SeatTableTest, TheTablesFaultsAreNamed) {
    SeatTable table;
    // The fault comes back as text, and no value means a sound table. A table without seats is a
    // fault here, though a world without seats can be saved, since its table is left out.
    EXPECT_NE(seat_table_fault(table).value_or("").find("holds 0 seats"), std::string::npos);
    table.seats = {Seat{2, "ok", {1, 4}, std::nullopt}, Seat{5, "", {}, hash_of(1)}};
    EXPECT_FALSE(seat_table_fault(table));
    // The optional function tells whether the game has a group. Without it the seats' groups are
    // checked against each other alone; here it denies group 4.
    EXPECT_TRUE(seat_table_fault(table, [](uint8_t g) { return g != 4; }));
    EXPECT_FALSE(seat_table_fault(table, [](uint8_t g) { return g == 1 || g == 4; }));
    table.seats[1].groups = {4};
    EXPECT_NE(seat_table_fault(table).value_or("").find("leads group 4"), std::string::npos);
    // This dash is one character in three bytes. The limit of 32 counts bytes, not characters, and
    // control characters such as tab and delete are refused at any length.
    EXPECT_TRUE(seat_name_fits("\xe2\x80\x94"));
    EXPECT_FALSE(seat_name_fits("tab\there"));
    EXPECT_FALSE(seat_name_fits("del\x7f"));
    EXPECT_TRUE(seat_name_fits(std::string(32, 'x')));
    EXPECT_FALSE(seat_name_fits(std::string(33, 'x')));
}

}  // namespace
}  // namespace kestrova
