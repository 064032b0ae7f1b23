// The whole game's log in saved games, and the archive's versions.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <map>

#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "save/save_support.h"

namespace kestrova {
namespace {

// About 1 200 entries a year, as a busy game writes, every kind and some
// without one, with texts of the usual kinds and lengths.
void record_years(Chronicle& chronicle, int32_t first_year, int32_t last_year,
                  std::map<int32_t, std::array<uint32_t, event_kinds + 1>>& counts) {
    const char* names[] = {"France",  "Burkina Faso",   "Southern Korea", "Mongolia",
                           "Tunisia", "United Kingdom", "Japan",          "Nepal"};
    // The texts made once: twelve million of them would be made for nothing.
    std::vector<std::string> resisting, sending;
    for (int a = 0; a < 8; ++a)
        resisting.push_back(std::string(names[a]) + " attacked by resistance!");
    // 8 * 8 * 97 = 6208 texts, laid out so that sender a, target b and number k are at (a * 8 + b)
    // * 97 + k. The lookup below relies on this order of the loops.
    for (int a = 0; a < 8; ++a)
        for (int b = 0; b < 8; ++b)
            for (int k = 0; k < 97; ++k)
                sending.push_back(std::string(names[a]) + " sending troops to " + names[b] + " " +
                                  std::to_string(k));
    // Runs on across the years instead of starting again, so the mix of kinds and texts differs
    // from year to year. Ten thousand years bring it to 12 000 000, and even times 7 that fits in
    // 32 bits.
    uint32_t n = 0;
    for (int32_t y = first_year; y <= last_year; ++y)
        for (int i = 0; i < 1200; ++i, ++n) {
            // One value more than there are kinds: event_kinds itself stands for an entry without
            // a kind, here and as the last slot of the counts.
            const size_t kind = (n * 7 + uint32_t(y)) % (event_kinds + 1);
            const uint32_t a = n % 8, b = (n / 8 + 3) % 8;
            // 1200 entries at 100 a month give months 1 to 12. The days stay within 1 to 28, valid
            // in any month, but start again at 1 after 28, so entries of one month are not in the
            // order of their days.
            const auto month = int8_t(1 + i / 100);
            const auto day_of_month = int8_t(1 + i % 28);
            if (kind == event_kinds) {
                chronicle.record_text(y, month, day_of_month, resisting[a]);
            } else {
                Event e;
                e.year = y;
                e.month = month;
                e.day_of_month = day_of_month;
                e.kind = EventKind(kind);
                // From 2 to 151, which fits in the eight bits.
                e.country = uint8_t(2 + n % 150);
                e.other = uint8_t(2 + (n / 3) % 150);
                e.group = uint8_t(n % 10);
                // A repelled attack is recorded with an empty text, so that case goes through the
                // save too. For the rest, n = 9 gives a = 1 and b = 4, hence index 12 * 97 + 9 =
                // 1173: "Burkina Faso sending troops to Tunisia 9".
                chronicle.record(e, kind == size_t(EventKind::attack_repelled)
                                        ? std::string_view()
                                        : std::string_view(sending[(a * 8 + b) * 97 + n % 97]));
            }
            // The map makes a year's row of zeros on first use. These counts are the only record
            // of what the folded years held, kept apart from the chronicle under test.
            counts[y][kind] += 1;
        }
}

TEST(ChronicleSaveTest, TenThousandYearsSaveAndLoadTheirNewestThousandWhole) {
    auto game = game_on_map();
    game->warp();
    Chronicle& chronicle = game->world.today.chronicle;
    // Whatever is in the log already would not be in counts and would upset the totals.
    chronicle.clear();
    std::map<int32_t, std::array<uint32_t, event_kinds + 1>> counts;
    record_years(chronicle, 2066, 2066 + 9999, counts);
    // Counts all that was ever recorded, folded entries included, so it is larger than size().
    ASSERT_EQ(chronicle.recorded(), 12000000u);

    std::string error;
    const auto bytes = save_game_bytes(game->world, error);
    ASSERT_TRUE(bytes) << error;
    EXPECT_LE(bytes->size(), max_save_file_bytes);
    RecordProperty("file_bytes", std::to_string(bytes->size()));
    // A separate game, so that nothing compared below can be left over from the one that was
    // saved.
    auto loaded = game_on_map(3);
    ASSERT_TRUE(load_game_bytes(*bytes, loaded->world, error)) << error;
    const Chronicle& back = loaded->world.today.chronicle;

    // The newest 1 000 years whole, every entry as it was recorded.
    const int32_t newest = 2066 + 9999;
    // At least the kept years; the log may hold some more that are not folded yet, so the oldest
    // year is only bounded. With newest at 12065 and 1000 years kept, it has to be 11066 or
    // earlier.
    ASSERT_GE(back.size(), size_t(Chronicle::kept_years) * 1200);
    ASSERT_EQ(back.size(), chronicle.size());
    EXPECT_LE(back.entry(0).event.year, newest - Chronicle::kept_years + 1);
    EXPECT_EQ(back.entry(back.size() - 1).event.year, newest);
    // Samples the log, as comparing more than a million entries one by one would be slow. 997
    // shares no factor with the 1200 entries of a year, so the samples fall on different places in
    // the year.
    for (size_t i = 0; i < back.size(); i += 997) {
        ASSERT_EQ(back.entry(i).event, chronicle.entry(i).event) << i;
        ASSERT_EQ(back.entry(i).has_kind, chronicle.entry(i).has_kind) << i;
        ASSERT_EQ(back.text(i), chronicle.text(i)) << i;
    }
    // The rest folded, one row a year with its counts by kind.
    const auto& rows = back.folded_years();
    // One row for each year from 2066 up to the one before the oldest whole entry. If that entry
    // is of 11066, there are 9000 rows, with no gap and no year both folded and whole.
    ASSERT_EQ(rows.size(), size_t(back.entry(0).event.year - 2066));
    for (size_t r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].year, 2066 + int32_t(r));
        ASSERT_EQ(rows[r].counts, counts[rows[r].year]) << "year " << rows[r].year;
    }
    EXPECT_EQ(back.recorded(), chronicle.recorded());
}

// Turns an archive of today into one of the first kind: no version field, no chronicle, and the
// log as one plain string. It works on a copy, so the caller's archive stays as it was. Leaving
// out the version is what marks the first archive; a written version 1 is refused.
Message v1_of(const Message& game, const std::string& log) {
    Message old = game;
    old.fields.erase("archive_version");
    old.fields.erase("chronicle");
    // Nor had it a record.
    for (const char* name : {"record", "record.version", "record.start", "record.start_digest"})
        old.fields.erase(name);
    old.add_string("log", log);
    return old;
}

TEST(ChronicleSaveTest, AGameOfTheFirstArchiveLoadsItsLogWithoutKinds) {
    auto game = game_on_map();
    game->warp();
    game->start();
    game->play(40, 1);
    // The old log starts a dated entry with the date and two tabs, and a further entry of the same
    // day with four tabs and no date. The third entry must therefore take its day, February 3,
    // from the line before it.
    const Message old = v1_of(*archive_game(game->world),
                              "\nJanuary 1, 2066  \t\tThe day it all started...\nFebruary 3, "
                              "2066  \t\tSpain attacking Burkina Faso\n\t\t\t\tNepal attacked "
                              "by resistance!");
    auto loaded = game_on_map(3);
    std::string error;
    ASSERT_TRUE(restore_game(old, loaded->world, error)) << error;
    EXPECT_EQ(chronicle_lines(loaded->world.today.chronicle),
              (std::vector<std::string>{"2066-1-1 - The day it all started...",
                                        "2066-2-3 - Spain attacking Burkina Faso",
                                        "2066-2-3 - Nepal attacked by resistance!"}));
    EXPECT_EQ(json_of(loaded->world), json_of(game->world));
}

// The mailbox a saved game carries: of the first archive, its reports had not
// reached the saved log and join it at the load, once, under the save's day;
// of the chronicle's archive, they are in the saved log already.
TEST(ChronicleSaveTest, ASavedMailboxReachesTheLogOnce) {
    auto game = game_on_map();
    game->warp();
    game->start();
    game->play(40, 1);
    day& today = game->world.today;
    // Without leading zeros, the form in which chronicle_lines gives a date. It is taken now
    // because only the loaded games are played on, not this one.
    const std::string saved_day = std::to_string(today.year) + "-" + std::to_string(today.month) +
                                  "-" + std::to_string(today.day_of_month);
    // Put straight into the mailbox, so these reports never went into this game's log. That is why
    // the chronicle's archive expects 0: any copy found there would have been added by the load.
    today.history = "Mailbox one\n\t\t\t\tMailbox two";
    const auto count_of = [](const Chronicle& c, std::string_view text) {
        int n = 0;
        for (size_t i = 0; i < c.size(); ++i) n += c.text(i) == text ? 1 : 0;
        return n;
    };
    struct Case {
        const char* archive;
        bool first;
        int expected;
    };
    // The same world is archived for both, so only the form of the archive decides whether the
    // mailbox is added to the log.
    for (const Case& k : {Case{"first", true, 1}, Case{"chronicle", false, 0}}) {
        SCOPED_TRACE(k.archive);
        const Message saved = *archive_game(game->world);
        const Message old =
            k.first ? v1_of(saved, "\nJanuary 1, 2066  \t\tThe day it all started...") : saved;
        auto loaded = game_on_map(3);
        std::string error;
        ASSERT_TRUE(restore_game(old, loaded->world, error)) << error;
        // A reference, so the counts taken after play() see the log as it is by then.
        const Chronicle& log = loaded->world.today.chronicle;
        if (k.first) {
            const std::vector<std::string> lines = chronicle_lines(log);
            // Stops here if there are fewer than two lines, since end() - 2 would then point
            // before the beginning.
            ASSERT_GE(lines.size(), 2u);
            EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
                      (std::vector<std::string>{saved_day + " - Mailbox one",
                                                saved_day + " - Mailbox two"}));
        }
        // Playing on is when a mailbox still holding the reports could put them in the log a
        // second time. The counts must stay as expected and the mailbox must end up empty.
        loaded->play(3, 1);
        EXPECT_EQ(count_of(log, "Mailbox one"), k.expected);
        EXPECT_EQ(count_of(log, "Mailbox two"), k.expected);
        EXPECT_EQ(loaded->world.today.history, day::history_empty);
    }
}

// One way to spoil a sound archive: edit changes a copy of it, and reason is a part of the error
// that must come back.
struct VersionCase {
    const char* name;
    std::function<void(Message&)> edit;
    std::string reason;
};

TEST(ChronicleSaveTest, ArchiveVersionsTheGameCannotReadAreRefused) {
    auto game = game_on_map();
    game->warp();
    const Message sound = *archive_game(game->world);
    EXPECT_EQ(*sound.find<int32_t>("archive_version"), game_archive_version);
    // Several reasons spell out the highest readable version, 5, so they have to change together
    // with game_archive_version. Written versions begin at 2, because the first archive had no
    // such field.
    const VersionCase cases[] = {
        {"Newer", [](Message& g) { g.add_int32("archive_version", game_archive_version + 1); },
         "This game was saved by a newer Kestrova (archive version 6; this one reads up to 5)."},
        // A newer file may hold anything: its version is named before its fields.
        {"NewerWithFieldsOfItsOwn",
         [](Message& g) {
             g.add_int32("archive_version", 1000);
             g.fields.erase("picture");
             g.add_string("weather", "rain");
         },
         "(archive version 1000; this one reads up to 5)"},
        {"VersionOneWritten", [](Message& g) { g.add_int32("archive_version", 1); },
         "archive_version 1 is outside 2.."},
        {"VersionNotANumber", [](Message& g) { g.add_string("archive_version", "2"); },
         "archive_version is not of type int32"},
        {"ChronicleMissing", [](Message& g) { g.fields.erase("chronicle"); },
         "chronicle is missing"},
        {"ChronicleDamaged",
         [](Message& g) {
             g.add_bytes("chronicle", Message::Bytes{1, 0, 0, 0, 0, 0, 0, 0, 9});
         },
         "chronicle is not sound compressed data"},
        {"LogBesideTheChronicle", [](Message& g) { g.add_string("log", "x"); },
         "unexpected field log"},
        {"ChronicleInAFirstArchive",
         [](Message& g) {
             // Without its version the archive is taken for one of the first kind. The log added
             // here belongs to that kind, which leaves the chronicle as the field that does not.
             g.fields.erase("archive_version");
             g.add_string("log", "x");
         },
         "unexpected field chronicle"},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Message edited = sound;
        c.edit(edited);
        // Loads over a game with a state of its own, so a load that failed halfway would show as a
        // changed fingerprint.
        auto running = game_on_map(5);
        running->warp();
        const std::string before = fingerprint(running->world);
        std::string error;
        EXPECT_FALSE(load_game_bytes(*flatten(edited), running->world, error));
        // Looks for a part of the message only, so the table need not repeat the wording around
        // it.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(fingerprint(running->world), before);
    }
}

// A file of a newer archive names both versions to whoever loads it by name.
TEST(ChronicleSaveTest, ANewerFileIsRefusedWithItsVersion) {
    auto game = game_on_map();
    game->warp();
    Message newer = *archive_game(game->world);
    newer.add_int32("archive_version", 7);
    const std::string path = testing::TempDir() + "kestrova_newer.kestrova";
    const auto bytes = *flatten(newer);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is read below.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::string error;
    // Starts at 0, so the 7 can only come from the refused file: the version is handed back even
    // though the call fails.
    int32_t version = 0;
    EXPECT_FALSE(stage_game_file(path, game->world, error, &version));
    EXPECT_EQ(version, 7);
    // Compared whole, unlike in the test above, because here the path in quotes has to stand
    // before the reason.
    EXPECT_EQ(error, "'" + path +
                         "': This game was saved by a newer Kestrova (archive version 7; this "
                         "one reads up to 5).");
    std::remove(path.c_str());
}

}  // namespace
}  // namespace kestrova
