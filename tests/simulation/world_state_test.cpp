/*
 * Tests the two ways of comparing worlds: digest, which reduces the state to one number, and
 * first_difference or differences, which name the place, the field and both values. They have to
 * agree, so the tests change a world in one spot and ask both. Changes to state that the rules
 * read must show in each, and changes to the rest in neither. Long games, a save and load, and the
 * digests kept by the order record are then checked on the same footing.
 */
#include "world/world_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/default_game.h"
#include "world/game_archive.h"
#include "world/order_record.h"
#include "world/world.h"

namespace kestrova {
namespace {

using testing::DefaultGame;

// Every property of the digest holds for both kinds.
constexpr DigestKind kinds[] = {DigestKind::fnv_words, DigestKind::lanes};

std::string kind_name(DigestKind kind) {
    return kind == DigestKind::fnv_words ? "fnv_words" : "lanes";
}

TEST(DigestTest, EqualWorldsDigestEqualAndShowNoDifference) {
    DefaultGame a, b;
    for (const DigestKind kind : kinds) {
        SCOPED_TRACE(kind_name(kind));
        EXPECT_EQ(digest(a.world, kind), digest(b.world, kind));
    }
    EXPECT_EQ(first_difference(a.world, b.world), std::nullopt);
}

// The kinds are two functions: a kept digest is read with its own.
TEST(DigestTest, TheKindsGiveOtherValuesOfTheSameState) {
    DefaultGame a;
    // Without a kind, digest uses fnv_words, so a lanes digest has to be asked for by name.
    EXPECT_EQ(digest(a.world), digest(a.world, DigestKind::fnv_words));
    EXPECT_NE(digest(a.world, DigestKind::lanes), digest(a.world, DigestKind::fnv_words));
}

// One field changed, and where the comparison must find it.
struct Planted {
    // One row of the table: change is applied to a fresh world, and expected tells what
    // first_difference must report. An empty text in expected means that part is not checked, not
    // that it must be empty.
    const char* what;
    std::function<void(World&)> change;
    StateDifference expected;
};

TEST(DigestTest, EverySingleFieldChangeChangesTheDigestAndIsNamed) {
    // Gives the next float above v, the smallest change possible. From 100 that is a step of about
    // 0.0000076, shown as 100.00001, so the comparison must neither round nor allow a tolerance.
    const auto next_float = [](float v) { return std::nextafter(v, 1e9f); };
    // Each row changes something of a different kind: numbers, links, whole records, texts, the
    // random numbers and the date. Links are shown as country ids with -1 for an empty slot, so
    // setting attacker[1] to country 6 turns the second -1 into 6. Changes by ^= 1 flip a bit and
    // so differ whatever the value was.
    const std::vector<Planted> rows{
        {"money",
         [](World& w) { w.countries[21]->money = 2; },
         {"country 21 (Russia)", "money", "1", "2"}},
        {"tanks",
         [](World& w) { w.countries[23]->tank += 1; },
         {"country 23 (China)", "tank", "1244", "1245"}},
        {"one bit of a float",
         [&](World& w) { w.countries[2]->center_x = next_float(w.countries[2]->center_x); },
         {"country 2 (Portugal)", "center_x", "100", "100.00001"}},
        {"one bit of a double",
         [](World& w) { w.countries[2]->tax = std::nextafter(w.countries[2]->tax, 100.0); },
         {"country 2 (Portugal)", "tax", "10", "10.000000000000002"}},
        {"an attack slot",
         [](World& w) { w.countries[5]->attacker[1] = w.countries[6].get(); },
         {"country 5 (United Kingdom)", "attacker", "[-1, -1, -1, -1]", "[-1, 6, -1, -1]"}},
        {"a sent wave",
         [](World& w) { w.countries[5]->sent[3][5] = 1; },
         {"country 5 (United Kingdom)", "sent", "", ""}},
        {"a country gone",
         [](World& w) { w.countries[158].reset(); },
         {"country 158 (Croatia)", "present", "yes", "no"}},
        {"a group's colour",
         [](World& w) { w.groups[3]->colour.blue ^= 1; },
         {"group 3 (Neo-Communist Union)", "colour", "[240, 0, 0, 0]", "[240, 0, 1, 0]"}},
        {"a group's player",
         [](World& w) { w.groups[4]->player = 1; },
         {"group 4 (Islamic Revolution)", "player", "0", "1"}},
        {"a relation",
         [](World& w) { w.politics[2]->relations[5] ^= 1; },
         {"politic 2 (Fascism)", "relations", "", ""}},
        {"a weapon's price",
         [](World& w) { w.weapons[6]->price = 201; },
         {"weapon 6 (Nukes)", "price", "200", "201"}},
        {"the random numbers", [](World& w) { w.rng.next(); }, {"rng", "rng.table", "", ""}},
        {"another seed", [](World& w) { w.rng.seed(2); }, {"rng", "rng.table", "", ""}},
        {"the date", [](World& w) { w.today.next(); }, {"day", "day.day_count", "1", "2"}},
        {"the level", [](World& w) { w.today.level = 0; }, {"day", "day.level", "1", "0"}},
        {"the speed",
         [](World& w) { w.today.extra_days_per_step = 3; },
         {"day", "day.extra_days_per_step", "0", "3"}},
        {"the mailbox",
         [](World& w) { w.today.add_history("A line."); },
         {"day", "day.history", "\"The day it all started...\"", ""}},
        // Texts: a letter within the same length, and one more letter,
        // which moves every byte after it.
        {"a letter of a name",
         [](World& w) { w.countries[21]->name[2] = 'z'; },
         {"country 21 (Russia)", "name", "\"Russia\"", "\"Ruzsia\""}},
        {"a name one letter longer",
         [](World& w) { w.countries[21]->name += "n"; },
         {"country 21 (Russia)", "name", "\"Russia\"", "\"Russian\""}},
        // The last value digested: the tail of the last lane's words.
        {"the last weapon's last flag",
         [](World& w) {
             // Searches from the end because entries can be null. Counting down with i-- > 0 stops
             // cleanly at zero, where an unsigned i >= 0 would never be false.
             for (size_t i = w.weapons.size(); i-- > 0;)
                 if (w.weapons[i]) {
                     w.weapons[i]->first_flag ^= 1;
                     break;
                 }
         },
         {"", "first_flag", "", ""}},
    };
    const DefaultGame original;
    for (const Planted& row : rows) {
        SCOPED_TRACE(row.what);
        // A new world for each row, so that changes do not add up and first_difference can only
        // find the one just made.
        DefaultGame changed;
        row.change(changed.world);
        // Both kinds must notice each change, since a fault in one would not show in the other.
        for (const DigestKind kind : kinds) {
            SCOPED_TRACE(kind_name(kind));
            EXPECT_NE(digest(changed.world, kind), digest(original.world, kind));
        }
        // The original goes first, so found->first is the old value and found->second the new one.
        const auto found = first_difference(original.world, changed.world);
        // Stops here when nothing was found, because the checks below dereference the result.
        ASSERT_TRUE(found);
        // Blank expectations: only the rest is pinned.
        if (!row.expected.place.empty()) {
            EXPECT_EQ(found->place, row.expected.place);
        }
        if (!row.expected.field.empty()) {
            EXPECT_EQ(found->field, row.expected.field);
        }
        if (!row.expected.first.empty()) {
            EXPECT_EQ(found->first, row.expected.first);
        }
        if (!row.expected.second.empty()) {
            EXPECT_EQ(found->second, row.expected.second);
        }
        // Holds for the rows with blank texts too: whatever is reported, its two values must be
        // told apart.
        EXPECT_NE(found->first, found->second);
    }
}

// Every difference, not only the first, bounded; a renamed country's fields
// still meet theirs, and a record gone shows once.
TEST(DigestTest, EveryDifferenceIsListedUpToItsBound) {
    const DefaultGame original;
    DefaultGame changed;
    // Money is changed before the name, but the expected list has the name first: the order is
    // that of the fields in the state, not that of the changes.
    changed.world.countries[21]->money = 2;
    changed.world.countries[21]->name = "Rus";
    changed.world.countries[23]->tank += 1;
    changed.world.countries[158].reset();
    changed.world.groups[4]->player = 1;
    size_t total = 0;
    // The bound of 100 is far above the five changes, so the list is complete. Places are named
    // after the first world, hence Russia even though the second calls it Rus.
    const auto all = differences(original.world, changed.world, 100, &total);
    const std::vector<StateDifference> expected = {
        {"country 21 (Russia)", "name", "\"Russia\"", "\"Rus\""},
        {"country 21 (Russia)", "money", "1", "2"},
        {"country 23 (China)", "tank", "1244", "1245"},
        {"country 158 (Croatia)", "present", "yes", "no"},
        {"group 4 (Islamic Revolution)", "player", "0", "1"},
    };
    EXPECT_EQ(all, expected);
    EXPECT_EQ(total, expected.size());
    // The bound cuts the list to its first two entries, while total still counts all five, so a
    // caller can tell how many were left out.
    const auto two = differences(original.world, changed.world, 2, &total);
    EXPECT_EQ(two, std::vector<StateDifference>(expected.begin(), expected.begin() + 2));
    EXPECT_EQ(total, expected.size());
    EXPECT_TRUE(differences(original.world, original.world, 20).empty());
}

TEST(DigestTest, WhatTheRulesDoNotReadIsLeftOut) {
    // Each row changes a value that must not affect either comparison. If one of them entered the
    // digest, two worlds with the same course of play would seem to differ. Country 0 is a
    // placeholder below the range in use, so even its money does not count.
    const std::vector<std::pair<const char*, std::function<void(World&)>>> rows{
        {"the pulse countdown", [](World& w) { w.today.pulse_countdown = 1; }},
        {"the statistics' renumberings", [](World& w) { w.today.groups_renumbered = 3; }},
        {"the owners' epoch", [](World& w) { w.today.ownership_epoch += 1; }},
        {"a placeholder outside the ranges", [](World& w) { w.countries[0]->money = 5; }},
        {"the chronicle", [](World& w) { w.today.chronicle.record_text(1970, 1, 1, "A line."); }},
    };
    const DefaultGame original;
    for (const auto& [what, change] : rows) {
        SCOPED_TRACE(what);
        DefaultGame changed;
        change(changed.world);
        for (const DigestKind kind : kinds) {
            SCOPED_TRACE(kind_name(kind));
            EXPECT_EQ(digest(changed.world, kind), digest(original.world, kind));
        }
        // The comparison has to leave out the same things as the digest, or it would name a
        // difference between worlds of equal digest.
        EXPECT_EQ(first_difference(original.world, changed.world), std::nullopt);
    }
}

TEST(DigestTest, ADecadePlayedTwiceDigestsTheSameAndAnotherSeedDoesNot) {
    // The first two start from the default seed and the third from 7, so only the third may take
    // another course.
    DefaultGame first, second, other(7);
    uint64_t start[2];
    // Kept to show that ten years of play change the digest. A constant one would pass the test
    // for equality.
    for (size_t k = 0; k < 2; ++k) start[k] = digest(first.world, kinds[k]);
    first.play(3650);
    second.play(3650);
    other.play(3650);
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(kind_name(kinds[k]));
        EXPECT_NE(digest(first.world, kinds[k]), start[k]);
        EXPECT_EQ(digest(first.world, kinds[k]), digest(second.world, kinds[k]));
        EXPECT_NE(digest(other.world, kinds[k]), digest(first.world, kinds[k]));
    }
    EXPECT_EQ(first_difference(first.world, second.world), std::nullopt);
}

// World copies are not possible yet; a saved and loaded game is the copy
// the game makes today.
TEST(DigestTest, AGameSavedAndLoadedDigestsAsTheOriginal) {
    DefaultGame played;
    played.play(400);
    std::string error;
    const auto bytes = save_game_bytes(played.world, error);
    ASSERT_TRUE(bytes) << error;
    // Loading goes into a world that already holds a new game, so anything the save leaves out
    // would keep its starting value and show as a difference from the 400 days played.
    DefaultGame loaded;
    ASSERT_TRUE(load_game_bytes(*bytes, loaded.world, error)) << error;
    const auto found = first_difference(played.world, loaded.world);
    // The text is only built when the check fails, and then found holds a value, so the
    // dereference is sound.
    EXPECT_EQ(found, std::nullopt) << difference_text(*found);
    for (const DigestKind kind : kinds) {
        SCOPED_TRACE(kind_name(kind));
        EXPECT_EQ(digest(loaded.world, kind), digest(played.world, kind));
    }
}

// A record begun now keeps digests of the lanes kind and names it; one
// loaded from a fourth-archive save keeps the first (tests/save).
TEST(DigestTest, ANewRecordKeepsDigestsOfTheLanesKind) {
    DefaultGame game;
    // Switched on before the clock runs, so that digests are kept from the play that follows.
    game.world.record.recording = true;
    EXPECT_EQ(game.world.record.digest_kind, lanes_digest_kind);
    Running clock(game.world);
    // Two full intervals are played so that at least one digest has been kept, wherever in the
    // interval the count begins.
    for (int d = 0; d < 2 * record_digest_days; ++d) clock.play_day();
    // A reference, not a copy: the loop below plays on until today is the day of the latest
    // digest, and it has to see new ones as they are added.
    const auto& kept = game.world.record.digests();
    ASSERT_FALSE(kept.empty());
    while (game.world.today.day_count != kept.back().day_count) clock.play_day();
    // Both checks need the world to stand on the very day of the kept digest, as a day more would
    // change the state. The second reads the kind from the record, as a reader of kept digests has
    // to.
    EXPECT_EQ(kept.back().digest, digest(game.world, DigestKind::lanes));
    EXPECT_EQ(kept.back().digest, digest(game.world, game.world.record.digest_kind));
}

TEST(DigestTest, TheDifferenceReadsAsOneLine) {
    // The pattern is place, field, a colon, then the two values with "against" between them, in
    // the order in which the worlds were given.
    EXPECT_EQ(difference_text({"country 21 (Russia)", "money", "1", "2"}),
              "country 21 (Russia) money: 1 against 2");
}

}  // namespace
}  // namespace kestrova
