#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QString>

#include "platform/desktop.h"
#include "support/tiny_world.h"
#include "support/window_test.h"

namespace kestrova::testing {

// A country dialog opened over a tiny world: the window goes with the test
// unless it closed itself, and its controls are found by name.
template <class Window>
class DialogTest : public ::testing::Test {
protected:
    ~DialogTest() override { delete window.data(); }

    // Shows the window made for the test.
    Window& show(Window* made) {
        window = made;
        window->show();
        return *window;
    }
    template <class T>
    T* child(const QString& name) const {
        return find_child<T>(window.data(), name);
    }

    TinyWorld tiny;
    Desktop desktop{tiny.world};
    QPointer<Window> window;
};

inline QColor text_colour(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

// A case of the amount fields that a dialog refuses: the field, what is
// typed and the reason shown (none when the figure is fine).
struct BadAmountCase {
    const char* name;
    const char* field;
    const char* text;
    const char* reason;
};

inline void PrintTo(const BadAmountCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace kestrova::testing
