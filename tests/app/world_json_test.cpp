/*
 * Writes a world or a single event as JSON text, reads it back with Qt's parser and compares the
 * parsed values with what went in. Because a separate parser sits in between, spacing and key
 * order don't matter, while a syntax slip or a wrong escape fails. The tests build a default world
 * of their own, change a few fields and hand it to dump() for the whole-world writer or to
 * event_object() for the one-line event writer. The parameterised cases at the end send the same
 * bytes through both writers, as names and as an event's text.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <sstream>

#include "app/world_json.h"
#include "world/default_world.h"
#include "world/event.h"
#include "world/text.h"
#include "world/world.h"

namespace kestrova {
namespace {

// A parse error is only recorded here, since ASSERT_EQ can't be used in a function that returns a
// value. The document is then null and object() gives an empty object, so the caller's lookups go
// on without crashing.
QJsonObject dump(const World& world) {
    std::ostringstream out;
    write_world_json(out, world);
    QJsonParseError error{};
    const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(out.str()), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

TEST(WorldJsonTest, HoldsTheDateAndTheInUseRanges) {
    World world;
    build_default_world(world);
    const QJsonObject root = dump(world);
    EXPECT_EQ(root["date"].toObject()["year"].toInt(), 1970);
    const QJsonArray countries = root["countries"].toArray();
    ASSERT_EQ(countries.size(), 157);
    // The array starts at country index 2, so positions and indices differ by 2: the next test
    // finds world.countries[4] at position 2.
    EXPECT_EQ(countries[0].toObject()["index"].toInt(), 2);
    EXPECT_EQ(countries[19].toObject()["name"].toString(), "Russia");
    EXPECT_EQ(root["groups"].toArray().size(), 10);
    EXPECT_EQ(root["politics"].toArray().size(), 7);
    EXPECT_EQ(root["politics"].toArray()[5].toObject()["name"].toString(), "Theocracy");
}

TEST(WorldJsonTest, CountriesCarryTheirFields) {
    World world;
    build_default_world(world);
    Country& france = *world.countries[4];
    // A target is a pointer in the world but a country index in the JSON. Slot 1 must come out as
    // 3, and the empty slot 0 as null, so that the slots keep their positions.
    france.target[1] = world.countries[3].get();
    france.zone = {10, 20, 30.5f, 40};
    france.moral = 66.6;
    const QJsonObject c = dump(world)["countries"].toArray()[2].toObject();
    // Only presence is checked: contains() is also true for a key whose value is null. The keys
    // must match letter for letter, "ennemy_infantry" included.
    for (const char* key :
         {"name",     "group",       "origin_group",    "population",  "money",
          "moral",    "tech_level",  "agriculture",     "industry",    "tax",
          "infantry", "tank",        "marine",          "airforce",    "missile",
          "dca",      "nuke",        "ennemy_infantry", "ennemy_nuke", "war",
          "occupied", "resistance",  "victory",         "defeat",      "civ_killed",
          "pnb",      "temperature", "rainfall",        "center_x",    "center_y",
          "zone",     "target",      "attacker",        "sent",        "unrest_delay"})
        EXPECT_TRUE(c.contains(key)) << key;
    EXPECT_EQ(c["name"].toString(), "France");
    EXPECT_EQ(c["population"].toDouble(), 50770000);
    // 66.6 has no exact binary form, so this exact comparison needs enough digits in the output to
    // read back as the same number.
    EXPECT_EQ(c["moral"].toDouble(), 66.6);
    EXPECT_EQ(c["zone"].toArray()[2].toDouble(), 30.5);
    EXPECT_TRUE(c["target"].toArray()[0].isNull());
    EXPECT_EQ(c["target"].toArray()[1].toInt(), 3);
}

TEST(WorldJsonTest, NamesAreEscaped) {
    World world;
    build_default_world(world);
    world.countries[2]->name = "Quote\" back\\slash\nline\x01";
    const QJsonObject c = dump(world)["countries"].toArray()[0].toObject();
    EXPECT_EQ(c["name"].toString().toStdString(), "Quote\" back\\slash\nline\x01");
}

// An event holds only indices; the world passed along supplies the names. The text must stay on
// one line, so a line break inside a name or text has to be written as an escape.
QJsonObject event_object(const Event& event, std::string_view text, const World& world) {
    const std::string line = event_json(event, text, world);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    QJsonParseError error{};
    const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

TEST(WorldJsonTest, AnEventNamesWhatItConcernsByNameAndIndex) {
    World world;
    build_default_world(world);
    world.countries[5]->name = "Quote\" back\\slash";
    Event e;
    e.year = 2066;
    e.month = 2;
    e.day_of_month = 6;
    e.kind = EventKind::conquered;
    e.country = 4;
    e.other = 5;
    e.group = 6;
    e.other_group = 3;
    const std::string text = "France conquered by \"them\"\n\tnow";
    const QJsonObject o = event_object(e, text, world);
    EXPECT_EQ(o["date"].toString(), "2066-02-06");
    EXPECT_EQ(o["kind"].toString(), "conquered");
    EXPECT_EQ(o["country"].toString().toStdString(), world.countries[4]->name);
    EXPECT_EQ(o["country_index"].toInt(), 4);
    EXPECT_EQ(o["other"].toString().toStdString(), "Quote\" back\\slash");
    EXPECT_EQ(o["other_index"].toInt(), 5);
    EXPECT_EQ(o["group"].toString().toStdString(), world.groups[6]->name);
    EXPECT_EQ(o["group_index"].toInt(), 6);
    EXPECT_EQ(o["other_group"].toString().toStdString(), world.groups[3]->name);
    // The event's politic was left unset, so both its keys are null. isNull() is false for a key
    // that is absent, which means the keys must still be written.
    EXPECT_TRUE(o["politic"].isNull());
    EXPECT_TRUE(o["politic_index"].isNull());
    EXPECT_EQ(o["text"].toString().toStdString(), text);
}

// An index left unset gives null for both name and index. Index 200, where no country stands,
// gives a null name but keeps its number.
TEST(WorldJsonTest, AnEventOfNobodyOrOfAnEmptyIndexHasNulls) {
    World world;
    build_default_world(world);
    Event e;
    e.kind = EventKind::politic_destroyed;
    e.country = 200;  // no country there
    e.politic = 5;
    const QJsonObject o = event_object(e, "", world);
    EXPECT_EQ(o["kind"].toString(), "politic_destroyed");
    EXPECT_TRUE(o["country"].isNull());
    EXPECT_EQ(o["country_index"].toInt(), 200);
    EXPECT_TRUE(o["other"].isNull());
    EXPECT_TRUE(o["other_index"].isNull());
    EXPECT_TRUE(o["group_index"].isNull());
    EXPECT_EQ(o["politic"].toString(), "Theocracy");
    EXPECT_EQ(o["text"].toString(), "");
}

// Bytes that are not UTF-8 (a text of an older save may hold anything) come
// out as U+FFFD, each bad byte one; sound sequences of every length stay.
struct Utf8Case {
    // Also becomes the test's name suffix, so it must be unique and made of letters and digits.
    const char* name;
    std::string bytes;
    // The string expected after parsing, so JSON escapes are already undone in it.
    std::string written;
};

// GoogleTest finds this through the namespace of Utf8Case and prints the case's name instead of
// the struct's raw bytes.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class JsonUtf8Test : public testing::TestWithParam<Utf8Case> {};

// U+FFFD takes three bytes in UTF-8, so the two bad bytes "\xff\xfe" come out as six.
const std::string replacement = "\xEF\xBF\xBD";

TEST_P(JsonUtf8Test, TheDumpAndTheEventsAreUtf8) {
    const Utf8Case& c = GetParam();
    World world;
    build_default_world(world);
    world.countries[2]->name = c.bytes;
    world.groups[3]->name = c.bytes;
    std::ostringstream out;
    write_world_json(out, world);
    // Checked on the raw output before any parsing, so the result doesn't depend on how the parser
    // treats bad bytes.
    EXPECT_EQ(first_invalid_utf8(out.str()), std::string::npos);
    const QJsonObject root = dump(world);
    EXPECT_EQ(root["countries"].toArray()[0].toObject()["name"].toString().toStdString(),
              c.written);
    for (const auto& g : root["groups"].toArray()) {
        if (g.toObject()["id"].toInt() == 3) {
            EXPECT_EQ(g.toObject()["name"].toString().toStdString(), c.written);
        }
    }

    Event e;
    e.kind = EventKind::conquered;
    e.country = 2;
    e.group = 3;
    const std::string line = event_json(e, c.bytes, world);
    EXPECT_EQ(first_invalid_utf8(line), std::string::npos);
    const QJsonObject o = event_object(e, c.bytes, world);
    EXPECT_EQ(o["text"].toString().toStdString(), c.written);
    EXPECT_EQ(o["country"].toString().toStdString(), c.written);
    EXPECT_EQ(o["group"].toString().toStdString(), c.written);
}

// Each byte of a malformed sequence is replaced by itself: the surrogate's three bytes give three
// replacements. A lone lead byte must not swallow the quote after it. Literals such as "a\x80" "b"
// are split because a hex escape would otherwise take the "b" as another digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonUtf8Test,
    testing::Values(
        Utf8Case{"Sound", "C\xc3\xb4" "te \xe2\x82\xac \xf0\x9f\x8c\x8d",
                 "C\xc3\xb4" "te \xe2\x82\xac \xf0\x9f\x8c\x8d"},
        Utf8Case{"TwoBadBytes", "\xff\xfe", replacement + replacement},
        Utf8Case{"LoneLeadAtTheEnd", "Tunisi\xc3", "Tunisi" + replacement},
        Utf8Case{"LeadBeforeAQuote", "\xc3\"", replacement + "\""},
        Utf8Case{"StrayContinuation", "a\x80" "b", "a" + replacement + "b"},
        Utf8Case{"Overlong", "\xc0\xaf", replacement + replacement},
        Utf8Case{"Surrogate", "\xed\xa0\x80", replacement + replacement + replacement},
        Utf8Case{"BeyondUnicode", "\xf4\x90\x80\x80",
                 replacement + replacement + replacement + replacement},
        Utf8Case{"Latin1", "Union europ\xe9" "enne", "Union europ" + replacement + "enne"}),
    [](const testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova
