#include "platform/trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kestrova {

bool trace_enabled() {
    // Read each time: tests switch it on and off around what they check.
    const char* value = std::getenv("KESTROVA_TRACE");
    return value && std::strcmp(value, "1") == 0;
}

void trace_line(std::string_view line) {
    if (!trace_enabled()) return;
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace kestrova
