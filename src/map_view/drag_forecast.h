#pragma once

#include <QString>

#include "simulation/forecast.h"

namespace kestrova {

// " · taken May 19, 2066 (8 of 8), 35 % would do", " · held (8 of 8)": what
// the drag label adds; "" for a forecast that says nothing (cancelled).
QString forecast_suffix(const Forecast& forecast);

}  // namespace kestrova
