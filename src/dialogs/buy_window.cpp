#include "dialogs/buy_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <limits>

#include "dialogs/amount_field.h"
#include "platform/pictures.h"
#include "simulation/command.h"
#include "world/country.h"
#include "world/message_codes.h"

namespace kestrova {

namespace {
// Taller than the other troop dialogs by two lines: the treasury, and why
// BUY is greyed when it is.
constexpr int window_width = 256, window_height = 290, note_height = 34;
constexpr int buttons_top = 222 + note_height;
constexpr int kinds = 7;

const char* const field_names[kinds] = {"infantry", "tanks", "marine", "airforce",
                                        "missile",  "nukes", "dca"};
const char* const field_labels[kinds] = {"Infantry", "Tanks", "Marine", "Airforce",
                                         "Missile",  "Nukes", "dca"};
static_assert(kinds == int(unit_kinds));
constexpr int64_t int64_max = std::numeric_limits<int64_t>::max();

QString tr_here(const char* text) {
    return QCoreApplication::translate("BuyWindow", text);
}

Message button_message(uint32_t code, const char* text) {
    Message message(code);
    message.add_string("text", text);
    return message;
}
}  // namespace

BuyWindow::BuyWindow(Desktop& desktop, Country& country, QWidget* parent)
    : MessageWindow<QDialog>(window_owner(desktop, parent)), desktop_(desktop), country_(country) {
    subtitle_ = set_up_troop_dialog(this, window_width, window_height, country.name);
    for (int k = 0; k < kinds; ++k) {
        const AmountRow row = add_amount_row(this, k, field_names[k], field_labels[k],
                                             k == 0 ? QStringLiteral("100") : QStringLiteral("0"),
                                             QStringLiteral("price"), QString());
        fields_[size_t(k)] = row.field;
        prices_[size_t(k)] = row.note;
    }
    fields_[2]->setEnabled(country.access_sea != 0);
    fields_[5]->setEnabled(country.access_nukes != 0);

    treasury_ =
        add_label(this, "treasury", QRect(4, 204, window_width - 8, note_height), QString());
    treasury_->setAlignment(Qt::AlignCenter);
    treasury_->setWordWrap(true);

    QPushButton* cancel =
        add_button(this, "cancel", QRect(2, buttons_top, 80, 32), QStringLiteral("Cancel"));
    buy_button_ = add_button(this, "buy", QRect(174, buttons_top, 80, 32), QStringLiteral("BUY"));
    buy_button_->setDefault(true);

    connect(cancel, &QPushButton::clicked, this,
            [this] { post_message(this, button_message(code::buy_cancelled, "BCC")); });
    connect(buy_button_, &QPushButton::clicked, this,
            [this] { post_message(this, button_message(code::buy_agreed, "BUY")); });
    for (QLineEdit* field : fields_) {
        connect(field, &QLineEdit::editingFinished, this,
                [this] { post_message(this, code::update_total); });
        // A figure that cannot be bought must disable BUY at once, and the
        // total beside it must not lag behind.
        connect(field, &QLineEdit::textChanged, this, [this] { UpdateFields(); });
    }
    UpdateFields();
}

void BuyWindow::UpdateFields() {
    const QString problem = first_amount_problem(fields_, field_labels);
    int64_t total = 0;
    for (int k = 0; k < kinds; ++k) {
        const Amount amount = read_amount(fields_[size_t(k)]);
        // A figure out of its type is refused above; its line shows the
        // nearest figure that could be bought.
        const int64_t most = troop_width(size_t(k)) == AmountWidth::int64
                                 ? int64_max
                                 : int64_t(std::numeric_limits<int32_t>::max());
        const auto kind = Unit(k);
        const int64_t cost = purchase_line_cost(kind, std::clamp<int64_t>(amount.value, 0, most));
        total = purchase_total_add(total, cost);
        const double unit_price = figures(kind).price;
        const QString price = kind == Unit::infantry
                                  ? QString::asprintf("x %g = ", double(float(unit_price)))
                                  : QStringLiteral("x %1 = ").arg(int64_t(unit_price));
        prices_[size_t(k)]->setText(price + QString::number(cost));
    }

    const bool affordable = purchase_allowed(country_.money, total);
    show_problem(subtitle_, problem, QStringLiteral("Total in mio. $: ") + QString::number(total),
                 affordable ? QColor(Qt::black) : QColor(200, 0, 0));
    buy_button_->setEnabled(problem.isEmpty() && affordable);

    // What the treasury holds, and when it is what greys BUY, why.
    const QLocale locale;
    const QString holds = locale.toString(qlonglong(country_.money));
    const bool short_of_money = problem.isEmpty() && !affordable;
    treasury_->setText(
        short_of_money
            ? tr_here(QT_TRANSLATE_NOOP("BuyWindow",
                                        "Costs %1; BUY needs a treasury above that; it holds %2"))
                  .arg(locale.toString(qlonglong(total)), holds)
            : tr_here(QT_TRANSLATE_NOOP("BuyWindow", "Treasury: %1")).arg(holds));
    set_text_colour(treasury_, short_of_money ? QColor(200, 0, 0) : QColor(Qt::black));
    buy_button_->setToolTip(short_of_money ? treasury_->text() : QString());
}

void BuyWindow::MessageReceived(const Message& message) {
    switch (message.what) {
        case code::update_total:
            UpdateFields();
            break;
        case code::buy_agreed: {
            UpdateFields();
            if (!buy_button_->isEnabled()) break;
            const std::array<int64_t, kinds> n = read_amounts(fields_);
            // UpdateFields has checked that all but infantry fit 32 bits.
            execute(desktop_.world,
                    Buy{country_.id, Army{n[0], int32_t(n[1]), int32_t(n[2]), int32_t(n[3]),
                                          int32_t(n[4]), int32_t(n[5]), int32_t(n[6])}});
            // The panel shows the treasury and troops at once, also while paused.
            desktop_.services.post_message(WindowId::main_window, Message(code::draw_info));
            done(QDialog::Accepted);
            break;
        }
        case code::buy_cancelled:
            UpdateFields();
            done(QDialog::Rejected);
            break;
        default:
            break;
    }
}

void BuyWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_background(painter, rect(), desktop_.background);
}

void BuyWindow::reject() {
    post_message(this, button_message(code::buy_cancelled, "BCC"));
}

}  // namespace kestrova
