/*
 * Checks the framing of network messages in both directions: what encode_message writes must come
 * back equal from a FrameReader, and damaged or misdirected frames must be refused with a telling
 * error. A frame is four length bytes, low byte first, then a kind byte, then the fields; the
 * length counts the kind and the fields. Bytes go in through feed(), which already refuses a bad
 * length or a kind that this side does not take, and next() then decodes a gathered frame and
 * checks its contents. Most bad frames are made by encoding a good message and patching bytes at
 * fixed offsets, so a change to the field layout means revisiting those offsets.
 */
#include "net/net_message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace kestrova::net {
namespace {

// Fills the whole token with one byte, so that tokens made from different bytes, such as 7 and 4
// below, compare unequal.
Token token_of(uint8_t b) {
    Token t{};
    t.fill(b);
    return t;
}

TEST(NetMessageTest, EveryKindReadsBackAsWritten) {
    // Each row names the side that receives the message, since a reader refuses kinds meant for
    // the other side. The values lean on edges: a player byte of 255, the largest 64-bit digest,
    // absent optionals, empty lists and names outside ASCII.
    const std::vector<std::pair<NetMessage, Reader>> rows{
        {Hello{"0.9 abc", "Ann", 3, token_of(7)}, Reader::host},
        {Hello{"0.9", "Bo", 255, std::nullopt}, Reader::host},
        {Response{Mac{1, 2, 3}}, Reader::host},
        {GiveOrder{9, Order{Giver::player(2), Buy{21, Army{100, 1, 2, 3, 4, 5, 6}}}}, Reader::host},
        {Digests{35041, {1, 2, ~uint64_t(0)}}, Reader::host},
        {Chat{"bonjour \xc3\xa0 tous"}, Reader::host},
        {Diverged{35100, {1, 2, 3}}, Reader::host},
        {Challenge{Nonce{9, 8}}, Reader::player},
        {Welcome{2, token_of(4), "0.9", {5, 6, 7}}, Reader::player},
        {Refused{"this game is full"}, Reader::player},
        {Grant{35100,
               {RecordedOrder{35102, Order{Giver::player(1), TogglePause{}}, Refusal::none},
                RecordedOrder{35090, Order{Giver::editor(), SetPlayer{3, 0}}, Refusal::none}},
               35095,
               {11, 12, 13, 14, 15, 16}},
         Reader::player},
        {Halt{35100, "country 21 (Russia) money: 12 against 13"}, Reader::player},
        {ChatLine{3, "Ann", "hi"}, Reader::player},
        {Players{{{1, "Ann", PlayerState::playing, 0}, {2, "Bo", PlayerState::dropped, 40}}},
         Reader::player},
        {End{38690}, Reader::player},
        {Seats{SeatTable{{Seat{1, "Ann", {2, 7}, std::nullopt},
                          Seat{4, "Bj\xc3\xb8rn", {}, TokenHash{9, 8, 7}}},
                         uint16_t(1u << 4),
                         200}},
         Reader::player},
        {TakeGroup{4}, Reader::host},
        {TakeGroup{255}, Reader::host},
        {Lobby{{{3, 1}, {5, 0}, {7, 2}}, 0x006, true}, Reader::player},
        {Lobby{{}, 0, false}, Reader::player},
    };
    for (const auto& [message, reader] : rows) {
        const Bytes frame = encode_message(message);
        FrameReader in(reader);
        std::string error;
        // A byte at a time: a frame gathers across reads.
        for (const uint8_t b : frame) ASSERT_TRUE(in.feed(std::span(&b, 1), error)) << error;
        // The loop fed one complete frame, so one message is due here and the next call must give
        // nothing.
        const auto back = in.next();
        ASSERT_TRUE(back) << in.error();
        EXPECT_EQ(*back, message) << "kind " << message.index();
        EXPECT_FALSE(in.next());
    }
}

// Builds a frame by hand, for kinds and fields that encode_message would not produce. The length
// is one more than the fields because it counts the kind: frame_of(99, {}) gives 1, 0, 0, 0, 99.
Bytes frame_of(uint8_t kind, Bytes fields) {
    const auto length = uint32_t(fields.size() + 1);
    Bytes out{uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24),
              kind};
    for (const uint8_t b : fields) out.push_back(b);
    return out;
}

// Encoding does not vet the text: a control character goes into the frame, and it is the reading
// side that must refuse it.
Bytes chat_frame(const std::string& text) {
    return encode_message(Chat{text});
}

// What a host must refuse from a player, and a word of why.
struct Malformed {
    const char* what;
    Bytes bytes;
    // A fragment looked for inside the reader's error, so the rest of the wording may change
    // freely.
    const char* reason;
};

TEST(NetMessageTest, MalformedMessagesAreRefusedWithAReason) {
    Bytes long_chat = chat_frame("x");
    // Index 5 is the first byte after the four length bytes and the kind.
    long_chat[5] = 201;  // the text's length above the chat's bound
    // The literal is split because a hex escape takes as many hex digits as follow: "\x07b" would
    // be the single character 0x7b, a printable brace, and the row would test nothing.
    Bytes control = chat_frame("a\x07" "b");
    Bytes oversized = frame_of(5, {});
    // Low byte first, this announces 0x7fffffff, or 2147483647 bytes.
    oversized[0] = 0xff, oversized[1] = 0xff, oversized[2] = 0xff, oversized[3] = 0x7f;
    Bytes truncated = encode_message(Digests{35041, {1, 2, 3}});
    truncated.resize(truncated.size() - 3);
    // The length is restated to match the shortened frame, leaving out its own four bytes. With
    // the old length the reader would wait for three more bytes instead of finding that the fields
    // end too soon.
    truncated[0] = uint8_t(truncated.size() - 4);
    Bytes stamped = encode_message(GiveOrder{1, Order{Giver::player(1), Pause{}}});
    stamped[9] = 2;  // the order's day: only the host stamps it
    Bytes bad_token = encode_message(Hello{"v", "Ann", 1, std::nullopt});
    // With no token the presence byte is the last of the frame, and 2 is neither absent nor
    // present.
    bad_token.back() = 2;
    const std::vector<Malformed> rows{
        {"an oversized length", oversized, "above its bound"},
        {"a lobby from a player", encode_message(Lobby{}), "never takes"},

        {"a kind from the host, sent by a player", encode_message(End{3}), "never takes"},
        {"a kind that does not exist", frame_of(99, {}), "never takes"},
        {"a kind of zero", frame_of(0, {}), "never takes"},
        {"a text over its bound", long_chat, "above its bound"},
        {"a control character in a chat line", control, "plain"},
        {"a bad presence byte", bad_token, "presence"},
        {"an order with a day", stamped, "stamps"},
        {"an order with a figure that is not a number",
         encode_message(GiveOrder{1, Order{Giver::player(1),
                                           SetOrders{38, std::nan(""), std::nullopt, std::nullopt}}}),
         "not a number"},
        {"a message cut short", truncated, "ends inside"},
        {"an empty frame", Bytes{0, 0, 0, 0, 5}, "above its bound"},
        {"a player's order with bytes after it",
         [] {
             Bytes b = encode_message(GiveOrder{1, Order{Giver::player(1), Pause{}}});
             b.push_back(0);
             // The length must take in the added byte, or the reader would take it for the start
             // of another frame.
             b[0] = uint8_t(b.size() - 4);
             return b;
         }(),
         "left"},
    };
    for (const Malformed& row : rows) {
        FrameReader in(Reader::host);
        std::string error;
        // Some rows fail here, on the length or the kind, and others in next(), on the contents.
        // Both ways must leave the reader failed with its reason in error(), so the checks below
        // serve either.
        const bool fed = in.feed(row.bytes, error);
        if (fed) {
            EXPECT_FALSE(in.next()) << row.what;
        }
        EXPECT_TRUE(in.failed()) << row.what;
        EXPECT_NE(in.error().find(row.reason), std::string::npos) << row.what << ": " << in.error();
    }
}

// The seats a host sends are checked as a save's are.
TEST(NetMessageTest, ASeatsTableThatIsNotSoundIsRefused) {
    // The second seat has a hash, even if all zeros, so that its presence byte and 32 hash bytes
    // close the encoded frame.
    const SeatTable sound{{Seat{1, "Ann", {2}, std::nullopt}, Seat{2, "Bo", {3}, TokenHash{}}},
                          every_clock_player,
                          64};
    // Edits a fresh copy each time, so a row carries one fault and the reason found belongs to it.
    const auto edited = [&](const std::function<void(SeatTable&)>& edit) {
        SeatTable t = sound;
        edit(t);
        return encode_message(Seats{t});
    };
    // The frame's byte of the second seat's hash presence, at its end.
    Bytes presence = encode_message(Seats{sound});
    // Counting back from the end: 32 bytes of hash, then the presence byte, 33 in all.
    presence[presence.size() - 33] = 2;
    Bytes over = edited([](SeatTable& t) { t.clock_players = 1; });
    // Bytes 5 and 6 are the low bytes of the clock players, one bit for each player number. Byte 5
    // is already 1 from the edit, so 4 here makes 0x0401, and its bit 10 stands for a player
    // beyond 8.
    over[6] = 0x04;  // clock players 0x401: a player 10
    const std::vector<std::pair<Bytes, const char*>> rows{
        {edited([](SeatTable& t) { t.seats[1].player = 0; }), "not a player 1 to 8"},
        {edited([](SeatTable& t) { t.seats[1].player = 1; }), "rising order"},
        {edited([](SeatTable& t) { t.seats[1].groups = {2}; }), "leads group 2"},
        {edited([](SeatTable& t) { t.seats[0].name = "A\nB"; }), "not plain UTF-8"},
        {edited([](SeatTable& t) { t.window_days = 0; }), "window of 0 days"},
        {edited([](SeatTable& t) { t.seats.clear(); }), "holds 0 seats"},
        {over, "clock players are out of range"},
        {presence, "neither 0 nor 1"},
    };
    for (const auto& [bytes, reason] : rows) {
        FrameReader in(Reader::player);
        std::string error;
        // The length and kind are in order, so feed() accepts the frame and the unsound table
        // shows up in next().
        ASSERT_TRUE(in.feed(bytes, error)) << error;
        EXPECT_FALSE(in.next()) << reason;
        EXPECT_NE(in.error().find(reason), std::string::npos) << in.error();
    }
    // A host never takes one from a player.
    FrameReader host(Reader::host);
    std::string error;
    // Here the kind itself is wrong for the reader, so feed() refuses without looking at the
    // table.
    EXPECT_FALSE(host.feed(encode_message(Seats{sound}), error));
    EXPECT_NE(error.find("never takes"), std::string::npos) << error;
}

// What a player must refuse from the host in the lobby's messages.
TEST(NetMessageTest, MalformedLobbiesAreRefusedWithAReason) {
    // Takes the kind from a real frame, so that renumbering the kinds does not break the rows
    // below.
    const uint8_t kind = encode_message(Lobby{})[4];
    // The fields are a seat count, a group and a player for each seat, four bytes of clock bits
    // with the low byte first, and the start byte. The lone count of 9 must be refused as too many
    // before the missing seats are noticed.
    const auto lobby = [kind](Bytes fields) { return frame_of(kind, std::move(fields)); };
    const std::vector<Malformed> rows{
        {"a group handed out twice", lobby({2, 3, 1, 3, 2, 6, 0, 0, 0, 0}), "twice"},
        {"a seat's player above 8", lobby({1, 3, 9, 6, 0, 0, 0, 0}), "not 0 to 8"},
        {"more than 8 seats", lobby({9}), "more than 8"},
        {"the computer allowed the clock", lobby({0, 1, 0, 0, 0, 0}), "no player"},
        {"a start byte of 2", lobby({0, 6, 0, 0, 0, 2}), "neither 0 nor 1"},
        {"a lobby cut short", lobby({1, 3}), "ends inside"},
        {"a group asked for, sent by the host", encode_message(TakeGroup{3}), "never takes"},
    };
    for (const Malformed& row : rows) {
        FrameReader in(Reader::player);
        std::string error;
        if (in.feed(row.bytes, error)) {
            EXPECT_FALSE(in.next()) << row.what;
        }
        EXPECT_TRUE(in.failed()) << row.what;
        EXPECT_NE(in.error().find(row.reason), std::string::npos) << row.what << ": " << in.error();
    }
}

TEST(NetMessageTest, AnOversizedLengthIsRefusedBeforeItsBodyIsKept) {
    FrameReader in(Reader::host);
    std::string error;
    // A chat frame announcing a megabyte: refused with its header alone.
    const Bytes header{0x00, 0x00, 0x10, 0x00, 5};
    EXPECT_FALSE(in.feed(header, error));
    EXPECT_NE(error.find("above its bound"), std::string::npos);
    // Whatever follows is refused too.
    const Bytes rest(100, 'a');
    // A refusal is final: the reader does not look for a new frame in later bytes.
    EXPECT_FALSE(in.feed(rest, error));
}

TEST(NetMessageTest, FramesSplitAndJoinedAcrossReadsAllComeOut) {
    Bytes stream;
    for (int i = 0; i < 50; ++i) {
        const Bytes f = encode_message(Chat{"line " + std::to_string(i)});
        stream.insert(stream.end(), f.begin(), f.end());
    }
    FrameReader in(Reader::host);
    std::string error;
    std::vector<std::string> got;
    // The frames are longer than seven bytes, so each is split over several reads, and a read may
    // hold the end of one frame and the start of the next. The last read takes what is left.
    for (size_t at = 0; at < stream.size(); at += 7) {
        ASSERT_TRUE(in.feed(std::span(stream).subspan(at, std::min<size_t>(7, stream.size() - at)),
                            error));
        while (auto m = in.next()) got.push_back(std::get<Chat>(*m).text);
    }
    // Stops the test on a wrong count, since the next line indexes the fiftieth entry.
    ASSERT_EQ(got.size(), 50u);
    EXPECT_EQ(got[49], "line 49");
}

}  // namespace
}  // namespace kestrova::net
