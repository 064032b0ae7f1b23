// kestrova-soak: a long computer-led game with the world checked every day.
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/game_options.h"
#include "app/headless_game.h"
#include "app/soak.h"
#include "platform/decoder_noise.h"
#include "platform/image_file.h"
#include "simulation/running.h"
#include "world/game_rng.h"

using namespace kestrova;

namespace {
constexpr const char* kUsage =
    "Usage: kestrova-soak [--years N] [--seed S] [--data DIR]\n"
    "Plays N game years (default 1000) with every group led by the computer and\n"
    "checks the world after every day: every country's figures within their\n"
    "bounds, owners, politics, troop movements and attackers within the tables,\n"
    "and no history entry lost. A game that ends is followed by a new one.\n"
    "Exit status: 0 all held, 1 a check failed (the message says which), 2 bad\n"
    "arguments or no map raster.\n";

// Returns the exit status, so main can print the message and leave in one statement.
int usage_error(const std::string& text) {
    std::cerr << "kestrova-soak: " << text << "\nTry 'kestrova-soak --help'.\n";
    return 2;
}

// stoll throws when there are no digits or the number is too large, and the catch turns both into
// an empty result. It also stops quietly at the first other character, so used is compared with
// the length: "12x" uses 2 of 3 characters and is refused.
std::optional<int64_t> number(const std::string& text, int64_t low, int64_t high) {
    try {
        size_t used = 0;
        const long long v = std::stoll(text, &used);
        if (used != text.size() || v < low || v > high) return std::nullopt;
        return int64_t(v);
    } catch (...) {
        return std::nullopt;
    }
}
}  // namespace

int main(int argc, char** argv) {
    quiet_picture_decoders();
    int64_t years = 1000;
    std::optional<uint32_t> seed;
    std::optional<std::string> data_dir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Handled before a value is asked for, as the one option that takes none.
        if (arg == "--help") {
            std::cout << kUsage;
            return 0;
        }
        // Reached when the last argument has nothing after it, whether its name is known or not.
        if (i + 1 >= argc) return usage_error("unknown option or missing value: " + arg);
        const std::string value = argv[++i];
        if (arg == "--years") {
            const auto v = number(value, 1, 100000);
            if (!v) return usage_error("--years takes a whole number from 1 to 100000");
            years = *v;
        } else if (arg == "--seed") {
            // Game numbers as the game and the runner read them.
            const auto v = game_number_from(value);
            if (!v) return usage_error(game_number_refusal(value));
            seed = *v;
        } else if (arg == "--data") {
            data_dir = value;
        } else {
            return usage_error("unknown option: " + arg);
        }
    }

    const auto started = std::chrono::steady_clock::now();
    // A year is taken as 365 days without leap days, so the default 1000 years are 365000 days.
    const int64_t total_days = years * 365;
    int64_t days = 0, games = 0, entries = 0;
    std::optional<GreyRaster> frontier;
    // Each pass plays one game. The day count runs on across games, so a game that ends early is
    // followed by another until the total is reached.
    while (days < total_days) {
        auto game = std::make_unique<HeadlessGame>(seed);
        day& today = game->world.today;
        // The raster is loaded in the first pass only, because the wanted size comes from a game's
        // day, and is then kept for the games that follow.
        if (!frontier) {
            today.app_dir();
            std::string error;
            const std::string path = data_dir.value_or(today.app_path + "/qvs") + "/frontier.tif";
            frontier = load_grey_raster(path, today.map_width, today.map_height, error);
            if (!frontier) {
                std::cerr << "kestrova-soak: cannot read the map raster: " << error << "\n";
                return 2;
            }
        }
        const MapRaster map(frontier->width, frontier->height, frontier->pixels, {});
        game->use_map(map);
        // Checked before the first day is played, so an unusable map ends with status 2 and is not
        // mistaken for a failed check.
        if (const std::string fault = map_fault(map, game->world); !fault.empty()) {
            std::cerr << "kestrova-soak: the map raster " << fault << "\n";
            return 2;
        }
        game->warp();
        game->start();
        games += 1;

        // Created after the start, so that entries recorded until then count as already seen.
        SoakChecker checker(game->world);
        const auto fail = [&](const std::string& what) {
            std::cerr << "kestrova-soak: " << date_text(today) << " (day " << days
                      << " of the soak, game " << games << "): " << what << "\n";
            return 1;
        };
        // The state before the first day is checked separately; otherwise a fault left by the warp
        // would be blamed on day one.
        if (const std::string fault = checker.check_world(); !fault.empty())
            return fail("after the warp: " + fault);
        today.drain_history();  // the opening line is no day's report
        // The callback holds a reference to this pass's checker, which is why it is removed when
        // the game is over.
        today.on_history = [&checker](std::string_view entry) { checker.entry_written(entry); };
        bool ended = false;
        game->on_end = [&ended](const std::string&) { ended = true; };

        Running running(game->world.countries, today);
        while (days < total_days && !ended) {
            // Set again before each step, so that one step is one day and no day passes unchecked.
            today.extra_days_per_step = 0;
            running.step();
            // Counted before the checks, so a failure names the day just played.
            days += 1;
            // When both checks would fail on the same day, the log's fault is the one reported.
            if (std::string fault = checker.check_recorded(today.chronicle); !fault.empty())
                return fail(fault);
            if (const std::string fault = checker.check_world(); !fault.empty()) return fail(fault);
            // A progress line every 36500 days goes to the error stream, which leaves standard
            // output to the final summary.
            if (days % (100 * 365) == 0)
                std::cerr << "kestrova-soak: " << days / 365 << " years, " << games
                          << (games == 1 ? " game" : " games") << ", all checks held\n";
        }
        // Added up here because each checker counts the entries of its own game only.
        entries += checker.entries();
        today.on_history = nullptr;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "kestrova-soak: " << days << " days (" << years << " years) in " << games
              << (games == 1 ? " game" : " games") << ", " << entries
              << " history entries, every check held; " << seconds << " s\n";
    return 0;
}
