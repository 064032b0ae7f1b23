/*
 * Lets a player type amounts for seven kinds of troops, prices them and orders the purchase for
 * one country. A change in a field runs UpdateFields directly, while the buttons, Esc and finished
 * edits post messages that MessageReceived handles. Both the cost on show and the order sent come
 * from ordered_army and so follow the same reading of the fields. The desktop and the country are
 * held by reference and must outlive the window.
 */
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
#include "platform/text_size.h"
#include "simulation/command.h"
#include "world/country.h"
#include "world/message_codes.h"

namespace kestrova {

namespace {
// Taller than the other troop dialogs by two lines: the treasury, and why
// BUY is greyed when it is.
constexpr int window_width = 256, window_height = 290, note_height = 34;
// 222 + 34 = 256, so the 32-pixel buttons end at 288, two pixels above the window's lower edge.
constexpr int buttons_top = 222 + note_height;
constexpr int kinds = 7;

const char* const field_names[kinds] = {"infantry", "tanks", "marine", "airforce",
                                        "missile",  "nukes", "dca"};
// Translated where shown (amount_field.cpp).
const char* const field_labels[kinds] = {
    QT_TRANSLATE_NOOP("TroopDialog", "Infantry"), QT_TRANSLATE_NOOP("TroopDialog", "Tanks"),
    QT_TRANSLATE_NOOP("TroopDialog", "Marine"),   QT_TRANSLATE_NOOP("TroopDialog", "Airforce"),
    QT_TRANSLATE_NOOP("TroopDialog", "Missile"),  QT_TRANSLATE_NOOP("TroopDialog", "Nukes"),
    QT_TRANSLATE_NOOP("TroopDialog", "dca")};
// One index k picks the name, the label, the field, the price line and Unit(k). This checks the
// count alone: a reordering of the kinds has to be carried through these tables, the fixed indices
// in the constructor and ordered_army by hand.
static_assert(kinds == int(unit_kinds));
constexpr int64_t int64_max = std::numeric_limits<int64_t>::max();

// The army with only the given kind of the order.
Army kind_of(const Army& order, Unit kind) {
    // An army of one kind lets a price line go through the same purchase_cost as the total.
    Army one;
    switch (kind) {
        case Unit::infantry:
            one.infantry = order.infantry;
            break;
        case Unit::tank:
            one.tank = order.tank;
            break;
        case Unit::marine:
            one.marine = order.marine;
            break;
        case Unit::airforce:
            one.airforce = order.airforce;
            break;
        case Unit::missile:
            one.missile = order.missile;
            break;
        case Unit::nuke:
            one.nuke = order.nuke;
            break;
        case Unit::dca:
            one.dca = order.dca;
            break;
    }
    return one;
}

// A cost as the dialog writes it: whole millions, truncated.
int64_t whole_millions(double cost) {
    // The upper bound lies below the largest int64_t, about 9.22e18, because converting a double
    // beyond the type's range is undefined. A cost of 12.9 gives 12, and a negative one gives 0.
    return int64_t(std::clamp(cost, 0.0, 9.0e18));
}
int64_t whole_millions(const Army& army) {
    return whole_millions(purchase_cost(army));
}

// A free function has no tr() of its own, so the context is named here; it must equal the one in
// the QT_TRANSLATE_NOOP marks or the lookup misses.
QString tr_here(const char* text) {
    return QCoreApplication::translate("BuyWindow", text);
}

Message button_message(uint32_t code, const char* text) {
    Message message(code);
    message.add_string("text", text);
    return message;
}
}  // namespace

BuyWindow::BuyWindow(Desktop& desktop, const Country& country, QWidget* parent)
    : MessageWindow<QDialog>(window_owner(desktop, parent)),
      desktop_(desktop),
      country_(country),
      giver_(leader_of(desktop.world, country)) {
    subtitle_ = set_up_troop_dialog(this, window_width, window_height, country.name);
    for (int k = 0; k < kinds; ++k) {
        const AmountRow row = add_amount_row(this, k, field_names[k], field_labels[k],
                                             k == 0 ? QStringLiteral("100") : QStringLiteral("0"),
                                             QStringLiteral("price"), QString());
        fields_[size_t(k)] = row.field;
        prices_[size_t(k)] = row.note;
    }
    // Index 2 is the marine and 5 the nukes. A disabled field keeps its starting "0", so
    // ordered_army can read it like the others and it adds nothing.
    fields_[2]->setEnabled(country.access_sea != 0);
    fields_[5]->setEnabled(country.access_nukes != 0);

    treasury_ =
        add_label(this, "treasury", QRect(4, 204, window_width - 8, note_height), QString());
    treasury_->setAlignment(Qt::AlignCenter);
    treasury_->setWordWrap(true);

    QPushButton* cancel = add_button(this, "cancel", QRect(2, buttons_top, 80, 32),
                                     tr_here(QT_TRANSLATE_NOOP("BuyWindow", "Cancel")));
    buy_button_ = add_button(this, "buy", QRect(174, buttons_top, 80, 32),
                             tr_here(QT_TRANSLATE_NOOP("BuyWindow", "BUY")));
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
    // The rows got their first texts before the connections above, so nothing has been computed
    // yet. UpdateFields writes to the subtitle, the prices, the treasury line and BUY, which must
    // exist by now.
    UpdateFields();
    fit_to_text_size(this);
}

// Rebuilds the texts and the state of BUY from the fields and the country's present money, keeping
// nothing between calls, so it can be repeated at will.
void BuyWindow::UpdateFields() {
    // The problem is judged on the figures as typed, the prices on the clamped ones: "-5" tanks is
    // reported as negative while its line is priced for 0.
    const QString problem = first_amount_problem(fields_, field_labels);
    const Army order = ordered_army();
    for (int k = 0; k < kinds; ++k) {
        const auto kind = Unit(k);
        const double unit_price = figures(kind).price;
        // Infantry's price may have a fraction, which %g writes without trailing zeros; the other
        // prices are cut to whole numbers.
        const QString price = kind == Unit::infantry
                                  ? QString::asprintf("%g", double(float(unit_price)))
                                  : QString::number(int64_t(unit_price));
        // The unit's price times the amount, and what it comes to.
        prices_[size_t(k)]->setText(
            tr_here(QT_TRANSLATE_NOOP("BuyWindow", "x %1 = %2"))
                .arg(price, QString::number(whole_millions(kind_of(order, kind)))));
    }

    // The purchase's own price, so that BUY never offers what it refuses.
    const double cost = purchase_cost(order);
    const bool affordable = treasury_exceeds(country_.money, cost);
    show_problem(
        subtitle_, problem,
        tr_here(QT_TRANSLATE_NOOP("BuyWindow", "Total in mio. $: %1")).arg(whole_millions(cost)),
        affordable ? QColor(Qt::black) : QColor(200, 0, 0));
    buy_button_->setEnabled(problem.isEmpty() && affordable);

    // What the treasury holds, and when it is what greys BUY, why.
    const QLocale locale;
    const QString holds = locale.toString(qlonglong(country_.money));
    // A bad figure comes first: while there is one, the subtitle explains the greyed button and
    // the treasury line stays plain.
    const bool short_of_money = problem.isEmpty() && !affordable;
    treasury_->setText(
        short_of_money
            ? tr_here(QT_TRANSLATE_NOOP("BuyWindow",
                                        "Costs %1; BUY needs a treasury above that; it holds %2"))
                  .arg(locale.toString(qlonglong(whole_millions(cost))), holds)
            : tr_here(QT_TRANSLATE_NOOP("BuyWindow", "Treasury: %1")).arg(holds));
    fit_wrapped_label(treasury_);
    set_text_colour(treasury_, short_of_money ? QColor(200, 0, 0) : QColor(Qt::black));
    // An empty text takes away the tooltip of an earlier shortage.
    buy_button_->setToolTip(short_of_money ? treasury_->text() : QString());
}

// Reads the seven fields and clamps each to 0 and its kind's largest value. "3000000000" stays
// whole for infantry but becomes 2147483647 for tanks.
Army BuyWindow::ordered_army() const {
    // A figure out of its type is refused by UpdateFields; it counts as the
    // nearest figure that could be bought.
    std::array<int64_t, kinds> n{};
    for (int k = 0; k < kinds; ++k) {
        const int64_t most = troop_width(size_t(k)) == AmountWidth::int64
                                 ? int64_max
                                 : int64_t(std::numeric_limits<int32_t>::max());
        n[size_t(k)] = std::clamp<int64_t>(read_amount(fields_[size_t(k)]).value, 0, most);
    }
    // The clamp makes these narrowing casts lossless. The braces fill Army by position, so its
    // members must stand in the order of the fields.
    return Army{n[0],          int32_t(n[1]), int32_t(n[2]), int32_t(n[3]),
                int32_t(n[4]), int32_t(n[5]), int32_t(n[6])};
}

void BuyWindow::MessageReceived(const Message& message) {
    switch (message.what) {
        case code::update_total:
            UpdateFields();
            break;
        case code::buy_agreed: {
            // The treasury may have changed since the last edit, as the clock keeps running, so
            // BUY is judged again before the order goes out.
            UpdateFields();
            if (!buy_button_->isEnabled()) break;
            const CommandResult result =
                desktop_.order({giver_, Buy{country_.id, ordered_army()}});
            // The panel shows the treasury and troops at once, also while paused.
            desktop_.services.post_message(WindowId::main_window, Message(code::draw_info));
            // A refused order keeps the dialog, with the reason where the total was.
            if (!result.ok()) {
                show_refusal(subtitle_, result);
                // BUY stays off until the next UpdateFields, which also puts the total back in
                // place of the reason.
                buy_button_->setEnabled(false);
                break;
            }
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

// Leaves the dialog open until the message is handled; done() then closes it without coming back
// here.
void BuyWindow::reject() {
    post_message(this, button_message(code::buy_cancelled, "BCC"));
}

}  // namespace kestrova
