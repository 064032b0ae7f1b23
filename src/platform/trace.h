#pragma once

#include <string_view>

namespace kestrova {

// The debugging output of every message received and every flag path read:
// printed only with KESTROVA_TRACE=1 in the environment, so that a player's
// terminal stays quiet.
bool trace_enabled();
// Prints the line and a newline on standard output when tracing.
void trace_line(std::string_view line);

}  // namespace kestrova
