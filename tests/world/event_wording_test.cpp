// The rules' lines read back into their names and worded again.
#include "world/event_wording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tiny_world.h"
#include "world/chronicle_filter.h"
#include "world/group.h"
#include "world/politic.h"
#include "world/wording.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

constexpr uint8_t hawk = TinyWorld::hawk, dove = TinyWorld::dove;
constexpr uint8_t aland = 2, bria = 3;

class EventWordingTest : public ::testing::Test {
protected:
    EventWordingTest() {
        tiny.add("Aland", hawk);
        tiny.add("Bria", dove);
    }
    Event event(EventKind kind, uint8_t country = aland, uint8_t other = bria) const {
        Event e;
        e.kind = kind;
        e.country = country;
        e.other = other;
        e.group = hawk;
        e.other_group = dove;
        e.politic = hawk;
        return e;
    }
    TinyWorld tiny;
};

// Every template, filled in as the rules fill it, reads back into the same
// template and names, and the English wording gives the line back whole.
TEST_F(EventWordingTest, EveryTemplateReadsBackIntoItsNames) {
    const auto wordings = line_wordings();
    ASSERT_EQ(wordings.size(), line_wording_count);
    const LineTranslation english;
    EXPECT_TRUE(english.is_source());
    for (size_t i = 0; i < wordings.size(); ++i) {
        const LineWording& w = wordings[i];
        // Names that hold other templates' words must not confuse the reading.
        const std::string first = "Upper Attacking Land", second = "Troops of the South";
        const std::string text = filled_in(w.source, {first, second});
        const std::optional<LineReading> reading = read_line(tiny.world, event(w.kind), text);
        ASSERT_TRUE(reading) << text;
        EXPECT_EQ(reading->wording, i) << text;
        EXPECT_EQ(reading->names[0], w.arguments >= 1 ? first : "") << text;
        EXPECT_EQ(reading->names[1], w.arguments == 2 ? second : "") << text;
        EXPECT_EQ(english.line(tiny.world, event(w.kind), text), text);
        EXPECT_EQ(english.shown(tiny.world, event(w.kind), text), text);
    }
}

// The rules' fixed words where a name would stand, and a country that holds
// the very words the template is cut at.
TEST_F(EventWordingTest, TheEventsOwnNamesChooseBetweenTwoReadings) {
    struct Case {
        const char* what;
        EventKind kind;
        std::string country_name, other_name;  // "" leaves the tiny world's
        uint8_t other;
        std::string text;
        std::string_view wording;
        std::string first, second;
    };
    const Case cases[] = {
        {"the attackers unknown", EventKind::too_weak, "", "", no_index,
         "The attackers too weak to fight Aland. Troops captured",
         "The attackers too weak to fight %1. Troops captured", "Aland", ""},
        {"a country named as the attackers are", EventKind::too_weak, "", "The attackers", bria,
         "The attackers too weak to fight Aland. Troops captured",
         "%1 too weak to fight %2. Troops captured", "The attackers", "Aland"},
        {"unknown forces", EventKind::conquered, "", "", no_index,
         "Aland conquered by unknown forces", "%1 conquered by unknown forces", "Aland", ""},
        {"a conqueror named unknown forces", EventKind::conquered, "", "unknown forces", bria,
         "Aland conquered by unknown forces", "%1 conquered by %2", "Aland", "unknown forces"},
        {"the separator inside the first name", EventKind::troops_sent,
         "Aland sending troops to Bria", "Cora", bria,
         "Aland sending troops to Bria sending troops to Cora", "%1 sending troops to %2",
         "Aland sending troops to Bria", "Cora"},
        {"the separator inside the second name", EventKind::troops_sent, "Aland",
         "Bria sending troops to Cora", bria, "Aland sending troops to Bria sending troops to Cora",
         "%1 sending troops to %2", "Aland", "Bria sending troops to Cora"},
        {"names renamed since: the first reading", EventKind::troops_sent, "Xand", "Yria", bria,
         "Aland sending troops to Bria sending troops to Cora", "%1 sending troops to %2", "Aland",
         "Bria sending troops to Cora"},
    };
    for (const Case& c : cases) {
        if (!c.country_name.empty()) tiny.world.countries[aland]->name = c.country_name;
        if (!c.other_name.empty()) tiny.world.countries[bria]->name = c.other_name;
        const auto reading = read_line(tiny.world, event(c.kind, aland, c.other), c.text);
        ASSERT_TRUE(reading) << c.what;
        EXPECT_EQ(line_wordings()[reading->wording].source, c.wording) << c.what;
        EXPECT_EQ(reading->names[0], c.first) << c.what;
        EXPECT_EQ(reading->names[1], c.second) << c.what;
        tiny.world.countries[aland]->name = "Aland";
        tiny.world.countries[bria]->name = "Bria";
    }
}

// A line that is no template of its kind filled in stays as written.
TEST_F(EventWordingTest, ALineThatIsNoTemplateIsNotRead) {
    const std::vector<std::string> french = {"%1 envoie des troupes vers %2"};
    const LineTranslation lines(french);
    EXPECT_FALSE(lines.is_source());
    const struct {
        EventKind kind;
        std::string text;
    } cases[] = {
        {EventKind::attack_blocked, "Aland could not attack Bria. Other troops are"},  // cut
        {EventKind::troops_sent, "Aland sends troops to Bria"},  // another wording
        {EventKind::attack, "Aland sending troops to Bria"},     // another kind's line
        {EventKind::game_end, "Somebody CONQUERED THE WHOLE WORLD! GAME OVER... again"},
        {EventKind::nuclear_strike, "Aland sending troops to Bria"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(read_line(tiny.world, event(c.kind), c.text)) << c.text;
        EXPECT_FALSE(lines.line(tiny.world, event(c.kind), c.text)) << c.text;
        EXPECT_EQ(lines.shown(tiny.world, event(c.kind), c.text), c.text);
    }
}

// The names come from the line, as they were when it was written, and go
// where the language puts them, however the names read.
TEST_F(EventWordingTest, TheLanguagePlacesTheWrittenNames) {
    std::vector<std::string> formats(line_wording_count);
    for (size_t i = 0; i < line_wording_count; ++i)
        if (line_wordings()[i].source == "%1 conquered by %2") formats[i] = "%2 conquiert %1";
    const LineTranslation lines(formats);
    tiny.world.countries[bria]->name = "Bria the Renamed";
    EXPECT_EQ(lines.shown(tiny.world, event(EventKind::conquered), "Aland conquered by Bria"),
              "Bria conquiert Aland");
    // A name that reads like a format is copied as it stands.
    EXPECT_EQ(lines.shown(tiny.world, event(EventKind::conquered), "%2 conquered by 100%1"),
              "100%1 conquiert %2");
    // Untranslated templates stay English.
    EXPECT_EQ(lines.shown(tiny.world, event(EventKind::attack), "Aland attacking Bria"),
              "Aland attacking Bria");
}

// The search finds the words the log shows, not the rules' English.
TEST_F(EventWordingTest, TheSearchReadsTheRewordedLines) {
    Chronicle log;
    Event e = event(EventKind::conquered);
    e.year = 2066;
    log.record(e, "Aland conquered by Bria");
    log.record_text(2066, 1, 1, "Aland conquered by Bria");  // an older save's line
    std::vector<std::string> formats(line_wording_count);
    for (size_t i = 0; i < line_wording_count; ++i)
        if (line_wordings()[i].source == "%1 conquered by %2") formats[i] = "%2 conquiert %1";
    const LineTranslation lines(formats);
    LogFilter filter;
    filter.reword = [&](const Event& ev, std::string_view text, std::string& room) {
        return lines.shown(tiny.world, ev, text, room);
    };
    filter.text = "CONQUIERT";
    EXPECT_EQ(filter_chronicle(log, filter), (std::vector<uint32_t>{0}));
    filter.text = "conquered by";
    EXPECT_EQ(filter_chronicle(log, filter), (std::vector<uint32_t>{1}));
}

}  // namespace
}  // namespace kestrova
