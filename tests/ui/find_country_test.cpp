/*
 * Tests finding a country by name, from the text matching up to the main window. The first tests
 * call the folding and matching functions directly on a small world and on the default one. The
 * others drive a real main window with keys, clicks and posted messages, then read the shared
 * selection, the outline and the map's scroll position. Most of them start with the map zoomed in
 * at its top left corner, so that a country out of view has to be brought in. The window must be
 * active before its shortcuts are pressed.
 */
#include "ui/find_country.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "editor/edit_window.h"
#include "map_view/map_view.h"
#include "map_view/minimap.h"
#include "support/desktop_world.h"
#include "support/tiny_world.h"
#include "support/window_test.h"
#include "ui/main_window.h"
#include "world/country.h"
#include "world/default_world.h"
#include "world/group.h"

namespace kestrova {
namespace {

using testing::AlertRecorder;
using testing::DesktopWorld;
using testing::PostRecorder;
using testing::settle;
using testing::TinyWorld;

// Fixes the folded form exactly. Letters may grow into two, as ß to ss and Æ to ae, so the result
// can be longer than the name. Ł and ø do not split into a base letter and an accent in Unicode,
// so stripping accents alone would leave them. Outer spaces go and inner runs shrink to one.
TEST(FoldNameTest, DropsAccentsAndCase) {
    struct Case {
        const char* name;
        const char* folded;
    };
    const Case cases[] = {
        {"Côte d'Ivoire", "cote d'ivoire"},
        {"Co\u0302te d'Ivoire", "cote d'ivoire"},  // typed with a combining circumflex
        {"SÃO TOMÉ", "sao tome"},
        {"Curaçao", "curacao"},
        {"Türkiye", "turkiye"},
        {"İzmir", "izmir"},
        {"ΕΛΛΆΔΑ", "ελλαδα"},
        {"Łódź", "lodz"},
        {"Ærøskøbing", "aeroskobing"},
        {"Straße", "strasse"},
        {"  Ivory   Coast ", "ivory coast"},
        {"Congo (ex-Zaire)", "congo (ex-zaire)"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fold_name(QString::fromUtf8(c.name)).toStdString(), c.folded) << c.name;
}

// For "korea" the whole name comes first, then the names with a word that starts so. For "ivo"
// Ivory Coast starts with it and Côte d'Ivoire follows, as its second word begins after the
// apostrophe. For "cote" Decoteau comes last, having it only inside a word.
TEST(MatchingCountriesTest, RanksWholeNamesThenStartsThenWordsThenTheRest) {
    TinyWorld tiny;
    // Korea is added after the two longer names, so the order of adding cannot pass for the
    // ranking.
    for (const char* name : {"Côte d'Ivoire", "Ivory Coast", "Northern Korea", "Southern Korea",
                             "Korea", "Guyana", "Guyana (french)", "Decoteau"})
        tiny.add(name, 1);
    struct Case {
        const char* typed;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"cote", {"Côte d'Ivoire", "Decoteau"}},
        {"COTE D'IVOIRE", {"Côte d'Ivoire"}},
        {"côte", {"Côte d'Ivoire", "Decoteau"}},
        {"korea", {"Korea", "Northern Korea", "Southern Korea"}},
        {"guyana", {"Guyana", "Guyana (french)"}},
        {"ivo", {"Ivory Coast", "Côte d'Ivoire"}},
        {"coast", {"Ivory Coast"}},
        {"  ", {}},
        {"zzz", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        // The ids come back best match first. Comparing whole lists checks the order and also that
        // nothing extra is returned; blank typing must give an empty list, not every country.
        for (const uint8_t id : matching_countries(tiny.world, QString::fromUtf8(c.typed)))
            names.push_back(tiny.world.countries[id]->name);
        EXPECT_EQ(names, c.names) << c.typed;
    }
}

// Runs the same matching on the names the game ships with. "ex-zaire" shows that a word inside
// brackets can be found too.
TEST(MatchingCountriesTest, FindsTheDefaultWorldsNames) {
    World world;
    build_default_world(world);
    struct Case {
        const char* typed;
        std::vector<std::string> names;
    };
    // The default world has no accented name; its French ones are spelt plain.
    const Case cases[] = {
        {"united", {"United Arabic Emirates", "United Kingdom", "United States"}},
        {"IVORY", {"Ivory Coast"}},
        // The manual's example.
        {"KOREA", {"Northern Korea", "Southern Korea"}},
        {"ex-zaire", {"Congo (ex-Zaire)"}},
        {"cambodge", {"Cambodge"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (const uint8_t id : matching_countries(world, QString::fromUtf8(c.typed)))
            names.push_back(world.countries[id]->name);
        EXPECT_EQ(names, c.names) << c.typed;
    }
}

// The main window on the real map, zoomed in so that the view shows a part
// of the world only.
class FindInWindowTest : public ::testing::Test {
protected:
    // Shortcuts need an active window, so the constructor waits for that before any test presses a
    // key.
    FindInWindowTest() {
        log.watch(&window);
        game.desktop.services.set_window(WindowId::main_window, &window);
        window.resize(800, 600);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        settle();
        MapView& map = window.map_view();
        // The zoom takes a factor, not a target. Dividing 4 by the present scale lands on 4
        // whatever the start: from 0.5 the factor is 8.
        map.zoom_about(QPointF(map.width() / 2.0, map.height() / 2.0), 4 / map.scale());
        map.scroll_to(QPoint(0, 0));
        EXPECT_DOUBLE_EQ(map.scale(), 4);
    }

    day& today() { return game.world.today; }
    MapView& map() { return window.map_view(); }
    // Compares the full name exactly and passes over empty slots. An unknown name records a
    // failure and returns 0, so the test goes on with an id that was not found.
    uint8_t country_named(const std::string& name) {
        for (int i = today().first_country; i <= today().last_country; ++i)
            if (const Country* c = game.world.countries[size_t(i)].get(); c && c->name == name)
                return uint8_t(i);
        ADD_FAILURE() << "no country " << name;
        return 0;
    }
    // Matches the whole label, dots included, among the View menu's direct entries. Gives null if
    // none has it.
    QAction* view_item(const QString& label) {
        for (QAction* m : window.menuBar()->actions())
            if (m->text() == "View")
                for (QAction* a : m->menu()->actions())
                    if (a->text() == label) return a;
        return nullptr;
    }
    // The map point at the middle of the map view.
    QPointF view_centre() { return map().map_point(QPointF(map().width(), map().height()) / 2); }
    // The zone's right and bottom are its last pixels, so 1 is added to reach the far edge. Left
    // 10 and right 19 give 30 / 2 = 15, the middle of ten pixels.
    static QPointF box_centre(const Country& c) {
        return QPointF((c.zone.left + c.zone.right + 1) / 2, (c.zone.top + c.zone.bottom + 1) / 2);
    }
    // True only when the whole box is shown; a country cut off by the edge of the view counts as
    // outside.
    bool box_in_view(const Country& c) {
        const QRectF shown = map().shown_map_rect();
        return c.zone.left >= shown.left() && c.zone.top >= shown.top() &&
               c.zone.right + 1 <= shown.right() && c.zone.bottom + 1 <= shown.bottom();
    }
    // The offscreen platform activates the completion list as a window of
    // its own and leaves no window active once it closes; a desktop keeps
    // the main window active all along.
    void activate() {
        // Nothing to wait for if the window is already active. A failed wait below leaves this
        // helper only, not the test that called it.
        if (window.isActiveWindow()) return;
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Goes through the shortcut as a player would, and needs the field visible and focused before
    // it types. The keys are sent to the field itself, so Enter is tried without a highlighted row
    // in the list. It does not clear the field or check the outcome; both are left to the test.
    void type_and_enter(const QString& typed) {
        activate();
        QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
        FindCountry& field = window.find_field();
        ASSERT_TRUE(field.isVisible());
        ASSERT_TRUE(field.hasFocus());
        QTest::keyClicks(&field, typed);
        QTest::keyClick(&field, Qt::Key_Return);
        settle();
    }

    // The order of these members matters. The window is built from the game's desktop and raster,
    // so the game must come before it, and the reverse order of destruction takes the window down
    // first.
    AlertRecorder alerts;
    DesktopWorld game;
    MainWindow window{game.desktop, *game.raster};
    PostRecorder log;
};

TEST_F(FindInWindowTest, TheViewMenuOffersFindWithCtrlFAndTheMinimap) {
    QAction* find = view_item("Find Country...");
    ASSERT_TRUE(find);
    EXPECT_EQ(find->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QAction* minimap = view_item("Show Minimap");
    ASSERT_TRUE(minimap);
    EXPECT_TRUE(minimap->isCheckable());
    EXPECT_TRUE(minimap->isChecked());
}

TEST_F(FindInWindowTest, EnterSelectsTheFoundCountryAsAClickDoesAndCentresOnIt) {
    // One name with an accent, as the editor may give it.
    game.world.countries[country_named("Ivory Coast")]->name = "Côte d'Ivoire";
    struct Case {
        const char* typed;
        const char* found;
    };
    const Case cases[] = {
        {"japan", "Japan"},          {"AUSTRAL", "Australia"},          {"cote", "Côte d'Ivoire"},
        {"korea", "Northern Korea"}, {"Guyana (fr", "Guyana (french)"},
    };
    for (const Case& c : cases) {
        const uint8_t id = country_named(c.found);
        const Country& country = *game.world.countries[id];
        // Each case starts from the corner with its country out of view, so that finding it in
        // view later can only be the search's doing.
        map().scroll_to(QPoint(0, 0));
        ASSERT_FALSE(box_in_view(country)) << c.found;
        // Removes what the previous case typed, so the new text is not added to it.
        window.find_field().clear();
        // Remembers how many messages there were, so that an earlier case's redraw cannot satisfy
        // the check below.
        const size_t posts = log.codes.size();
        type_and_enter(QString::fromUtf8(c.typed));
        EXPECT_EQ(game.desktop.selection.selected_country, id) << c.typed;
        EXPECT_EQ(game.desktop.selection.selected_group, country.group) << c.typed;
        EXPECT_EQ(game.desktop.selection.select_frame, country.zone) << c.typed;  // the outline moved
        EXPECT_EQ(window.findChild<QLabel*>("name")->text().toStdString(), c.found);
        const std::vector<uint32_t> after = log.after(posts);
        EXPECT_NE(std::find(after.begin(), after.end(), four_cc("dwif")), after.end());
        EXPECT_FALSE(window.find_field().isVisible()) << c.typed;
        // Centred, unless the map's edge stops the view first.
        const QPointF want = box_centre(country);
        const QPointF at = view_centre();
        const QRectF shown = map().shown_map_rect();
        // The exact centre can be expected only where half a view fits on both sides of it. The
        // map is taken as 1160 by 740: a view showing 200 map pixels across can centre x between
        // 100 and 1060. Nearer the edge the point must merely be in view.
        if (want.x() > shown.width() / 2 && want.x() < 1160 - shown.width() / 2) {
            EXPECT_NEAR(at.x(), want.x(), 0.5) << c.typed;
        }
        if (want.y() > shown.height() / 2 && want.y() < 740 - shown.height() / 2) {
            EXPECT_NEAR(at.y(), want.y(), 0.5) << c.typed;
        }
        EXPECT_TRUE(shown.contains(want)) << c.typed;
    }
}

// Selection and scroll position are noted first and must be the same after Escape, although a
// findable name had been typed.
TEST_F(FindInWindowTest, EscapeClosesAndChangesNothing) {
    game.desktop.selection.selected_country = 2;
    const QPoint offset = map().scroll_offset();
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    FindCountry& field = window.find_field();
    ASSERT_TRUE(field.isVisible());
    QTest::keyClicks(&field, "japan");
    QCompleter* completer = field.completer();
    // While the list is open it takes the first Escape, so it is closed on its own before the key
    // is sent to the field.
    if (completer->popup()->isVisible()) QTest::keyClick(completer->popup(), Qt::Key_Escape);
    QTest::keyClick(&field, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(field.isVisible());
    EXPECT_FALSE(field.hasFocus());
    EXPECT_EQ(game.desktop.selection.selected_country, 2);
    EXPECT_EQ(map().scroll_offset(), offset);
    // The window's keys work again: Tab cycles.
    activate();
    // Going from 2 to 3 shows that the keys reach the window again and that the selection was left
    // at 2.
    QTest::keyClick(&window, Qt::Key_Tab);
    settle();
    EXPECT_EQ(game.desktop.selection.selected_country, 3);
}

// The beep is counted from the present number, so earlier alerts do not matter. The field stays
// open for the name to be corrected.
TEST_F(FindInWindowTest, ANameFoundNowhereBeepsAndKeepsTheField) {
    game.desktop.selection.selected_country = 2;
    const int beeps = alerts.beeps;
    type_and_enter("atlantis");
    EXPECT_EQ(alerts.beeps, beeps + 1);
    EXPECT_TRUE(window.find_field().isVisible());
    EXPECT_EQ(game.desktop.selection.selected_country, 2);
}

TEST_F(FindInWindowTest, TheListShowsTheMatchesAndAClickInItSelects) {
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    FindCountry& field = window.find_field();
    QTest::keyClicks(&field, "korea");
    QCompleter* completer = field.completer();
    QAbstractItemView* list = completer->popup();
    ASSERT_TRUE(list->isVisible());
    QAbstractItemModel* shown = list->model();
    ASSERT_EQ(shown->rowCount(), 2);
    EXPECT_EQ(shown->index(0, 0).data().toString(), "Northern Korea");
    EXPECT_EQ(shown->index(1, 0).data().toString(), "Southern Korea");
    // The second row is clicked, because the first is what Enter would choose anyway. The
    // rectangle is in the viewport's coordinates, so the click goes to the viewport and not to the
    // list.
    const QRect second = list->visualRect(shown->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    settle();
    EXPECT_EQ(game.desktop.selection.selected_country, country_named("Southern Korea"));
    EXPECT_FALSE(field.isVisible());
}

// Up and Down move the list's highlight, not the map (the View menu's arrow
// keys); Enter takes the highlighted name.
TEST_F(FindInWindowTest, UpAndDownMoveTheListsHighlightAndEnterTakesIt) {
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    FindCountry& field = window.find_field();
    QTest::keyClicks(&field, "korea");
    QAbstractItemView* list = field.completer()->popup();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->model()->rowCount(), 2);
    const QPoint offset = map().scroll_offset();
    // The keys go where the platform sends them: to the list while it is open.
    const auto press = [&](Qt::Key key) {
        QWidget* to = list->isVisible() ? static_cast<QWidget*>(list) : &field;
        QTest::keyClick(to, key);
        settle();
    };
    press(Qt::Key_Down);
    // The first Down lands on row 0, so no row is highlighted when the list opens.
    EXPECT_EQ(list->currentIndex().row(), 0);
    press(Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 1);
    // Up returns from row 1 to row 0 and Down comes back to 1, so the later check covers both
    // keys.
    press(Qt::Key_Up);
    press(Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 1);
    EXPECT_EQ(map().scroll_offset(), offset) << "the arrows panned the map";
    // Without a highlight Enter takes the best match, Northern Korea. Getting Southern Korea
    // proves that the highlighted row was used.
    press(Qt::Key_Return);
    EXPECT_EQ(game.desktop.selection.selected_country, country_named("Southern Korea"));
    EXPECT_FALSE(field.isVisible());
    // With the field closed the arrows pan the map again.
    activate();
    // Taken afresh, because choosing the country has moved the map since the first offset was
    // noted.
    const QPoint centred = map().scroll_offset();
    QTest::keyClick(&window, Qt::Key_Down);
    EXPECT_NE(map().scroll_offset(), centred);
}

// Paint mode is on and another group is selected, so if finding painted, Japan would change owner.
// Instead the selection must take on Japan's own group and that group's politic, with paint mode
// still on.
TEST_F(FindInWindowTest, InTheEditorFindingSelectsAndNeverPaints) {
    const uint8_t japan = country_named("Japan");
    const uint8_t owner = game.world.countries[japan]->group;
    today().editing = 1;
    game.desktop.state.paint_mode = 1;
    // Picks a group sure to differ from the owner: 1 if the owner is 0, otherwise 0.
    game.desktop.selection.selected_group = uint8_t(owner == 0 ? 1 : 0);
    type_and_enter("japan");
    EXPECT_EQ(game.world.countries[japan]->group, owner);
    EXPECT_EQ(game.desktop.selection.selected_country, japan);
    EXPECT_EQ(game.desktop.selection.selected_group, owner);
    EXPECT_EQ(game.desktop.selection.selected_politic, game.world.groups[owner]->politic);
    EXPECT_EQ(game.desktop.state.paint_mode, 1);
}

TEST_F(FindInWindowTest, TabAndHomeBringACountryOutsideTheViewIntoIt) {
    // Tab from each country to the next and Home back: whatever lies outside
    // comes in; what is in view already leaves the view where it is.
    int outside = 0, inside = 0;
    // Stops one short of the last country because each step uses the pair i and i + 1: Tab goes
    // from i to i + 1, Home from i + 1 back to i.
    for (int i = today().first_country; i < today().last_country; ++i) {
        for (const bool forward : {true, false}) {
            const uint8_t from = uint8_t(forward ? i : i + 1);
            const uint8_t to = uint8_t(forward ? i + 1 : i);
            const Country& next = *game.world.countries[to];
            // A right side left of the left side means an empty box, which has no place on the map
            // to check.
            if (next.zone.right < next.zone.left) continue;
            game.desktop.selection.selected_country = from;
            const QPoint before = map().scroll_offset();
            // Must be read before the key is pressed. The view is not reset between steps, so it
            // depends on where the last one left the map.
            const bool was_in = box_in_view(next);
            QTest::keyClick(&window, forward ? Qt::Key_Tab : Qt::Key_Home);
            settle();
            ASSERT_EQ(game.desktop.selection.selected_country, to);
            const QRectF shown = map().shown_map_rect();
            // A country larger than the view cannot be shown whole, so for it only the centre has
            // to be visible. At scale 4 a view 800 wide covers 200 map pixels.
            if (next.zone.right + 1 - next.zone.left <= shown.width() &&
                next.zone.bottom + 1 - next.zone.top <= shown.height())
                EXPECT_TRUE(box_in_view(next)) << next.name;
            else
                EXPECT_TRUE(shown.contains(box_centre(next))) << next.name;
            if (was_in) {
                EXPECT_EQ(map().scroll_offset(), before) << next.name;
                ++inside;
            } else {
                ++outside;
            }
        }
    }
    // Both branches must have been taken often enough for the loop to prove anything about them.
    EXPECT_GT(outside, 100);
    EXPECT_GT(inside, 10);
}

TEST_F(FindInWindowTest, ShowMinimapHidesAndShowsIt) {
    Minimap& minimap = map().minimap();
    ASSERT_TRUE(minimap.isVisible());  // zoomed in, as the fixture left it
    QAction* item = view_item("Show Minimap");
    ASSERT_TRUE(item);
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(window.minimap_shown());
    EXPECT_FALSE(minimap.isVisible());
    // It stays hidden whatever the view does.
    map().zoom_in();
    map().pan(-50, -50);
    EXPECT_FALSE(minimap.isVisible());
    // The menu item and this setter must stay in step both ways: setting it here ticks the item,
    // just as triggering the item changed the window's state above.
    window.set_minimap_shown(true);
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(window.minimap_shown());
    EXPECT_TRUE(minimap.isVisible());
    // The trigger has already hidden the minimap, so the call after it asks for what is already
    // so. It must leave things alone and not toggle them back.
    item->trigger();
    window.set_minimap_shown(false);
    EXPECT_FALSE(minimap.isVisible());
    EXPECT_FALSE(item->isChecked());
}

// The outline decides whether the view moves. If it still lies on the old country when the message
// arrives, the map scrolls to the new one. If it was already put on the new country, the view
// stays, so the map does not jump under a press.
TEST_F(FindInWindowTest, ASelectionMadeOffTheMapComesIntoViewAndAPressedOneStays) {
    const uint8_t japan = country_named("Japan");
    const Country& country = *game.world.countries[japan];
    struct Case {
        const char* what;
        uint32_t code;
        bool outlined_first;  // as a press outlines its country at once
        bool moves;
    };
    const Case cases[] = {
        {"the outline asked for", four_cc("shsl"), false, true},
        {"the editor's redraw", four_cc("dwct"), false, true},
        {"a press, then b", four_cc("shsl"), true, false},
        {"a press, then the editor's redraw", four_cc("dwct"), true, false},
    };
    for (const Case& c : cases) {
        game.desktop.selection.selected_country = 2;
        // Puts the outline on country 2, so that it lags behind once Japan is selected below.
        map().ShowSelect();
        map().scroll_to(QPoint(0, 0));
        ASSERT_FALSE(box_in_view(country));
        const QPoint before = map().scroll_offset();
        game.desktop.selection.selected_country = japan;
        if (c.outlined_first) map().ShowSelect();
        post_message(&window, c.code);
        settle();
        EXPECT_EQ(game.desktop.selection.select_frame, country.zone) << c.what;
        // The country was out of view before the message, so it can be in view now only if the map
        // moved.
        EXPECT_EQ(box_in_view(country), c.moves) << c.what;
        if (!c.moves) {
            EXPECT_EQ(map().scroll_offset(), before) << c.what;
        }
    }
}

TEST_F(FindInWindowTest, TheEditorsButtonsAndListBringTheirCountryIntoView) {
    post_message(&window, four_cc("gedt"));
    settle();
    EditWindow* editor = nullptr;
    // The editor is a window of its own, so it is looked for by type among the top-level widgets.
    // It must also be visible, so a hidden one is not taken.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = dynamic_cast<EditWindow*>(w); e && e->isVisible()) editor = e;
    ASSERT_NE(editor, nullptr);
    const uint8_t japan = country_named("Japan");
    // Next from the country before Japan.
    game.desktop.selection.selected_country = uint8_t(japan - 1);
    map().ShowSelect();
    map().scroll_to(QPoint(0, 0));
    ASSERT_FALSE(box_in_view(*game.world.countries[japan]));
    QTest::mouseClick(editor->findChild<QPushButton*>("next"), Qt::LeftButton);
    settle();
    EXPECT_EQ(game.desktop.selection.selected_country, japan);
    EXPECT_TRUE(box_in_view(*game.world.countries[japan]));
    // A row of the editor's country list.
    const uint8_t uruguay = country_named("Uruguay");
    map().scroll_to(QPoint(0, 0));
    ASSERT_FALSE(box_in_view(*game.world.countries[uruguay]));
    auto* list = editor->findChild<QListWidget*>("country_list");
    ASSERT_NE(list, nullptr);
    // Row 0 is the first country, so the row is the id less the first id: with a first id of 2,
    // country 5 is in row 3.
    list->setCurrentRow(uruguay - today().first_country);
    settle();
    EXPECT_EQ(game.desktop.selection.selected_country, uruguay);
    EXPECT_TRUE(box_in_view(*game.world.countries[uruguay]));
    // Closed here while the fixture's window and world still exist, and before another test looks
    // through the top-level windows.
    editor->close();
    settle();
}

}  // namespace
}  // namespace kestrova
