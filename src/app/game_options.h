#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// What the desktop game's command line asks for.
struct GameOptions {
    std::optional<uint32_t> seed;
    bool help = false;
    // Forget the remembered window, zoom and Options, then start as usual.
    bool reset_settings = false;
    std::string error;  // a bad argument, said in one line
};
GameOptions parse_game_options(const std::vector<std::string>& arguments);
// Why --seed refuses the text: it is no game number.
std::string game_number_refusal(const std::string& text);
extern const char* const game_usage;

}  // namespace kestrova
