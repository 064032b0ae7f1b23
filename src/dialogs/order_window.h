#pragma once

#include <QDialog>

#include "platform/desktop.h"
#include "platform/message_event.h"
#include "simulation/command.h"

class QLineEdit;
class QSlider;

namespace kestrova {

class Country;

// A country's standing orders: the climate its harvest is planned for and
// its tax rate. Floating and not modal; each change is stored at once.
class OrderWindow : public MessageWindow<QDialog> {
public:
    OrderWindow(Desktop& desktop, const Country& country, QWidget* parent = nullptr);

protected:
    void MessageReceived(const Message& message) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Desktop& desktop_;
    const Country& country_;
    // The player who opened it: once the country changes hands his orders are refused.
    Giver giver_;
    QSlider* temperature_;
    QSlider* weather_;
    QLineEdit* tax_;
};

}  // namespace kestrova
