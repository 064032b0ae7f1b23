/*
 * Shows a country's two climate sliders and its tax rate, and turns a change in one of them into
 * an order. A control posts a message code to the window; MessageReceived reads that control back,
 * builds a SetOrders for the country and gives it to the desktop in the name of the leader looked
 * up at construction. Nothing is written to the country here, so a refused order only brings up an
 * alert.
 */
#include "dialogs/order_window.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>

#include "dialogs/amount_field.h"
#include "platform/pictures.h"
#include "platform/text_size.h"
#include "platform/window_pos.h"
#include "simulation/command.h"
#include "world/country.h"
#include "world/message_codes.h"

namespace kestrova {

namespace {
constexpr int window_width = 256, window_height = 256;
}  // namespace

OrderWindow::OrderWindow(Desktop& desktop, const Country& country, QWidget* parent)
    : MessageWindow<QDialog>(window_owner(desktop, parent), Qt::Tool),
      desktop_(desktop),
      country_(country),
      giver_(leader_of(desktop.world, country)) {
    // Qt deletes the window once it closes, so it has to be created with new, and a pointer kept
    // elsewhere dangles after that.
    setAttribute(Qt::WA_DeleteOnClose);
    set_title(*this, QCoreApplication::translate("OrderWindow", "Set parameters") +
                         QString(25, QLatin1Char(' ')));
    setGeometry(find_win_pos(window_width, window_height));
    setFixedSize(window_width, window_height);
    use_dialog_font(this);

    make_title(
        add_label(this, "title", QRect(0, 4, 256, 18), QString::fromStdString(country.name)));
    temperature_ = add_slider(this, "temperature", QRect(4, 48, 248, 50),
                              QCoreApplication::translate("OrderWindow", "Expected temperature"),
                              QCoreApplication::translate("OrderWindow", "Cold"),
                              QCoreApplication::translate("OrderWindow", "Hot"), 1, 5,
                              country.climate_temperature, QColor(0, 0, 150));
    weather_ = add_slider(this, "weather", QRect(4, 112, 248, 50),
                          QCoreApplication::translate("OrderWindow", "Expected weather"),
                          QCoreApplication::translate("OrderWindow", "Dry"),
                          QCoreApplication::translate("OrderWindow", "Rainy"), 1, 5,
                          country.climate_rainfall, QColor(200, 0, 0));

    const QString tax_caption = QCoreApplication::translate("Kestrova", "Army tax %");
    // The caption and the field share 248 pixels: a caption 100 wide puts the field at x 104 with
    // a width of 148.
    const int caption = caption_room(this, tax_caption, 80, 248, 60);
    add_label(this, QString(), QRect(4, 176, caption, 22), tax_caption);
    // %g drops trailing zeros, so a rate of 20.0 opens as "20" and 12.5 as "12.5".
    tax_ = new QLineEdit(QString::asprintf("%g", country.tax), this);
    tax_->setObjectName("tax");
    tax_->setAccessibleName(QCoreApplication::translate("Kestrova", "Army tax %"));
    tax_->setAlignment(Qt::AlignCenter);
    tax_->setGeometry(4 + caption, 176, 248 - caption, 22);

    post_when_set(temperature_, this, code::temperature_changed);
    post_when_set(weather_, this, code::rainfall_changed);
    // Sent on Return or when the focus leaves, so a half-typed rate gives no order.
    connect(tax_, &QLineEdit::editingFinished, this,
            [this] { post_message(this, code::tax_changed); });
    fit_to_text_size(this);
}

void OrderWindow::MessageReceived(const Message& message) {
    // Besides the country, only the value whose control changed is filled in; the others stay as
    // SetOrders initialises them.
    SetOrders orders;
    orders.country = country_.id;
    switch (message.what) {
        case code::temperature_changed:
            // The slider runs from 1 to 5, so the cast loses nothing.
            orders.climate_temperature = uint8_t(temperature_->value());
            break;
        case code::rainfall_changed:
            orders.climate_rainfall = uint8_t(weather_->value());
            break;
        case code::tax_changed:
            // The rule holds the rate within 1..100; the text stays as typed.
            orders.tax = double(read_amount(tax_).value);
            break;
        // Leaves before the order below, which would otherwise go out with no value set.
        default:
            return;
    }
    alert_refusal(desktop_.order({giver_, orders}));
    // The panel shows the tax and the expected weather at once, also while paused.
    desktop_.services.post_message(WindowId::main_window, Message(code::draw_info));
}

void OrderWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_background(painter, rect(), desktop_.background);
}

}  // namespace kestrova
