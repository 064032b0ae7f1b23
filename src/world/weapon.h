#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrova {

// A unit kind. The game's rules use their own constants; these records are
// scenario data kept for the editor and for modders.
class Weapon {
public:
    static constexpr size_t max_name = 254;

    Weapon(std::string_view name, uint8_t id, float price, uint32_t crew, uint32_t second_figure,
           uint32_t third_figure, uint8_t first_flag, uint8_t second_flag, uint16_t short_figure);

    void Set(std::string_view name, float price, uint32_t crew, uint32_t second_figure,
             uint32_t third_figure, uint8_t first_flag, uint8_t second_flag, uint16_t short_figure);

    std::string name;
    uint8_t id;
    float price = 0;
    uint32_t crew = 0;
    uint32_t second_figure = 0;
    uint32_t third_figure = 0;
    uint16_t short_figure = 0;
    std::array<uint8_t, 64> kinds{};
    uint8_t second_flag = 0;
    uint8_t first_flag = 0;
};

}  // namespace kestrova
