// Saved games are untrusted bytes: every damage is refused with a reason,
// and the running world stays as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "save/save_support.h"
#include "simulation/running.h"

namespace kestrova {
namespace {

// One game played for a year, saved; and a running world to load into.
class DamagedSaveTest : public testing::Test {
protected:
    // The year is played once for the whole suite, because a test needs only its result. The
    // message is kept for edits of single fields, and its flattened bytes for damage below the
    // level of fields. Tests work on copies, so neither changes from one test to the next.
    static void SetUpTestSuite() {
        auto game = game_on_map(5);
        game->warp();
        game->start();
        game->play(365, 1);
        saved_ = new Message(*archive_game(game->world));
        bytes_ = new Message::Bytes(*flatten(*saved_));
    }
    // EditedSaveTest inherits both functions, so gtest runs them again for that suite. The
    // pointers are not reset here: the next SetUpTestSuite gives them new objects before a test
    // reads them.
    static void TearDownTestSuite() {
        delete saved_;
        delete bytes_;
    }

    // Each test gets its own running world, played for 30 days so that it has a state to lose, and
    // before_ records that state before the load is tried.
    void SetUp() override {
        running_ = game_on_map();
        running_->warp();
        running_->start();
        running_->play(30, 1);
        before_ = fingerprint(running_->world);
    }

    // Loads and expects a refusal that names the fault, the world untouched.
    void expect_refused(std::span<const uint8_t> bytes, const std::string& reason,
                        bool check_world = true) {
        // The log is compared on its own, as lines, whatever check_world says. It is taken here
        // and not in SetUp, so several refusals can be checked in one test.
        const auto log = chronicle_lines(running_->world.today.chronicle);
        std::string error;
        EXPECT_FALSE(load_game_bytes(bytes, running_->world, error));
        // The reason need only occur somewhere in the message, so a case can give just the part
        // that tells its fault from the others.
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        EXPECT_EQ(chronicle_lines(running_->world.today.chronicle), log);
        if (check_world) {
            EXPECT_EQ(fingerprint(running_->world), before_);
        }
    }

    static Message* saved_;
    static Message::Bytes* bytes_;
    std::unique_ptr<HeadlessGame> running_;
    std::string before_;
};
Message* DamagedSaveTest::saved_ = nullptr;
Message::Bytes* DamagedSaveTest::bytes_ = nullptr;

TEST_F(DamagedSaveTest, TheSoundFileLoads) {
    std::string error;
    ASSERT_TRUE(load_game_bytes(*bytes_, running_->world, error)) << error;
    EXPECT_FALSE(chronicle_lines(running_->world.today.chronicle).empty());
    // A load that succeeds must change the fingerprint. Without this, the tests that find it
    // unchanged after a refusal would prove nothing.
    EXPECT_NE(fingerprint(running_->world), before_);
}

TEST_F(DamagedSaveTest, EveryTruncationIsRefused) {
    // Runs from the empty file up to the file without its last byte.
    for (size_t n = 0; n < bytes_->size(); ++n) {
        // Declared inside the loop, so the message found not empty below was written by this load
        // and not by an earlier one.
        std::string error;
        ASSERT_FALSE(load_game_bytes(std::span(*bytes_).first(n), running_->world, error))
            << "cut at " << n;
        ASSERT_FALSE(error.empty());
        // Comparing the world at every length would be slow, so it is done at 0, 20011, 40022 and
        // so on. The check after the loop covers the lengths between, as a change made by one of
        // them would still be there.
        if (n % 20011 == 0) {
            ASSERT_EQ(fingerprint(running_->world), before_) << "cut at " << n;
        }
    }
    EXPECT_EQ(fingerprint(running_->world), before_);
}

TEST_F(DamagedSaveTest, BitFlipsAcrossTheFileAreRefused) {
    const size_t size = bytes_->size();
    // Every bit of the header, then a spread over the body.
    std::vector<size_t> bits;
    // The header's 16 bytes give bits 0 to 127.
    for (size_t b = 0; b < 16 * 8; ++b) bits.push_back(b);
    // The step grows with the file, so about 1500 places at most are tried, and the + 1 keeps it
    // above zero for a small file. The bit changes with the byte: byte 16 has its bit 0 flipped,
    // byte 217 its bit 1, as 217 % 8 is 1.
    for (size_t at = 16; at < size; at += size / 1500 + 1) bits.push_back(at * 8 + at % 8);
    // The highest bit of the last byte, which the step above may pass over.
    bits.push_back(size * 8 - 1);
    for (const size_t bit : bits) {
        auto damaged = *bytes_;
        // Undoes the split made when the list was built: bit 1737 is bit 1 of byte 217.
        damaged[bit / 8] ^= uint8_t(1u << (bit % 8));
        std::string error;
        ASSERT_FALSE(load_game_bytes(damaged, running_->world, error)) << "bit " << bit;
    }
    EXPECT_EQ(fingerprint(running_->world), before_);
}

TEST_F(DamagedSaveTest, AWrongMagicOrANewerVersionIsNamed) {
    auto damaged = *bytes_;
    damaged[0] = 'P';
    expect_refused(damaged, "wrong magic");
    // Starts again from sound bytes, because the spoiled magic would otherwise be refused first.
    damaged = *bytes_;
    // Only this byte changes and no checksum is made anew, yet the refusal must speak of the
    // version. A player with a newer file is then told so, and not that the file is damaged.
    damaged[4] = 2;
    expect_refused(damaged, "newer version of Kestrova (format 2");
}

// The calendar at the highest values accepted: 10 000 more years, at the
// longest step, never overflow a counter.
TEST_F(DamagedSaveTest, TheLatestCalendarAcceptedPlaysTenThousandYearsMore) {
    Message game = *saved_;
    const int32_t years = *game.find<int32_t>("day.years");
    game.add_int32("day.day_count", max_loaded_day_count);
    // The loader requires year to be start_year plus years, so start_year is lowered by the years
    // already played. With years at 1 it becomes max_loaded_year - 1, and the sum is exactly the
    // highest year accepted.
    game.add_int32("day.start_year", max_loaded_year - years);
    game.add_int32("day.year", max_loaded_year);
    std::string error;
    ASSERT_TRUE(load_game_bytes(*flatten(game), running_->world, error)) << error;
    day& today = running_->world.today;
    ASSERT_EQ(today.day_count, max_loaded_day_count);
    ASSERT_EQ(today.year, max_loaded_year);
    // Held in 64 bits, like the sums below, so that the test's own arithmetic cannot overflow
    // along with the counter it checks.
    int64_t new_years = 0;
    for (int64_t n = 0; n < loaded_days_ahead; ++n) {
        const int32_t before = today.years;
        today.next();
        // Adds the difference, so the count stays right whatever value years had when the game was
        // loaded.
        new_years += today.years - before;
    }
    EXPECT_GE(new_years, loaded_years_ahead);
    // Each call of next() must count one day. A 32-bit counter that wrapped would differ from this
    // 64-bit sum.
    EXPECT_EQ(int64_t(today.day_count), int64_t(max_loaded_day_count) + loaded_days_ahead);
    EXPECT_EQ(int64_t(today.year), int64_t(max_loaded_year) + new_years);
}

// Saved while a clock step was under way (-1): the loaded game's clock still
// steps, as that step would have left it.
TEST_F(DamagedSaveTest, AGameSavedDuringAStepKeepsItsClockRunning) {
    Message game = *saved_;
    // The one negative countdown that loads: -2 is refused by a case further down.
    game.add_int32("day.pulse_countdown", -1);
    game.add_int32("day.pulses_per_day", 3);
    game.add_int32("day.paused", 0);
    std::string error;
    ASSERT_TRUE(load_game_bytes(*flatten(game), running_->world, error)) << error;
    day& today = running_->world.today;
    // The load replaces -1 with pulses_per_day, the 3 set above, so the day starts with its full
    // count of pulses.
    EXPECT_EQ(today.pulse_countdown, 3);
    Running running(running_->world.countries, today);
    const int32_t first_day = today.day_count;
    // Four pulses from a countdown of 3 must bring one new day, neither none nor two.
    for (int pulse = 0; pulse < 4; ++pulse) running.Pulse();
    EXPECT_EQ(today.day_count, first_day + 1);
}

// An edit of the decoded game, flattened again with correct checksums, so
// that the checks behind them are reached.
struct EditCase {
    // Becomes the test's name, so it must be unique in the list and hold only letters, digits and
    // underscores.
    const char* name;
    // Gets a copy of the saved game, which it may change freely.
    std::function<void(Message&)> edit;
    // A part of the expected refusal, not the whole message.
    std::string reason;
};

// Found by gtest through the type's namespace; a failure then shows the case's name instead of the
// raw bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

void country(Message& game, int i, const std::function<void(Message&)>& edit) {
    edit_sub(game, "country." + std::to_string(i), edit);
}

// The edit runs long after this call returns, so the outer lambda copies its values. The inner one
// may refer to them, because it is used up while the outer one runs. The pointers stay good as
// long as they are given string literals. The value must have the field's own type, hence the
// int32_t casts in the list, or the refusal would be about the type.
EditCase country_value(const char* name, int i, const char* field, Message::Field value,
                       const char* reason) {
    return {name, [=](Message& g) { country(g, i, [&](Message& c) { c.fields[field] = value; }); },
            reason};
}

// For fields at the top level of the game: those of the day, the random generator, the log and the
// picture.
EditCase top_value(const char* name, const char* field, Message::Field value,
                   const std::string& reason) {
    return {name, [=](Message& g) { g.fields[field] = value; }, reason};
}

// A calendar field past its bound, named with the value.
EditCase past(const char* name, const char* field, int64_t value) {
    // The value is narrowed to the field's type, so it must fit in 32 bits. The message is built
    // from the same number: 11 for day.pulse_countdown expects "day.pulse_countdown 11 is
    // outside".
    return top_value(name, field, int32_t(value),
                     std::string(field) + " " + std::to_string(value) + " is outside");
}

// Kept in 64 bits to match the parameter of past, which narrows them itself.
constexpr int64_t int32_max = std::numeric_limits<int32_t>::max();
constexpr int64_t int32_min = std::numeric_limits<int32_t>::min();

// Four 16-bit numbers make the 8 bytes these fields must hold. In target and attacker -1 stands
// for no country, so links(-1, 300, -1, -1) has a single fault, at index 1.
Message::Bytes links(int16_t a, int16_t b, int16_t c, int16_t d) {
    return pack(std::array<int16_t, 4>{a, b, c, d});
}

// NaN compares false with every number, so a check written as "below the lowest or above the
// highest" would let it pass. Infinity is caught by an upper bound, but only where the field has
// one.
const double nan_value = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

// The fixture is a testing::Test already, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class EditedSaveTest : public DamagedSaveTest, public testing::WithParamInterface<EditCase> {};

TEST_P(EditedSaveTest, IsRefusedAndTheWorldStaysAsItWas) {
    // A copy, because saved_ is shared with the cases that follow.
    Message game = *saved_;
    GetParam().edit(game);
    const auto bytes = flatten(game);
    ASSERT_TRUE(bytes);
    expect_refused(*bytes, GetParam().reason);
}

// Many values lie just past a bound, such as 24.999 for a lowest of 25 or 13 for a last month of
// 12, so a bound that moved slightly would show. Others are of the right type and size but name
// something the game does not have, or disagree with another field.
INSTANTIATE_TEST_SUITE_P(
    Values, EditedSaveTest,
    testing::Values(
        country_value("MoraleAbove100", 30, "moral", 250.0, "country 30 ("),
        country_value("MoraleBelow25", 30, "moral", 24.999, "moral 24.999"),
        country_value("TechLevelNaN", 31, "tech_level", nan_value, "tech_level nan is not"),
        country_value("BirthRateInfinite", 31, "birth_rate", infinity, "birth_rate inf"),
        country_value("TaxZero", 31, "tax", 0.0, "tax 0.000000 is not"),
        country_value("ResistanceAbove100", 31, "resistance", 101.0, "resistance"),
        country_value("ResistanceDaysNegative", 31, "resistance_days", -1.0, "resistance_days"),
        country_value("EnemyTechNegative", 31, "ennemy_tech_level", -5.0, "ennemy_tech_level"),
        country_value("MoneyZero", 32, "money", int32_t(0), "money is 0"),
        country_value("NegativeInfantry", 32, "infantry", int32_t(-1), "infantry -1 is outside"),
        country_value("NegativeEnemyNukes", 32, "ennemy_nuke", int32_t(-9), "ennemy_nuke -9"),
        country_value("VictoriesPast16Bits", 32, "victory", int32_t(40000), "victory 40000"),
        country_value("TemperatureSix", 32, "temperature", int32_t(6), "temperature 6"),
        country_value("LastMonth13", 32, "last_month", int32_t(13), "last_month 13"),
        country_value("WarTwo", 32, "war", int32_t(2), "war 2"),
        country_value("BattleTurn13", 32, "battle_turn", int32_t(13), "battle_turn 13"),
        country_value("UnrestNegative", 32, "unrest_delay", int32_t(-1), "unrest_delay -1"),
        country_value("GroupNotInTheGame", 33, "group", int32_t(200),
                      "group 200 is not one of the game's groups"),
        country_value("GroupPast255", 33, "origin_group", int32_t(256), "origin_group 256"),
        country_value("AttackerGroupMissing", 33, "attacker_group", int32_t(10),
                      "attacker_group 10 is not"),
        country_value("IdOfAnotherCountry", 33, "id", int32_t(34), "id 34 is outside 33..33"),
        country_value("TargetOutOfTheTable", 34, "target", links(-1, 300, -1, -1),
                      "target[1] 300 is out of range"),
        country_value("TargetNotACountry", 34, "target", links(-1, -1, 200, -1),
                      "target[2] 200 is out of range"),
        country_value("AttackerNegative", 34, "attacker", links(-2, -1, -1, -1),
                      "attacker[0] -2 is out of range"),
        country_value("AttackerIndexZero", 34, "attacker", links(0, -1, -1, -1),
                      "attacker[0] 0 is out of range"),
        country_value("TooFewTargets", 34, "target", Message::Bytes{0xFF, 0xFF},
                      "target holds 2 bytes, not 8"),
        country_value("MoveDaysNegative", 35, "move_days", links(0, -1, 0, 0),
                      "move_days[1] -1"),
        country_value("MovingTwo", 35, "moving", Message::Bytes{0, 0, 2, 0}, "moving[2] 2"),
        country_value("SentNegative", 35, "sent",
                      pack(std::array<int32_t, 24>{0, 0, 0, 0, 0, -4}), "sent[5] -4"),
        country_value("FightingTwo", 35, "fighting", Message::Bytes(12, 2), "fighting[0] 2"),
        country_value("NameTooLong", 36, "name", std::string(256, 'n'), "name is 256 bytes"),
        country_value("NameWithNul", 36, "name", std::string("a\0b", 3), "NUL character"),
        // Names are UTF-8: the windows and the JSON show them as such.
        country_value("NameNotUtf8", 36, "name", std::string("\xff\xfe"),
                      "country 36: name is not UTF-8 text (at byte 0)"),
        country_value("NameEndsInsideASequence", 36, "name", std::string("Tunisi\xc3"),
                      "name is not UTF-8 text (at byte 6)"),
        country_value("NameOverlongSlash", 36, "name", std::string("a\xc0\xaf"),
                      "name is not UTF-8 text (at byte 1)"),
        country_value("NameSurrogate", 36, "name", std::string("\xed\xa0\x80"),
                      "name is not UTF-8 text (at byte 0)"),
        country_value("NameBeyondUnicode", 36, "name", std::string("\xf4\x90\x80\x80"),
                      "name is not UTF-8 text (at byte 0)"),
        EditCase{"GroupNameNotUtf8",
                 [](Message& g) {
                     // The five letters take bytes 0 to 4, so the fault is at byte 5: 0xE9 opens a
                     // sequence of three bytes and nothing follows it.
                     edit_sub(g, "group.3",
                              [](Message& m) { m.add_string("name", "Union\xe9"); });
                 },
                 "group 3: name is not UTF-8 text (at byte 5)"},
        EditCase{"PoliticNameNotUtf8",
                 [](Message& g) {
                     // 0x80 can only continue a sequence, so it is wrong as the first byte.
                     edit_sub(g, "politic.2",
                              [](Message& m) { m.add_string("name", "\x80Left"); });
                 },
                 "politic 2: name is not UTF-8 text (at byte 0)"},
        EditCase{"GroupFlagFileNotUtf8",
                 [](Message& g) {
                     // 0xFF occurs nowhere in UTF-8; after the four letters of "flag" it is byte
                     // 4.
                     edit_sub(g, "group.3",
                              [](Message& m) { m.add_string("flag_file", "flag\xff.png"); });
                 },
                 "group 3: flag_file is not UTF-8 text (at byte 4)"},
        country_value("ClassOfAnother", 36, "class", std::string("Group"),
                      "its class is \"Group\""),
        country_value("PopulationAsInt32", 36, "population", int32_t(5),
                      "population is not of type uint64"),
        country_value("UnknownField", 36, "zz_extra", int32_t(1), "unexpected field zz_extra"),
        EditCase{"FieldMissing",
                 [](Message& g) { country(g, 37, [](Message& c) { c.fields.erase("tax"); }); },
                 "country 37 (Morocco): tax is missing"},
        EditCase{"CountryNotAMessage",
                 [](Message& g) { g.fields["country.38"] = Message::Bytes{1, 2, 3}; },
                 "country.38: too short"},
        EditCase{"CountryOfAnotherCode",
                 [](Message& g) {
                     // The fields and the class stay those of a country; the four-letter code
                     // alone must be enough for a refusal.
                     country(g, 38, [](Message& c) { c.what = four_cc("Grup"); });
                 },
                 "country.38 is a 'Grup' message"},
        top_value("CountryOutsideTheRange", "country.200", Message::Bytes{},
                  "unexpected field country.200"),
        top_value("MonthThirteen", "day.month", int32_t(13), "day.month 13 is outside 1..12"),
        top_value("DayOfMonth32", "day.day_of_month", int32_t(32), "day.day_of_month 32"),
        top_value("MonthLengthWrong", "day.month_length", int32_t(28), "day.month_length 28"),
        top_value("YearNotStartPlusYears", "day.year", int32_t(1999), "day.year 1999 is not"),
        top_value("DayCountZero", "day.day_count", int32_t(0), "day.day_count 0"),
        // Counters the next days advance, too close to overflowing, and a
        // clock countdown that would never reach 0.
        past("DayCountAtTheLimit", "day.day_count", int32_max),
        past("DayCountOneDayPastItsBound", "day.day_count", int64_t(max_loaded_day_count) + 1),
        past("YearsAtTheLimit", "day.years", int32_max),
        past("YearsPastTheirBound", "day.years", int64_t(max_loaded_year) + 1),
        past("StartYearAtTheLimit", "day.start_year", int32_max),
        past("YearAtTheLimit", "day.year", int32_max),
        past("YearPastItsBound", "day.year", int64_t(max_loaded_year) + 1),
        past("PulseCountdownMinusTwo", "day.pulse_countdown", -2),
        past("PulseCountdownAtTheBottom", "day.pulse_countdown", int32_min),
        past("PulseCountdownLongerThanAnyDay", "day.pulse_countdown", 11),
        top_value("LevelThree", "day.level", int32_t(3), "day.level 3"),
        top_value("PausedTwo", "day.paused", int32_t(2), "day.paused 2"),
        top_value("PulsesPerDayHuge", "day.pulses_per_day", int32_t(1 << 30),
                  "day.pulses_per_day 1073741824"),
        top_value("ExtraDaysNegative", "day.extra_days_per_step", int32_t(-1),
                  "day.extra_days_per_step -1"),
        top_value("LastBeforeFirst", "day.last_country", int32_t(1), "day.last_country 1"),
        top_value("RangePast255", "day.last_group", int32_t(256), "day.last_group 256"),
        top_value("SelectedCountryMissing", "day.selected_country", int32_t(200),
                  "day.selected_country 200 is not one of the game's countries"),
        top_value("SelectedGroupMissing", "day.selected_group", int32_t(30),
                  "day.selected_group 30 is not"),
        top_value("MailboxTooLong", "day.history", std::string(65536, 'h'),
                  "day.history is 65536 bytes long"),
        top_value("RngTableShort", "rng.table", Message::Bytes(120, 0),
                  "rng.table holds 120 bytes, not 124"),
        top_value("RngTapsApart", "rng.front", int32_t(10), "not a state of the game's random"),
        top_value("RngTapPast30", "rng.rear", int32_t(31), "rng.rear 31 is outside 0..30"),
        top_value("ChronicleNotBytes", "chronicle", int32_t(1), "chronicle is not of type bytes"),
        EditCase{"LogOfAnOlderArchiveNotAString",
                 [](Message& g) {
                     // Without these two fields the game is read as one of an older archive, whose
                     // log is a single text under "log". The number put there then has the wrong
                     // type.
                     g.fields.erase("archive_version");
                     g.fields.erase("chronicle");
                     g.add_int32("log", 1);
                 },
                 "log is not of type string"},
        top_value("PictureMissingItsData", "picture", Message::Bytes{}, "picture: too short"),
        EditCase{"PictureOfAnotherSize",
                 [](Message& g) {
                     // The picture stays a well-formed message, so what is refused is its size,
                     // 100 x 100 instead of 321 x 201.
                     edit_sub(g, "picture",
                              [](Message& p) { p.add_rect("frame", Rect{0, 0, 100, 100}); });
                 },
                 "not the blank 321 x 201 picture"},
        EditCase{"GroupFlagRelativePathOutOfTheDataFolder",
                 [](Message& g) {
                     // A flag file is either a bare file name or an absolute path. A relative path
                     // with folders in it is neither, and the refusal quotes it whole.
                     edit_sub(g, "group.3", [](Message& m) {
                         m.add_string("flag_file", "../../../etc/passwd");
                     });
                 },
                 "group 3: flag_file \"../../../etc/passwd\" is neither a file name nor an absolute path"},
        EditCase{"GroupFlagDotDot",
                 [](Message& g) {
                     // Has no slash, so looking for separators would not catch it, yet it names a
                     // folder and not a file.
                     edit_sub(g, "group.3", [](Message& m) { m.add_string("flag_file", ".."); });
                 },
                 "is neither a file name nor an absolute path"},
        EditCase{"GroupPlayerNine",
                 [](Message& g) {
                     // One above the highest player number accepted, 8.
                     edit_sub(g, "group.4", [](Message& m) { m.add_int32("player", 9); });
                 },
                 "group 4: player 9 is outside 0..8"},
        EditCase{"GroupPoliticMissing",
                 [](Message& g) {
                     // A number of the right type that matches no politic in this game, so it is
                     // refused as a reference and not as a value out of bounds.
                     edit_sub(g, "group.4", [](Message& m) { m.add_int32("politic", 100); });
                 },
                 "politic 100 is not one of the game's politics"},
        EditCase{"GroupPowerShareNaN",
                 [](Message& g) {
                     // The same NaN check for a 32-bit float, in a group instead of a country.
                     edit_sub(g, "group.4", [](Message& m) {
                         m.add_float("power_share", std::numeric_limits<float>::quiet_NaN());
                     });
                 },
                 "power_share nan"},
        EditCase{"GroupGone",
                 [](Message& g) { g.fields.erase("group.6"); },
                 "group 6 is not one of the game's groups"},
        EditCase{"PoliticRelationThree",
                 [](Message& g) {
                     // The 255 bytes are the full length and the zeros are accepted, so the only
                     // fault is the 3 at index 77, and the refusal must give that index.
                     edit_sub(g, "politic.2", [](Message& m) {
                         Message::Bytes r(255, 0);
                         r[77] = 3;
                         m.add_bytes("relations", r);
                     });
                 },
                 "politic 2: relations[77] 3 is out of range"},
        EditCase{"PoliticRepressionAbove100",
                 [](Message& g) {
                     // One above the highest repression accepted, 100.
                     edit_sub(g, "politic.2", [](Message& m) { m.add_float("repression", 101); });
                 },
                 "repression 101"},
        EditCase{"NotAGame", [](Message& g) { g.what = four_cc("dwif"); },
                 "not a saved game: a 'dwif' message"}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova
