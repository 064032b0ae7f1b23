#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace kestrova {

// Where a new window of that size goes: where the desktop would put an
// alert, centred across the screen and in its upper part.
QRect find_win_pos(float width, float height);

// Sets a window's title without its trailing blanks: titles padded to the
// width of another desktop's title tab would show here as "..." cut short.
void set_title(QWidget& window, const QString& title);
QString trimmed_title(const QString& title);

}  // namespace kestrova
