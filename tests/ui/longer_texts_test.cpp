// A translation 40 % longer than English shows no clipped text in any window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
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
#include "platform/text_size.h"
#include "support/clipped_texts.h"
#include "support/dated_event.h"
#include "support/desktop_world.h"
#include "support/every_window.h"
#include "support/longer_translator.h"
#include "support/window_test.h"
#include "ui/find_country.h"
#include "ui/main_window.h"
#include "ui/manual_window.h"
#include "ui/statistics_window.h"
#include "ui/summary_window.h"
#include "world/country.h"
#include "world/group.h"

namespace kestrova {
namespace {

using testing::clipped_texts;
using testing::lengthened;
using testing::settle;

// A text and what lengthened() must make of it.
struct LongerCase {
    const char* source;
    const char* longer;
};

class LengthenedTest : public ::testing::TestWithParam<LongerCase> {};

TEST_P(LengthenedTest, EachWordGrowsAndWhatTheCodeReadsStays) {
    EXPECT_EQ(lengthened(GetParam().source).toStdString(), GetParam().longer);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LengthenedTest,
    ::testing::Values(LongerCase{"Game", "Gameek"}, LongerCase{"&Save", "&Saveek"},
                      LongerCase{"Alerts: %1", "Alertseka: %1"}, LongerCase{"%1 %", "%1 %"},
                      LongerCase{"%n day(s)", "%n dayek(se)"}, LongerCase{"%L1 mio.", "%L1 mioek."},
                      LongerCase{"<b>Hi</b> all", "<b>Hie</b> allek"},
                      LongerCase{"Tom &amp; Jerry", "Tomek &amp; Jerryek"},
                      LongerCase{"Line one\nTwo", "Lineek oneek\nTwoek"}, LongerCase{"", ""}));

// Each window built while the longer translation is installed.
class LongerTextsTest : public ::testing::Test {
protected:
    LongerTextsTest() {
        // Comes before a test builds its windows, which take their texts as they are built.
        QCoreApplication::installTranslator(&translator);
        // Country 2 is selected and its group is given a player, so windows about a player's
        // country have one to show.
        game.world.groups[game.world.countries[2]->group]->player = 1;
        game.desktop.selection.selected_country = 2;
    }
    ~LongerTextsTest() override { QCoreApplication::removeTranslator(&translator); }

    // Takes over the window, which must come from new and must not be used afterwards: it is
    // closed and deleted here. It is shown and settled first because texts can be measured only
    // once the layout has given them their sizes.
    void expect_whole(QWidget* window, const char* what) {
        window->show();
        settle();
        const QStringList clipped = clipped_texts(window);
        EXPECT_TRUE(clipped.isEmpty()) << what << ":\n" << clipped.join("\n").toStdString();
        window->close();
        delete window;
        settle();
    }

    testing::LongerTranslator translator;
    testing::DesktopWorld game;
};

TEST_F(LongerTextsTest, TheMainWindowShowsItsTextsWhole) {
    MainWindow main{game.desktop, *game.raster};
    main.resize(1280, 800);
    main.show();
    settle();
    // The translation is in use.
    ASSERT_FALSE(main.menuBar()->actions().isEmpty());
    // Without this, a translation that failed to load would leave short English texts and the
    // check below would pass for nothing.
    EXPECT_EQ(main.menuBar()->actions()[0]->text().toStdString(), lengthened("Game").toStdString());
    const QStringList clipped = clipped_texts(&main);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join("\n").toStdString();
}

TEST_F(LongerTextsTest, TheDialogsShowTheirTextsWhole) {
    MainWindow main{game.desktop, *game.raster};
    testing::each_dialog(game, main,
                         [this](QWidget* w, const char* what) { expect_whole(w, what); });
    // The group of the longest name, whose start button's text is longest.
    const day& today = game.world.today;
    int longest = today.first_group;
    // Empty slots are skipped, and of two names equally long the lower slot stays.
    for (int g = today.first_group; g <= today.last_group; ++g)
        if (game.world.groups[size_t(g)] && game.world.groups[size_t(g)]->name.size() >
                                                game.world.groups[size_t(longest)]->name.size())
            longest = g;
    // Flags are counted from the first group, so the group's number is turned into an offset.
    ChooseWindow* start = testing::start_with_flag(game, longest - today.first_group);
    // Makes sure the flag chose the group meant; otherwise another, shorter name would be
    // measured.
    ASSERT_EQ(game.desktop.selection.selected_group, longest);
    expect_whole(start, "start, the longest name chosen");
}

TEST_F(LongerTextsTest, TheEditorsWindowsShowTheirTextsWhole) {
    testing::each_editor_window(game,
                                [this](QWidget* w, const char* what) { expect_whole(w, what); });
}

}  // namespace
}  // namespace kestrova
