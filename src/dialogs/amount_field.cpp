/*
 * Turns typed text into checked amounts and builds the small widgets that dialogs are made of,
 * each child placed by fixed pixel geometry rather than by a layout. Field text goes through
 * read_amount, which clamps and flags overflow instead of failing, then amount_problem, which
 * words the first objection; show_problem puts such a sentence in a dialog's subtitle, or the
 * usual text when there is none. Widgets are created as children of the given parent, so Qt
 * deletes them with it. Captions are measured in the parent's font, so that font has to be set
 * before the fields are added.
 */
#include "dialogs/amount_field.h"

#include <QCoreApplication>
#include <QShortcut>
#include <algorithm>
#include <limits>

#include "platform/alerts.h"
#include "platform/desktop.h"
#include "platform/message_event.h"
#include "platform/text_size.h"
#include "platform/window_pos.h"
#include "world/country.h"
#include "world/group.h"
#include "world/world.h"

namespace kestrova {

// Reads blanks, one optional sign, then digits, and stops at the first other character: "12 men"
// gives 12. Text without digits is no error; the result stays as it was constructed.
Amount read_amount(std::string_view text) {
    size_t at = 0;
    // The C locale's blanks, whatever the program's locale is.
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';

    // Counted toward the sign's side so that the most negative figure fits.
    Amount result;
    constexpr int64_t low = std::numeric_limits<int64_t>::min();
    constexpr int64_t high = std::numeric_limits<int64_t>::max();
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // The remaining digits are still consumed, but the clamped value must not change any more.
        if (result.overflow) continue;
        const int digit = text[at] - '0';
        if (negative) {
            // The limit is tested before multiplying, as signed overflow is undefined. Division
            // truncates toward zero: with digit 8 the bound is -922337203685477580, so that value
            // may still take the 8 and become exactly the lowest int64, while digit 9 gives a
            // bound ending in 579 and overflows.
            if (result.value < (low + digit) / 10) {
                result.value = low;
                result.overflow = true;
            } else {
                result.value = result.value * 10 - digit;
            }
        } else if (result.value > (high - digit) / 10) {
            result.value = high;
            result.overflow = true;
        } else {
            result.value = result.value * 10 + digit;
        }
    }
    return result;
}

Amount read_amount(const QString& text) {
    // The byte array needs a name of its own: the view passed on points into it. Digits outside
    // ASCII become multi-byte sequences and end the number.
    const QByteArray bytes = text.toUtf8();
    return read_amount(std::string_view(bytes.constData(), size_t(bytes.size())));
}

QString amount_problem(const QString& label, const Amount& amount, AmountWidth width) {
    // The sign is tested first, so a negative figure that overflowed is reported as negative, not
    // as too large. "-0" passes as zero.
    if (amount.value < 0)
        return QCoreApplication::translate("TroopDialog", "%1: no negative amounts").arg(label);
    // The 32-bit case needs no look at the overflow flag, because a positive overflow was clamped
    // to the int64 maximum, which is above the limit anyway. 2147483647 passes and 2147483648 does
    // not.
    const bool fits = width == AmountWidth::int64
                          ? !amount.overflow
                          : amount.value <= std::numeric_limits<int32_t>::max();
    if (!fits) return QCoreApplication::translate("TroopDialog", "%1: too large").arg(label);
    return QString();
}

// The index k picks the field, its label and its width together, so the fields must be in
// troop_width's order and labels must have at least as many entries. An empty string means that
// every field passed.
QString first_amount_problem(std::span<QLineEdit* const> fields, const char* const labels[]) {
    for (size_t k = 0; k < fields.size(); ++k) {
        QString problem = amount_problem(QCoreApplication::translate("TroopDialog", labels[k]),
                                         read_amount(fields[k]), troop_width(k));
        if (!problem.isEmpty()) return problem;
    }
    return QString();
}

// Only x and width are worked out here; y and height are kept, so the buttons need their geometry
// beforehand. From x 10 with least 60, size hints of 50 and 75 give buttons at 10 (60 wide) and 70
// (75 wide), without a gap.
void place_in_row(std::initializer_list<QPushButton*> buttons, int x, int least) {
    for (QPushButton* button : buttons) {
        const int width = std::max(least, button->sizeHint().width());
        button->setGeometry(x, button->y(), width, button->height());
        x += width;
    }
}

// The caption grows beyond its drawn width only as far as the field keeps its own minimum. With
// drawn 56, width 120 and field 40, a text 90 wide needs 94 but gets 80. The drawn width wins if
// the two conflict.
int caption_room(const QWidget* parent, const QString& label, int drawn, int width, int field) {
    const int needed = parent->fontMetrics().horizontalAdvance(label) + 4;
    return std::max(drawn, std::min(needed, width - field));
}

QLineEdit* add_amount_field(QWidget* parent, const QString& object_name, const QString& label,
                            const QRect& frame, const QString& text) {
    const int divider = caption_room(parent, label, 56, frame.width(), 40);
    QLabel* caption = add_label(parent, QString(),
                                QRect(frame.left(), frame.top(), divider, frame.height()), label);
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(object_name);
    edit->setGeometry(frame.left() + divider, frame.top() + 1, frame.width() - divider,
                      frame.height() - 2);
    caption->setBuddy(edit);
    return edit;
}

QLineEdit* add_text_field(QWidget* parent, const QString& object_name, const QString& label,
                          const QRect& frame, int drawn_divider) {
    const int divider = caption_room(parent, label, drawn_divider, frame.width(), 80);
    add_label(parent, QString(), QRect(frame.left(), frame.top(), divider, frame.height()), label);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(object_name);
    // A screen reader names the field as its caption does.
    edit->setAccessibleName(label);
    edit->setGeometry(frame.left() + divider, frame.top(), frame.width() - divider, frame.height());
    return edit;
}

QLabel* add_label(QWidget* parent, const QString& object_name, const QRect& frame,
                  const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(object_name);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(frame);
    return label;
}

void make_title(QLabel* label) {
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignCenter);
    set_text_colour(label, QColor(0, 0, 64));
}

void set_text_colour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QPushButton* add_button(QWidget* parent, const QString& object_name, const QRect& frame,
                        const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(object_name);
    button->setGeometry(frame);
    // In a QDialog a push button is auto-default otherwise, and Enter in a line edit could press
    // it.
    button->setAutoDefault(false);
    return button;
}

void give_key(QWidget* window, QAbstractButton* button, const QKeySequence& key) {
    auto* shortcut = new QShortcut(key, window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        // The shortcut belongs to the window, so it still fires while the button is hidden; the
        // test keeps a hidden button from acting.
        if (button->isEnabled() && button->isVisible()) button->click();
    });
    button->setToolTip(key.toString(QKeySequence::NativeText));
}

void focus_key(QWidget* window, QWidget* control, const QKeySequence& key) {
    auto* shortcut = new QShortcut(key, window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, control,
                     [control] { control->setFocus(Qt::ShortcutFocusReason); });
}

QWidget* window_owner(const Desktop& desktop, QWidget* given) {
    return given ? given : desktop.main_window();
}

void use_dialog_font(QWidget* window) {
    QFont font = window->font();
    font.setPixelSize(12);
    window->setFont(font);
}

// The dialog deletes itself on closing, so it must be created with new and not be used afterwards.
// The title and the returned subtitle fill the top 36 pixels.
QLabel* set_up_troop_dialog(QDialog* window, int width, int height, const std::string& country) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    set_title(*window, QString(29, QLatin1Char(' ')));
    window->setGeometry(find_win_pos(width, height));
    window->setFixedSize(width, height);
    use_dialog_font(window);

    make_title(add_label(window, "title", QRect(0, 0, width, 18), QString::fromStdString(country)));
    QLabel* subtitle = add_label(window, "subtitle", QRect(0, 18, width, 18), QString());
    subtitle->setAlignment(Qt::AlignCenter);
    return subtitle;
}

// Rows are 22 pixels apart below the heading: row 3 has its field at y 114 and its note, named
// note_name plus "3", at 111.
AmountRow add_amount_row(QWidget* parent, int k, const char* name, const char* label,
                         const QString& text, const QString& note_name, const QString& note) {
    return {
        add_amount_field(parent, name, QCoreApplication::translate("TroopDialog", label),
                         QRect(4, 48 + 22 * k, 120, 22), text),
        add_label(parent, note_name + QString::number(k), QRect(132, 45 + 22 * k, 120, 22), note)};
}

void show_problem(QLabel* subtitle, const QString& problem, const QString& otherwise,
                  const QColor& colour) {
    if (problem.isEmpty()) {
        subtitle->setText(otherwise);
        set_text_colour(subtitle, colour);
    } else {
        subtitle->setText(problem);
        set_text_colour(subtitle, QColor(200, 0, 0));
    }
}

QString refusal_message(Refusal refusal) {
    return QCoreApplication::translate("kestrova::Refusal", refusal_text(refusal));
}

void show_refusal(QLabel* subtitle, const CommandResult& result) {
    show_problem(subtitle, refusal_message(result.refusal), QString(), Qt::black);
}

// Passes ok() back, so a caller can report and branch in one step.
bool alert_refusal(const CommandResult& result) {
    if (!result.ok())
        alert(refusal_message(result.refusal).toStdString(),
              {QCoreApplication::translate("kestrova::Refusal", "OK").toStdString()});
    return result.ok();
}

// The country's group must be a valid index into world.groups; an empty slot there yields player
// 0.
Giver leader_of(const World& world, const Country& country) {
    const Group* group = world.groups[country.group].get();
    return Giver::player(group ? group->player : 0);
}

QSlider* add_slider(QWidget* parent, const QString& object_name, const QRect& frame,
                    const QString& label, const QString& low, const QString& high, int minimum,
                    int maximum, int value, QColor bar) {
    constexpr int text_height = 14, bar_height = 22;
    const int left = frame.left(), width = frame.width();
    int top = frame.top();

    // A long label wraps; the bar and what follows move down with it.
    QLabel* caption = add_label(parent, QString(), QRect(left, top, width, text_height), label);
    wrap_to_text(caption);
    top += text_height;

    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(object_name);
    slider->setAccessibleName(label);
    // The range goes before the value, since QSlider clamps a value to the range in force.
    slider->setRange(minimum, maximum);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    slider->setValue(value);
    slider->setGeometry(left, top, width, bar_height);
    if (bar.isValid()) {
        // The bar's filled part is drawn in the highlight colour; the style
        // keeps drawing the tick marks, which a style sheet would drop.
        QPalette palette = slider->palette();
        palette.setColor(QPalette::Highlight, bar);
        slider->setPalette(palette);
    }
    top += bar_height;

    add_label(parent, QString(), QRect(left, top, width / 2, text_height), low);
    // The right half takes the odd pixel: a width of 121 splits into 60 and 61.
    add_label(parent, QString(), QRect(left + width / 2, top, width - width / 2, text_height), high)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return slider;
}

// A drag from 3 to 7 posts one message, on release, since changes are skipped while the handle is
// held. Changes by keyboard, wheel or setValue post at once, so connect this after the initial
// value is set.
void post_when_set(QSlider* slider, QObject* window, uint32_t code) {
    QObject::connect(slider, &QSlider::sliderReleased, window,
                     [window, code] { post_message(window, code); });
    QObject::connect(slider, &QSlider::valueChanged, window, [slider, window, code] {
        if (!slider->isSliderDown()) post_message(window, code);
    });
}

}  // namespace kestrova
