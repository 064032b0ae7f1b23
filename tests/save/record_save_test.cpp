// A saved game keeps its start and its record (orders, digests, overflow),
// older saves begin theirs at the load, and a record that is not sound is
// refused with the world left as it was.
#include <gtest/gtest.h>

#include "save/save_support.h"
#include "world/build_id.h"
#include "world/record_archive.h"
#include "world/world_state.h"

namespace kestrova {
namespace {

// The macro has to be a string literal, since it is joined to the literal after it at compile
// time.
const std::string compat = KESTROVA_SOURCE_DATA "/../tests/compat/";

// A game with orders of a player, one of them refused, and some months.
std::unique_ptr<HeadlessGame> played_game() {
    auto game = game_on_map(5);
    game->warp();
    game->start(uint8_t(4));
    const day& today = game->world.today;
    // Stays 0 if no country belongs to group 4; otherwise the last one found is kept. A slot may
    // be empty, so the pointer is tested before the group is read.
    uint8_t own = 0;
    for (int i = today.first_country; i <= today.last_country; ++i)
        if (game->world.countries[size_t(i)] && game->world.countries[size_t(i)]->group == 4)
            own = uint8_t(i);
    game->play(20);
    // No time is played between these three orders, so the record has to hold several orders of
    // one day in the sequence they were given.
    game->order(Buy{own, Army{10}});
    game->order(Buy{own, Army{0, 0, 0, 0, 0, 0, 2000000000}});  // cannot pay
    game->order(SetOrders{own, 0.2, uint8_t(3), std::nullopt});
    game->set_days_per_step(3);
    game->play(100);
    return game;
}

TEST(RecordSaveTest, TheStartAndTheRecordComeBackFromASave) {
    auto game = played_game();
    const OrderRecord& record = game->world.record;
    ASSERT_TRUE(record.start);
    // The refused purchase is at index 2, so one entry stands before the two purchases: a refused
    // order takes its place in the record like the others. The size is asserted first because the
    // next line indexes into the list.
    ASSERT_EQ(record.entries().size(), 5u);
    EXPECT_TRUE(record.entries()[2].refused());
    ASSERT_EQ(record.digests().size(), 4u);

    std::string error;
    const auto bytes = save_game_bytes(game->world, error);
    ASSERT_TRUE(bytes) << error;
    // Another game with nothing played, so the orders and digests compared below can only have
    // come from the bytes.
    auto loaded = game_on_map();
    ASSERT_TRUE(load_game_bytes(*bytes, loaded->world, error)) << error;
    const OrderRecord& back = loaded->world.record;
    EXPECT_EQ(back.entries(), record.entries());
    EXPECT_EQ(back.digests(), record.digests());
    EXPECT_FALSE(back.overflowed());
    ASSERT_TRUE(back.start);
    EXPECT_EQ(back.start->packed, record.start->packed);
    EXPECT_EQ(back.start->digest, record.start->digest);
    EXPECT_EQ(back.start->day_count, record.start->day_count);
    EXPECT_EQ(back.version, build_id());
    // What loads saves, byte for byte.
    const auto again = save_game_bytes(loaded->world, error);
    ASSERT_TRUE(again) << error;
    // This holds only if the load loses nothing that a save writes and if packing the same content
    // twice gives the same bytes.
    EXPECT_TRUE(*again == *bytes);
}

// The start is the world right after the warp, its opening line in its log.
TEST(RecordSaveTest, TheStartRestoresToTheWorldItWasTakenFrom) {
    auto game = game_on_map(5);
    game->warp();
    // Taken before start and play change the world, so that it can be compared with the digest
    // kept in the record.
    const uint64_t at_start = digest(game->world);
    const auto start = game->world.record.start;
    ASSERT_TRUE(start);
    EXPECT_EQ(start->digest, at_start);
    EXPECT_EQ(start->day_count, game->world.today.day_count);
    // Playing on after the start was taken shows that the kept start does not follow the running
    // world.
    game->start();
    game->play(45);

    // Built with another argument than the first game, so that equal digests have to come from the
    // restore.
    auto replay = game_on_map(9);
    std::string error;
    ASSERT_TRUE(restore_start(start, replay->world, error)) << error;
    EXPECT_EQ(digest(replay->world), at_start);
    EXPECT_EQ(replay->world.record.start, start) << "shared, not copied";
    // The world is back at its start, so the orders given since are not in its record.
    EXPECT_TRUE(replay->world.record.entries().empty());
    ASSERT_EQ(replay->world.today.chronicle.size(), 1u);
    EXPECT_EQ(replay->world.today.chronicle.text(0), "The day it all started...");
}

// A save of the third archive has no record: its load begins one, whose
// start keeps no log nor statistics (the save holds them).
TEST(RecordSaveTest, AnOlderSaveBeginsItsRecordAtTheLoad) {
    auto loaded = game_on_map();
    // An order left in the record before the load. The entries are expected empty afterwards, so a
    // load has to replace the record and not add to it.
    loaded->world.record.add(3, {Giver::player(1), Pause{}}, Refusal::none);
    std::string error;
    ASSERT_TRUE(load_game_file(compat + "v3-game.kestrova", loaded->world, error)) << error;
    const OrderRecord& record = loaded->world.record;
    EXPECT_TRUE(record.entries().empty());
    EXPECT_TRUE(record.digests().empty());
    ASSERT_TRUE(record.start);
    EXPECT_EQ(record.start->digest, digest(loaded->world));
    EXPECT_EQ(record.start->day_count, loaded->world.today.day_count);
    EXPECT_GT(loaded->world.today.chronicle.size(), 1000u);

    auto replay = game_on_map();
    ASSERT_TRUE(restore_start(record.start, replay->world, error)) << error;
    // The digests agree although one world has a log of over a thousand lines and the other none,
    // so the log is not part of what digest covers. An equal digest therefore says nothing about
    // the log, which is checked on its own below.
    EXPECT_EQ(digest(replay->world), record.start->digest);
    EXPECT_EQ(replay->world.today.chronicle.size(), 0u);
    EXPECT_TRUE(replay->world.today.statistics.empty());
}

// The autosave's snapshot carries the record and shares the start.
TEST(RecordSaveTest, TheSnapshotCarriesTheRecordAndSharesTheStart) {
    auto game = played_game();
    GameSnapshot snapshot;
    snapshot_game(game->world, snapshot);
    // Compares addresses: the snapshot holds the same start object as the game, so taking a
    // snapshot does not copy the packed start.
    EXPECT_EQ(snapshot.start.get(), game->world.record.start.get());
    std::string error;
    const auto bytes = snapshot_bytes(snapshot, error);
    ASSERT_TRUE(bytes) << error;
    // The game is not played between the snapshot and this save, so the two must agree byte for
    // byte, and anything the snapshot left out would show.
    const auto direct = save_game_bytes(game->world, error);
    ASSERT_TRUE(direct) << error;
    EXPECT_TRUE(*bytes == *direct);
}

struct BadRecord {
    const char* name;
    // Damages one thing in an otherwise sound archive. The world is that of the played game, for
    // cases that build a start from it.
    std::function<void(Message&, const World&)> edit;
    std::string reason;
};

// Packs without checking days or their order, which lets the cases below write records that only
// the load refuses. The false says that the record did not overflow.
Message::Bytes packed(const std::vector<RecordedOrder>& orders,
                      const std::vector<DayDigest>& digests) {
    std::string error;
    return *pack_record(orders, digests, false, error);
}

// Each case edits a copy of one sound archive and loads it into a running game. The load has to
// fail with the reason of that case and leave the running world's fingerprint as it was.
TEST(RecordSaveTest, ARecordThatIsNotSoundIsRefused) {
    auto game = played_game();
    const Message sound = *archive_game(game->world);
    // The days a record may speak of: orders lie between the start's day and the saved day, both
    // taken from the played game, and the cases step just outside.
    const int32_t start_day = game->world.record.start->day_count;
    const int32_t last_day = game->world.today.day_count;
    const Order pause{Giver::player(1), Pause{}};
    const std::vector<BadRecord> cases = {
        {"Damaged",
         [](Message& g, const World&) {
             // Bytes 0 to 3 give the unpacked size, low byte first, here 9, and byte 4 the kind of
             // the digests. The single byte left cannot be expanded to nine.
             g.add_bytes("record", Message::Bytes{9, 0, 0, 0, 1, 2});
         },
         "record: its compressed bytes"},
        {"TooLarge",
         [](Message& g, const World&) {
             // The size reads as 0x7fffffff, or 2147483647. It is refused for what it claims.
             g.add_bytes("record", Message::Bytes{0xff, 0xff, 0xff, 0x7f, 1, 0});
         },
         "record: it would take 2147483647 bytes, more than"},
        {"ADigestKindNotKnown",
         [&](Message& g, const World&) {
             Message::Bytes bytes = packed({}, {{start_day + 30, 1}});
             // The record is sound up to this byte, so the refusal comes from the kind alone.
             bytes[4] = 9;
             g.add_bytes("record", bytes);
         },
         "record: its digests are of kind 9, which this game does not know"},
        {"NoRoomForTheDigestKind",
         [](Message& g, const World&) {
             // Four bytes hold the size but not the kind at byte 4, so the smallest header is five
             // bytes.
             g.add_bytes("record", Message::Bytes{0, 0, 0, 0});
         },
         "record: it holds 4 bytes, too few for its header"},
        {"AnOrderAfterTheSavedDay",
         [&](Message& g, const World&) {
             g.add_bytes("record", packed({{last_day + 1, pause, {}}}, {}));
         },
         "record: order 1 is of day " + std::to_string(last_day + 1)},
        {"AnOrderBeforeTheStart",
         [&](Message& g, const World&) {
             g.add_bytes("record", packed({{start_day - 1, pause, {}}}, {}));
         },
         "record: order 1 is of day " + std::to_string(start_day - 1)},
        {"OrdersOutOfTheirDaysOrder",
         [&](Message& g, const World&) {
             // Days may repeat from one order to the next, as in the played game, but may not
             // fall: day 8 after day 9 is refused at the second order.
             g.add_bytes("record",
                         packed({{start_day + 9, pause, {}}, {start_day + 8, pause, {}}}, {}));
         },
         "record: order 2 is of day " + std::to_string(start_day + 8)},
        {"DigestsNotRising",
         [&](Message& g, const World&) {
             // Digests are held to a stricter rule than orders: each day must be later than the
             // one before, so two of the same day are refused.
             g.add_bytes("record", packed({}, {{start_day + 30, 1}, {start_day + 30, 2}}));
         },
         "record: digest 2 is of day"},
        {"ADigestOfTheStartsDay",
         [&](Message& g, const World&) {
             // The first digest must be later than the start's own day, whose digest is kept with
             // the start.
             g.add_bytes("record", packed({}, {{start_day, 1}}));
         },
         "record: digest 1 is of day " + std::to_string(start_day)},
        {"AnOrderDamaged",
         [&](Message& g, const World&) {
             // One order whose kind, at byte 4 of the plain bytes, is 99. The packing is sound, so
             // the fault is found only when the orders are decoded, and the error gives the place.
             std::vector<uint8_t> plain = {1, 0, 1, 0, 99, 0, 0, 1};
             std::string error;
             // The first five bytes are left for the header and filled in by hand. The plain size
             // is under 256, so byte 0 is enough for it.
             auto bytes = *compress_fast(plain, 5);
             bytes[0] = uint8_t(plain.size());
             bytes[4] = fnv_digest_kind;
             g.add_bytes("record", bytes);
         },
         "record: order 1: at byte 4: the order's kind 99 is unknown"},
        {"MoreOrdersThanItsBytes",
         [&](Message& g, const World&) {
             // The count is stored seven bits to a byte, low bits first, with the high bit meaning
             // that more follows: 127 + 127 * 128 + 15 * 16384 = 262143. Two bytes remain, far too
             // few for so many orders.
             std::vector<uint8_t> plain = {0xff, 0xff, 0x0f, 0, 0};
             auto bytes = *compress_fast(plain, 5);
             bytes[0] = uint8_t(plain.size());
             bytes[4] = fnv_digest_kind;
             g.add_bytes("record", bytes);
         },
         "record: its 262143 orders do not fit in its bytes"},
        {"AStartWithoutARecord", [](Message& g, const World&) { g.fields.erase("record"); },
         "record.start is there without a record"},
        {"AStartWithoutItsDigest",
         [](Message& g, const World&) { g.fields.erase("record.start_digest"); },
         "record.start_digest is missing"},
        {"AStartThatIsNoGame",
         [](Message& g, const World&) {
             // A message that reads well but carries the code of a picture archive, so it gets
             // past the unpacking and is refused for what it is.
             std::string error;
             g.add_bytes("record.start",
                         *pack_start(*flatten(Message(code::picture_archive)), error));
         },
         "record.start is not a game of archive version 4"},
        {"AStartAfterTheGame",
         [&](Message& g, const World& w) {
             // A complete game whose day is moved one past the day of the save. A start cannot be
             // later than the game that began from it.
             Message start = *archive_game(w);
             start.add_int32("day.day_count", last_day + 1);
             std::string error;
             g.add_bytes("record.start", *pack_start(*flatten(start), error));
         },
         "record.start is of day " + std::to_string(last_day + 1)},
        {"AVersionTooLong",
         [](Message& g, const World&) { g.add_string("record.version", std::string(300, 'v')); },
         "record.version is 300 bytes long, more than 256"},
        {"ARecordInAThirdArchive",
         [](Message& g, const World&) { g.add_int32("archive_version", 3); },
         "unexpected field record"},
    };
    for (const BadRecord& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that one edit cannot hide or cause the fault of the next.
        Message edited = sound;
        c.edit(edited, game->world);
        // The warp gives the running world contents and a record of its own, so a load that wrote
        // something before refusing would change the fingerprint.
        auto running = game_on_map(5);
        running->warp();
        const std::string before = fingerprint(running->world);
        std::string error;
        EXPECT_FALSE(load_game_bytes(*flatten(edited), running->world, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(fingerprint(running->world), before);
    }
}

// A fourth archive's record names no digest kind: its digests are of the
// first, and saved again they say so.
TEST(RecordSaveTest, AFourthArchivesRecordIsOfTheFirstDigestKind) {
    auto game = played_game();
    Message v4 = *archive_game(game->world);
    Message::Bytes record = *v4.find<Message::Bytes>("record");
    ASSERT_EQ(record[4], fnv_digest_kind);
    // Without byte 4 the compressed bytes follow the size directly, which is how a fourth archive
    // lays out its record.
    record.erase(record.begin() + 4);
    v4.add_bytes("record", record);
    v4.add_int32("archive_version", 4);
    // A start of this archive cannot be a fourth archive's.
    v4.fields.erase("record.start");
    // Both fields go together, since a start without its digest is refused.
    v4.fields.erase("record.start_digest");
    auto loaded = game_on_map();
    std::string error;
    ASSERT_TRUE(load_game_bytes(*flatten(v4), loaded->world, error)) << error;
    EXPECT_EQ(loaded->world.record.digest_kind, fnv_digest_kind);
    EXPECT_EQ(loaded->world.record.digests(), game->world.record.digests());
    EXPECT_EQ(loaded->world.record.entries(), game->world.record.entries());
    const Message again = *archive_game(loaded->world);
    // Saving writes the current archive version, whatever version the game was loaded from, and so
    // the kind is written at byte 4 again.
    EXPECT_EQ(*again.find<int32_t>("archive_version"), game_archive_version);
    EXPECT_EQ(again.find<Message::Bytes>("record")->at(4), fnv_digest_kind);

    // Read as this archive's, the same bytes lack their kind.
    v4.add_int32("archive_version", game_archive_version);
    // The first compressed byte now stands where the kind is expected and is taken for it, so the
    // record is refused as being of a kind not known.
    EXPECT_FALSE(load_game_bytes(*flatten(v4), loaded->world, error));
    EXPECT_NE(error.find("record: its digests are of kind"), std::string::npos) << error;
}

// A record at its bound of orders overflows and says so, and still saves.
TEST(RecordSaveTest, AFullRecordSavesAndLoadsMarkedOverflowed) {
    World world;
    // Runs one time more than the capacity, so the last order finds the record full. A thousand
    // orders share each day, which keeps the days from falling and within the bounds given to
    // unpack_record below.
    for (size_t k = 0; k <= OrderRecord::capacity; ++k)
        world.record.add(int32_t(k / 1000), {Giver::player(1), TogglePause{}}, Refusal::none);
    ASSERT_TRUE(world.record.overflowed());
    std::string error;
    const auto bytes = pack_record(world.record.entries(), world.record.digests(), true, error);
    ASSERT_TRUE(bytes) << error;
    // The 0 and 1000 are the days between which the orders must lie.
    const auto back = unpack_record(*bytes, 0, 1000, error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(back->overflowed);
    // The order past the bound was dropped, not put in place of an earlier one: the list stays at
    // its capacity.
    EXPECT_EQ(back->orders.size(), OrderRecord::capacity);
}

}  // namespace
}  // namespace kestrova
