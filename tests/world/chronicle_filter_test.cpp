/*
 * Runs LogFilter choices over chronicles and checks which entry indexes come back. For a long
 * generated log the expected number comes from count_by_hand(), which makes the same choice with
 * slower standard tools, so a fault in the fast search is unlikely to occur in both. Smaller tests
 * then pin single rules: how entries without a kind are judged, filtering from a start index, and
 * the two text matchers. The generated entries, describe() and the hand count share one numbering,
 * in which country c is kNames[c - 2].
 */
#include "world/chronicle_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <regex>
#include <set>
#include <string>

namespace kestrova {
namespace {

// Country 2 + i is kNames[i]; "Niger" is a part of "Nigeria" but not its word.
const std::array<std::string, 5> kNames = {"Niger", "Nigeria", "Aland", "Bria", "Cora Land"};

// A long game's log: every kind, four groups on either side, and one line in
// eleven from an older save, without a kind.
Chronicle generated_log(size_t n) {
    Chronicle log;
    for (size_t i = 0; i < n; ++i) {
        const int32_t year = 2066 + int32_t(i / 400);
        // Days stop at 28, so the date exists in whichever month it meets.
        const auto month = int8_t(1 + i % 12), day = int8_t(1 + i % 28);
        const std::string& a = kNames[i % 5];
        // The second name changes once the first has gone through all five, so 25 entries in a row
        // meet each pair, a country with itself included. Entry 7 has "Aland" and "Nigeria", which
        // are countries 4 and 3 below.
        const std::string& b = kNames[(i / 5) % 5];
        if (i % 11 == 5) {
            log.record_text(year, month, day, "Old times: " + a + " conquered by " + b);
            continue;
        }
        Event e;
        e.year = year;
        e.month = month;
        e.day_of_month = day;
        e.kind = EventKind(i % event_kinds);
        e.country = uint8_t(2 + i % 5);
        e.other = uint8_t(2 + (i / 5) % 5);
        e.group = uint8_t(i % 4);
        e.other_group = uint8_t((i / 4) % 4);
        const bool textless =
            e.kind == EventKind::nuclear_strike || e.kind == EventKind::attack_repelled;
        // These two kinds get an empty text, which gives the filter's describe function something
        // to stand in for.
        log.record(e, textless ? "" : a + (i % 3 == 0 ? " ATTACKING " : " sending troops to ") + b);
    }
    return log;
}

std::string lower(std::string s) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a plain char above 127 can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Used for entries with an empty text, which in the generated log are of two kinds, so whatever is
// not a nuclear strike is a repelled attack.
std::string describe(const Event& e) {
    return e.kind == EventKind::nuclear_strike ? "Nuclear strike on " + kNames[e.country - 2]
                                               : "Defence held in " + kNames[e.country - 2];
}

// The same choice as the filter, made another way: sets, a lowered copy
// and a regular expression.
size_t count_by_hand(const Chronicle& log, bool all_kinds, const std::set<EventKind>& kinds,
                     int group, int country, const std::string& text, bool with_describe) {
    size_t n = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        const Chronicle::Entry& entry = log.entry(i);
        const Event& e = entry.event;
        const std::string line(log.text(i));
        // An entry without a kind fails as soon as kinds are chosen, and an empty set with
        // all_kinds off lets nothing through.
        if (!all_kinds && !(entry.has_kind && kinds.count(e.kind))) continue;
        if (group >= 0 && !(entry.has_kind && (e.group == group || e.other_group == group)))
            continue;
        // A kind makes the two country indexes meaningful. Without one the name must stand in the
        // text as a word of its own, so "Nigeria" does not count for Niger.
        if (country >= 0) {
            const bool about =
                entry.has_kind ? (e.country == country || e.other == country)
                               : std::regex_search(
                                     line, std::regex("\\b" + kNames[size_t(country - 2)] + "\\b"));
            if (!about) continue;
        }
        // The description replaces an empty text and is never added to one that exists, so a
        // search does not find words the entry does not show.
        const std::string searched =
            line.empty() && entry.has_kind && with_describe ? describe(e) : line;
        if (!text.empty() && lower(searched).find(lower(text)) == std::string::npos) continue;
        ++n;
    }
    return n;
}

TEST(ChronicleFilterTest, CountsOverALongLogMatchAPlainLoop) {
    const Chronicle log = generated_log(250000);
    // A chronicle may fold its oldest years away, and then the cases would run over a shorter log
    // than intended.
    ASSERT_EQ(log.size(), 250000u);
    struct Case {
        const char* what;
        bool all_kinds;
        std::set<EventKind> kinds;
        int group, country;
        std::string text;
        bool describe;
    };
    const Case cases[] = {
        {"everything", true, {}, -1, -1, "", false},
        {"two kinds", false, {EventKind::attack, EventKind::conquered}, -1, -1, "", false},
        {"no kind at all", false, {}, -1, -1, "", false},
        {"a group", true, {}, 1, -1, "", false},
        {"Niger, not Nigeria", true, {}, -1, 2, "", false},
        {"Cora Land", true, {}, -1, 6, "", false},
        {"text, any case", true, {}, -1, -1, "attacking ALAND", false},
        {"text inside a word", true, {}, -1, -1, "niger", false},
        {"a kindless text", true, {}, -1, -1, "old TIMES: bria", false},
        {"text nowhere", true, {}, -1, -1, "Zanzibar", false},
        {"all at once", false, {EventKind::troops_sent, EventKind::attack}, 2, 4, "bria", false},
        {"shown texts searched", true, {}, -1, -1, "nuclear strike on aland", true},
        {"shown texts, unset", true, {}, -1, -1, "nuclear strike on aland", false},
    };
    for (const Case& c : cases) {
        LogFilter filter;
        filter.all_kinds = c.all_kinds;
        for (EventKind k : c.kinds) filter.kinds.set(size_t(k));
        // -1 means not set: the filter's field is left at its default, since a cast to uint8_t
        // would turn it into 255, a real value.
        if (c.group >= 0) filter.group = uint8_t(c.group);
        if (c.country >= 0) {
            filter.country = uint8_t(c.country);
            filter.country_name = kNames[size_t(c.country - 2)];
        }
        filter.text = c.text;
        if (c.describe) filter.describe = describe;
        const std::vector<uint32_t> shown = filter_chronicle(log, filter);
        EXPECT_EQ(shown.size(),
                  count_by_hand(log, c.all_kinds, c.kinds, c.group, c.country, c.text, c.describe))
            << c.what;
        // Indexes come back in log order. The equal counts above could still hide a wrong entry,
        // so each index is also put through passes() by itself.
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << c.what;
        for (uint32_t i : shown) ASSERT_TRUE(passes(log, i, filter)) << c.what << " " << i;
    }
}

TEST(ChronicleFilterTest, EntriesWithoutAKindPassOnlyFiltersTheirTextAnswers) {
    Chronicle log;
    log.record_text(2066, 1, 1, "Niger conquered by Aland");
    // Entry 1 has a kind, and its country index agrees with the name in its text. Entry 0 has the
    // text alone.
    Event e;
    e.kind = EventKind::conquered;
    e.country = 2;
    e.group = 1;
    log.record(e, "Niger conquered by Bria");
    struct Case {
        const char* what;
        LogFilter filter;
        std::vector<uint32_t> expected;
    };
    LogFilter kind;
    kind.all_kinds = false;
    kind.kinds.set(size_t(EventKind::conquered));
    LogFilter group;
    group.group = 1;
    LogFilter by_name;
    by_name.country = 2;
    by_name.country_name = "Niger";
    // The index stays 2 while the name changes. Entry 1 still passes by its index, and entry 0,
    // judged by name, drops out.
    LogFilter other_name = by_name;
    other_name.country_name = "Nigeria";
    LogFilter text;
    text.text = "ALAND";
    const Case cases[] = {
        {"all kinds", {}, {0, 1}},         {"a kind", kind, {1}},
        {"my group", group, {1}},          {"the country by its name", by_name, {0, 1}},
        {"another name", other_name, {1}}, {"text", text, {0}},
    };
    for (const Case& c : cases) EXPECT_EQ(filter_chronicle(log, c.filter), c.expected) << c.what;
}

TEST(ChronicleFilterTest, FilteringFromAnIndexGivesTheTailOfTheWhole) {
    const Chronicle log = generated_log(5000);
    LogFilter filter;
    filter.text = "bria";
    const std::vector<uint32_t> whole = filter_chronicle(log, filter);
    // The third argument is the first index looked at. The results remain indexes into the whole
    // log and are not counted from 3000.
    const std::vector<uint32_t> tail = filter_chronicle(log, filter, 3000);
    const auto from = std::lower_bound(whole.begin(), whole.end(), 3000u);
    EXPECT_EQ(tail, std::vector<uint32_t>(from, whole.end()));
    // Two empty lists would also be equal, so the tail must hold something.
    EXPECT_FALSE(tail.empty());
    EXPECT_TRUE(filter_chronicle(log, filter, log.size()).empty());
    // A start past the end gives an empty result, the same as a start exactly at the end.
    EXPECT_TRUE(filter_chronicle(log, filter, log.size() + 7).empty());
}

TEST(ChronicleFilterTest, TextMatchesIgnoreAsciiCaseAndWordsNeedTheirEdges) {
    struct Case {
        std::string text, needle;
        bool ignoring_case, word;
    };
    // The word match keeps case and needs an edge on both sides: a bracket is one, a digit is not.
    // An empty needle is found in any text but is never a word. The last pair differs in the same
    // bit as ASCII upper and lower case, so folding that bit without checking for a letter would
    // match it.
    const Case cases[] = {
        {"Niger conquered", "niger", true, false},
        {"Niger conquered", "Niger", true, true},
        {"Nigeria conquered", "Niger", true, false},
        {"Bria and Niger", "Niger", true, true},
        {"(Niger)", "Niger", true, true},
        {"Niger2", "Niger", true, false},
        {"ANIHILATED!!!", "anihilated!!!", true, false},
        {"short", "shorter", false, false},
        {"", "a", false, false},
        {"any", "", true, false},
        {"\xC3\x89tat", "\xC3\xA9tat", false, false},  // only ASCII folds
    };
    for (const Case& c : cases) {
        EXPECT_EQ(contains_ignoring_case(c.text, c.needle), c.ignoring_case)
            << c.text << "/" << c.needle;
        EXPECT_EQ(contains_word(c.text, c.needle), c.word) << c.text << "/" << c.needle;
    }
}

TEST(ChronicleFilterTest, TheSearchFindsANeedleAtEveryPlaceOfShortAndLongTexts) {
    // Every length around the sixteen-character steps, and past the longest
    // text searched in steps; the needle at every place, in either case,
    // and near misses ("@" and "`" differ only in the bit that folds case).
    const std::string needles[] = {"n", "Ni", "nIgEr", "a@b", "b@", "sixteen-chars-ab", "x"};
    for (const std::string& needle : needles)
        for (size_t length : {size_t(1), size_t(15), size_t(16), size_t(17), size_t(31), size_t(32),
                              size_t(33), size_t(47), size_t(1023), size_t(1500)}) {
            // The filler must not contain the needle by itself, so the needle "x" gets a text of
            // "y".
            std::string text(length, 'x' == needle[0] ? 'y' : 'x');
            // Nowhere yet, but the near miss of its last character is.
            std::string near = needle;
            // Flipping the lowest bit turns "n" into "o", and "@" becomes "`" instead. The near
            // miss goes at the very end, where a search that overlaps or cuts its last step is
            // most likely to slip.
            near.back() = near.back() == '@' ? '`' : char(near.back() ^ 0x01);
            if (near.size() <= length) text.replace(length - near.size(), near.size(), near);
            EXPECT_FALSE(contains_ignoring_case(text, needle)) << needle << " " << length;
            // The sum on the left avoids an unsigned subtraction that would wrap when the needle
            // is longer than the text. Then the loop does not run. Long texts step by 97 to save
            // time, and since 97 is odd, upper case and the needle as written still alternate.
            for (size_t at = 0; at + needle.size() <= length; at += (length > 100 ? 97 : 1)) {
                std::string with = text;
                std::string upper = needle;
                for (char& c : upper) c = char(std::toupper((unsigned char)c));
                with.replace(at, needle.size(), at % 2 ? upper : needle);
                ASSERT_TRUE(contains_ignoring_case(with, needle))
                    << needle << " " << length << " " << at;
            }
        }
}

}  // namespace
}  // namespace kestrova
