#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/sim_forecast.h"

namespace kestrova {

// The whole text as a number of T within [low, high] (decimal, no sign for
// unsigned types, nothing before or after); false, and out untouched,
// otherwise. Every option of the runners reads its figures through this.
template <class T>
bool parse_number(const std::string& text, T& out, T low, T high) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty() || value < low || value > high)
        return false;
    out = value;
    return true;
}

struct SimOptions {
    int64_t days = 365;
    bool days_given = false;
    bool until_end = false;
    std::optional<int> player_group;
    uint8_t level = 1;  // 2 Easy, 1 Normal, 0 Hard
    bool level_given = false;
    int speed = 1;  // days per clock step
    bool speed_given = false;
    std::optional<uint32_t> seed;
    std::optional<std::string> data_dir;
    bool history = false;
    std::optional<std::string> dump;
    std::optional<std::string> save;           // write the game here at the end
    std::optional<std::string> load;           // start from this saved game
    std::optional<std::string> replay;         // play this saved game's record again
    std::optional<std::string> stats;          // write the statistics here as CSV at the end
    std::optional<std::string> events;         // every event as one JSON line (- for stdout)
    std::optional<std::string> orders;         // give the orders of this file on their days
    std::optional<std::string> export_orders;  // write the game's record here at the end
    bool quiet = false;                        // no summary at the end
    bool help = false;
    // After the days, a forecast of this send printed as JSON.
    std::optional<ForecastArgs> forecast;
    std::optional<int> copies;
};

// With --until-end and no --days the run still ends, after this many days.
constexpr int64_t until_end_day_cap = 3650000;

// Parses the arguments after the program name; a string is the error.
std::variant<SimOptions, std::string> parse_sim_options(const std::vector<std::string>& args);
std::string sim_usage();

}  // namespace kestrova
