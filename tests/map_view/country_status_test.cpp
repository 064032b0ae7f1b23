/*
 * Checks the wording of a country's report in its three forms: a list of parts, the one-line
 * status and the tooltip. Each case gives the parts once; the tooltip joins them by newlines in
 * that order, while the status line picks them by line_order. The last test covers the markup that
 * lets a tooltip show names literally.
 */
#include "map_view/country_status.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrova {
namespace {

// A report that reaches every optional phrase. Zero counts are left out of the text, and DCA is
// listed before Nuke although the Army fields hold them the other way round.
CountryReport at_war() {
    CountryReport r;
    r.id = 7;
    r.name = "Bria";
    r.group = "Dove Group";
    r.politic = "Dove";
    r.power_share = 31.25f;
    r.army = Army{1200, 7, 0, 0, 0, 1, 3};
    r.enemy = Army{450, 0, 0, 2, 0, 0, 0};
    r.at_war = true;
    r.occupied = true;
    r.origin_group = "Calm Group";
    Calendar date(2066);
    date.month = 3;
    date.day_of_month = 4;
    date.month_name = "March";
    // The flag chooses between "Attack from" and "Troops from". The printed day comes from the
    // date, not from the number before it: March 4 plus 28 days is April 1. Without a date the
    // wave "never arrives".
    r.arrivals.push_back({3, "Aland", false, Army{300, 4, 0, 0, 0, 0, 0}, 12, date});
    r.arrivals.push_back({5, "Cora", true, Army{0, 0, 0, 9, 0, 0, 0}, 40, date_after(date, 28)});
    r.arrivals.push_back({6, "Dune", false, Army{}, 0, std::nullopt});
    return r;
}

TEST(CountryStatusTest, EachFactHasItsPartInOrder) {
    struct Case {
        const char* name;
        CountryReport report;
        QStringList parts;
        // The status line's order of the parts: the state and the waves
        // before the army figures.
        std::vector<int> line_order = {0, 1, 4, 2, 3};
    };
    CountryReport quiet;
    quiet.name = "Aland";
    quiet.group = "Hawk Group";
    quiet.politic = "Hawk";
    // A whole share is printed without decimals, as 12 %, while 31.25 above becomes 31.2 %.
    quiet.power_share = 12;
    quiet.army = Army{.infantry = 50};
    CountryReport bare;
    bare.name = "Nowhere";
    const Case cases[] = {
        {"at_war",
         at_war(),
         {"Bria", "Dove Group (31.2 %), Dove", "Army: Infantry 1200, Tank 7, DCA 3, Nuke 1",
          "Enemy troops: Infantry 450, Airforce 2", "At war, occupied (of Calm Group)",
          "Attack from Aland arrives March 4, 2066 (Infantry 300, Tank 4)",
          "Troops from Cora arrive April 1, 2066 (Airforce 9)",
          "Attack from Dune never arrives (no troops)"},
         {0, 1, 4, 5, 6, 7, 2, 3}},
        {"at_peace",
         quiet,
         {"Aland", "Hawk Group (12 %), Hawk", "Army: Infantry 50", "No enemy troops", "At peace"}},
        {"no_records",
         bare,
         {"Nowhere", "no group (0 %), no politic", "Army: none", "No enemy troops", "At peace"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(country_status_parts(c.report).join("\n").toStdString(),
                  c.parts.join("\n").toStdString())
            << c.name;
        // A part with a newline inside would join to the same text as two parts, so the count is
        // compared too.
        EXPECT_EQ(country_status_parts(c.report).size(), c.parts.size()) << c.name;
        QStringList line;
        for (const int k : c.line_order) line << c.parts[k];
        EXPECT_EQ(country_status_line(c.report), line.join("  |  ")) << c.name;
        EXPECT_EQ(country_tooltip(c.report), c.parts.join("\n")) << c.name;
    }
}

TEST(CountryStatusTest, TooltipsShowNamesAsTheyAre) {
    // Angle brackets and ampersands are escaped, so a name such as <b> is shown and not read as a
    // tag; the pre style keeps the newline as a line break.
    EXPECT_EQ(tooltip_markup("<b>A&B</b>\nnext"),
              "<p style='white-space:pre'>&lt;b&gt;A&amp;B&lt;/b&gt;\nnext</p>");
}

}  // namespace
}  // namespace kestrova
