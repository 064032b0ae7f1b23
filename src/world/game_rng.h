#pragma once

#include <array>
#include <cstdint>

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

}  // namespace kestrova
