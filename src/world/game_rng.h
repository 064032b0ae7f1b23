#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace kestrova {

// Reproduces glibc's rand()/srand() (the additive feedback generator behind
// random(), TYPE_3), so an unseeded game plays exactly like the C library's
// unseeded sequence while staying independent of global state.
class GameRng {
public:
    GameRng() { seed(1); }
    explicit GameRng(uint32_t s) { seed(s); }

    void seed(uint32_t s);
    int32_t next();

    // The whole state, for saved games: a restored generator draws exactly
    // what the saved one would have drawn.
    struct State {
        std::array<int32_t, 31> table{};
        int32_t front = 0, rear = 0;
        bool operator==(const State&) const = default;
    };
    State state() const { return {state_, front_, rear_}; }
    // False, and nothing changed, for a state this generator never reaches:
    // its two taps always lie three words apart.
    bool set_state(const State& s);

private:
    std::array<int32_t, 31> state_{};
    int front_ = 0;
    int rear_ = 0;
};

// A game is known by its number: the seed of its random numbers. Game 1 is
// the rules' own sequence; 0 is no game (the generator would take it for 1).
inline constexpr uint32_t first_game_number = 1;
inline constexpr uint32_t last_game_number = std::numeric_limits<uint32_t>::max();
// The number written in decimal digits alone, or nothing for any other text
// (a sign, a space, 0, or a number past the last).
std::optional<uint32_t> game_number_from(std::string_view text);

}  // namespace kestrova
