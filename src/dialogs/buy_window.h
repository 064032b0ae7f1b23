#pragma once

#include <QDialog>
#include <array>

#include "platform/desktop.h"
#include "platform/message_event.h"
#include "simulation/command.h"
#include "world/army.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrova {

class Country;

// The player's purchase of troops for one country: seven amounts with their
// prices and the total; BUY only while the treasury exceeds the total. The
// treasury shows below the amounts, and why BUY is greyed when it is.
// Application-modal; the game clock keeps running while it is open.
class BuyWindow : public MessageWindow<QDialog> {
public:
    BuyWindow(Desktop& desktop, const Country& country, QWidget* parent = nullptr);

    // Recomputes the price lines, the total and whether BUY can be pressed.
    void UpdateFields();

protected:
    void MessageReceived(const Message& message) override;
    void paintEvent(QPaintEvent* event) override;
    // Esc and the close box go through Cancel's message.
    void reject() override;

private:
    // The seven fields' figures, each held within its kind's type.
    Army ordered_army() const;

    Desktop& desktop_;
    const Country& country_;
    // The player who opened it: once the country changes hands his order is refused.
    Giver giver_;
    QLabel* subtitle_;
    QLabel* treasury_;
    std::array<QLineEdit*, 7> fields_{};
    std::array<QLabel*, 7> prices_{};
    QPushButton* buy_button_;
};

}  // namespace kestrova
