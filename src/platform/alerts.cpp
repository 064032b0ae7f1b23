/*
 * Shows modal message boxes and sounds the warning beep, unless a replacement function has been
 * installed for either one. Both entry points look up their hook at call time, so setting or
 * clearing one takes effect from the next call. The hooks sit in function-local statics and are
 * used without a lock.
 */
#include "platform/alerts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

namespace kestrova {

namespace {
AlertHook& alert_hook() {
    static AlertHook hook;
    return hook;
}
std::function<void()>& beep_hook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void set_alert_hook(AlertHook hook) {
    alert_hook() = std::move(hook);
}

void set_beep_hook(std::function<void()> hook) {
    beep_hook() = std::move(hook);
}

int alert(const std::string& text, const std::vector<std::string>& buttons, int escape_index) {
    // The hook gets the caller's list as it came, possibly empty, and is not told escape_index.
    if (alert_hook()) return alert_hook()(text, buttons);
    QMessageBox box(QMessageBox::Information, QString(), QString::fromStdString(text));
    // Texts come from data and players: never let them be read as markup.
    box.setTextFormat(Qt::PlainText);
    std::vector<QPushButton*> pressed_by;
    const std::vector<std::string> labels =
        buttons.empty()
            ? std::vector<std::string>{QCoreApplication::translate("Kestrova", "OK").toStdString()}
            : buttons;
    for (const std::string& label : labels)
        pressed_by.push_back(box.addButton(QString::fromStdString(label), QMessageBox::AcceptRole));
    // With three buttons, 7 becomes 2 and -1 becomes 0. At least one button exists by now, so the
    // upper bound is never below the lower, as std::clamp requires.
    escape_index = std::clamp(escape_index, 0, int(pressed_by.size()) - 1);
    box.setEscapeButton(pressed_by[size_t(escape_index)]);
    box.setDefaultButton(pressed_by.back());
    box.exec();
    const auto it = std::find(pressed_by.begin(), pressed_by.end(), box.clickedButton());
    return it == pressed_by.end() ? escape_index : int(it - pressed_by.begin());
}

void beep() {
    if (beep_hook()) {
        beep_hook()();
        return;
    }
    QApplication::beep();
}

}  // namespace kestrova
