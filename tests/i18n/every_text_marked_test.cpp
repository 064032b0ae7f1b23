// Every text a player can see has passed through a translation: with a
// translation that marks every string it hands out, each window and menu
// shows nothing unmarked but the world's own names and figures.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>

#include "app/net_session.h"
#include "desktop/desktop_game.h"
#include "desktop/replay_session.h"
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
#include "network/host_dialog.h"
#include "network/lobby_window.h"
#include "platform/language.h"
#include "platform/saved_games.h"
#include "platform/wording_text.h"
#include "simulation/command.h"
#include "support/dated_event.h"
#include "support/desktop_start.h"
#include "support/desktop_world.h"
#include "support/marking_translator.h"
#include "support/window_test.h"
#include "ui/alert_list.h"
#include "ui/find_country.h"
#include "ui/info_view.h"
#include "ui/main_window.h"
#include "ui/manual_window.h"
#include "ui/replay_bar.h"
#include "ui/statistics_window.h"
#include "ui/summary_window.h"
#include "world/country.h"
#include "world/group.h"
#include "world/message_codec.h"
#include "world/politic.h"
#include "world/save_file.h"
#include "world/wording.h"

namespace kestrova {
namespace {

using testing::AlertRecorder;
using testing::DesktopWorld;
using testing::MarkingTranslator;
using testing::settle;

// What may show without a mark, because it is data and not wording:
// - the names of the countries, groups and politics the world holds, and the
//   groups' flag files (a file's name is the player's, as it is on disk);
// - the languages' own names in Options > Language ("Deutsch" stays Deutsch
//   whatever the game speaks);
// - the manual's own words, which its pages hold in each language: the
//   page's title and headings (the window's title and its contents) are
//   allowed in the manual window only (allow_page);
// - figures: digits with the signs and separators a number is written with
//   (. , + - − % and spaces), as the locale forms them;
// - the log's lines that carry no event, shown as written (an older save's
//   lines, the start's own line);
// - the names of files the player chose, and those a file panel lists;
// - a key as Qt writes it (a button's tooltip naming its key: Qt translates
//   the modifiers, the letter is the key);
// - a text with no letter at all: a symbol on a button (× to dismiss, + and
//   -), a figure alone;
// - the empty text.
// Everything else must lie wholly inside the marks, where the names and
// figures filled into a translated format also land.
}  // namespace
}  // namespace kestrova

namespace kestrova::testing {

// The marking translation of the game's catalogue, installed while it lives;
// the folders the file panels make go with it.
struct InstalledMarks {
    InstalledMarks() {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        if (!marks.read_catalogue(QStringLiteral(KESTROVA_CATALOGUE)))
            ADD_FAILURE() << "cannot read " << KESTROVA_CATALOGUE;
        if (!marks.has_qt_catalogue()) ADD_FAILURE() << "Qt's own French catalogue is missing";
        QApplication::installTranslator(&marks);
    }
    ~InstalledMarks() {
        QApplication::removeTranslator(&marks);
        qunsetenv("XDG_DATA_HOME");
    }
    QTemporaryDir home;
    MarkingTranslator marks;
};

}  // namespace kestrova::testing

namespace kestrova {
namespace {

class MarkCheck {
public:
    explicit MarkCheck(const World& world) {
        for (const auto& c : world.countries)
            if (c && !c->name.empty()) data_.push_back(QString::fromStdString(c->name));
        for (const auto& g : world.groups) {
            if (g && !g->name.empty()) data_.push_back(QString::fromStdString(g->name));
            if (g && !g->flag_file.empty()) data_.push_back(QString::fromStdString(g->flag_file));
        }
        for (const auto& p : world.politics)
            if (p && !p->name.empty()) data_.push_back(QString::fromStdString(p->name));
        data_.push_back(language_name("en"));
        for (const QString& code : game_languages()) data_.push_back(language_name(code));
        // Longest first, so that a name holding another is taken whole.
        std::sort(data_.begin(), data_.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
    }

    // A key as Qt writes it ("Alt+A"): Qt's translated words for the
    // modifiers around the key's own letter.
    static bool is_key(const QString& text) {
        QString plain = text;
        plain.remove(QChar(MarkingTranslator::open)).remove(QChar(MarkingTranslator::close));
        const QKeySequence key(plain, QKeySequence::PortableText);
        return !key.isEmpty() && key.toString(QKeySequence::NativeText) == text;
    }

    // The part of the text that no translation passed, "" when none.
    QString unmarked(QString text) const {
        if (Qt::mightBeRichText(text)) text = QTextDocumentFragment::fromHtml(text).toPlainText();
        if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); })) return {};
        if (is_key(text)) return {};
        QString rest;
        int depth = 0;
        for (const QChar c : text) {
            if (c == QChar(MarkingTranslator::open)) {
                ++depth;
                rest += u'\n';
            } else if (c == QChar(MarkingTranslator::close)) {
                if (depth > 0) --depth;
                rest += u'\n';
            } else if (depth == 0) {
                rest += c;
            }
        }
        for (const QString& name : data_) rest.replace(name, QStringLiteral("\n"));
        static const QRegularExpression figures(QStringLiteral(u"^[\\s\\d.,+\\-−%]*$"));
        return figures.match(rest).hasMatch() ? QString() : rest.simplified();
    }

    // The log's lines that carry no event (an older save's, the start's own
    // line), which the log shows as written.
    void allow_written_lines(const Chronicle& chronicle) {
        for (size_t i = 0; i < chronicle.size(); ++i)
            if (!chronicle.entry(i).has_kind) {
                const std::string_view text = chronicle.text(i);
                if (!text.empty()) allow(QString::fromUtf8(text.data(), qsizetype(text.size())));
            }
    }

    // A name the player gave (a saved game's file), as data.
    void allow(const QString& name) {
        data_.push_back(name);
        std::sort(data_.begin(), data_.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
    }

    // The headings and title of the page the manual shows, as data.
    void allow_page(const QTextDocument& page) {
        data_.push_back(page.metaInformation(QTextDocument::DocumentTitle));
        for (QTextBlock b = page.begin(); b.isValid(); b = b.next())
            if (b.blockFormat().headingLevel() > 0) data_.push_back(b.text().simplified());
        std::sort(data_.begin(), data_.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
        data_.removeAll(QString());
    }

    void check(const QString& where, const QString& text) {
        ++checked;
        const QString rest = unmarked(text);
        if (!rest.isEmpty()) faults << QStringLiteral("%1: \"%2\"").arg(where, text);
    }

    // The window's title and every text its widgets show or tell.
    void window(QWidget& top, const QString& name) {
        check(name + " title", top.windowTitle());
        QList<QWidget*> all = top.findChildren<QWidget*>();
        all.prepend(&top);
        for (QWidget* w : all) {
            if (qobject_cast<QMenu*>(w)) continue;  // walked through their actions
            const QString where =
                QStringLiteral("%1 %2 (%3)")
                    .arg(name, w->objectName(), QString::fromLatin1(w->metaObject()->className()));
            check(where + " tooltip", w->toolTip());
            check(where + " what's this", w->whatsThis());
            if (w != &top && w->isWindow()) check(where + " title", w->windowTitle());
            if (auto* label = qobject_cast<QLabel*>(w)) check(where, label->text());
            if (auto* button = qobject_cast<QAbstractButton*>(w)) check(where, button->text());
            if (auto* box = qobject_cast<QGroupBox*>(w)) check(where, box->title());
            if (auto* line = qobject_cast<QLineEdit*>(w)) check(where, line->placeholderText());
            if (auto* spin = qobject_cast<QSpinBox*>(w)) {
                check(where + " prefix", spin->prefix());
                check(where + " suffix", spin->suffix());
                check(where + " special", spin->specialValueText());
            }
            if (auto* spin = qobject_cast<QDoubleSpinBox*>(w)) {
                check(where + " prefix", spin->prefix());
                check(where + " suffix", spin->suffix());
                check(where + " special", spin->specialValueText());
            }
            if (auto* combo = qobject_cast<QComboBox*>(w); combo && !on_disk(*w)) {
                for (int i = 0; i < combo->count(); ++i) check(where, combo->itemText(i));
                check(where + " placeholder", combo->placeholderText());
            }
            if (auto* tabs = qobject_cast<QTabBar*>(w))
                for (int i = 0; i < tabs->count(); ++i) {
                    check(where, tabs->tabText(i));
                    check(where + " tooltip", tabs->tabToolTip(i));
                }
            if (auto* header = qobject_cast<QHeaderView*>(w)) {
                if (header->model() && header->isVisibleTo(&top))
                    for (int s = 0; s < header->count(); ++s)
                        check(where, header->model()
                                         ->headerData(s, header->orientation(), Qt::DisplayRole)
                                         .toString());
            } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && !on_disk(*w)) {
                items(*view, where);
            }
            if (auto* view = qobject_cast<QChartView*>(w); view && view->chart())
                chart(*view->chart(), where);
            for (QAction* action : w->actions()) item(*action, where);
        }
    }

    // A chart's title, its axes' titles and named categories, and its legend.
    void chart(QChart& c, const QString& where) {
        check(where + " chart title", c.title());
        for (QAbstractAxis* axis : c.axes()) {
            check(where + " axis", axis->titleText());
            if (auto* categories = qobject_cast<QCategoryAxis*>(axis))
                for (const QString& label : categories->categoriesLabels())
                    check(where + " axis category", label);
            if (auto* bars = qobject_cast<QBarCategoryAxis*>(axis))
                for (const QString& label : bars->categories()) check(where + " axis bar", label);
        }
        for (QLegendMarker* marker : c.legend()->markers())
            check(where + " legend", marker->label());
    }

    // The rows a list, table or tree shows, with their tooltips.
    void items(const QAbstractItemView& view, const QString& where) {
        const QAbstractItemModel* model = view.model();
        if (!model) return;
        const std::function<void(const QModelIndex&, int)> rows = [&](const QModelIndex& parent,
                                                                      int deep) {
            const int shown = std::min(model->rowCount(parent), 400);
            for (int r = 0; r < shown; ++r)
                for (int c = 0; c < model->columnCount(parent); ++c) {
                    const QModelIndex index = model->index(r, c, parent);
                    check(where, model->data(index, Qt::DisplayRole).toString());
                    check(where + " tooltip", model->data(index, Qt::ToolTipRole).toString());
                    if (c == 0 && deep < 4) rows(index, deep + 1);
                }
        };
        rows(view.rootIndex(), 0);
    }

    void item(QAction& action, const QString& where) {
        if (action.isSeparator()) return;
        const QString here = where + " > " + action.text();
        check(here, action.text());
        check(here + " tooltip", action.toolTip());
        check(here + " status tip", action.statusTip());
        check(here + " what's this", action.whatsThis());
        if (QMenu* sub = action.menu()) menu(*sub, here);
    }

    // A menu as it opens (some fill themselves then), and its submenus.
    void menu(QMenu& m, const QString& where) {
        emit m.aboutToShow();
        check(where + " title", m.title());
        for (QAction* action : m.actions()) item(*action, where);
        emit m.aboutToHide();
    }

    void alerts(const AlertRecorder& shown, const QString& where) {
        for (size_t i = 0; i < shown.texts.size(); ++i) {
            check(where + " alert", QString::fromStdString(shown.texts[i]));
            for (const std::string& b : shown.buttons_shown[i])
                check(where + " alert button", QString::fromStdString(b));
        }
    }

    // A file panel's lists, and the folder it looks in, are the names of
    // the files and folders on disk.
    static bool on_disk(const QWidget& w) {
        if (w.objectName() == QLatin1String("lookInCombo")) return true;
        for (const QWidget* p = w.parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<const QFileDialog*>(p)) return true;
        return false;
    }

    QStringList faults;
    int checked = 0;

private:
    QStringList data_;
};

// The action of that (unmarked) text in the menu, or null.
QAction* find_item(QMenu& menu, const QString& text) {
    for (QAction* a : menu.actions()) {
        QString shown = a->text();
        shown.remove(QChar(MarkingTranslator::open)).remove(QChar(MarkingTranslator::close));
        shown.remove(u'&');
        if (shown == text) return a;
    }
    return nullptr;
}

class EveryTextMarkedTest : public ::testing::Test {
protected:
    EveryTextMarkedTest() {
        game.world.groups[game.world.countries[2]->group]->player = 1;
        game.desktop.selection.selected_country = 2;
        game.desktop.services.set_window(WindowId::main_window, &main);
        main.resize(1200, 800);
        main.show();
        settle();
    }
    ~EveryTextMarkedTest() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &main && w->isVisible()) w->close();
        settle();
    }

    // Shows the window, checks it and lets it go.
    void expect_marked(QWidget* window, const QString& name) {
        window->show();
        settle();
        check.window(*window, name);
        window->close();
        delete window;
        settle();
    }
    QMenu* top_menu(const QString& text) {
        for (QAction* a : main.menuBar()->actions()) {
            QString shown = a->text();
            shown.remove(QChar(MarkingTranslator::open)).remove(QChar(MarkingTranslator::close));
            if (shown.remove(u'&') == text) return a->menu();
        }
        ADD_FAILURE() << "no menu " << text.toStdString();
        return nullptr;
    }
    void report() {
        EXPECT_GT(check.checked, 0);
        EXPECT_TRUE(check.faults.isEmpty()) << check.faults.size() << " texts shown unmarked:\n"
                                            << check.faults.join(u'\n').toStdString();
    }

    // In place before any window is made, gone after the last.
    testing::InstalledMarks installed;
    DesktopWorld game;
    MainWindow main{game.desktop, *game.raster};
    MarkCheck check{game.world};
};

// The check itself: what it lets through and what it catches.
TEST_F(EveryTextMarkedTest, TheCheckTellsMarkedFromUnmarked) {
    const Country& portugal = *game.world.countries[2];
    const QString name = QString::fromStdString(portugal.name);
    struct Case {
        QString text;
        bool passes;
    };
    const Case cases[] = {
        {QString(), true},
        {QApplication::translate("kestrova::InfoView", "Orders"), true},
        {QApplication::translate("kestrova::InfoView", "Attacked by %1").arg(name), true},
        {name, true},
        {QStringLiteral("1,234.5 %"), true},
        {QStringLiteral("×"), true},
        {QKeySequence(Qt::ALT | Qt::Key_A).toString(QKeySequence::NativeText), true},
        {QStringLiteral("Alt+A"), false},
        {QStringLiteral("(") + name + ")", false},
        {name + " " + QApplication::translate("kestrova::InfoView", "Orders"), true},
        {QStringLiteral("Troops"), false},
        {QApplication::translate("kestrova::InfoView", "Orders") + ": 12", false},
        {QStringLiteral("<b>%1</b>").arg(QApplication::translate("kestrova::InfoView", "Orders")),
         true},
        {QStringLiteral("<b>Troops</b>"), false},
        {name + " attacks", false},
        // Passed to a translation, but lupdate never saw it: never translated.
        {QApplication::translate("Kestrova", "A text no source marks"), false},
        // Qt's own, which Qt's catalogue translates.
        {QApplication::translate("QFileDialog", "Look in:"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check.unmarked(c.text).isEmpty(), c.passes) << c.text.toStdString();
}

TEST_F(EveryTextMarkedTest, TheMainWindowItsPanelMenusAndStatusLine) {
    main.tooltips_item().setChecked(true);
    main.tooltips_item().trigger();
    if (!main.tooltips_item().isChecked()) main.tooltips_item().trigger();
    // The pointer over the selected country fills the status line.
    MapView& map = main.map_view();
    main.show_country(2, false);
    settle();
    QTest::mouseMove(&map, map.rect().center());
    settle();
    main.update_status_line();
    EXPECT_FALSE(main.status_line().text().isEmpty()) << "the pointer is over no country";
    // The map's tooltip for the country under the pointer.
    map.show_tooltips = true;
    map.rest();
    EXPECT_FALSE(map.tooltip_text().isEmpty()) << "no tooltip over the country";
    check.check("map tooltip", map.tooltip_text());
    // An alert in the list beside the log: a group's end, which everyone hears of.
    Event end;
    end.year = game.world.today.year;
    end.kind = EventKind::group_eliminated;
    end.group = game.world.countries[3]->group;
    end.other_group = game.world.countries[2]->group;
    game.world.today.add_event(end, "The group is gone");
    drain_history_into_chronicle(game.world.today);
    main.alert_list().Pulse();
    EXPECT_GT(main.alert_list().count(), 0) << "no alert to look at";
    check.allow_written_lines(game.world.today.chronicle);
    check.window(main, "main window");
    // The panel's other lines: a country at war, starving, its troops on
    // the way out and in, and its resistance.
    World& world = game.world;
    Country& home = *world.countries[2];
    Country* ally = nullptr;
    Country* enemy = nullptr;
    for (int i = world.today.first_country; i <= world.today.last_country; ++i)
        if (Country* c = world.countries[size_t(i)].get(); c && c != &home) {
            if (c->group == home.group && !ally) ally = c;
            if (c->group != home.group && !enemy) enemy = c;
        }
    ASSERT_TRUE(ally && enemy);
    home.war = 1;
    home.occupied = 1;
    home.agriculture = 20;
    home.target = {ally, enemy, ally, enemy};
    home.moving = {1, 1, 0, 0};
    home.move_days = {3, 1, 0, 0};
    home.attacker = {&home, enemy, ally, nullptr};
    main.info_view().UpdateCountryInfo();
    auto* moving = main.info_view().findChild<QLabel*>("eng1");
    ASSERT_NE(moving, nullptr);
    EXPECT_TRUE(moving->text().contains(QString::fromStdString(ally->name) + " ") &&
                moving->text().contains(u'3'))
        << moving->text().toStdString();
    check.window(main.info_view(), "panel at war");
    home.target = {};
    home.attacker = {};
    for (QAction* a : main.menuBar()->actions()) check.item(*a, "menu bar");
    // The find box's choices are the countries' names.
    main.find_field().setText(QStringLiteral("Po"));
    settle();
    check.window(main.find_field(), "find box");
    report();
}

TEST_F(EveryTextMarkedTest, TheDialogs) {
    const Country& home = *game.world.countries[2];
    const Country& other = *game.world.countries[3];
    expect_marked(new SendWindow(game.desktop, home, other), "send");
    expect_marked(new BuyWindow(game.desktop, home), "buy");
    expect_marked(new OrderWindow(game.desktop, home), "orders");
    expect_marked(new SpeedWindow(game.desktop), "speed");
    auto* start = new ChooseWindow(game.desktop);
    start->show();
    settle();
    check.window(*start, "start, nothing chosen");
    game.desktop.selection.selected_group = game.world.today.first_group + 1;
    expect_marked(start, "start, a group chosen");
    report();
}

// The network game's windows, before any connection.
TEST_F(EveryTextMarkedTest, TheNetworkWindows) {
    expect_marked(new HostDialog(game.desktop), "host");
    expect_marked(new JoinDialog, "join");
    NetSession session(game.world, [] { return false; });
    expect_marked(new LobbyWindow(game.desktop, session), "lobby");
    expect_marked(new NetworkBar(session), "network bar");
    report();
}

TEST_F(EveryTextMarkedTest, TheEditors) {
    game.world.today.editing = 1;
    expect_marked(new EditWindow(game.desktop), "country editor");
    expect_marked(new EditGrpWindow(game.desktop), "group editor");
    expect_marked(new EditPolWindow(game.desktop), "politic editor");
    expect_marked(new ColorWindow(game.desktop, *game.world.groups[2]), "colour");
    report();
}

TEST_F(EveryTextMarkedTest, TheRecordsWindows) {
    expect_marked(new StatisticsWindow(game.desktop), "statistics");
    const Event end =
        testing::dated_event(2078, 4, 15, EventKind::game_end, game.world.countries[2]->group);
    expect_marked(new SummaryWindow(game.desktop, end), "summary");
    expect_marked(new ReplayBar, "replay bar");
    report();
}

// The manual's frame is the game's; its pages are the manual's own.
TEST_F(EveryTextMarkedTest, TheManualWindow) {
    ManualWindow* manual = show_manual(main, game.world.today);
    ASSERT_NE(manual, nullptr) << "the manual did not open";
    auto* browser = manual->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    check.allow_page(*browser->document());
    expect_marked(manual, "manual");
    report();
}

// A pixel of the view deep inside the country (the view at one pixel per map
// pixel, its corner at the map's).
QPoint inside(const MapRaster& raster, uint8_t id) {
    const auto& f = raster.frontier();
    const int w = raster.width();
    for (int y = 3; y < raster.height() - 3; ++y)
        for (int x = 3; x < w - 3; ++x) {
            bool all = true;
            for (int dy = -3; dy <= 3 && all; ++dy)
                for (int dx = -3; dx <= 3 && all; ++dx)
                    all = f[size_t((y + dy) * w + x + dx)] == id;
            if (all) return {x, y};
        }
    return {-1, -1};
}

// The questions a drag on the map asks, worded by the rules.
TEST_F(EveryTextMarkedTest, TheMapsQuestions) {
    World& world = game.world;
    MapView view(game.desktop, *game.raster);
    view.load_display = false;
    view.resize(game.raster->width(), game.raster->height());
    view.show();
    settle();
    view.actual_size();
    view.scroll_to(QPoint(0, 0));
    // Two countries of two groups, each wide enough to drag from.
    uint8_t home = 0, abroad = 0;
    for (int i = world.today.first_country; i <= world.today.last_country && !abroad; ++i) {
        const Country* c = world.countries[size_t(i)].get();
        if (!c || inside(*game.raster, uint8_t(i)).x() < 0) continue;
        if (!home)
            home = uint8_t(i);
        else if (c->group != world.countries[home]->group)
            abroad = uint8_t(i);
    }
    ASSERT_NE(abroad, 0);
    const QPoint from = inside(*game.raster, home), to = inside(*game.raster, abroad);
    Country& h = *world.countries[home];
    Country& e = *world.countries[abroad];
    for (auto& g : world.groups)
        if (g) g->player = 0;
    world.groups[h.group]->player = 1;
    const auto drag = [&](QPoint a, QPoint b) {
        QTest::mousePress(&view, Qt::LeftButton, {}, a);
        QTest::mouseMove(&view, (a + b) / 2);
        QTest::mouseMove(&view, b);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, b);
        settle();
    };
    AlertRecorder shown;
    // Out of the country the player attacks: the retreat question.
    e.war = 1;
    e.attacker_group = h.group;
    drag(to, from);
    // Into a country another group attacks: the warning.
    uint8_t third = world.today.first_group;
    while (third == h.group || third == e.group) ++third;
    e.attacker_group = third;
    shown.answers = {0, 1};
    drag(from, to);
    ASSERT_EQ(shown.texts.size(), size_t(2)) << "a question was not asked";
    check.alerts(shown, "map");
    report();
}

// The boxes the menus ask their questions in, and the rules' own alerts.
TEST_F(EveryTextMarkedTest, TheAlertsAndQuestions) {
    AlertRecorder shown;
    game.world.today.playing = 1;  // the menus ask before leaving a game
    QMenu* help = top_menu("Help");
    ASSERT_NE(help, nullptr);
    QAction* about = find_item(*help, "About");
    ASSERT_NE(about, nullptr);
    about->trigger();
    settle();
    QMenu* game_menu = top_menu("Game");
    ASSERT_NE(game_menu, nullptr);
    emit game_menu->aboutToShow();
    for (const char* text : {"Start a new Game", "Load Game"}) {
        QAction* item = find_item(*game_menu, text);
        ASSERT_NE(item, nullptr) << text;
        shown.answers.push_back(0);  // the answer that changes nothing
        item->trigger();
        settle();
    }
    // Leaving the game for the load panel: the panel itself.
    shown.answers.push_back(1);
    find_item(*game_menu, "Load Game")->trigger();
    settle();
    QFileDialog* panel = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QFileDialog*>(w); p && p->isVisible()) panel = p;
    ASSERT_NE(panel, nullptr) << "the load panel did not open";
    check.window(*panel, "load panel");
    panel->reject();
    // The whole world in the player's hands ends the game with the rules'
    // alert.
    World& world = game.world;
    const uint8_t winner = world.countries[2]->group;
    for (int i = world.today.first_country; i <= world.today.last_country; ++i)
        if (world.countries[size_t(i)]) world.countries[size_t(i)]->set_group(winner);
    world.today.playing = 1;
    world.countries[2]->CheckEnd();
    settle();
    ASSERT_GE(shown.texts.size(), size_t(5)) << "an alert was not shown";
    check.alerts(shown, "game");
    report();
}

}  // namespace
}  // namespace kestrova

namespace kestrova {
namespace {

// Knows a few texts only, as a catalogue with holes in it would.
class FewTexts : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override {
        const QByteArrayView c(context), s(source);
        const auto is = [&](std::string_view text) {
            return s == QByteArrayView(text.data(), qsizetype(text.size()));
        };
        if (c == "Kestrova" && is(retreat_question_format))
            return QStringLiteral("Se replier sur %1 ?");
        if (c == "kestrova::Refusal" && s == QByteArrayView(refusal_text(Refusal::cannot_pay)))
            return QStringLiteral("Le trésor ne peut pas payer.");
        if (c == "Kestrova" && is(file_words::cannot_replace))
            return QStringLiteral("impossible de remplacer « %1 » : %2");
        if (c == "Kestrova" && is(file_words::not_regular))
            return QStringLiteral("ce n'est pas un fichier ordinaire");
        if (c == "Kestrova" && is(file_words::too_large))
            return QStringLiteral("« %1 » : %3 octets au plus, pas %2");
        if (c == "Kestrova" && is(codec_words::too_short))
            return QStringLiteral("trop court (%1 octets)");
        if (c == "Kestrova" && is(file_words::no_such_folder))
            return QStringLiteral("pas de dossier « %1 »");
        return {};
    }
    bool isEmpty() const override { return false; }
};

// The rules write their boxes whole, in English; the windows find the marked
// format again and fill the name into its translation.
TEST(RuleWordsTest, TheRulesTextsAreShownTranslatedWithTheirNames) {
    FewTexts catalogue;
    QApplication::installTranslator(&catalogue);
    const std::string question = filled_in(retreat_question_format, {"Costa Rica"});
    EXPECT_EQ(rule_words(question).toStdString(), "Se replier sur Costa Rica ?");
    EXPECT_EQ(rule_words(refusal_text(Refusal::cannot_pay)).toStdString(),
              "Le trésor ne peut pas payer.");
    // A text the catalogue lacks stays as the rules wrote it.
    const std::string other = filled_in(world_conquered_format, {"Pacific Union"});
    EXPECT_EQ(rule_words(other).toStdString(), other);
    EXPECT_EQ(rule_words("Sorry...").toStdString(), "Sorry...");
    // A file's error: its reason worded too, its path kept, its figures in
    // the translation's order; the surest of two formats that both fit.
    EXPECT_EQ(rule_words(filled_in(file_words::cannot_replace,
                                   {"/tmp/a %2 b.kestrova", file_words::not_regular}))
                  .toStdString(),
              "impossible de remplacer « /tmp/a %2 b.kestrova » : ce n'est pas un fichier "
              "ordinaire");
    EXPECT_EQ(rule_words(filled_in(file_words::too_large, {"big", "900", "100"})).toStdString(),
              "« big » : 100 octets au plus, pas 900");
    EXPECT_EQ(rule_words(filled_in(file_words::no_such_folder, {"/nowhere"})).toStdString(),
              "pas de dossier « /nowhere »");
    // The bytes of a file of another kind.
    std::string why;
    const uint8_t junk[] = {'n', 'o'};
    EXPECT_FALSE(unflatten(junk, why));
    EXPECT_EQ(rule_words(why).toStdString(), "trop court (2 octets)");
    // What the system says stays as it says it.
    EXPECT_EQ(
        rule_words(filled_in(file_words::cannot_replace, {"x", "Permission denied"})).toStdString(),
        "impossible de remplacer « x » : Permission denied");
    QApplication::removeTranslator(&catalogue);
}

}  // namespace
}  // namespace kestrova

namespace kestrova {
namespace {

// The game as the player starts it: the start dialog, a save and a load, a
// save that fails, and a replay to its end, each box and bar read.
class WholeGameMarkedTest : public ::testing::Test {
protected:
    WholeGameMarkedTest() { qputenv("XDG_DATA_HOME", home.path().toLocal8Bit()); }
    ~WholeGameMarkedTest() override {
        game.close_windows();
        qunsetenv("XDG_DATA_HOME");
    }
    testing::InstalledMarks installed;
    QTemporaryDir home;
    AlertRecorder shown;
    DesktopGame game;
};

TEST_F(WholeGameMarkedTest, StartSaveLoadAndReplay) {
    ASSERT_TRUE(game.start());
    game.clock.stop();
    settle();
    MarkCheck check(game.world);
    ASSERT_TRUE(game.choose_window);
    check.window(*game.choose_window, "start");
    testing::start_as_flag(game, 1);
    check.allow_written_lines(game.world.today.chronicle);
    check.window(*game.main_window, "main window");

    const std::string path = home.filePath("one.kestrova").toStdString();
    check.allow(QStringLiteral("one.kestrova"));
    ASSERT_TRUE(game.save_to(path));
    ASSERT_TRUE(game.load_from(path));
    // A folder that is not there: the save's failure box.
    EXPECT_FALSE(game.save_to(home.filePath("nowhere/two.kestrova").toStdString()));
    // And a file that is no saved game.
    const std::string junk = home.filePath("junk.kestrova").toStdString();
    {
        QFile file(QString::fromStdString(junk));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a game");
    }
    EXPECT_FALSE(game.load_from(junk));
    ASSERT_GE(shown.texts.size(), size_t(4));
    check.alerts(shown, "save and load");
    // The boxes of the failed save and load word the file's error too.
    for (const std::string& text : shown.texts) {
        const QString box = QString::fromStdString(text);
        if (box.contains(u"Erreur")) {
            EXPECT_GE(box.count(QChar(MarkingTranslator::open)), 2) << text;
        }
    }

    // An autosave that cannot be written (a folder stands where it goes): its
    // box, which leaves the clock running.
    World& world = game.world;
    game.desktop.autosave = true;
    ASSERT_TRUE(QDir().mkpath(autosave_path(world.today.year + 1)));
    world.today.month = 12;
    world.today.month_length = 31;
    world.today.day_of_month = 31;
    world.today.pulse_countdown = 0;
    game.clock_pulse();
    game.wait_for_autosave();
    settle();
    QWidget* notice = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "autosave_notice" && w->isVisible()) notice = w;
    ASSERT_NE(notice, nullptr) << "the autosave's failure was not told";
    check.window(*notice, "autosave notice");
    // The file's error inside the box is worded too: a mark within the mark.
    EXPECT_GE(qobject_cast<QMessageBox*>(notice)->text().count(QChar(MarkingTranslator::open)), 2)
        << qobject_cast<QMessageBox*>(notice)->text().toStdString();
    notice->close();
    game.desktop.autosave = false;

    ASSERT_TRUE(game.replay_file(path));
    settle();
    auto* bar = game.main_window->findChild<ReplayBar*>("replay_bar");
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(game.replay_session());
    game.replay_session()->finish_seek();
    check.window(*game.main_window, "main window, replaying");
    EXPECT_GT(check.checked, 0);
    EXPECT_TRUE(check.faults.isEmpty()) << check.faults.size() << " texts shown unmarked:\n"
                                        << check.faults.join(u'\n').toStdString();
}

}  // namespace
}  // namespace kestrova
