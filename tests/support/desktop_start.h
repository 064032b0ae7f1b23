#pragma once

#include <QPushButton>
#include <QTest>

#include "desktop/desktop_game.h"
#include "dialogs/choose_window.h"
#include "support/window_test.h"

namespace kestrova::testing {

// The start dialog as a player uses it: a click on the k-th flag, then Start.
inline void start_as_flag(DesktopGame& game, int k) {
    ASSERT_TRUE(game.choose_window);
    auto* flags = game.choose_window->findChild<QWidget*>("flag_view");
    ASSERT_NE(flags, nullptr);
    QTest::mouseClick(flags, Qt::LeftButton, {}, QPoint(60, 30 + 56 * k));
    QTest::mouseClick(game.choose_window->findChild<QPushButton*>("start_button"),
                      Qt::LeftButton);
    settle();
    ASSERT_EQ(game.world.today.playing, 1);
}

}  // namespace kestrova::testing
