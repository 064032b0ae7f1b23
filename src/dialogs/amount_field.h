#pragma once

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QString>
#include <cstdint>
#include <string_view>

namespace kestrova {

// A figure read the way strtol reads base 10 in the C locale: leading blanks
// and one sign, then digits up to the first non-digit; no digits give 0.
// Past the 64-bit range it saturates and says so.
struct Amount {
    int64_t value = 0;
    bool overflow = false;
};
Amount read_amount(std::string_view text);
Amount read_amount(const QString& text);
inline Amount read_amount(const QLineEdit* field) {
    return read_amount(field->text());
}

// The integer type a troop amount travels in: infantry is the one wide kind.
enum class AmountWidth { int32, int64 };

// Why a field's figure cannot be sent or bought, or an empty text when it
// can: "<label>: no negative amounts" or "<label>: too large".
QString amount_problem(const QString& label, const Amount& amount, AmountWidth width);

// One of the dialogs' text fields inside its frame (left, top, width,
// height): the label on the left, the field filling the rest; the field is
// named for tests and returned.
QLineEdit* add_amount_field(QWidget* parent, const QString& object_name, const QString& label,
                            const QRect& frame, const QString& text);

// A plain-text label of the dialogs inside its frame.
QLabel* add_label(QWidget* parent, const QString& object_name, const QRect& frame,
                  const QString& text);
// A dialog's title: bold, (0, 0, 64), centred.
void make_title(QLabel* label);
void set_text_colour(QLabel* label, const QColor& colour);
// Only the button made the default one takes Enter.
QPushButton* add_button(QWidget* parent, const QString& object_name, const QRect& frame,
                        const QString& text);
// The dialogs' text: the system font at 12 pixels, so that the controls fit
// their frames at any scale.
void use_dialog_font(QWidget* window);

// A slider of the dialogs inside its frame: its label above the bar, the
// tick marks below it and the two end labels under them. A bar colour that
// is valid fills the bar up to the thumb.
QSlider* add_slider(QWidget* parent, const QString& object_name, const QRect& frame,
                    const QString& label, const QString& low, const QString& high, int minimum,
                    int maximum, int value, QColor bar = QColor());

// Posts code to window when the player lets the thumb go, and on every value
// set without a drag (the arrow keys, a click on the bar), never mid-drag.
void post_when_set(QSlider* slider, QObject* window, uint32_t code);

}  // namespace kestrova
