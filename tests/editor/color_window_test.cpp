/*
 * Tests a colour window that stays tied to the group it was built with. SetUp registers a recorder
 * as the main window, gives group 3 a known colour and shows the window on it. The tests click
 * palette cells or move sliders, let the events settle, then compare the group's stored colour and
 * the codes the recorder received. Further tests cover the line that names a clashing group, a
 * changed selection, and a group slot that is emptied and filled again.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QTest>
#include <functional>

#include "dialogs/color_window.h"
#include "platform/message_event.h"
#include "support/desktop_world.h"
#include "support/window_test.h"
#include "world/editing.h"

namespace kestrova {
namespace {

using testing::DesktopWorld;
using testing::PostRecorder;
using testing::settle;

class ColorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered before the window exists, so that whatever the window posts to the main
        // window ends up in main.codes.
        desktop.services.set_window(WindowId::main_window, &main);
        // Alpha 0 differs from the opaque 255 the control reports, so a test can tell whether
        // opening the window wrote the colour back.
        group().colour = Colour{10, 20, 30, 0};
        window = new ColorWindow(desktop, group());
        window->show();
        settle();
    }
    // The window is deleted while the world is still alive. If it has already gone, the guarded
    // pointer is null and the delete does nothing.
    void TearDown() override { delete window.data(); }

public:
    // Public because the change functions in the table below reach these members through a
    // ColorWindowTest reference, which protected access would not allow from a test's derived
    // class.
    Group& group() { return *world.world.groups[3]; }
    QSlider* slider(const char* name) { return window->findChild<QSlider*>(name); }
    QWidget* palette() { return window->findChild<QWidget*>("palette"); }

    DesktopWorld world;
    Desktop& desktop = world.desktop;
    PostRecorder main;
    QPointer<ColorWindow> window;
};

TEST_F(ColorWindowTest, OpensOnTheGroupsColourWithoutItsAlpha) {
    EXPECT_EQ(window->windowTitle(), "Change active group's color");
    EXPECT_EQ(window->size(), QSize(304, 128));
    EXPECT_EQ(window->control().colour(), (Colour{10, 20, 30, 255}));
    EXPECT_EQ(slider("red")->value(), 10);
    EXPECT_EQ(slider("green")->value(), 20);
    EXPECT_EQ(slider("blue")->value(), 30);
    EXPECT_EQ(window->control().pos(), QPoint(10, 10));
    // 32 columns by 8 rows of 4-pixel cells. A click at (2, 6) is therefore column 0, row 1, and
    // one at (126, 1) is column 31, row 0.
    EXPECT_EQ(palette()->size(), QSize(32 * 4, 8 * 4));
    // Opening changes nothing.
    EXPECT_EQ(group().colour, (Colour{10, 20, 30, 0}));
    EXPECT_TRUE(main.codes.empty());
}

// The cases share one window and run in order, each starting from the colour the last one left:
// red gives 255, 0, 0, the green slider makes it 255, 128, 0, and the key adds one to blue.
TEST_F(ColorWindowTest, EveryChangeStoresTheOpaqueColourAndPostsOneMpalThenARefresh) {
    const struct {
        const char* name;
        std::function<void(ColorWindowTest&)> change;
        Colour stored;
    } changes[] = {
        {"pure red cell",
         [](ColorWindowTest& t) {
             QTest::mouseClick(t.palette(), Qt::LeftButton, {}, {2, 6});
         },
         {255, 0, 0, 255}},
        {"green slider",
         [](ColorWindowTest& t) { t.slider("green")->setValue(128); },
         {255, 128, 0, 255}},
        {"blue slider by a key",
         [](ColorWindowTest& t) { QTest::keyClick(t.slider("blue"), Qt::Key_Right); },
         {255, 128, 1, 255}},
        {"white cell",
         [](ColorWindowTest& t) {
             QTest::mouseClick(t.palette(), Qt::LeftButton, {}, {126, 1});
         },
         {255, 255, 255, 255}},
        {"black cell",
         [](ColorWindowTest& t) {
             QTest::mouseClick(t.palette(), Qt::LeftButton, {}, {1, 1});
         },
         {0, 0, 0, 255}},
    };
    for (const auto& c : changes) {
        main.codes.clear();
        c.change(*this);
        settle();
        EXPECT_EQ(group().colour, c.stored) << c.name;
        EXPECT_EQ(window->last_colour(), c.stored) << c.name;
        // The whole list is compared, so an extra post, a missing one or the reverse order fails.
        EXPECT_EQ(main.codes, (std::vector<uint32_t>{four_cc("mpal"), four_cc("dwif")})) << c.name;
    }
    // Picking the colour it already has is no change.
    main.codes.clear();
    // (1, 2) lies in the same cell as the (1, 1) clicked last, so black is chosen while black is
    // stored.
    QTest::mouseClick(palette(), Qt::LeftButton, {}, {1, 2});
    settle();
    EXPECT_TRUE(main.codes.empty());
}

// The dialog's reason line: another group's colour within 10 CIEDE2000 for
// some colour vision, as the colour is chosen.
TEST_F(ColorWindowTest, AColourTooNearAnotherGroupsIsToldUnderTheControl) {
    const auto line = [&](ColorWindow& w) {
        auto* label = w.findChild<QLabel*>("clash");
        return label ? label->text() : QStringLiteral("(no line)");
    };
    // Near black is no group's colour: nothing to tell.
    EXPECT_EQ(line(*window), "");
    // The Socialist Group's pink, as shipped, is the White Nationalists'
    // mauve for a deuteranope, though a normal eye tells them apart.
    auto* socialist = new ColorWindow(desktop, *world.world.groups[8]);
    socialist->show();
    settle();
    EXPECT_TRUE(line(*socialist).contains("White Nationalists")) << line(*socialist).toStdString();
    EXPECT_TRUE(line(*socialist).contains("deuteranopes")) << line(*socialist).toStdString();
    EXPECT_EQ(socialist->clash(), line(*socialist));
    delete socialist;

    slider("red")->setValue(255);
    slider("green")->setValue(255);
    slider("blue")->setValue(100);
    settle();
    EXPECT_TRUE(line(*window).contains("Sun Empire")) << line(*window).toStdString();
    slider("blue")->setValue(0);
    slider("green")->setValue(0);
    slider("red")->setValue(132);
    settle();
    EXPECT_EQ(group().colour, (Colour{132, 0, 0, 255}));
    EXPECT_EQ(line(*window), "");
}

TEST_F(ColorWindowTest, KeepsEditingItsGroupWhateverIsSelected) {
    desktop.selection.selected_country = 2;
    desktop.selection.selected_group = 6;
    // The selection now points at group 6, yet the click must colour group 3, which the window was
    // built with.
    QTest::mouseClick(palette(), Qt::LeftButton, {}, {2, 6});
    settle();
    EXPECT_EQ(group().colour, (Colour{255, 0, 0, 255}));
    EXPECT_EQ(world.world.groups[6]->colour, (Colour{98, 156, 255, 0}));
}

TEST_F(ColorWindowTest, AGroupDeletedAndBuiltAgainInItsSlotIsNotWritten) {
    day& today = world.world.today;
    // Group 9 goes, and a new group takes slot 9.
    auto* last = new ColorWindow(desktop, *world.world.groups[9]);
    ASSERT_EQ(delete_group(world.world, 9, desktop.selection.selected_country), EditOutcome::done);
    ASSERT_EQ(add_group(world.world, desktop.selection.selected_country), EditOutcome::done);
    ASSERT_EQ(today.last_group, 9);
    // Read after the new group is built, so a difference further down could come only from the
    // click in the old window.
    const Colour fresh = world.world.groups[9]->colour;
    main.codes.clear();
    QTest::mouseClick(last->findChild<QWidget*>("palette"), Qt::LeftButton, {}, {2, 6});
    settle();
    EXPECT_EQ(world.world.groups[9]->colour, fresh);
    EXPECT_TRUE(main.codes.empty());
    // TearDown deletes only the fixture's window, so this one is deleted by hand.
    delete last;
}

}  // namespace
}  // namespace kestrova
