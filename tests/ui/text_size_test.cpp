// View > Text Size: at every step every window shows its texts whole, and the
// main window still serves at 1280 x 800.
#include <gtest/gtest.h>

#include <QAction>
#include <QFontInfo>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "dialogs/buy_window.h"
#include "dialogs/choose_window.h"
#include "dialogs/color_window.h"
#include "dialogs/order_window.h"
#include "dialogs/send_window.h"
#include "dialogs/speed_window.h"
#include "editor/edit_grp_window.h"
#include "editor/edit_pol_window.h"
#include "editor/edit_window.h"
#include "map_view/map_view.h"
#include "platform/settings.h"
#include "platform/text_size.h"
#include "support/clipped_texts.h"
#include "support/dated_event.h"
#include "support/desktop_world.h"
#include "support/every_window.h"
#include "support/window_test.h"
#include "ui/alert_list.h"
#include "ui/find_country.h"
#include "ui/info_view.h"
#include "ui/log_view.h"
#include "ui/main_window.h"
#include "ui/manual_window.h"
#include "ui/statistics_window.h"
#include "ui/summary_window.h"
#include "world/country.h"
#include "world/group.h"
#include "world/message_codes.h"

namespace kestrova {
namespace {

using testing::clipped_texts;
using testing::DesktopWorld;
using testing::settle;

// The main window of a game in play at 1280 x 800, the text size chosen
// from its View menu.
class TextSizeTest : public ::testing::TestWithParam<int> {
protected:
    TextSizeTest() {
        game.world.groups[game.world.countries[2]->group]->player = 1;
        game.desktop.selection.selected_country = 2;
        main.resize(1280, 800);
        main.show();
        settle();
        drawn_faces = faces();
        choose(GetParam());
    }
    // The pixel sizes of the log's, the alerts' and the status line's faces.
    std::vector<int> faces() {
        std::vector<int> sizes;
        for (QWidget* w : {static_cast<QWidget*>(&main.log_view().list()),
                           static_cast<QWidget*>(&main.alert_list().list()),
                           static_cast<QWidget*>(&main.status_line())})
            sizes.push_back(QFontInfo(w->font()).pixelSize());
        return sizes;
    }
    ~TextSizeTest() override { set_text_size(100); }

    void choose(int percent) {
        for (QAction* item : main.text_size_items())
            if (item->data().toInt() == percent) item->trigger();
        settle();
    }
    void expect_whole(QWidget* window, const char* what) {
        window->show();
        settle();
        const QStringList clipped = clipped_texts(window);
        EXPECT_TRUE(clipped.isEmpty()) << what << " at " << GetParam() << " %:\n"
                                       << clipped.join("\n").toStdString();
        // And the text did grow: the smallest face drawn is 9 pixels.
        const QStringList small = testing::texts_smaller_than(window, scaled(9));
        EXPECT_TRUE(small.isEmpty()) << what << " at " << GetParam() << " %:\n"
                                     << small.join("\n").toStdString();
        window->close();
        delete window;
        settle();
    }

    DesktopWorld game;
    MainWindow main{game.desktop, *game.raster};
    std::vector<int> drawn_faces;
};

TEST_P(TextSizeTest, TheMainWindowShowsItsTextsWhole) {
    EXPECT_EQ(text_size(), GetParam());
    // The log, the alerts and the status line took the size at once.
    const std::vector<int> now = faces();
    ASSERT_EQ(now.size(), drawn_faces.size());
    for (size_t k = 0; k < now.size(); ++k)
        EXPECT_NEAR(now[k], drawn_faces[k] * GetParam() / 100.0, 1.0) << k;
    const int status_needs = main.status_line().fontMetrics().height();
    EXPECT_GE(main.status_line().height(), status_needs);
    const QStringList clipped = clipped_texts(&main);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join("\n").toStdString();
    const QStringList small = testing::texts_smaller_than(&main, scaled(9));
    EXPECT_TRUE(small.isEmpty()) << small.join("\n").toStdString();
    // The find box, with a name typed.
    main.find_field().open();
    main.find_field().setText("Democratic Republic of the Congo");
    settle();
    const QStringList find = clipped_texts(&main.find_field());
    EXPECT_TRUE(find.isEmpty()) << find.join("\n").toStdString();
}

TEST_P(TextSizeTest, TheDialogsShowTheirTextsWhole) {
    testing::each_dialog(game, main,
                         [this](QWidget* w, const char* what) { expect_whole(w, what); });
}

TEST_P(TextSizeTest, TheEditorsWindowsShowTheirTextsWhole) {
    testing::each_editor_window(game,
                                [this](QWidget* w, const char* what) { expect_whole(w, what); });
}

// The step chosen is remembered, and the next window made comes at it.
TEST_P(TextSizeTest, TheStepIsRemembered) {
    EXPECT_EQ(Settings().text_size(), GetParam());
    for (QAction* item : main.text_size_items())
        EXPECT_EQ(item->isChecked(), item->data().toInt() == GetParam());
    set_text_size(100);
    MainWindow next{game.desktop, *game.raster};
    next.apply_settings(Settings());
    EXPECT_EQ(text_size(), GetParam());
    EXPECT_EQ(next.info_view().width(), scaled(192));
}

INSTANTIATE_TEST_SUITE_P(Steps, TextSizeTest, ::testing::ValuesIn(text_size_steps),
                         [](const auto& info) { return std::to_string(info.param); });

// At the largest step the panel's rows no longer fit 800 pixels: the panel
// scrolls, and its buttons, the map, the log and every menu stay in reach.
TEST(TextSizeLargest, ThePanelScrollsAndEveryActionIsReachable) {
    DesktopWorld game;
    game.world.groups[game.world.countries[2]->group]->player = 1;
    game.desktop.selection.selected_country = 2;
    MainWindow main{game.desktop, *game.raster};
    testing::PostRecorder log;
    log.watch(&main);
    log.held_back = {code::buy_troops, code::orders};
    game.desktop.services.set_window(WindowId::main_window, &main);
    main.resize(1280, 800);
    main.show();
    settle();
    for (QAction* item : main.text_size_items())
        if (item->data().toInt() == 200) item->trigger();
    settle();

    auto* area = main.findChild<QScrollArea*>("panel_scroll");
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->widget(), &main.info_view());
    EXPECT_GT(main.info_view().height(), area->viewport()->height());
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_GE(area->viewport()->width(), main.info_view().width()) << "the bar covers the panel";

    // Scrolled down, Buy and Orders show and answer a click.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    settle();
    for (const char* name : {"BUY", "SET"}) {
        auto* button = main.info_view().findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr);
        const QRect at(button->mapTo(area->viewport(), QPoint(0, 0)), button->size());
        EXPECT_TRUE(area->viewport()->rect().contains(at)) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    settle();
    EXPECT_EQ(log.count("buyt"), 1u);
    EXPECT_EQ(log.count("btor"), 1u);

    // The map keeps most of the width, the log shows, every menu is on the bar.
    EXPECT_GT(main.map_view().width(), 600);
    EXPECT_GT(main.log_widget()->height(), 30);
    for (QAction* menu : main.menuBar()->actions())
        EXPECT_TRUE(main.menuBar()->rect().contains(main.menuBar()->actionGeometry(menu)))
            << menu->text().toStdString();
    set_text_size(100);
}

// The windows open when the size changes follow it at once, and come back
// to their drawn sizes at 100 %.
TEST(TextSizeAtOnce, OpenWindowsFollowTheMenu) {
    DesktopWorld game;
    game.world.groups[game.world.countries[2]->group]->player = 1;
    MainWindow main{game.desktop, *game.raster};
    main.resize(1280, 800);
    main.show();
    game.world.today.editing = 1;
    QPointer<QWidget> orders = new OrderWindow(game.desktop, *game.world.countries[2]);
    QPointer<QWidget> politics = new EditPolWindow(game.desktop);
    QPointer<QWidget> speed = new SpeedWindow(game.desktop);
    QPointer<QWidget> editor = new EditWindow(game.desktop);
    QPointer<QWidget> groups = new EditGrpWindow(game.desktop);
    const QList<QWidget*> others{speed.data(), editor.data(), groups.data()};
    for (QWidget* w : {orders.data(), politics.data()}) w->show();
    for (QWidget* w : others) w->show();
    settle();
    const QSize orders_drawn = orders->size();
    const QSize politics_drawn = politics->size();
    const auto choose = [&](int percent) {
        for (QAction* item : main.text_size_items())
            if (item->data().toInt() == percent) item->trigger();
        settle();
    };
    for (const int percent : {200, 150, 100}) {
        choose(percent);
        // The log's filters: on a row of their own under the others at 200 %
        // in this window, and back on one row as drawn.
        LogView& log = main.log_view();
        if (percent == 200) {
            EXPECT_GT(log.my_group_choice().y(), log.kind_choice().geometry().bottom());
        }
        if (percent == 100) {
            EXPECT_LT(log.my_group_choice().y(), log.kind_choice().geometry().bottom());
        }
        EXPECT_EQ(orders->size(), scaled(orders_drawn)) << percent;
        EXPECT_GE(politics->height(), std::min(scaled(politics_drawn.height()), 500)) << percent;
        EXPECT_EQ(politics->width(), scaled(politics_drawn.width())) << percent;
        for (QWidget* w : QList<QWidget*>{orders.data(), politics.data()} + others) {
            const QStringList clipped = clipped_texts(w);
            EXPECT_TRUE(clipped.isEmpty()) << percent << " %:\n"
                                           << clipped.join("\n").toStdString();
            const QStringList small = testing::texts_smaller_than(w, scaled(9));
            EXPECT_TRUE(small.isEmpty()) << percent << " %:\n" << small.join("\n").toStdString();
        }
    }
    EXPECT_EQ(orders->size(), orders_drawn);
    EXPECT_EQ(politics->size(), politics_drawn);
    delete orders.data();
    delete politics.data();
    for (QWidget* w : others) delete w;
    settle();
}

// A window of a fixed size that a large text makes larger than the screen
// keeps to the screen and scrolls; its controls are all reached.
TEST(TextSizeLargest, AWindowLargerThanTheScreenScrolls) {
    DesktopWorld game;
    set_text_size(200);
    auto* start = new ChooseWindow(game.desktop);
    start->show();
    settle();
    const QSize room = start->screen()->availableGeometry().size();
    EXPECT_LE(start->width(), room.width());
    EXPECT_LE(start->height(), room.height());
    auto* area = start->findChild<QScrollArea*>("text_size_scroll");
    ASSERT_NE(area, nullptr);
    for (const char* name : {"start_button", "watch_button", "new_number"}) {
        auto* button = start->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        area->ensureWidgetVisible(button, 0, 0);
        const QRect at(button->mapTo(area->viewport(), QPoint(0, 0)), button->size());
        EXPECT_TRUE(area->viewport()->rect().contains(at)) << name;
    }
    const QStringList clipped = clipped_texts(start);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join("\n").toStdString();
    delete start;
    set_text_size(100);
}

}  // namespace
}  // namespace kestrova
