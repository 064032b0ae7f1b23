// The desktop game's own measurements, on a 1920 x 1080 screen (offscreen
// unless QT_QPA_PLATFORM says otherwise; --screen WxH for another size),
// with the data folder's display rasters:
//   --startup RUNS   from the process's creation to the start dialog on
//                    screen, the median of RUNS fresh processes
//   --play YEARS     the peak memory (VmHWM) after YEARS game years at top
//                    speed with the statistics window and the war summary
//                    open, the view zoomed to fit, 1:1, 4x and 8x in turns,
//                    then the editor opened; also the peak before the first
//                    of those zooms. With --load FILE, the game saved in FILE
//                    is played on.
//   --idle SECONDS   the CPU time (utime + stime) over SECONDS of play at the
//                    default speed, in percent of one core
// Each prints "name value" lines for scripts/bench.sh, after its details.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/desktop_game.h"
#include "desktop/main_application.h"
#include "dialogs/choose_window.h"
#include "editor/edit_window.h"
#include "map_view/map_view.h"
#include "platform/alerts.h"
#include "platform/decoder_noise.h"
#include "simulation/command.h"
#include "ui/main_window.h"
#include "ui/summary_window.h"
#include "world/alert_rules.h"
#include "world/day.h"
#include "world/event.h"

extern char** environ;

namespace {

using kestrova::ChooseWindow;
using kestrova::DesktopGame;
using kestrova::MapView;

const char* const usage =
    "Usage: kestrova_desktop_probe [--screen WxH] --startup RUNS | --play YEARS [--load FILE] |\n"
    "                              --idle SECONDS\n";

int64_t monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The field of /proc/self/status named `key` ("VmHWM"), in kB.
long status_kb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
    return -1;
}

// utime + stime of this process, in seconds.
double cpu_seconds() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long long ticks = 0;
    for (int i = 3; i <= 15; ++i) {
        fields >> field;
        if (i >= 14) ticks += std::atoll(field.c_str());  // 14 utime, 15 stime
    }
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

// A 1920 x 1080 screen (or the size asked for) for the offscreen platform,
// and folders of our own for the autosaves and settings, so that a probe
// leaves nothing behind.
struct Surroundings {
    Surroundings(int width, int height) {
        if (!folder.isValid()) return;
        const QByteArray path = folder.path().toLocal8Bit();
        qputenv("XDG_DATA_HOME", path + "/data");
        qputenv("XDG_CONFIG_HOME", path + "/config");
        if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
        const QByteArray screen = path + "/screen.json";
        std::FILE* f = std::fopen(screen.constData(), "w");
        if (!f) return;
        std::fprintf(f,
                     "{\"screens\": [{\"name\": \"probe\", \"x\": 0, \"y\": 0, \"width\": %d, "
                     "\"height\": %d, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n",
                     width, height);
        std::fclose(f);
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen);
    }
    QTemporaryDir folder;
};

ChooseWindow* shown_start_dialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = dynamic_cast<ChooseWindow*>(w);
            dialog && dialog->windowHandle() && dialog->windowHandle()->isExposed())
            return dialog;
    return nullptr;
}

MapView* map_view_of(QWidget* window) {
    for (QWidget* w : window->findChildren<QWidget*>())
        if (auto* view = dynamic_cast<MapView*>(w)) return view;
    return nullptr;
}

// One start-up, in a process of its own: the real MainApplication, watched
// from its event loop. Prints the milliseconds from the parent's clock
// reading just before this process was created to the start dialog exposed,
// then to the display picture shown (-1 when it never came).
int startup_child(int argc, char** argv) {
    const char* t0_text = std::getenv("KESTROVA_PROBE_T0");
    if (!t0_text) return 2;
    const int64_t t0 = std::atoll(t0_text);
    kestrova::quiet_picture_decoders();
    kestrova::MainApplication app(argc, argv, std::nullopt);
    double dialog_ms = -1, display_ms = -1;
    QTimer watch;
    watch.setInterval(1);
    watch.setTimerType(Qt::PreciseTimer);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const double now = double(monotonic_ns() - t0) / 1e6;
        if (dialog_ms < 0 && shown_start_dialog()) dialog_ms = now;
        if (dialog_ms < 0) return;
        // Then the sharp picture, which the view loads off its thread.
        MapView* view = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!view && dynamic_cast<kestrova::MainWindow*>(w)) view = map_view_of(w);
        if (view && view->has_display_picture()) display_ms = now;
        // A screen whose fit shows the map at 1:1 or less never loads it.
        const bool wanted = view && view->display_picture_wanted();
        if (display_ms >= 0 || !wanted || now > dialog_ms + 10000) QCoreApplication::exit(0);
    });
    watch.start();
    app.run();
    std::printf("%.1f %.1f\n", dialog_ms, display_ms);
    std::fflush(stdout);
    return dialog_ms < 0 ? 1 : 0;
}

int startup(const char* self, int runs) {
    std::vector<double> times, display_times;
    for (int run = 0; run < runs; ++run) {
        int out[2];
        if (pipe(out) != 0) return 1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        // The game's own chatter (no sound device, and so on) stays out of the table.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char child_flag[] = "--startup-child";
        std::string path = self;
        char* child_argv[] = {path.data(), child_flag, nullptr};
        std::vector<std::string> env_text;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "KESTROVA_PROBE_T0=", 18) != 0) env_text.emplace_back(*e);
        const int64_t t0 = monotonic_ns();
        env_text.push_back("KESTROVA_PROBE_T0=" + std::to_string(t0));
        std::vector<char*> env;
        for (std::string& e : env_text) env.push_back(e.data());
        env.push_back(nullptr);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, self, &actions, nullptr, child_argv, env.data());
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            close(out[0]);
            std::fprintf(stderr, "cannot start %s: %s\n", self, std::strerror(spawned));
            return 1;
        }
        std::string text;
        char buffer[256];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, size_t(n));
        close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "start-up run %d failed\n", run + 1);
            return 1;
        }
        double dialog = -1, display = -1;
        std::istringstream(text) >> dialog >> display;
        times.push_back(dialog);
        display_times.push_back(display);
        std::fprintf(stderr, "  start-up %d: start dialog %.1f ms, display picture %.1f ms\n",
                     run + 1, dialog, display);
    }
    if (times.empty()) return 1;
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("display_ready_ms %.1f\n", median(display_times));
    std::printf("startup_ms %.1f\n", median(times));
    return 0;
}

// Starts the desktop game on the real map and picks the first group in the
// start dialog as a player would, once the map is drawn as this screen shows
// it: sharp when the view's zoom is past 1:1, from the game's raster when not.
bool start_playing(DesktopGame& game) {
    if (!game.start()) return false;
    const int64_t give_up = monotonic_ns() + int64_t(20) * 1000000000;
    MapView* view = game.main_window ? map_view_of(game.main_window.get()) : nullptr;
    const auto waiting = [&] {
        return !shown_start_dialog() ||
               (view && view->display_picture_wanted() && !view->has_display_picture());
    };
    while (monotonic_ns() < give_up && waiting())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ChooseWindow* dialog = shown_start_dialog();
    if (!view || !dialog || waiting()) {
        std::fprintf(stderr, "the start dialog or the display picture never came\n");
        return false;
    }
    auto* flags = dialog->findChild<kestrova::FlagView*>();
    auto* button = dialog->findChild<QPushButton*>(QStringLiteral("start_button"));
    if (!flags || !button) return false;
    const QPointF first_flag(60, 30);
    QMouseEvent press(QEvent::MouseButtonPress, first_flag, flags->mapToGlobal(first_flag),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(flags, &press);
    button->click();
    QCoreApplication::processEvents();
    return game.world.today.playing == 1 && game.world.today.paused == 0;
}

// The windows a long game is looked at through: the statistics and the war
// summary (as at a war's end, for the player's group).
void open_war_windows(DesktopGame& game) {
    kestrova::MainWindow& window = *game.main_window;
    if (auto* item = window.findChild<QAction*>(QStringLiteral("statistics_item"))) item->trigger();
    const kestrova::day& today = game.world.today;
    kestrova::Event end;
    end.year = today.year;
    end.month = int8_t(today.month);
    end.day_of_month = int8_t(today.day_of_month);
    end.kind = kestrova::EventKind::game_end;
    end.group = kestrova::player_group(game.world);
    auto* summary = new kestrova::SummaryWindow(game.desktop, end, &window);
    summary->setAttribute(Qt::WA_DeleteOnClose);
    summary->show();
    QCoreApplication::processEvents();
}

// The editor, as the Game menu opens it; it stops the clock.
void open_editor(DesktopGame& game) {
    if (!kestrova::execute(game.world, {kestrova::Giver::editor(), kestrova::EnterEditor{}}).ok())
        return;
    (new kestrova::EditWindow(game.desktop))->show();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

int play(int years, const char* load) {
    int alerts = 0;
    // The end of a game asks its questions in boxes; nobody answers them here.
    kestrova::set_alert_hook([&](const std::string&, const std::vector<std::string>&) {
        ++alerts;
        return 0;
    });
    DesktopGame game;
    if (!start_playing(game)) return 1;
    kestrova::day& today = game.world.today;
    if (load) {
        if (!game.load_from(load)) {
            std::fprintf(stderr, "cannot load %s\n", load);
            return 1;
        }
        if (today.paused)
            kestrova::execute(game.world, {kestrova::Giver::player(1), kestrova::TogglePause{}});
        if (today.playing != 1 || today.paused != 0) {
            std::fprintf(stderr, "%s is not a game in play\n", load);
            return 1;
        }
    }
    kestrova::execute(game.world,
                      {kestrova::Giver::player(1),
                       kestrova::SetSpeed{1, kestrova::ClockSettings::max_extra_days_per_step}});
    open_war_windows(game);
    MapView& view = game.main_window->map_view();
    const double before_zoom_mb = double(status_kb("VmHWM")) / 1024;
    const int first_year = today.year;
    const double zooms[] = {0, 1, 4, 8};
    int pulses = 0;
    while (today.year - first_year < years && today.paused == 0 && today.playing == 1) {
        game.clock_pulse();
        // The main window's pulse and the repaints as they fall due.
        QCoreApplication::processEvents();
        if (++pulses % 8 == 0) {
            const double z = zooms[(pulses / 8) % 4];
            view.fit();
            if (z > 0)
                view.zoom_about(QPointF(view.width() / 2.0, view.height() / 2.0), z / view.scale());
        }
    }
    QCoreApplication::processEvents();
    const int played = today.year - first_year;
    open_editor(game);
    std::fprintf(stderr,
                 "  %d game years from %d in %d pulses, %d alerts answered, VmRSS %ld kB; "
                 "%s\n",
                 played, first_year, pulses, alerts, status_kb("VmRSS"),
                 view.has_display_picture() ? "sharp picture loaded" : "no sharp picture");
    std::printf("years_played %d\n", played);
    std::printf("before_zoom_memory_mb %.1f\n", before_zoom_mb);
    std::printf("peak_memory_mb %.1f\n", double(status_kb("VmHWM")) / 1024);
    return played > 0 ? 0 : 1;
}

int idle(int seconds) {
    kestrova::set_alert_hook([](const std::string&, const std::vector<std::string>&) { return 0; });
    DesktopGame game;
    if (!start_playing(game)) return 1;
    const int first_day = game.world.today.day_count;
    // A few seconds to settle, then the clock's own timers for the span.
    double before = 0, after = 0;
    int64_t from = 0, to = 0;
    QTimer::singleShot(2000, [&] {
        before = cpu_seconds();
        from = monotonic_ns();
    });
    QTimer::singleShot(2000 + seconds * 1000, [&] {
        after = cpu_seconds();
        to = monotonic_ns();
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    const double wall = double(to - from) / 1e9;
    std::fprintf(stderr, "  %.2f s of CPU in %.1f s, %d game days played\n", after - before, wall,
                 game.world.today.day_count - first_day);
    std::printf("idle_cpu_percent %.2f\n", wall > 0 ? 100 * (after - before) / wall : -1);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--startup-child") == 0) {
        // The parent set up the screen and folders; this is the game.
        return startup_child(argc, argv);
    }
    const char* mode = nullptr;
    const char* load = nullptr;
    int n = 0, screen_width = 1920, screen_height = 1080;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--load") == 0) {
            load = argv[i + 1];
        } else if (std::strcmp(argv[i], "--screen") == 0) {
            if (std::sscanf(argv[i + 1], "%dx%d", &screen_width, &screen_height) != 2 ||
                screen_width < 320 || screen_height < 240 || screen_width > 16384 ||
                screen_height > 16384)
                n = -1;
        } else if (!mode) {
            mode = argv[i];
            n = n < 0 ? n : std::atoi(argv[i + 1]);
        } else {
            n = -1;
        }
    }
    const bool play_mode = mode && std::strcmp(mode, "--play") == 0;
    if (argc % 2 == 0 || !mode || n <= 0 || (load && !play_mode)) {
        std::fputs(usage, stderr);
        return 2;
    }
    Surroundings surroundings(screen_width, screen_height);
    if (std::strcmp(mode, "--startup") == 0) return startup("/proc/self/exe", n);
    kestrova::quiet_picture_decoders();
    int app_argc = 1;
    QApplication app(app_argc, argv);
    if (play_mode) return play(n, load);
    if (std::strcmp(mode, "--idle") == 0) return idle(n);
    std::fputs(usage, stderr);
    return 2;
}
