#pragma once

#include <QRect>

namespace kestrova {

// Where a new window of that size goes: where the desktop would put an
// alert, centred across the screen and in its upper part.
QRect find_win_pos(float width, float height);

}  // namespace kestrova
