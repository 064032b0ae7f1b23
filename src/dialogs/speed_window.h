#pragma once

#include <QDialog>

#include "platform/desktop.h"
#include "platform/message_event.h"

class QLabel;
class QSlider;

namespace kestrova {

// The clock's speed: how many pulses make a day and how many days one clock
// step covers. Floating and not modal.
class SpeedWindow : public MessageWindow<QDialog> {
public:
    // What the sliders' values mean, as the labels beside them say it.
    static QString seconds_a_day_text(int pulses_per_day);
    static QString days_a_step_text(int days);

    explicit SpeedWindow(Desktop& desktop, QWidget* parent = nullptr);

protected:
    void MessageReceived(const Message& message) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The figures beside the sliders, as they move; a screen reader hears
    // them as each slider's description.
    void show_values();

    Desktop& desktop_;
    QLabel* day_length_value_;
    QLabel* speed_up_value_;
    QSlider* day_length_;
    QSlider* speed_up_;
};

}  // namespace kestrova
