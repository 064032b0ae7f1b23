#pragma once

#include <QRect>
#include <QSize>
#include <array>

class QLabel;
class QWidget;

namespace kestrova {

// View > Text Size: the game's texts, and the windows drawn around them, at
// 100 % to 200 % of the size they were drawn at.
inline constexpr std::array<int, 5> text_size_steps{100, 125, 150, 175, 200};
bool is_text_size_step(int percent);

// The size in per cent, 100 until set.
int text_size();
double text_scale();
// Sets the size for the windows made from now on, and the application's
// font, which the windows laid out by Qt follow at once. Anything but a step
// gives 100.
void set_text_size(int percent);

// Pixels drawn at 100 %, at the text size.
int scaled(int pixels);
QSize scaled(QSize size);
// Its edges scaled, so that frames that touched still touch.
QRect scaled(const QRect& frame);

// For a window whose controls stand at places of their own rather than in a
// layout, made at 100 %: moves and sizes each such control, and each face set
// in pixels, by the text size, and the window's own size with them. Called
// after the window is built, and again whenever the size changes.
// A control that places (or a window that sizes) itself and its children at
// the text size is marked, and fit_to_text_size leaves it alone.
void fit_to_text_size(QWidget* window);
// The text size changed: every window fitted so far is fitted again, at once.
void fit_open_windows();
void mark_sized_for_text(QWidget* widget);

// A word-wrapped label of a window placed by hand, given a text that needs
// more lines than its frame holds (or fewer again): the label grows to its
// text, what stands below it moves down with it, and its parents grow as
// much, up to the window. Never smaller than the label was drawn.
void fit_wrapped_label(QLabel* label);
// The label wraps, and takes the lines its text needs once its window is
// fitted (fit_to_text_size), when every control below it stands.
void wrap_to_text(QLabel* label);

}  // namespace kestrova
