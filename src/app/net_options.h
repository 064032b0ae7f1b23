#pragma once

// kestrova-sim's network game: --host PORT or --join HOST:PORT and the
// options that go with them (sim_usage's "Network game").

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kestrova {

struct NetOptions {
    bool host = false;
    // The host's.
    uint16_t port = 0;
    std::string bind = "0.0.0.0";
    std::vector<uint8_t> seats;  // the groups handed out, one a player
    int64_t days = 365;
    std::optional<uint32_t> seed;
    int speed = 1;         // days per step, given as the start's speed order
    int step_ms = 0;       // wall time of a step; 0 plays unthrottled
    int window_days = 64;  // how far the host plays ahead of its slowest player
    uint16_t clock_players = 0x1FE;
    // Whether the speed, the window and the clock players were given: a
    // saved network game keeps its own otherwise.
    bool speed_given = false, window_given = false, clock_players_given = false;
    std::optional<std::string> port_file, record, load;
    // A saved network game's seats that a player without their token may
    // take (bit p for player p); the others wait for their own player.
    uint16_t free_seats = 0;
    // The host saves the game (--save) at the end of this day and plays on.
    std::optional<int32_t> save_at;
    // The player's.
    std::string address;
    std::string name;
    uint8_t group = 255;
    std::optional<std::string> orders, token;
    std::optional<int32_t> drop_at, test_diverge;
    std::optional<std::string> as_version;
    // Both.
    std::optional<std::string> password_file, dump, history, save, out_dir, data_dir;
    bool quiet = false;
};

// Whether the arguments ask for a network game (they name --host or --join).
bool is_net_run(const std::vector<std::string>& args);
std::variant<NetOptions, std::string> parse_net_options(const std::vector<std::string>& args);
std::string net_usage();

// kestrova-sim --host / --join: the exit status.
int net_main(const std::vector<std::string>& args);

}  // namespace kestrova
