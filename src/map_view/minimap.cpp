/*
 * Draws a shrunken copy of the view's map picture with a frame around the part on screen, and
 * turns presses and drags on it into calls that recentre the view. A picture change marks the copy
 * stale and leaves the rescaling to a timer, so a repaint normally reuses the kept copy.
 * follow_view() decides visibility by comparing the shown part with the whole map.
 */
#include "map_view/minimap.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "map_view/map_view.h"

namespace kestrova {

namespace {
constexpr qint64 refresh_every_ms = 1000;
}  // namespace

// The view's picture and viewport must be ready by now, since sizing and follow_view() read them;
// place() needs the size that resize() sets.
Minimap::Minimap(MapView& view) : QWidget(&view), view_(view) {
    setObjectName(QStringLiteral("minimap"));
    // Qt then skips clearing the background, so paintEvent() has to fill the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QCoreApplication::translate("Minimap",
                                           "The whole world: click or drag to move the map there"));
    refresh_.setSingleShot(true);
    connect(&refresh_, &QTimer::timeout, this, [this] { refresh(); });
    resize(picture_size() + QSize(2 * border, 2 * border));
    place();
    follow_view();
}

// A 1000 by 500 map gives 200 by 100. The height stays at least 1 because map_point() divides by
// it.
QSize Minimap::picture_size() const {
    const QSize map = view_.picture().size();
    if (map.width() <= 0 || map.height() <= 0) return QSize(picture_width, picture_width / 2);
    return QSize(picture_width,
                 std::max(1, int(std::lround(double(picture_width) * map.height() / map.width()))));
}

QRect Minimap::picture_rect() const {
    return QRect(QPoint(border, border), picture_size());
}

void Minimap::set_wanted(bool wanted) {
    wanted_ = wanted;
    follow_view();
}

void Minimap::place() {
    move(std::max(0, view_.width() - width() - corner_gap),
         std::max(0, view_.height() - height() - corner_gap));
}

void Minimap::follow_view() {
    const QRectF shown = view_.shown_map_rect();
    const QSizeF map = view_.picture().size();
    // Half a map pixel of slack: at the fit the view holds the map exactly.
    const bool whole = shown.left() <= 0.5 && shown.top() <= 0.5 &&
                       shown.right() >= map.width() - 0.5 && shown.bottom() >= map.height() - 0.5;
    const bool show = wanted_ && !whole;
    if (show != isVisible()) setVisible(show);
    if (!show) return;
    // Changes that came while hidden left stale_ set with no timer running. This has to follow
    // setVisible(), as picture_changed() starts nothing for a hidden widget.
    if (stale_ && !refresh_.isActive()) picture_changed();
    update();
}

void Minimap::picture_changed() {
    stale_ = true;
    // A hidden minimap catches up when it shows again.
    if (!isVisible() || refresh_.isActive()) return;
    // A copy made 300 ms ago gives a wait of 700 ms; one older than a second, or none yet, gives
    // 0.
    const qint64 since = since_refresh_.isValid() ? since_refresh_.elapsed() : refresh_every_ms;
    refresh_.start(int(std::clamp<qint64>(refresh_every_ms - since, 0, refresh_every_ms)));
}

void Minimap::refresh() {
    // paintEvent() can call this directly, so a pending timer is cancelled to spare a second
    // rescale.
    refresh_.stop();
    const qreal ratio = devicePixelRatioF();
    const QSize size = picture_size();
    // Scaled to device pixels: at a ratio of 1.5 the 200 wide picture gets 300.
    small_ = view_.picture().scaled(
        QSize(int(std::lround(size.width() * ratio)), int(std::lround(size.height() * ratio))),
        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    small_.setDevicePixelRatio(ratio);
    stale_ = false;
    since_refresh_.restart();
    update();
}

QPointF Minimap::map_point(QPointF widget) const {
    const QRect r = picture_rect();
    const QSizeF map = view_.picture().size();
    return QPointF((widget.x() - r.left()) * map.width() / r.width(),
                   (widget.y() - r.top()) * map.height() / r.height());
}

QPointF Minimap::widget_point(QPointF map) const {
    const QRect r = picture_rect();
    const QSizeF size = view_.picture().size();
    if (size.isEmpty()) return QPointF(r.topLeft());
    return QPointF(r.left() + map.x() * r.width() / size.width(),
                   r.top() + map.y() * r.height() / size.height());
}

QRectF Minimap::shown_rect() const {
    // Cut to the map, since a view larger than the map in one direction also covers margin.
    const QRectF shown =
        view_.shown_map_rect() & QRectF(QPointF(0, 0), QSizeF(view_.picture().size()));
    return QRectF(widget_point(shown.topLeft()), widget_point(shown.bottomRight()));
}

void Minimap::paintEvent(QPaintEvent*) {
    if (small_.isNull()) refresh();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QRect r = picture_rect();
    painter.drawImage(r, small_);
    painter.setClipRect(r);
    // White inside black, to stand out over sea, snow and desert alike.
    const QRectF shown = shown_rect().adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(shown.adjusted(-1, -1, 1, 1));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(shown);
}

// A drag can leave the widget while the button is held; clamping makes it act on the picture's
// nearest edge.
void Minimap::move_view(QPointF widget) {
    const QRectF r = picture_rect();
    const QPointF at(std::clamp(widget.x(), r.left(), r.left() + r.width()),
                     std::clamp(widget.y(), r.top(), r.top() + r.height()));
    view_.centre_on(map_point(at));
}

void Minimap::mousePressEvent(QMouseEvent* event) {
    // Nothing reaches the map under it: no selection, no drag.
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    move_view(event->position());
}

void Minimap::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // The button state is checked too, so a release that never arrived does not leave the map
    // following the pointer.
    if (dragging_ && (event->buttons() & Qt::LeftButton)) move_view(event->position());
}

void Minimap::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) dragging_ = false;
}

void Minimap::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

}  // namespace kestrova
