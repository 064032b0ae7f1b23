#include "platform/desktop_services.h"

#include "platform/alerts.h"
#include "platform/message_event.h"
#include "platform/wording_text.h"

namespace kestrova {

void DesktopServices::set_window(WindowId id, QObject* window) {
    windows_[size_t(id)] = window;
}

QObject* DesktopServices::window(WindowId id) const {
    return windows_[size_t(id)].data();
}

void DesktopServices::post_message(WindowId to, Message message) {
    if (quiet) return;
    kestrova::post_message(window(to), std::move(message));
}

int DesktopServices::alert(const std::string& text, const std::vector<std::string>& buttons) {
    // The game's own alerts have one button; Esc answers it.
    if (quiet) return 0;
    // The rules write in English; the player reads the chosen language.
    std::vector<std::string> shown;
    for (const std::string& b : buttons) shown.push_back(rule_words(b).toStdString());
    return kestrova::alert(rule_words(text).toStdString(), shown, 0);
}

}  // namespace kestrova
