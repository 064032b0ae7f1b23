/*
 * Drives the group editor through its widgets and checks the world, the desktop state, the posted
 * codes and the alerts that follow. The fixture loads the flags and opens the window on group 6,
 * the selected country's group. Some tests then change records directly and deliver "sged", so
 * that the form takes up the new figures before a button is clicked. A second fixture builds on
 * the first and chooses flag files through the file panel, with a copy of the old flag to compare
 * against.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSlider>
#include <QTest>
#include <fstream>

#include "dialogs/color_window.h"
#include "editor/edit_grp_window.h"
#include "editor/edit_pol_window.h"
#include "editor/edit_window.h"
#include "platform/message_event.h"
#include "simulation/command.h"
#include "support/editor_test.h"
#include "world/country.h"
#include "world/editing.h"

namespace kestrova {
namespace {

using testing::EditorTest;
using testing::pick;
using testing::settle;

// What the menu field shows: the marked item, or the menu's name.
QString shown(const QComboBox* menu) {
    // A negative index means that no item is marked. The player menu is in that state after
    // opening, which is why it reads "Player" then, whoever holds the group.
    return menu->currentIndex() < 0 ? menu->placeholderText() : menu->currentText();
}

// setText alone does not count as finished editing in Qt. The Return key is what makes the field
// report its text as entered.
void commit(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
    settle();
}

class GroupEditorTest : public EditorTest<EditGrpWindow> {
protected:
    // The base SetUp comes first because the next line uses its desktop, and open() comes last so
    // that the window finds the flags already loaded.
    void SetUp() override {
        EditorTest::SetUp();
        desktop.load_flags();
        open();
    }
};

TEST_F(GroupEditorTest, OpensOnTheSelectedCountrysGroup) {
    EXPECT_EQ(window->windowTitle(), "Edit Group");
    // The rules' 340 pixels and the colour's reason line under them.
    EXPECT_EQ(window->size(), QSize(280, 376));
    EXPECT_EQ(desktop.state.group_editor_open, 1);
    EXPECT_EQ(desktop.selection.selected_group, 6);
    EXPECT_EQ(desktop.selection.selected_politic, 1);
    EXPECT_EQ(child<QLineEdit>("name")->text(), "European Union");
    EXPECT_EQ(child<QLabel>("flag_file")->text(), "europe.png");
    auto* politics = child<QListWidget>("politic_list");
    ASSERT_EQ(politics->count(), 7);
    EXPECT_EQ(politics->item(3)->text(), "Communism");
    // Rows are numbered as the politics are, so row 1 is the selected politic 1.
    EXPECT_EQ(politics->currentRow(), 1);
    EXPECT_EQ(shown(child<QComboBox>("player")), "Player");

    window->close();
    settle();
    // Closing has to destroy the window and not merely hide it: the pointer to it turns null once
    // the events have settled.
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(desktop.state.group_editor_open, 0);
}

TEST_F(GroupEditorTest, ThePlayerPopUpHandsTheGroupOverAndShowsPlayerOnReopening) {
    const struct {
        const char* item;
        uint8_t player;
    } picks[] = {{"Player 03", 3}, {"Computer", 0}, {"Player 08", 8}, {"Player 01", 1}};
    auto* menu = child<QComboBox>("player");
    for (const auto& p : picks) {
        // Cleared for each pick, so the single "dwif" counted below belongs to this pick and not
        // to an earlier one.
        main.codes.clear();
        pick(menu, p.item);
        EXPECT_EQ(group(6).player, p.player) << p.item;
        EXPECT_EQ(shown(menu), p.item);
        EXPECT_EQ(main.count("dwif"), 1u) << p.item;
    }
    // The picks went to group 6 alone, so the other nine groups must still be with the computer,
    // player 0.
    for (uint8_t g = 0; g <= 9; ++g)
        if (g != 6) {
            EXPECT_EQ(group(g).player, 0) << int(g);
        }

    window->close();
    settle();
    open();
    EXPECT_EQ(shown(child<QComboBox>("player")), "Player");
    EXPECT_EQ(group(6).player, 1);
}

// The player pop-up's choice is the editor's order, through the one door.
TEST_F(GroupEditorTest, ThePlayerPopUpGivesAnEditorsOrder) {
    // Orders may already be on record, so the test counts from here and expects exactly one more.
    const size_t before = desktop.world.record.entries().size();
    pick(child<QComboBox>("player"), "Player 03");
    settle();
    const auto& record = desktop.world.record.entries();
    ASSERT_EQ(record.size(), before + 1);
    // The comparison takes in the giver as well as the content: the editor gives group 6 to player
    // 3.
    EXPECT_EQ(record.back().order, (Order{Giver::editor(), SetPlayer{6, 3}}));
    EXPECT_FALSE(record.back().refused());
    EXPECT_EQ(group(6).player, 3);
}

TEST_F(GroupEditorTest, RenamingAGroupRenamesItInTheCountryEditorsList) {
    auto* editor = new EditWindow(desktop);
    editor->show();
    settle();
    auto* groups = editor->findChild<QListWidget*>("group_list");
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(groups->item(6)->text(), "European Union");

    // The percent sign and the tags must come through as plain characters in the record, the other
    // window's list and the field itself.
    commit(child<QLineEdit>("name"), "Union of 50% & <b>Europe</b>");
    EXPECT_EQ(group(6).name, "Union of 50% & <b>Europe</b>");
    EXPECT_EQ(groups->item(6)->text(), "Union of 50% & <b>Europe</b>");
    EXPECT_EQ(child<QLineEdit>("name")->text(), "Union of 50% & <b>Europe</b>");

    // A name longer than the record's field is cut to fit it.
    commit(child<QLineEdit>("name"), QString(300, QLatin1Char('x')));
    EXPECT_EQ(group(6).name, std::string(Group::max_name, 'x'));

    delete editor;
    settle();
    // Closing the country editor closed this one with it.
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(desktop.state.group_editor_open, 0);
}

TEST_F(GroupEditorTest, PickingAPoliticInTheListGivesItToTheGroup) {
    auto* politics = child<QListWidget>("politic_list");
    main.codes.clear();
    // An item view receives its mouse events on the viewport, and visualItemRect gives the row's
    // place in the viewport's own coordinates.
    QTest::mouseClick(politics->viewport(), Qt::LeftButton, {},
                      politics->visualItemRect(politics->item(3)).center());
    settle();
    EXPECT_EQ(group(6).politic, 3);
    EXPECT_EQ(desktop.selection.selected_politic, 3);
    EXPECT_GE(main.count("dwif"), 1u);
    // Groups 2 and 9 have politic 1, as group 6 had when the window opened. They must keep it: the
    // pick changes what one group follows, not the politic they shared.
    for (uint8_t g : {2, 9}) EXPECT_EQ(group(g).politic, 1) << int(g);
}

// The reason line names the group a colour comes too near to, and for whom,
// as soon as the colour is chosen; a colour clear of every group clears it.
TEST_F(GroupEditorTest, AColourTooNearAnotherGroupsIsToldInTheReasonLine) {
    auto* line = child<QLabel>("clash");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_TRUE(QRect(0, 0, 280, 376).contains(line->geometry()));
    // The shipped European blue is the Islamic Revolution's green for a
    // tritanope, in the relief's shade.
    EXPECT_TRUE(line->text().contains("Islamic Revolution")) << line->text().toStdString();
    EXPECT_TRUE(line->text().contains("tritanopes")) << line->text().toStdString();
    // The view's own answer and the visible label must agree.
    EXPECT_EQ(window->view().clash(), line->text());

    auto* red = window->findChild<QSlider*>("red");
    auto* green = window->findChild<QSlider*>("green");
    auto* blue = window->findChild<QSlider*>("blue");
    ASSERT_TRUE(red && green && blue);
    // The Pacific Union's white: the same colour for everyone.
    red->setValue(230);
    green->setValue(230);
    blue->setValue(230);
    settle();
    EXPECT_EQ(group(6).colour, (Colour{230, 230, 230, 255}));
    EXPECT_TRUE(line->text().contains("Pacific Union")) << line->text().toStdString();
    EXPECT_TRUE(line->text().contains("normal colour vision")) << line->text().toStdString();
    // A dark red that no vision confuses with any other group.
    red->setValue(132);
    // The sliders change one channel at a time, passing through mixes such as 132, 230, 230. Only
    // the colour reached after all three is checked.
    green->setValue(75);
    blue->setValue(78);
    settle();
    EXPECT_EQ(line->text(), "");
    // The warning never changes what is stored.
    EXPECT_EQ(group(6).colour, (Colour{132, 75, 78, 255}));
}

TEST_F(GroupEditorTest, TheColourControlRepaintsTheMapInTheNewColour) {
    auto* palette = window->findChild<QWidget*>("palette");
    ASSERT_NE(palette, nullptr);
    main.codes.clear();
    QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(1, 5));  // column 0, row 1: red
    settle();
    EXPECT_EQ(group(6).colour, (Colour{255, 0, 0, 255}));
    ASSERT_GE(main.codes.size(), 2u);
    EXPECT_EQ(main.count("mpal"), 1u);
    // The map is recomputed before the panel is refreshed.
    const auto mpal = std::find(main.codes.begin(), main.codes.end(), four_cc("mpal"));
    // The search starts at "mpal", so a refresh posted before it does not count. Without an "mpal"
    // it would start at the end of the list, find nothing and fail.
    EXPECT_NE(std::find(mpal, main.codes.end(), four_cc("dwif")), main.codes.end());
}

TEST_F(GroupEditorTest, AddPolGivesTheGroupTheNewPoliticUpToTheLimit) {
    click("add_pol");
    // Politics are numbered from 0 to last_politic, so the seven at the start end at 6 and the new
    // one becomes 7, shown in row 7 of eight.
    EXPECT_EQ(today.last_politic, 7);
    EXPECT_EQ(politic(7).name, "New Politic");
    EXPECT_EQ(group(6).politic, 7);
    auto* politics = child<QListWidget>("politic_list");
    ASSERT_EQ(politics->count(), 8);
    EXPECT_EQ(politics->item(7)->text(), "New Politic");
    EXPECT_EQ(politics->currentRow(), 7);

    while (today.last_politic < 62) ASSERT_EQ(add_politic(world.world, desktop.selection.selected_group), EditOutcome::done);
    // The loop stops at 62, so this click still succeeds and makes politic 63. The next one meets
    // the limit: it brings up one alert and leaves both the count and the group's politic at 63.
    click("add_pol");
    EXPECT_EQ(today.last_politic, 63);
    EXPECT_TRUE(alerts.texts.empty());
    click("add_pol");
    EXPECT_EQ(today.last_politic, 63);
    ASSERT_EQ(alerts.texts.size(), 1u);
    EXPECT_EQ(alerts.texts[0], "This would exceed maximum number of politics allowed!");
    EXPECT_EQ(alerts.buttons_shown[0], std::vector<std::string>{"Oompf!"});
    EXPECT_EQ(group(6).politic, 63);
}

TEST_F(GroupEditorTest, DeleteAsksFirstAndCancelChangesNothing) {
    group(6).politic = 2;
    // Politic 2 was written straight into the record, so the form has to reload before the button
    // is clicked. The alert then names Fascism, politic 2.
    window->deliver(Message(four_cc("sged")));
    // An answer is the position of a button, here 0 for "Cancel" and 1 for "Go on". It is set
    // before the click because the alert asks during it.
    alerts.answers = {0};
    click("delete");
    ASSERT_EQ(alerts.texts.size(), 1u);
    EXPECT_EQ(alerts.texts[0], "Confirm deletion of Fascism");
    EXPECT_EQ(alerts.buttons_shown[0], (std::vector<std::string>{"Cancel", "Go on"}));
    EXPECT_EQ(today.last_politic, 6);
    EXPECT_EQ(politic(2).name, "Fascism");
    EXPECT_EQ(group(6).politic, 2);
}

TEST_F(GroupEditorTest, DeletingAPoliticMovesTheLastOneIntoItsSlot) {
    // Politics 0..6; groups 1 and 6 follow politic 2, group 8 follows 6.
    group(6).politic = 2;
    window->deliver(Message(four_cc("sged")));
    // A copy, taken now because the deletion moves this politic from slot 6 to slot 2 and clears
    // what pointed at slot 6.
    const auto socialism = politic(6).relations;
    const uint8_t democracy_to_socialism = politic(1).relations[6];

    auto* editor = new EditPolWindow(desktop);
    editor->show();
    settle();
    alerts.answers = {1};
    click("delete");

    EXPECT_EQ(today.last_politic, 5);
    // Groups that followed the deleted politic fall back to politic 0. Group 8 followed the last
    // politic and must be renumbered from 6 to 2, or it would point past the end.
    EXPECT_EQ(group(1).politic, 0);
    EXPECT_EQ(group(6).politic, 0);
    EXPECT_EQ(group(8).politic, 2);
    EXPECT_EQ(politic(2).name, "Socialism");
    // The moved politic takes the number of its new slot, so id and position stay equal.
    EXPECT_EQ(politic(2).id, 2);
    // Every relation keeps its meaning: entry 2 now stands for Socialism.
    EXPECT_EQ(politic(1).relations[2], democracy_to_socialism);
    // The entry for the vacated slot is reset, so a politic added there later does not inherit
    // Socialism's relation.
    EXPECT_EQ(politic(1).relations[6], 0);
    // Socialism's relation to itself moves with it from entry 6 to entry 2, while its relation to
    // politic 1 stays where it was.
    EXPECT_EQ(politic(2).relations[2], socialism[6]);
    EXPECT_EQ(politic(2).relations[1], socialism[1]);

    auto* politics = child<QListWidget>("politic_list");
    ASSERT_EQ(politics->count(), 6);
    EXPECT_EQ(politics->item(2)->text(), "Socialism");
    // Row 0, because group 6 itself followed the deleted politic and now has politic 0.
    EXPECT_EQ(politics->currentRow(), 0);
    // The politic editor now edits Anarchy, with one row per politic left.
    EXPECT_EQ(editor->findChild<QLineEdit*>("name")->text(), "Anarchy");
    EXPECT_NE(editor->view().relation_row(5), nullptr);
    // Six politics are left, numbered 0 to 5, so there is no row 6 until another is added.
    EXPECT_EQ(editor->view().relation_row(6), nullptr);

    click("add_pol");
    // The new politic takes the freed number 6. The open politic editor gains the row and turns to
    // the new politic without being opened again.
    EXPECT_NE(editor->view().relation_row(6), nullptr);
    EXPECT_EQ(editor->findChild<QLineEdit*>("name")->text(), "New Politic");
    delete editor;
}

TEST_F(GroupEditorTest, TheLastPoliticCannotBeDeleted) {
    for (uint8_t p = 1; p <= 6; ++p) politic(p).name = "gone";
    today.last_politic = 0;
    // With last_politic at 0, no group may go on pointing at politics 1 to 6, so they are all
    // moved to politic 0 before the form reloads.
    for (uint8_t g = 0; g <= 9; ++g) group(g).politic = 0;
    window->deliver(Message(four_cc("sged")));
    click("delete");
    ASSERT_EQ(alerts.texts.size(), 1u);
    EXPECT_EQ(alerts.texts[0], "You need at least one politic!");
    // A refusal with a single button and not a question, so no answer is prepared here.
    EXPECT_EQ(alerts.buttons_shown[0], std::vector<std::string>{"Oompf!"});
    EXPECT_EQ(today.last_politic, 0);
}

TEST_F(GroupEditorTest, EditOpensOnePoliticEditorAndClosingThisOneClosesIt) {
    click("edit");
    EXPECT_EQ(desktop.state.politic_editor_open, 1);
    // A guarded pointer, so the check after closing can see that the politic editor was destroyed
    // and not just hidden.
    QPointer<QWidget> editor =
        qobject_cast<QWidget*>(desktop.services.window(WindowId::politic_edit_window));
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(editor->windowTitle(), "Edit Politic");
    click("edit");
    // With the politic editor already open, the second click is answered by a beep.
    EXPECT_EQ(alerts.beeps, 1);

    window->close();
    settle();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(desktop.state.politic_editor_open, 0);
}

TEST_F(GroupEditorTest, AGroupWithoutAFlagShowsTheGreyRectangle) {
    desktop.flags[6] = QImage();
    window->update();
    const QImage shot = window->grab().toImage();
    // The grabbed picture is in device pixels. At a ratio of 2, the window's point (83, 51) is
    // read at (166, 102).
    const qreal scale = shot.devicePixelRatio();
    const auto at = [&](int x, int y) { return shot.pixelColor(QPoint(x, y) * scale); };
    EXPECT_EQ(at(4, 4), QColor(100, 100, 100));
    // The last pixel inside the rectangle: from (4, 4) to (83, 51) is 80 by 48. The two points
    // after it lie one pixel outside, to the right and below.
    EXPECT_EQ(at(83, 51), QColor(100, 100, 100));
    EXPECT_NE(at(84, 51), QColor(100, 100, 100));
    EXPECT_NE(at(83, 52), QColor(100, 100, 100));
}

TEST_F(GroupEditorTest, AFormLeftBehindByTheSelectionStoresNothingAndFollowsIt) {
    // The map selected a country of another group; no reload reached us.
    desktop.selection.selected_country = 23;  // a country of group 3
    // The rest of the test depends on this country belonging to group 3, so it stops here if the
    // world's data says otherwise.
    ASSERT_EQ(world.world.countries[23]->group, 3);
    commit(child<QLineEdit>("name"), "European Union");
    // The form still showed group 6 when the name was entered. Storing it by the new selection
    // would have given group 3 the other group's name, so the entry is dropped and the form turns
    // to group 3.
    EXPECT_EQ(group(3).name, "Neo-Communist Union");
    EXPECT_EQ(group(6).name, "European Union");
    EXPECT_EQ(child<QLineEdit>("name")->text(), "Neo-Communist Union");
    EXPECT_EQ(window->view().shown_group(), 3);
}

// Flags are chosen through the panel in files written for the test.
class FlagPanelTest : public GroupEditorTest {
protected:
    void SetUp() override {
        GroupEditorTest::SetUp();
        ASSERT_TRUE(files.isValid());
        previous_flag = desktop.flags[6];
        // If the old flag were null, the later checks that it is unchanged could pass with no
        // picture there at all.
        ASSERT_FALSE(previous_flag.isNull());
    }

    QFileDialog* open_panel() {
        click("load_flag");
        QFileDialog* panel = window->flag_panel();
        // A gtest ASSERT returns without a value and cannot be used in a function that returns
        // one. The callers therefore test the pointer themselves.
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    // Types the path into the panel's file field and presses Enter.
    void choose(const QString& path) {
        QFileDialog* panel = open_panel();
        ASSERT_NE(panel, nullptr);
        auto* field = panel->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(field, nullptr);
        field->setText(path);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
    }
    QString write_flag(const QString& path, QColor colour) {
        QImage flag(80, 48, QImage::Format_RGB32);
        // One plain colour, so a single pixel is enough to tell which flag is loaded or drawn.
        flag.fill(colour);
        EXPECT_TRUE(flag.save(path, "PNG"));
        return path;
    }

    QTemporaryDir files;
    QImage previous_flag;
};

TEST_F(FlagPanelTest, ThePanelStartsInTheDataFolderAndMarksTheWait) {
    QFileDialog* panel = open_panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowTitle(), "Choose a flag file (80 x 40)");
    // Canonical paths are compared, so links or dots in either path make no difference.
    EXPECT_EQ(panel->directory().canonicalPath(),
              QDir(QString::fromStdString(today.data_path(""))).canonicalPath());
    EXPECT_EQ(desktop.state.awaiting_flag_file, 1);
    // Load flag again brings the same panel forward.
    click("load_flag");
    // The second click must not make another panel.
    EXPECT_EQ(window->findChildren<QFileDialog*>().size(), 1);
}

TEST_F(FlagPanelTest, AFlagFromElsewhereIsKeptByItsPathAndShown) {
    const QString path = write_flag(files.filePath("my flag.png"), QColor(20, 40, 220));
    main.codes.clear();
    choose(path);
    EXPECT_EQ(group(6).flag_file, path.toStdString());
    EXPECT_EQ(desktop.flags[6].pixelColor(10, 10), QColor(20, 40, 220));
    EXPECT_EQ(child<QLabel>("flag_file")->toolTip(), path);
    // The label is checked by its ending only, while the tooltip must hold the full path.
    EXPECT_TRUE(child<QLabel>("flag_file")->text().endsWith("my flag.png"));
    EXPECT_EQ(desktop.state.awaiting_flag_file, 0);
    EXPECT_EQ(window->flag_panel(), nullptr);
    EXPECT_GE(main.count("dwif"), 1u);
    EXPECT_TRUE(alerts.texts.empty());

    const QImage shot = window->grab().toImage();
    // (20, 20) lies inside the flag's rectangle, which starts at (4, 4). The point is scaled to
    // device pixels as the picture is.
    EXPECT_EQ(shot.pixelColor(QPoint(20, 20) * shot.devicePixelRatio()), QColor(20, 40, 220));

    // Reloaded as at start-up, from where it lies.
    desktop.flags[6] = QImage();
    // The picture was emptied first, so the colour can come back only by reading the stored path
    // again.
    desktop.load_flags();
    EXPECT_EQ(desktop.flags[6].pixelColor(10, 10), QColor(20, 40, 220));
    // A later commit of the form keeps the path.
    commit(child<QLineEdit>("name"), "Blue Union");
    EXPECT_EQ(group(6).flag_file, path.toStdString());
}

TEST_F(FlagPanelTest, AFlagOfTheDataFolderIsKeptByItsName) {
    choose(QString::fromStdString(today.data_path("japan.png")));
    EXPECT_EQ(group(6).flag_file, "japan.png");
    EXPECT_FALSE(desktop.flags[6].isNull());
    EXPECT_NE(desktop.flags[6], previous_flag);
    EXPECT_TRUE(alerts.texts.empty());
}

TEST_F(FlagPanelTest, AFileThatIsNoPictureKeepsTheOldFlag) {
    const QString path = files.filePath("garbage.png");
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before the panel opens it.
    std::ofstream(path.toStdString()) << "not a picture";
    choose(path);
    ASSERT_EQ(alerts.texts.size(), 1u);
    EXPECT_EQ(alerts.texts[0],
              "For some reason, I could not load bitmap named:\n" + path.toStdString());
    EXPECT_EQ(alerts.buttons_shown[0], std::vector<std::string>{"oops..."});
    EXPECT_EQ(group(6).flag_file, "europe.png");
    EXPECT_EQ(desktop.flags[6], previous_flag);
    EXPECT_EQ(desktop.state.awaiting_flag_file, 0);
}

TEST_F(FlagPanelTest, APathTooLongForTheRecordIsRefused) {
    // The length is spread over two folders of 130 letters because file systems commonly limit a
    // single name to about 255. Together with the file name they pass the 254 characters asserted
    // below.
    const QString folder =
        files.filePath(QString(130, QLatin1Char('a')) + "/" + QString(130, QLatin1Char('b')));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = write_flag(folder + "/flag.png", Qt::red);
    ASSERT_GT(path.size(), 254);
    choose(path);
    ASSERT_EQ(alerts.texts.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests how the alert begins and
    // leaves the rest of its text open.
    EXPECT_EQ(alerts.texts[0].rfind("The path of this flag is too long to be kept", 0), 0u)
        << alerts.texts[0];
    EXPECT_EQ(group(6).flag_file, "europe.png");
    EXPECT_EQ(desktop.flags[6], previous_flag);
}

TEST_F(FlagPanelTest, CancellingThePanelClearsTheWait) {
    QFileDialog* panel = open_panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(desktop.state.awaiting_flag_file, 1);
    // Escape rejects the dialog, which must end the wait just as a chosen file does, with the
    // group's flag untouched.
    QTest::keyClick(panel, Qt::Key_Escape);
    settle();
    EXPECT_EQ(desktop.state.awaiting_flag_file, 0);
    EXPECT_EQ(window->flag_panel(), nullptr);
    EXPECT_EQ(group(6).flag_file, "europe.png");
    EXPECT_EQ(desktop.flags[6], previous_flag);

    // Closing the group editor with the panel open clears it too.
    ASSERT_NE(open_panel(), nullptr);
    // Here the panel is never answered. The wait mark lives in the desktop's state and outlasts
    // the window, so closing has to reset it.
    window->close();
    settle();
    EXPECT_EQ(desktop.state.awaiting_flag_file, 0);
}

}  // namespace
}  // namespace kestrova
