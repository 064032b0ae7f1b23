#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QTransform>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "map/map_viewport.h"
#include "map_view/picture_cache.h"
#include "world/message.h"

namespace kestrova {

class Country;
class MapRaster;
struct Desktop;

// The world map in the main window: the shown picture, fitted to the view at
// the start and then zoomed and panned, with the selection outline, the troop
// markers, the movement lines and the paused banner over it at the zoomed
// places but with their widths and text sizes in view pixels. What a press
// means is decided in map_interaction from the map pixel under the pointer;
// this widget draws and forwards.
class MapView : public QWidget {
public:
    MapView(Desktop& desktop, MapRaster& raster, QWidget* parent = nullptr);
    ~MapView() override;

    // raster.Multiply over zone with the world's tables, the display picture
    // over it and one pixel around, and repaints what changed.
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
    // Where map point (0, 0) would be, in view pixels, negated: (0, 0) at the
    // map's top-left corner.
    QPoint scroll_offset() const;
    // Clamped to the bounds of the present zoom.
    void scroll_to(QPoint offset);

    // View pixels per map pixel.
    double scale() const { return viewport_.scale(); }
    // About the view's centre.
    void zoom_in();
    void zoom_out();
    void fit();
    void actual_size();
    // The map point under `view` stays under it.
    void zoom_about(QPointF view, double factor);
    // Moves the picture by (dx, dy) view pixels.
    void pan(double dx, double dy);
    // An arrow key's step: the view moves over the map by (right, down) steps.
    void step(int right, int down);
    // Centres the view on a country's box (its own zoom kept).
    void centre_on_country(uint8_t id);
    // Scrolls just enough to show the country's box when it lies outside.
    void scroll_into_view(uint8_t id);
    // The map point (in map pixels, fractions kept) under a view point, and back.
    QPointF map_point(QPointF view) const;
    QPointF view_point(QPointF map) const;

    // The sharper picture drawn once a map pixel covers more than one device
    // pixel: a display index and relief raster at a whole multiple of the
    // game raster's size, shaded with the game picture's palette. False, and
    // nothing changes, when the sizes are no such multiple.
    bool set_display_rasters(int width, int height, std::vector<uint8_t> index,
                             std::vector<uint8_t> bump);
    bool has_display_picture() const { return display_factor_ > 0; }
    // Halved: the picture drawn between one device pixel per map pixel and
    // half the display's factor (none for an odd factor).
    const QImage& display_picture(bool halved = false) const {
        return halved ? display_half_ : display_;
    }
    // Reads the display rasters from the data folder and checks them against
    // the game raster, off the window's thread; a fault is told once by
    // `note`. The first zoom past one device pixel per map pixel starts it.
    void load_display_rasters();
    bool load_display = true;
    // A scaled picture is drawn once per zoom and copied at the repaints that
    // follow, where the map did not change; false draws it at every repaint.
    bool keep_scaled_picture = true;
    // Tells the player, without stopping the clock, why the map stays drawn
    // from the game's raster; by default a non-modal note.
    std::function<void(const QString&)> note;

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
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum class Drag { none, send, scroll };

    // The map pixel under a view point.
    QPoint to_map(QPointF widget_point) const;
    // A map pixel rectangle (right and bottom included) in view pixels, covering
    // every view pixel it touches.
    QRect to_widget(const QRect& map_rect) const;
    // After the scale or the origin changed: repaints, shifting what is shown
    // when only the origin moved by whole view pixels.
    void moved_from(MapViewport::Point origin_before, double scale_before);
    uint8_t country_at(QPoint map_point) const;
    QColor margin_colour() const;
    // The picture drawn scaled at the present zoom, null when it is drawn
    // as it is (one view pixel per map pixel without the display picture).
    const QImage* scaled_from() const;
    // The map's part of a repaint: the picture over `exposed`, view pixels.
    void paint_map(QPainter& painter, const QRect& exposed) const;
    // Shades the display picture over a rectangle of map pixels.
    void shade_display(const QRect& map_rect);
    void maybe_load_display();
    void after_press();
    void finish_send_drag();
    QRect drag_area() const;
    QFont drag_font() const;
    void set_drag_point(QPointF map_point);
    // The paused banner's square around the middle of the map, in view pixels.
    QRect banner_square() const;
    QFont banner_font() const;
    // From the banner's own frame (origin on the text's baseline) to the map.
    QTransform banner_transform() const;
    static QString banner_text();
    // What the banner covers at its present angle, in view pixels.
    QRect banner_rect() const;
    void update_cursor();
    // Where the markers and movement lines fall, in view pixels.
    QRegion troops_region() const;
    void paint_troops(QPainter& painter) const;
    void paint_outline(QPainter& painter) const;
    void paint_banner(QPainter& painter) const;
    void paint_drag(QPainter& painter) const;

    Desktop& desktop_;
    MapRaster& raster_;
    // Shares raster_.map_bitmap; never written through.
    QImage picture_;
    MapViewport viewport_;

    // The display rasters, recomputed by the map's own shading at their
    // resolution, display_factor_ times the map's size (0: none); display_
    // shares its picture and is never written through.
    std::unique_ptr<MapRaster> display_raster_;
    QImage display_;
    // The display picture halved by averaging, drawn between one and
    // factor / 2 device pixels per map pixel, where drawing the whole
    // display picture smaller would skip its fine frontiers.
    QImage display_half_;
    int display_factor_ = 0;
    // What the scaled picture drew at this zoom.
    PictureCache scaled_;
    bool display_asked_ = false;
    std::thread loader_;

    Drag drag_ = Drag::none;
    QPointF press_point_;   // map pixels, fractions kept for drawing
    QPointF drag_point_;    // map pixels, fractions kept for drawing
    QPointF last_pointer_;  // widget pixels, for scrolling
    std::string origin_label_, target_label_;

    bool outline_shown_ = false;
    // The outline was drawn after the banner wiped its square.
    bool outline_over_banner_ = false;
    bool troops_shown_ = false;
    QRegion troops_painted_;  // view pixels
    bool banner_shown_ = false;
    // Where the banner was drawn since the last turn, in view pixels.
    QRect banner_drawn_;
    qreal cursor_ratio_ = 0;
};

}  // namespace kestrova
