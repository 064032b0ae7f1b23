#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/message.h"

namespace kestrova {

enum class WindowId : uint8_t { main_window, edit_window, group_edit_window, politic_edit_window };

// What the simulation needs of the desktop. The desktop implements it with
// queued events and modal boxes; tests and the headless runner fake it.
class Services {
public:
    virtual ~Services() = default;

    // Queued: delivered after the caller returns, never as a direct call.
    virtual void post_message(WindowId to, Message message) = 0;
    // Modal; returns the 0-based index of the pressed button.
    virtual int alert(const std::string& text, const std::vector<std::string>& buttons) = 0;
    // A draw in 0..2147483647, like the C library's rand().
    virtual int32_t random() = 0;
};

}  // namespace kestrova
