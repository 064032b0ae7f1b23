/*
 * Sets how long a game day lasts and how many days one clock step covers, with two sliders. Moving
 * a slider refreshes the figure below it at once through show_values, while the speed itself
 * changes only when speed_changed reaches MessageReceived, which orders both values together. The
 * second slider shows whole days per step, one more than the extra days the clock stores.
 */
#include "dialogs/speed_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QSlider>
#include <algorithm>

#include "dialogs/amount_field.h"
#include "platform/pictures.h"
#include "platform/text_size.h"
#include "platform/window_pos.h"
#include "simulation/command.h"
#include "world/day.h"
#include "world/message_codes.h"

namespace kestrova {

namespace {
constexpr int window_width = 264, window_height = 118;
}  // namespace

SpeedWindow::SpeedWindow(Desktop& desktop, QWidget* parent)
    : MessageWindow<QDialog>(window_owner(desktop, parent), Qt::Tool), desktop_(desktop) {
    // Closing deletes the window, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    set_title(*this, QCoreApplication::translate("SpeedWindow", "Set game speed") +
                         QString(20, QLatin1Char(' ')));
    setGeometry(find_win_pos(window_width, window_height));
    setFixedSize(window_width, window_height);
    use_dialog_font(this);

    const day& today = desktop.world.today;
    constexpr int most_pulses = ClockSettings::max_pulses_per_day;
    // The clock stores the days beyond the first. A stored 0 shows as 1 and a stored 4 as 5;
    // MessageReceived takes the one off again.
    constexpr int most_days = ClockSettings::max_extra_days_per_step + 1;
    // Figures set elsewhere (a loaded game) show at the nearer end.
    day_length_ =
        add_slider(this, "day_length", QRect(4, 4, 248, 48),
                   QCoreApplication::translate("SpeedWindow", "How many seconds for a day?"),
                   QStringLiteral("1"), QStringLiteral("10"), 1, most_pulses,
                   std::clamp(today.pulses_per_day, 1, most_pulses));
    speed_up_ =
        add_slider(this, "speed_up", QRect(4, 66, 248, 48),
                   QCoreApplication::translate("SpeedWindow", "Speed up (reduces playability!)"),
                   QStringLiteral("1"), QStringLiteral("100"), 1, most_days,
                   std::clamp(today.extra_days_per_step + 1, 1, most_days));
    post_when_set(day_length_, this, code::speed_changed);
    post_when_set(speed_up_, this, code::speed_changed);
    // Under each bar, between its end labels.
    const auto value_label = [this](const char* name, int top) {
        QLabel* label = add_label(this, QString::fromLatin1(name), QRect(28, top, 200, 14), {});
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    // Both labels begin 36 pixels below their slider's top: 4 + 36 = 40 and 66 + 36 = 102. The
    // second ends at 116, just inside the window's 118.
    day_length_value_ = value_label("day_length_value", 4 + 14 + 22);
    speed_up_value_ = value_label("speed_up_value", 66 + 14 + 22);
    // While the thumb is dragged too, before anything is set.
    connect(day_length_, &QSlider::valueChanged, this, [this] { show_values(); });
    connect(speed_up_, &QSlider::valueChanged, this, [this] { show_values(); });
    // The sliders had their values before the connections were made, so the first texts need a
    // call of their own.
    show_values();
    fit_to_text_size(this);
}

QString SpeedWindow::seconds_a_day_text(int pulses_per_day) {
    // A day is reckoned as one pulse more than the setting: at 4 it lasts five pulses, which at
    // 1000 ms a pulse would read as 5.0 s.
    const double seconds = double(pulses_per_day + 1) * ClockSettings::pulse_ms / 1000.0;
    // QLocale writes the decimal sign the user's locale expects.
    return QCoreApplication::translate("SpeedWindow", "%1 s a day")
        .arg(QLocale().toString(seconds, 'f', 1));
}

QString SpeedWindow::days_a_step_text(int days) {
    // The slider starts at one: the singular is the one case apart.
    if (days == 1) return QCoreApplication::translate("SpeedWindow", "1 day a step");
    return QCoreApplication::translate("SpeedWindow", "%1 days a step").arg(days);
}

void SpeedWindow::show_values() {
    const QString day_length = seconds_a_day_text(day_length_->value());
    const QString speed_up = days_a_step_text(speed_up_->value());
    day_length_value_->setText(day_length);
    speed_up_value_->setText(speed_up);
    day_length_->setAccessibleDescription(day_length);
    speed_up_->setAccessibleDescription(speed_up);
}

void SpeedWindow::MessageReceived(const Message& message) {
    // Both sliders post this one code, so the order carries both values whichever of them moved.
    if (message.what != code::speed_changed) return;
    alert_refusal(
        desktop_.order({desktop_player, SetSpeed{day_length_->value(), int16_t(speed_up_->value() - 1)}}));
}

void SpeedWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_background(painter, rect(), desktop_.background);
}

}  // namespace kestrova
