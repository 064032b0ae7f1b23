/*
 * Takes six troop amounts, forecasts what sending them would bring, and gives the order to send
 * them. An edit checks the fields at once and restarts a short timer; when that runs out,
 * ask_forecast hands the amounts to the forecast runner, whose answer comes back through on_ready
 * to show_forecast. A second timer asks again when the game's day changes. The four buttons for
 * filling, clearing, cancelling and sending post codes that MessageReceived handles, and the
 * dialog closes as accepted only once the order has gone through.
 */
#include "dialogs/send_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "dialogs/amount_field.h"
#include "platform/pictures.h"
#include "platform/text_size.h"
#include "platform/wording_text.h"
#include "simulation/command.h"
#include "world/country.h"
#include "world/day.h"
#include "world/message_codes.h"

namespace kestrova {

namespace {
// The forecast's texts.
struct SendForecast {
    Q_DECLARE_TR_FUNCTIONS(SendForecast)
};

constexpr int window_width = 256, window_height = 324;
// Below the dialog's own 224 pixels: the forecast and its button.
constexpr int forecast_top = 226;

// The order infantry, tanks, marine, airforce, missile, nukes is shared by these names, the
// labels, fields_, the holdings and the Army initialisers. Index 2 is the marines and index 5 the
// nukes throughout, so a change of order has to be made in each of them.
const char* const field_names[6] = {"infantry", "tanks", "marine", "airforce", "missile", "nukes"};
// Translated where shown (amount_field.cpp).
const char* const field_labels[6] = {
    QT_TRANSLATE_NOOP("TroopDialog", "Infantry"), QT_TRANSLATE_NOOP("TroopDialog", "Tanks"),
    QT_TRANSLATE_NOOP("TroopDialog", "Marine"),   QT_TRANSLATE_NOOP("TroopDialog", "Airforce"),
    QT_TRANSLATE_NOOP("TroopDialog", "Missile"),  QT_TRANSLATE_NOOP("TroopDialog", "Nukes")};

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
    // A country without access to the sea or to nukes cannot have these amounts typed in;
    // fill_what_it_takes passes over disabled fields as well.
    fields_[2]->setEnabled(from.access_sea != 0);
    fields_[5]->setEnabled(from.access_nukes != 0);

    QPushButton* plus = add_button(this, "plus", QRect(94, 192, 32, 16), QStringLiteral(" + "));
    QPushButton* minus = add_button(this, "minus", QRect(126, 192, 32, 16), QStringLiteral(" - "));
    QPushButton* cancel = add_button(this, "cancel", QRect(2, 190, 80, 32),
                                     QCoreApplication::translate("SendWindow", "Cancel"));
    send_button_ = add_button(this, "send", QRect(174, 190, 80, 32),
                              QCoreApplication::translate("SendWindow", "Send"));
    // Return in the dialog presses Send.
    send_button_->setDefault(true);

    connect(plus, &QPushButton::clicked, this, [this] { post_message(this, code::fill_in); });
    connect(minus, &QPushButton::clicked, this,
            [this] { post_message(this, code::reset_amounts); });
    connect(cancel, &QPushButton::clicked, this, [this] { post_message(this, code::cancel); });
    connect(send_button_, &QPushButton::clicked, this,
            [this] { post_message(this, code::send_agreed); });
    forecast_label_ = add_label(this, "forecast", QRect(4, forecast_top, window_width - 8, 70),
                                QString());
    forecast_label_->setWordWrap(true);
    forecast_label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    takes_button_ = add_button(this, "takes", QRect(4, forecast_top + 72, window_width - 8, 22),
                               SendForecast::tr("What it takes"));
    takes_button_->setEnabled(false);
    connect(takes_button_, &QPushButton::clicked, this, [this] { fill_what_it_takes(); });
    // Set before the first request goes out at the end of the typing timer, so no answer arrives
    // without a receiver.
    forecast_.on_ready = [this](const Forecast& f) { show_forecast(f); };
    typing_rest_.setSingleShot(true);
    // Every start() begins the 150 ms anew. Four digits typed 100 ms apart therefore lead to one
    // request, 150 ms after the last digit.
    typing_rest_.setInterval(150);
    connect(&typing_rest_, &QTimer::timeout, this, [this] { ask_forecast(); });
    // The clock keeps running while the dialog is open: a new day, a new forecast.
    day_watch_.setInterval(250);
    connect(&day_watch_, &QTimer::timeout, this, [this] {
        // Compared four times a second with the day ask_forecast last noted, so a day that passes
        // gives one new request and not one at every tick.
        if (desktop_.world.today.day_count != forecast_day_) ask_forecast();
    });
    day_watch_.start();

    // textChanged also fires for setText, so the amounts put in by the fill buttons are checked
    // and forecast just like typed ones.
    for (QLineEdit* field : fields_)
        connect(field, &QLineEdit::textChanged, this, [this] {
            check_fields();
            typing_rest_.start();
        });
    // The fields were filled before the connections above were made, so the first check and the
    // first forecast have to be started by hand.
    check_fields();
    typing_rest_.start();
    fit_to_text_size(this);
}

void SendWindow::ask_forecast() {
    // Noted before the fields are checked: with a wrong amount in a field, day_watch_ would
    // otherwise call this again at every tick.
    forecast_day_ = desktop_.world.today.day_count;
    if (!check_fields()) {
        // A forecast still being worked out belongs to earlier amounts; it is dropped so that its
        // text does not appear beside a field that is now wrong.
        forecast_.cancel();
        forecast_label_->setText(QString());
        takes_button_->setEnabled(false);
        return;
    }
    const std::array<int64_t, 6> a = read_amounts(fields_);
    const ProposedSend send{from_.id, to_.id,
                            Army{a[0], int32_t(a[1]), int32_t(a[2]), int32_t(a[3]), int32_t(a[4]),
                                 int32_t(a[5]), 0}};
    ForecastOptions options;
    options.seed = window_forecast_seed(desktop_.world, send);
    forecast_.request(desktop_.world, send, options);
}

// Builds the forecast's text from the first copy, which supplies the dates, the outcome and the
// losses. The other copies show through the count of those agreeing and the percentage for the
// button.
void SendWindow::show_forecast(const Forecast& f) {
    // front() on an empty list is undefined, so a forecast without copies leaves the label as it
    // was.
    if (f.copies.empty()) return;
    const CopyOutcome& o = f.copies.front();
    const auto when = [](const ForecastDate& d) {
        return date_words(d.year, d.month, d.day_of_month);
    };
    const auto army = [](const Army& x, bool dca) {
        QString text = SendForecast::tr("%1 inf., %2 tanks, %3 marines, %4 air., %5 miss.")
                           .arg(x.infantry)
                           .arg(x.tank)
                           .arg(x.marine)
                           .arg(x.airforce)
                           .arg(x.missile);
        // The dca is added for the defender's losses alone; the attacker's line is built with
        // false.
        if (dca) text += SendForecast::tr(", %1 dca").arg(x.dca);
        return text;
    };
    QStringList lines;
    if (o.refusal != Refusal::none) {
        lines << SendForecast::tr("Forecast: nothing would be sent.");
    } else {
        QString outcome;
        switch (o.outcome) {
            case SendOutcome::taken: outcome = SendForecast::tr("taken %1").arg(when(o.decided)); break;
            case SendOutcome::held: outcome = SendForecast::tr("held"); break;
            case SendOutcome::sent_back: outcome = SendForecast::tr("sent back"); break;
            case SendOutcome::arrived: outcome = SendForecast::tr("reinforces"); break;
            case SendOutcome::fighting: outcome = SendForecast::tr("still fighting at 180 days"); break;
            case SendOutcome::under_way: outcome = SendForecast::tr("still on the way"); break;
            case SendOutcome::lost: outcome = SendForecast::tr("lost on the way"); break;
            case SendOutcome::refused: break;
        }
        // The two-argument arg() fills %1 and %2 in one pass, so a percent sign inside the date or
        // the outcome is not taken for a place marker. The total leaves out the first copy, which
        // the others are measured against: with 21 copies, 12 of them agreeing, the line ends in
        // "(12 of 20)".
        lines << SendForecast::tr("Forecast: arrives %1 · %2 (%3 of %4)")
                     .arg(o.arrival.day_count ? when(o.arrival) : SendForecast::tr("never"), outcome)
                     .arg(f.agreeing)
                     .arg(f.copies.size() - 1);
        lines << SendForecast::tr("Your losses: %1").arg(army(o.attacker_losses, false));
        lines << SendForecast::tr("Theirs: %1").arg(army(o.defender_losses, true));
        // The loss is tested before the attack, so a home that is both attacked and lost is
        // reported as lost.
        lines << (o.home_lost       ? SendForecast::tr("At home: %1 is lost meanwhile").arg(QString::fromStdString(from_.name))
                  : o.home_attacked ? SendForecast::tr("At home: %1 is attacked meanwhile").arg(QString::fromStdString(from_.name))
                                    : SendForecast::tr("At home: no attack"));
    }
    forecast_label_->setText(lines.join(QLatin1Char('\n')));
    // Cleared first, so that a forecast without a percentage does not leave the army of an earlier
    // one behind the button.
    takes_army_.reset();
    if (f.takes_percent) {
        // Scaled from the army the forecast was made for, not from the fields, which may have been
        // edited since the request.
        takes_army_ = scaled_army(f.send.army, *f.takes_percent);
        takes_button_->setText(SendForecast::tr("What it takes: %1 %").arg(*f.takes_percent));
    } else {
        // Without a percentage the first copy decides the wording: if it takes the country,
        // success is merely not certain in every copy; otherwise even the full amounts fall short.
        takes_button_->setText(o.outcome == SendOutcome::taken
                                   ? SendForecast::tr("What it takes: not sure in every copy")
                                   : SendForecast::tr("What it takes: the whole offer does not"));
    }
    // The button works only while there is an army to fill in, the same condition
    // fill_what_it_takes checks.
    takes_button_->setEnabled(takes_army_.has_value());
}

void SendWindow::fill_what_it_takes() {
    if (!takes_army_) return;
    const Army& a = *takes_army_;
    const std::array<int64_t, 6> amounts = {a.infantry, a.tank,    a.marine,
                                            a.airforce, a.missile, a.nuke};
    // Filling the fields restarts the typing timer when a text changes, so a forecast of the
    // scaled army follows by itself.
    for (size_t k = 0; k < fields_.size(); ++k)
        if (fields_[k]->isEnabled()) fields_[k]->setText(QString::number(amounts[k]));
}

void SendWindow::MessageReceived(const Message& message) {
    switch (message.what) {
        case code::send_agreed:
            send();
            break;
        case code::cancel:
            // Calls done() and not reject(), because reject() is overridden to post this same code
            // and the dialog would never close.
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

// The line under the title has two uses: it shows the first problem found, or else the
// destination. Because it is rewritten here, a refusal shown by send() stays until the next check.
bool SendWindow::check_fields() {
    const QString problem = first_amount_problem(fields_, field_labels);
    show_problem(subtitle_, problem,
                 QCoreApplication::translate("SendWindow", "Send troops to %1")
                     .arg(QString::fromStdString(to_.name)),
                 Qt::black);
    send_button_->setEnabled(problem.isEmpty());
    return problem.isEmpty();
}

// Checks, orders, asks for a redraw and closes, in that order. The redraw is requested before the
// result is looked at, so a refused order brings one too.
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

// Keeps 1000 infantry at home: a holding of 2500 puts 1500 in the field, one of 400 puts 0. The
// nukes stay as they were typed.
void SendWindow::fill_in() {
    // Fewer than 1000 infantry leave none to send rather than a negative figure.
    fields_[0]->setText(QString::number(std::max<int64_t>(int64_t(from_.infantry) - 1000, 0)));
    fields_[1]->setText(QString::number(from_.tank));
    fields_[3]->setText(QString::number(from_.airforce));
    if (to_.access_sea == 1) fields_[2]->setText(QString::number(from_.marine));
    fields_[4]->setText(QString::number(from_.missile));
}

void SendWindow::reset() {
    // The same figure the constructor starts the infantry with; change the two together.
    fields_[0]->setText(QStringLiteral("1000"));
    fields_[1]->setText(QStringLiteral("0"));
    fields_[3]->setText(QStringLiteral("0"));
    fields_[4]->setText(QStringLiteral("0"));
    fields_[5]->setText(QStringLiteral("0"));
}

}  // namespace kestrova
