/*
 * Draws pseudo-random numbers from a register of 31 words that seeding fills and each draw
 * rewrites in place, and reads a seed from text. Seeding ends with warm-up draws through the same
 * step as ordinary ones, while restoring a state sets the table and both taps with no warm-up.
 */
#include "world/game_rng.h"

#include <charconv>

namespace kestrova {

namespace {
constexpr int kDegree = 31;
constexpr int kSeparation = 3;
}  // namespace

std::optional<uint32_t> game_number_from(std::string_view text) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    uint32_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, number);
    // "12a" stops before the end, and 4294967296 sets an error code; "007" passes as 7.
    if (ec != std::errc() || stop != end || number < first_game_number) return std::nullopt;
    return number;
}

void GameRng::seed(uint32_t s) {
    if (s == 0) s = 1;  // as srand(0)
    std::array<int32_t, kDegree> r{};
    r[0] = int32_t(s);
    for (int i = 1; i < kDegree; ++i) {
        // 16807 * r mod (2^31 - 1) without overflow (Schrage's method).
        const int32_t hi = r[i - 1] / 127773;
        const int32_t lo = r[i - 1] % 127773;
        // A seed of 1 gives hi 0, lo 1 and so 16807. Seeds past 2^31 - 1 start negative, and the
        // addition below lifts the result back into range.
        int32_t word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        r[i] = word;
    }
    for (int i = 0; i < kDegree; ++i) state_[i] = r[i];
    front_ = kSeparation;
    rear_ = 0;
    // glibc throws away the first 310 outputs of the feedback register.
    for (int i = 0; i < 10 * kDegree; ++i) next();
}

bool GameRng::set_state(const State& s) {
    if (s.front < 0 || s.front >= kDegree || s.rear < 0 || s.rear >= kDegree) return false;
    // Adding kDegree keeps the remainder positive once front has wrapped: front 2 and rear 30 give
    // 3.
    if ((s.front - s.rear + kDegree) % kDegree != kSeparation) return false;
    state_ = s.table;
    front_ = s.front;
    rear_ = s.rear;
    return true;
}

int32_t GameRng::next() {
    // Unsigned, because the sum is meant to wrap at 2^32.
    const uint32_t sum = uint32_t(state_[front_]) + uint32_t(state_[rear_]);
    state_[front_] = int32_t(sum);
    if (++front_ >= kDegree) front_ = 0;
    if (++rear_ >= kDegree) rear_ = 0;
    return int32_t(sum >> 1);
}

}  // namespace kestrova
