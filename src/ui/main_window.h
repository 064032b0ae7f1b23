#pragma once

#include <QFrame>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <bitset>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "map/map_interaction.h"
#include "platform/message_event.h"
#include "world/alert_rules.h"
#include "world/event.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QScrollArea;
class QFileDialog;
class QKeyEvent;
class QSplitter;
class QVBoxLayout;

namespace kestrova {

struct Desktop;
class MapRaster;
class MapView;
class InfoView;
class ColourMenu;
class FindCountry;
class StatisticsWindow;
class SummaryWindow;
class Settings;
class LogView;
class AlertList;

// The game's one large window: the menus, the information panel, the map and
// the history log; the hub that the clock, the map and the dialogs post to.
class MainWindow : public MessageWindow<QMainWindow> {
    Q_OBJECT

public:
    MainWindow(Desktop& desktop, MapRaster& raster, QWidget* parent = nullptr);
    ~MainWindow() override;

    MapView& map_view() { return *map_view_; }
    InfoView& info_view() { return *info_view_; }
    QMenu& edit_menu() { return *edit_menu_; }
    LogView& log_view() { return *log_view_; }
    AlertList& alert_list() { return *alert_list_; }

    // Which kinds of event alert (the Options menu's Alerts);
    // default_alert_kinds() at first.
    std::bitset<alert_kinds> alert_choice() const;
    void set_alert_choice(std::bitset<alert_kinds> kinds);
    // Selects the country as a press on the map does and centres the map on
    // it; the alerts also make it flash.
    void show_country(uint8_t id, bool flash);

    // Lays the panels out again and sets the scroll ranges and the panel's
    // line pitch for a window of that size.
    void FrameResized(int width, int height);

    // The application's quit question; the window never closes by itself.
    std::function<void()> quit_request;
    // Starts a new game, after "Start a new Game" and its question.
    std::function<void()> new_game;
    // Game > Watch the Computer.
    std::function<void()> watch_request;
    // Game > Replay...: the path of the saved game chosen.
    std::function<void(const std::string&)> replay_request;
    QAction& replay_item() { return *replay_item_; }
    // A replay's bar goes between the map and the status line; null takes
    // it away (it is not deleted).
    void set_replay_bar(QWidget* bar);
    QAction& watch_item() { return *watch_item_; }
    // Game > Host Network Game..., Join Network Game... and Leave Network Game.
    std::function<void()> host_network_request, join_network_request, leave_network_request;
    QAction& host_network_item() { return *host_network_item_; }
    QAction& join_network_item() { return *join_network_item_; }
    QAction& leave_network_item() { return *leave_network_item_; }
    // A network game's bar (its players and the talk) goes under the map, as
    // a replay's; null takes it away (it is not deleted).
    void set_network_bar(QWidget* bar);
    // Set once the player chose to quit: the application then closes its
    // windows, and this one closes without asking again.
    bool quitting = false;

    // The Level and Options menus' marks as the world has them (after a load).
    void sync_menus();

    // The line under the map naming what is under the pointer.
    QLabel& status_line() { return *status_line_; }
    // Refreshes it for the country or power-bar part the pointer is over.
    void update_status_line();
    // The map with its status line above, the log below: the player moves
    // the border between them.
    QSplitter& map_log_splitter() { return *splitter_; }
    // The log's height under the map, kept through the window's resizes.
    int log_height() const { return log_height_; }
    void set_log_height(int pixels);
    // The log's slot under the map holds one widget, which may be swapped
    // for another log; the old one is handed back, no longer shown.
    QWidget* log_widget() const { return log_slot_; }
    QWidget* set_log_widget(QWidget* log);

    // View > Text Size's items, one a step.
    const std::vector<QAction*>& text_size_items() const { return text_size_items_; }
    // The faces and places of the panel, the status line and the log for
    // the text size now set (set_text_size).
    void apply_text_size();
    // View > Colours and View > Group Patterns.
    ColourMenu& colour_menu() { return *colour_menu_; }
    // Game > Pause, marked while the game is paused.
    QAction& pause_item() { return *pause_item_; }
    // The Options menu's "Show Tooltips".
    QAction& tooltips_item() { return *tooltips_item_; }
    QAction& forecast_item() { return *forecast_item_; }
    // The remembered Options, log height and zoom, as the window starts.
    void apply_settings(const Settings& settings);
    // The window's frame, the log height and the zoom, to be remembered.
    void remember_layout(Settings& settings) const;
    // The save panel, waited for: the chosen path, or "" when cancelled.
    std::string choose_save_file();

    // Selects country id as a click on the map does (in the editor, as its
    // select mode does), then centres the view on it: what the find field's
    // choice does, and any list of countries may do.
    void select_and_centre(uint8_t id);
    FindCountry& find_field() { return *find_field_; }
    // The field where the keys choose a send's or a retreat's target.
    FindCountry& target_field() { return *target_field_; }
    // View > Show Minimap, as a plain value for whoever keeps the settings.
    bool minimap_shown() const;
    void set_minimap_shown(bool shown);
    // Game > Statistics... and Game > War Summary...
    QAction& statistics_item() { return *statistics_item_; }
    QAction& summary_item() { return *summary_item_; }
    StatisticsWindow* statistics_window() const;
    SummaryWindow* summary_window() const;
    // Looks for a game end recorded since the last look, and once the rules'
    // alert has been dismissed shows the war's summary (the pulse calls it).
    void check_war_end();

protected:
    void MessageReceived(const Message& message) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A press on the map, the panel or the alerts: the log's search field
    // gives the keys back to the window.
    void take_keys_back(QObject* pressed);
    // A key pressed in another window of the game that only this window's
    // menus hold: it stays with that window.
    bool keeps_key(QObject* watched, const QKeyEvent& key) const;
    void build_menus();
    // Country: the selection's keys and the orders given from it.
    void build_country_menu();
    // The next or previous country a player leads, selected and centred.
    void select_own(int step);
    // Opens the field for the target of a send or a retreat from the
    // selected country; the choice acts as a drag between the two would.
    void choose_target(PairUse use);
    // The editor's paint mode, by key: the selected country in the brush's group.
    void paint_selected();
    // The find field and the minimap's item, in the View menu.
    void build_finder();
    // The two file panels, each made on first use and then reused.
    QFileDialog& save_panel();
    QFileDialog& open_panel();
    QAction* add_item(QMenu* menu, const char* label, uint32_t what);
    void ShortCuts(const Message& key);
    void OpenHelp();
    void Restart();
    void NotImplemented();
    void My_AboutBox();
    void Save();
    void Load();
    void open_for_player(bool buy);
    // While the desktop's door is shut (a replay) or nobody plays, shows why
    // nothing can be ordered, and is true.
    bool refused_while_watched();
    bool refused_while_shut();
    void open_replay_panel();
    void sync_menus_level();
    void open_editor();
    void open_colour_dialog();
    void cycle_country(int step);
    // 'shsl' and 'dwct': the outline, and the map brought to a selection
    // made off the map.
    void show_selection();
    void Pulse();
    void show_pause_state();
    void add_war_record_items(QMenu& game, QAction* before);
    void open_statistics();
    void open_summary();
    // View > Colours or Group Patterns changed: everything that shows the
    // groups' colours draws again.
    void show_palette();
    // A new or loaded game: the summary of the war before goes.
    void forget_war_end();
    QWidget* build_log_area(QWidget* parent);
    void add_alert_menu(QMenu* options);
    void add_text_size_menu(QMenu& view);
    // Options > Language: the desktop's own, or one the game speaks.
    void add_language_menu(QMenu* options);
    // After a load or a new game: the logs and the alerts start again from
    // the game now in play, and the war before has no summary.
    void game_replaced();

    Desktop& desktop_;
    QWidget* central_ = nullptr;
    QScrollArea* panel_scroll_ = nullptr;
    InfoView* info_view_ = nullptr;
    QFrame* map_container_ = nullptr;
    MapView* map_view_ = nullptr;
    QWidget* bottom_panel_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QWidget* map_area_ = nullptr;
    QVBoxLayout* map_column_ = nullptr;
    QLabel* status_line_ = nullptr;
    QWidget* log_slot_ = nullptr;
    int log_height_ = 90;
    // The log's height came from the settings and the window has not yet
    // been laid out with it.
    bool remembered_log_height_ = false;
    QString power_hover_;
    QAction* tooltips_item_ = nullptr;
    QAction* forecast_item_ = nullptr;
    QWidget* log_area_ = nullptr;
    LogView* log_view_ = nullptr;
    AlertList* alert_list_ = nullptr;
    std::vector<QAction*> alert_items_;
    std::vector<QAction*> text_size_items_;
    QMenu* edit_menu_ = nullptr;
    QAction* paint_item_ = nullptr;
    QAction* pause_item_ = nullptr;
    QAction* watch_item_ = nullptr;
    QAction* replay_item_ = nullptr;
    QFileDialog* replay_panel_ = nullptr;
    QWidget* replay_bar_ = nullptr;
    QWidget* network_bar_ = nullptr;
    QAction* host_network_item_ = nullptr;
    QAction* join_network_item_ = nullptr;
    QAction* leave_network_item_ = nullptr;
    QAction* log_item_ = nullptr;
    QAction* autosave_item_ = nullptr;
    std::vector<QAction*> level_items_;
    QFileDialog* save_panel_ = nullptr;
    QFileDialog* open_panel_ = nullptr;
    int menu_height_ = 0;
    QTimer pulse_;
    FindCountry* find_field_ = nullptr;
    FindCountry* target_field_ = nullptr;
    QAction* minimap_item_ = nullptr;
    ColourMenu* colour_menu_ = nullptr;
    QAction* statistics_item_ = nullptr;
    QAction* summary_item_ = nullptr;
    QPointer<StatisticsWindow> statistics_window_;
    QPointer<SummaryWindow> summary_window_;
    // The end that the summary tells, once seen; events_seen_ counts the
    // chronicle's entries already looked at.
    std::optional<Event> war_end_;
    bool war_end_pending_ = false;
    uint64_t events_seen_ = 0;
};

// The character and key code a key press reaches the window's key handler
// with: Home is 0x01, Tab 0x09, F1 the key code 2.
Message key_down_message(int qt_key, const QString& text, int modifiers);

}  // namespace kestrova
