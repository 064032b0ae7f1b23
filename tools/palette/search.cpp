// Looks for ten colours that stay apart for every colour vision on the map:
// a hill climb over the colour cube, in steps of the cube's grid, from a few
// random starts; prints the best set. The game's safe_colours came from it
// (seed 4), then were ordered to keep each shipped group nearest its own
// colour. See README.md for the command.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "map/colour_vision.h"

using namespace kestrova;

namespace {
const Colour sea{20, 40, 120, 0}, border{0, 0, 0, 0};

// The least distance in the set, and from the sea and the borders.
double score(const std::vector<Colour>& p) {
    double least = 1e9;
    for (size_t i = 0; i < p.size(); ++i) {
        least = std::min({least, least_distance(p[i], sea), least_distance(p[i], border)});
        for (size_t j = i + 1; j < p.size(); ++j)
            least = std::min(least, least_distance(p[i], p[j]));
    }
    return least;
}
}  // namespace

int main(int argc, char** argv) {
    const int n = 10;
    std::mt19937 rng(argc > 1 ? unsigned(std::atoi(argv[1])) : 1u);
    std::uniform_int_distribution<int> grid(0, 51);
    double best = 0;
    std::vector<Colour> best_set;
    for (int start = 0; start < 6; ++start) {
        std::vector<Colour> p(n);
        for (Colour& c : p)
            c = {uint8_t(grid(rng) * 5), uint8_t(grid(rng) * 5), uint8_t(grid(rng) * 5), 0};
        double s = score(p);
        for (int step = 0; step < 20000; ++step) {
            std::vector<Colour> q = p;
            Colour& c = q[rng() % n];
            uint8_t* channel = std::array<uint8_t*, 3>{&c.red, &c.green, &c.blue}[rng() % 3];
            const int move = (int(rng() % 21) - 10) * (step < 10000 ? 3 : 1);
            *channel = uint8_t(std::clamp(int(*channel) + move, 0, 255));
            if (const double t = score(q); t >= s) s = t, p = q;
        }
        std::fprintf(stderr, "start %d: %.2f\n", start, s);
        if (s > best) best = s, best_set = p;
    }
    std::printf("least distance %.3f\n", best);
    for (const Colour& c : best_set) std::printf("{%d, %d, %d, 0},\n", c.red, c.green, c.blue);
}
