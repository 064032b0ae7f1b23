#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "app/game_start.h"
#include "app/net_session.h"
#include "map/map_raster.h"
#include "platform/desktop.h"
#include "platform/message_event.h"
#include "platform/sound.h"
#include "simulation/running.h"
#include "world/game_archive.h"
#include "world/save_file.h"
#include "world/world.h"

class QMessageBox;

namespace kestrova {

class MainWindow;
class HostDialog;
class JoinDialog;
class LobbyWindow;
class NetworkBar;
class ReplayBar;
class ReplaySession;
struct Recording;
class ChooseWindow;
class Group;

// The desktop game from start-up to quitting: the world and its pictures,
// the main window, the clock and the start dialog. MainApplication runs it;
// tests build it the same way.
class DesktopGame : public MessageWindow<QObject> {
public:
    explicit DesktopGame(std::optional<uint32_t> seed = std::nullopt);
    ~DesktopGame() override;

    // Start-up in the game's order, up to the shown start dialog and the
    // start-up sound. False when the map cannot be read: the player has seen
    // an alert naming the file and what is wrong.
    bool start();

    // The quit question; true when the player chose to quit.
    bool QuitRequested();

    // Runs one pulse of the clock now (the 500 ms timer does it in play).
    void clock_pulse();

    // What the file panels' choices come to (through 'SAVE' and '_RRC').
    bool save_to(const std::string& path);
    bool load_from(const std::string& path);
    // "Start a new Game": as at start-up, keeping the level, the speed, the
    // options and the random numbers where they stand.
    void new_game();
    // The game not yet begun, built again as game number n: asked by the
    // start dialog before it starts a game of another number.
    void renumber(uint32_t number);
    // Game > Watch the Computer and the start dialog's button: the game goes
    // on (or starts) with no group led by a player, the clock running. A
    // player's group goes to the computer once the player agrees. False,
    // with the reason shown, when the game cannot be watched now (in the
    // editor, or over).
    bool watch();
    // Game > Replay...: the saved game at path played again from its start
    // in the window. False, with the reason shown, when it cannot be.
    bool replay_file(const std::string& path);
    // The recording played in the window up to the saved game it must
    // reach, nothing orderable meanwhile.
    bool replay(Recording recording, std::shared_ptr<const World> saved);
    ReplaySession* replay_session() const { return replay_.get(); }
    // "Take over from here": the replayed world, as it stands, is played on.
    void take_over();
    // Game > Host Network Game... and Join Network Game...: their dialogs,
    // not modal; the game is hosted or joined once the player confirms.
    void open_host_dialog();
    void open_join_dialog();
    // This game, as it stands, hosted: the lobby opens. False, with the
    // reason shown, when it cannot be.
    bool host_network_game(const NetSession::HostSettings& settings);
    // The game of the host named; the seat's token kept from an earlier
    // visit to the same host and port lets the player back into that seat.
    bool join_network_game(NetSession::JoinSettings settings);
    // Game > Leave Network Game: the game stays here, paused.
    void leave_network_game();
    NetSession* net_session() const { return net_.get(); }
    QPointer<HostDialog> host_dialog;
    QPointer<JoinDialog> join_dialog;
    QPointer<LobbyWindow> lobby_window;
    QPointer<NetworkBar> network_bar;
    // Every dialog and editor window of the game, the start dialog too; the
    // file panels and whatever Qt shows for them stay.
    void close_windows();

    World world;
    Desktop desktop{world};
    std::unique_ptr<MapRaster> raster;
    GameStart game_start{world};
    Running running{world};
    std::unique_ptr<MainWindow> main_window;
    QPointer<ChooseWindow> choose_window;
    SoundPlayer sound;
    QTimer clock;
    // Told when the player chose to quit (the application quits).
    std::function<void()> on_quit;
    // How the autosaves' bytes reach the disk, on the worker thread that
    // writes them (tests slow it down or make it fail).
    WriteFunction autosave_write;
    // Waits for the autosave being written, if any, and tells how it went.
    void wait_for_autosave();
    bool autosave_under_way() const { return autosave_.valid(); }

protected:
    void MessageReceived(const Message& message) override;

private:
    // The default world built again, seeded with number (or the rules' own
    // sequence) and warped to the start of play; the clock and level stay.
    void rebuild(std::optional<uint32_t> number);
    bool load_map(std::string& error);
    void show_game();
    // At start-up: as the player left it last time, or zoomed to the screen.
    void show_main_window();
    void open_start_dialog();
    void autosave_if_new_year(int32_t year_before);
    // The written autosave's outcome, on the window thread.
    void autosave_finished();
    void tell_autosave_failure(const std::string& error);
    // The group player 1 leads, if any.
    const Group* leading_group() const;
    // The end of the game, tested on the first country.
    void check_end();
    // The editor has closed ('edcl'): the end test, and the start dialog
    // when nobody leads any group.
    void editor_closed();
    void set_progress(const QString& text);
    void let_paint();
    bool paint_due() const;

    std::optional<uint32_t> seed_;
    QPointer<QMessageBox> progress_alert_;
    qint64 last_paint_ms_ = 0;
    bool in_pulse_ = false;
    int clock_holds_ = 0;
    bool autosave_failure_told_ = false;
    // The yearly autosave is packed and written by a worker from a snapshot
    // of the game taken on the window thread; one at a time.
    struct AutosaveOutcome {
        bool written = false;
        std::string error;
        std::unique_ptr<GameSnapshot> snapshot;  // handed back, for its room
    };
    std::future<AutosaveOutcome> autosave_;
    std::unique_ptr<GameSnapshot> spare_snapshot_;
    // The replay under way, and its bar under the map.
    std::unique_ptr<ReplaySession> replay_;
    // The network game under way, if any.
    std::unique_ptr<NetSession> net_;
    void begin_network_game();
    void network_welcomed();
    void network_started();
    void network_stopped(const QString& reason);
    // Refuses, with an alert, what would replace the game of a network game.
    bool refused_in_network_game();
    QString token_path(const std::string& address, uint16_t port) const;
    QPointer<ReplayBar> replay_bar_;
    void end_replay();
};

}  // namespace kestrova
