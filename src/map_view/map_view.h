#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QTransform>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "map/map_viewport.h"
#include "map_view/drag_forecast.h"
#include "platform/forecast_runner.h"
#include "map_view/picture_cache.h"
#include "world/colour.h"
#include "world/message.h"

namespace kestrova {

class Country;
class MapRaster;
class Minimap;
struct Desktop;

// The world map in the main window: the shown picture, fitted to the view at
// the start and then zoomed and panned, with the selection outline, the troop
// markers and the movement lines over it at the zoomed places but with their
// widths and text sizes in view pixels, and the paused banner in the middle
// of the view. What a press means is decided in map_interaction from the map
// pixel under the pointer; this widget draws and forwards.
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
    // Centres the view on a country's box (its own zoom kept), as far as the
    // map's bounds allow; a country without pixels leaves the view as it is.
    void centre_on_country(uint8_t id);
    // Scrolls just enough to show the country's box, with a little room
    // around it, when some of it lies outside the view; a box larger than
    // the view is centred.
    void scroll_into_view(uint8_t id);
    static constexpr double into_view_margin = 24;  // view pixels
    // The map point (in map pixels) goes to the view's centre, as far as the
    // map's bounds allow.
    void centre_on(QPointF map);
    // The view's size in map pixels, with the map point at its top-left.
    QRectF shown_map_rect() const;
    // The game's map picture, as recomputed by Multiply.
    const QImage& picture() const { return picture_; }
    // The whole world small in a corner, shown while the view shows only a
    // part of it and the player keeps it on.
    Minimap& minimap() { return *minimap_; }
    // Makes the country blink on the map for about three seconds (an alert
    // pointing at it); a second flash replaces the first.
    void flash_country(uint8_t id);
    // The country blinking now, 255 when none.
    uint8_t flashing_country() const { return flash_id_; }
    bool flash_lit() const { return flash_lit_; }
    // One blink: lit and dark in turns, then the flash ends. Its timer calls
    // it every flash_interval_ms.
    void flash_step();
    static constexpr int flash_steps = 12;
    static constexpr int flash_interval_ms = 250;
    // The map point (in map pixels, fractions kept) under a view point, and back.
    QPointF map_point(QPointF view) const;
    QPointF view_point(QPointF map) const;
    // The desktop the view shows, and where a country's box lies in view
    // pixels: what the screen reader's list of countries reads.
    const Desktop& desktop() const { return desktop_; }
    QRect country_box(uint8_t id) const;

    // The sharper picture drawn once a map pixel covers more than one device
    // pixel: a display index and relief raster at a whole multiple of the
    // game raster's size, shaded with the game picture's palette. False, and
    // nothing changes, when the sizes are no such multiple.
    bool set_display_rasters(int width, int height, std::vector<uint8_t> index,
                             std::vector<uint8_t> bump);
    bool has_display_picture() const { return display_factor_ > 0; }
    // Whether the view at its present zoom draws the display picture (more
    // than one device pixel per map pixel, with load_display on): until the
    // first such zoom the display rasters are neither read nor held.
    bool display_picture_wanted() const;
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
    std::function<void(const Country& from, const Country& to)> open_send;
    // What the release of a drag from country `from` to country `to` does
    // (the alert, the retreat, the send dialog, the selection): the keys
    // ask for a pair through it too.
    void act_on_pair(uint8_t from, uint8_t to);

    // The paused banner's rotation in degrees.
    float pause_angle = 0;

    // The country index under the pointer (0 or 1 off the countries, and
    // when the pointer is away), told to on_hover whenever it changes.
    uint8_t hovered_country() const { return hovered_; }
    std::function<void(uint8_t country)> on_hover;
    // After the pointer rests this long on a country, its report shows in a
    // tooltip; never while a button is held, nor when tooltips are off.
    static constexpr int rest_ms = 500;
    bool show_tooltips = true;
    const QTimer& rest_timer() const { return rest_timer_; }
    // What the rest timer does when it fires.
    void rest();
    // A tooltip on screen follows the day's figures.
    void refresh_tooltip();
    // The tooltip's text as last shown; "" once it went.
    const QString& tooltip_text() const { return tooltip_text_; }
    // The label drawn at the target during a drag, and where it is drawn
    // (view pixels).
    const std::string& target_label() const { return target_label_; }
    // A drag from the player's country adds the forecast of sending its
    // whole army once the pointer rests this long (Options > Show Forecast).
    static constexpr int forecast_rest_ms = 40;
    bool show_forecast = true;
    
    QRect target_label_rect() const;

    // The group letters drawn over the countries (View > Group Patterns, and
    // always where the palette has more groups than colours), in view
    // pixels: only countries whose box on screen holds its letters.
    struct Mark {
        uint8_t country;
        QString text;
        QRect rect;
    };
    bool marks_shown() const;
    std::vector<Mark> group_marks() const;

    // The zoom as the player left it, to be remembered between runs.
    struct Zoom {
        double scale = 1;
        QPointF centre;  // the map point at the view's centre
        bool fitted = true;
    };
    Zoom zoom() const;
    // Back to a remembered zoom; false, and nothing changes, when the scale
    // is outside the present bounds or the centre off the map.
    bool restore_zoom(const Zoom& zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    enum class Drag { none, send, scroll };

    // The map pixel under a view point.
    QPoint to_map(QPointF widget_point) const;
    // A map pixel rectangle (right and bottom included) in view pixels, covering
    // every view pixel it touches.
    QRect to_widget(const QRect& map_rect) const;
    // A screen reader reads the view as the list of countries in play.
    void read_as_country_list();
    // After the scale or the origin changed: repaints, shifting what is shown
    // when only the origin moved by whole view pixels.
    void moved_from(MapViewport::Point origin_before, double scale_before);
    uint8_t country_at(QPoint map_point) const;
    // The country at index id when it has pixels on the map, else null.
    const Country* country_with_box(uint8_t id) const;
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
    // Where a drag label at that map point is drawn: its baseline's start,
    // and the box of its text.
    QPoint label_origin(const std::string& text, QPointF map_at) const;
    QRect label_rect(const std::string& text, QPointF map_at) const;
    QFont drag_font() const;
    void set_drag_point(QPointF map_point);
    QFont banner_font() const;
    // From the banner's own frame (origin on the text's baseline) to the view.
    QTransform banner_transform() const;
    static QString banner_text();
    // What the banner covers at its present angle, in view pixels: the
    // turned box of its text, and that box's bounds.
    QRegion banner_region() const;
    QRect banner_rect() const;
    void update_cursor();
    // Where the markers and movement lines fall, in view pixels.
    QRegion troops_region() const;
    void paint_troops(QPainter& painter) const;
    void paint_outline(QPainter& painter) const;
    void paint_banner(QPainter& painter) const;
    void paint_drag(QPainter& painter) const;
    void set_hovered(uint8_t country);
    // After the map moved under the pointer: what it points at now, in the
    // status line and the tooltip.
    void follow_pointer();
    void hide_tooltip();
    void paint_flash(QPainter& painter) const;
    QFont mark_font() const;
    void paint_marks(QPainter& painter, const QRect& exposed) const;
    // shown_colours_ as the desktop's palette gives them now: true when
    // they changed.
    bool follow_palette();
    QRect flash_area() const;

    Desktop& desktop_;
    MapRaster& raster_;
    // The groups' colours under the desktop's palette, as last shaded: the
    // rasters shade from them.
    std::array<Colour, 256> shown_colours_{};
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
    Minimap* minimap_ = nullptr;  // a child, deleted with the view

    uint8_t hovered_ = 0;
    QPoint hover_global_;
    // Where the pointer was last seen over the view (view pixels).
    QPointF pointer_;
    bool pointer_inside_ = false;
    Qt::MouseButtons buttons_held_;
    QTimer rest_timer_;
    QString tooltip_text_;
    // The drag's forecast: the pair it is for, and what it adds to the label.
    ForecastRunner drag_forecast_;
    QTimer forecast_timer_;
    uint8_t forecast_from_ = 0, forecast_to_ = 0;
    std::string forecast_suffix_;
    void ask_forecast();
    // The flashing country's pixels, lit, over its box (map pixels).
    QTimer* flash_timer_ = nullptr;
    uint8_t flash_id_ = 255;
    int flash_left_ = 0;
    bool flash_lit_ = false;
    QImage flash_mask_;
    QRect flash_box_;
};

}  // namespace kestrova
