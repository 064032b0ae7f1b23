#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/scripted_player.h"
#include "world/order.h"

namespace kestrova {

class MapRaster;

// How a game of a tournament ended.
enum class GameEnd : uint8_t {
    conquest,  // one group holds every country
    ideology,  // only friendly ideologies are left
    time,      // the years ran out: scored by the largest power share
};
const char* game_end_name(GameEnd end);
std::optional<GameEnd> game_end_from_name(std::string_view name);

// The outcome of one numbered game.
struct GameResult {
    uint32_t game = 0;
    // The winning group: the conqueror, or else (an ideology's victory, the
    // years run out) the group with the largest power share, the lowest
    // index among equals.
    int winner = 0;
    GameEnd end = GameEnd::time;
    // Days played from the start (1 January 2066), and the date reached.
    int32_t days = 0;
    std::string date;  // 2166-01-01
    // Every group slot's share of the world's power at the end, in percent
    // (the rules' own daily figure), from slot 0 to the last group; none
    // for an empty slot.
    std::vector<std::optional<float>> shares;
    bool operator==(const GameResult&) const = default;
};

// What every game of a tournament is played with. Each game is a world of
// its own, built, warped and played on one thread; the raster is shared by
// all, read only.
struct TournamentPlay {
    const MapRaster* map = nullptr;
    uint8_t level = 1;  // 2 easy, 1 normal, 0 hard
    int32_t years = 100;
    // The group led by player 1; the computer leads every other group.
    std::optional<uint8_t> player_group;
    // Makes the player of player_group for one game; called on the game's
    // own thread, so it must only read what it shares.
    std::function<std::unique_ptr<ScriptedPlayer>(uint8_t group, Giver by)> make_player;
};

// The player of a tournament's player group.
inline constexpr Giver tournament_player = Giver::player(1);

// Plays game number `game` (1 to 4294967295): the default world of that
// number, the warp, then the level and the player's start given as orders
// (SetLevel, then StartAs when a group is played, StartWatching when none
// is), then day after day, the player's
// orders before each, until the game ends or the years are played.
GameResult play_tournament_game(const TournamentPlay& play, uint32_t game);

// Plays the games on `jobs` threads (at most one per game); the results
// are in the order of `games`, whatever thread played each.
std::vector<GameResult> play_tournament_games(const TournamentPlay& play,
                                              std::span<const uint32_t> games, int jobs);

// The games of shard k of m (1 <= k <= m) of the games first, first + 1,
// ..., first + count - 1: every m-th game from the k-th on, so that every
// shard gets early and late numbers alike.
std::vector<uint32_t> shard_games(uint32_t first, uint32_t count, uint32_t k, uint32_t m);

// The 95 % Wilson score interval of a proportion of successes among trials,
// as fractions; 0 to 1 for no trials.
struct Interval {
    double low = 0, high = 1;
};
Interval wilson_interval(uint64_t successes, uint64_t trials);

// The default world's group names, slot by slot ("" for an empty slot).
std::vector<std::string> default_group_names();

// What a tournament was played with, as its results record it; results
// may be merged only when all of this agrees.
struct TournamentSettings {
    std::string build;  // the build's version and commit
    uint8_t level = 1;
    int32_t years = 100;
    uint32_t first_game = 1;
    uint32_t games = 0;  // in the whole tournament, every shard's
    std::optional<uint8_t> player_group;
    std::string strategy;  // "" when the player's orders come from a file, or none plays
    std::string orders_digest;  // SHA-256 of the orders file, "" when none
    std::string map_digest;     // SHA-256 of the map raster's size and pixels
    bool operator==(const TournamentSettings&) const = default;
};

const char* level_name(uint8_t level);
std::optional<uint8_t> level_from_name(std::string_view name);

// The table of a tournament's results (sorted by game number): per group
// the games won, their share with its 95 % Wilson interval, the mean
// length of the games it won and its mean final share; then the scripted
// player's record. The same results give the same table, byte for byte.
std::string tournament_table(const TournamentSettings& settings,
                             std::span<const GameResult> results);

}  // namespace kestrova
