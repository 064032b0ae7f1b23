/*
 * Checks the country panel by changing a small world, refreshing the panel and reading its labels,
 * buttons and painted pixels. The fixture selects one country, and its view() helper refreshes the
 * panel on each call, so the helpers built on it see the latest world state. Texts and colours
 * come from child labels found by object name, while the flag and the power bar are read from a
 * grabbed image. Clicks are checked through callbacks or through codes posted to a recorder that
 * stands as the main window. The last test runs the game clock for two days and compares the
 * panel, its bar and the country report.
 */
#include "ui/info_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "map/country_report.h"
#include "map_view/country_status.h"
#include "platform/desktop.h"
#include "platform/message_event.h"
#include "simulation/running.h"
#include "support/desktop_world.h"
#include "support/tiny_world.h"
#include "support/window_test.h"
#include "world/power_preview.h"

namespace kestrova {
namespace {

using testing::PostRecorder;
using testing::TinyWorld;

QColor rgb(const Colour& c) {
    return QColor(c.red, c.green, c.blue);
}

// Three countries cover the relations the panel tells apart: home and ally belong to the hawks,
// enemy to the doves. Home is selected, and the recorder is registered as main window before a
// view exists, so button posts have a receiver.
class InfoViewTest : public ::testing::Test {
protected:
    InfoViewTest() {
        home = &tiny.add("Aland", TinyWorld::hawk);
        enemy = &tiny.add("Bria", TinyWorld::dove);
        ally = &tiny.add("Cora", TinyWorld::hawk);
        desktop.selection.selected_country = home->id;
        desktop.services.set_window(WindowId::main_window, &main_window);
    }

    day& today() { return tiny.world.today; }
    Group& group(uint8_t g) { return *tiny.world.groups[g]; }

    // Built on first use, so a test can set up the world beforehand, and refreshed on every call.
    // The widget itself is kept, so label and button pointers taken earlier stay valid and show
    // the new state after another view() call.
    InfoView& view() {
        if (!view_) view_ = std::make_unique<InfoView>(desktop);
        view_->UpdateCountryInfo();
        return *view_;
    }
    QLabel* label(const char* name) {
        auto* found = view().findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    std::string text(const char* name) { return label(name)->text().toStdString(); }
    QColor colour(QLabel* l) { return l->palette().color(QPalette::WindowText); }
    // The four movement labels have names of their own, but the four attacker labels share the
    // name "enmy" and must be collected with findChildren.
    std::vector<QLabel*> slot_labels() {
        std::vector<QLabel*> labels;
        for (const char* name : {"eng1", "eng2", "eng3", "eng4"}) labels.push_back(label(name));
        for (QLabel* l : view().findChildren<QLabel*>(QStringLiteral("enmy"))) labels.push_back(l);
        return labels;
    }
    QPushButton* button(const char* name) {
        return view().findChild<QPushButton*>(QString::fromLatin1(name));
    }

    TinyWorld tiny;
    Desktop desktop{tiny.world};
    PostRecorder main_window;
    // These point into tiny, which owns the countries and is declared first, so they stay valid
    // for the whole test. view_ comes last and is therefore destroyed before the desktop and world
    // it uses.
    Country* home;
    Country* enemy;
    Country* ally;
    std::unique_ptr<InfoView> view_;
};

TEST_F(InfoViewTest, ShowsTheFiguresOfACountryAtWar) {
    // Shares are shown with three significant digits, so 33.3333 reads 33.3. The other percentages
    // keep four, so industry's 66.666 below reads 66.67.
    group(TinyWorld::hawk).power_share = 33.3333f;
    home->population = 1234567;
    home->moral = 55.55;
    home->resistance = 12.5;
    home->war = 1;
    home->money = -250;
    home->tax = 12.5;
    home->agriculture = 80;
    home->industry = 66.666;
    home->tech_level = 50;
    home->ennemy_tech_level = 33.3;
    home->infantry = 1000;
    home->ennemy_infantry = 200;
    home->tank = 11;
    home->ennemy_tank = 12;
    home->marine = 21;
    home->ennemy_marine = 22;
    home->airforce = 31;
    home->ennemy_airforce = 32;
    // Set without an enemy figure, unlike the other arms: the panel prints a dash in the brackets
    // of this row.
    home->dca = 41;
    home->missile = 51;
    home->ennemy_missile = 52;
    home->nuke = 61;
    home->ennemy_nuke = 62;

    const std::vector<std::pair<const char*, std::string>> expected = {
        {"grp", "Hawk Group (33.3 %)"},
        {"player_view", "Hawk, (Computer)"},
        {"date", "January 1, 1970"},
        {"name", "Aland"},
        {"moral", "Moral: 55.55 % / Resist: 12.5 %"},
        {"pop", "Pop: 1234567"},
        {"status", "(war / free)"},
        {"money", "$ -250 mio. / Tax: 12.5 %"},
        {"industry", "Agric: 80 % / Indus: 66.67 %"},
        {"tech_level", "Tech level: 50 % (33.3 %)"},
        {"infantry", "Infantry: 1000 (200)"},
        {"tank", "Tank: 11 (12)"},
        {"marine", "Marine: 21 (22)"},
        {"airforce", "Airforce: 31 (32)"},
        {"dca", "DCA: 41 (-)"},
        {"missile", "Missile: 51 (52)"},
        {"nuke", "Nuke: 61 (62)"},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(text(name), value) << name;

    // The group and name lines take the colour of the country's group, while the date is grey and
    // the population white.
    const QColor hawk = rgb(group(TinyWorld::hawk).colour);
    EXPECT_EQ(colour(label("grp")), hawk);
    EXPECT_EQ(colour(label("name")), hawk);
    EXPECT_EQ(colour(label("date")), QColor(200, 200, 200));
    EXPECT_EQ(colour(label("pop")), QColor(Qt::white));
    EXPECT_EQ(label("name")->textFormat(), Qt::PlainText);
    EXPECT_TRUE(label("name")->font().bold());
}

TEST_F(InfoViewTest, StatusWordsFollowWarAndOccupation) {
    struct Case {
        int16_t war;
        int32_t occupied;
        const char* text;
    };
    // War must be exactly 1 to read as war, so 2 shows peace. Occupation counts from any of the
    // non-zero values tried here, 1 and 3.
    const Case cases[] = {{0, 0, "(peace / free)"},
                          {1, 0, "(war / free)"},
                          {0, 3, "(peace / occupied)"},
                          {1, 1, "(war / occupied)"},
                          {2, 0, "(peace / free)"}};
    for (const Case& c : cases) {
        home->war = c.war;
        home->occupied = c.occupied;
        EXPECT_EQ(text("status"), c.text) << "war " << c.war << ", occupied " << c.occupied;
    }
}

TEST_F(InfoViewTest, PopulationShowsWholeAndStarvationFromAgricultureOf35) {
    struct Case {
        uint64_t population;
        double agriculture;
        const char* text;
    };
    // Both large values need more than 32 bits: 4294967296 is 2 to the power of 32 and would read
    // 0 if cut down. The starvation limit includes 35.0 itself, while 35.1 is already enough food.
    const Case cases[] = {{5000000000ull, 35.0, "Pop: 5000000000 / starving!"},
                          {4294967296ull, 35.1, "Pop: 4294967296"},
                          {700, 0.0, "Pop: 700 / starving!"},
                          {0, 100.0, "Pop: 0"}};
    for (const Case& c : cases) {
        home->population = c.population;
        home->agriculture = c.agriculture;
        EXPECT_EQ(text("pop"), c.text);
    }
}

TEST_F(InfoViewTest, InfantryPrintsAsPlainIntegers) {
    home->infantry = 2147483647;
    home->ennemy_infantry = -1;  // never by the rules; must not read as 4294967295
    EXPECT_EQ(text("infantry"), "Infantry: 2147483647 (-1)");
}

TEST_F(InfoViewTest, NamesFromDataAreNotFormats) {
    // Percent signs would be misread if the name served as a format string, and the tag and entity
    // would vanish if the label took it as rich text. Both must come out letter for letter.
    home->name = "100%s %d <b>&amp;</b>";
    group(TinyWorld::hawk).name = "%n%n";
    EXPECT_EQ(text("name"), "100%s %d <b>&amp;</b>");
    EXPECT_EQ(text("grp"), "%n%n (0 %)");
}

TEST_F(InfoViewTest, ControllerNamesThePlayer) {
    // Player 0 stands for the computer; other numbers are printed as they are.
    for (uint8_t player : {0, 1, 8}) {
        group(TinyWorld::hawk).player = player;
        EXPECT_EQ(text("player_view"), player == 0
                                           ? "Hawk, (Computer)"
                                           : "Hawk, (Player " + std::to_string(player) + ")");
    }
}

TEST_F(InfoViewTest, DateFollowsTheCalendar) {
    // 31 and 28 days lead from January 1 to March 1, as 1970 is no leap year, and four more to
    // March 5.
    for (int i = 0; i < 31 + 28 + 4; ++i) today().next();
    EXPECT_EQ(text("date"), "March 5, 1970");
}

TEST_F(InfoViewTest, WeatherWordsForEveryValue) {
    struct Case {
        uint8_t value;
        const char* temperature;
        const char* rainfall;
    };
    const Case cases[] = {{1, "Very cold", " / Very Dry"},
                          {2, "Cold", " / Dry"},
                          {3, "Cool", " / Stable"},
                          {4, "Warm", " / Rainy"},
                          {5, "Hot", " / Very rainy"}};
    for (const Case& t : cases) {
        // The two loops try all 25 pairs, so a word taken from the wrong field shows up as soon as
        // the two values differ.
        for (const Case& r : cases) {
            home->temperature = t.value;
            home->rainfall = r.value;
            // The climate runs the other way round, so both pairs are checked apart.
            home->climate_temperature = r.value;
            home->climate_rainfall = t.value;
            EXPECT_EQ(text("weather"), std::string(t.temperature) + r.rainfall);
            EXPECT_EQ(text("weather_exp"), std::string("(") + r.temperature + t.rainfall + ")");
        }
    }
}

TEST_F(InfoViewTest, EmptySlotsShowOneSpace) {
    for (QLabel* l : slot_labels())
        EXPECT_EQ(l->text().toStdString(), " ") << l->objectName().toStdString();
    // Four movement labels and four attacker labels. The count also proves that the loop above did
    // not pass for want of labels.
    EXPECT_EQ(slot_labels().size(), 8u);
}

TEST_F(InfoViewTest, MovementsNameTheirTargetInItsColour) {
    // The target's group chooses the wording: a dove country is attacked, a fellow hawk country is
    // moved to. The moving flag adds the days left, so slot 0 with 0 shows no days and slot 3 with
    // 1 does. Slot 1 stays free and must keep its own line blank instead of closing the gap.
    home->target[0] = enemy;
    home->moving[0] = 0;
    home->target[2] = ally;
    home->moving[2] = 1;
    home->move_days[2] = 3;
    home->target[3] = enemy;
    home->moving[3] = 1;
    home->move_days[3] = 1;
    EXPECT_EQ(text("eng1"), "Attacking Bria");
    EXPECT_EQ(text("eng2"), " ");
    EXPECT_EQ(text("eng3"), "Moving to Cora in 3 day(s)");
    EXPECT_EQ(text("eng4"), "Attacking Bria in 1 day(s)");
    EXPECT_EQ(colour(label("eng1")), rgb(group(TinyWorld::dove).colour));
    EXPECT_EQ(colour(label("eng3")), rgb(group(TinyWorld::hawk).colour));

    // The first slot's colour returns to white once it is free.
    home->target[0] = nullptr;
    EXPECT_EQ(text("eng1"), " ");
    EXPECT_EQ(colour(label("eng1")), QColor(Qt::white));
}

TEST_F(InfoViewTest, AttackersIncludingTheCountrysOwnResistance) {
    // A country listed as its own attacker stands for its resistance. One of another group
    // attacks, and one of the same group is merely moving in. Slot 2 is left empty, so its label
    // holds a single space.
    home->attacker[0] = home;
    home->attacker[1] = enemy;
    home->attacker[3] = ally;
    const auto labels = view().findChildren<QLabel*>(QStringLiteral("enmy"));
    ASSERT_EQ(labels.size(), 4);
    view();
    EXPECT_EQ(labels[0]->text().toStdString(), "Attacked by resistance!");
    EXPECT_EQ(labels[1]->text().toStdString(), "Attacked by Bria");
    EXPECT_EQ(labels[2]->text().toStdString(), " ");
    EXPECT_EQ(labels[3]->text().toStdString(), "Moving from Cora");
    EXPECT_EQ(colour(labels[0]), rgb(group(TinyWorld::hawk).colour));
    EXPECT_EQ(colour(labels[1]), rgb(group(TinyWorld::dove).colour));
}

TEST_F(InfoViewTest, ButtonsOnlyForAPlayersCountryAndTheyPostToTheMainWindow) {
    QPushButton* buy = button("BUY");
    QPushButton* orders = button("SET");
    ASSERT_NE(buy, nullptr);
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(buy->text(), "Buy");
    EXPECT_EQ(orders->text(), "Orders");
    EXPECT_FALSE(buy->isEnabled());
    EXPECT_FALSE(orders->isEnabled());
    // A disabled button ignores the click. The posted events are delivered anyway before the
    // check, so a code still waiting in the queue could not go unnoticed.
    QTest::mouseClick(buy, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(&main_window);
    EXPECT_TRUE(main_window.codes.empty());

    group(TinyWorld::hawk).player = 1;
    // The buttons do not follow the group's player by themselves; this refresh enables them.
    view();
    EXPECT_TRUE(buy->isEnabled());
    EXPECT_TRUE(orders->isEnabled());
    QTest::mouseClick(buy, Qt::LeftButton);
    QTest::mouseClick(orders, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(&main_window);
    // The codes must arrive in click order, first the one for buying, then the one for orders.
    EXPECT_EQ(main_window.codes, (std::vector<uint32_t>{four_cc("buyt"), four_cc("btor")}));

    // Selecting a computer's country disables them again.
    desktop.selection.selected_country = enemy->id;
    view();
    EXPECT_FALSE(buy->isEnabled());
    EXPECT_FALSE(orders->isEnabled());
}

TEST_F(InfoViewTest, RowsFollowTheLinePitch) {
    struct Case {
        const char* name;
        int k;
    };
    const Case rows[] = {{"grp", 0}, {"date", 3}, {"tech_level", 12}, {"nuke", 19}, {"eng4", 27}};
    for (int16_t h : {13, 20}) {
        desktop.state.info_line_height = h;
        view();
        for (const Case& row : rows) {
            const QRect g = label(row.name)->geometry();
            // Row k starts k pitches below y 70. For tech_level, k is 12, which gives 70 + 12 * 13
            // = 226 at pitch 13 and 310 at pitch 20.
            EXPECT_EQ(g.topLeft(), QPoint(2, 70 + row.k * h)) << row.name << " at pitch " << h;
            // Heights stay those of construction.
            EXPECT_EQ(g.size(), QSize(188, 14)) << row.name;
        }
        // The buttons share row 33, so at pitch 13 their top lies at 70 + 429 = 499.
        EXPECT_EQ(button("BUY")->geometry().topLeft(), QPoint(2, 70 + 33 * h));
        EXPECT_EQ(button("SET")->geometry().topLeft(), QPoint(142, 70 + 33 * h));
    }
}

TEST_F(InfoViewTest, FlagOfTheGroupOrAGreyBox) {
    QImage red(80, 48, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    desktop.flags[TinyWorld::hawk] = red;
    // The corners and the middle of the 80 by 48 flag: from (54, 16) it reaches x 54 + 79 = 133
    // and y 16 + 47 = 63. The columns just outside, 53 and 134, must stay black.
    const QPoint inside[] = {{54, 16}, {93, 40}, {133, 63}};
    QImage shot = view().grab().toImage();
    for (QPoint p : inside)
        EXPECT_EQ(shot.pixelColor(p), QColor(255, 0, 0)) << p.x() << "," << p.y();
    EXPECT_EQ(shot.pixelColor(53, 40), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(134, 40), QColor(Qt::black));

    // A null image means the group has no flag, and the same area is then filled with grey.
    desktop.flags[TinyWorld::hawk] = QImage();
    shot = view().grab().toImage();
    for (QPoint p : inside)
        EXPECT_EQ(shot.pixelColor(p), QColor(100, 100, 100)) << p.x() << "," << p.y();
}

// The bar runs from x = 46 under the buttons of its row, which cover it at
// x 2..50 and 142..190.
TEST_F(InfoViewTest, PowerBarShowsTheShares) {
    group(TinyWorld::calm).power_share = 30.7f;
    group(TinyWorld::hawk).power_share = 20.2f;
    group(TinyWorld::dove).power_share = 29.9f;
    struct Case {
        int x;
        QColor colour;
    };
    const QColor calm = rgb(group(TinyWorld::calm).colour);
    const QColor hawk = rgb(group(TinyWorld::hawk).colour);
    const QColor dove = rgb(group(TinyWorld::dove).colour);
    // Each part begins after the whole percents of those before it: calm at 46, hawk at 46 + 30 =
    // 76, dove at 76 + 20 = 96. The dove part is 29 + 1 pixels wide and ends at 125. Testing both
    // sides of each border catches a shift of one pixel.
    const Case cases[] = {{51, calm}, {75, calm},  {76, hawk},       {95, hawk},
                          {96, dove}, {125, dove}, {126, Qt::black}, {141, Qt::black}};
    for (int16_t h : {13, 15}) {
        desktop.state.info_line_height = h;
        const QImage shot = view().grab().toImage();
        // The bar starts 8 pixels below the top of the button row and is 9 pixels high, from y to
        // y + 8. At pitch 13 that is 507 to 515, with black directly above and below.
        const int y = 33 * h + 78;
        for (const Case& c : cases) {
            EXPECT_EQ(shot.pixelColor(c.x, y), c.colour) << "x " << c.x << " pitch " << h;
            EXPECT_EQ(shot.pixelColor(c.x, y + 8), c.colour) << "x " << c.x << " pitch " << h;
        }
        EXPECT_EQ(shot.pixelColor(60, y - 1), QColor(Qt::black));
        EXPECT_EQ(shot.pixelColor(60, y + 9), QColor(Qt::black));
    }
}

// Each part is named where it shows, by the group of the colour seen there.
TEST_F(InfoViewTest, ThePowerBarNamesEachGroupsPartWithItsShare) {
    group(TinyWorld::calm).power_share = 30.7f;
    group(TinyWorld::hawk).power_share = 0;
    group(TinyWorld::dove).power_share = 49.4f;
    struct Case {
        int x;
        std::optional<uint8_t> group;
        const char* text;
    };
    // Calm from 46 over 30 pixels; hawks' empty part lies under the doves'
    // start at 76; doves over 49 pixels to 125.
    const Case cases[] = {
        {46, TinyWorld::calm, "Calm Group: 30.7 %"},
        {75, TinyWorld::calm, "Calm Group: 30.7 %"},
        {76, TinyWorld::dove, "Dove Group: 49.4 %"},
        {125, TinyWorld::dove, "Dove Group: 49.4 %"},
        {126, std::nullopt, ""},
        {45, std::nullopt, ""},
    };
    std::vector<QString> hovered;
    view().on_power_hover = [&](const QString& t) { hovered.push_back(t); };
    for (int16_t h : {13, 15}) {
        desktop.state.info_line_height = h;
        const QImage shot = view().grab().toImage();
        const int y = 33 * h + 78 + 4;
        for (const Case& c : cases) {
            const QPoint at(c.x, y);
            // The lookup goes by the bar's geometry and disregards the buttons on top, so x 46
            // names calm although a button hides that pixel.
            EXPECT_EQ(view().power_bar_group_at(at), c.group) << c.x << " pitch " << h;
            EXPECT_EQ(view().power_bar_text(at).toStdString(), c.text) << c.x;
            // Where the bar is not under a button, the colour agrees.
            if (c.group && c.x > 50 && c.x < 142) {
                EXPECT_EQ(shot.pixelColor(at), rgb(group(*c.group).colour)) << c.x;
            }
        }
        // Above and below the bar, nothing is named.
        EXPECT_FALSE(view().power_bar_group_at(QPoint(60, y - 5)));
        EXPECT_FALSE(view().power_bar_group_at(QPoint(60, y + 5)));
    }

    // The pointer over the bar tells its owner the part's name, once per part.
    const int y = 33 * 15 + 78 + 4;
    for (const int x : {60, 61, 100, 130}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), view().mapToGlobal(QPointF(x, y)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view(), &move);
    }
    // The callback runs when the text under the pointer changes: 60 and 61 both lie in calm's part
    // and give one call, 100 gives the doves, and 130, past the end of the bar, gives the empty
    // text.
    EXPECT_EQ(hovered, (std::vector<QString>{"Calm Group: 30.7 %", "Dove Group: 49.4 %", ""}));

    // The tooltip says the same, unless tooltips are off.
    QHelpEvent help(QEvent::ToolTip, QPoint(100, y), view().mapToGlobal(QPoint(100, y)));
    QApplication::sendEvent(&view(), &help);
    EXPECT_EQ(view().tooltip_text(), "Dove Group: 49.4 %");
    EXPECT_EQ(QToolTip::text(), tooltip_markup("Dove Group: 49.4 %"));
    // The switch is read when the tooltip event arrives, so sending the same event again must now
    // clear the text.
    view().show_tooltips = false;
    QApplication::sendEvent(&view(), &help);
    EXPECT_TRUE(view().tooltip_text().isEmpty());
}

TEST_F(InfoViewTest, BrokenSharesStayInTheBar) {
    // Converting a NaN or a number far beyond int's range to int is undefined in C++, so the
    // shares have to be bounded first. The NaN and the negative share take no visible room, and
    // the huge one fills the bar up to the right-hand button.
    group(TinyWorld::calm).power_share = std::numeric_limits<float>::quiet_NaN();
    group(TinyWorld::hawk).power_share = -5;
    group(TinyWorld::dove).power_share = 1e30f;
    const QImage shot = view().grab().toImage();
    // No pitch is set in this test, so 13 is the one a new desktop starts with.
    const int y = 33 * 13 + 78;
    EXPECT_EQ(shot.pixelColor(51, y), rgb(group(TinyWorld::dove).colour));
    EXPECT_EQ(shot.pixelColor(141, y), rgb(group(TinyWorld::dove).colour));
}

TEST_F(InfoViewTest, FlagClickOnlyWhileEditingAndAboveRow80) {
    int clicks = 0;
    view().on_flag_click = [&] { ++clicks; };
    QTest::mouseClick(&view(), Qt::LeftButton, {}, QPoint(90, 30));
    EXPECT_EQ(clicks, 0);
    today().editing = 1;
    QTest::mouseClick(&view(), Qt::LeftButton, {}, QPoint(90, 30));
    // The accepted area is larger than the flag: x 10 is left of the picture and y 79 below it,
    // yet the click counts. Row 80 is the first that does not.
    QTest::mouseClick(&view(), Qt::LeftButton, {}, QPoint(10, 79));
    EXPECT_EQ(clicks, 2);
    QTest::mouseClick(&view(), Qt::LeftButton, {}, QPoint(90, 80));
    EXPECT_EQ(clicks, 2);
}

TEST_F(InfoViewTest, AnEmptySelectionShowsNothingAndDisablesTheButtons) {
    // No country has this id. The panel must then blank its lines with a space, disable the
    // buttons and draw the grey box in place of a flag.
    desktop.selection.selected_country = 200;
    EXPECT_EQ(text("name"), " ");
    EXPECT_EQ(text("pop"), " ");
    EXPECT_FALSE(button("BUY")->isEnabled());
    EXPECT_EQ(view().grab().toImage().pixelColor(93, 40), QColor(100, 100, 100));
}

}  // namespace
}  // namespace kestrova

namespace kestrova {
namespace {

TEST_F(InfoViewTest, EveryLineFitsThePanelWidth) {
    home->name = "Democratic Republic of the Congo";
    home->agriculture = 99.28;
    home->industry = 98.76;
    home->moral = 87.65;
    home->resistance = 12.34;
    home->population = 5'000'000'000ull;
    home->set_money(-2000000000.0f);
    home->tax = 12.5;
    for (QLabel* l : view().findChildren<QLabel*>()) {
        // Measured with the label's own font, because the bold name needs more room than plain
        // text of the same length.
        const QFontMetrics metrics(l->font());
        EXPECT_LE(metrics.horizontalAdvance(l->text()), l->width())
            << l->objectName().toStdString() << ": " << l->text().toStdString();
    }
    EXPECT_EQ(label("industry")->text().toStdString(), "Agric: 99.28 % / Indus: 98.76 %");
}

// The first day's stored shares were taken when only the first country's
// power was known; the panel, its bar and the map's report show the start
// dialog's shares that day, and the stored ones from the next day on.
TEST(InfoViewFirstDayTest, TheFirstDayShowsTheWorldsSharesAndTheRulesKeepTheirs) {
    testing::DesktopWorld game(true);
    World& world = game.world;
    day& today = world.today;
    PostRecorder main_window;
    game.desktop.services.set_window(WindowId::main_window, &main_window);
    // The game has to be playing and not paused for the clock steps below to move the date.
    today.playing = 1;
    today.paused = 0;
    const uint8_t first_group = world.countries[today.first_country]->group;
    Running clock(world.countries, today);
    InfoView view(game.desktop);

    // Selects the first country of group g, refreshes the panel and reads the share back from the
    // group line. The changed selection stays in place, and the country report in shows() relies
    // on it.
    const auto panel_share = [&](uint8_t g) {
        // "European Union (16.1 %)" -> 16.1
        for (int i = today.first_country; i <= today.last_country; ++i) {
            const Country* c = world.countries[size_t(i)].get();
            if (!c || c->group != g) continue;
            game.desktop.selection.selected_country = uint8_t(i);
            view.UpdateCountryInfo();
            const QString text = view.findChild<QLabel*>("grp")->text();
            const qsizetype open = text.lastIndexOf('(');
            // After the bracket stand size - open - 1 characters. Dropping the three of " %)" as
            // well leaves the number, hence the 4.
            return text.mid(open + 1, text.size() - open - 4).toDouble();
        }
        // The failure is recorded without leaving the lambda, since gtest's fatal checks need a
        // function returning void. The -1 lets the loops below skip such a group.
        ADD_FAILURE() << "group " << int(g) << " holds no country";
        return -1.0;
    };
    // Everything shown of group g's share agrees with `share`.
    const auto shows = [&](uint8_t g, float share) {
        SCOPED_TRACE(world.groups[g]->name);
        // The panel rounds to three significant digits, so below 100 it can be off by up to 0.05:
        // 16.14 reads 16.1.
        EXPECT_NEAR(panel_share(g), share, std::max(0.05, share * 0.001));
        const auto report = country_report(world, game.desktop.selection.selected_country);
        ASSERT_TRUE(report);
        EXPECT_FLOAT_EQ(report->power_share, share);
        for (const InfoView::PowerPart& part : view.power_bar_parts()) {
            if (part.group != g) continue;
            // A part is one pixel wider than its whole percents, so 16.1 gives 17 pixels. The next
            // part starts on that extra pixel and covers it.
            EXPECT_EQ(part.rect.width(), int(std::floor(share)) + 1);
            const QPoint at(part.rect.right(), part.rect.center().y());
            // The rightmost pixel may belong to the following part, so the text is compared just
            // where this group still owns it.
            if (view.power_bar_group_at(at) == g) {
                const QString text = view.power_bar_text(at);
                EXPECT_TRUE(text.endsWith(QString::number(double(share), 'g', 3) + " %"))
                    << text.toStdString();
            }
        }
    };

    // Taken before the clock moves, because the first day must show the shares of the world as it
    // started.
    const auto preview = preview_power_shares(world);
    // These bounds keep the preview well away from the stored 100 checked below, so the test can
    // tell which of the two figures the panel shows.
    ASSERT_GT(preview[first_group], 1.0f);
    ASSERT_LT(preview[first_group], 50.0f);
    clock.step();
    ASSERT_EQ(date_text(today), "January 2, 2066");
    // The rules' own figure of that day stays as they computed it.
    EXPECT_FLOAT_EQ(world.groups[first_group]->power_share, 100.0f);
    for (int g = today.first_group; g <= today.last_group; ++g)
        if (world.groups[size_t(g)] && panel_share(uint8_t(g)) >= 0)
            shows(uint8_t(g), preview[size_t(g)]);

    // From the second step on the expected figure changes from the preview to the share stored in
    // the group, so a panel that held on to the preview would fail.
    clock.step();
    ASSERT_EQ(date_text(today), "January 3, 2066");
    for (int g = today.first_group; g <= today.last_group; ++g)
        if (world.groups[size_t(g)] && panel_share(uint8_t(g)) >= 0)
            shows(uint8_t(g), world.groups[size_t(g)]->power_share);
}

}  // namespace
}  // namespace kestrova
