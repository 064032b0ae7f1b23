/*
 * Checks the bounds on a country's fields at two places that read them: restore_game, which loads
 * a whole saved game, and Country::Instantiate, which builds one country from a message. A world
 * of two countries is archived and one field of the second is spoiled. The same spoiled message
 * then goes to the loader, which must refuse it, and to the constructor, which must end with the
 * value a country built from an empty message has. The last test asks record::day_fields directly
 * for bounds that depend on values already set in the day.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "save/save_support.h"
#include "support/tiny_world.h"
#include "world/record_fields.h"

namespace kestrova {
namespace {

using testing::TinyWorld;
// A country field out of its bounds: the loader refuses it naming the field,
// and the archive constructor, which trusts no more, keeps a new country's
// value for it.
struct BadCountryField {
    // The key in the country's message, and also the suffix of the test's name, so it may hold
    // only letters, digits and underscores.
    const char* field;
    Message::Field value;
};

void PrintTo(const BadCountryField& c, std::ostream* os) {
    *os << c.field;
}

class BadCountryFieldTest : public ::testing::TestWithParam<BadCountryField> {};

TEST_P(BadCountryFieldTest, IsRefusedByTheLoaderAndIgnoredByTheArchiveConstructor) {
    TinyWorld tiny;
    tiny.add("Left", TinyWorld::hawk);
    tiny.add("Right", TinyWorld::dove);
    const Selection shown{.selected_country = 2, .selected_group = TinyWorld::calm};
    Message game = *archive_game(tiny.world, nullptr, &shown);
    // Not in the file: a refused load leaves it.
    tiny.world.today.chronicle.record_text(2066, 1, 1, "kept");
    std::string error;
    {
        // The sound game loads: what follows is the field's doing.
        TinyWorld other;
        // Loaded into another world, so that tiny.world still holds its own log when the refused
        // load is tried on it.
        ASSERT_TRUE(restore_game(game, other.world, error)) << error;
    }
    Message country;
    // The copy is taken after the edit, so the constructor below gets the same bad value as the
    // loader.
    edit_sub(game, "country.2", [&](Message& c) {
        c.fields[GetParam().field] = GetParam().value;
        country = c;
    });
    EXPECT_FALSE(restore_game(game, tiny.world, error));
    // The place names the country by the name it carries, the bad one too.
    EXPECT_EQ(error.rfind("country 2 (", 0), 0u) << error;
    // The "): " closes the country's name in the message, so the match is the field at fault and
    // not a word inside the name.
    const std::string named = std::string("): ") + GetParam().field;
    const size_t at = error.find(named);
    ASSERT_NE(at, std::string::npos) << error;
    // The field itself, or one of its elements, not a longer name.
    EXPECT_NE(std::string(" [").find(error[at + named.size()]), std::string::npos) << error;
    ASSERT_EQ(tiny.world.today.chronicle.size(), 1u);
    EXPECT_EQ(tiny.world.today.chronicle.text(0), "kept");

    World& w = tiny.world;
    Message bare;
    // With nothing but its class, every other field of this country comes from the constructor's
    // own defaults.
    bare.add_string("class", "Country");
    const auto edited =
        Country::Instantiate(country, w.today, w.groups, w.countries, w.politics, w.weapons);
    const auto fresh =
        Country::Instantiate(bare, w.today, w.groups, w.countries, w.politics, w.weapons);
    ASSERT_TRUE(edited && fresh);
    // A NaN that slipped through would fail here too, since NaN equals nothing, itself included.
    EXPECT_EQ(archive_country(*edited).fields.at(GetParam().field),
              archive_country(*fresh).fields.at(GetParam().field));
}

// The field names the test, and gtest refuses duplicate names, so a field can appear in this list
// once.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadCountryFieldTest,
    ::testing::
        Values(
            BadCountryField{"default_tank", int32_t(-1)}, BadCountryField{"access_sea", int32_t(2)},
            BadCountryField{"access_nukes", int32_t(-1)},
            BadCountryField{"climate_rainfall", int32_t(0)},
            BadCountryField{"rainfall", int32_t(6)},
            BadCountryField{"climate_temperature", int32_t(6)}, BadCountryField{"pnb", int32_t(-1)},
            BadCountryField{"civ_killed", int32_t(32768)}, BadCountryField{"defeat", int32_t(-3)},
            BadCountryField{"occupied", int32_t(2)}, BadCountryField{"power", int32_t(-1)},
            BadCountryField{"unrest_delay", int32_t(-1)},
            BadCountryField{"last_month", int32_t(13)}, BadCountryField{"battle_turn", int32_t(-1)},
            BadCountryField{"money", int32_t(0)}, BadCountryField{"moral", 100.5},
            BadCountryField{"agriculture", 24.9},
            BadCountryField{"industry", std::numeric_limits<double>::quiet_NaN()},
            BadCountryField{"resistance", -0.1}, BadCountryField{"ennemy_tech_level", 100.5},
            BadCountryField{"tech_level", 4.99}, BadCountryField{"tax", 100.01},
            BadCountryField{"birth_rate", 0.99},
            BadCountryField{"resistance_days", std::numeric_limits<double>::infinity()},
            BadCountryField{"center_x", std::numeric_limits<float>::infinity()},
            BadCountryField{"zone", Rect{0, 0, std::numeric_limits<float>::quiet_NaN(), 1}},
            BadCountryField{"name", std::string("Le\0ft", 5)},
            BadCountryField{"moving", pack(std::array<uint8_t, 4>{0, 2, 0, 0})},
            BadCountryField{"fighting",
                            pack(std::array<uint8_t, 12>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3})},
            BadCountryField{"move_days", pack(std::array<int16_t, 4>{0, 0, 0, -1})},
            BadCountryField{
                "sent",
                [] {
                    std::array<int32_t, 24> sent{};
                    // One bad element among 24 zeros; the refusal then goes on with "[" after the
                    // field's name.
                    sent[17] = -4;
                    return pack(sent);
                }()}),
    [](const auto& info) { return std::string(info.param.field); });

// Bounds that hang on the fields read before them.
TEST(DayFieldsTest, AMonthsLengthAndARangesEndFollowTheFieldsBeforeThem) {
    const std::array<int, 12> lengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The positions are fixed at compile time; the three name checks below stop the test if the
    // table's order changes.
    const auto& month_length = std::get<2>(record::day_fields);
    const auto& day_of_month = std::get<3>(record::day_fields);
    const auto& last_group = std::get<18>(record::day_fields);
    ASSERT_EQ(month_length.name, "day.month_length");
    ASSERT_EQ(day_of_month.name, "day.day_of_month");
    ASSERT_EQ(last_group.name, "day.last_group");
    day d(2066);
    double low = 0, high = 0;
    for (int m = 1; m <= 12; ++m) {
        d.month = m;
        month_length.bounds(d, low, high);
        EXPECT_EQ(low, lengths[size_t(m - 1)]) << m;
        EXPECT_EQ(high, lengths[size_t(m - 1)]) << m;
        // Set before the next call, because the highest day of the month is read from it: 28 for
        // February.
        d.month_length = lengths[size_t(m - 1)];
        day_of_month.bounds(d, low, high);
        EXPECT_EQ(low, 1) << m;
        EXPECT_EQ(high, lengths[size_t(m - 1)]) << m;
    }
    // The lower bound of last_group follows first_group, so a range cannot end before it starts.
    d.first_group = 7;
    last_group.bounds(d, low, high);
    EXPECT_EQ(low, 7);
    EXPECT_EQ(high, 255);
}

}  // namespace
}  // namespace kestrova
