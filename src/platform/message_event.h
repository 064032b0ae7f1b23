#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include "world/message.h"

namespace kestrova {

// A window message travelling through Qt's event queue.
class MessageEvent : public QEvent {
public:
    explicit MessageEvent(Message message) : QEvent(type()), message(std::move(message)) {}
    static QEvent::Type type();

    Message message;
};

// Queued: the receiver handles it after the sender's handler has returned,
// in the order of posting. Nothing happens when there is no receiver.
void post_message(QObject* to, Message message);
inline void post_message(QObject* to, uint32_t code) {
    post_message(to, Message(code));
}

// Prints the message on standard output in one line, as every handler does
// before it acts.
void print_message(const Message& message);

// Gives a window a message handler: every message posted to it is printed,
// then handed to MessageReceived.
template <class Base>
class MessageWindow : public Base {
public:
    using Base::Base;

    // For tests and for the window's own synchronous use.
    void deliver(const Message& message) {
        print_message(message);
        MessageReceived(message);
    }

protected:
    virtual void MessageReceived(const Message& message) = 0;

    void customEvent(QEvent* event) override {
        if (event->type() == MessageEvent::type()) {
            deliver(static_cast<MessageEvent*>(event)->message);
            return;
        }
        Base::customEvent(event);
    }
};

}  // namespace kestrova
