/*
 * A four-channel colour value, fully zero by default, compared channel by channel.
 */
#pragma once

#include <cstdint>

namespace kestrova {

struct Colour {
    uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    bool operator==(const Colour&) const = default;
};

}  // namespace kestrova
