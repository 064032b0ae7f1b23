#pragma once

// The game's windows besides the main one, each built afresh and handed to
// a check that shows, judges and deletes it: the tests of texts that must
// fit (every text size, a longer language) go through the same list.

#include <QLabel>
#include <QTest>
#include <functional>

#include "dialogs/buy_window.h"
#include "dialogs/choose_window.h"
#include "dialogs/color_window.h"
#include "dialogs/order_window.h"
#include "dialogs/send_window.h"
#include "dialogs/speed_window.h"
#include "editor/edit_grp_window.h"
#include "editor/edit_pol_window.h"
#include "editor/edit_window.h"
#include "platform/text_size.h"
#include "support/dated_event.h"
#include "support/desktop_world.h"
#include "support/window_test.h"
#include "ui/main_window.h"
#include "ui/manual_window.h"
#include "ui/statistics_window.h"
#include "ui/summary_window.h"
#include "world/country.h"
#include "world/group.h"

namespace kestrova::testing {

using WindowCheck = std::function<void(QWidget* window, const char* what)>;

// The start dialog with the group of the flag at row `row` chosen.
inline ChooseWindow* start_with_flag(DesktopWorld& game, int row) {
    auto* start = new ChooseWindow(game.desktop);
    start->show();
    settle();
    QTest::mouseClick(start->findChild<QWidget*>("flag_view"), Qt::LeftButton, {},
                      QPoint(scaled(75), scaled(30 + 78 * row)));
    return start;
}

// The dialogs, the start dialog with a group chosen, the charts, the war
// summary and the manual. Country 2 sends to country 3.
inline void each_dialog(DesktopWorld& game, MainWindow& main, const WindowCheck& check) {
    const Country& home = *game.world.countries[2];
    const Country& other = *game.world.countries[3];
    check(new SendWindow(game.desktop, home, other), "send");
    check(new BuyWindow(game.desktop, home), "buy");
    check(new OrderWindow(game.desktop, home), "orders");
    check(new SpeedWindow(game.desktop), "speed");
    check(new ChooseWindow(game.desktop), "start");
    // With a group chosen: its details and the start button's longer text.
    ChooseWindow* start = start_with_flag(game, 0);
    EXPECT_FALSE(start->findChild<QLabel*>("details_name")->text().isEmpty());
    check(start, "start, a group chosen");
    check(new StatisticsWindow(game.desktop), "statistics");
    check(new SummaryWindow(game.desktop, dated_event(2078, 4, 15, EventKind::game_end, 2)),
          "summary");
    check(show_manual(main, game.world.today), "manual");
}

// The editor's windows and the colour dialog, the editor open.
inline void each_editor_window(DesktopWorld& game, const WindowCheck& check) {
    game.world.today.editing = 1;
    check(new EditWindow(game.desktop), "country editor");
    check(new EditGrpWindow(game.desktop), "group editor");
    check(new EditPolWindow(game.desktop), "politic editor");
    check(new ColorWindow(game.desktop, *game.world.groups[2]), "colour");
}

}  // namespace kestrova::testing
