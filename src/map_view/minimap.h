#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QTimer>
#include <QWidget>

namespace kestrova {

class MapView;

// The whole world small in the map view's bottom-right corner, with the
// part the view shows outlined; a press or a drag on it brings the view's
// centre there. It hides itself while the view shows the whole map, where
// it would only cover a corner of what it repeats.
class Minimap : public QWidget {
public:
    // A child of the view, which places it.
    explicit Minimap(MapView& view);

    static constexpr int picture_width = 200;
    static constexpr int border = 1;
    static constexpr int corner_gap = 8;  // from the view's edges

    // Kept on by the player (View > Show Minimap); on at first.
    void set_wanted(bool wanted);
    bool wanted() const { return wanted_; }

    // The view moved or zoomed: shown or hidden, and the outline moved.
    void follow_view();
    // Into the view's bottom-right corner.
    void place();

    // The map picture changed somewhere: the small copy is made again, at
    // most once a second, so that a busy day of battles costs one rescale.
    void picture_changed();
    bool refresh_pending() const { return refresh_.isActive() || stale_; }
    // Makes the small copy now.
    void refresh();

    // The small copy, picture_width pixels wide at the map's aspect.
    const QImage& small_picture() const { return small_; }
    // Where the small picture lies in the widget.
    QRect picture_rect() const;
    // Between the widget's pixels and the map's.
    QPointF map_point(QPointF widget) const;
    QPointF widget_point(QPointF map) const;
    // The part the view shows, in the widget's pixels, within the picture.
    QRectF shown_rect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QSize picture_size() const;
    void move_view(QPointF widget);

    MapView& view_;
    QImage small_;
    bool stale_ = true;
    bool wanted_ = true;
    bool dragging_ = false;
    QTimer refresh_;
    QElapsedTimer since_refresh_;
};

}  // namespace kestrova
