#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/tournament.h"

namespace kestrova {

// A tournament's results file holds one JSON object a line, one per game,
// each with the tournament's settings, so that any line can be played again
// alone and files from many machines can be checked against each other:
//
// {"game":17,"build":"0.1.0 (1a2b3c4d5e6f)","level":"normal","years":100,
//  "first_game":1,"games":400,"player":3,"strategy":"strike-weakest",
//  "orders_sha256":null,"map_sha256":"<64 hex digits>","winner":0,
//  "end":"time","days":36500,"date":"2166-01-01","shares":[24.4,3.9,...]}
//
// player, strategy and orders_sha256 are null when unused; shares has one
// entry per group slot from 0, null for an empty slot.
std::string result_json(const TournamentSettings& settings, const GameResult& result);

// What bounds a results file as it is read: a longer line is refused before
// it is parsed, a larger merge before it is stored.
inline constexpr size_t max_result_line = 16384;
inline constexpr uint32_t max_tournament_games = 1000000;
inline constexpr int32_t max_tournament_years = 10000;

// Whether an existing file may be replaced by results: empty, or begun as a
// results file begins.
bool replaceable_by_results(std::string_view start);

// Reads one line of a results file; false with the reason in error (the
// first field that is missing, of the wrong kind or out of its bounds).
bool parse_result_line(std::string_view line, TournamentSettings& settings, GameResult& result,
                       std::string& error);

// The results of many files, checked against each other: one setting for
// all, every game of the tournament exactly once. On success the results
// are sorted by game number; otherwise errors holds one message per fault,
// each naming the file and line.
struct MergedResults {
    TournamentSettings settings;
    std::vector<GameResult> results;
    std::vector<std::string> errors;
};
MergedResults merge_result_files(const std::vector<std::string>& paths);

// The SHA-256 of bytes, in lower-case hex.
std::string sha256_hex(const void* data, size_t size);
// The build's version and commit, as the results name it.
std::string build_name();

}  // namespace kestrova
