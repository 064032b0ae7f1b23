/*
 * Packs a Chronicle into compressed bytes, unpacks it again, and turns the plain text of older
 * logs into entries. Comparisons go through described(), which flattens a chronicle into one
 * string, so a mismatch prints as readable text. Packed builds the uncompressed layout field by
 * field, and compressed() puts a length of the caller's choice in front of the compressed stream.
 * damages() pairs such bytes with a piece of the expected error, and one test runs them against a
 * chronicle that must stay as it was.
 */
#include "world/chronicle_archive.h"
#include "world/compressed_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrova {
namespace {

// Country, other, group and politic get different values, so two of them swapped on the way would
// show in described(). 200 does not fit a signed byte, and would come back negative if read as
// one.
Event event_of(int32_t year, int8_t month, int8_t day, EventKind kind) {
    Event e;
    e.year = year;
    e.month = month;
    e.day_of_month = day;
    e.kind = kind;
    e.country = 4;
    e.other = 200;
    e.group = 6;
    e.other_group = no_index;
    e.politic = 3;
    return e;
}

// Every field of every entry and row, to compare two chronicles.
std::string described(const Chronicle& c) {
    std::string out;
    for (const auto& row : c.folded_years()) {
        out += "folded " + std::to_string(row.year);
        for (const uint32_t n : row.counts) out += " " + std::to_string(n);
        out += "\n";
    }
    for (size_t i = 0; i < c.size(); ++i) {
        const auto& entry = c.entry(i);
        const Event& e = entry.event;
        out += std::to_string(e.year) + "/" + std::to_string(e.month) + "/" +
               std::to_string(e.day_of_month) + " ";
        // An entry without a kind prints "-" for the kind and the five indexes together, so its
        // indexes take no part in a comparison.
        if (entry.has_kind) {
            out += std::string(event_kind_name(e.kind));
            for (const int k :
                 {int(e.country), int(e.other), int(e.group), int(e.other_group), int(e.politic)})
                out += " " + std::to_string(k);
        } else {
            out += "-";
        }
        // The brackets keep an empty text visible, as "[]", and show where a text with line breaks
        // ends.
        out += " [" + std::string(c.text(i)) + "]\n";
    }
    return out;
}

TEST(ChronicleArchiveTest, EverythingComesBack) {
    Chronicle c;
    // 1024 entries, one a year. Adding 3 keeps the number at 0 or above before the cast to size_t:
    // year -3 gets kind 0, year -2 kind 1, and so on round the list.
    for (int32_t y = -3; y <= 1020; ++y)  // years before 0 and folded years too
        c.record(event_of(y, 2, 28, EventKind(size_t(y + 3) % event_kinds)), "same text");
    // The length is given because a string made from the bare literal would end at the NUL, after
    // five characters instead of twelve.
    c.record_text(1020, 12, 31, std::string("with \0 a NUL", 12));
    c.record(event_of(1020, 12, 31, EventKind::nuclear_strike), "");
    c.record(event_of(1020, 12, 31, EventKind::game_end), "Somebody CONQUERED\n\nGAME OVER");
    // Without a folded year the round trip would say nothing about the rows that precede the texts
    // and entries in the packed form.
    ASSERT_FALSE(c.folded_years().empty());
    std::string error;
    const auto bytes = pack_chronicle(c, error);
    ASSERT_TRUE(bytes) << error;
    // Compressed, and a text met a thousand times is stored once.
    EXPECT_LT(bytes->size(), c.size() * 4);
    Chronicle back;
    ASSERT_TRUE(unpack_chronicle(*bytes, back, error)) << error;
    EXPECT_EQ(described(back), described(c));
    // described() leaves recorded() out, so it needs its own comparison.
    EXPECT_EQ(back.recorded(), c.recorded());
}

// The packed form written by hand, to damage it one field at a time.
class Packed {
public:
    // Seven bits a byte, lowest first, with the high bit set while more bytes follow: 300 becomes
    // AC 02. Zero still takes one byte.
    Packed& number(uint64_t v) {
        while (v >= 0x80) {
            bytes_.push_back(char(uint8_t(v) | 0x80));
            v >>= 7;
        }
        bytes_.push_back(char(v));
        return *this;
    }
    // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3. The shift by 63 gives all ones for a negative value, which flips the
    // doubled bits.
    Packed& signed_number(int64_t v) { return number((uint64_t(v) << 1) ^ uint64_t(v >> 63)); }
    // One raw byte, for fields of fixed width. Through number() a 255 would take two bytes and
    // shift whatever follows.
    Packed& byte(uint8_t v) {
        bytes_.push_back(char(v));
        return *this;
    }
    // The length goes first and no terminator follows, so a text may hold NULs.
    Packed& text(const std::string& t) {
        number(t.size());
        bytes_ += t;
        return *this;
    }
    const std::string& plain() const { return bytes_; }

private:
    std::string bytes_;
};

// The claimed length is separate from the real one so that a case can lie about it. It overwrites
// the first eight bytes, lowest byte first: 300 is stored as 2C 01 and six zeros.
Message::Bytes compressed(const std::string& plain, uint64_t claimed) {
    auto out =
        compress_fast(std::span(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()), 8);
    EXPECT_TRUE(out.has_value());
    // The ASSERT macros need a function returning void, so the failure is only noted above and an
    // empty result keeps the code below from reading an absent value.
    if (!out) return {};
    for (int k = 0; k < 8; ++k) (*out)[size_t(k)] = uint8_t(claimed >> (8 * k));
    return *out;
}
Message::Bytes compressed(const Packed& p) {
    return compressed(p.plain(), p.plain().size());
}

// No folded row, one text, one entry of 2066-03-04 of the given kind byte.
Packed one_entry(uint8_t month, uint8_t day, uint8_t kind, uint64_t text = 0) {
    Packed p;
    // The order is the number of folded rows, the number of texts, each text, the number of
    // entries, then the entries. A year is stored as the difference from the year before it, and
    // the first one counts from 0, so 2066 goes in whole.
    p.number(0).number(1).text("hello").number(1).signed_number(2066).byte(month).byte(day).byte(
        kind);
    // Kind 255 marks an entry without a kind, which has no index bytes at all. Otherwise five
    // follow: country, other, group, other group and politic.
    if (kind != 255) p.byte(1).byte(2).byte(3).byte(4).byte(5);
    p.number(text);
    return p;
}

TEST(ChronicleArchiveTest, TheHandWrittenFormReads) {
    Chronicle c;
    std::string error;
    ASSERT_TRUE(unpack_chronicle(compressed(one_entry(3, 4, 9)), c, error)) << error;
    EXPECT_EQ(described(c), "2066/3/4 conquered 1 2 3 4 5 [hello]\n");
    // The same chronicle is used again: unpacking replaces what it held, so the first entry must
    // be gone from the description.
    ASSERT_TRUE(unpack_chronicle(compressed(one_entry(2, 28, 255)), c, error)) << error;
    EXPECT_EQ(described(c), "2066/2/28 - [hello]\n");
}

// The reason is a part of the error message, not the whole of it, and the name tells the cases
// apart in a failure.
struct Damage {
    const char* name;
    Message::Bytes bytes;
    std::string reason;
};

std::vector<Damage> damages() {
    const Message::Bytes sound = compressed(one_entry(3, 4, 9));
    Message::Bytes cut_stream(sound.begin(), sound.end() - 3);
    Message::Bytes trailing = sound;
    trailing.push_back(0);
    Message::Bytes flipped = sound;
    // Index 12 lies past the eight length bytes, so the changed bit is in the compressed stream
    // and the length stays right.
    flipped[12] ^= 0x40;
    Packed folded_backwards;
    // A folded row is a year difference and event_kinds + 1 counts, hence the <= in the loops. The
    // second row's -1 puts it at year 99, after 100.
    folded_backwards.number(2).signed_number(100);
    for (size_t k = 0; k <= event_kinds; ++k) folded_backwards.number(1);
    folded_backwards.signed_number(-1);
    for (size_t k = 0; k <= event_kinds; ++k) folded_backwards.number(1);
    folded_backwards.number(0).number(0);
    // 2^40 entries with no byte left. The count must be refused against the bytes that remain,
    // before room is made for it.
    Packed huge_count = Packed().number(0).number(0).number(uint64_t(1) << 40);
    Packed text_past_end = Packed().number(0).number(1).number(50).byte('x');
    Packed extra = one_entry(3, 4, 9);
    extra.byte(0);
    Packed too_many_folded = Packed().number(1000);
    // Entries naming one text of the longest length, one more than the
    // chronicle's text holds: refused at that entry.
    const size_t texts_held = max_chronicle_text_bytes / Chronicle::max_text_bytes;
    // The text is stored once, yet its length counts again for each entry that names it. Entries 0
    // to texts_held - 1 fit, and entry texts_held is the one refused.
    Packed much_text = Packed().number(0).number(1).text(std::string(Chronicle::max_text_bytes, 't'));
    much_text.number(texts_held + 1);
    for (size_t i = 0; i <= texts_held; ++i)
        much_text.signed_number(i == 0 ? 2066 : 0).byte(1).byte(1).byte(255).number(0);
    Packed long_text = Packed().number(0).number(1).text(std::string(Chronicle::max_text_bytes + 1, 't'));
    Packed two_texts = Packed().number(0).number(2).text("a").text("b").number(1);
    two_texts.signed_number(2066).byte(1).byte(1).byte(255).number(0);
    // Counts the bytes could hold, beyond what a game keeps: filler stands
    // for what would follow.
    const auto padded = [](Packed p, size_t filler) {
        // A count is also checked against the bytes left, so the filler must be long enough for
        // the game's own limit to be what refuses it. The smallest sizes are 5 bytes for an entry
        // without a kind, 1 for an empty text and event_kinds + 2 for a folded row.
        std::string plain = p.plain();
        plain.append(filler, '\0');
        return compressed(plain, plain.size());
    };
    const uint64_t entries_past = Chronicle::max_entries + 1;
    const uint64_t folded_past = Chronicle::max_folded_years + 1;
    // Cut to 32 bits, 2^32 would turn into year 0 and look valid, so the check has to come before
    // the narrowing.
    Packed year_too_far = Packed().number(0).number(0).number(1).signed_number(int64_t(1) << 32);
    // The sound entry is 20 bytes uncompressed, so the claims of 3 and 300 miss on either side.
    // Several other cases sit just past a limit: month 13, kind 16 where the last is 15, and text
    // 1 where the one text is number 0.
    return {
        {"EmptyField", {}, "too few for its length"},
        {"LengthPastTheBound", compressed("x", uint64_t(max_chronicle_bytes) + 1),
         "more than " + std::to_string(max_chronicle_bytes)},
        {"LengthShorterThanTheData", compressed(one_entry(3, 4, 9).plain(), 3),
         "uncompresses to more than its 3 bytes"},
        {"LengthLongerThanTheData", compressed(one_entry(3, 4, 9).plain(), 300),
         "is not 300 bytes once uncompressed"},
        {"StreamCut", cut_stream, "not sound compressed data"},
        {"BytesAfterTheStream", trailing, "holds 1 bytes after its compressed data"},
        {"StreamDamaged", flipped, "not sound compressed data"},
        {"MonthThirteen", compressed(one_entry(13, 4, 9)), "month 13 is outside 1..12"},
        {"MonthZero", compressed(one_entry(0, 4, 9)), "month 0 is outside 1..12"},
        {"FebruaryTheThirtieth", compressed(one_entry(2, 30, 9)),
         "day 30 is not a day of February"},
        {"DayZero", compressed(one_entry(5, 0, 9)), "day 0 is not a day of May"},
        {"KindPastTheList", compressed(one_entry(3, 4, 16)), "kind 16 is none of the 16"},
        {"TextNotThere", compressed(one_entry(3, 4, 9, 1)), "text 1 is not one of the 1"},
        {"FoldedYearsBackwards", compressed(folded_backwards), "does not follow 100"},
        {"CountPastWhatIsLeft", compressed(huge_count), "the number of entries 1099511627776"},
        {"FoldedRowsPastWhatIsLeft", compressed(too_many_folded), "the number of folded years"},
        {"TextPastTheEnd", compressed(text_past_end), "a text runs past the end"},
        {"EntryCut",
         compressed(Packed()
                        .number(0)
                        .number(0)
                        .number(1)
                        .signed_number(2066)
                        .byte(3)
                        .byte(4)
                        .byte(9)
                        .byte(1)),
         "a country is cut off"},
        {"BytesAfterTheEntries", compressed(extra), "1 bytes follow the entries"},
        {"YearOutsideTheCalendar", compressed(year_too_far), "outside the calendar"},
        {"TextsPastTheirBound", compressed(much_text),
         "the entries' texts come to more than " + std::to_string(max_chronicle_text_bytes) +
             " bytes by entry " + std::to_string(texts_held)},
        {"ATextLongerThanAnyTheGameWrites", compressed(long_text),
         "text 0 is 4097 bytes long, more than 4096"},
        {"MoreTextsThanEntries", compressed(two_texts), "2 texts for 1 entries"},
        {"MoreEntriesThanAGameKeeps",
         padded(Packed().number(0).number(0).number(entries_past), 5 * entries_past),
         std::to_string(entries_past) + " entries, more than the 1250000 a game keeps"},
        {"MoreTextsThanAGameKeeps",
         padded(Packed().number(0).number(entries_past), entries_past),
         std::to_string(entries_past) + " texts, more than the 1250000 a game keeps"},
        {"MoreFoldedYearsThanAGameKeeps",
         padded(Packed().number(folded_past), folded_past * (event_kinds + 2)),
         std::to_string(folded_past) + " folded years, more than the 100000 a game keeps"},
    };
}

// A refused unpack must leave its target alone, so each case starts from a chronicle with one
// entry and looks for that entry afterwards.
TEST(ChronicleArchiveTest, DamagedBytesAreRefusedWithTheirFault) {
    for (const Damage& d : damages()) {
        SCOPED_TRACE(d.name);
        Chronicle c;
        c.record_text(1, 1, 1, "kept");
        std::string error;
        EXPECT_FALSE(unpack_chronicle(d.bytes, c, error));
        EXPECT_NE(error.find(d.reason), std::string::npos) << error;
        // The size is asserted, since text(0) below needs an entry to read.
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(c.text(0), "kept");
    }
}

struct LogCase {
    const char* name;
    std::string log;
    std::string expected;  // as described()
};

// A date at the start of a line opens a report, and four tabs open another under the same date.
// Lines that do neither continue the report before them, which is how "GAME OVER" stays with its
// text after an empty line.
TEST(ChronicleArchiveTest, AnOlderLogBecomesEntriesWithoutAKind) {
    const LogCase cases[] = {
        {"AsTheDesktopWroteIt",
         "\nJanuary 1, 2066  \t\tThe day it all started...\nJanuary 2, 2066  \t\tFrance sending "
         "troops to Tunisia\n\t\t\t\tItaly sending troops to Tunisia\nFebruary 28, 2067  \t\tX",
         "2066/1/1 - [The day it all started...]\n2066/1/2 - [France sending troops to "
         "Tunisia]\n2066/1/2 - [Italy sending troops to Tunisia]\n2067/2/28 - [X]\n"},
        {"AReportOfSeveralLines",
         "\nMay 3, 2070  \t\tOne or several flavors of Dove have managed to convert the world to "
         "their ideology.\n\nGAME OVER\nMay 4, 2070  \t\tnext",
         "2070/5/3 - [One or several flavors of Dove have managed to convert the world to their "
         "ideology.\n\nGAME OVER]\n2070/5/4 - [next]\n"},
        {"TextBeforeAnyDateTakesTheFirstDate",
         "the log so far\n\t\t\t\tmore\nMarch 9, 2068  \t\tdated",
         "2068/3/9 - [the log so far]\n2068/3/9 - [more]\n2068/3/9 - [dated]\n"},
        {"NoDateAtAllTakesTheGamesDate", "the log so far\n", "2071/7/7 - [the log so far]\n"},
        {"NotADate", "\nSmarch 1, 2066  \t\tx\nJanuary 32, 2066  \t\ty",
         "2071/7/7 - [Smarch 1, 2066  \t\tx\nJanuary 32, 2066  \t\ty]\n"},
        {"YearsBeforeZero", "\nJuly 4, -12  \t\tancient", "-12/7/4 - [ancient]\n"},
        {"Empty", "", ""},
    };
    for (const LogCase& c : cases) {
        SCOPED_TRACE(c.name);
        Chronicle chronicle;
        std::string error;
        // 2071/7/7 stands in for the game's own date and may show up only where the log holds no
        // readable date. An empty log succeeds and adds nothing.
        EXPECT_TRUE(record_log_text(c.log, chronicle, 2071, 7, 7, error)) << error;
        EXPECT_EQ(described(chronicle), c.expected);
    }
}

// An older log of more reports than a chronicle holds is refused, before
// it is all made into entries.
TEST(ChronicleArchiveTest, AnOlderLogOfMoreReportsThanAChronicleHoldsIsRefused) {
    std::string log;
    // Four tabs open a report even with no text after them, so each five-byte line counts as one,
    // and the <= makes one more than the limit.
    for (size_t i = 0; i <= Chronicle::max_entries; ++i) log += "\t\t\t\t\n";
    Chronicle chronicle;
    std::string error;
    EXPECT_FALSE(record_log_text(log, chronicle, 2071, 7, 7, error));
    EXPECT_EQ(error, "the log holds more than 1250000 reports");
}

// A chronicle at its bounds (its texts exactly the most it holds) saves,
// loads and saves again: the load's bounds and the save's are the same.
TEST(ChronicleArchiveTest, AChronicleAtItsBoundsLoadsAndSavesAgain) {
    Chronicle c;
    const size_t texts = max_chronicle_text_bytes / Chronicle::max_text_bytes;
    // Just 26 different texts occur, but the limit counts each entry's text in full, so repeats
    // fill the chronicle while the packed form stays small.
    for (size_t i = 0; i < texts; ++i)
        c.record(event_of(2066, 1, 1, EventKind::attack),
                 std::string(Chronicle::max_text_bytes, char('a' + i % 26)));
    // Had a year folded already, the chronicle would no longer be at its limit and the round trip
    // would prove less.
    ASSERT_EQ(c.size(), texts);
    std::string error;
    const auto bytes = pack_chronicle(c, error);
    ASSERT_TRUE(bytes) << error;
    Chronicle back;
    ASSERT_TRUE(unpack_chronicle(*bytes, back, error)) << error;
    EXPECT_EQ(back.size(), texts);
    EXPECT_TRUE(pack_chronicle(back, error)) << error;
    // One text more and the oldest year folds: the newest is kept whole.
    c.record(event_of(2067, 1, 1, EventKind::attack), "newest");
    EXPECT_EQ(c.size(), 1u);
    EXPECT_EQ(c.folded_years().size(), 1u);
}

}  // namespace
}  // namespace kestrova
