/*
 * Exercises the dialog that opens a game: pressing a flag picks a group, and the start button
 * makes the player its leader, sets the clock going and closes the dialog. The fixture builds a
 * paused three-country world and registers a recorder as the main window, so requests such as
 * 'load', 'rdme' and 'quit' are checked as recorded codes. Mouse presses go to the flag view by
 * pixel, and settle() then runs the messages that carry the work on. A derived fixture reopens the
 * dialog for a given game number and stands in for rebuilding the game.
 */
#include "dialogs/choose_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "map/map_raster.h"
#include "platform/desktop.h"
#include "platform/wording_text.h"
#include "support/desktop_world.h"
#include "support/tiny_world.h"
#include "support/window_test.h"
#include "world/game_rng.h"

namespace kestrova {
namespace {

using testing::AlertRecorder;
using testing::PostRecorder;
using testing::settle;
using testing::TinyWorld;

// Differs from the groups 0, 1 and 2 that the flags pick, so a selection still at this value shows
// that no press has counted.
constexpr uint8_t nobody = 200;

// The world, the desktop and the recorder are declared before the window pointer and outlive the
// dialog, which the destructor deletes first. After a successful start the dialog is already gone
// and the pointer null, so that delete does nothing.
class ChooseWindowTest : public ::testing::Test {
protected:
    ChooseWindowTest() {
        tiny.add("Aland", TinyWorld::hawk);
        bria = tiny.add("Bria", TinyWorld::dove).id;
        tiny.add("Cora", TinyWorld::dove);
        // Paused and not playing is the state before a game; a start has to turn both round, and
        // the tests of refused starts check that they stay so.
        today().paused = 1;
        today().playing = 0;
        desktop.selection.selected_group = nobody;
        desktop.selection.selected_country = 2;
        // Registered before the dialog is built, so that whatever the dialog posts to the main
        // window is recorded from the start.
        desktop.services.set_window(WindowId::main_window, &main_window);
        window = new ChooseWindow(desktop);
        window->show();
        flags = window->findChild<QWidget*>(QStringLiteral("flag_view"));
        start = window->findChild<QPushButton*>(QStringLiteral("start_button"));
    }
    ~ChooseWindowTest() override { delete window.data(); }

    day& today() { return tiny.world.today; }
    Group& group(uint8_t g) { return *tiny.world.groups[g]; }
    void click_flag(QPoint p) { QTest::mouseClick(flags, Qt::LeftButton, {}, p); }
    void press_start() {
        QTest::mouseClick(start, Qt::LeftButton);
        settle();  // 'btdn' to the dialog, then what its handler posted
    }
    // Takes a pixel just outside the area of flag k that can be pressed, which starts at x 34 and
    // y 7 + 78k. It has the group's colour while that group is chosen and is black otherwise.
    QColor frame_pixel(int k) { return flags->grab().toImage().pixelColor(33, 6 + 78 * k); }

    AlertRecorder alerts;
    TinyWorld tiny;
    Desktop desktop{tiny.world};
    PostRecorder main_window;  // titled by the start
    uint8_t bria;
    QPointer<ChooseWindow> window;
    QWidget* flags;
    QPushButton* start;
};

TEST_F(ChooseWindowTest, OpensWaitingForAChoice) {
    ASSERT_NE(flags, nullptr);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(window->size(), QSize(832, 400));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(start->geometry(), QRect(224, 252, 321, 33));
    EXPECT_EQ(start->text(), "Select a group first");
    EXPECT_FALSE(start->isEnabled());
    // A QScrollArea places its widget inside a viewport, so the scroll area is the flag view's
    // grandparent.
    EXPECT_EQ(flags->parentWidget()->parentWidget(), window->findChild<QScrollArea*>());
    EXPECT_EQ(window->findChild<QScrollArea*>()->geometry(), QRect(8, 8, 151, 385));
    // The title picture is in the data folder.
    EXPECT_TRUE(alerts.texts.empty());
}

TEST_F(ChooseWindowTest, LoadGameAsksTheMainWindowAndKeepsTheDialog) {
    auto* load = window->findChild<QPushButton*>(QStringLiteral("load_button"));
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->text(), "Load Game...");
    // Beside it, as wide, the button that watches the computer play.
    EXPECT_EQ(load->geometry(), QRect(224, 292, 159, 33));
    auto* watch = window->findChild<QPushButton*>(QStringLiteral("watch_button"));
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->text(), "Watch the Computer");
    // The two buttons share the width of the start button above: 224 + 159 = 383, a gap of 3, then
    // 386 + 159 = 545, which is also 224 + 321.
    EXPECT_EQ(watch->geometry(), QRect(386, 292, 159, 33));
    QTest::mouseClick(load, Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(main_window.codes, std::vector<uint32_t>{four_cc("load")});
    EXPECT_TRUE(window->isVisible());  // until a game is loaded
}

struct HitCase {
    const char* name;
    QPoint at;
    // Empty when the press must pick nothing.
    std::optional<uint8_t> group;
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class FlagHitTest : public ChooseWindowTest, public ::testing::WithParamInterface<HitCase> {};

// At y 100 the second flag is hit, as 100 - 78 = 22 lies within 7..56; at y 213 the third is just
// missed, as 213 - 156 = 57. A miss before any choice must leave the start button disabled with
// its first text.
TEST_P(FlagHitTest, PicksTheGroupUnderThePress) {
    const HitCase& c = GetParam();
    click_flag(c.at);
    if (c.group) {
        EXPECT_EQ(desktop.selection.selected_group, *c.group);
        EXPECT_EQ(start->text().toStdString(), "Start as leader of " + group(*c.group).name);
        EXPECT_TRUE(start->isEnabled());
    } else {
        EXPECT_EQ(desktop.selection.selected_group, nobody);
        EXPECT_EQ(start->text(), "Select a group first");
        EXPECT_FALSE(start->isEnabled());
    }
}

// Flags k = 0, 1, 2 are hit at x 34..115 and y (7..56) + 78k; their names
// lie in the gaps and pick nothing.
INSTANTIATE_TEST_SUITE_P(
    Edges, FlagHitTest,
    ::testing::Values(
        HitCase{"LeftEdge", {34, 100}, 1}, HitCase{"RightEdge", {115, 100}, 1},
        HitCase{"LeftOfTheEdge", {33, 100}, std::nullopt},
        HitCase{"RightOfTheEdge", {116, 100}, std::nullopt},
        HitCase{"TopEdgeOfTheFirst", {60, 7}, 0}, HitCase{"AboveTheFirst", {60, 6}, std::nullopt},
        HitCase{"BottomEdgeOfTheFirst", {60, 56}, 0}, HitCase{"GapStart", {60, 57}, std::nullopt},
        HitCase{"OnTheFirstName", {60, 70}, std::nullopt},
        HitCase{"GapEnd", {60, 84}, std::nullopt}, HitCase{"TopEdgeOfTheSecond", {60, 85}, 1},
        HitCase{"LastFlag", {100, 200}, 2}, HitCase{"BelowTheLast", {60, 213}, std::nullopt}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

// The frame takes the colour of the chosen group, red for the hawk and blue for the dove, and the
// earlier one must go back to black.
TEST_F(ChooseWindowTest, ALaterClickMovesTheChoiceAndItsFrame) {
    click_flag({60, 100});
    EXPECT_EQ(frame_pixel(1), QColor(200, 0, 0));
    EXPECT_EQ(frame_pixel(2), QColor(Qt::black));
    click_flag({60, 180});
    EXPECT_EQ(desktop.selection.selected_group, TinyWorld::dove);
    EXPECT_EQ(start->text(), "Start as leader of Dove Group");
    EXPECT_EQ(frame_pixel(1), QColor(Qt::black));
    EXPECT_EQ(frame_pixel(2), QColor(0, 0, 200));
    // A miss keeps the choice.
    click_flag({10, 10});
    EXPECT_EQ(desktop.selection.selected_group, TinyWorld::dove);
    EXPECT_TRUE(start->isEnabled());
}

TEST_F(ChooseWindowTest, FlagsAreDrawnIntoTheirPlaces) {
    QImage green(80, 48, QImage::Format_RGB32);
    green.fill(QColor(0, 255, 0));
    // The picture is set after the dialog has opened, and grab() paints the view again, so the
    // flag has to be read from the desktop at painting time.
    desktop.flags[TinyWorld::hawk] = green;
    const QImage shot = flags->grab().toImage();
    // The 80 x 48 picture of flag 1 fills x 35..114 and y 86..133. Two opposite corners must be
    // green and the pixels just outside black, which catches a shift or a scaling by one pixel.
    EXPECT_EQ(shot.pixelColor(35, 86), QColor(0, 255, 0));
    EXPECT_EQ(shot.pixelColor(114, 133), QColor(0, 255, 0));
    EXPECT_EQ(shot.pixelColor(34, 86), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(60, 134), QColor(Qt::black));
    // A group without a picture shows grey.
    EXPECT_EQ(shot.pixelColor(60, 30), QColor(100, 100, 100));
}

TEST_F(ChooseWindowTest, NamesShowAsWritten) {
    group(TinyWorld::dove).name = "Dove & 100% Co";
    click_flag({60, 180});
    // Qt reads a single & in a button's text as the mark of a shortcut key, so it has to be
    // doubled there. The window title has no such rule and shows the name unchanged.
    EXPECT_EQ(start->text(), "Start as leader of Dove && 100% Co");
    press_start();
    EXPECT_EQ(main_window.windowTitle(), "QV - playing with Dove & 100% Co");
}

TEST_F(ChooseWindowTest, StartMakesThePlayerAndStartsTheClock) {
    click_flag({60, 180});
    press_start();
    EXPECT_EQ(group(TinyWorld::dove).player, 1);
    EXPECT_EQ(group(TinyWorld::hawk).player, 0);
    // Bria was added before Cora, so the selection goes to the first country of the group.
    EXPECT_EQ(desktop.selection.selected_country, bria);
    EXPECT_EQ(today().playing, 1);
    EXPECT_EQ(today().paused, 0);
    EXPECT_EQ(main_window.windowTitle(), "QV - playing with Dove Group");
    EXPECT_EQ(main_window.codes, std::vector<uint32_t>{four_cc("rdme")});
    EXPECT_TRUE(window.isNull());
}

// The game's number: shown, typed or drawn anew, and given to whoever
// builds the game again before the start; text that is no number keeps the
// dialog with the reason.
class GameNumberTest : public ChooseWindowTest {
protected:
    // The dialog opened again for a game of this number (0: not known).
    void reopen(uint32_t number) {
        // The fixture's own dialog goes first, and the number is set before the new one is built,
        // since the field shows the number of the world it opens on.
        delete window.data();
        tiny.world.game_number = number;
        window = new ChooseWindow(desktop);
        window->on_number = [this](uint32_t n) {
            asked.push_back(n);
            // Without this the world would keep its old number, and the window title set by the
            // start would name the wrong game.
            tiny.world.game_number = n;  // as the game built again
        };
        window->show();
        flags = window->findChild<QWidget*>(QStringLiteral("flag_view"));
        start = window->findChild<QPushButton*>(QStringLiteral("start_button"));
        field = window->findChild<QLineEdit*>(QStringLiteral("game_number"));
        draw = window->findChild<QPushButton*>(QStringLiteral("new_number"));
        problem = window->findChild<QLabel*>(QStringLiteral("game_number_problem"));
        // A failed ASSERT leaves this function but not the test that called it.
        ASSERT_TRUE(field && draw && problem);
    }
    // Sends real key presses, as a player would, after clearing the field. An empty text therefore
    // leaves the field empty.
    void type(const QString& text) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    std::vector<uint32_t> asked;
    QLineEdit* field = nullptr;
    QPushButton* draw = nullptr;
    QLabel* problem = nullptr;
};

// on_number is called when the typed number differs from the world's own: 7 starts the game as it
// stands, while 4294967295, the largest 32-bit value, is asked for once before the start.
TEST_F(GameNumberTest, ShowsTheNumberAndStartsATypedOneByItsNumber) {
    reopen(7);
    EXPECT_EQ(field->text(), "7");
    click_flag({60, 180});
    press_start();  // the game's own number: nothing to build again
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(main_window.windowTitle(), "QV - playing with Dove Group - game 7");

    reopen(7);
    type("4294967295");
    click_flag({60, 180});
    press_start();
    EXPECT_EQ(asked, std::vector<uint32_t>{4294967295u});
    EXPECT_EQ(group(TinyWorld::dove).player, 1);
    EXPECT_EQ(main_window.windowTitle(), "QV - playing with Dove Group - game 4294967295");
    EXPECT_TRUE(window.isNull());
}

TEST_F(GameNumberTest, ANumberDrawnIsAGameNumberAndTheGameStartsByIt) {
    reopen(1);
    QTest::mouseClick(draw, Qt::LeftButton);
    const auto first = game_number_from(field->text().toStdString());
    ASSERT_TRUE(first) << field->text().toStdString();
    QTest::mouseClick(draw, Qt::LeftButton);
    const auto second = game_number_from(field->text().toStdString());
    ASSERT_TRUE(second) << field->text().toStdString();
    EXPECT_NE(*first, *second) << "two draws of 4294967295 numbers agreed";
    // The world's generator must still be in the state of a fresh one: drawing from it here would
    // change the course of the game that follows.
    EXPECT_EQ(tiny.world.rng.state(), GameRng().state()) << "the game's numbers were drawn";
    click_flag({60, 180});
    press_start();
    // Two numbers were drawn, but the game is asked for once, by the number in the field at the
    // start.
    EXPECT_EQ(asked, std::vector<uint32_t>{*second});
    EXPECT_TRUE(window.isNull());
}

// The texts lie just outside the rule: 0 is below the range, 4294967296 one above it, and "+9" and
// "12 3" hold digits but are not plain whole numbers. Each must leave the group without a player
// and the clock paused.
TEST_F(GameNumberTest, TextThatIsNoGameNumberKeepsTheDialogWithTheReason) {
    for (const QString text : {"0", "", "abc", "-5", "4294967296", "12 3", "+9"}) {
        SCOPED_TRACE(text.toStdString());
        reopen(5);
        type(text);
        click_flag({60, 180});
        press_start();
        EXPECT_TRUE(asked.empty());
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(group(TinyWorld::dove).player, 0);
        EXPECT_EQ(today().paused, 1);
        EXPECT_EQ(problem->text(), "A game number is a whole number from 1 to 4294967295.");
        // Mended, it starts.
        type("12");
        // The reason goes away with the edit, before the start is pressed again. The flag chosen
        // earlier still counts, so no second press on it is needed.
        EXPECT_EQ(problem->text(), "");
        press_start();
        EXPECT_EQ(asked, std::vector<uint32_t>{12u});
        EXPECT_TRUE(window.isNull());
        // The loop runs within one fixture, so the traces of this start are undone by hand before
        // the next text is tried.
        asked.clear();
        group(TinyWorld::dove).player = 0;
        today().paused = 1;
        today().playing = 0;
    }
}

// The title names the game's number when it is known, out of the editor.
TEST_F(GameNumberTest, TheTitleNamesTheNumberOutOfTheEditor) {
    struct Case {
        uint32_t number;
        bool led, editing;
        QString title;
    };
    const Case cases[] = {
        {1, false, false, "Kestrova - game 1"},
        {4294967295u, true, false, "QV - playing with Dove Group - game 4294967295"},
        {0, true, false, "QV - playing with Dove Group"},
        {0, false, false, "Kestrova"},
        {9, true, true, "QV - Editing Scenario"},
    };
    // No dialog takes part: the title is worked out from the world alone. Editing outranks the
    // rest, so game 9 with a leader still gives the editor's title, and a number of 0 is left out.
    for (const Case& c : cases) {
        tiny.world.game_number = c.number;
        group(TinyWorld::dove).player = c.led ? 1 : 0;
        today().editing = c.editing ? 1 : 0;
        EXPECT_EQ(main_window_title(tiny.world), c.title);
    }
}

// A game whose number is not known (a new game run on from the last)
// starts as it is from the empty field, or by the number given.
TEST_F(GameNumberTest, AGameOfNoKnownNumberStartsAsItIsOrByTheNumberGiven) {
    // An empty field is accepted here because the number is unknown, whereas for game 5 the same
    // empty field is refused. on_number is not called, so the world is played as it is.
    reopen(0);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(field->placeholderText(), "not known");
    click_flag({60, 180});
    press_start();
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(main_window.windowTitle(), "QV - playing with Dove Group");
}

// The fixture gives the calm group no country, so there is none to select; the start must still go
// through and leave the earlier selection in place.
TEST_F(ChooseWindowTest, AGroupWithoutCountriesKeepsTheSelectionAndStarts) {
    desktop.selection.selected_country = bria;
    click_flag({60, 30});
    press_start();
    EXPECT_EQ(group(TinyWorld::calm).player, 1);
    EXPECT_EQ(desktop.selection.selected_country, bria);
    EXPECT_EQ(today().paused, 0);
    EXPECT_TRUE(window.isNull());
}

TEST_F(ChooseWindowTest, NothingStartsBeforeAChoice) {
    QTest::mouseClick(start, Qt::LeftButton);
    // The press on the disabled button sends nothing, so 'btdn' is also delivered directly: the
    // handler itself must refuse to start without a group.
    window->deliver(Message(four_cc("btdn")));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(today().paused, 1);
    EXPECT_EQ(today().playing, 0);
    EXPECT_TRUE(main_window.codes.empty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ChooseWindowTest, EscapeOrCloseAsksToQuitAndKeepsTheDialog) {
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Esc", [&] { QTest::keyClick(window.data(), Qt::Key_Escape); }},
        {"close", [&] { window->close(); }},
    };
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        // Both ways are tried on the same dialog, since neither closes it; clearing the codes lets
        // each show that it posts exactly one 'quit'.
        main_window.codes.clear();
        way();
        settle();
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(main_window.codes, std::vector<uint32_t>{four_cc("quit")});
        EXPECT_EQ(today().paused, 1);
    }
}

TEST_F(ChooseWindowTest, EachFlagHasItsGroupsNameUnderIt) {
    group(TinyWorld::hawk).name = "Hawk & 100% Co";
    // The dialog is built again so that its labels are made with the new name, which must appear
    // with a single & and a plain %.
    delete window.data();
    window = new ChooseWindow(desktop);
    window->show();
    flags = window->findChild<QWidget*>(QStringLiteral("flag_view"));
    for (uint8_t g : {TinyWorld::calm, TinyWorld::hawk, TinyWorld::dove}) {
        SCOPED_TRACE(int(g));
        auto* name = flags->findChild<QLabel*>(QStringLiteral("flag_name_%1").arg(g));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text().toStdString(), group(g).name);
        EXPECT_EQ(name->textFormat() == Qt::RichText, false);
        // Under its flag, above the next one's frame.
        EXPECT_EQ(name->geometry().top(), 58 + 78 * g);
        // For the first flag the name starts at y 58 and must end by 84, since the second flag can
        // be pressed from 85 on.
        EXPECT_LE(name->geometry().bottom(), 8 + 78 * (g + 1) - 2);
        EXPECT_TRUE(name->isVisible());
    }
}

TEST_F(ChooseWindowTest, SelectingAFlagTellsTheGroupsDetails) {
    tiny.world.countries[bria]->set_population(1500000);
    // Cora was added right after Bria and has the next index. The two populations add up to the
    // 4000000 expected below.
    tiny.world.countries[bria + 1]->set_population(2500000);
    auto* names = window->findChild<QListWidget*>(QStringLiteral("details_names"));
    const auto text = [&](const char* name) {
        return window->findChild<QLabel*>(QString::fromLatin1(name))->text().toStdString();
    };
    ASSERT_NE(names, nullptr);
    EXPECT_FALSE(names->isVisible());
    EXPECT_EQ(text("details_map"), "Select a flag to see its group.");

    click_flag({60, 180});  // dove: Bria and Cora
    EXPECT_EQ(text("details_name"), "Dove Group");
    EXPECT_EQ(text("details_politic"), "Politic: Dove");
    EXPECT_EQ(text("details_countries"), "Countries: 2");
    ASSERT_EQ(names->count(), 2);
    EXPECT_EQ(names->item(0)->text(), "Bria");
    EXPECT_EQ(names->item(1)->text(), "Cora");
    EXPECT_EQ(text("details_population"),
              "Population: " + QLocale().toString(qulonglong(4000000)).toStdString());
    // No army anywhere: each country weighs 1, the dove 2 of the world's 3.
    EXPECT_EQ(text("details_share"), "Share of the world's power: " +
                                         QLocale().toString(66.7, 'f', 1).toStdString() + " %");
    // Nothing the rules read has been written.
    EXPECT_EQ(tiny.world.countries[bria]->power, 0);
    EXPECT_EQ(group(TinyWorld::dove).power_share, 0.0f);

    // A group without countries must empty the list left by the dove and show a share of 0.0
    // instead of failing.
    click_flag({60, 30});  // calm: no country
    EXPECT_EQ(text("details_countries"), "Countries: 0");
    EXPECT_EQ(names->count(), 0);
    EXPECT_EQ(text("details_share"), "Share of the world's power: " +
                                         QLocale().toString(0.0, 'f', 1).toStdString() + " %");
}

TEST_F(ChooseWindowTest, TheSmallWorldLightsTheGroupsCountries) {
    // Aland on the left of the top half, Bria on its right, the sea below.
    std::vector<uint8_t> frontier(8 * 4, 1);
    // The raster is stored row by row, 8 cells to a row, so cell (x, y) is at y * 8 + x. Aland's
    // index is one below Bria's, as it was added just before.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 2; ++y) frontier[size_t(y * 8 + x)] = x < 4 ? bria - 1 : bria;
    MapRaster raster(8, 4, frontier, std::vector<uint8_t>(8 * 4, 255));
    // Set after the dialog has opened, so the map has to read the raster when a flag is chosen.
    desktop.raster = &raster;
    auto* map = window->findChild<QLabel*>(QStringLiteral("details_map"));
    ASSERT_NE(map, nullptr);
    const struct {
        QPoint at;
        QColor dove, hawk;
    } cases[] = {
        {{10, 10}, QColor(90, 90, 90), QColor(200, 0, 0)},     // Aland
        {{220, 60}, QColor(0, 0, 200), QColor(90, 90, 90)},    // Bria
        {{120, 140}, QColor(12, 20, 40), QColor(12, 20, 40)},  // the sea
    };
    click_flag({60, 180});
    // Copied out before the next press, because the label then shows the hawk's map. Land of the
    // chosen group has the group's colour and other land is grey, while the sea is the same in
    // both.
    const QImage dove = map->pixmap().toImage();
    ASSERT_EQ(dove.size(), QSize(232, 148));
    click_flag({60, 100});
    const QImage hawk = map->pixmap().toImage();
    for (const auto& c : cases) {
        EXPECT_EQ(dove.pixelColor(c.at), c.dove) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(hawk.pixelColor(c.at), c.hawk) << c.at.x() << "," << c.at.y();
    }
    // The raster is local to this test, while the desktop and the dialog live until the fixture is
    // torn down; the pointer must not outlast it.
    desktop.raster = nullptr;
}

}  // namespace
}  // namespace kestrova
