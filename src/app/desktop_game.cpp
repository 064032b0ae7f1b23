#include "app/desktop_game.h"

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QMessageBox>
#include <QScreen>
#include <cstdio>

#include "dialogs/choose_window.h"
#include "map/map_view.h"
#include "platform/alerts.h"
#include "platform/image_file.h"
#include "platform/pictures.h"
#include "ui/main_window.h"
#include "world/country.h"

namespace kestrova {

namespace {
// Start-up lets the progress alert paint this often, no more.
constexpr qint64 kPaintEveryMs = 30;
}  // namespace

DesktopGame::DesktopGame(std::optional<uint32_t> seed) : seed_(seed) {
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

void DesktopGame::let_paint() {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - last_paint_ms_ < kPaintEveryMs) return;
    last_paint_ms_ = now;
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
        char text[64];
        std::snprintf(text, sizeof text, "Finding bounds on line #%g", double(row));
        if (progress_alert_) progress_alert_->setText(text);
        let_paint();
    });
    const std::string missing = countries_without_pixels(world);
    if (!missing.empty()) {
        delete progress_alert_.data();
        alert("The world map cannot be used, so the game cannot start:\n" +
                  today.data_path("frontier.tif") + " has no pixel for the countries " + missing +
                  ". It must be the game's 8-bit grey frontier raster.",
              {"Quit"});
        return false;
    }

    main_window = std::make_unique<MainWindow>(desktop, *raster);
    main_window->quit_request = [this] {
        if (QuitRequested() && on_quit) on_quit();
    };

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

    choose_window = new ChooseWindow(desktop);
    choose_window->show();

    sound.PlaySoundFile(today, "startup.aiff");
    return true;
}

void DesktopGame::clock_pulse() {
    // An end-of-game alert runs a nested event loop inside a step: the timer
    // must not start another step meanwhile.
    if (in_pulse_) return;
    in_pulse_ = true;
    running.Pulse();
    in_pulse_ = false;
}

bool DesktopGame::QuitRequested() {
    const int answer =
        alert("Hey you! Not so fast! Don't you even wish to Save Game before quitting?",
              {"Cancel", "Quit", "Save"}, 0);
    if (answer == 1) return true;
    if (answer == 2) alert("In fact, you cannot save", {"Yurgl?"});
    return false;
}

}  // namespace kestrova
