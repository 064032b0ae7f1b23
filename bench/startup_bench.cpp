// Start-up time: from the process's start to the start dialog on screen
// (the start-up sound left out: it plays alongside). Run it on a display,
// or with QT_QPA_PLATFORM=offscreen.
#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "desktop/desktop_game.h"
#include "dialogs/choose_window.h"

namespace {
// Seconds since this process started, from the kernel's record of it.
double process_age() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) fields >> field;  // field 22: start time in ticks after boot
    const double started = std::stod(field) / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9 - started;
}
}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer in_main;
    in_main.start();
    QApplication app(argc, argv);
    kestrova::DesktopGame game;
    if (!game.start()) return 1;
    while (!game.choose_window || !game.choose_window->windowHandle() ||
           !game.choose_window->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    std::printf("start dialog shown %lld ms after main; process age %.0f ms (10 ms steps)\n",
                static_cast<long long>(in_main.elapsed()), process_age() * 1000);
    return 0;
}
