#include <gtest/gtest.h>

#include <cstdlib>

#include "world/game_rng.h"

namespace kestrova {
namespace {

// The C library is the reference: the game's generator must follow it draw
// for draw, unseeded and seeded.
TEST(GameRngTest, UnseededFollowsTheCLibrary) {
    std::srand(1);
    GameRng rng;
    for (int i = 0; i < 10000; ++i) ASSERT_EQ(rng.next(), std::rand()) << "draw " << i;
}

TEST(GameRngTest, SeededFollowsTheCLibrary) {
    for (unsigned seed : {0u, 2u, 12345u, 4294967295u}) {
        std::srand(seed);
        GameRng rng(seed);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(rng.next(), std::rand()) << "seed " << seed;
    }
}

TEST(GameRngTest, FirstUnseededDrawsAreKnown) {
    GameRng rng;
    EXPECT_EQ(rng.next(), 1804289383);
    EXPECT_EQ(rng.next(), 846930886);
    EXPECT_EQ(rng.next(), 1681692777);
}

}  // namespace
}  // namespace kestrova
