#include "desktop/desktop_game.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextCursor>
#include <chrono>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "desktop/replay_session.h"
#include "dialogs/amount_field.h"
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
#include "platform/alerts.h"
#include "platform/image_file.h"
#include "platform/pictures.h"
#include "platform/saved_games.h"
#include "platform/settings.h"
#include "platform/wording_text.h"
#include "simulation/command.h"
#include "simulation/replay.h"
#include "ui/alert_list.h"
#include "ui/info_view.h"
#include "ui/main_window.h"
#include "ui/replay_bar.h"
#include "world/build_id.h"
#include "world/country.h"
#include "world/country_search.h"
#include "world/game_archive.h"
#include "world/group.h"
#include "world/message_codes.h"

namespace kestrova {

namespace {
// Start-up lets the progress alert paint this often, no more.
constexpr qint64 kPaintEveryMs = 30;

// The game's own dialogs and editors; any other top-level widget (a file
// panel's completion list, a menu, a tooltip) belongs to Qt.
bool game_window(QWidget* w) {
    return dynamic_cast<ChooseWindow*>(w) || dynamic_cast<SendWindow*>(w) ||
           dynamic_cast<BuyWindow*>(w) || dynamic_cast<OrderWindow*>(w) ||
           dynamic_cast<SpeedWindow*>(w) || dynamic_cast<ColorWindow*>(w) ||
           dynamic_cast<EditWindow*>(w) || dynamic_cast<EditGrpWindow*>(w) ||
           dynamic_cast<EditPolWindow*>(w) || dynamic_cast<HostDialog*>(w) ||
           dynamic_cast<JoinDialog*>(w);
}

// A game in play opens on the largest country player 1 leads.
void centre_on_leader(const World& world, MainWindow* window) {
    const day& today = world.today;
    if (!window || today.playing != 1) return;
    if (const auto g = group_led_by(world, 1))
        if (const auto c = most_populous_country(world, *g))
            window->map_view().centre_on_country(*c);
}

// Holds the clock for as long as it lives.
class ClockHold {
public:
    explicit ClockHold(int& holds) : holds_(holds) { ++holds_; }
    ~ClockHold() { --holds_; }
    ClockHold(const ClockHold&) = delete;
    ClockHold& operator=(const ClockHold&) = delete;

private:
    int& holds_;
};

// A long game makes large passing buffers (a save's packed parts, a chart's
// paths, a loaded file). glibc's allocator raises its mmap threshold past
// each one freed, after which such buffers come from the heap and their
// pages stay with the process: a fixed threshold gives them back at once.
void give_large_blocks_back() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace

DesktopGame::DesktopGame(std::optional<uint32_t> seed) : seed_(seed) {
    give_large_blocks_back();
    desktop.application = this;
    connect(&clock, &QTimer::timeout, this, [this] { clock_pulse(); });
}

DesktopGame::~DesktopGame() {
    clock.stop();
    delete lobby_window.data();
    net_.reset();
    desktop.network_door = nullptr;
    end_replay();
    // The autosave's worker reads none of the world, but must not outlive
    // what it reports to.
    if (autosave_.valid()) autosave_.wait();
    delete choose_window.data();
    main_window.reset();
    world.today.services = nullptr;
}

void DesktopGame::set_progress(const QString& text) {
    if (progress_alert_) progress_alert_->setText(text);
    let_paint();
}

bool DesktopGame::paint_due() const {
    return QDateTime::currentMSecsSinceEpoch() - last_paint_ms_ >= kPaintEveryMs;
}

void DesktopGame::let_paint() {
    if (!paint_due()) return;
    last_paint_ms_ = QDateTime::currentMSecsSinceEpoch();
    // Paints and timers only: a click must not reach a half-built game.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool DesktopGame::load_map(std::string& error) {
    day& today = world.today;
    const std::string frontier_path = today.data_path("frontier.tif");
    const std::string bump_path = today.data_path("bump.tif");
    auto frontier = load_grey_raster(frontier_path, today.map_width, today.map_height, error);
    if (!frontier) return false;
    auto bump = load_grey_raster(bump_path, today.map_width, today.map_height, error);
    if (!bump) return false;
    raster = std::make_unique<MapRaster>(today.map_width, today.map_height,
                                         std::move(frontier->pixels), std::move(bump->pixels));
    desktop.raster = raster.get();
    return true;
}

bool DesktopGame::start() {
    day& today = world.today;
    today.app_dir();
    game_start.build(seed_);
    desktop.load_flags();

    progress_alert_ = new QMessageBox(
        QMessageBox::Information, QString(),
        QCoreApplication::translate("DesktopGame", "Startup process... please wait."));
    progress_alert_->setTextFormat(Qt::PlainText);
    // Its button only closes it.
    progress_alert_->addButton(QCoreApplication::translate("DesktopGame", "Crash it!"),
                               QMessageBox::AcceptRole);
    progress_alert_->setAttribute(Qt::WA_DeleteOnClose);
    progress_alert_->setModal(false);
    progress_alert_->show();
    last_paint_ms_ = 0;
    let_paint();

    desktop.background = load_bmp(today, "back_pattern.tif");

    std::string error;
    if (!load_map(error)) {
        delete progress_alert_.data();
        alert(QCoreApplication::translate(
                  "DesktopGame", "The world map cannot be read, so the game cannot start:\n%1")
                  .arg(QString::fromStdString(error))
                  .toStdString(),
              {QCoreApplication::translate("DesktopGame", "Quit").toStdString()});
        return false;
    }
    game_start.scan(*raster, [this](int row) {
        // The box shows only what it paints: its text changes when it is
        // about to paint, not on each of the 739 rows (each change lays the
        // box out again).
        if (!paint_due()) return;
        set_progress(
            QCoreApplication::translate("DesktopGame", "Finding bounds on line #%1").arg(row));
    });
    if (const std::string fault = map_fault(*raster, world); !fault.empty()) {
        delete progress_alert_.data();
        alert(QCoreApplication::translate("DesktopGame",
                                          "The world map cannot be used, so the game cannot "
                                          "start:\n%1 %2. It must be the game's 8-bit grey "
                                          "frontier raster.")
                  .arg(QString::fromStdString(today.data_path("frontier.tif")),
                       QString::fromStdString(fault))
                  .toStdString(),
              {QCoreApplication::translate("DesktopGame", "Quit").toStdString()});
        return false;
    }

    main_window = std::make_unique<MainWindow>(desktop, *raster);
    main_window->quit_request = [this] {
        if (!QuitRequested()) return;
        // The window as the player leaves it, for the next run.
        Settings settings;
        main_window->remember_layout(settings);
        // An autosave half written would be lost with the process.
        wait_for_autosave();
        main_window->quitting = true;
        if (on_quit) on_quit();
    };
    main_window->new_game = [this] { new_game(); };
    main_window->watch_request = [this] { watch(); };
    main_window->replay_request = [this](const std::string& path) { replay_file(path); };
    main_window->host_network_request = [this] { open_host_dialog(); };
    main_window->join_network_request = [this] { open_join_dialog(); };
    main_window->leave_network_request = [this] { leave_network_game(); };

    set_progress(
        QCoreApplication::translate("DesktopGame", "Warping countries' data from 1970 to 2066..."));
    game_start.warp([this](int) { let_paint(); });
    delete progress_alert_.data();
    // The start's own line is in the log while the player chooses a side.
    drain_history_into_chronicle(world.today);
    capture_start(world);

    main_window->setWindowTitle(main_window_title(world));
    desktop.services.set_window(WindowId::main_window, main_window.get());
    show_main_window();

    clock.start(ClockSettings::pulse_ms);

    open_start_dialog();

    sound.PlaySoundFile(today, "startup.aiff");
    return true;
}

void DesktopGame::show_main_window() {
    const Settings settings;
    main_window->apply_settings(settings);
    const auto frame = settings.window_frame();
    if (frame) {
        main_window->setGeometry(*frame);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Zoomed to fit the screen; a desktop without a window manager does
        // not maximise, so the frame is set to the screen's free area first.
        main_window->setGeometry(screen->availableGeometry());
    }
    if (!frame || settings.window_maximized())
        main_window->showMaximized();
    else
        main_window->show();
    main_window->map_view().MultiplyAll();
    // The zoom fits the laid-out map, or is dropped.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (const auto zoom = settings.zoom())
        main_window->map_view().restore_zoom(
            {zoom->scale, QPointF(zoom->centre_x, zoom->centre_y), zoom->fitted});
}

void DesktopGame::open_start_dialog() {
    delete choose_window.data();
    choose_window = new ChooseWindow(desktop);
    choose_window->on_number = [this](uint32_t number) { renumber(number); };
    // Later: watching closes the dialog whose button asked for it.
    choose_window->on_watch = [this] {
        QMetaObject::invokeMethod(
            this, [this] { watch(); }, Qt::QueuedConnection);
    };
    choose_window->on_host = [this] { open_host_dialog(); };
    choose_window->on_join = [this] { open_join_dialog(); };
    // It goes once the player's choice has started the game (or a load or a
    // new game closed it, with nobody playing yet).
    connect(choose_window, &QObject::destroyed, this,
            [this] { centre_on_leader(world, main_window.get()); });
    choose_window->show();
}

void DesktopGame::clock_pulse() {
    // An end-of-game alert runs a nested event loop inside a step: the timer
    // must not start another step meanwhile.
    // Nor while a load shows what it found: the loaded game waits for the
    // player.
    // A replay plays its days at its own pace, whatever the clock says.
    if (in_pulse_ || clock_holds_ > 0 || replay_) return;
    in_pulse_ = true;
    const int32_t year_before = world.today.year;
    // A network game's days are the lockstep's to play.
    if (net_)
        net_->pulse();
    else
        running.Pulse();
    autosave_if_new_year(year_before);
    in_pulse_ = false;
}

void DesktopGame::autosave_if_new_year(int32_t year_before) {
    const day& today = world.today;
    if (!desktop.autosave || today.playing != 1 || today.year <= year_before || !main_window)
        return;
    if (autosave_.valid()) {
        if (autosave_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            // A slow disk: the year before is still being written, and the
            // next new year saves again.
            std::fprintf(stderr,
                         "kestrova: autosave of %d skipped: the one before is still being "
                         "written\n",
                         int(today.year));
            return;
        }
        autosave_finished();
    }
    // Only the snapshot is taken here, on the window thread (into the room
    // of the one before); archiving, packing and writing it is the worker's,
    // which touches nothing else.
    auto snapshot = spare_snapshot_ ? std::move(spare_snapshot_) : std::make_unique<GameSnapshot>();
    snapshot_game(world, *snapshot, &desktop.selection);
    const std::string path = autosave_path(today.year).toStdString();
    autosave_ = std::async(std::launch::async, [this, path, write = autosave_write,
                                                taken = std::move(snapshot)]() mutable {
        AutosaveOutcome outcome;
        // A link or another file in the autosave's place is left alone.
        const auto bytes = check_save_target(path, outcome.error)
                               ? snapshot_bytes(*taken, outcome.error)
                               : std::nullopt;
        outcome.written = bytes && write_file_atomically(path, *bytes, outcome.error, write);
        outcome.snapshot = std::move(taken);
        QMetaObject::invokeMethod(
            this, [this] { autosave_finished(); }, Qt::QueuedConnection);
        return outcome;
    });
}

void DesktopGame::wait_for_autosave() {
    if (!autosave_.valid()) return;
    autosave_.wait();
    autosave_finished();
}

void DesktopGame::autosave_finished() {
    // Told by the worker, or already taken by a wait.
    if (!autosave_.valid() ||
        autosave_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    AutosaveOutcome outcome = autosave_.get();
    spare_snapshot_ = std::move(outcome.snapshot);
    if (outcome.written) {
        prune_autosaves(3);
        autosave_failure_told_ = false;
        return;
    }
    tell_autosave_failure(outcome.error);
}

void DesktopGame::tell_autosave_failure(const std::string& error) {
    std::fprintf(stderr, "kestrova: autosave failed: %s\n", error.c_str());
    // Told once, in a box that does not stop the clock, until an autosave
    // works again.
    if (autosave_failure_told_ || !main_window) return;
    autosave_failure_told_ = true;
    auto* notice = new QMessageBox(
        QMessageBox::Warning, QCoreApplication::translate("DesktopGame", "Autosave failed"),
        QCoreApplication::translate(
            "DesktopGame",
            "The game could not save itself for the new year:\n%1\n\nPlay goes on; save the "
            "game yourself to keep it.")
            .arg(rule_words(error)),
        QMessageBox::Ok, main_window.get());
    notice->setObjectName("autosave_notice");
    notice->setTextFormat(Qt::PlainText);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setWindowModality(Qt::NonModal);
    notice->show();
}

bool DesktopGame::QuitRequested() {
    const int answer =
        alert(QCoreApplication::translate("DesktopGame",
                                          "Hey you! Not so fast! Don't you even wish to Save Game "
                                          "before quitting?")
                  .toStdString(),
              {QCoreApplication::translate("DesktopGame", "Cancel").toStdString(),
               QCoreApplication::translate("DesktopGame", "Quit").toStdString(),
               QCoreApplication::translate("DesktopGame", "Save").toStdString()},
              0);
    if (answer == 1) return true;
    if (answer != 2 || !main_window) return false;
    // Save, then quit; a cancelled panel or a failed save goes back to the game.
    const std::string path = main_window->choose_save_file();
    return !path.empty() && save_to(path);
}

void DesktopGame::MessageReceived(const Message& message) {
    switch (message.what) {
        case code::save_chosen:
            if (const auto path = message.find<std::string>("path")) save_to(*path);
            break;
        case code::load_chosen:
            desktop.state.awaiting_flag_file = 0;
            if (const auto path = message.find<std::string>("refs")) load_from(*path);
            break;
        case code::editor_closed:
            editor_closed();
            break;
        default:
            break;
    }
}

bool DesktopGame::save_to(const std::string& path) {
    // Written first, as the game was when the file was chosen; the name's
    // alert then tells of a file that is there (the clock goes on while it
    // waits for its answer).
    std::string error;
    const auto bytes = check_save_target(path, error)
                           ? save_game_bytes(world, error, &desktop.selection)
                           : std::nullopt;
    if (bytes && write_file_atomically(path, *bytes, error)) {
        alert(QFileInfo(QString::fromStdString(path)).fileName().toStdString(),
              {QCoreApplication::translate("DesktopGame", "Alors?").toStdString()});
        return true;
    }
    alert(QCoreApplication::translate("DesktopGame", "Erreur d'enregistrement\n\n%1")
              .arg(rule_words(error))
              .toStdString(),
          {QCoreApplication::translate("DesktopGame", "oops...").toStdString()});
    return false;
}

void DesktopGame::close_windows() {
    std::vector<QPointer<QWidget>> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && game_window(w)) open.emplace_back(w);
    // Closed at once, not later: an editor's closing steps must be done
    // before the world is replaced.
    for (const QPointer<QWidget>& w : open)
        if (w) delete w.data();
}

bool DesktopGame::load_from(const std::string& path) {
    if (refused_in_network_game()) return false;
    // From the file's check to the last alert the load shows, no clock step:
    // the player sees the loaded game as it was saved.
    const ClockHold hold(clock_holds_);
    std::string error;
    int32_t newer_version = 0;
    // Only a file that will load closes anything.
    auto staged = stage_game_file(path, world, error, &newer_version);
    if (!staged) {
        if (newer_version) error = newer_archive_message(newer_version).toStdString();
        alert(QCoreApplication::translate("DesktopGame", "Erreur de chargement\n\n%1")
                  .arg(rule_words(error))
                  .toStdString(),
              {QCoreApplication::translate("DesktopGame", "oops...").toStdString()});
        return false;
    }
    close_windows();
    end_replay();
    commit_staged_game(std::move(*staged), world, &desktop.selection);
    desktop.local_player = 1;
    day& today = world.today;
    // A game saved in the editor goes on as closing the editor leaves it,
    // but paused.
    if (today.editing == 1) {
        execute(world, {Giver::editor(), LeaveEditor{}});
        execute(world, {Giver::editor(), Pause{}});
    }
    desktop.state.paint_mode = 0;
    desktop.load_flags();
    show_game();
    const Group* leader = leading_group();
    alert(QCoreApplication::translate("DesktopGame", "File name: %1")
                  .arg(QFileInfo(QString::fromStdString(path)).fileName())
                  .toStdString() +
              "\n" +
              QCoreApplication::translate("DesktopGame", "Date: %1")
                  .arg(date_words(today.year, today.month, today.day_of_month))
                  .toStdString() +
              "\n" +
              (leader ? QCoreApplication::translate("DesktopGame", "Playing with: %1")
                            .arg(QString::fromStdString(leader->name))
                      : QCoreApplication::translate("DesktopGame",
                                                    "Nobody plays this game yet: choose a side."))
                  .toStdString(),
          {QCoreApplication::translate("DesktopGame", "Daube").toStdString()});
    check_end();
    return true;
}

const Group* DesktopGame::leading_group() const {
    const auto g = group_led_by(world, 1);
    return g ? world.groups[*g].get() : nullptr;
}

void DesktopGame::check_end() {
    // An order, so that a replay ends the game on the same day.
    execute(world, {Giver::editor(), JudgeEnd{}});
}

void DesktopGame::editor_closed() {
    if (!main_window) return;
    // Recolouring groups is editing: the colour dialog goes with the editor.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* colours = dynamic_cast<ColorWindow*>(w)) colours->close();
    // A network game's end is judged on every machine, through the host.
    if (net_) {
        alert_refusal(desktop.order({Giver::editor(), JudgeEnd{}}));
        return;
    }
    // Painting or deleting groups may have left the world to one group; the
    // clock waits while the end alert does.
    {
        const ClockHold hold(clock_holds_);
        check_end();
    }
    if (leading_group()) return;
    // The player's group is gone: the game waits for a new choice.
    execute(world, {desktop_player, AwaitStart{}});
    main_window->setWindowTitle(main_window_title(world));
    if (!choose_window) open_start_dialog();
}

bool DesktopGame::replay_file(const std::string& path) {
    if (refused_in_network_game()) return false;
    const auto text = [](const char* source) {
        return QCoreApplication::translate("DesktopGame", source).toStdString();
    };
    std::vector<uint8_t> bytes;
    std::string error;
    if (!read_file_capped(path, max_save_file_bytes, bytes, error)) {
        alert(text(QT_TRANSLATE_NOOP("DesktopGame", "This game cannot be replayed:")) + "\n\n" +
                  error,
              {text(QT_TRANSLATE_NOOP("DesktopGame", "OK"))});
        return false;
    }
    const std::shared_ptr<const World> saved = saved_game_world(bytes, world, error);
    if (!saved) {
        alert(text(QT_TRANSLATE_NOOP("DesktopGame", "This game cannot be replayed:")) + "\n\n" +
                  error,
              {text(QT_TRANSLATE_NOOP("DesktopGame", "OK"))});
        return false;
    }
    Recording recording = recording_of(*saved);
    if (const std::string why = unplayable(recording); !why.empty()) {
        alert(
            text(QT_TRANSLATE_NOOP("DesktopGame", "This game cannot be replayed:")) + "\n\n" + why,
            {text(QT_TRANSLATE_NOOP("DesktopGame", "OK"))});
        return false;
    }
    // An older save's record begins at its load: it holds no day to play.
    if (recording.start->day_count >= recording.last_day && recording.orders.empty()) {
        alert(text(QT_TRANSLATE_NOOP(
                  "DesktopGame",
                  "This game's record begins where it was saved (an older Kestrova saved it): "
                  "there is nothing to replay.")),
              {text(QT_TRANSLATE_NOOP("DesktopGame", "OK"))});
        return false;
    }
    // Other rules may play the same orders otherwise: the replay says where.
    if (recording.version != build_id() &&
        alert(
            QCoreApplication::translate("DesktopGame",
                                        "This game was recorded by Kestrova %1; this is %2. "
                                        "Its replay may differ.")
                .arg(QString::fromStdString(recording.version), QString::fromStdString(build_id()))
                .toStdString(),
            {text(QT_TRANSLATE_NOOP("DesktopGame", "Cancel")),
             text(QT_TRANSLATE_NOOP("DesktopGame", "Replay"))},
            0) != 1)
        return false;
    return replay(std::move(recording), saved);
}

bool DesktopGame::replay(Recording recording, std::shared_ptr<const World> saved) {
    close_windows();
    end_replay();
    if (!main_window) return false;
    desktop.local_player = 1;
    auto* bar = new ReplayBar;
    replay_bar_ = bar;
    replay_ = std::make_unique<ReplaySession>(world, *bar);
    replay_->on_restart = [this](bool again) {
        // As a load: the window's own state (its layout) stays.
        AlertList& alerts = main_window->alert_list();
        const uint8_t followed = alerts.followed_group();
        desktop.state.paint_mode = 0;
        desktop.load_flags();
        main_window->sync_menus();
        // The same game on another day: the alerts go on following whom
        // they followed, not whoever is strongest on the day landed on.
        if (again) alerts.keep_following(followed);
        main_window->map_view().MultiplyAll();
        main_window->map_view().ShowSelect();
    };
    replay_->on_seeking = [this](bool seeking) { desktop.services.quiet = seeking; };
    replay_->on_moved = [this] {
        desktop.services.post_message(WindowId::main_window, Message(code::draw_info));
        // The replayed orders change who plays: the title follows.
        main_window->setWindowTitle(QCoreApplication::translate("DesktopGame", "%1 - replay")
                                        .arg(main_window_title(world)));
    };
    std::string error;
    if (!replay_->begin(std::move(recording), std::move(saved), error)) {
        end_replay();
        alert(QCoreApplication::translate("DesktopGame", "This game cannot be replayed:")
                      .toStdString() +
                  "\n\n" + rule_words(error).toStdString(),
              {QCoreApplication::translate("DesktopGame", "OK").toStdString()});
        show_game();
        return false;
    }
    desktop.door_open = false;
    main_window->set_replay_bar(bar);
    connect(bar, &ReplayBar::take_over_requested, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { take_over(); }, Qt::QueuedConnection);
    });
    replay_->on_moved();
    replay_->play();
    return true;
}

void DesktopGame::take_over() {
    if (!replay_) return;
    replay_->finish_seek();
    end_replay();
    // The world the replay reached is played on from here, its seats as the
    // record left them; its record goes on from this day.
    show_game();
}

void DesktopGame::end_replay() {
    if (!replay_ && !replay_bar_) return;
    replay_.reset();
    desktop.services.quiet = false;
    desktop.door_open = true;
    if (main_window) main_window->set_replay_bar(nullptr);
    delete replay_bar_.data();
}

bool DesktopGame::watch() {
    if (refused_in_network_game()) return false;
    const auto text = [](const char* source) {
        return QCoreApplication::translate("DesktopGame", source).toStdString();
    };
    day& today = world.today;
    if (watched_game(world)) return true;
    if (today.editing == 1) {
        alert(
            text(QT_TRANSLATE_NOOP(
                "DesktopGame", "Close the editor first: a game in the editor cannot be watched.")),
            {text(QT_TRANSLATE_NOOP("DesktopGame", "OK"))});
        return false;
    }
    // Nobody has chosen a side yet: the start dialog is waiting.
    const bool waiting = today.playing != 1;
    if (waiting && !choose_window) {
        alert(text(QT_TRANSLATE_NOOP(
                  "DesktopGame",
                  "This game is over. Start a new game or load one to watch the computer "
                  "play it.")),
              {text(QT_TRANSLATE_NOOP("DesktopGame", "OK"))});
        return false;
    }
    if (!waiting && leading_group() &&
        alert(text(QT_TRANSLATE_NOOP(
                  "DesktopGame",
                  "Leave your group to the computer and watch the game go on without you?")),
              {text(QT_TRANSLATE_NOOP("DesktopGame", "Cancel")),
               text(QT_TRANSLATE_NOOP("DesktopGame", "Watch"))},
              0) != 1)
        return false;
    // The dialogs that give orders go; so does the start dialog.
    close_windows();
    // One order: every group to the computer, the clock running.
    alert_refusal(execute(world, {desktop_player, StartWatching{}}));
    if (main_window) {
        main_window->setWindowTitle(main_window_title(world));
        main_window->map_view().DrawAll();
        main_window->info_view().UpdateCountryInfo();
    }
    return watched_game(world);
}

void DesktopGame::new_game() {
    if (refused_in_network_game()) return;
    close_windows();
    end_replay();
    // The new game's random numbers run on from the last one's: it has no
    // number until the player gives it one in the start dialog.
    const GameRng::State numbers = world.rng.state();
    rebuild(std::nullopt);
    world.rng.set_state(numbers);
    world.game_number = 0;
    capture_start(world);
    show_game();
}

void DesktopGame::renumber(uint32_t number) {
    const uint8_t chosen = desktop.selection.selected_group;
    rebuild(number);
    desktop.selection.selected_group = chosen;
    execute(world, {desktop_player, AwaitStart{}});
    if (!main_window) return;
    // The views show the game built again, not the one it replaced.
    main_window->map_view().MultiplyAll();
    main_window->info_view().UpdateCountryInfo();
    main_window->setWindowTitle(main_window_title(world));
}

void DesktopGame::rebuild(std::optional<uint32_t> number) {
    day& today = world.today;
    // The player's clock and difficulty carry over into the new game.
    const ClockSettings kept = today.clock_settings();
    game_start.build(number);
    today.clock_settings() = kept;
    desktop.state = DesktopState{};
    desktop.selection = Selection{};
    // A network game's seat goes with its game.
    desktop.local_player = 1;
    desktop.load_flags();
    game_start.warp();
    drain_history_into_chronicle(today);
    capture_start(world);
    if (main_window) {
        // The new day knows nothing of the window: lay it out again.
        main_window->FrameResized(main_window->width(), main_window->height());
    }
}

void DesktopGame::show_game() {
    if (!main_window) return;
    main_window->sync_menus();
    main_window->map_view().MultiplyAll();
    main_window->map_view().ShowSelect();
    main_window->info_view().UpdateCountryInfo();
    const Group* leader = leading_group();
    // A game nobody plays, because it never began, was saved without a
    // player or was being watched, waits for its leader.
    if (!leader) execute(world, {desktop_player, AwaitStart{}});
    main_window->setWindowTitle(main_window_title(world));
    if (leader) centre_on_leader(world, main_window.get());
    if (!leader && !choose_window) open_start_dialog();
}

bool DesktopGame::refused_in_network_game() {
    if (!net_) return false;
    alert(QCoreApplication::translate("DesktopGame",
                                      "This is a network game: leave it first (Game > Leave "
                                      "Network Game).")
              .toStdString(),
          {QCoreApplication::translate("DesktopGame", "OK").toStdString()});
    return true;
}

void DesktopGame::open_host_dialog() {
    if (net_ || !main_window) return;
    if (host_dialog) {
        host_dialog->raise();
        return;
    }
    // Over the start dialog while it waits, which keeps the rest modal.
    QWidget* over = choose_window ? static_cast<QWidget*>(choose_window.data()) : main_window.get();
    host_dialog = new HostDialog(desktop, over);
    host_dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(host_dialog, &QDialog::accepted, this, [this, dialog = host_dialog] {
        if (!dialog) return;
        if (const auto settings = dialog->settings()) {
            const NetSession::HostSettings s = *settings;
            QMetaObject::invokeMethod(
                this, [this, s] { host_network_game(s); }, Qt::QueuedConnection);
        }
    });
    host_dialog->open();
}

void DesktopGame::open_join_dialog() {
    if (net_ || !main_window) return;
    if (join_dialog) {
        join_dialog->raise();
        return;
    }
    QWidget* over = choose_window ? static_cast<QWidget*>(choose_window.data()) : main_window.get();
    join_dialog = new JoinDialog(over);
    join_dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(join_dialog, &QDialog::accepted, this, [this, dialog = join_dialog] {
        if (!dialog) return;
        if (const auto settings = dialog->settings()) {
            const NetSession::JoinSettings s = *settings;
            QMetaObject::invokeMethod(
                this, [this, s] { join_network_game(s); }, Qt::QueuedConnection);
        }
    });
    join_dialog->open();
}

QString DesktopGame::token_path(const std::string& address, uint16_t port) const {
    QString name;
    for (const QChar c : QString::fromStdString(address))
        name += c.isLetterOrNumber() || c == '.' ? c : QChar('_');
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/network-seats/" +
           name + "-" + QString::number(port) + ".token";
}

void DesktopGame::begin_network_game() {
    NetSession* s = net_.get();
    desktop.network_door = [this](const Order& order) {
        return net_ ? net_->order(order) : CommandResult{Refusal::door_shut};
    };
    connect(s, &NetSession::welcomed, this, [this] { network_welcomed(); });
    connect(s, &NetSession::game_started, this, [this] { network_started(); });
    // Who leads what follows the host's orders: the title goes with them.
    connect(s, &NetSession::days_played, this, [this] {
        if (!main_window) return;
        const QString title = main_window_title(world, desktop.local_player);
        if (main_window->windowTitle() != title) {
            main_window->setWindowTitle(title);
            main_window->sync_menus();
        }
    });
    connect(s, &NetSession::stopped, this, [this](const QString& reason) {
        // Told once the session's own handler has returned.
        QMetaObject::invokeMethod(
            this, [this, reason] { network_stopped(reason); }, Qt::QueuedConnection);
    });
    auto* bar = new NetworkBar(*s);
    network_bar = bar;
    if (main_window) main_window->set_network_bar(bar);
}

bool DesktopGame::host_network_game(const NetSession::HostSettings& settings) {
    if (net_ || !main_window) return false;
    close_windows();
    end_replay();
    net_ = std::make_unique<NetSession>(world, [] { return false; });
    std::string error;
    if (!net_->host(settings, error)) {
        net_.reset();
        alert(QCoreApplication::translate("DesktopGame", "The game cannot be hosted: %1")
                  .arg(QString::fromStdString(error))
                  .toStdString(),
              {QCoreApplication::translate("DesktopGame", "OK").toStdString()});
        return false;
    }
    desktop.local_player = net_->own_player();
    begin_network_game();
    lobby_window = new LobbyWindow(desktop, *net_);
    lobby_window->show();
    main_window->setWindowTitle(main_window_title(world, desktop.local_player));
    return true;
}

bool DesktopGame::join_network_game(NetSession::JoinSettings settings) {
    if (net_ || !main_window) return false;
    close_windows();
    end_replay();
    const QString path = token_path(settings.address, settings.port);
    std::vector<uint8_t> bytes;
    std::string error;
    if (!settings.token && QFileInfo(path).isFile() &&
        read_file_capped(path.toStdString(), net::token_bytes, bytes, error) &&
        bytes.size() == net::token_bytes) {
        net::Token token{};
        std::copy(bytes.begin(), bytes.end(), token.begin());
        settings.token = token;
    }
    net_ = std::make_unique<NetSession>(world, [] { return false; });
    begin_network_game();
    connect(net_.get(), &NetSession::welcomed, this, [this, path] {
        // Kept for coming back into this seat after a drop or a quit.
        const auto token = net_ ? net_->token() : std::nullopt;
        std::string why;
        // The token is the seat's key: readable by this user alone.
        if (token && (!QDir().mkpath(QFileInfo(path).absolutePath()) ||
                      !write_private_file(path.toStdString(), *token, why)))
            std::fprintf(stderr, "kestrova: cannot keep the seat's token: %s\n", why.c_str());
    });
    net_->join(settings);
    return true;
}

void DesktopGame::network_welcomed() {
    if (!net_ || !main_window) return;
    close_windows();
    desktop.local_player = net_->own_player();
    desktop.state = DesktopState{};
    desktop.selection = Selection{};
    desktop.load_flags();
    // The window's own state starts afresh: lay it out again.
    main_window->FrameResized(main_window->width(), main_window->height());
    main_window->sync_menus();
    main_window->map_view().MultiplyAll();
    main_window->map_view().ShowSelect();
    main_window->info_view().UpdateCountryInfo();
    main_window->setWindowTitle(main_window_title(world, desktop.local_player));
    // Back into a game under way, or into the lobby.
    if (net_->started())
        network_started();
    else if (!lobby_window) {
        lobby_window = new LobbyWindow(desktop, *net_);
        lobby_window->show();
    }
}

void DesktopGame::network_started() {
    if (!main_window || !net_) return;
    main_window->sync_menus();
    main_window->map_view().DrawAll();
    main_window->info_view().UpdateCountryInfo();
    main_window->setWindowTitle(main_window_title(world, desktop.local_player));
    if (const auto g = group_led_by(world, desktop.local_player))
        if (const auto c = most_populous_country(world, *g))
            main_window->map_view().centre_on_country(*c);
}

void DesktopGame::network_stopped(const QString& reason) {
    if (!net_) return;
    delete lobby_window.data();
    net_.reset();
    desktop.network_door = nullptr;
    if (main_window) main_window->set_network_bar(nullptr);
    delete network_bar.data();
    // The game stays here as it stood, paused: it may be saved and hosted again.
    if (world.today.paused == 0) execute(world, {Giver::editor(), Pause{}});
    if (main_window) {
        main_window->sync_menus();
        main_window->setWindowTitle(main_window_title(world, desktop.local_player));
    }
    alert(reason.toStdString(), {QCoreApplication::translate("DesktopGame", "OK").toStdString()});
}

void DesktopGame::leave_network_game() {
    if (net_) net_->leave();
}

}  // namespace kestrova
