/*
 * Fills in a weapon record, at creation and on later edits alike, through the single method Set.
 */
#include "world/weapon.h"

#include "world/text.h"

namespace kestrova {

Weapon::Weapon(std::string_view name, uint8_t id, float price, uint32_t crew,
               uint32_t second_figure, uint32_t third_figure, uint8_t first_flag,
               uint8_t second_flag, uint16_t short_figure)
    : id(id) {
    Set(name, price, crew, second_figure, third_figure, first_flag, second_flag, short_figure);
    // Done only here: Set leaves kinds and id as they are.
    kinds.fill(1);
}

void Weapon::Set(std::string_view new_name, float new_price, uint32_t new_crew, uint32_t new_second,
                 uint32_t new_third, uint8_t new_first_flag, uint8_t new_second_flag,
                 uint16_t new_short) {
    // At most 254 bytes are kept. A two-byte letter starting at offset 253 would be split, so 253
    // are.
    name = bounded_text(new_name, max_name);
    price = new_price;
    crew = new_crew;
    second_figure = new_second;
    third_figure = new_third;
    first_flag = new_first_flag;
    second_flag = new_second_flag;
    short_figure = new_short;
}

}  // namespace kestrova
