#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kestrova {

// A modal box with a text and one to three buttons; returns the 0-based
// index of the pressed button. Esc or closing the box answers escape_index,
// which callers set to the button that changes nothing.
int alert(const std::string& text, const std::vector<std::string>& buttons, int escape_index = 0);

// The platform's short warning sound.
void beep();

// Tests answer alerts and hear beeps through these instead of the screen;
// an empty function restores the real behaviour.
using AlertHook = std::function<int(const std::string& text, const std::vector<std::string>&)>;
void set_alert_hook(AlertHook hook);
void set_beep_hook(std::function<void()> hook);

}  // namespace kestrova
