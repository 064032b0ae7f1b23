#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "world/country.h"
#include "world/day.h"
#include "world/group.h"
#include "world/politic.h"
#include "world/services.h"

namespace kestrova {

namespace {
uint8_t weather_class(int32_t draw) {
    return uint8_t(std::min(draw / 429496729 + 1, 5));
}
}  // namespace

void Country::month_passed() {
    CheckUp();

    rainfall = weather_class(today.services->random());
    temperature = weather_class(today.services->random());

    // Growth: the product goes through a signed 32-bit integer, whose
    // overflow value 2^31 caps the monthly growth.
    const double product = double(population) * (moral / 100 * birth_rate);
    const uint32_t capped =
        product >= double(growth_product_cap) ? growth_product_cap : uint32_t(int32_t(product));
    population += capped / growth_divisor;

    // Taxes: P x Q wraps in 32 bits as the ledger always has.
    const uint64_t p = population / 1000;
    const int64_t q = pnb / 12;
    const auto pq = int32_t(uint32_t(p * uint64_t(q)));
    const double income_value = tax / 100 * industry / 100 * double(pq) / 1000;
    const auto income = int32_t(std::clamp(income_value, -2147483648.0, 2147483647.0));
    money = int32_t(uint32_t(money) + uint32_t(income));
    if (money == 0) money = 1;

    const int dt = std::abs(int(temperature) - int(climate_temperature));
    const int dr = std::abs(int(rainfall) - int(climate_rainfall));
    const float loss = float((dt + dr) * 0.5 * 0.6);
    sub_agriculture(loss);

    moral = (industry + agriculture) * 0.5 - 3.0 * defeat + 3.0 * victory;
    if (occupied == 1) moral -= 10;

    if (money > 0 && population / uint64_t(money) >= 2) add_moral(10);
    sub_moral(2 * tax);

    if (civ_killed != 0) {
        const uint64_t d = population / uint64_t(civ_killed);
        // More killed than alive: the loss is without bound.
        if (d == 0)
            set_moral(25);
        else
            sub_moral(100.0 / double(d) * 0.5);
    }

    if (occupied == 1) sub_moral(10);

    const Politic* government = politic_of_group(group);
    const float repression = government ? government->repression : 0.0f;
    // Repression is a percentage: it lifts the threshold from 30 to 37.5.
    const float threshold = repression / 100.0f * 0.25f * 30.0f + 30.0f;
    if (war == 0 && moral < threshold && unrest_delay == 0) Revolution();
}

void Country::month_passed_fake() {
    const double product = double(population) * (moral / 100 * birth_rate);
    const auto whole = uint64_t(std::clamp(product, 0.0, 1.8e19));
    population += uint32_t(whole) / 1800;
}

}  // namespace kestrova
