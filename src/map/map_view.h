#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QTransform>
#include <QWidget>
#include <functional>
#include <string>

#include "world/message.h"

namespace kestrova {

class Country;
class MapRaster;
struct Desktop;

// The world map in the main window: the shown picture at one screen pixel per
// map pixel, scrolled by an offset, with the selection outline, the troop
// markers, the movement lines and the paused banner over it. What a press
// means is decided in map_interaction; this widget draws and forwards.
class MapView : public QWidget {
public:
    MapView(Desktop& desktop, MapRaster& raster, QWidget* parent = nullptr);

    // raster.Multiply over zone with the world's tables, then Draw(zone).
    void Multiply(Rect zone);
    // Repaints that map rectangle on screen.
    void Draw(Rect zone);
    // Repaints the visible part ('rdme', and after unpausing).
    void DrawAll();
    // Asks the main window to recompute the whole map.
    void MultiplyAll();
    // The yellow outline moves to the selected country's zone.
    void ShowSelect();
    // The main window's one-second pulse: banner, markers, outline.
    void Pulse();
    // From the main window; the offset is clamped to the new ranges.
    void set_scroll_ranges(int h_max, int v_max);
    QPoint scroll_offset() const { return offset_; }
    // Clamped to the ranges.
    void scroll_to(QPoint offset);

    // How a drag opens the send dialog: set by the view's owner (the main
    // window opens a SendWindow for the pair); unset, a drag opens nothing.
    std::function<void(Country& from, Country& to)> open_send;

    // The paused banner's rotation in degrees.
    float pause_angle = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class Drag { none, send, scroll };

    QPoint to_map(QPoint widget_point) const { return widget_point + offset_; }
    QRect to_widget(const QRect& map_rect) const { return map_rect.translated(-offset_); }
    uint8_t country_at(QPoint map_point) const;
    void after_press();
    void finish_send_drag();
    QRect drag_area() const;
    QFont drag_font() const;
    void set_drag_point(QPoint map_point);
    // The paused banner's square around the middle of the map, in map pixels.
    QRect banner_square() const;
    QFont banner_font() const;
    // From the banner's own frame (origin on the text's baseline) to the map.
    QTransform banner_transform() const;
    static QString banner_text();
    // What the banner covers at its present angle, in map pixels.
    QRect banner_rect() const;
    void update_cursor();
    // Where the markers and movement lines fall, in map pixels.
    QRegion troops_region() const;
    void paint_troops(QPainter& painter) const;
    void paint_outline(QPainter& painter) const;
    void paint_banner(QPainter& painter) const;
    void paint_drag(QPainter& painter) const;

    Desktop& desktop_;
    MapRaster& raster_;
    // Shares raster_.map_bitmap; never written through.
    QImage picture_;
    QPoint offset_;
    int h_max_ = 0, v_max_ = 0;

    Drag drag_ = Drag::none;
    QPoint press_point_;   // map pixels
    QPoint drag_point_;    // map pixels
    QPoint last_pointer_;  // widget pixels, for scrolling
    std::string origin_label_, target_label_;

    bool outline_shown_ = false;
    // The outline was drawn after the banner wiped its square.
    bool outline_over_banner_ = false;
    bool troops_shown_ = false;
    QRegion troops_painted_;  // map pixels
    bool banner_shown_ = false;
    // Where the banner was drawn since the last turn, in map pixels.
    QRect banner_drawn_;
    qreal cursor_ratio_ = 0;
};

}  // namespace kestrova
