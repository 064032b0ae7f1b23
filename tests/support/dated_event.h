#pragma once

#include <cstdint>

#include "world/event.h"

namespace kestrova::testing {

// An event of a kind on a date, between two groups.
inline Event dated_event(int32_t year, int8_t month, int8_t day, EventKind kind, GroupRef group,
                         GroupRef other_group = no_index) {
    Event e;
    e.year = year;
    e.month = month;
    e.day_of_month = day;
    e.kind = kind;
    e.group = group;
    e.other_group = other_group;
    return e;
}

}  // namespace kestrova::testing
