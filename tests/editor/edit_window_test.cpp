/*
 * Tests the country editor, EditWindow, by typing, clicking and posting four-character messages to
 * it, then reading the world, the selection, the alerts and the messages sent to the main window.
 * EditWindowTest supplies a world in editing mode and puts a PostRecorder in the main window's
 * place; the parameterised fixtures derive from it and run one table row per test. ClosingTest
 * uses a real MainWindow instead, because title, menu and placement are checked there. A test that
 * needs a certain country selects it before opening the window, and settle() is called between
 * input and checks.
 */
#include "editor/edit_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "editor/edit_grp_window.h"
#include "map/map_interaction.h"
#include "map_view/map_view.h"
#include "support/desktop_world.h"
#include "support/window_test.h"
#include "ui/main_window.h"
#include "world/alert_rules.h"

namespace kestrova {
namespace {

using testing::AlertRecorder;
using testing::DesktopWorld;
using testing::PostRecorder;
using testing::settle;

class EditWindowTest : public ::testing::Test {
protected:
    EditWindowTest() {
        // The recorder takes the main window's place, so messages the editor posts there end up in
        // main.codes. The three flags describe a game halted for editing; closing the editor has
        // to turn each of them round, to 0, 0 and 1.
        game.desktop.services.set_window(WindowId::main_window, &main);
        main.setWindowTitle("QV - playing with Pacific");
        today().editing = 1;
        today().paused = 1;
        today().playing = 0;
    }
    ~EditWindowTest() override {
        // Runs before the members are destroyed, so the window goes while the world, the recorder
        // and the alerts still exist. After a test that closed the window the pointer is null and
        // the delete does nothing.
        delete window;
        settle();
    }

    // Shows the editor on the country selected at that moment. The codes are cleared last, so a
    // test's exact comparison of main.codes sees only what its own input caused, not the messages
    // of opening.
    EditWindow& open() {
        window = new EditWindow(game.desktop);
        window->show();
        settle();
        main.codes.clear();
        return *window;
    }
    template <class T>
    T* child(const char* name) {
        return testing::find_child<T>(window.data(), QString::fromLatin1(name));
    }
    QLineEdit* field(const char* name) { return child<QLineEdit>(name); }
    void click(const char* button) {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
        settle();
    }
    // Types the text into the field and commits it with Enter.
    void enter(const char* name, const QString& text) {
        QLineEdit* edit = field(name);
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
        settle();
    }
    bool refused(const char* name) {
        // Both signs are needed. A figure stored differently from what was typed also leaves a
        // tooltip on its field, as money does after 123456789, so a tooltip alone does not mean
        // refusal.
        QLineEdit* edit = field(name);
        return edit->palette().color(QPalette::Text) != QColor(Qt::black) &&
               !edit->toolTip().isEmpty();
    }
    day& today() { return game.world.today; }
    Country& country(int i) { return *game.world.countries[i]; }
    Country& shown() { return country(game.desktop.selection.selected_country); }
    Group& group(int g) { return *game.world.groups[g]; }

    DesktopWorld game;
    PostRecorder main;  // keeps its title too
    AlertRecorder alerts;
    QPointer<EditWindow> window;
};

TEST_F(EditWindowTest, OpensOnTheSelectedCountryAndRetitlesTheMainWindow) {
    game.desktop.selection.selected_country = 40;
    open();
    EXPECT_EQ(window->windowTitle(), "Edit Country Data");
    EXPECT_EQ(main.windowTitle(), "QV - Editing Scenario");
    EXPECT_EQ(game.desktop.services.window(WindowId::edit_window), window.data());
    // Fixed, and wide enough for the longest name (EditorPlacementTest).
    EXPECT_GE(window->width(), 335);
    EXPECT_EQ(window->minimumHeight(), 128);
    EXPECT_EQ(window->maximumHeight(), 2000);
    EXPECT_EQ(window->minimumWidth(), window->width());
    EXPECT_EQ(window->maximumWidth(), window->width());

    const Country& c = country(40);
    EXPECT_EQ(field("name")->text().toStdString(), c.name);
    EXPECT_EQ(field("population")->text(), QString::number(c.population));
    EXPECT_EQ(field("tech_level")->text(), QString::number(c.tech_level, 'G', 6));
    EXPECT_EQ(child<QLabel>("index")->text(), "40");
    EXPECT_EQ(child<QCheckBox>("access_sea")->isChecked(), c.access_sea == 1);
    EXPECT_EQ(child<QListWidget>("group_list")->count(), 10);
    EXPECT_EQ(child<QListWidget>("group_list")->currentRow(), c.group);
    EXPECT_EQ(child<QListWidget>("country_list")->count(), 157);
    // Countries are numbered from 2 to 158, 157 in all, so a country's row in the list is its
    // number minus 2: country 40 is row 38.
    EXPECT_EQ(child<QListWidget>("country_list")->currentRow(), 40 - 2);
    EXPECT_EQ(game.desktop.selection.selected_group, c.group);
    EXPECT_EQ(game.desktop.selection.selected_politic, group(c.group).politic);
}

TEST_F(EditWindowTest, PrevAndNextStopAtTheEndsAndTheirMessagesWrap) {
    struct Case {
        const char* how;
        uint8_t from;
        uint32_t code;
        uint8_t to;
        bool prev_enabled, next_enabled;  // on arrival
    };
    const Case cases[] = {
        {"next", 2, four_cc("btnx"), 3, true, true},
        {"next onto the last", 157, four_cc("btnx"), 158, true, false},
        {"next wraps", 158, four_cc("btnx"), 2, false, true},
        {"prev onto the first", 3, four_cc("btpv"), 2, false, true},
        {"prev wraps", 2, four_cc("btpv"), 158, true, false},
    };
    open();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.how);
        // The selection is changed without the form's doing, so sded is posted to make it load the
        // new country before the step is tried.
        game.desktop.selection.selected_country = k.from;
        post_message(window, Message(four_cc("sded")));
        settle();
        const bool first = k.from == 2, last = k.from == 158;
        EXPECT_EQ(child<QPushButton>("prev")->isEnabled(), !first);
        EXPECT_EQ(child<QPushButton>("next")->isEnabled(), !last);
        main.codes.clear();
        // Cases that start on 2 or 158 post the message directly; those from 157 and 3 click the
        // button. Both routes must lead to the same kind of result.
        if (first || last)
            post_message(window, Message(k.code));  // the disabled button cannot be pressed
        else
            QTest::mouseClick(child<QPushButton>(k.code == four_cc("btnx") ? "next" : "prev"),
                              Qt::LeftButton);
        settle();
        EXPECT_EQ(game.desktop.selection.selected_country, k.to);
        EXPECT_EQ(field("name")->text().toStdString(), country(k.to).name);
        EXPECT_EQ(child<QPushButton>("prev")->isEnabled(), k.prev_enabled);
        EXPECT_EQ(child<QPushButton>("next")->isEnabled(), k.next_enabled);
        // A click that takes the focus from a field commits the field first.
        const std::vector<uint32_t> tail = {four_cc("dwct"), four_cc("shsl"), four_cc("dwif")};
        // Only the last three codes are compared, since a commit may put its own before them; the
        // size check keeps end() - 3 inside the vector.
        ASSERT_GE(main.codes.size(), 3u);
        EXPECT_EQ(std::vector<uint32_t>(main.codes.end() - 3, main.codes.end()), tail);
        EXPECT_EQ(game.desktop.selection.selected_group, country(k.to).group);
    }
}

// One field typed and committed; what the country then holds, and whether
// the reason line says that it differs from what was typed.
struct StoreCase {
    const char* name;
    const char* field;
    const char* text;
    // Kept as a double so that one table serves whole and fractional fields. Just below 2^64
    // doubles lie 2048 apart, so the exact population limit is compared as uint64_t in
    // TheLargestPopulationTakenGrowsAMonthWithoutWrapping.
    double stored;
    bool noted = false;
};

// A country can hold this many people and still grow a month without the
// figure wrapping: a month adds at most 2^31 / 1200 of them.
constexpr uint64_t largest_population = 18446744073709551615u - 1789569u;

class FieldStoreTest : public EditWindowTest, public ::testing::WithParamInterface<StoreCase> {};

// Translates a form field's object name into the country's member; some differ, such as tanks and
// tank. A name that matches no comparison falls through to nuke, so a case for a new field needs
// its own line here.
double stored_value(const Country& c, const std::string& field) {
    if (field == "population") return double(c.population);
    if (field == "money") return c.money;
    if (field == "birth_rate") return c.birth_rate;
    if (field == "tech_level") return c.tech_level;
    if (field == "pnb") return c.pnb;
    if (field == "infantry") return c.infantry;
    if (field == "tanks") return c.tank;
    if (field == "marine") return c.marine;
    if (field == "airforce") return c.airforce;
    if (field == "dca") return c.dca;
    if (field == "missile") return c.missile;
    return c.nuke;
}

TEST_P(FieldStoreTest, StoresTheFigureWithinTheFieldsBounds) {
    const StoreCase& k = GetParam();
    game.desktop.selection.selected_country = 30;
    open();
    enter(k.field, QString::fromLatin1(k.text));
    EXPECT_FALSE(refused(k.field));
    EXPECT_EQ(child<QLabel>("problem")->text(), "");
    EXPECT_EQ(stored_value(country(30), k.field), k.stored);
    // One commit posts dwct once and dwif twice. open() cleared the recorder, so an extra commit
    // or a lost message would change this list.
    EXPECT_EQ(main.codes,
              (std::vector<uint32_t>{four_cc("dwct"), four_cc("dwif"), four_cc("dwif")}));
    // The field shows what was stored, as the form shows it on opening.
    const QString after_commit = field(k.field)->text();
    const QString note = child<QLabel>("note")->text();
    post_message(window, Message(four_cc("sded")));
    settle();
    EXPECT_EQ(after_commit, field(k.field)->text());
    if (k.noted) {
        EXPECT_TRUE(note.contains("stored as " + after_commit)) << note.toStdString();
    } else {
        EXPECT_EQ(note, "");
    }
}

// Some figures out of range, such as a tech level of 150, are brought to the bound and noted,
// while text after a number is dropped without a note. Money 123456789 lies where single-precision
// values are 8 apart, between 123456784 and 123456792, so the nearer 123456792 is stored. The last
// argument names each test after its row; GoogleTest needs these names to be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Bounds, FieldStoreTest,
    ::testing::Values(
        StoreCase{"TechLevelAboveTopStoresTop", "tech_level", "150", 100, true},
        StoreCase{"TechLevel200StoresTop", "tech_level", "200", 100, true},
        StoreCase{"TechLevelBelowFiveStoresFive", "tech_level", "2", 5, true},
        StoreCase{"TechLevelNegativeStoresFive", "tech_level", "-40", 5, true},
        StoreCase{"TechLevelWithinItsBounds", "tech_level", "42.5", 42.5},
        StoreCase{"BirthRateBelowOneStoresOne", "birth_rate", "0.5", 1, true},
        StoreCase{"BirthRateHasNoTop", "birth_rate", "9", 9},
        StoreCase{"BirthRateInSinglePrecision", "birth_rate", "1.23456789", double(1.23456789f)},
        StoreCase{"BirthRateTextAfterTheNumberIsIgnored", "birth_rate", " 2.5abc", 2.5},
        StoreCase{"NegativeTanksStoreZero", "tanks", "-3", 0, true},
        StoreCase{"NegativeInfantryStoresZero", "infantry", "-100000", 0, true},
        StoreCase{"NegativeNukesStoreZero", "nuke", "-1", 0, true},
        StoreCase{"DcaFigure", "dca", "77", 77},
        StoreCase{"InfantryAtThe32BitTop", "infantry", "2147483647", 2147483647.0},
        StoreCase{"PopulationPast32Bits", "population", "5000000000", 5000000000.0},
        StoreCase{"PopulationAsLargeAsAMonthCanGrow", "population", "18446744073707762046",
                  double(largest_population)},
        StoreCase{"PopulationMinusZero", "population", "-0", 0},
        StoreCase{"MoneyDebt", "money", "-5", -5},
        StoreCase{"MoneyLowestDebt", "money", "-2147483648", -2147483648.0},
        StoreCase{"MoneyZeroStoresOne", "money", "0", 1, true},
        // The treasury keeps single precision: the nearest figure it holds.
        StoreCase{"MoneyInSinglePrecision", "money", "123456789", 123456792, true},
        StoreCase{"MoneyHeldExactly", "money", "16777216", 16777216},
        StoreCase{"PopulationLikeStrtol", "population", "  12abc", 12},
        StoreCase{"PnbAtTheTop", "pnb", "32767", 32767},
        StoreCase{"NoDigitsGiveZero", "airforce", "many", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A row whose text is turned down instead of being adjusted: -3 tanks are stored as 0, but
// 99999999999 tanks are refused.
struct RefuseCase {
    const char* name;
    const char* field;
    const char* text;
};

class FieldRefuseTest : public EditWindowTest, public ::testing::WithParamInterface<RefuseCase> {};

TEST_P(FieldRefuseTest, TurnsRedAndStoresNothingOfTheFormUntilCorrected) {
    const RefuseCase& k = GetParam();
    game.desktop.selection.selected_country = 30;
    open();
    const Country before = country(30);
    // Another field changed in the same form must wait too.
    field(strcmp(k.field, "name") ? "name" : "dca")->setText("Changed");
    // The second changed field must not be the one under test, or typing k.text would replace it;
    // marine steps in where dca itself is tested.
    field(k.field == std::string("dca") ? "marine" : "dca")->setText("4242");
    enter(k.field, QString::fromLatin1(k.text));

    EXPECT_TRUE(refused(k.field));
    EXPECT_FALSE(child<QLabel>("problem")->text().isEmpty());
    const Country& c = country(30);
    EXPECT_EQ(c.name, before.name);
    EXPECT_EQ(c.population, before.population);
    EXPECT_EQ(c.money, before.money);
    EXPECT_EQ(c.dca, before.dca);
    EXPECT_EQ(c.marine, before.marine);
    EXPECT_EQ(c.birth_rate, before.birth_rate);
    EXPECT_EQ(c.tech_level, before.tech_level);
    EXPECT_EQ(main.codes, std::vector<uint32_t>{});

    // 7 is accepted by each field in the table, being above the lower bounds of birth_rate (1) and
    // tech_level (5). Its commit then also stores the name that had been waiting.
    enter(k.field, "7");
    EXPECT_FALSE(refused(k.field));
    EXPECT_EQ(child<QLabel>("problem")->text(), "");
    EXPECT_EQ(country(30).name, "Changed");
    EXPECT_TRUE(std::isfinite(country(30).birth_rate));
}

// Several rows sit one step beyond a limit: 2147483648 and -2147483649 for the 32-bit money range,
// 18446744073709551616 for 64 bits. 1e39 is above the largest float, about 3.4e38, though a double
// holds it; 1e400 is too large for a double as well. Texts for NaN and infinity can be parsed as
// floating-point numbers and must still be turned down.
INSTANTIATE_TEST_SUITE_P(
    Refusals, FieldRefuseTest,
    ::testing::Values(RefuseCase{"NegativePopulation", "population", "-5"},
                      RefuseCase{"PopulationPast64Bits", "population", "18446744073709551616"},
                      RefuseCase{"PopulationAtThe64BitTop", "population", "18446744073709551615"},
                      RefuseCase{"PopulationOnePastWhatAMonthCanGrow", "population",
                                 "18446744073707762047"},
                      RefuseCase{"BirthRateLetters", "birth_rate", "abc"},
                      RefuseCase{"BirthRateEmpty", "birth_rate", ""},
                      RefuseCase{"TechLevelLetters", "tech_level", "high"},
                      RefuseCase{"MoneyPast32Bits", "money", "2147483648"},
                      RefuseCase{"MoneyHugeDebt", "money", "-2147483649"},
                      RefuseCase{"PnbPast16Bits", "pnb", "40000"},
                      RefuseCase{"TanksPast32Bits", "tanks", "99999999999"},
                      RefuseCase{"InfantryPast32Bits", "infantry", "2147483648"},
                      RefuseCase{"BirthRateNan", "birth_rate", "nan"},
                      RefuseCase{"BirthRateInfinity", "birth_rate", "inf"},
                      RefuseCase{"BirthRatePastSinglePrecision", "birth_rate", "1e39"},
                      RefuseCase{"BirthRatePastDoublePrecision", "birth_rate", "1e400"},
                      RefuseCase{"TechLevelNan", "tech_level", "-NAN"},
                      RefuseCase{"TechLevelInfinity", "tech_level", "Infinity"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditWindowTest, TheLargestPopulationTakenGrowsAMonthWithoutWrapping) {
    game.desktop.selection.selected_country = 30;
    open();
    enter("population", QString::number(largest_population));
    // The second commit reads the population back from its field, so the assertion after it also
    // shows that the figure survives a round trip through the text. A birth rate this high pushes
    // the month's growth to its cap of 1789569.
    enter("birth_rate", "1000000");
    ASSERT_EQ(country(30).population, largest_population);
    Country& c = country(30);
    c.moral = 100;
    c.month_passed();
    // The most a month can add brings it exactly to the top, without wrapping.
    EXPECT_EQ(c.population, std::numeric_limits<uint64_t>::max());
}

TEST_F(EditWindowTest, SeveralFiguresStoredOtherwiseAreAllNamed) {
    game.desktop.selection.selected_country = 30;
    open();
    field("money")->setText("123456789");
    field("tanks")->setText("-4");
    // The two fields above hold typed but uncommitted text; this one Enter commits the whole form,
    // so all three adjusted figures must appear in a single note.
    enter("tech_level", "200");
    const QString note = child<QLabel>("note")->text();
    for (const char* name : {"Money in mio", "Tanks", "Tech. level"})
        EXPECT_TRUE(note.contains(name)) << note.toStdString();
    EXPECT_EQ(field("money")->text(), "123456792");
    EXPECT_EQ(field("tanks")->text(), "0");
    EXPECT_EQ(field("tech_level")->text(), "100");
    EXPECT_EQ(field("money")->toolTip(), "Money in mio: stored as 123456792");
    // A commit that stores everything as typed clears the line.
    enter("tech_level", "50");
    // The form already shows 123456792, 0 and now 50, and each of them is stored as it stands, so
    // no difference is left to report.
    EXPECT_EQ(child<QLabel>("note")->text(), "");
}

TEST_F(EditWindowTest, TheReasonLineFitsTheFormBesideTheCountryList) {
    game.desktop.selection.selected_country = 30;
    open();
    struct Case {
        const char* field;
        const char* text;
        const char* line;  // the label that shows the reason
    };
    const Case cases[] = {
        {"money", "-2147483649", "problem"},    {"population", "18446744073709551615", "problem"},
        {"infantry", "99999999999", "problem"}, {"tech_level", "Infinity", "problem"},
        {"money", "123456789", "note"},
    };
    const QRect list = child<QListWidget>("country_list")->geometry();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        enter(k.field, QString::fromLatin1(k.text));
        QLabel* line = child<QLabel>(k.line);
        ASSERT_FALSE(line->text().isEmpty());
        // Wrapped within the label, and the label within the form's column.
        const QRect needed = line->fontMetrics().boundingRect(
            QRect(QPoint(0, 0), line->contentsRect().size()), Qt::TextWordWrap, line->text());
        // The wrapped text is measured against the label's own size: a word too long for a line
        // makes the needed rectangle too wide, too many lines make it too high.
        EXPECT_LE(needed.width(), line->contentsRect().width()) << line->text().toStdString();
        EXPECT_LE(needed.height(), line->contentsRect().height()) << line->text().toStdString();
        EXPECT_LT(line->geometry().right(), list.left());
        EXPECT_GT(line->geometry().top(), field("name")->geometry().bottom());
        EXPECT_LT(line->geometry().bottom(), field("population")->geometry().top());
        // A refused field blocks commits of the whole form, so it gets a valid figure before the
        // next case. For tech_level 1 is stored as 5, which is accepted all the same.
        enter(k.field, "1");
    }
}

// The typed 1.23456789 is stored in single precision and then shown as 1.23457; the later commit
// reads that shorter text, so the birth rate changes although only dca was edited.
TEST_F(EditWindowTest, EveryCommitRereadsTheWholeFormAsShown) {
    game.desktop.selection.selected_country = 30;
    open();
    enter("birth_rate", "1.23456789");
    EXPECT_EQ(country(30).birth_rate, double(1.23456789f));
    // The form now shows the figure as stored, with six digits...
    post_message(window, Message(four_cc("sded")));
    settle();
    EXPECT_EQ(field("birth_rate")->text(), "1.23457");
    // ...and a commit of another field stores what it shows.
    enter("dca", "12");
    EXPECT_EQ(country(30).birth_rate, double(1.23457f));
    EXPECT_EQ(country(30).dca, 12);
}

TEST_F(EditWindowTest, CheckBoxesAndTheNameAreStoredAtOnce) {
    game.desktop.selection.selected_country = 30;
    open();
    country(30).access_nukes = 0;
    post_message(window, Message(four_cc("sded")));
    settle();
    // The name is typed without Enter; clicking the check box commits the form and takes the name
    // along.
    field("name")->setText("Neuland");
    QTest::mouseClick(child<QCheckBox>("access_nukes"), Qt::LeftButton);
    settle();
    EXPECT_EQ(country(30).access_nukes, 1);
    EXPECT_EQ(country(30).name, "Neuland");
    EXPECT_EQ(child<QListWidget>("country_list")->item(30 - 2)->text(), "Neuland");
    QTest::mouseClick(child<QCheckBox>("access_nukes"), Qt::LeftButton);
    settle();
    EXPECT_EQ(country(30).access_nukes, 0);
}

TEST_F(EditWindowTest, PickingAGroupGivesItTheCountryAndWakesIt) {
    game.desktop.selection.selected_country = 30;
    open();
    const uint8_t to = country(30).group == 7 ? 8 : 7;
    // Group and politic are both marked as not alive by hand, so the final checks prove that the
    // pick revived them.
    group(to).alive = 0;
    game.world.politics[group(to).politic]->alive = 0;
    auto* list = child<QListWidget>("group_list");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(to)).center());
    settle();
    EXPECT_EQ(country(30).group, to);
    EXPECT_EQ(country(30).origin_group, to);
    EXPECT_EQ(game.desktop.selection.selected_group, to);
    EXPECT_EQ(group(to).alive, 1);
    EXPECT_EQ(game.world.politics[group(to).politic]->alive, 1);
}

TEST_F(EditWindowTest, TheCountryListAndTheMapSelectTheCountry) {
    game.desktop.selection.selected_country = 2;
    open();
    auto* list = child<QListWidget>("country_list");
    // An item outside the visible part has a rectangle beyond the viewport, and a click there
    // would miss it, so it is scrolled into view first. Row 5 is country 7.
    list->scrollToItem(list->item(5));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(5)).center());
    settle();
    EXPECT_EQ(game.desktop.selection.selected_country, 7);
    EXPECT_EQ(game.desktop.selection.selected_group, country(7).group);
    EXPECT_EQ(field("name")->text().toStdString(), country(7).name);

    // A click on the map in select mode.
    ASSERT_TRUE(editor_press(game.world, game.desktop.door(), game.desktop.selection, 90, false));
    settle();
    EXPECT_EQ(game.desktop.selection.selected_country, 90);
    EXPECT_EQ(field("name")->text().toStdString(), country(90).name);
    EXPECT_EQ(child<QLabel>("index")->text(), "90");
    EXPECT_EQ(list->currentRow(), 88);
}

TEST_F(EditWindowTest, AutoGenerateArmyFillsTheArmyFields) {
    game.desktop.selection.selected_country = 30;
    open();
    // Zeroes typed into three army fields are committed together by the Enter below, so any
    // infantry found after the click came from the button.
    for (const char* name : {"infantry", "tanks", "airforce"}) field(name)->setText("0");
    enter("infantry", "0");
    ASSERT_EQ(country(30).infantry, 0);
    click("auto_army");
    EXPECT_GT(country(30).infantry, 0);
    EXPECT_EQ(field("infantry")->text(), QString::number(country(30).infantry));
    EXPECT_EQ(field("tanks")->text(), QString::number(country(30).tank));
}

TEST_F(EditWindowTest, AddsGroupsUpToTheLimitThenAlerts) {
    game.desktop.selection.selected_country = 30;
    open();
    // last_group is the highest index, so 63 means 64 groups. The loop adds them one click at a
    // time, and other alerts may appear on the way; an Oompf! alert would mean a refusal before
    // the limit, and the assertion then also ends a loop that could not finish.
    while (today().last_group < 63) {
        const size_t before = alerts.texts.size();
        click("add_group");
        for (size_t k = before; k < alerts.texts.size(); ++k)
            ASSERT_NE(alerts.buttons_shown[k], std::vector<std::string>{"Oompf!"});
    }
    auto* list = child<QListWidget>("group_list");
    EXPECT_EQ(list->count(), 64);
    EXPECT_EQ(list->item(63)->text(), "New Group");
    EXPECT_EQ(list->currentRow(), 63);
    EXPECT_EQ(country(30).group, 63);
    EXPECT_FALSE(game.desktop.flags[63].isNull());

    click("add_group");
    ASSERT_FALSE(alerts.texts.empty());
    EXPECT_EQ(alerts.texts.back(), "This would exceed maximum number of groups allowed!");
    EXPECT_EQ(alerts.buttons_shown.back(), std::vector<std::string>{"Oompf!"});
    EXPECT_EQ(today().last_group, 63);
    EXPECT_EQ(list->count(), 64);
}

struct DeleteCase {
    const char* name;
    uint8_t d;
    int answer;  // 1 "Go on", 0 "Cancel"
};

class DeleteGroupTest : public EditWindowTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteGroupTest, AsksThenShufflesTheGroupsAndTheirFlags) {
    const DeleteCase& k = GetParam();
    game.desktop.selection.selected_country = 30;
    // Country 30 sits in the group to be deleted. Country 31 sits in the last group but has the
    // deleted one as its origin, so it shows both how members of a moved group follow it and how
    // origins are repaired.
    country(30).set_group(k.d);
    country(31).set_group(9);
    country(31).origin_group = k.d;
    open();
    const std::string d_name = group(k.d).name, last_name = group(9).name;
    // The cache key identifies the image's contents, and copies share it, so the flag can be
    // recognised again in the slot it moves to.
    const qint64 last_flag = game.desktop.flags[9].cacheKey();
    // The answer has to be queued before the click, because the confirmation is asked while the
    // click is handled.
    alerts.answers = {k.answer};
    click("delete");

    ASSERT_EQ(alerts.texts.size(), 1u);
    EXPECT_EQ(alerts.texts[0], "Confirm deletion of " + d_name);
    EXPECT_EQ(alerts.buttons_shown[0], (std::vector<std::string>{"Cancel", "Go on"}));
    auto* list = child<QListWidget>("group_list");
    if (k.answer == 0) {
        EXPECT_EQ(today().last_group, 9);
        EXPECT_EQ(country(30).group, k.d);
        EXPECT_EQ(list->count(), 10);
        EXPECT_EQ(main.codes, std::vector<uint32_t>{});
        return;
    }
    EXPECT_EQ(today().last_group, 8);
    EXPECT_EQ(list->count(), 9);
    // The deleted group's country falls to group 0. When 0 itself was deleted, that slot now holds
    // the former last group.
    EXPECT_EQ(country(30).group, 0);
    EXPECT_EQ(list->currentRow(), 0);
    // The last group fills the gap to keep the numbers unbroken: deleting 4 of 0 to 9 turns group
    // 9 into 4, and its name, flag and countries go with it. Deleting 9 leaves no gap to fill.
    if (k.d != 9) {
        EXPECT_EQ(list->item(k.d)->text().toStdString(), last_name);
        EXPECT_EQ(game.desktop.flags[k.d].cacheKey(), last_flag);
        EXPECT_EQ(country(31).group, k.d);
    }
    EXPECT_LE(country(31).origin_group, 8);
    ASSERT_FALSE(main.codes.empty());
    EXPECT_EQ(main.codes.back(), four_cc("refr"));

    // The next commit keeps the country in the group the list shows.
    enter("dca", "3");
    EXPECT_EQ(country(30).group, 0);
}

// Slot 0 is a case of its own because it is both refilled and the place where the deleted group's
// countries go.
INSTANTIATE_TEST_SUITE_P(Cases, DeleteGroupTest,
                         ::testing::Values(DeleteCase{"Middle", 4, 1}, DeleteCase{"First", 0, 1},
                                           DeleteCase{"Last", 9, 1}, DeleteCase{"Cancelled", 4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditWindowTest, TheLastGroupCannotBeDeleted) {
    today().last_group = 0;
    // With last_group at 0 the countries may refer to no other group, so each is moved there,
    // origin included, before the window opens.
    for (int i = today().first_country; i <= today().last_country; ++i) {
        country(i).set_group(0);
        country(i).origin_group = 0;
    }
    open();
    click("delete");
    ASSERT_EQ(alerts.texts.size(), 1u);
    EXPECT_EQ(alerts.texts[0], "You need at least one group!");
    EXPECT_EQ(alerts.buttons_shown[0], std::vector<std::string>{"Oompf!"});
    EXPECT_EQ(today().last_group, 0);
}

TEST_F(EditWindowTest, RenamedGroupsAreRelabelledOnStls) {
    open();
    group(3).name = "Renamed";
    post_message(window, Message(four_cc("stls")));
    settle();
    EXPECT_EQ(child<QListWidget>("group_list")->item(3)->text(), "Renamed");
}

TEST_F(EditWindowTest, TheGroupEditorOpensOnceAndClosesWithTheEditor) {
    game.desktop.selection.selected_country = 30;
    open();
    click("edit");
    QPointer<QObject> group_editor = game.desktop.services.window(WindowId::group_edit_window);
    ASSERT_TRUE(group_editor);
    EXPECT_EQ(game.desktop.state.group_editor_open, 1);
    click("edit");
    EXPECT_EQ(alerts.beeps, 1);

    // A commit asks the group editor to reload.
    enter("dca", "5");
    window->close();
    settle();
    // deleteLater() leaves an object alive until its DeferredDelete event is delivered, so those
    // events are sent by hand before the pointers are checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_FALSE(group_editor);
    EXPECT_EQ(game.desktop.state.group_editor_open, 0);
    EXPECT_EQ(today().editing, 0);
    EXPECT_EQ(today().paused, 0);
    EXPECT_EQ(today().playing, 1);
}

// The height the window is given, and whether the last field can then be
// scrolled into view.
class ScrollRangeTest : public EditWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(ScrollRangeTest, EveryFieldCanBeReached) {
    open();
    window->resize(335, GetParam());
    settle();
    QScrollArea& scroll = window->scroll_view();
    QScrollBar* bar = scroll.verticalScrollBar();
    QWidget* viewport = scroll.viewport();
    std::vector<QWidget*> controls;
    for (QLineEdit* edit : window->view().findChildren<QLineEdit*>()) controls.push_back(edit);
    for (QPushButton* button : window->view().findChildren<QPushButton*>())
        controls.push_back(button);
    // 13 line edits and 6 buttons. The count guards the loop below: a lookup that found none would
    // otherwise pass without checking anything, and a control added to the form requires a new
    // number here.
    ASSERT_EQ(controls.size(), 13u + 6u);
    for (QWidget* w : controls) {
        // Scrolled as far as it takes to bring the control to the top.
        const int top = w->mapTo(&window->view(), QPoint(0, 0)).y();
        bar->setValue(std::min(top, bar->maximum()));
        settle();
        const QRect at(w->mapTo(viewport, QPoint(0, 0)), w->size());
        // A control taller than the viewport cannot fit into it; it passes if its top edge is at
        // or above the viewport's top.
        EXPECT_TRUE(viewport->rect().contains(at) ||
                    (at.top() <= 0 && at.height() > viewport->height()))
            << w->objectName().toStdString() << " at " << at.y() << " in " << viewport->height();
    }
    // The country list stays whole in the part shown, wherever the form is.
    auto* list = child<QListWidget>("country_list");
    for (int value : {0, bar->maximum() / 2, bar->maximum()}) {
        bar->setValue(value);
        settle();
        const QRect at(list->mapTo(viewport, QPoint(0, 0)), list->size());
        EXPECT_TRUE(viewport->rect().contains(at)) << value;
        EXPECT_GE(at.height(), viewport->height() - 8) << value;
    }
    // A view shorter than its content would cut off the last controls at any scroll position.
    EXPECT_GE(window->view().height(), window->view().content_height());
}

INSTANTIATE_TEST_SUITE_P(Heights, ScrollRangeTest, ::testing::Values(128, 300, 483, 900),
                         [](const auto& info) { return std::to_string(info.param); });

// The wheel over the group list scrolls the list, and at its ends nothing:
// the form around it stays where it is.
TEST_F(EditWindowTest, TheWheelOverTheGroupListScrollsTheListOnly) {
    open();
    window->resize(335, 300);
    settle();
    QScrollBar* form = window->scroll_view().verticalScrollBar();
    ASSERT_GT(form->maximum(), 0);
    // Half way down, the form could scroll either way, so a wheel event leaking from the list
    // would show in its value.
    form->setValue(form->maximum() / 2);
    settle();
    const int form_at = form->value();
    auto* groups = child<QListWidget>("group_list");
    QScrollBar* list = groups->verticalScrollBar();
    ASSERT_GT(list->maximum(), 0) << "the list must have something to scroll";
    list->setValue(0);
    // The platform hands a wheel event that the list leaves unaccepted on to
    // the widgets around it, up to the form's scroll area: accepted, it goes
    // no further.
    const auto wheel = [&](int notches) {
        QWidget* over = groups->viewport();
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent e(at, over->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &e);
        EXPECT_TRUE(e.isAccepted()) << "the list left the wheel to the form at " << list->value();
        settle();
    };
    wheel(-1);
    EXPECT_GT(list->value(), 0);
    EXPECT_EQ(form->value(), form_at);
    // Twenty notches more are meant to run past the end, where a scroll bar that cannot move would
    // leave the event unaccepted.
    for (int n = 0; n < 20; ++n) wheel(-1);
    EXPECT_EQ(list->value(), list->maximum());
    EXPECT_EQ(form->value(), form_at) << "past the list's end the form scrolled";
    for (int n = 0; n < 20; ++n) wheel(1);
    EXPECT_EQ(list->value(), 0);
    EXPECT_EQ(form->value(), form_at) << "past the list's top the form scrolled";
}

class ClosingTest : public ::testing::Test {
protected:
    ClosingTest() {
        game.desktop.services.set_window(WindowId::main_window, &main);
        // The start dialog gave group 3 to player 1.
        game.world.groups[3]->player = 1;
        main.setWindowTitle(
            QString::fromStdString("QV - playing with " + game.world.groups[3]->name));
        main.edit_menu().setEnabled(true);
        game.world.today.editing = 1;
        game.world.today.paused = 1;
        game.world.today.playing = 0;
    }
    DesktopWorld game;
    AlertRecorder alerts;
    // Built last, because its initialiser uses game, and members are constructed in the order
    // declared; it is destroyed first for the same reason.
    MainWindow main{game.desktop, *game.raster};
};

TEST_F(ClosingTest, TheTitleNamesTheGroupPlayerOneLeads) {
    // In the case kept, group 3 stays with player 1. In handed over, 7 replaces it and the title
    // must follow. In given to two, both belong to player 1 and 3 is the expected name.
    struct Case {
        const char* how;
        int handed_to;  // the group editor gave player 1 to it, -1 none
        bool kept_too;  // and left it to group 3 as well
        int lead;       // the group the title names
    };
    // Two groups of player 1: the title names the one the log and the alerts
    // take for the player's.
    for (const Case& k : {Case{"kept", -1, true, 3}, Case{"handed over", 7, false, 7},
                          Case{"given to two", 7, true, 3}}) {
        SCOPED_TRACE(k.how);
        // The previous round closed the editor and changed who leads, so each round restores the
        // players, the editing flag and the menu.
        game.world.groups[3]->player = 1;
        game.world.groups[7]->player = 0;
        game.world.today.editing = 1;
        main.edit_menu().setEnabled(true);
        auto* window = new EditWindow(game.desktop);
        window->show();
        settle();
        EXPECT_EQ(main.windowTitle(), "QV - Editing Scenario");
        // Clicking around changes the selected group.
        game.desktop.selection.selected_country = 30;
        // Makes group 5 the selected one, so a title taken from the selection instead of from
        // player 1 would be wrong.
        game.world.countries[30]->set_group(5);
        post_message(window, Message(four_cc("sded")));
        settle();
        if (k.handed_to >= 0) game.world.groups[size_t(k.handed_to)]->player = 1;
        if (!k.kept_too) game.world.groups[3]->player = 0;
        delete window;
        // Read straight after the delete, without settle(): the title has to be set by the
        // window's destruction itself, not by a message handled later.
        EXPECT_EQ(main.windowTitle().toStdString(),
                  "QV - playing with " + game.world.groups[size_t(k.lead)]->name + " - game 1");
        EXPECT_EQ(player_group(game.world), k.lead);
        EXPECT_FALSE(main.edit_menu().isEnabled());
        EXPECT_EQ(game.world.today.editing, 0);
        EXPECT_EQ(game.world.today.paused, 0);
        EXPECT_EQ(game.world.today.playing, 1);
    }
}

TEST_F(ClosingTest, OpensBesideTheMapBelowTheMenuBarWithEveryNameWhole) {
    main.setGeometry(20, 30, 760, 560);
    main.show();
    settle();
    auto* window = new EditWindow(game.desktop);
    window->show();
    settle();
    const QRect opened = window->geometry();
    // Everything is converted to global coordinates, because the editor is a window of its own and
    // its geometry() is relative to the screen, while the map and menu bar report theirs relative
    // to their parents.
    const QRect map(main.map_view().mapToGlobal(QPoint(0, 0)), main.map_view().size());
    const QRect menu(main.menuBar()->mapToGlobal(QPoint(0, 0)), main.menuBar()->size());
    EXPECT_FALSE(opened.intersects(menu));
    EXPECT_GT(opened.top(), map.top());
    // Over the map's right edge, on the screen.
    EXPECT_LE(opened.right(), map.right());
    EXPECT_GT(opened.left(), map.left());
    EXPECT_TRUE(main.screen()->availableGeometry().contains(opened));

    auto* list = window->findChild<QListWidget*>("country_list");
    ASSERT_NE(list, nullptr);
    for (int k = 0; k < list->count(); ++k) {
        const QString name = list->item(k)->text();
        EXPECT_LE(list->fontMetrics().horizontalAdvance(name) + 6, list->viewport()->width())
            << name.toStdString();
    }
    delete window;
}

}  // namespace
}  // namespace kestrova
