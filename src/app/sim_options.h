#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/sim_forecast.h"

namespace kestrova {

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
    std::optional<std::string> save;    // write the game here at the end
    std::optional<std::string> load;    // start from this saved game
    std::optional<std::string> replay;  // play this saved game's record again
    std::optional<std::string> stats;   // write the statistics here as CSV at the end
    std::optional<std::string> events;  // every event as one JSON line (- for stdout)
    bool quiet = false;  // no summary at the end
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
