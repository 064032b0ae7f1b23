/*
 * Turns the desktop game's command-line words into a GameOptions, reading them from left to right,
 * and holds the help text and the wording for a refused seed. The first bad argument ends the
 * reading: its message goes into error, while the options read before it stay set. A caller must
 * therefore look at error before it acts on the other fields.
 */
#include "app/game_options.h"

#include "world/game_rng.h"

namespace kestrova {

const char* const game_usage =
    "Usage: kestrova [--seed S] [--reset-settings]\n"
    "A real-time strategy game of a world war: choose a group in the start dialog and lead it.\n"
    "\n"
    "  --seed S   start with game number S (1 to 4294967295); without it the game is\n"
    "             number 1, the rules' own sequence of random numbers\n"
    "  --reset-settings\n"
    "             forget the remembered window, log height, zoom and Options, then start\n"
    "             with the defaults\n"
    "  --help     show this help\n"
    "\n"
    "To play without a window: kestrova-sim --help\n";

std::string game_number_refusal(const std::string& text) {
    // Zero has its own wording because it is a number, yet lies outside the range from 1 to
    // 4294967295.
    if (text == "0")
        return "--seed: 0 is no game number; games are numbered from 1 to 4294967295 (game 1 "
               "is the default)";
    return "--seed: '" + text + "' is not a game number from 1 to 4294967295";
}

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
            // The value is the next word, and i moves past it: in "--seed 7 --help" the 7 is not
            // read again as an argument.
            const std::string& value = arguments[++i];
            const auto number = game_number_from(value);
            if (!number) {
                options.error = game_number_refusal(value);
                return options;
            }
            options.seed = *number;
        } else {
            options.error = "unknown argument '" + arg + "'";
            return options;
        }
    }
    return options;
}

}  // namespace kestrova
