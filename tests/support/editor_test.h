#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTest>

#include "platform/desktop.h"
#include "support/desktop_world.h"
#include "support/window_test.h"
#include "world/world.h"

namespace kestrova::testing {

// One of the scenario editor's windows on the default world while editing,
// with Portugal selected (European Union, a democracy: politic 1) and the
// posts to the main window recorded. open() shows the window.
template <class Window>
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop.services.set_window(WindowId::main_window, &main);
        today.editing = 1;
        desktop.selection.selected_country = 2;
    }
    void TearDown() override {
        delete window.data();
        settle();
    }

    void open() {
        window = new Window(desktop);
        window->show();
        settle();
    }
    template <class T>
    T* child(const char* name) const {
        return find_child<T>(window.data(), QString::fromLatin1(name));
    }
    void click(const char* button) {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
        settle();
    }
    Group& group(uint8_t g) { return *world.world.groups[g]; }
    Politic& politic(uint8_t p) { return *world.world.politics[p]; }

    DesktopWorld world;
    Desktop& desktop = world.desktop;
    day& today = world.world.today;
    PostRecorder main;
    AlertRecorder alerts;
    QPointer<Window> window;
};

// Opens the menu's pop-up and clicks the item, as the player does.
inline void pick(QComboBox* menu, const QString& item) {
    const int row = menu->findText(item);
    ASSERT_GE(row, 0) << item.toStdString();
    menu->showPopup();
    QAbstractItemView* list = menu->view();
    const QModelIndex index = menu->model()->index(row, 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    settle();
}

}  // namespace kestrova::testing
