#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrova {

enum Relation : uint8_t { friend_relation = 0, ennemy_relation = 1, neutral_relation = 2 };

// An ideology: its attitude to every other ideology, and how hard it holds
// its own people.
class Politic {
public:
    static constexpr size_t max_name = 254;
    // Repression and propaganda run from 0 to this.
    static constexpr float max_level = 100;

    Politic(std::string_view name, uint8_t id);

    // Politic index 255 has no slot in the relation row; treat it as a friend.
    uint8_t relation_to(uint8_t other) const {
        return other < relations.size() ? relations[other] : 0;
    }

    std::string name;
    uint8_t id;
    std::array<uint8_t, 255> relations{};
    uint8_t alive = 1;
    float repression = 0;  // 0..100
    float propaganda = 0;  // 0..100
};

}  // namespace kestrova
