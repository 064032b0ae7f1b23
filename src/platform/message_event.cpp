#include "platform/message_event.h"

#include <cstdio>

namespace kestrova {

QEvent::Type MessageEvent::type() {
    static const auto registered = QEvent::Type(QEvent::registerEventType());
    return registered;
}

void post_message(QObject* to, Message message) {
    if (!to) return;
    QCoreApplication::postEvent(to, new MessageEvent(std::move(message)));
}

void print_message(const Message& message) {
    const std::string line = message_line(message);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace kestrova
