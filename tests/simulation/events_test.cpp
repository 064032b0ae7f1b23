/*
 * Checks that each thing the rules report reaches the chronicle, the mailbox and the listener
 * alike. A table of cases holds, for each, a function that plays it on a fresh Scene and the
 * events it must leave, in order. Most cases prepare the world first and call begin just before
 * the step under test, so that the preparation leaves no trace. Three tests walk the same table:
 * one compares the events and texts, one reads each line back through its template, and one makes
 * sure that no kind of event lacks a case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/tiny_world.h"
#include "world/event_wording.h"
#include "world/group.h"
#include "world/politic.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

// Stands for a country, group or ideology that an event does not have.
constexpr uint8_t none = no_index;

// Land (dove), Raider (hawk), Neutral (calm) and Ally (dove), on a day that
// is not the first, every group led by a player so that no computer plays.
struct Scene {
    // The order of these four calls fixes the ids that the cases expect, 2 for Land up to 5 for
    // Ally. The references stay bound to countries owned by tiny.
    Scene()
        : land(tiny.add("Land", TinyWorld::dove)),
          raider(tiny.add("Raider", TinyWorld::hawk)),
          neutral(tiny.add("Neutral", TinyWorld::calm)),
          ally(tiny.add("Ally", TinyWorld::dove)) {
        day& today = tiny.world.today;
        today.year = 2071;
        today.month = 3;
        today.day_of_month = 14;
        // Equal to the current month, so day_passed does not run the monthly step and add effects
        // of its own.
        for (Country* c : {&land, &raider, &neutral, &ally}) c->last_month = 3;
        for (uint8_t g = 0; g <= 2; ++g) tiny.world.groups[g]->player = 1;
    }
    // Puts a Raider force on Land's soil as its arrival would.
    void invade(int32_t infantry, int32_t nuke = 0) {
        // Goes through the same call as a real arrival, so it writes an event itself. Cases about
        // what follows call it before begin.
        raider.attacking(&land, Army{infantry, 0, 0, 0, 0, nuke});
    }
    // What the case does from here on is what it is checked for.
    void begin() {
        // The records are emptied before the listener is set, so the chronicle, the mailbox and
        // heard start level and can be compared entry by entry. The listener holds this Scene's
        // address, so the Scene must stay where it is while events can occur.
        tiny.world.today.chronicle.clear();
        tiny.clear_history();
        heard.clear();
        tiny.world.today.on_event = [this](const Event& e, std::string_view text) {
            // Copies the text, because a view does not keep the characters it points to alive.
            heard.push_back({e, std::string(text)});
        };
    }

    // Must come before the references, which the constructor binds to countries made by tiny.
    TinyWorld tiny;
    Country& land;
    Country& raider;
    Country& neutral;
    Country& ally;
    std::vector<std::pair<Event, std::string>> heard;
};

struct Expected {
    EventKind kind;
    std::string text;
    // Only politic falls back to none. A value left out for one of the others would be 0, which is
    // a real index, so the cases spell them out.
    uint8_t country, other, group, other_group, politic = none;
};

struct Case {
    const char* name;
    std::function<void(Scene&)> play;
    std::vector<Expected> expected;
};

// The ids of Scene's countries, under the same names: s.land is the country itself, while a bare
// land in an expected event is its index.
enum : uint8_t { land = 2, raider = 3, neutral = 4, ally = 5 };
constexpr uint8_t calm = TinyWorld::calm, hawk = TinyWorld::hawk, dove = TinyWorld::dove;

const std::vector<Case>& cases() {
    // Built once and shared by the tests. The functions capture nothing and work only on the Scene
    // passed in, so each can be played again.
    static const std::vector<Case> all = {
        {"troops sent",
         [](Scene& s) {
             s.raider.infantry = 100;
             s.begin();
             s.raider.send_troops(&s.land, Army{10, 0, 0, 0, 0, 0});
         },
         {{EventKind::troops_sent, "Raider sending troops to Land", raider, land, hawk, dove}}},
        {"attack blocked by another party",
         [](Scene& s) {
             // Land is already fought over by a country of a third group, so Raider's force is
             // turned away and no attack is recorded.
             s.land.attacker[0] = &s.neutral;
             s.land.war = 1;
             s.begin();
             s.invade(10);
         },
         {{EventKind::attack_blocked,
           "Raider could not attack Land. Other troops are present. Back home.", raider, land, hawk,
           dove}}},
        {"resistance attack",
         [](Scene& s) {
             // Land now belongs to Hawk, though it began in Dove. An attack by a country on itself
             // counts as resistance, and the event names Dove as the other group.
             s.land.set_group(hawk);
             s.begin();
             s.land.attacking(&s.land, Army{100, 0, 0, 0, 0, 0});
         },
         {{EventKind::resistance_attack, "Land attacked by resistance!", land, none, hawk, dove}}},
        {"resistance attack while such attacks are not logged",
         [](Scene& s) {
             s.land.set_group(hawk);
             // With this switched off the uprising leaves no entry at all, not even one without
             // text.
             s.tiny.world.today.log_resistance = 0;
             s.begin();
             s.land.attacking(&s.land, Army{100, 0, 0, 0, 0, 0});
         },
         {}},
        {"troops reach a country of their group",
         [](Scene& s) {
             // Ally and Land share a group, so the same call that would start an attack reports an
             // arrival.
             s.begin();
             s.ally.attacking(&s.land, Army{10, 0, 0, 0, 0, 0});
         },
         {{EventKind::troops_reached, "Ally troops reached Land", ally, land, dove, dove}}},
        {"attack",
         [](Scene& s) {
             s.begin();
             s.invade(10);
         },
         {{EventKind::attack, "Raider attacking Land", raider, land, hawk, dove}}},
        {"aggressors called back",
         [](Scene& s) {
             // The battle is set up by hand and not with invade, so only the state that Retreat
             // needs is there.
             s.land.war = 1;
             s.land.ennemy_infantry = 1000;
             s.land.attacker[0] = &s.raider;
             s.land.attacker_group = hawk;
             s.begin();
             s.land.Retreat(&s.raider);
         },
         {{EventKind::aggressors_retreat, "Agressors retreat from Land to Raider.", land, raider,
           dove, hawk}}},
        {"surrender and conquest, the conquered country's attack called home",
         [](Scene& s) {
             // Land fights in Neutral; once Land falls its troops there go home.
             s.neutral.war = 1;
             s.neutral.ennemy_infantry = 1000;
             s.neutral.attacker[0] = &s.land;
             s.neutral.attacker_group = dove;
             // The other half of the link: Neutral lists Land as attacker, and Land lists Neutral
             // as target. Slot 0 stays empty, so the recall has to look beyond it.
             s.land.target[1] = &s.neutral;
             // 100 defenders against 600 give up on the first day. The surrender is recorded
             // before the conquest, and the recall from Neutral follows both.
             s.land.infantry = 100;
             s.invade(600);
             s.begin();
             s.land.day_passed();
         },
         {{EventKind::surrender, "Land surrenders!", land, raider, dove, hawk},
          {EventKind::conquered, "Land conquered by Raider", land, raider, dove, hawk},
          {EventKind::aggressors_retreat, "Agressors retreat from Neutral to Land.", neutral, land,
           calm, dove}}},
        {"attackers too weak",
         [](Scene& s) {
             s.land.infantry = 600;
             s.invade(100);
             s.begin();
             s.land.day_passed();
         },
         {{EventKind::too_weak, "Raider too weak to fight Land. Troops captured", land, raider,
           dove, hawk}}},
        {"attackers too weak, their country gone",
         [](Scene& s) {
             s.land.infantry = 600;
             s.invade(100);
             // Removes the country but leaves the attackers' group known, so the event still names
             // Hawk while its other country is none and the text speaks of the attackers in
             // general.
             s.land.attacker[0] = nullptr;
             s.begin();
             s.land.day_passed();
         },
         {{EventKind::too_weak, "The attackers too weak to fight Land. Troops captured", land, none,
           dove, hawk}}},
        {"conquest by attackers whose country is gone",
         [](Scene& s) {
             s.land.infantry = 100;
             s.invade(600);
             // The conquest still goes to Hawk, the group of the attackers, although no country
             // can be named.
             s.land.attacker[0] = nullptr;
             s.begin();
             s.land.day_passed();
         },
         {{EventKind::surrender, "Land surrenders!", land, none, dove, hawk},
          {EventKind::conquered, "Land conquered by unknown forces", land, none, dove, hawk}}},
        {"liberation by the resistance",
         [](Scene& s) {
             s.land.set_group(hawk);
             s.land.occupied = 1;
             s.land.infantry = 100;
             // Land's own people are the attackers, 600 against 100. With itself as attacker, its
             // fall counts as a liberation and the event gives none as the other country.
             s.land.attacking(&s.land, Army{600, 0, 0, 0, 0, 0});
             s.begin();
             s.land.day_passed();
         },
         {{EventKind::surrender, "Land surrenders!", land, none, hawk, dove},
          {EventKind::liberated, "Land liberated by local resistance!", land, none, hawk, dove}}},
        {"revolution",
         [](Scene& s) {
             s.tiny.services.draws = {1073741824};  // group 1
             s.begin();
             s.land.Revolution();
         },
         {{EventKind::revolution, "Revolution in Land! New government installed!", land, none, dove,
           hawk}}},
        {"a group's last country lost, its ideology with it, and the world conquered",
         [](Scene& s) {
             // Raider was Hawk's only country. Neutral moves too, so that a single group is left
             // and the game ends. Calm has lost its only country as well, but CheckUp is called on
             // Raider and reports Hawk alone.
             s.raider.set_group(dove);
             s.neutral.set_group(dove);
             s.begin();
             s.raider.CheckUp();
         },
         {{EventKind::group_eliminated, "Hawk Group ANIHILATED!!! Members joining their occupants.",
           raider, none, hawk, dove},
          {EventKind::politic_destroyed, "Hawk's ideology destroyed with its last supporter.",
           raider, none, hawk, dove, TinyWorld::hawk},
          {EventKind::game_end, "Dove Group CONQUERED THE WHOLE WORLD! GAME OVER...", raider, none,
           dove, none}}},
        {"a group lost while another of its ideology lives",
         [](Scene& s) {
             day& today = s.tiny.world.today;
             // The new group needs the range extended to cover it, and a player of its own, since
             // Scene set players for the first three groups only.
             today.last_group = 3;
             s.tiny.world.add_group(0, "Hawk Two", 3, {}, TinyWorld::hawk, "");
             s.tiny.world.groups[3]->player = 1;
             // Keeps Hawk's ideology alive in Hawk Two after Raider leaves. The group's end is
             // therefore the only event: no ideology dies, and with two groups left the game goes
             // on.
             s.neutral.set_group(3);
             s.neutral.origin_group = 3;
             s.raider.set_group(dove);
             s.begin();
             s.raider.CheckUp();
         },
         {{EventKind::group_eliminated, "Hawk Group ANIHILATED!!! Members joining their occupants.",
           raider, none, hawk, dove}}},
        {"the world converted to one ideology",
         [](Scene& s) {
             // Made friends in both directions, because each ideology keeps its own table of
             // relations. No hostility is left, so the game ends without one group owning
             // everything.
             s.tiny.world.politics[TinyWorld::hawk]->relations[TinyWorld::dove] = friend_relation;
             s.tiny.world.politics[TinyWorld::dove]->relations[TinyWorld::hawk] = friend_relation;
             s.begin();
             s.neutral.CheckUp();
         },
         {{EventKind::game_end,
           "One or several flavors of Calm have managed to convert the world to their "
           "ideology.\n\nGAME OVER",
           neutral, none, calm, none, TinyWorld::calm}}},
        {"nuclear strike",
         [](Scene& s) {
             s.land.infantry = 100000;
             // Nearly equal armies, with 14 nukes on the attacking side. battle is called
             // directly, so the rest of the day adds nothing.
             s.invade(99000, 14);
             s.begin();
             s.land.battle();
         },
         {{EventKind::nuclear_strike, "", land, raider, dove, hawk}}},
        {"attack repelled",
         [](Scene& s) {
             s.land.infantry = 100;
             // One soldier against 100 counts as repelled, a kind without text, whereas 100
             // against 600 above are captured and reported in words.
             s.invade(1);
             s.begin();
             s.land.day_passed();
         },
         {{EventKind::attack_repelled, "", land, raider, dove, hawk}}},
    };
    return all;
}

std::vector<std::string> mailbox_lines(const std::string& history) {
    // An empty mailbox holds a fixed text of its own, which would otherwise be taken for one line.
    if (history == day::history_empty) return {};
    std::vector<std::string> lines;
    const std::string sep = "\n\t\t\t\t";
    size_t at = 0;
    while (true) {
        const size_t next = history.find(sep, at);
        // At the last line next is npos, and the count is then larger than what is left, so substr
        // takes the rest. "A", the separator and "B" give the two lines A and B.
        lines.push_back(history.substr(at, next - at));
        if (next == std::string::npos) break;
        at = next + sep.size();
    }
    return lines;
}

TEST(EventsTest, EveryEntryRecordsItsEventOnceWithItsText) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Scene s;
        c.play(s);
        const Chronicle& chronicle = s.tiny.world.today.chronicle;
        // Both sizes are asserted before the loop, which uses the same index for the chronicle,
        // the listener's list and the expected events.
        ASSERT_EQ(chronicle.size(), c.expected.size());
        ASSERT_EQ(s.heard.size(), c.expected.size());
        std::vector<std::string> texts;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const Expected& x = c.expected[i];
            const Event& e = chronicle.entry(i).event;
            SCOPED_TRACE(std::string(event_kind_name(x.kind)));
            EXPECT_TRUE(chronicle.entry(i).has_kind);
            EXPECT_EQ(e.kind, x.kind) << event_kind_name(e.kind);
            EXPECT_EQ(chronicle.text(i), x.text);
            // The unary plus turns the 8-bit values into int, so a failure prints numbers and not
            // characters.
            EXPECT_EQ(+e.country, +x.country);
            EXPECT_EQ(+e.other, +x.other);
            EXPECT_EQ(+e.group, +x.group);
            EXPECT_EQ(+e.other_group, +x.other_group);
            EXPECT_EQ(+e.politic, +x.politic);
            EXPECT_EQ(e.year, 2071);
            EXPECT_EQ(e.month, 3);
            EXPECT_EQ(e.day_of_month, 14);
            EXPECT_EQ(s.heard[i].first, e);
            EXPECT_EQ(s.heard[i].second, x.text);
            // Gathers just the entries with words, since the mailbox gets no line for an empty
            // text.
            if (!x.text.empty()) texts.push_back(x.text);
        }
        // The mailbox holds the texts, in order, and nothing of the textless kinds.
        EXPECT_EQ(mailbox_lines(s.tiny.world.today.history), texts);
    }
}

// The log words each line again from its template: every line the rules
// write is one of them filled in, byte for byte.
TEST(EventsTest, EveryLineIsATemplateOfItsKindFilledIn) {
    const LineTranslation english;
    std::vector<bool> seen(line_wording_count, false);
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Scene s;
        c.play(s);
        const Chronicle& chronicle = s.tiny.world.today.chronicle;
        for (size_t i = 0; i < chronicle.size(); ++i) {
            const std::string_view text = chronicle.text(i);
            if (text.empty()) continue;
            const Event& e = chronicle.entry(i).event;
            const auto reading = read_line(s.tiny.world, e, text);
            // Has to stop the test on failure, because the next line reads through the result.
            ASSERT_TRUE(reading) << text;
            seen[reading->wording] = true;
            // Wording the event again without a translation must give the same bytes, so a changed
            // sentence in the rules fails here until its template matches.
            EXPECT_EQ(english.line(s.tiny.world, e, text), std::string(text));
        }
    }
    // All but the winner without a group, which no world of the rules has.
    for (size_t i = 0; i < line_wording_count; ++i)
        EXPECT_EQ(seen[i],
                  line_wordings()[i].source != "Somebody CONQUERED THE WHOLE WORLD! GAME OVER...")
            << line_wordings()[i].source;
}

TEST(EventsTest, EveryKindIsShownByACase) {
    // Looks only at the expected events; the first test ties those to what the rules really
    // record. A new kind of event without a case fails here by name.
    std::vector<bool> seen(event_kinds, false);
    for (const Case& c : cases())
        for (const Expected& x : c.expected) seen[size_t(x.kind)] = true;
    for (size_t k = 0; k < event_kinds; ++k) EXPECT_TRUE(seen[k]) << event_kind_name(EventKind(k));
}

}  // namespace
}  // namespace kestrova
