// A screen reader names every control a player can reach with the keyboard.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAbstractScrollArea>
#include <QAccessibleInterface>
#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include "dialogs/buy_window.h"
#include "dialogs/choose_window.h"
#include "dialogs/color_window.h"
#include "dialogs/order_window.h"
#include "dialogs/send_window.h"
#include "dialogs/speed_window.h"
#include "support/desktop_world.h"
#include "support/window_test.h"
#include "editor/edit_grp_window.h"
#include "editor/edit_pol_window.h"
#include "editor/edit_window.h"
#include "map_view/map_view.h"
#include "ui/main_window.h"
#include "ui/manual_window.h"
#include "ui/statistics_window.h"
#include "world/country.h"
#include "world/group.h"

namespace kestrova {
namespace {

using testing::DesktopWorld;
using testing::settle;

// Every focusable control shown in the window whose accessible name is empty.
QStringList unnamed_controls(QWidget& window) {
    // The object name and class go into each entry, so a failed check says which control lacks its
    // name.
    QStringList unnamed;
    QList<QWidget*> all = window.findChildren<QWidget*>();
    for (QWidget* w : all) {
        // isVisibleTo() asks whether the control would show once the window does, so controls on a
        // hidden page are passed over. One that refuses the keyboard focus is skipped too, as the
        // keyboard cannot reach it.
        if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(&window)) continue;
        // A scroll area's viewport is read as part of the area.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
            area && area->viewport() == w)
            continue;
        // A control with no accessible interface gets an empty name, and so is reported like one
        // whose name was forgotten.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        const QString name = face ? face->text(QAccessible::Name) : QString();
        // A name of spaces alone counts as missing, since a reader would say nothing for it.
        if (name.trimmed().isEmpty())
            unnamed << QStringLiteral("%1 (%2)").arg(w->objectName(), w->metaObject()->className());
    }
    return unnamed;
}

// Shows a main window over a whole world before each test's body. game is declared ahead of main,
// which is built from its desktop and raster, so main is destroyed first.
class AccessibleNamesTest : public ::testing::Test {
protected:
    AccessibleNamesTest() {
        // The group that owns country 2 becomes the player's and country 2 the selection before
        // the window is shown; the map's test counts on that selection when it expects the first
        // item to be current.
        game.world.groups[game.world.countries[2]->group]->player = 1;
        game.desktop.selection.selected_country = 2;
        main.resize(1200, 800);
        main.show();
        settle();
    }
    // Takes ownership: the window must come from the heap and is gone when this returns, so a
    // caller keeps no pointer to it. what only labels a failure.
    void expect_named(QWidget* window, const char* what) {
        window->show();
        settle();
        const QStringList unnamed = unnamed_controls(*window);
        EXPECT_TRUE(unnamed.isEmpty()) << what << ": " << unnamed.join(", ").toStdString();
        // A window set to delete itself on closing does so through deleteLater(); the direct
        // delete overtakes that as long as no events are run between the two lines.
        window->close();
        delete window;
    }

    DesktopWorld game;
    MainWindow main{game.desktop, *game.raster};
};

// Checked directly and not through expect_named(), which would delete a window that is a member of
// the fixture.
TEST_F(AccessibleNamesTest, TheMainWindowNamesEveryControl) {
    const QStringList unnamed = unnamed_controls(main);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
}

TEST_F(AccessibleNamesTest, TheDialogsNameEveryControl) {
    const Country& home = *game.world.countries[2];
    const Country& other = *game.world.countries[3];
    expect_named(new SendWindow(game.desktop, home, other), "send");
    expect_named(new BuyWindow(game.desktop, home), "buy");
    expect_named(new OrderWindow(game.desktop, home), "orders");
    expect_named(new SpeedWindow(game.desktop), "speed");
    expect_named(new ChooseWindow(game.desktop), "start");
    expect_named(new StatisticsWindow(game.desktop), "statistics");
    expect_named(show_manual(main, game.world.today), "manual");
}

TEST_F(AccessibleNamesTest, TheEditorsWindowsNameEveryControl) {
    // Set before the editors are built, so that they open on a world already being edited.
    game.world.today.editing = 1;
    expect_named(new EditWindow(game.desktop), "country editor");
    expect_named(new EditGrpWindow(game.desktop), "group editor");
    expect_named(new EditPolWindow(game.desktop), "politic editor");
    expect_named(new ColorWindow(game.desktop, *game.world.groups[2]), "colour");
}

// The map reads as the list of countries in play, each with its owner and
// war; its current item is the selected country and follows the selection.
TEST_F(AccessibleNamesTest, TheMapReadsAsTheListOfCountries) {
    MapView& map = main.map_view();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&map);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_FALSE(list->text(QAccessible::Name).isEmpty());
    const day& today = game.world.today;
    // Both ends of the range count: countries 2 to 40 would make 39 items. A wrong count stops the
    // test here, before items are fetched by position.
    ASSERT_EQ(list->childCount(), today.last_country - today.first_country + 1);

    // Item k stands for country first_country + k, so item 0 is country 2 only while the countries
    // in play start there.
    const Country& portugal = *game.world.countries[2];
    QAccessibleInterface* first = list->child(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->role(), QAccessible::ListItem);
    EXPECT_EQ(first->text(QAccessible::Name).toStdString(), portugal.name);
    const QString owner =
        QString::fromStdString(game.world.groups[portugal.group]->name);
    EXPECT_TRUE(first->text(QAccessible::Description).contains(owner))
        << first->text(QAccessible::Description).toStdString();
    // Index and item must lead back to each other, and one step past the last item gives null
    // instead of a stray object.
    EXPECT_EQ(list->indexOfChild(first), 0);
    EXPECT_EQ(list->child(0), first) << "an item is one object however often it is asked for";
    EXPECT_EQ(list->child(list->childCount()), nullptr);

    // The current item is the selection, and moves with it.
    EXPECT_EQ(list->focusChild(), first);
    EXPECT_TRUE(first->state().selected);
    // The field is written directly, so ShowSelect() has to tell the map before the list is asked
    // again. The earlier item must also lose its selected state, or a reader would find two
    // selected countries.
    game.desktop.selection.selected_country = 40;
    map.ShowSelect();
    QAccessibleInterface* now = list->focusChild();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->text(QAccessible::Name).toStdString(), game.world.countries[40]->name);
    EXPECT_FALSE(first->state().selected);
    EXPECT_TRUE(now->state().selected);

    // A reader's press on an item chooses that country, as a click does.
    QAccessibleInterface* brazil = nullptr;
    // Found by name, so the test does not depend on Brazil's index; the loop ends at the first
    // match.
    for (int k = 0; k < list->childCount() && !brazil; ++k)
        if (list->child(k)->text(QAccessible::Name) == "Brazil") brazil = list->child(k);
    ASSERT_NE(brazil, nullptr);
    ASSERT_NE(brazil->actionInterface(), nullptr);
    // No events are run between the press and the checks, so the selection and the current item
    // must both have changed by the time doAction() returns.
    brazil->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(game.world.countries[game.desktop.selection.selected_country]->name, "Brazil");
    EXPECT_EQ(list->focusChild(), brazil);
}

// The start dialog's flags read as the groups to lead; a reader's press
// chooses one and readies the start button, as a click does.
TEST_F(AccessibleNamesTest, TheStartDialogsFlagsReadAsTheGroupsToLead) {
    // Made without a parent, so the test itself deletes it at the end.
    auto* start = new ChooseWindow(game.desktop);
    start->show();
    settle();
    QWidget* flags = start->findChild<QWidget*>("flag_view");
    ASSERT_NE(flags, nullptr);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(flags);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    const day& today = game.world.today;
    ASSERT_EQ(list->childCount(), today.last_group - today.first_group + 1);
    QAccessibleInterface* third = list->child(2);
    ASSERT_NE(third, nullptr);
    // Children count from 0 and groups from first_group: child 2 is group 2 if first_group is 0,
    // and group 3 if it is 1.
    const Group& group = *game.world.groups[today.first_group + 2];
    EXPECT_EQ(third->text(QAccessible::Name).toStdString(), group.name);
    third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press has to reach three places: the shared selection, the start button, which becomes
    // enabled and carries the group's name, and the list's own current item.
    EXPECT_EQ(game.desktop.selection.selected_group, today.first_group + 2);
    auto* button = start->findChild<QPushButton*>("start_button");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->text().contains(QString::fromStdString(group.name)));
    EXPECT_EQ(list->focusChild(), third);
    start->close();
    delete start;
}

}  // namespace
}  // namespace kestrova
