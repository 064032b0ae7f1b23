#pragma once

#include <QDialog>

#include "platform/desktop.h"
#include "platform/message_event.h"

class QSlider;

namespace kestrova {

// The clock's speed: how many pulses make a day and how many days one clock
// step covers. Floating and not modal.
class SpeedWindow : public MessageWindow<QDialog> {
public:
    explicit SpeedWindow(Desktop& desktop, QWidget* parent = nullptr);

protected:
    void MessageReceived(const Message& message) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Desktop& desktop_;
    QSlider* day_length_;
    QSlider* speed_up_;
};

}  // namespace kestrova
