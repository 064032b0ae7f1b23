#include "app/game_options.h"

#include <charconv>

namespace kestrova {

const char* const game_usage =
    "Usage: kestrova [--seed S] [--reset-settings]\n"
    "A real-time strategy game of a world war: choose a group in the start dialog and lead it.\n"
    "\n"
    "  --seed S   seed the game's random numbers with S (0 to 4294967295); without it every\n"
    "             game draws the same sequence\n"
    "  --reset-settings\n"
    "             forget the remembered window, log height, zoom and Options, then start\n"
    "             with the defaults\n"
    "  --help     show this help\n"
    "\n"
    "To play without a window: kestrova-sim --help\n";

GameOptions parse_game_options(const std::vector<std::string>& arguments) {
    GameOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--reset-settings") {
            options.reset_settings = true;
        } else if (arg == "--seed") {
            if (i + 1 >= arguments.size()) {
                options.error = "--seed needs a number";
                return options;
            }
            const std::string& value = arguments[++i];
            uint32_t seed = 0;
            const char* end = value.data() + value.size();
            const auto [stop, ec] = std::from_chars(value.data(), end, seed);
            if (value.empty() || ec != std::errc() || stop != end) {
                options.error = "--seed: '" + value + "' is not a number from 0 to 4294967295";
                return options;
            }
            options.seed = seed;
        } else {
            options.error = "unknown argument '" + arg + "'";
            return options;
        }
    }
    return options;
}

}  // namespace kestrova
