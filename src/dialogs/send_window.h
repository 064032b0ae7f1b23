#pragma once

#include <QDialog>
#include <QTimer>
#include <array>
#include <optional>

#include "platform/desktop.h"
#include "platform/forecast_runner.h"
#include "platform/message_event.h"
#include "simulation/command.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrova {

class Country;

// The player's order to send troops from one country to another: six
// amounts, two quick-fill buttons, Send and Cancel. Application-modal; the
// game clock keeps running while it is open.
class SendWindow : public MessageWindow<QDialog> {
public:
    SendWindow(Desktop& desktop, const Country& from, const Country& to, QWidget* parent = nullptr);

protected:
    void MessageReceived(const Message& message) override;
    void paintEvent(QPaintEvent* event) override;
    // Esc and the close box go through Cancel's message.
    void reject() override;

private:
    // Checks every field; Send is enabled only while all of them can travel.
    bool check_fields();
    void send();
    void fill_in();
    void reset();
    // The forecast of the amounts typed: asked once the typing rests, and
    // again at each new day while the dialog stays open.
    void ask_forecast();
    void show_forecast(const Forecast& forecast);
    void fill_what_it_takes();

    Desktop& desktop_;
    const Country& from_;
    const Country& to_;
    // The player who opened it: once the country changes hands his order is refused.
    Giver giver_;
    QLabel* subtitle_;
    std::array<QLineEdit*, 6> fields_{};
    QPushButton* send_button_;
    QLabel* forecast_label_;
    QPushButton* takes_button_;
    ForecastRunner forecast_;
    QTimer typing_rest_, day_watch_;
    int32_t forecast_day_ = 0;
    // The army scaled to what it takes, for its button.
    std::optional<Army> takes_army_;
};

}  // namespace kestrova
