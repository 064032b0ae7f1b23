/*
 * Works out a new window's frame from its size and the primary screen's available area, and strips
 * trailing spaces from titles.
 */
#include "platform/window_pos.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace kestrova {

QRect find_win_pos(float width, float height) {
    const int w = int(std::lround(width)), h = int(std::lround(height));
    QRect screen(0, 0, 1024, 768);
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screen = primary->availableGeometry();
    const int left = screen.left() + (screen.width() - w) / 2;
    // A quarter of the spare height goes above: 768 less 368 leaves 400, so 100. A window taller
    // than the screen starts at its top.
    const int top = screen.top() + std::max(0, (screen.height() - h) / 4);
    return QRect(left, top, w, h);
}

QString trimmed_title(const QString& title) {
    qsizetype end = title.size();
    while (end > 0 && title[end - 1] == QLatin1Char(' ')) --end;
    return title.left(end);
}

void set_title(QWidget& window, const QString& title) {
    window.setWindowTitle(trimmed_title(title));
}

}  // namespace kestrova
