#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kestrova {

// kestrova-sim --tournament ... and kestrova-sim --merge FILES...
struct TournamentOptions {
    bool merge = false;
    std::vector<std::string> merge_files;
    uint32_t games = 0;
    int32_t years = 0;
    std::optional<int> jobs;
    uint8_t level = 1;
    std::optional<uint8_t> player_group;
    std::optional<std::string> orders;
    std::optional<std::string> strategy;
    uint32_t first_game = 1;
    std::optional<std::string> results;
    uint32_t shard = 1, shards = 1;
    std::optional<std::string> data_dir;
    bool quiet = false;
};

// Whether the arguments ask for a tournament or a merge rather than one game.
bool is_tournament_command(const std::vector<std::string>& args);

std::variant<TournamentOptions, std::string> parse_tournament_options(
    const std::vector<std::string>& args);
std::string tournament_usage();

// The threads a tournament uses by default: the processors this process
// may run on (as nproc counts them, so a batch system's share is honoured).
int default_tournament_jobs();

// Plays the tournament or merges the results the options name; the exit
// status (0, 1 for a file or a result that fails, 2 for a bad option).
int run_tournament(const TournamentOptions& options, std::ostream& out, std::ostream& err);

// kestrova-sim's entry for these commands: parses, then runs (--help with
// them shows their options).
int tournament_main(const std::vector<std::string>& args);

}  // namespace kestrova
