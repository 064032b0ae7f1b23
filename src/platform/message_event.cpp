/*
 * Carries messages through Qt's queue under an event type registered once, on first use, and
 * traces them when tracing is on.
 */
#include "platform/message_event.h"

#include "platform/trace.h"

namespace kestrova {

QEvent::Type MessageEvent::type() {
    static const auto registered = QEvent::Type(QEvent::registerEventType());
    return registered;
}

void post_message(QObject* to, Message message) {
    if (!to) return;
    // The queue owns the event from here and deletes it.
    QCoreApplication::postEvent(to, new MessageEvent(std::move(message)));
}

void print_message(const Message& message) {
    if (trace_enabled()) trace_line(message_line(message));
}

}  // namespace kestrova
