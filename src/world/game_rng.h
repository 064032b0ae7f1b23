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

private:
    std::array<int32_t, 31> state_{};
    int front_ = 0;
    int rear_ = 0;
};

}  // namespace kestrova
