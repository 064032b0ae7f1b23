/*
 * Builds and runs the game's main window: menus, the country panel, and the map above the log and
 * the alerts. Many menu items and the plain keys post a message code to the window itself, and one
 * switch turns the code into the action; other items call their method directly. Orders to the
 * game go through the desktop and may be refused, so menu marks are read back from the world
 * afterwards. A one-second timer keeps map, log, alerts and the check for the war's end up to
 * date. The menus are built before the widgets, and the text size is applied once both exist.
 */
#include "ui/main_window.h"

#include <QActionGroup>
#include <QLocale>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <set>
#include <tuple>

#include "dialogs/amount_field.h"
#include "dialogs/buy_window.h"
#include "dialogs/color_window.h"
#include "dialogs/order_window.h"
#include "dialogs/send_window.h"
#include "dialogs/speed_window.h"
#include "editor/edit_window.h"
#include "map/country_report.h"
#include "map/map_interaction.h"
#include "map/map_raster.h"
#include "map_view/country_status.h"
#include "map_view/map_view.h"
#include "map_view/minimap.h"
#include "platform/alerts.h"
#include "platform/build_version.h"
#include "platform/desktop.h"
#include "platform/help.h"
#include "platform/saved_games.h"
#include "platform/language.h"
#include "platform/settings.h"
#include "platform/text_size.h"
#include "platform/wording_text.h"
#include "simulation/command.h"
#include "ui/alert_list.h"
#include "ui/colour_menu.h"
#include "ui/find_country.h"
#include "ui/info_view.h"
#include "ui/log_view.h"
#include "ui/manual_window.h"
#include "ui/statistics_window.h"
#include "ui/summary_window.h"
#include "world/country.h"
#include "world/country_search.h"
#include "world/group.h"
#include "world/message_codes.h"

namespace kestrova {

namespace {
// The gap between the panel and the map.
constexpr int kMapGap = 2;
// The map keeps at least this much of the height when the log grows.
constexpr int kMinMapHeight = 60;

// F1 is key code 2, F2 is 3 and so on; other keys carry no code the game reads.
int32_t key_code(int qt_key) {
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) return int32_t(qt_key - Qt::Key_F1 + 2);
    return 0;
}
}  // namespace

// Makes the message that ShortCuts reads: a byte for Home, Tab or an ASCII character, and a number
// for the function keys. Shift+Tab gives the same byte as Tab. A key with no text, with several
// characters or with a character from 0x80 on leaves the byte at 0, which ShortCuts ignores, so
// the byte stays within 0 to 127.
Message key_down_message(int qt_key, const QString& text, int modifiers) {
    int8_t byte = 0;
    if (qt_key == Qt::Key_Home)
        byte = 0x01;
    else if (qt_key == Qt::Key_Tab || qt_key == Qt::Key_Backtab)
        byte = 0x09;
    else if (text.size() == 1 && text[0].unicode() < 0x80)
        byte = int8_t(text[0].unicode());
    Message key(code::key_down);
    key.add_int32("modifiers", int32_t(modifiers));
    key.add_int32("key", key_code(qt_key));
    key.add_int8("byte", byte);
    return key;
}

// The order counts: the menus come first because the log area reads the alert items and the finder
// adds to the View menu; the map view comes before the finder's fields, which are its children;
// the text size comes once the panel, the splitter and the alerts exist, as it lays them all out.
MainWindow::MainWindow(Desktop& desktop, MapRaster& raster, QWidget* parent)
    : MessageWindow<QMainWindow>(parent), desktop_(desktop) {
    setWindowTitle(main_window_title(desktop.world));
    build_menus();
    menu_height_ = menuBar()->sizeHint().height();

    central_ = new QWidget(this);
    setCentralWidget(central_);
    // The panel scrolls where a large text's rows no longer fit the window.
    panel_scroll_ = new QScrollArea(central_);
    panel_scroll_->setObjectName("panel_scroll");
    panel_scroll_->setAccessibleName(tr("Country panel"));
    panel_scroll_->setFrameShape(QFrame::NoFrame);
    panel_scroll_->setFocusPolicy(Qt::NoFocus);
    panel_scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel_scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // FrameResized gives the panel its size by hand, so the scroll area must not fit it to the
    // viewport.
    panel_scroll_->setWidgetResizable(false);
    QPalette panel_black = panel_scroll_->palette();
    panel_black.setColor(QPalette::Window, Qt::black);
    panel_scroll_->setPalette(panel_black);
    panel_scroll_->viewport()->setAutoFillBackground(true);
    panel_scroll_->viewport()->setPalette(panel_black);
    info_view_ = new InfoView(desktop, panel_scroll_);
    panel_scroll_->setWidget(info_view_);
    // The map area (the map and its status line) over the log, the border
    // between them the player's to move.
    splitter_ = new QSplitter(Qt::Vertical, central_);
    splitter_->setObjectName("map_log_splitter");
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(kMapGap + 1);
    map_area_ = new QWidget(splitter_);
    map_container_ = new QFrame(map_area_);
    map_container_->setObjectName("scroll view");
    map_container_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    map_container_->setLineWidth(2);
    map_container_->setAutoFillBackground(true);
    QPalette black = map_container_->palette();
    black.setColor(QPalette::Window, Qt::black);
    map_container_->setPalette(black);
    map_view_ = new MapView(desktop, raster, map_container_);
    map_view_->open_send = [this](const Country& from, const Country& to) {
        (new SendWindow(desktop_, from, to))->show();
    };
    auto* map_fill = new QVBoxLayout(map_container_);
    map_fill->setContentsMargins(0, 0, 0, 0);
    map_fill->addWidget(map_view_);
    status_line_ = new QLabel(map_area_);
    status_line_->setObjectName("status_line");
    // Names are data, never markup; a long line is cut, never widens the window.
    status_line_->setTextFormat(Qt::PlainText);
    status_line_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    status_line_->setIndent(4);
    map_column_ = new QVBoxLayout(map_area_);
    // The map starts two pixels right of the panel, the log right at it.
    map_column_->setContentsMargins(kMapGap, 0, 0, 0);
    map_column_->setSpacing(0);
    map_column_->addWidget(map_container_, 1);
    map_column_->addWidget(status_line_);
    map_view_->on_hover = [this](uint8_t) { update_status_line(); };
    // The text is kept, because update_status_line shows it only while there is no report for a
    // hovered country and may need it again later.
    info_view_->on_power_hover = [this](const QString& part) {
        power_hover_ = part;
        update_status_line();
    };

    bottom_panel_ = new QWidget(splitter_);
    bottom_panel_->setAutoFillBackground(true);
    QPalette grey = bottom_panel_->palette();
    grey.setColor(QPalette::Window, QColor(216, 216, 216));
    bottom_panel_->setPalette(grey);
    log_area_ = build_log_area(bottom_panel_);
    auto* log_fill = new QVBoxLayout(bottom_panel_);
    log_fill->setContentsMargins(0, 0, 0, 0);
    log_fill->addWidget(log_area_);
    info_view_->on_flag_click = [this] { open_colour_dialog(); };
    build_finder();

    splitter_->addWidget(map_area_);
    splitter_->addWidget(bottom_panel_);
    log_slot_ = bottom_panel_;
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);
    log_height_ = Settings::default_log_height;
    // A border dragged by the player becomes the height that set_log_height restores at the next
    // resize; without this the drag would be undone.
    connect(splitter_, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = splitter_->sizes();
        if (sizes.size() == 2) log_height_ = sizes[1];
    });

    apply_text_size();
    setGeometry(8, 24, 800, 600);
    // The filter sees the events of the whole application, dialogs included, so eventFilter must
    // find out which window an event belongs to before it uses up a key.
    qApp->installEventFilter(this);
    connect(&pulse_, &QTimer::timeout, this, [this] { Pulse(); });
    pulse_.start(1000);
}

MainWindow::~MainWindow() = default;

namespace {
// The menu items' keys, shown beside them. A line edit that has the focus
// keeps its letters and Home; Tab stays the window's everywhere in it.
QKeySequence menu_key(uint32_t what) {
    switch (what) {
        case code::new_game:
            return QKeySequence(Qt::CTRL | Qt::Key_N);
        case code::load_game:
            return QKeySequence(Qt::CTRL | Qt::Key_O);
        case code::save_game:
            return QKeySequence(Qt::CTRL | Qt::Key_S);
        case code::game_speed:
            return QKeySequence(Qt::Key_S);
        case code::edit_game:
            return QKeySequence(Qt::CTRL | Qt::Key_E);
        case code::pause:
            return QKeySequence(Qt::Key_P);
        case code::quit:
            return QKeySequence(Qt::CTRL | Qt::Key_Q);
        case code::level_easy:
            return QKeySequence(Qt::CTRL | Qt::Key_1);
        case code::level_normal:
            return QKeySequence(Qt::CTRL | Qt::Key_2);
        case code::level_hard:
            return QKeySequence(Qt::CTRL | Qt::Key_3);
        case code::paint_mode:
            return QKeySequence(Qt::CTRL | Qt::Key_M);
        case code::refresh_map:
            return QKeySequence(Qt::Key_F5);
        case code::documentation:
            return QKeySequence(Qt::Key_F1);
        case code::next_country:
            return QKeySequence(Qt::Key_Tab);
        case code::previous_country:
            return QKeySequence(Qt::Key_Home);
        case code::buy_troops:
            return QKeySequence(Qt::Key_B);
        case code::orders:
            return QKeySequence(Qt::Key_O);
        default:
            return {};
    }
}

void set_key(QAction* item, const QKeySequence& key) {
    if (key.isEmpty()) return;
    item->setShortcut(key);
    // The main window's, never a dialog's.
    item->setShortcutContext(Qt::WindowShortcut);
}
}  // namespace

// The item only posts its code to this window; the work is done when the message reaches
// MessageReceived. The key comes from menu_key, so a new item with a key needs a line there. The
// item is returned for callers that later change its mark or text.
QAction* MainWindow::add_item(QMenu* menu, const char* label, uint32_t what) {
    // The label is an English source text marked where it is written.
    QAction* item = menu->addAction(tr(label));
    set_key(item, menu_key(what));
    connect(item, &QAction::triggered, this, [this, what] { post_message(this, what); });
    return item;
}

void MainWindow::build_menus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MB");

    QMenu* game = bar->addMenu(tr("Game"));
    add_item(game, QT_TR_NOOP("Start a new Game"), code::new_game);
    add_item(game, QT_TR_NOOP("Load Game"), code::load_game);
    watch_item_ = game->addAction(tr("Watch the Computer"));
    watch_item_->setObjectName("watch_item");
    set_key(watch_item_, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    // The request is supplied from outside and may be unset; calling an empty std::function
    // throws, hence the test. The same holds for the network items below. With the door shut the
    // refusal is shown and no request is made.
    connect(watch_item_, &QAction::triggered, this, [this] {
        if (!refused_while_shut() && watch_request) watch_request();
    });
    replay_item_ = game->addAction(tr("Replay..."));
    replay_item_->setObjectName("replay_item");
    set_key(replay_item_, QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(replay_item_, &QAction::triggered, this, [this] { open_replay_panel(); });
    host_network_item_ = game->addAction(tr("Host Network Game..."));
    host_network_item_->setObjectName("host_network_item");
    connect(host_network_item_, &QAction::triggered, this, [this] {
        if (!refused_while_shut() && host_network_request) host_network_request();
    });
    join_network_item_ = game->addAction(tr("Join Network Game..."));
    join_network_item_->setObjectName("join_network_item");
    connect(join_network_item_, &QAction::triggered, this, [this] {
        if (!refused_while_shut() && join_network_request) join_network_request();
    });
    leave_network_item_ = game->addAction(tr("Leave Network Game"));
    leave_network_item_->setObjectName("leave_network_item");
    // Only a running network game can be left; set_network_bar turns this item on, and hosting and
    // joining off, when it is given a bar.
    leave_network_item_->setEnabled(false);
    connect(leave_network_item_, &QAction::triggered, this, [this] {
        if (leave_network_request) leave_network_request();
    });
    add_item(game, QT_TR_NOOP("Save Game"), code::save_game);
    game->addSeparator();
    add_item(game, QT_TR_NOOP("Set game speed"), code::game_speed);
    add_item(game, QT_TR_NOOP("Edit Game"), code::edit_game);
    // Marked while the game stands still, however it came to stand.
    pause_item_ = add_item(game, QT_TR_NOOP("Pause"), code::pause);
    pause_item_->setCheckable(true);
    // A click on a checkable item flips its mark by itself, and the pause may also come from
    // elsewhere, so the mark is read from the world each time the menu opens.
    connect(game, &QMenu::aboutToShow, this, [this] { show_pause_state(); });
    QAction* quit_item = add_item(game, QT_TR_NOOP("Quit QVX"), code::quit);
    add_war_record_items(*game, quit_item);

    QMenu* level = bar->addMenu(tr("Level"));
    auto* levels = new QActionGroup(level);
    levels->setExclusive(true);
    // Each item keeps the level it stands for; the last one stands for none.
    const std::tuple<const char*, uint32_t, int> level_items[] = {
        {QT_TR_NOOP("Easy"), code::level_easy, 2},
        {QT_TR_NOOP("Normal"), code::level_normal, 1},
        {QT_TR_NOOP("Hard"), code::level_hard, 0},
        {QT_TR_NOOP("Really, really, really, really, really too HARD"), code::level_too_hard, -1}};
    for (const auto& [label, what, stands_for] : level_items) {
        QAction* item = level->addAction(tr(label));
        item->setCheckable(true);
        // Level 2 marks Easy, 1 Normal and 0 Hard. The same number is kept as the item's data,
        // from which sync_menus_level sets the marks again after a load or a refused order.
        item->setChecked(stands_for == desktop_.world.today.level);
        item->setData(stands_for);
        levels->addAction(item);
        set_key(item, menu_key(what));
        level_items_.push_back(item);
        connect(item, &QAction::triggered, this, [this, what = what] { post_message(this, what); });
    }

    build_country_menu();

    edit_menu_ = bar->addMenu(tr("Edit"));
    add_item(edit_menu_, QT_TR_NOOP("Scenario settings"), code::scenario_settings);
    paint_item_ = add_item(edit_menu_, QT_TR_NOOP("Paint Mode"), code::paint_mode);
    QAction* brush = edit_menu_->addAction(tr("Paint the Selected Country"));
    brush->setObjectName("paint_selected");
    set_key(brush, QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(brush, &QAction::triggered, this, [this] { paint_selected(); });
    add_item(edit_menu_, QT_TR_NOOP("Edit politics"), code::edit_politics);
    edit_menu_->addSeparator();
    add_item(edit_menu_, QT_TR_NOOP("Refresh Map (Multiply)"), code::refresh_map);
    // The menu serves the editor alone: open_editor turns it on, and sync_menus and the
    // editor_left message set it from the world's editing state.
    edit_menu_->setEnabled(false);

    QMenu* options = bar->addMenu(tr("Options"));
    log_item_ = add_item(options, QT_TR_NOOP("Don't log resistance attacks"), code::log_resistance);
    // A radio menu of one item: marked from its first use on.
    log_item_->setCheckable(true);
    // A second click would take the mark off a checkable item; this puts it back at once.
    connect(log_item_, &QAction::triggered, log_item_,
            [item = log_item_] { item->setChecked(true); });
    options->addSeparator();
    autosave_item_ = add_item(options, QT_TR_NOOP("Autosave every year"), code::autosave);
    autosave_item_->setCheckable(true);
    autosave_item_->setChecked(desktop_.autosave);
    options->addSeparator();
    // A choice of this desktop, remembered, never part of a game.
    tooltips_item_ = options->addAction(tr("Show Tooltips"));
    tooltips_item_->setCheckable(true);
    tooltips_item_->setChecked(true);
    // Connected after the mark is set: map_view_ and info_view_ do not exist yet while the menus
    // are built, and the first setChecked would reach for them. When apply_settings later changes
    // the mark, that comes through here too and is stored again.
    connect(tooltips_item_, &QAction::toggled, this, [this](bool on) {
        map_view_->show_tooltips = on;
        info_view_->show_tooltips = on;
        Settings().set_show_tooltips(on);
    });
    // The drag label's forecast of a send, remembered too.
    forecast_item_ = options->addAction(tr("Show Forecast"));
    forecast_item_->setCheckable(true);
    forecast_item_->setChecked(true);
    connect(forecast_item_, &QAction::toggled, this, [this](bool on) {
        map_view_->show_forecast = on;
        Settings().set_show_forecast(on);
    });
    add_alert_menu(options);
    add_language_menu(options);

    QMenu* help = bar->addMenu(tr("Help"));
    add_item(help, QT_TR_NOOP("Documentation..."), code::documentation);
    help->addAction(ManualWindow::tr("Documentation in Web Browser"), this,
                    [this] { open_help(desktop_.world.today); });
    help->addSeparator();
    add_item(help, QT_TR_NOOP("About"), code::about);

    // Before Help, as menu bars have it.
    const auto text = [](const char* source) {
        return QCoreApplication::translate("MainWindow", source);
    };
    // The labels are marked for the translators where they are written.
    QMenu* view = new QMenu(text(QT_TRANSLATE_NOOP("MainWindow", "View")), bar);
    bar->insertMenu(help->menuAction(), view);
    // An item may have several keys. act gets the map when the item is triggered, not now, because
    // map_view_ is made after the menus.
    const auto view_item = [this, view](const QString& label, QList<QKeySequence> keys,
                                        std::function<void(MapView&)> act) {
        QAction* item = view->addAction(label);
        item->setShortcuts(keys);
        connect(item, &QAction::triggered, this, [this, act = std::move(act)] { act(*map_view_); });
        return item;
    };
    // The equals key zooms in as well, since on many keyboards plus shares that key and needs
    // Shift. The keypad's plus carries a modifier of its own in Qt and so is listed apart.
    view_item(text(QT_TRANSLATE_NOOP("MainWindow", "Zoom In")),
              {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal),
               QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)},
              [](MapView& map) { map.zoom_in(); });
    view_item(text(QT_TRANSLATE_NOOP("MainWindow", "Zoom Out")),
              {QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus)},
              [](MapView& map) { map.zoom_out(); });
    view_item(text(QT_TRANSLATE_NOOP("MainWindow", "Fit the World")),
              {QKeySequence(Qt::Key_0), QKeySequence(Qt::KeypadModifier | Qt::Key_0)},
              [](MapView& map) { map.fit(); });
    view_item(text(QT_TRANSLATE_NOOP("MainWindow", "Actual Size (1:1)")),
              {QKeySequence(Qt::Key_1), QKeySequence(Qt::KeypadModifier | Qt::Key_1)},
              [](MapView& map) { map.actual_size(); });
    view->addSeparator();
    // The two numbers are steps to the right and down, so Pan Up is 0 and -1.
    const std::tuple<const char*, Qt::Key, int, int> steps[] = {
        {QT_TRANSLATE_NOOP("MainWindow", "Pan Left"), Qt::Key_Left, -1, 0},
        {QT_TRANSLATE_NOOP("MainWindow", "Pan Right"), Qt::Key_Right, 1, 0},
        {QT_TRANSLATE_NOOP("MainWindow", "Pan Up"), Qt::Key_Up, 0, -1},
        {QT_TRANSLATE_NOOP("MainWindow", "Pan Down"), Qt::Key_Down, 0, 1}};
    for (const auto& [label, key, right, down] : steps) {
        QAction* item = view->addAction(text(label));
        item->setShortcut(QKeySequence(key));
        connect(item, &QAction::triggered, this,
                [this, right = right, down = down] { map_view_->step(right, down); });
    }
}

// Items with a message code go through add_item; the others run their action directly and get an
// object name by which they can be found.
void MainWindow::build_country_menu() {
    QMenu* menu = menuBar()->addMenu(tr("Country"));
    menu->setObjectName("country_menu");
    const auto item = [this, menu](const QString& label, const char* name, const QKeySequence& key,
                                   std::function<void()> act) {
        QAction* a = menu->addAction(label);
        a->setObjectName(QString::fromLatin1(name));
        set_key(a, key);
        connect(a, &QAction::triggered, this, std::move(act));
        return a;
    };
    add_item(menu, QT_TR_NOOP("Next Country"), code::next_country);
    add_item(menu, QT_TR_NOOP("Previous Country"), code::previous_country);
    item(tr("Next Own Country"), "next_own", QKeySequence(Qt::Key_N), [this] { select_own(1); });
    item(tr("Previous Own Country"), "previous_own", QKeySequence(Qt::SHIFT | Qt::Key_N),
         [this] { select_own(-1); });
    // alert_list_ is made after the menus, so it is read only when the item is used. The beep says
    // that there was no unread alert to go to.
    item(tr("Next Alert"), "next_alert", QKeySequence(Qt::Key_A), [this] {
        if (!alert_list_->activate_next_unread()) beep();
    });
    menu->addSeparator();
    item(tr("Send Troops To..."), "send_to", QKeySequence(Qt::Key_T),
         [this] { choose_target(PairUse::send); });
    item(tr("Retreat To..."), "retreat_to", QKeySequence(Qt::Key_R),
         [this] { choose_target(PairUse::retreat); });
    add_item(menu, QT_TR_NOOP("Buy Troops..."), code::buy_troops);
    add_item(menu, QT_TR_NOOP("Orders..."), code::orders);
}

void MainWindow::select_own(int step) {
    const auto next = own_country_after(desktop_.world, desktop_.selection.selected_country, step);
    if (!next) {
        beep();
        return;
    }
    select_and_centre(*next);
}

// Offers by name the countries that the selected one can send or retreat to. The targets and the
// country of departure are fixed when the field opens; a later change of the selection does not
// alter them. What the pair then does is settled by act_on_pair, not by use, which decides only
// the targets offered and the words of the field.
void MainWindow::choose_target(PairUse use) {
    if (refused_while_watched()) return;
    const uint8_t from = desktop_.selection.selected_country;
    const std::vector<uint8_t> targets = pair_targets(desktop_.world, from, use);
    // Nowhere to send or retreat to from here: as a drag that does nothing.
    if (targets.empty()) {
        beep();
        return;
    }
    const std::set<uint8_t> offered(targets.begin(), targets.end());
    target_field_->offers = [offered](uint8_t id) { return offered.count(id) > 0; };
    // The map decides again on the choice, as at a drag's release: the
    // world may have moved on while the name was typed.
    target_field_->on_choice = [this, from](uint8_t to) { map_view_->act_on_pair(from, to); };
    const QString asks = use == PairUse::send ? tr("Send troops to...") : tr("Retreat to...");
    target_field_->setPlaceholderText(asks);
    target_field_->setAccessibleName(asks);
    target_field_->clear();
    target_field_->open();
}

void MainWindow::paint_selected() {
    const World& world = desktop_.world;
    // The brush is the map's press in the editor's paint mode.
    if (world.today.editing != 1 || desktop_.state.paint_mode == 0) {
        beep();
        return;
    }
    const uint8_t c = desktop_.selection.selected_country;
    if (!editor_press(world, desktop_.door(), desktop_.selection, c, true)) return;
    post_message(this, code::draw_info);
}

// Adds to the View menu the items that need the map view, which did not exist when build_menus
// ran. Both name fields are children of the map; find_field_ has a fixed purpose, while
// target_field_ gets its offers and its action anew in choose_target each time.
void MainWindow::build_finder() {
    const auto text = [](const char* source) {
        return QCoreApplication::translate("MainWindow", source);
    };
    find_field_ = new FindCountry(desktop_.world, map_view_);
    find_field_->on_choice = [this](uint8_t id) { select_and_centre(id); };
    // The keys' choice of a target, in the same place.
    target_field_ = new FindCountry(desktop_.world, map_view_);
    target_field_->setObjectName(QStringLiteral("choose_target"));
    QMenu* view = nullptr;
    // build_menus keeps no pointer to the View menu, so it is found by its translated text. That
    // text must be the one used there, or a second menu is made below.
    for (QAction* item : menuBar()->actions())
        if (item->menu() && item->text() == text("View")) view = item->menu();
    if (!view) view = menuBar()->addMenu(text("View"));
    view->addSeparator();
    QAction* find = view->addAction(text(QT_TRANSLATE_NOOP("MainWindow", "Find Country...")));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(find, &QAction::triggered, this, [this] { find_field_->open(); });
    minimap_item_ = view->addAction(text(QT_TRANSLATE_NOOP("MainWindow", "Show Minimap")));
    minimap_item_->setCheckable(true);
    // The mark is set before the connection below, so that showing the state at the start does not
    // store it as a choice.
    minimap_item_->setChecked(map_view_->minimap().wanted());
    connect(minimap_item_, &QAction::toggled, this, [this](bool on) {
        map_view_->minimap().set_wanted(on);
        Settings().set_show_minimap(on);
    });
    view->addSeparator();
    colour_menu_ = new ColourMenu(desktop_, *view, [this] { show_palette(); });
    add_text_size_menu(*view);
}

void MainWindow::add_text_size_menu(QMenu& view) {
    QMenu* sizes = view.addMenu(tr("Text Size"));
    sizes->setObjectName("text_size_menu");
    auto* group = new QActionGroup(sizes);
    group->setExclusive(true);
    for (const int percent : text_size_steps) {
        QAction* item = sizes->addAction(tr("%1 %").arg(percent));
        item->setObjectName(QStringLiteral("text_size_%1").arg(percent));
        item->setCheckable(true);
        item->setChecked(percent == text_size());
        item->setData(percent);
        group->addAction(item);
        // The size is stored, made the application's and then applied to this window, in that
        // order, as apply_text_size reads it back through text_size(). The handler hangs on
        // triggered, which setChecked does not emit, so the marks set in apply_text_size do not
        // call it again.
        connect(item, &QAction::triggered, this, [this, percent] {
            Settings().set_text_size(percent);
            set_text_size(percent);
            apply_text_size();
        });
        text_size_items_.push_back(item);
    }
}

// Brings into line what does not follow the font by itself. The new size must have been set before
// the call, since the marks are compared with text_size().
void MainWindow::apply_text_size() {
    for (QAction* item : text_size_items_) item->setChecked(item->data().toInt() == text_size());
    // The application's font is the size's; what draws its own follows here.
    // The application's face, which reaches the label itself a moment later.
    status_line_->setMinimumHeight(QFontMetrics(QApplication::font(status_line_)).height() + 4);
    info_view_->apply_text_size();
    // As drawn, 240 pixels; a larger text asks what its title row needs.
    alert_list_->setMinimumWidth(0);
    alert_list_->setMinimumWidth(std::max(240, alert_list_->minimumSizeHint().width()));
    // The menu bar and the panel may now want another size although the window kept its own, so no
    // resize event comes and the layout is done again here.
    FrameResized(width(), height());
    fit_open_windows();
}

void MainWindow::show_palette() {
    // The map sees the palette changed at its next recomputation.
    map_view_->MultiplyAll();
    map_view_->update();
    info_view_->UpdateCountryInfo();
    if (statistics_window_) statistics_window_->refresh();
    if (summary_window_) summary_window_->recolour(desktop_);
}

bool MainWindow::minimap_shown() const {
    return minimap_item_->isChecked();
}

// The item's toggled signal comes only when the mark changes, so the minimap is told directly as
// well. When the mark does change, the signal's handler also stores the choice.
void MainWindow::set_minimap_shown(bool shown) {
    minimap_item_->setChecked(shown);
    map_view_->minimap().set_wanted(shown);
}

void MainWindow::show_selection() {
    const Country* c = desktop_.world.countries[desktop_.selection.selected_country].get();
    // The outline still stands where it was: the selection changed off the
    // map (a key, the editor's list or buttons), so the map goes to it. A
    // press outlines its country at once and is never moved after.
    const bool elsewhere = c && !(desktop_.selection.select_frame == c->zone);
    map_view_->ShowSelect();
    if (elsewhere) map_view_->scroll_into_view(desktop_.selection.selected_country);
}

// Selects a country in the editor's way or the game's, then moves the map to it. The finder, the
// own-country keys and the clicks in the log and the alerts share it, so that outline, panel and
// map stay in step for each of them.
void MainWindow::select_and_centre(uint8_t id) {
    const World& world = desktop_.world;
    const day& today = world.today;
    if (today.editing == 1) {
        // The editor's select mode, even while it paints: finding never paints.
        editor_press(world, desktop_.door(), desktop_.selection, id, false);
    } else {
        select_country(world, desktop_.selection, id);
    }
    map_view_->ShowSelect();
    post_message(this, code::draw_info);
    map_view_->centre_on_country(id);
}

// Lays out the central area by hand: the panel at the left, the splitter in the rest. The line
// height comes first, 14 for a window height of 600 ((600 - 70) / 36, cut to a whole number). Then
// the panel is filled and its height measured, and only after that is it known whether a scroll
// bar takes width from the map.
void MainWindow::FrameResized(int width, int height) {
    menu_height_ = menuBar()->sizeHint().height();
    const int inner = std::max(0, height - menu_height_);
    // The map's bounds follow from its view's size and zoom.
    desktop_.state.info_line_height = int16_t(std::clamp((height - 70) / 36, 0, 32767));
    info_view_->UpdateCountryInfo();
    const int tall = info_view_->content_height();
    const int panel = InfoView::panel_width();
    // The scroll bar, when the rows need one, stands beside the panel.
    const int bar = tall > inner ? panel_scroll_->verticalScrollBar()->sizeHint().width() : 0;
    // The panel is at least as tall as the space under the menu bar, so it fills the scroll area;
    // when its rows need more, it takes that and the area around it scrolls.
    info_view_->setGeometry(0, 0, panel, std::max(inner, tall));
    panel_scroll_->setGeometry(0, 0, panel + bar, inner);
    splitter_->setGeometry(panel + bar, 0, std::max(0, width - panel - bar), inner);
    set_log_height(log_height_);
    post_message(this, code::draw_info);
}

// Keeps two heights apart: log_height_ is the one wished for and log the one that fits now. With
// 280 wished for and 300 to share, the log gets 240, so that the map keeps its 60, while 280 stays
// stored; with 500 to share, the log has its 280 again.
void MainWindow::set_log_height(int pixels) {
    log_height_ = std::max(1, pixels);
    // The log keeps its height as the window changes; only a window too
    // small for it takes from it, and gives back once large again.
    const int total = std::max(0, splitter_->height() - splitter_->handleWidth());
    // A remembered height is held to the window it comes back in: at most
    // half of it, once the window is shown, so the map stays the larger part.
    if (remembered_log_height_ && isVisible() && total > 0) {
        // With 400 from the settings and a total of 500, the log comes back at 250, or at
        // min_log_height if that is more. This happens once, because the flag falls; a height the
        // player drags to later is not cut to half.
        log_height_ = std::min(log_height_, std::max(Settings::min_log_height, total / 2));
        remembered_log_height_ = false;
    }
    const int log = std::clamp(log_height_, 1, std::max(1, total - kMinMapHeight));
    splitter_->setSizes({std::max(0, total - log), log});
}

// Null, or the widget already in place, changes nothing and gives null. Otherwise the splitter
// takes ownership of the new widget and leaves the old one without a parent, so the caller must
// keep or delete what is returned.
QWidget* MainWindow::set_log_widget(QWidget* log) {
    QWidget* old = log_slot_;
    if (!log || log == old) return nullptr;
    splitter_->replaceWidget(splitter_->indexOf(old), log);
    log_slot_ = log;
    set_log_height(log_height_);
    return old;
}

// A report on the hovered country comes first; without one, the text last given by the panel's
// on_power_hover is shown. The label is touched only when the text differs, since this runs at
// each hover and each draw_info.
void MainWindow::update_status_line() {
    QString text;
    if (const auto report = country_report(desktop_.world, map_view_->hovered_country()))
        text = country_status_line(*report);
    else
        text = power_hover_;
    if (status_line_->text() != text) status_line_->setText(text);
}

// Brings the stored choices into the menus, the views and the world. The views are set directly
// beside their menu items, because an item whose mark is already right sends no signal.
void MainWindow::apply_settings(const Settings& settings) {
    tooltips_item_->setChecked(settings.show_tooltips());
    map_view_->show_tooltips = info_view_->show_tooltips = settings.show_tooltips();
    forecast_item_->setChecked(settings.show_forecast());
    map_view_->show_forecast = settings.show_forecast();
    desktop_.autosave = settings.autosave();
    autosave_item_->setChecked(desktop_.autosave);
    // The setting may not have been stored; then the world keeps its own value. sync_menus below
    // sets its marks from the world, so this order comes before it.
    if (const auto log = settings.log_resistance())
        desktop_.order({desktop_player, SetLogResistance{*log != 0}});
    set_minimap_shown(settings.show_minimap());
    colour_menu_->apply(settings);
    set_text_size(settings.text_size());
    apply_text_size();
    // Starts from the defaults and overrides only the kinds with a stored answer, so a kind the
    // settings do not know keeps its default.
    std::bitset<alert_kinds> alerts = default_alert_kinds();
    for (size_t k = 0; k < alert_kinds; ++k) {
        const std::string_view name = alert_kind_name(AlertKind(k));
        if (const auto on =
                settings.alert_shown(QString::fromUtf8(name.data(), qsizetype(name.size()))))
            alerts.set(k, *on);
    }
    set_alert_choice(alerts);
    sync_menus();
    remembered_log_height_ = true;
    set_log_height(settings.log_height());
}

// A maximised window stores the geometry it goes back to, along with the flag. The log height
// stored is the one wished for, not the one a small window left room for.
void MainWindow::remember_layout(Settings& settings) const {
    const bool maximized = isMaximized();
    settings.set_window(maximized ? normalGeometry() : geometry(), maximized);
    settings.set_log_height(log_height_);
    const MapView::Zoom zoom = map_view_->zoom();
    settings.set_zoom({zoom.scale, zoom.centre.x(), zoom.centre.y(), zoom.fitted});
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FrameResized(width(), height());
}

// Until quitting is set, a close is turned into a request and the window stays open. With the flag
// set, the close goes through without asking again.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (quitting) {
        QMainWindow::closeEvent(event);
        return;
    }
    // The desktop's close button asks the quit question like "Quit QVX".
    event->ignore();
    if (quit_request) quit_request();
}

// Called for each mouse press the application's event filter sees. When the search field has the
// keys and the press lands on the map, the panel or the alerts, or on a child of theirs, the focus
// is dropped, so that letters act as shortcuts again instead of being typed.
void MainWindow::take_keys_back(QObject* pressed) {
    QLineEdit& search = log_view_->search_field();
    const auto* widget = qobject_cast<QWidget*>(pressed);
    // A control that takes the keys on a click takes them from the field
    // itself.
    if (!search.hasFocus() || !widget || widget->focusPolicy() & Qt::ClickFocus) return;
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == map_view_ || w == info_view_ || w == alert_list_) {
            // Nothing holds the focus then: the keys reach the window's own.
            search.clearFocus();
            return;
        }
}

// Tells whether a key pressed in a window this one owns should stay there although this window has
// a shortcut for it. False leaves the key to Qt's usual handling, as for presses in this window
// itself or in one it does not own.
bool MainWindow::keeps_key(QObject* watched, const QKeyEvent& key) const {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    const QWidget* other = widget ? widget->window() : nullptr;
    if (!other || other == this) return false;
    bool owned = false;
    for (const QWidget* up = other->parentWidget(); up && !owned; up = up->parentWidget())
        owned = up == this;
    if (!owned) return false;
    // Qt lends this window's keys to the windows it owns (the dialogs, the
    // editor): there the arrows belong to a slider, Tab to the focus chain,
    // a letter to nothing. The other window's own keys stay its own.
    const QKeySequence pressed(key.keyCombination());
    const auto holds = [&pressed](const QList<QKeySequence>& keys) {
        return keys.contains(pressed);
    };
    // A shortcut or an action of the other window comes first: the key must be able to fire there,
    // so it is not held back.
    for (const QShortcut* s : other->findChildren<QShortcut*>())
        if (s->key() == pressed) return false;
    for (const QAction* a : other->findChildren<QAction*>())
        if (holds(a->shortcuts())) return false;
    // Looks for an action of this window with the pressed key. findChildren also goes into owned
    // windows, so an action with another window between it and this one does not count. A menu is
    // a window to Qt too, but the menus belong here and are let through.
    for (const QAction* a : findChildren<QAction*>()) {
        bool elsewhere = false;
        for (const QObject* up = a->parent(); up && up != this; up = up->parent())
            if (up->isWidgetType() && static_cast<const QWidget*>(up)->isWindow() &&
                !qobject_cast<const QMenu*>(up))
                elsewhere = true;
        if (!elsewhere && holds(a->shortcuts())) return true;
    }
    return false;
}

// Does three jobs: it gives the keys back to the game after a press, holds this window's shortcuts
// off its dialogs, and turns Tab into a change of country. Events it does not use up go on to the
// base class.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) take_keys_back(watched);
    // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary press instead of
    // looking for a shortcut.
    if (event->type() == QEvent::ShortcutOverride &&
        keeps_key(watched, *static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    // Tab cycles the countries rather than the focus, whichever of the
    // window's controls has it.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto* widget = qobject_cast<QWidget*>(watched);
        // The test of window() leaves Tab to the dialogs, where it moves the focus as usual.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && widget &&
            widget->window() == this) {
            deliver(key_down_message(key->key(), "\t", int(key->modifiers())));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    deliver(key_down_message(event->key(), event->text(), int(event->modifiers())));
}

// Answers the byte or number that key_down_message put in the message; a missing field counts as
// 0, which matches nothing here. Only small letters are known, so B typed with Shift is ignored.
// The actions are posted, as from the menu items, and so run through the same cases of
// MessageReceived.
void MainWindow::ShortCuts(const Message& key) {
    switch (key.find<int8_t>("byte").value_or(0)) {
        case 0x01:
            post_message(this, code::previous_country);
            break;
        case 0x09:
            post_message(this, code::next_country);
            break;
        case 'b':
            post_message(this, code::buy_troops);
            break;
        case 'o':
            post_message(this, code::orders);
            break;
        case 'p':
            post_message(this, code::pause);
            break;
        case 's':
            post_message(this, code::game_speed);
            break;
        default:
            break;
    }
    if (key.find<int32_t>("key").value_or(0) == 2) post_message(this, code::documentation);
}

bool MainWindow::refused_while_shut() {
    if (desktop_.door_open) return false;
    alert(QCoreApplication::translate("Desktop", Desktop::door_shut_words).toStdString(),
          {tr("OK").toStdString()});
    return true;
}

// The stricter guard: it also refuses in a game that is only watched. The door is asked first, and
// its refusal returns at once, so the player sees one alert and not two.
bool MainWindow::refused_while_watched() {
    if (refused_while_shut()) return true;
    if (!watched_game(desktop_.world)) return false;
    alert(tr("Nobody plays this game: you are watching the computer. Start a new game or load "
             "one to give orders.")
              .toStdString(),
          {tr("OK").toStdString()});
    return true;
}

// Opens the buy window or the order window for the selected country. A number without a country, a
// missing group or a group whose player is 0 leads to a beep instead. In both cases show_select is
// posted at the end.
void MainWindow::open_for_player(bool buy) {
    if (refused_while_watched()) return;
    const World& world = desktop_.world;
    const Country* country = world.countries[desktop_.selection.selected_country].get();
    const Group* group = country ? world.groups[country->group].get() : nullptr;
    // Over the network only the window's own player's countries: the host
    // would refuse an order for another's.
    const bool own = group && group->player != 0 &&
                     (!desktop_.network_door || group->player == desktop_.local_player);
    if (own) {
        QWidget* dialog = buy ? static_cast<QWidget*>(new BuyWindow(desktop_, *country))
                              : static_cast<QWidget*>(new OrderWindow(desktop_, *country));
        dialog->show();
        // The keys go to the new dialog, so that it can be used without the mouse.
        dialog->activateWindow();
    } else {
        beep();
    }
    post_message(this, code::show_select);
}

// Steps through the numbers from first_country to last_country and wraps at both ends: with 1 to
// 100, one step on from 100 gives 101 and so 1, one back from 1 gives 0 and so 100. The sum is an
// int, so it can go below 0 or past 255 before the tests.
void MainWindow::cycle_country(int step) {
    const day& today = desktop_.world.today;
    int next = int(desktop_.selection.selected_country) + step;
    if (next > today.last_country) next = today.first_country;
    if (next < today.first_country) next = today.last_country;
    const World& world = desktop_.world;
    // In the editor the form follows; its select mode takes the country's
    // group, while its paint mode keeps the group as the brush.
    const bool editor_selected =
        today.editing == 1 && desktop_.state.paint_mode == 0 &&
        editor_press(world, desktop_.door(), desktop_.selection, uint8_t(next), false);
    // Outside the editor, in paint mode, or when editor_press returned false, the selection is set
    // here. While editing, the edit window must then be told by message for its form to follow.
    if (!editor_selected) {
        desktop_.selection.selected_country = uint8_t(next);
        if (today.editing == 1)
            desktop_.services.post_message(WindowId::edit_window, Message(code::select_edited));
    }
    post_message(this, code::show_select);
    post_message(this, code::draw_info);
    map_view_->scroll_into_view(desktop_.selection.selected_country);
}

// Carries out the codes that menu items, keys and other parts of the game post. today is a
// reference into the world, so a case that reads it after an order sees the value as it is then.
// Codes without a case are ignored.
void MainWindow::MessageReceived(const Message& message) {
    const day& today = desktop_.world.today;
    switch (message.what) {
        case code::key_down:
            ShortCuts(message);
            break;
        case code::about:
            My_AboutBox();
            break;
        case code::orders:
            open_for_player(false);
            break;
        case code::buy_troops:
            open_for_player(true);
            break;
        case code::next_country:
            cycle_country(1);
            break;
        case code::previous_country:
            cycle_country(-1);
            break;
        case code::game_speed: {
            if (refused_while_shut()) break;
            auto* speed = new SpeedWindow(desktop_);
            speed->show();
            speed->activateWindow();
            break;
        }
        case code::draw_country: {
            if (const Country* c = desktop_.world.countries[desktop_.selection.selected_country].get())
                map_view_->Multiply(c->zone);
            show_selection();
            break;
        }
        case code::draw_info:
            info_view_->UpdateCountryInfo();
            // The step that posts this ended with the days' news drained
            // into the game's log: the log and the alerts show it now, not
            // at the next pulse.
            log_view_->Pulse();
            alert_list_->Pulse();
            // The figures under the pointer change with the day too.
            update_status_line();
            map_view_->refresh_tooltip();
            break;
        case code::edit_game:
            open_editor();
            break;
        case code::editor_left:
            // The editor has closed (or opened): the Edit menu follows.
            edit_menu_->setEnabled(today.editing == 1);
            break;
        case code::load_game:
            Load();
            break;
        case code::save_game:
            Save();
            break;
        case code::autosave:
            desktop_.autosave = autosave_item_->isChecked();
            Settings().set_autosave(desktop_.autosave);
            break;
        case code::scenario_settings:
        case code::edit_politics:
            NotImplemented();
            break;
        case code::new_game:
            Restart();
            break;
        // Asks for the opposite of the present value: an order to log when it is 0, not to log
        // otherwise. The value is stored in the settings, as read back from the world, only when
        // the order was accepted. With the door shut, the mark is set to what the world holds.
        case code::log_resistance:
            if (refused_while_shut()) {
                log_item_->setChecked(today.log_resistance == 0);
                break;
            }
            if (alert_refusal(desktop_.order(
                    {desktop_player, SetLogResistance{today.log_resistance == 0}})))
                Settings().set_log_resistance(today.log_resistance);
            break;
        // Clicking a level marks its item at once, before the order is made. If the door is shut
        // or the order is refused, sync_menus_level puts the mark back on the world's level. The
        // number 2 here, and the 1 and 0 in the next two cases, must match the data given to the
        // items in build_menus.
        case code::level_easy:
            if (refused_while_shut()) {
                sync_menus_level();
                break;
            }
            // A refused level (a network game's host keeps it) is not shown as chosen.
            if (!alert_refusal(desktop_.order({desktop_player, SetLevel{2}}))) sync_menus_level();
            break;
        case code::level_normal:
            if (refused_while_shut()) {
                sync_menus_level();
                break;
            }
            // A refused level (a network game's host keeps it) is not shown as chosen.
            if (!alert_refusal(desktop_.order({desktop_player, SetLevel{1}}))) sync_menus_level();
            break;
        case code::level_hard:
            if (refused_while_shut()) {
                sync_menus_level();
                break;
            }
            // A refused level (a network game's host keeps it) is not shown as chosen.
            if (!alert_refusal(desktop_.order({desktop_player, SetLevel{0}}))) sync_menus_level();
            break;
        case code::level_too_hard:
            alert(tr("YOU LOSE.\nSorry but you knew it was going to be hard!").toStdString(),
                  {tr("Exit!").toStdString()});
            Restart();
            break;
        case code::documentation:
            OpenHelp();
            break;
        case code::paint_mode:
            if (desktop_.state.paint_mode == 0) {
                desktop_.state.paint_mode = 1;
                paint_item_->setText(tr("BACK TO SELECT MODE"));
            } else {
                desktop_.state.paint_mode = 0;
                paint_item_->setText(tr("Paint mode"));
            }
            break;
        case code::paint_selected:
            paint_selected();
            break;
        case code::palette_changed:
        case code::refresh_map:
            map_view_->MultiplyAll();
            break;
        case code::zone_changed:
            if (const auto zone = message.find<Rect>("zone")) map_view_->Multiply(*zone);
            break;
        // When the game runs again after the order, the whole map is drawn afresh. The mark is
        // then set from the world, because a click has flipped it whether or not the order was
        // accepted.
        case code::pause:
            if (refused_while_shut()) break;
            alert_refusal(desktop_.order({desktop_player, TogglePause{}}));
            if (today.paused == 0) map_view_->DrawAll();
            show_pause_state();
            break;
        case code::quit:
            if (quit_request) quit_request();
            break;
        case code::redraw_map:
            map_view_->DrawAll();
            break;
        case code::show_select:
            show_selection();
            break;
        default:
            break;
    }
}

// The order comes first: only when it is accepted is the Edit menu turned on and the editor's
// window opened.
void MainWindow::open_editor() {
    if (refused_while_watched()) return;
    if (!alert_refusal(desktop_.order({desktop_player, EnterEditor{}}))) return;
    edit_menu_->setEnabled(true);
    auto* editor = new EditWindow(desktop_);
    editor->show();
    // The editor takes the keys, as it would the mouse.
    editor->activateWindow();
}

void MainWindow::open_colour_dialog() {
    if (refused_while_watched()) return;
    const World& world = desktop_.world;
    const Country* country = world.countries[desktop_.selection.selected_country].get();
    const Group* group = country ? world.groups[country->group].get() : nullptr;
    if (!group) return;
    auto* colour = new ColorWindow(desktop_, *group);
    colour->show();
    colour->activateWindow();
}

void MainWindow::show_pause_state() {
    pause_item_->setChecked(desktop_.world.today.paused != 0);
}

void MainWindow::Pulse() {
    // The rules, the start dialog and the editor stop the clock too.
    show_pause_state();
    map_view_->Pulse();
    log_view_->Pulse();
    alert_list_->Pulse();
    check_war_end();
}

// Puts statistics, summary and a separator before the given item, which is Quit. The summary item
// stays off until check_war_end finds an end. Events already in the chronicle count as seen, so an
// end recorded earlier does not open a summary.
void MainWindow::add_war_record_items(QMenu& game, QAction* before) {
    statistics_item_ = new QAction(tr("Statistics..."), &game);
    statistics_item_->setObjectName("statistics_item");
    set_key(statistics_item_, QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(statistics_item_, &QAction::triggered, this, [this] { open_statistics(); });
    summary_item_ = new QAction(tr("War Summary..."), &game);
    summary_item_->setObjectName("summary_item");
    set_key(summary_item_, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    summary_item_->setEnabled(false);
    connect(summary_item_, &QAction::triggered, this, [this] { open_summary(); });
    game.insertAction(before, statistics_item_);
    game.insertAction(before, summary_item_);
    game.insertSeparator(before);
    events_seen_ = desktop_.world.today.chronicle.recorded();
}

StatisticsWindow* MainWindow::statistics_window() const {
    return statistics_window_.data();
}

SummaryWindow* MainWindow::summary_window() const {
    return summary_window_.data();
}

void MainWindow::open_statistics() {
    // One window, brought forward when asked again.
    if (!statistics_window_) {
        statistics_window_ = new StatisticsWindow(desktop_, this);
        statistics_window_->setAttribute(Qt::WA_DeleteOnClose);
    }
    statistics_window_->show();
    statistics_window_->raise();
    statistics_window_->activateWindow();
}

void MainWindow::open_summary() {
    if (!war_end_) return;
    if (!summary_window_) {
        summary_window_ = new SummaryWindow(desktop_, *war_end_, this);
        summary_window_->setAttribute(Qt::WA_DeleteOnClose);
    }
    summary_window_->show();
    summary_window_->raise();
    summary_window_->activateWindow();
}

// Looks for an end of the game among the entries recorded since the last pulse, and opens the
// summary once the game is no longer playing. war_end_pending_ keeps finding and showing apart, so
// several pulses may lie between them.
void MainWindow::check_war_end() {
    const day& today = desktop_.world.today;
    const Chronicle& chronicle = today.chronicle;
    // A chronicle that shrank is another game's (sync_menus forgets the old).
    if (chronicle.recorded() < events_seen_) events_seen_ = chronicle.recorded();
    // With 500 recorded, 497 seen and 80 entries held, fresh is 3 and the look starts at 77. When
    // at least as many are fresh as are held, it starts at 0, which also keeps the subtraction
    // from going below zero.
    const uint64_t fresh = chronicle.recorded() - events_seen_;
    events_seen_ = chronicle.recorded();
    const size_t from = fresh >= chronicle.size() ? 0 : chronicle.size() - size_t(fresh);
    for (size_t i = from; i < chronicle.size(); ++i) {
        const Chronicle::Entry& entry = chronicle.entry(i);
        if (entry.has_kind && entry.event.kind == EventKind::game_end) {
            war_end_ = entry.event;
            war_end_pending_ = true;
        }
    }
    // The end is recorded before the rules' alert, whose loop keeps the
    // pulse running: the summary waits until the alert has ended the game.
    if (!war_end_pending_ || today.playing == 1) return;
    war_end_pending_ = false;
    summary_item_->setEnabled(true);
    // A summary still open is about an earlier end. Without this, open_summary would only bring it
    // forward, as it makes a window just when there is none.
    delete summary_window_.data();
    open_summary();
}

// Called when another game takes the place of the old one. The entries already in its chronicle
// count as seen, or the end of a loaded, finished game would open a summary at the next pulse.
void MainWindow::forget_war_end() {
    war_end_.reset();
    war_end_pending_ = false;
    events_seen_ = desktop_.world.today.chronicle.recorded();
    summary_item_->setEnabled(false);
    delete summary_window_.data();
}

void MainWindow::OpenHelp() { show_manual(*this, desktop_.world.today); }

// alert gives the number of the button pressed, counted from 0, so 1 is "Do it" and Cancel changes
// nothing. new_game may be unset and is tested before the call.
void MainWindow::Restart() {
    if (alert(tr("Are you sure you wish to start it all again?").toStdString(),
              {tr("Cancel").toStdString(), tr("Do it").toStdString()}, 0) == 1 &&
        new_game)
        new_game();
}

namespace {
void set_up_panel(QFileDialog& panel, QFileDialog::AcceptMode mode) {
    panel.setAcceptMode(mode);
    panel.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                      : QFileDialog::ExistingFile);
    // Qt's own panel: the same on every desktop, and one the tests can drive.
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setNameFilter(saved_game_filter());
    panel.setDefaultSuffix(saved_game_suffix);
    panel.setDirectory(saved_games_folder());
    // The player's saves and the yearly autosaves, one click away in either
    // panel. A list of our own: Qt keeps the places of every panel it ever
    // showed, and would pile up folders long gone.
    panel.setSidebarUrls({QUrl(QStringLiteral("file:")), QUrl::fromLocalFile(QDir::homePath()),
                          QUrl::fromLocalFile(saved_games_folder()),
                          QUrl::fromLocalFile(autosaves_folder())});
}
}  // namespace

// Made at the first use and kept, with the window as its owner. What happens with the chosen file
// is not connected here, because Save and choose_save_file want different things from the same
// panel.
QFileDialog& MainWindow::save_panel() {
    if (!save_panel_) {
        save_panel_ = new QFileDialog(this, tr("Save Game"));
        set_up_panel(*save_panel_, QFileDialog::AcceptSave);
    }
    return *save_panel_;
}

// Unlike the save panel, this one has a single use, so its handler is connected once, when the
// panel is made; connecting at each call would post one chosen file several times.
QFileDialog& MainWindow::open_panel() {
    if (!open_panel_) {
        open_panel_ = new QFileDialog(this, tr("Load Game"));
        set_up_panel(*open_panel_, QFileDialog::AcceptOpen);
        connect(open_panel_, &QFileDialog::fileSelected, this, [this](const QString& file) {
            Message refs(code::load_chosen);
            refs.add_string("refs", file.toStdString());
            post_message(desktop_.application, std::move(refs));
        });
    }
    return *open_panel_;
}

void MainWindow::Save() {
    QFileDialog& panel = save_panel();
    // Without this, each earlier call would have left its handler behind, and one chosen file
    // would be posted several times.
    panel.disconnect(this);
    connect(&panel, &QFileDialog::fileSelected, this, [this](const QString& file) {
        Message request(code::save_chosen);
        request.add_string("path", file.toStdString());
        post_message(desktop_.application, std::move(request));
    });
    panel.open();
}

// Waits for the answer, where Save returns at once, and gives an empty string when the player
// cancels. The handler of Save is taken off first, or the same choice would also be posted as
// save_chosen.
std::string MainWindow::choose_save_file() {
    QFileDialog& panel = save_panel();
    panel.disconnect(this);
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) return {};
    return panel.selectedFiles().front().toStdString();
}

void MainWindow::Load() {
    const day& today = desktop_.world.today;
    if ((today.playing == 1 || today.editing == 1) &&
        alert(tr("Leave the game in progress and load another one?").toStdString(),
              {tr("Cancel").toStdString(), tr("Leave it").toStdString()}, 0) != 1)
        return;
    open_panel().open();
}

void MainWindow::sync_menus_level() {
    for (QAction* item : level_items_)
        item->setChecked(item->data().toInt() == desktop_.world.today.level);
}

// Works as Load does, but the chosen file goes to replay_request, if that is set. The question
// about leaving a game is asked only while the door is open. The panel is made once, so its
// handler is connected once.
void MainWindow::open_replay_panel() {
    const day& today = desktop_.world.today;
    if (desktop_.door_open && (today.playing == 1 || today.editing == 1) &&
        alert(tr("Leave the game in progress and replay a saved one?").toStdString(),
              {tr("Cancel").toStdString(), tr("Leave it").toStdString()}, 0) != 1)
        return;
    if (!replay_panel_) {
        replay_panel_ = new QFileDialog(this, tr("Replay a Saved Game"));
        set_up_panel(*replay_panel_, QFileDialog::AcceptOpen);
        connect(replay_panel_, &QFileDialog::fileSelected, this, [this](const QString& file) {
            if (replay_request) replay_request(file.toStdString());
        });
    }
    replay_panel_->open();
}

// Puts a bar under the map, or takes the present one away when given null. The old bar is taken
// out of the layout and hidden, not deleted.
void MainWindow::set_replay_bar(QWidget* bar) {
    if (replay_bar_ && replay_bar_ != bar) {
        map_column_->removeWidget(replay_bar_);
        replay_bar_->hide();
    }
    replay_bar_ = bar;
    if (!bar) return;
    // Under the map, over the status line.
    bar->setParent(map_area_);
    // Position 0 is the map, so 1 places the bar right under it and pushes the status line, and a
    // network bar if there is one, further down.
    map_column_->insertWidget(1, bar);
    bar->show();
}

// The presence of a bar stands for being in a network game: with one, hosting and joining are off
// and leaving is on; with null it is the other way round.
void MainWindow::set_network_bar(QWidget* bar) {
    if (network_bar_ && network_bar_ != bar) {
        map_column_->removeWidget(network_bar_);
        network_bar_->hide();
    }
    network_bar_ = bar;
    const bool in_game = bar != nullptr;
    host_network_item_->setEnabled(!in_game);
    join_network_item_->setEnabled(!in_game);
    leave_network_item_->setEnabled(in_game);
    if (!bar) return;
    // Under the map, over the status line, as a replay's bar.
    bar->setParent(map_area_);
    map_column_->insertWidget(1, bar);
    bar->show();
}

// Makes the window fit a world that may have been replaced. The log and the alerts start over and
// an old war's end is forgotten; then the marks, the paint item's text and the Edit menu are set
// from the present state. Call it only once the new world is in place.
void MainWindow::sync_menus() {
    // After every load and new game.
    game_replaced();
    const day& today = desktop_.world.today;
    sync_menus_level();
    if (today.log_resistance == 0) log_item_->setChecked(true);
    paint_item_->setText(desktop_.state.paint_mode ? tr("BACK TO SELECT MODE") : tr("Paint Mode"));
    edit_menu_->setEnabled(today.editing == 1);
    show_pause_state();
}

void MainWindow::NotImplemented() {
    alert(tr("Sorry, still not Implemented").toStdString(), {tr("Oompf!").toStdString()});
}

void MainWindow::My_AboutBox() {
    // The counts of the world in play, so that the box stays true after the
    // editor added or deleted groups.
    const day& today = desktop_.world.today;
    // A number with no country or group behind it adds 0, so gaps in the range do not count.
    int countries = 0, groups = 0;
    for (int i = today.first_country; i <= today.last_country; ++i)
        countries += desktop_.world.countries[size_t(i)] ? 1 : 0;
    for (int g = today.first_group; g <= today.last_group; ++g)
        groups += desktop_.world.groups[size_t(g)] ? 1 : 0;
    // Which build, so that a report of a fault can name it.
    const QString commit = build_commit().isEmpty() ? tr("unknown commit") : build_commit();
    // Version and commit go in with one call, so a percent sign in either is not taken for a
    // marker. The next two calls each fill the lowest marker left, countries %3 and then groups
    // %4, so their order must follow the numbers in the text.
    alert(tr("Kestrova\n\nVersion %1 (%2)\n\n"
             "A world war on one map: %3 countries, %4 groups, one player.\n"
             "Written by the Kestrova developers. Map data: Natural Earth and NOAA ETOPO5.\n\n"
             "Kestrova is free software: you can share and change it under the GNU General "
             "Public License, version 3 or (at your option) any later version. It comes with "
             "no warranty.")
              .arg(build_version(), commit)
              .arg(countries)
              .arg(groups)
              .toStdString(),
          {tr("Fine").toStdString()});
}

// Log and alerts stand side by side and share the width 3 to 2. The chosen kinds are read from the
// Options menu, which is built before this. A click in either goes to show_country, but only an
// alert makes the country flash.
QWidget* MainWindow::build_log_area(QWidget* parent) {
    auto* area = new QWidget(parent);
    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    log_view_ = new LogView(desktop_, area);
    alert_list_ = new AlertList(desktop_, area);
    alert_list_->setMinimumWidth(240);
    alert_list_->set_chosen_kinds(alert_choice());
    layout->addWidget(log_view_, 3);
    layout->addWidget(alert_list_, 2);
    log_view_->on_country_clicked = [this](uint8_t id) { show_country(id, false); };
    alert_list_->on_country_clicked = [this](uint8_t id) { show_country(id, true); };
    return area;
}

// An item's place in alert_items_ is the number of its kind; alert_choice and set_alert_choice
// count on that, so the items must be added in the order of the kinds.
void MainWindow::add_alert_menu(QMenu* options) {
    QMenu* alerts = options->addMenu(QCoreApplication::translate("MainWindow", "Alerts"));
    alerts->setObjectName("alerts_menu");
    for (size_t k = 0; k < alert_kinds; ++k) {
        QAction* item = alerts->addAction(alert_kind_label(AlertKind(k)));
        item->setCheckable(true);
        item->setChecked(default_alert_kinds().test(k));
        // Connected after the default mark is set, so building the menu stores nothing. A later
        // change goes to the alert list, if it exists by then, and into the settings under the
        // kind's name, not its number.
        connect(item, &QAction::toggled, this, [this, k](bool on) {
            if (alert_list_) alert_list_->set_chosen_kinds(alert_choice());
            Settings().set_alert_shown(
                QString::fromUtf8(alert_kind_name(AlertKind(k)).data(),
                                  qsizetype(alert_kind_name(AlertKind(k)).size())),
                on);
        });
        alert_items_.push_back(item);
    }
}

void MainWindow::add_language_menu(QMenu* options) {
    QMenu* languages = options->addMenu(tr("Language"));
    languages->setObjectName("language_menu");
    auto* group = new QActionGroup(languages);
    group->setExclusive(true);
    const QString chosen = Settings().language();
    QStringList codes{QString(), QStringLiteral("en")};
    codes += game_languages();
    for (const QString& code : codes) {
        // Each language in its own words, so that a player lost in another
        // one finds theirs.
        QAction* item =
            languages->addAction(code.isEmpty() ? tr("As the Desktop") : language_name(code));
        item->setCheckable(true);
        item->setChecked(code == chosen);
        item->setData(code);
        group->addAction(item);
        // The texts on screen stay as they are; the choice is only stored and told to the player.
        // Choosing the language already stored does nothing. For the desktop's entry,
        // language_to_use finds which language the empty code comes to, so that the alert can name
        // it.
        connect(item, &QAction::triggered, this, [this, code] {
            if (code == Settings().language()) return;
            Settings().set_language(code);
            alert(tr("The game speaks %1 from its next start.")
                      .arg(language_name(language_to_use(code, QLocale().uiLanguages())))
                      .toStdString(),
                  {tr("OK").toStdString()});
        });
    }
}

std::bitset<alert_kinds> MainWindow::alert_choice() const {
    std::bitset<alert_kinds> kinds;
    for (size_t k = 0; k < alert_items_.size() && k < alert_kinds; ++k)
        kinds.set(k, alert_items_[k]->isChecked());
    return kinds;
}

// Each mark that changes runs its toggled handler, which hands the alert list a set that is only
// partly brought up to date. The last line gives it the whole set, also when no mark changed.
void MainWindow::set_alert_choice(std::bitset<alert_kinds> kinds) {
    for (size_t k = 0; k < alert_items_.size() && k < alert_kinds; ++k)
        alert_items_[k]->setChecked(kinds.test(k));
    if (alert_list_) alert_list_->set_chosen_kinds(kinds);
}

void MainWindow::show_country(uint8_t id, bool flash) {
    if (!desktop_.world.countries[id]) return;
    // As the find field selects: the editor's select mode in the editor.
    select_and_centre(id);
    if (flash) map_view_->flash_country(id);
}

// Log and alerts are read again from the chronicle now in the world, and forget_war_end counts its
// entries as seen, so this must run after the world has been replaced.
void MainWindow::game_replaced() {
    log_view_->reload();
    alert_list_->reload();
    forget_war_end();
}

}  // namespace kestrova
