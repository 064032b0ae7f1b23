#include "app/desktop_game.h"

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <cstdio>

#include "dialogs/choose_window.h"
#include "map/map_view.h"
#include "platform/alerts.h"
#include "platform/image_file.h"
#include "platform/pictures.h"
#include "platform/saved_games.h"
#include "ui/history_view.h"
#include "ui/info_view.h"
#include "ui/main_window.h"
#include "world/country.h"
#include "world/game_archive.h"
#include "world/group.h"

namespace kestrova {

namespace {
// Start-up lets the progress alert paint this often, no more.
constexpr qint64 kPaintEveryMs = 30;
}  // namespace

DesktopGame::DesktopGame(std::optional<uint32_t> seed) : seed_(seed) {
    desktop.application = this;
    connect(&clock, &QTimer::timeout, this, [this] { clock_pulse(); });
}

DesktopGame::~DesktopGame() {
    clock.stop();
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

    progress_alert_ =
        new QMessageBox(QMessageBox::Information, QString(), "Startup process... please wait.");
    progress_alert_->setTextFormat(Qt::PlainText);
    // Its button only closes it.
    progress_alert_->addButton("Crash it!", QMessageBox::AcceptRole);
    progress_alert_->setAttribute(Qt::WA_DeleteOnClose);
    progress_alert_->setModal(false);
    progress_alert_->show();
    last_paint_ms_ = 0;
    let_paint();

    desktop.background = load_bmp(today, "back_pattern.tif");

    std::string error;
    if (!load_map(error)) {
        delete progress_alert_.data();
        alert("The world map cannot be read, so the game cannot start:\n" + error, {"Quit"});
        return false;
    }
    game_start.scan(*raster, [this](int row) {
        // The box shows only what it paints: its text changes when it is
        // about to paint, not on each of the 739 rows (each change lays the
        // box out again).
        if (!paint_due()) return;
        char text[64];
        std::snprintf(text, sizeof text, "Finding bounds on line #%g", double(row));
        set_progress(text);
    });
    if (const std::string fault = map_fault(*raster, world); !fault.empty()) {
        delete progress_alert_.data();
        alert("The world map cannot be used, so the game cannot start:\n" +
                  today.data_path("frontier.tif") + " " + fault +
                  ". It must be the game's 8-bit grey frontier raster.",
              {"Quit"});
        return false;
    }

    main_window = std::make_unique<MainWindow>(desktop, *raster);
    main_window->quit_request = [this] {
        if (QuitRequested() && on_quit) on_quit();
    };
    main_window->new_game = [this] { new_game(); };

    set_progress("Warping countries' data from 1970 to 2066...");
    game_start.warp([this](int) { let_paint(); });
    delete progress_alert_.data();

    main_window->setWindowTitle("Kestrova");
    desktop.services.set_window(WindowId::main_window, main_window.get());
    // Zoomed to fit the screen; a desktop without a window manager does not
    // maximise, so the frame is set to the screen's free area first.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        main_window->setGeometry(screen->availableGeometry());
    main_window->showMaximized();
    main_window->map_view().MultiplyAll();

    clock.start(500);

    open_start_dialog();

    sound.PlaySoundFile(today, "startup.aiff");
    return true;
}

void DesktopGame::open_start_dialog() {
    delete choose_window.data();
    choose_window = new ChooseWindow(desktop);
    choose_window->show();
}

void DesktopGame::clock_pulse() {
    // An end-of-game alert runs a nested event loop inside a step: the timer
    // must not start another step meanwhile.
    if (in_pulse_) return;
    in_pulse_ = true;
    const int32_t year_before = world.today.year;
    running.Pulse();
    autosave_if_new_year(year_before);
    in_pulse_ = false;
}

void DesktopGame::autosave_if_new_year(int32_t year_before) {
    const day& today = world.today;
    if (!desktop.autosave || today.playing != 1 || today.year <= year_before || !main_window)
        return;
    std::string error;
    const std::string path = autosave_path(today.year).toStdString();
    if (save_game_file(path, world, log_text(), error))
        prune_autosaves(3);
    else
        std::fprintf(stderr, "kestrova: autosave failed: %s\n", error.c_str());
}

std::string DesktopGame::log_text() const {
    return main_window ? main_window->history_view().toPlainText().toStdString() : std::string();
}

bool DesktopGame::QuitRequested() {
    const int answer =
        alert("Hey you! Not so fast! Don't you even wish to Save Game before quitting?",
              {"Cancel", "Quit", "Save"}, 0);
    if (answer == 1) return true;
    if (answer != 2 || !main_window) return false;
    // Save, then quit; a cancelled panel or a failed save goes back to the game.
    const std::string path = main_window->choose_save_file();
    return !path.empty() && save_to(path);
}

void DesktopGame::MessageReceived(const Message& message) {
    switch (message.what) {
        case four_cc("SAVE"):
            if (const auto path = message.find<std::string>("path")) save_to(*path);
            break;
        case four_cc("_RRC"):
            world.today.awaiting_flag_file = 0;
            if (const auto path = message.find<std::string>("refs")) load_from(*path);
            break;
        default:
            break;
    }
}

bool DesktopGame::save_to(const std::string& path) {
    // The game as it was when the file was chosen: the clock goes on while
    // the alert waits for its answer.
    std::string error;
    const auto bytes = save_game_bytes(world, log_text(), error);
    alert(QFileInfo(QString::fromStdString(path)).fileName().toStdString(), {"Alors?"});
    if (bytes && write_file_atomically(path, *bytes, error)) return true;
    alert("Erreur d'enregistrement\n\n" + error, {"oops..."});
    return false;
}

void DesktopGame::close_windows() {
    std::vector<QPointer<QWidget>> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main_window.get() && !qobject_cast<QFileDialog*>(w) && !qobject_cast<QMenu*>(w) &&
            w->isVisible())
            open.emplace_back(w);
    // Closed at once, not later: an editor's closing steps must be done
    // before the world is replaced.
    for (const QPointer<QWidget>& w : open)
        if (w) delete w.data();
}

bool DesktopGame::load_from(const std::string& path) {
    const bool choosing = bool(choose_window);
    close_windows();
    std::string log, error;
    if (!load_game_file(path, world, log, error)) {
        alert("Erreur de chargement\n\n" + error, {"oops..."});
        if (choosing) open_start_dialog();
        return false;
    }
    day& today = world.today;
    // A game saved in the editor goes on as closing the editor leaves it,
    // but paused.
    if (today.editing == 1) {
        today.editing = 0;
        today.playing = 1;
        today.paused = 1;
    }
    today.paint_mode = 0;
    desktop.load_flags();
    if (main_window) main_window->history_view().setPlainText(QString::fromStdString(log));
    show_game();
    alert("File name: " + QFileInfo(QString::fromStdString(path)).fileName().toStdString() +
              "\nName: " + (world.countries[100] ? world.countries[100]->name : std::string()),
          {"Daube"});
    return true;
}

void DesktopGame::new_game() {
    close_windows();
    day& today = world.today;
    const uint8_t level = today.level, log_resistance = today.log_resistance;
    const int32_t pulses_per_day = today.pulses_per_day;
    const int16_t extra_days_per_step = today.extra_days_per_step;
    const GameRng::State numbers = world.rng.state();
    game_start.build(std::nullopt);
    world.rng.set_state(numbers);
    today.level = level;
    today.log_resistance = log_resistance;
    today.pulses_per_day = pulses_per_day;
    today.extra_days_per_step = extra_days_per_step;
    desktop.load_flags();
    game_start.warp();
    if (main_window) main_window->history_view().clear();
    show_game();
}

void DesktopGame::show_game() {
    if (!main_window) return;
    const day& today = world.today;
    main_window->sync_menus();
    main_window->map_view().MultiplyAll();
    main_window->map_view().ShowSelect();
    main_window->info_view().UpdateCountryInfo();
    const Group* leader = nullptr;
    for (int g = today.first_group; g <= today.last_group && !leader; ++g)
        if (const Group* group = world.groups[size_t(g)].get(); group && group->player == 1)
            leader = group;
    if (leader)
        main_window->setWindowTitle(QString::fromStdString("QV - playing with " + leader->name));
    else
        main_window->setWindowTitle("Kestrova");
    // A game that never began asks for its leader again.
    if (!leader && today.playing == 0) open_start_dialog();
}

}  // namespace kestrova
