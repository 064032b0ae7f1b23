#include "desktop/main_application.h"

#include "desktop/desktop_game.h"

namespace kestrova {

MainApplication::MainApplication(int& argc, char** argv, std::optional<uint32_t> seed)
    : QApplication(argc, argv), game_(std::make_unique<DesktopGame>(seed)) {
    setApplicationName("kestrova");
    // No display name: the desktop would add " — Kestrova" to every title,
    // cutting short the dialogs' own ("Set game s...").
    setDesktopFileName("kestrova");
    // The game asks before it quits; closing a window never ends it alone.
    setQuitOnLastWindowClosed(false);
    game_->on_quit = [] { QCoreApplication::quit(); };
}

MainApplication::~MainApplication() = default;

int MainApplication::run() {
    if (!game_->start()) return 1;
    return exec();
}

}  // namespace kestrova
