#pragma once

#include <string>
#include <vector>

#include "world/game_rng.h"
#include "world/services.h"

namespace kestrova {

// The services of a world copy (a forecast): nothing reaches a window, no
// alert is shown, no sound plays; the draws come from the copy's own
// generator, as the game's come from the game's.
class QuietServices : public Services {
public:
    explicit QuietServices(GameRng& rng) : rng_(rng) {}

    void post_message(WindowId, Message) override {}
    // The rules never read the answer of their only alert (the game's end).
    int alert(const std::string&, const std::vector<std::string>&) override { return 0; }
    int32_t random() override { return rng_.next(); }

private:
    GameRng& rng_;
};

}  // namespace kestrova
