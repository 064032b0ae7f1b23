#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "simulation/command.h"

namespace kestrova {

struct Desktop;

// The widget a window of the game belongs to: the one given, or else the
// main window, so that it stays above the main window and goes with it.
QWidget* window_owner(const Desktop& desktop, QWidget* given);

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
// The width of the troop kind in the dialogs' order (infantry first).
inline AmountWidth troop_width(size_t kind) {
    return kind == 0 ? AmountWidth::int64 : AmountWidth::int32;
}

// Why a field's figure cannot be sent or bought, or an empty text when it
// can: "<label>: no negative amounts" or "<label>: too large".
QString amount_problem(const QString& label, const Amount& amount, AmountWidth width);
// The problem of the first troop field, in the dialogs' order, whose figure
// cannot be sent or bought, or an empty text; labels[k] names field k.
QString first_amount_problem(std::span<QLineEdit* const> fields, const char* const labels[]);
// The figures of the troop fields, each as read_amount reads it.
template <size_t N>
std::array<int64_t, N> read_amounts(const std::array<QLineEdit*, N>& fields) {
    std::array<int64_t, N> amounts{};
    for (size_t k = 0; k < N; ++k) amounts[k] = read_amount(fields[k]).value;
    return amounts;
}

// One of the dialogs' text fields inside its frame (left, top, width,
// height): the label on the left, the field filling the rest; the field is
// named for tests and returned.
QLineEdit* add_amount_field(QWidget* parent, const QString& object_name, const QString& label,
                            const QRect& frame, const QString& text);

// Lays the buttons out side by side from x, each as wide as its text needs
// and at least `least`: a language's longer words push the next along.
void place_in_row(std::initializer_list<QPushButton*> buttons, int x, int least);

// Where a caption ends and its field begins in a frame that wide: the drawn
// divider, or further for a longer caption (a language's longer words take
// room from the field, which keeps at least `field` pixels).
int caption_room(const QWidget* parent, const QString& label, int drawn, int width, int field);

// A text field inside its frame, its label over the frame's first divider
// pixels (more for a longer label); the field is named for tests and returned.
QLineEdit* add_text_field(QWidget* parent, const QString& object_name, const QString& label,
                          const QRect& frame, int divider);

// A plain-text label of the dialogs inside its frame.
QLabel* add_label(QWidget* parent, const QString& object_name, const QRect& frame,
                  const QString& text);
// A dialog's title: bold, (0, 0, 64), centred.
void make_title(QLabel* label);
void set_text_colour(QLabel* label, const QColor& colour);
// Only the button made the default one takes Enter.
QPushButton* add_button(QWidget* parent, const QString& object_name, const QRect& frame,
                        const QString& text);
// A button's key: it presses the button while the window is active (and
// the button enabled), and the button's tooltip names it. The key belongs
// to the window, so that it holds for a form built before its window.
void give_key(QWidget* window, QAbstractButton* button, const QKeySequence& key);
// A key in the window that gives the control the focus.
void focus_key(QWidget* window, QWidget* control, const QKeySequence& key);
// The dialogs' text: the system font at 12 pixels, so that the controls fit
// their frames at any scale.
void use_dialog_font(QWidget* window);

// The troop dialogs (sending, buying) open alike: application-modal, deleted
// once closed, with a blank title and the dialogs' font, at their fixed size
// where find_win_pos puts them; the country's name stands in bold on top, a
// centred subtitle under it, which is returned.
QLabel* set_up_troop_dialog(QDialog* window, int width, int height, const std::string& country);
// Row k of a troop dialog's amounts: the field named and labelled as given,
// holding text, and right of it a label named note_name followed by k.
struct AmountRow {
    QLineEdit* field;
    QLabel* note;
};
AmountRow add_amount_row(QWidget* parent, int k, const char* name, const char* label,
                         const QString& text, const QString& note_name, const QString& note);
// A troop dialog's subtitle: the problem in red while there is one, or else
// the text in the colour given.
void show_problem(QLabel* subtitle, const QString& problem, const QString& otherwise,
                  const QColor& colour);

// Why an order was refused, in the player's language.
QString refusal_message(Refusal refusal);
// A refused order's reason in a dialog's subtitle, in red.
void show_refusal(QLabel* subtitle, const CommandResult& result);
// A refused order's reason in an alert, for a window without a line for it;
// whether the order stood.
bool alert_refusal(const CommandResult& result);

// The desktop's own seat: the start dialog makes its player player 1. It
// gives the orders for the whole game (the clock, the level, the options).
inline constexpr Giver desktop_player = Giver::player(1);
// Who gives the orders for a country at the desktop: the player who leads
// its group, or nobody (refused) while the computer leads it.
Giver leader_of(const World& world, const Country& country);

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
