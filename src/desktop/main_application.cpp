#include "desktop/main_application.h"

#include <QLocale>

#include "desktop/desktop_game.h"
#include "platform/language.h"
#include "platform/settings.h"

namespace kestrova {

MainApplication::MainApplication(int& argc, char** argv, std::optional<uint32_t> seed)
    : QApplication(argc, argv), game_(nullptr) {
    setApplicationName("kestrova");
    // Before the first window: every text it shows is looked up.
    install_translations(*this, language_to_use(Settings().language(), QLocale().uiLanguages()));
    game_ = std::make_unique<DesktopGame>(seed);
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
