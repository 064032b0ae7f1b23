#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/message_event.h"
#include "world/message.h"

namespace kestrova::testing {

// Stands in for a window that messages are posted to (the main window,
// mostly): keeps the codes of the messages that reach it, in order, and
// keeps back those in held_back. watch() records, and holds back, what
// reaches another object too, such as a real main window (so that, say, the
// help page is not really opened in a browser).
class PostRecorder : public QWidget {
public:
    PostRecorder() { installEventFilter(this); }
    void watch(QObject* target) { target->installEventFilter(this); }

    size_t count(const char (&code)[5]) const {
        return size_t(std::count(codes.begin(), codes.end(), four_cc(code)));
    }
    // The codes recorded since there were start of them.
    std::vector<uint32_t> after(size_t start) const {
        return {codes.begin() + long(start), codes.end()};
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != MessageEvent::type()) return false;
        const uint32_t code = static_cast<MessageEvent*>(event)->message.what;
        codes.push_back(code);
        return held_back.count(code) > 0;
    }

    std::vector<uint32_t> codes;
    std::set<uint32_t> held_back;
};

// Runs what is posted, what its handlers post in turn, the deletion of the
// windows that closed and whatever else is pending, a few rounds deep.
inline void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// How many windows of type T are on screen.
template <class T>
int open_windows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<T*>(w) && w->isVisible()) ++n;
    return n;
}

// The child of that name and type; a test that looks for one it lacks fails.
template <class T>
T* find_child(const QObject* parent, const QString& name) {
    T* found = parent->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

}  // namespace kestrova::testing
