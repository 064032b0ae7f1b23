#include "dialogs/send_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "dialogs/amount_field.h"
#include "platform/pictures.h"
#include "simulation/command.h"
#include "world/country.h"
#include "world/message_codes.h"

namespace kestrova {

namespace {
constexpr int window_width = 256, window_height = 224;

const char* const field_names[6] = {"infantry", "tanks", "marine", "airforce", "missile", "nukes"};
const char* const field_labels[6] = {"Infantry", "Tanks", "Marine", "Airforce", "Missile", "Nukes"};

}  // namespace

SendWindow::SendWindow(Desktop& desktop, const Country& from, const Country& to, QWidget* parent)
    : MessageWindow<QDialog>(window_owner(desktop, parent)),
      desktop_(desktop),
      from_(from),
      to_(to),
      giver_(leader_of(desktop.world, from)) {
    subtitle_ = set_up_troop_dialog(this, window_width, window_height, from.name);
    const std::array<int64_t, 6> holdings = {from.infantry, from.tank,    from.marine,
                                             from.airforce, from.missile, from.nuke};
    for (int k = 0; k < 6; ++k)
        fields_[size_t(k)] =
            add_amount_row(this, k, field_names[k], field_labels[k],
                           k == 0 ? QStringLiteral("1000") : QStringLiteral("0"),
                           QStringLiteral("holding"), QString::number(holdings[size_t(k)]))
                .field;
    fields_[2]->setEnabled(from.access_sea != 0);
    fields_[5]->setEnabled(from.access_nukes != 0);

    QPushButton* plus = add_button(this, "plus", QRect(94, 192, 32, 16), QStringLiteral(" + "));
    QPushButton* minus = add_button(this, "minus", QRect(126, 192, 32, 16), QStringLiteral(" - "));
    QPushButton* cancel =
        add_button(this, "cancel", QRect(2, 190, 80, 32), QStringLiteral("Cancel"));
    send_button_ = add_button(this, "send", QRect(174, 190, 80, 32), QStringLiteral("Send"));
    send_button_->setDefault(true);

    connect(plus, &QPushButton::clicked, this, [this] { post_message(this, code::fill_in); });
    connect(minus, &QPushButton::clicked, this,
            [this] { post_message(this, code::reset_amounts); });
    connect(cancel, &QPushButton::clicked, this, [this] { post_message(this, code::cancel); });
    connect(send_button_, &QPushButton::clicked, this,
            [this] { post_message(this, code::send_agreed); });
    for (QLineEdit* field : fields_)
        connect(field, &QLineEdit::textChanged, this, [this] { check_fields(); });
    check_fields();
}

void SendWindow::MessageReceived(const Message& message) {
    switch (message.what) {
        case code::send_agreed:
            send();
            break;
        case code::cancel:
            done(QDialog::Rejected);
            break;
        case code::fill_in:
            fill_in();
            break;
        case code::reset_amounts:
            reset();
            break;
        default:
            break;
    }
}

void SendWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_background(painter, rect(), desktop_.background);
}

void SendWindow::reject() {
    post_message(this, code::cancel);
}

bool SendWindow::check_fields() {
    const QString problem = first_amount_problem(fields_, field_labels);
    show_problem(subtitle_, problem,
                 QStringLiteral("Send troops to ") + QString::fromStdString(to_.name), Qt::black);
    send_button_->setEnabled(problem.isEmpty());
    return problem.isEmpty();
}

void SendWindow::send() {
    // The button may have been pressed before the last edit disabled it.
    if (!check_fields()) return;
    const std::array<int64_t, 6> amounts = read_amounts(fields_);
    // Checked above: every amount but infantry fits 32 bits.
    const CommandResult result = desktop_.order(
        {giver_, SendTroops{from_.id, to_.id,
                            Army{amounts[0], int32_t(amounts[1]), int32_t(amounts[2]),
                                 int32_t(amounts[3]), int32_t(amounts[4]), int32_t(amounts[5])}}});
    // The panel shows the troops gone at once, also while the clock stands.
    desktop_.services.post_message(WindowId::main_window, Message(code::draw_info));
    // A refused order keeps the dialog, with the reason under the title.
    if (!result.ok()) {
        show_refusal(subtitle_, result);
        return;
    }
    done(QDialog::Accepted);
}

void SendWindow::fill_in() {
    // Fewer than 1000 infantry leave none to send rather than a negative figure.
    fields_[0]->setText(QString::number(std::max<int64_t>(int64_t(from_.infantry) - 1000, 0)));
    fields_[1]->setText(QString::number(from_.tank));
    fields_[3]->setText(QString::number(from_.airforce));
    if (to_.access_sea == 1) fields_[2]->setText(QString::number(from_.marine));
    fields_[4]->setText(QString::number(from_.missile));
}

void SendWindow::reset() {
    fields_[0]->setText(QStringLiteral("1000"));
    fields_[1]->setText(QStringLiteral("0"));
    fields_[3]->setText(QStringLiteral("0"));
    fields_[4]->setText(QStringLiteral("0"));
    fields_[5]->setText(QStringLiteral("0"));
}

}  // namespace kestrova
