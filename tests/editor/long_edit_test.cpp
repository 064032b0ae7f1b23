/*
 * Drives one world through window edits, direct core edits and map repainting, then simulates ten
 * years on the result to show that the edited records still hang together. The stages share one
 * world and one selection, and each depends on the one before: deletions shift indices, politics
 * are then made hostile, and only after the editor closes does the clock run. An index check
 * follows the edits, the closing and each simulated step, so a bad index shows up near the step
 * that caused it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "editor/edit_window.h"
#include "map/map_interaction.h"
#include "simulation/running.h"
#include "support/desktop_world.h"
#include "support/window_test.h"
#include "world/editing.h"

namespace kestrova {
namespace {

using testing::AlertRecorder;
using testing::DesktopWorld;
using testing::settle;

// Every index a country or a group holds names a record in use.
void expect_indices_in_use(const World& world, const std::string& when) {
    const day& t = world.today;
    const auto in_groups = [&](uint8_t g) { return g >= t.first_group && g <= t.last_group; };
    for (int i = t.first_country; i <= t.last_country; ++i) {
        const Country& c = *world.countries[size_t(i)];
        // A failed ASSERT leaves only this helper, not the test calling it, so a caller that must
        // stop has to ask for the failure itself.
        ASSERT_TRUE(in_groups(c.group)) << when << ": " << c.name << " group " << int(c.group);
        ASSERT_TRUE(in_groups(c.origin_group))
            << when << ": " << c.name << " origin " << int(c.origin_group);
        ASSERT_TRUE(in_groups(c.attacker_group))
            << when << ": " << c.name << " attacker " << int(c.attacker_group);
    }
    for (int g = t.first_group; g <= t.last_group; ++g) {
        const Group& group = *world.groups[size_t(g)];
        ASSERT_TRUE(group.politic >= t.first_politic && group.politic <= t.last_politic)
            << when << ": " << group.name << " politic " << int(group.politic);
    }
}

TEST(LongEdit, AHeavilyEditedWorldPlaysTenYears) {
    DesktopWorld game(true);
    AlertRecorder alerts;
    World& world = game.world;
    day& today = world.today;
    // Every country remembers a liberator and an attacker, so that the
    // deletions below have indices to move.
    for (int i = today.first_country; i <= today.last_country; ++i) {
        // With ten groups at the start, both formulas stay within 0 to 9. Country 7 gets origin 7
        // and attacker 1, so the two fields usually name different groups and a mix-up between
        // them would show.
        world.countries[size_t(i)]->origin_group = uint8_t(i % 10);
        world.countries[size_t(i)]->attacker_group = uint8_t((i * 3) % 10);
    }

    today.editing = 1;
    today.paused = 1;
    today.playing = 0;
    QPointer<EditWindow> window = new EditWindow(game.desktop);
    window->show();
    settle();
    const auto click = [&](const char* name) {
        QTest::mouseClick(window->findChild<QPushButton*>(name), Qt::LeftButton);
        settle();
    };
    const auto pick_group = [&](int row) {
        auto* list = window->findChild<QListWidget*>("group_list");
        // The click goes to the rectangle's centre in viewport coordinates, so a row scrolled out
        // of sight would be missed.
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        settle();
    };

    // Through the window: delete three groups, add four, edit figures.
    for (uint8_t country : {20, 60, 100}) {
        game.desktop.selection.selected_country = country;
        post_message(window, Message(four_cc("sded")));
        settle();
        // The answer has to be in place before the click, since the question comes up while the
        // click is handled.
        alerts.answers = {1};
        click("delete");
        expect_indices_in_use(world, "after a deletion in the window");
    }
    for (int k = 0; k < 4; ++k) click("add_group");
    // The bound is inclusive: three groups fewer and four more move it from 9 to 10.
    EXPECT_EQ(today.last_group, 10);
    auto* population = window->findChild<QLineEdit*>("population");
    // This figure is above 4294967295, so it does not fit in 32 bits. Setting the text alone does
    // not commit it; the Return key does.
    population->setText("6000000000");
    QTest::keyClick(population, Qt::Key_Return);
    settle();

    // Through the core: politics come and go, a group more goes.
    ASSERT_EQ(delete_politic(world, 2, game.desktop.selection.selected_group), EditOutcome::done);
    ASSERT_EQ(add_politic(world, game.desktop.selection.selected_group), EditOutcome::done);
    ASSERT_EQ(add_politic(world, game.desktop.selection.selected_group), EditOutcome::done);
    ASSERT_EQ(delete_politic(world, 0, game.desktop.selection.selected_group), EditOutcome::done);
    ASSERT_EQ(delete_group(world, 1, game.desktop.selection.selected_country), EditOutcome::done);
    expect_indices_in_use(world, "after the core's edits");

    // Every politic hates every other, so that the war goes on.
    for (int p = today.first_politic; p <= today.last_politic; ++p)
        for (int q = today.first_politic; q <= today.last_politic; ++q)
            world.politics[size_t(p)]->relations[size_t(q)] = p == q ? 0 : ennemy_relation;
    // The new groups follow different politics.
    for (int g = today.first_group; g <= today.last_group; ++g)
        world.groups[size_t(g)]->politic = uint8_t(today.first_politic + g % 7);

    // Repaint the western half of the map (the Americas) for the last group.
    pick_group(today.last_group);
    const uint8_t painter_group = today.last_group;
    // Confirms that the list row and the group index agree, as the painting below relies on it.
    ASSERT_EQ(game.desktop.selection.selected_group, painter_group);
    std::vector<uint8_t> painted;
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country& c = *world.countries[size_t(i)];
        if (c.center_x >= 380) continue;
        ASSERT_TRUE(editor_press(world, game.desktop.door(), game.desktop.selection, uint8_t(i), true));
        painted.push_back(uint8_t(i));
    }
    ASSERT_GT(painted.size(), 20u);
    // Checked after all the presses, so a later press that undid an earlier one would be caught
    // too.
    for (uint8_t i : painted) EXPECT_EQ(world.countries[i]->group, painter_group);
    settle();

    window->close();
    settle();
    // Deferred deletions are not carried out by ordinary event processing here, so they are sent
    // explicitly before the guarded pointer is expected to be null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(window);
    EXPECT_EQ(today.editing, 0);
    EXPECT_EQ(today.paused, 0);
    EXPECT_EQ(today.playing, 1);
    expect_indices_in_use(world, "after closing the editor");

    // Ten years of play, one day per step, looked at every day.
    today.extra_days_per_step = 0;
    Running clock(world.countries, today);
    const int32_t end_year = today.year + 10;
    int conquests = 0;
    // Indexed by country number, which fits in a byte, so 256 entries cover any of them.
    std::vector<uint8_t> owners(256);
    for (int i = today.first_country; i <= today.last_country; ++i)
        owners[size_t(i)] = world.countries[size_t(i)]->group;
    while (today.year < end_year) {
        clock.step();
        expect_indices_in_use(world, date_text(today));
        // Without this the loop would go on stepping a broken world and repeat the failure day
        // after day.
        if (::testing::Test::HasFatalFailure()) return;
        for (int i = today.first_country; i <= today.last_country; ++i) {
            const uint8_t g = world.countries[size_t(i)]->group;
            // Compares with the previous day, so a country lost and later retaken counts twice.
            if (g != owners[size_t(i)]) ++conquests;
            owners[size_t(i)] = g;
        }
        // Drop the posts to the main window, which is not there.
        QCoreApplication::removePostedEvents(nullptr, MessageEvent::type());
    }
    // Guards against a quiet run, in which the index checks would prove little.
    EXPECT_GT(conquests, 0);
}

}  // namespace
}  // namespace kestrova
