/*
 * Shows the map in a widget and turns mouse, wheel, gesture and accessibility input into view
 * moves, selections and orders. Zooming, panning and centring note the old origin and scale,
 * change viewport_ and then call moved_from(), which shifts what is painted or repaints it.
 * Changes to countries go through Multiply(), which recomputes the game raster and, where loaded,
 * the finer display raster. paintEvent() draws the picture first and the marks, troops, outline,
 * banner and flash over it, or just the drag. Pulse() advances the troop markers and the pause
 * banner.
 */
#include "map_view/map_view.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QMessageBox>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QTransform>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <vector>

#include "map/country_report.h"
#include "map/group_palette.h"
#include "map/map_interaction.h"
#include "map/map_raster.h"
#include "map_view/country_status.h"
#include "platform/item_list_accessible.h"
#include "map_view/minimap.h"
#include "platform/alerts.h"
#include "platform/desktop.h"
#include "platform/image_file.h"
#include "platform/wording_text.h"
#include "world/country.h"
#include "world/group.h"
#include "world/message_codes.h"

namespace kestrova {

namespace {

const QColor yellow(255, 255, 0);
constexpr int wheel_pixels_per_notch = 40;
// Three notches of the wheel, or one key press, double or halve the zoom.
const double zoom_step = std::cbrt(2.0);
constexpr double arrow_pixels = 40;

// Most significant bit leftmost; set bits are drawn.
constexpr uint8_t stripe_rows[8] = {0xC7, 0x8F, 0x1F, 0x3E, 0x7C, 0xF8, 0xF1, 0xE3};
constexpr uint16_t cross_rows[16] = {0x0E00, 0x0400, 0x0400, 0x0400, 0x8020, 0xF1E0,
                                     0x8020, 0x0400, 0x0400, 0x0400, 0x0E00};

// Built on first use and not as a namespace constant, because a bitmap needs the application
// object to exist.
const QBitmap& stripes() {
    static const QBitmap bitmap = QBitmap::fromData(QSize(8, 8), stripe_rows, QImage::Format_Mono);
    return bitmap;
}

// The cross-hair with every pixel grown to k x k device pixels: cursors made
// of bitmaps are shown in device pixels, so a scaled screen needs them larger.
QCursor cross_cursor(int k) {
    // The side is a multiple of 8, so a row fills whole bytes: k = 3 gives 48 pixels in 6 bytes.
    // Each device pixel looks up its source at x / k and y / k.
    const int side = 16 * k;
    const int row_bytes = (side + 7) / 8;
    std::vector<uint8_t> bits(size_t(row_bytes) * size_t(side), 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (cross_rows[y / k] & (0x8000u >> (x / k)))
                bits[size_t(y) * size_t(row_bytes) + size_t(x / 8)] |= uint8_t(0x80u >> (x % 8));
    // The same bits serve as picture and mask: Qt draws a pixel set in both black and leaves one
    // set in neither transparent.
    const QBitmap picture = QBitmap::fromData(QSize(side, side), bits.data(), QImage::Format_Mono);
    // The hot spot is the middle of the grown pixel (7, 8): (7, 8) itself for k = 1 and (22, 25)
    // for k = 3.
    return QCursor(picture, picture, 7 * k + k / 2, 8 * k + k / 2);
}

// Float map rectangles (from the world and from messages) as pixel
// rectangles, inclusive of right and bottom like the map's zones; far or
// NaN values are held just outside the map.
// The map pixel a map point falls in.
QPoint pixel_of(QPointF m) {
    // Floor and not a cast, since a cast would pull -0.5 to pixel 0, inside the map, instead of to
    // -1. The bounds keep the value within what an int holds.
    const auto whole = [](double v) { return int(std::floor(std::clamp(v, -1e6, 1e6))); };
    return QPoint(whole(m.x()), whole(m.y()));
}

QRect pixel_rect(const Rect& r, int width, int height) {
    const auto at = [](float v, int limit) {
        // NaN is unequal to itself and is taken as 0 here. Other values are held between -2 and
        // limit + 2: for a width of 100, 250 becomes 102 and -50 becomes -2.
        if (!(v == v)) return 0;
        return int(std::floor(std::clamp(v, -2.0f, float(limit) + 2.0f)));
    };
    const int left = at(r.left, width), top = at(r.top, height);
    const int right = at(r.right, width), bottom = at(r.bottom, height);
    // A zone whose ends are reversed covers no pixel; the null rectangle lets callers test
    // isEmpty().
    if (right < left || bottom < top) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

MapView::MapView(Desktop& desktop, MapRaster& raster, QWidget* parent)
    : QWidget(parent),
      desktop_(desktop),
      raster_(raster),
      viewport_(raster.width(), raster.height(), 1, 1) {
    read_as_country_list();
    // Qt reads RGB32's fourth byte as alpha; the raster never writes it.
    for (size_t i = 3; i < raster_.map_bitmap.size(); i += 4) raster_.map_bitmap[i] = 0xFF;
    // The image uses the raster's memory without copying it, so a recomputed raster shows at the
    // next paint. The raster must outlive this view, and its bitmap must not be reallocated
    // meanwhile.
    picture_ = QImage(static_cast<const uchar*>(raster_.map_bitmap.data()), raster_.width(),
                      raster_.height(), qsizetype(raster_.width()) * 4, QImage::Format_RGB32);
    // Qt then clears nothing before a paint, so paintEvent() has to cover the whole exposed part,
    // margin included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The message box is not modal and deletes itself when closed, so a failed load does not hold
    // up the game. The loader's callback tests note before calling it, so it may be emptied.
    note = [this](const QString& why) {
        auto* box = new QMessageBox(QMessageBox::Information,
                                    QCoreApplication::translate("MapView", "Map display"), why,
                                    QMessageBox::Ok, window());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
    };
    update_cursor();
    minimap_ = new Minimap(*this);
    // Moves without a button tell what is under the pointer.
    setMouseTracking(true);
    // mouseMoveEvent() restarts this single-shot timer, so rest() runs once the pointer has been
    // still for rest_ms.
    rest_timer_.setSingleShot(true);
    rest_timer_.setInterval(rest_ms);
    connect(&rest_timer_, &QTimer::timeout, this, [this] { rest(); });
    follow_palette();
    forecast_timer_.setSingleShot(true);
    forecast_timer_.setInterval(forecast_rest_ms);
    connect(&forecast_timer_, &QTimer::timeout, this, [this] { ask_forecast(); });
    drag_forecast_.on_ready = [this](const Forecast& f) {
        // An answer that comes after the button is up is dropped, because the label it belongs to
        // is gone.
        if (drag_ != Drag::send) return;
        // The area is measured before and after the new text, so that a label that shrinks or
        // moves leaves nothing behind.
        const QRect before = drag_area();
        forecast_suffix_ = forecast_suffix(f).toStdString();
        set_drag_point(drag_point_);
        update(before | drag_area());
    };
    MultiplyAll();
}

// Returns whether the colours changed. The rasters hold a pointer to shown_colours_, so they see
// the new values at once, but pixels already computed keep the old ones until the caller
// recomputes them.
bool MapView::follow_palette() {
    const auto colours =
        shown_colours(desktop_.world, desktop_.palette, desktop_.palette_viewpoint());
    if (colours == shown_colours_) return false;
    shown_colours_ = colours;
    return true;
}

MapView::~MapView() {
    // The thread uses this object to post its result, so it must end first; closing the view
    // during a load waits for it. A result already posted is discarded by Qt together with the
    // object.
    if (loader_.joinable()) loader_.join();
    // The pointer is cleared only if it is this view's own: another view on the same raster may
    // have set its colours since.
    if (raster_.shown_group_colours == &shown_colours_) raster_.shown_group_colours = nullptr;
}

bool MapView::set_display_rasters(int width, int height, std::vector<uint8_t> index,
                                  std::vector<uint8_t> bump) {
    const int w = raster_.width(), h = raster_.height();
    // The display raster must be the game raster enlarged by one whole factor both ways. For a 200
    // x 100 map, 800 x 400 is accepted with factor 4, while 800 x 300 and 500 x 250 are refused.
    if (w <= 0 || h <= 0 || width <= 0 || width % w != 0 || height != width / w * h) return false;
    const size_t pixels = size_t(width) * size_t(height);
    if (index.size() != pixels || bump.size() != pixels) return false;
    display_factor_ = width / w;
    display_raster_ = std::make_unique<MapRaster>(width, height, std::move(index), std::move(bump));
    // Both rasters point at the same colours, so the picture does not change its palette when the
    // zoom switches between them.
    display_raster_->shown_group_colours = &shown_colours_;
    display_ = QImage(static_cast<const uchar*>(display_raster_->map_bitmap.data()), width, height,
                      qsizetype(width) * 4, QImage::Format_RGB32);
    // The half-size picture is made from blocks of 2 x 2 pixels that must not straddle two game
    // pixels, so an odd factor goes without it.
    display_half_ =
        display_factor_ % 2 == 0 ? QImage(width / 2, height / 2, QImage::Format_RGB32) : QImage();
    // A palette changed since the last recomputation: both pictures follow it.
    if (follow_palette())
        Multiply(Rect{0, 0, float(w - 1), float(h - 1)});
    else
        shade_display(QRect(0, 0, w, h));
    // The cache key names the source image by its address and not by its content, so pixels kept
    // from an earlier picture have to be dropped by hand.
    scaled_.clear();
    update();
    return true;
}

void MapView::shade_display(const QRect& map_rect) {
    if (display_factor_ == 0) return;
    const int f = display_factor_;
    // From game pixels to display pixels: with factor 4, columns 10 to 12 become 40 to 51. The
    // intersection cuts off what the callers' widening pushed past the edge.
    const QRect r = QRect(map_rect.left() * f, map_rect.top() * f, map_rect.width() * f,
                          map_rect.height() * f) &
                    display_.rect();
    if (r.isEmpty()) return;
    // Multiply shades from one pixel left of and above its zone.
    const World& world = desktop_.world;
    // The start moved by one makes up for that: a zone from 41 to 51 recomputes columns 40 to 51,
    // exactly r.
    display_raster_->Multiply(
        Rect{float(r.left() + 1), float(r.top() + 1), float(r.right()), float(r.bottom())},
        world.countries, world.groups, world.today);
    if (display_half_.isNull()) return;
    // Nothing is lost in these divisions, as the half picture exists only for an even factor,
    // which makes r's corner and size even.
    const QRect half(r.left() / 2, r.top() / 2, r.width() / 2, r.height() / 2);
    for (int y = half.top(); y <= half.bottom(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(display_.constScanLine(2 * y));
        const auto* b = reinterpret_cast<const QRgb*>(display_.constScanLine(2 * y + 1));
        auto* out = reinterpret_cast<QRgb*>(display_half_.scanLine(y));
        for (int x = half.left(); x <= half.right(); ++x) {
            const QRgb p[4] = {a[2 * x], a[2 * x + 1], b[2 * x], b[2 * x + 1]};
            // Adding 2 before dividing by 4 rounds to the nearest value: a sum of 10 gives 3,
            // where plain division gives 2.
            const auto mean = [&](int (*channel)(QRgb)) {
                return (channel(p[0]) + channel(p[1]) + channel(p[2]) + channel(p[3]) + 2) / 4;
            };
            out[x] = qRgb(mean(qRed), mean(qGreen), mean(qBlue));
        }
    }
}

bool MapView::display_picture_wanted() const {
    // Measured in device pixels: scale 0.6 on a screen with ratio 2 is 1.2, more than the game
    // raster can fill sharply.
    return load_display && viewport_.scale() * devicePixelRatioF() > 1;
}

void MapView::maybe_load_display() {
    if (display_asked_ || !display_picture_wanted()) return;
    load_display_rasters();
}

void MapView::load_display_rasters() {
    if (display_asked_) return;
    // Set before the work and not taken back on failure, so the files are tried once per view and
    // a failure is not reported again at the next zoom.
    display_asked_ = true;
    const day& today = desktop_.world.today;
    const std::string index_path = today.data_path("frontier4x.tif");
    const std::string bump_path = today.data_path("bump4x.tif");
    const int w = raster_.width() * 4, h = raster_.height() * 4;
    // The thread works from its own captures: paths, sizes and this raster. It therefore needs
    // neither the world nor raster_, which the window's thread goes on changing.
    GreyRaster game{raster_.width(), raster_.height(), raster_.frontier()};
    loader_ = std::thread([this, index_path, bump_path, w, h, game = std::move(game)] {
        std::string why;
        auto index = load_display_raster(index_path, w, h, why);
        std::optional<GreyRaster> bump;
        if (index && display_raster_agrees(index_path, *index, game, why))
            bump = load_display_raster(bump_path, w, h, why);
        // Shared pointers let the posted function be copied without its pixels, and let its body,
        // which is const, still move them out.
        auto result = std::make_shared<std::pair<std::optional<GreyRaster>, std::string>>();
        // The index goes along only if the bump raster loaded too, so the receiver gets both or
        // falls back to the message in why.
        if (bump) result->first = std::move(index);
        result->second = why;
        auto bump_shared = std::make_shared<std::optional<GreyRaster>>(std::move(bump));
        // Widgets and the pictures being painted belong to the window's thread, so the result is
        // queued to it and not applied here.
        QMetaObject::invokeMethod(
            this,
            [this, result, bump_shared] {
                if (result->first && *bump_shared &&
                    set_display_rasters(result->first->width, result->first->height,
                                        std::move(result->first->pixels),
                                        std::move((*bump_shared)->pixels)))
                    return;
                if (note)
                    note(result->second.empty()
                             ? QCoreApplication::translate(
                                   "MapView",
                                   "The display rasters do not fit the map; it is drawn from the "
                                   "game's raster.")
                             : QString::fromStdString(result->second));
            },
            Qt::QueuedConnection);
    });
}

// Recomputes a zone of the map and schedules its repaint. The zone is taken by value because a
// changed palette widens it to the whole map. The game raster comes first, then the display
// picture, then the screen, so that the paint finds both pictures up to date.
void MapView::Multiply(Rect zone) {
    const World& world = desktop_.world;
    // Another palette, or another side seen from: every country may change.
    if (follow_palette())
        zone = Rect{0, 0, float(raster_.width() - 1), float(raster_.height() - 1)};
    // Set at each call, since the raster holds one such pointer and another view's colours may be
    // in it.
    raster_.shown_group_colours = &shown_colours_;
    raster_.Multiply(zone, world.countries, world.groups, world.today);
    // The display picture one pixel around: it names a country up to one
    // game pixel beyond the country's box.
    const QRect r = pixel_rect(zone, raster_.width(), raster_.height());
    if (r.isEmpty()) return;
    shade_display(r.adjusted(-1, -1, 1, 1) & picture_.rect());
    // And as far as the smoothing of those pixels reaches on screen.
    const QRect changed = to_widget(r.adjusted(-2, -2, 2, 2));
    // The kept scaled pixels of this area show the old colours; without this the repaint would
    // bring them back.
    scaled_.forget(changed);
    update(changed);
    minimap_->picture_changed();
}

// Repaints without recomputing: the pixels of the zone must already be right, as they are after
// Multiply().
void MapView::Draw(Rect zone) {
    // The recomputed area reaches one pixel beyond the zone to the left and top.
    const QRect r = pixel_rect(zone, raster_.width(), raster_.height());
    if (!r.isEmpty()) update(to_widget(r.adjusted(-1, -1, 1, 1)));
}

QPoint MapView::to_map(QPointF widget_point) const {
    return pixel_of(map_point(widget_point));
}

QPointF MapView::map_point(QPointF view) const {
    const MapViewport::Point m = viewport_.to_map({view.x(), view.y()});
    return QPointF(m.x, m.y);
}

QRectF MapView::shown_map_rect() const {
    // The viewport's own size: before the first resize it is not the widget's.
    return QRectF(map_point(QPointF(0, 0)),
                  map_point(QPointF(viewport_.view_width(), viewport_.view_height())));
}

QPointF MapView::view_point(QPointF map) const {
    const MapViewport::Point v = viewport_.to_view({map.x(), map.y()});
    return QPointF(v.x, v.y);
}

// The smallest widget rectangle that holds the map pixels whole. With origin 0 and scale 1.5, map
// pixel 1 lies from 1.5 to 3.0 and gives columns 1 to 2. The far corner is taken one pixel on,
// because bottomRight() is the last pixel and not the edge behind it.
QRect MapView::to_widget(const QRect& map_rect) const {
    if (map_rect.isEmpty()) return {};
    const QPointF a = view_point(map_rect.topLeft());
    const QPointF b = view_point(map_rect.bottomRight() + QPoint(1, 1));
    const auto low = [](double v) { return int(std::floor(std::clamp(v, -1e7, 1e7))); };
    const auto high = [](double v) { return int(std::ceil(std::clamp(v, -1e7, 1e7))) - 1; };
    return QRect(QPoint(low(a.x()), low(a.y())), QPoint(high(b.x()), high(b.y())));
}

// The view's origin in scaled pixels, rounded: map origin 150 at scale 2 gives 300. It is negative
// along an axis where the map is centred with a margin. scroll_to() is the way back.
QPoint MapView::scroll_offset() const {
    const QPointF o = -view_point(QPointF(0, 0));
    return QPoint(int(std::lround(o.x())), int(std::lround(o.y())));
}

// Called after viewport_ has changed, with the values from before. Equal values mean a limit
// stopped the move, and nothing is repainted. Otherwise the country under a still pointer and the
// minimap are brought up to date first, and then the picture is shifted or painted anew.
void MapView::moved_from(MapViewport::Point origin_before, double scale_before) {
    maybe_load_display();
    const double s = viewport_.scale();
    const MapViewport::Point o = viewport_.origin();
    if (s == scale_before && o == origin_before) return;
    follow_pointer();
    minimap_->follow_view();
    // How far the picture moves on screen, opposite to the origin: an origin going from 10 to 13
    // at scale 2 moves it by -6.
    const double dx = (origin_before.x - o.x) * s, dy = (origin_before.y - o.y) * s;
    // Painted pixels can be shifted by whole pixels alone. The small tolerance takes in the
    // rounding of the division and multiplication by the scale.
    const bool whole = std::abs(dx - std::round(dx)) < 1e-6 && std::abs(dy - std::round(dy)) < 1e-6;
    if (s == scale_before && whole && std::abs(dx) < width() && std::abs(dy) < height()) {
        // Only the strip that comes into view is painted anew; what was
        // painted moves along with the picture.
        const QPoint by(int(std::lround(dx)), int(std::lround(dy)));
        // These areas say where pixels to be wiped lie, so they have to travel with the shifted
        // pixels; otherwise the next pulse would wipe the wrong place.
        troops_painted_.translate(by);
        banner_drawn_.translate(by);
        // The picture only: the minimap and the find field stay where they
        // are, and what the shift dragged out from under them is painted anew.
        scroll(by.x(), by.y(), rect());
        // The banner stays in the middle of the view: it is wiped where the
        // shift took it and drawn again where it stands (after the shift,
        // which moves what is waiting to be painted along).
        if (banner_shown_) update(banner_drawn_ | banner_rect());
        for (QObject* child : children())
            if (const auto* w = qobject_cast<QWidget*>(child); w && w->isVisible())
                update(QRegion(w->geometry()) | w->geometry().translated(by));
        return;
    }
    // The full repaint replaces what was drawn before, so no old area is left to wipe.
    troops_painted_ = QRegion();
    banner_drawn_ = QRect();
    update();
}

void MapView::zoom_about(QPointF view, double factor) {
    // The negated test also stops NaN, which fails a comparison. A pinch can bring a factor of 0
    // or less.
    if (!(factor > 0) || !std::isfinite(factor)) return;
    const MapViewport::Point o = viewport_.origin();
    const double s = viewport_.scale();
    viewport_.zoom_about({view.x(), view.y()}, s * factor);
    moved_from(o, s);
}

void MapView::zoom_in() {
    zoom_about(QPointF(width() / 2.0, height() / 2.0), zoom_step);
}

void MapView::zoom_out() {
    zoom_about(QPointF(width() / 2.0, height() / 2.0), 1 / zoom_step);
}

void MapView::fit() {
    const MapViewport::Point o = viewport_.origin();
    const double s = viewport_.scale();
    viewport_.fit();
    moved_from(o, s);
}

void MapView::actual_size() {
    const MapViewport::Point o = viewport_.origin();
    const double s = viewport_.scale();
    viewport_.set_scale(1);
    moved_from(o, s);
}

void MapView::pan(double dx, double dy) {
    const MapViewport::Point o = viewport_.origin();
    const double s = viewport_.scale();
    viewport_.pan(dx, dy);
    moved_from(o, s);
}

void MapView::DrawAll() {
    // The banner stays away until the next pulse of a paused game sets it again.
    banner_shown_ = false;
    update();
}

// Asks for a full recomputation by posting zone_changed to the main window, so nothing is computed
// during this call. The zone's ends are inclusive, hence the width and height less 1.
void MapView::MultiplyAll() {
    Message refresh(code::zone_changed);
    refresh.add_rect("zone", Rect{0, 0, float(raster_.width() - 1), float(raster_.height() - 1)});
    desktop_.services.post_message(WindowId::main_window, refresh);
}

void MapView::ShowSelect() {
    const day& today = desktop_.world.today;
    // The four sides only: the inside of a large country stays as it is.
    const auto outline_area = [this](const Rect& zone) {
        const QRect r = to_widget(pixel_rect(zone, raster_.width(), raster_.height()));
        if (r.isEmpty()) return QRegion();
        QRegion sides;
        // Each strip is three pixels thick and centred on the one-pixel line that paint_outline()
        // draws, so the rounding of the stroke stays inside it.
        sides |= QRect(r.left() - 1, r.top() - 1, r.width() + 2, 3);
        sides |= QRect(r.left() - 1, r.bottom() - 1, r.width() + 2, 3);
        sides |= QRect(r.left() - 1, r.top() - 1, 3, r.height() + 2);
        sides |= QRect(r.right() - 1, r.top() - 1, 3, r.height() + 2);
        return sides;
    };
    // The old outline is marked for wiping while select_frame still holds its zone; the assignment
    // further down overwrites it.
    if (outline_shown_) update(outline_area(desktop_.selection.select_frame));
    const uint8_t s = desktop_.selection.selected_country;
    const Country* c = s >= today.first_country && s <= today.last_country
                           ? desktop_.world.countries[s].get()
                           : nullptr;
    outline_shown_ = c != nullptr;
    if (!c) return;
    desktop_.selection.select_frame = c->zone;
    // Lets the outline cross the banner's area in the coming paint; a pulse of the paused game
    // takes this back.
    outline_over_banner_ = true;
    update(outline_area(desktop_.selection.select_frame));
    announce_current_item(this, s - today.first_country);
}

// One beat of the clock. While paused it turns the banner and returns early. While running it
// steps the marker size, repaints the outline, which follows a zone that changed, and wipes and
// redraws the troop areas. When no game is being played, it ends after the palette check.
void MapView::Pulse() {
    const day& today = desktop_.world.today;
    // The side the allegiance palette sees from changes with the leader
    // (a start, a load, the editor's politics) without any country's doing.
    if (follow_palette())
        Multiply(Rect{0, 0, float(raster_.width() - 1), float(raster_.height() - 1)});
    if (today.playing != 1) return;
    if (today.paused != 0) {
        if (pause_angle < 359)
            pause_angle += 1;
        else
            pause_angle = 0;
        // Together with the step above this makes two degrees a pulse: 10 goes to 12, and 359
        // starts again at 1.
        pause_angle += 1;
        // The banner's square is repainted clean under it each pulse, and so
        // is wherever the banner reached beyond it at its last angle.
        banner_shown_ = true;
        outline_over_banner_ = false;
        update(banner_drawn_ | banner_rect());
        // Emptied once its area is queued for repainting; paintEvent() then collects the banner's
        // new place in it.
        banner_drawn_ = QRect();
        return;
    }
    desktop_.state.marker_size = uint8_t(desktop_.state.marker_size + 2);
    // The size runs 4, 6, 8 and back to 4, since 8 + 2 is over the limit. Any other starting value
    // below 4 or above 8 is also brought to 4.
    if (desktop_.state.marker_size > 8 || desktop_.state.marker_size < 4) {
        desktop_.state.marker_size = 4;
        // The restart of the cycle repaints the visible part.
        banner_shown_ = false;
        update();
    }
    ShowSelect();
    if (today.editing != 1) troops_shown_ = true;
    // Only where markers and lines were or now are: troops move between pulses.
    const QRegion troops = troops_region();
    update(troops | troops_painted_);
    troops_painted_ = troops;
}

// The screen area that paint_troops() may touch. The two must go by the same conditions, or
// markers would leave traces behind or be cut off.
QRegion MapView::troops_region() const {
    const World& world = desktop_.world;
    const day& today = world.today;
    QRegion region;
    // The largest marker with its outline, and a line's width either side.
    const auto around = [this](float x, float y) {
        const QPointF v = view_point(QPointF(x, y));
        const QPoint c(int(std::floor(std::clamp(v.x(), -1e6, 1e6))),
                       int(std::floor(std::clamp(v.y(), -1e6, 1e6))));
        return QRect(c - QPoint(6, 6), c + QPoint(7, 7));
    };
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country* c = world.countries[size_t(i)].get();
        if (!c) continue;
        const QRect at = around(c->center_x, c->center_y);
        if (c->attacker[0]) region |= at;
        for (int k = 0; k < Country::slot_count; ++k) {
            const Country* to = c->target[size_t(k)];
            // Uniting two rectangles gives the box around both, which holds the whole line between
            // the centres and not just its ends.
            if (to && c->moving[size_t(k)]) region |= at | around(to->center_x, to->center_y);
        }
    }
    return region;
}

// pan() moves the picture, so a step to the right passes a negative distance: step(1, 0) brings 40
// more pixels into view on the right.
void MapView::step(int right, int down) {
    pan(-right * arrow_pixels, -down * arrow_pixels);
}

const Country* MapView::country_with_box(uint8_t id) const {
    const day& today = desktop_.world.today;
    if (id < today.first_country || id > today.last_country) return nullptr;
    // The comparisons are negated so that a zone with a NaN side is turned away as well.
    const Country* c = desktop_.world.countries[id].get();
    // A country without a pixel has no place on the map to go to.
    if (c == nullptr || !(c->zone.left <= c->zone.right) || !(c->zone.top <= c->zone.bottom))
        return nullptr;
    return c;
}

void MapView::centre_on(QPointF map) {
    const MapViewport::Point o = viewport_.origin();
    const double s = viewport_.scale();
    viewport_.centre_on({map.x(), map.y()});
    moved_from(o, s);
}

// A country over columns 10 to 13 fills the map from 10 to 14, so its middle is (10 + 13 + 1) / 2
// = 12.
void MapView::centre_on_country(uint8_t id) {
    const Country* c = country_with_box(id);
    if (c == nullptr) return;
    // The zone's right and bottom are pixels of the country: its box ends
    // one map pixel further.
    centre_on(QPointF((double(c->zone.left) + c->zone.right + 1) / 2,
                      (double(c->zone.top) + c->zone.bottom + 1) / 2));
}

// Hands the accessibility list a set of callbacks. They read the world and the selection when
// called, so the list needs no refresh after a new day or a loaded game. Item k stands for country
// first_country + k throughout, and current uses the reverse.
void MapView::read_as_country_list() {
    AccessibleItems items;
    const auto id_of = [this](int k) { return desktop_.world.today.first_country + k; };
    items.count = [this] {
        const day& today = desktop_.world.today;
        return std::max(0, today.last_country - today.first_country + 1);
    };
    items.name = [this, id_of](int k) {
        const Country* c = desktop_.world.countries[size_t(id_of(k))].get();
        return c ? QString::fromStdString(c->name) : QString();
    };
    items.description = [this, id_of](int k) {
        const auto report = country_report(desktop_.world, uint8_t(id_of(k)));
        return report ? country_status_line(*report) : QString();
    };
    items.rect = [this, id_of](int k) { return country_box(uint8_t(id_of(k))); };
    items.current = [this] {
        return int(desktop_.selection.selected_country) - desktop_.world.today.first_country;
    };
    // As a click on the country: the selection, the outline, the panel.
    items.choose = [this, id_of](int k) {
        // The editor goes through its own press routine with painting off, so choosing an item
        // selects a country and does not paint one.
        const auto id = uint8_t(id_of(k));
        if (desktop_.world.today.editing == 1)
            editor_press(desktop_.world, desktop_.door(), desktop_.selection, id, false);
        else
            select_country(desktop_.world, desktop_.selection, id);
        ShowSelect();
        centre_on_country(id);
        desktop_.services.post_message(WindowId::main_window, Message(code::draw_info));
    };
    make_item_list_accessible(
        this, QCoreApplication::translate("Kestrova", "World map"),
        QCoreApplication::translate(
            "Kestrova", "The countries in play; the current one is the selected country."),
        std::move(items));
}

// In widget pixels, and possibly outside the visible part. An empty slot gives an empty box.
QRect MapView::country_box(uint8_t id) const {
    const Country* c = desktop_.world.countries[id].get();
    if (!c) return {};
    return to_widget(pixel_rect(c->zone, raster_.width(), raster_.height()));
}

void MapView::scroll_into_view(uint8_t id) {
    const Country* c = country_with_box(id);
    if (c == nullptr) return;
    const MapViewport::Point o = viewport_.origin();
    const double s = viewport_.scale();
    // The right and bottom pixels belong to the country, so the box ends one further. The margin
    // is in view pixels and looks the same at any zoom.
    viewport_.show_box({c->zone.left, c->zone.top}, {c->zone.right + 1.0, c->zone.bottom + 1.0},
                       into_view_margin);
    moved_from(o, s);
}

void MapView::scroll_to(QPoint offset) {
    const MapViewport::Point o = viewport_.origin();
    const double s = viewport_.scale();
    // The offset is in view pixels: 300 at scale 2 is map point 150. The viewport bounds it, so an
    // offset past the end stops at the map's edge.
    viewport_.set_origin({offset.x() / s, offset.y() / s});
    moved_from(o, s);
}

QFont MapView::banner_font() const {
    QFont f = font();
    f.setPixelSize(32);
    return f;
}

QTransform MapView::banner_transform() const {
    // The middle of the view, whatever part of the map it shows: the pause
    // is seen at any zoom. The text turns about its own middle.
    const QFontMetrics metrics(banner_font());
    // A transform applies its last added step first: the text is moved onto its own middle, then
    // turned, then carried to the middle of the view. In another order it would swing around a
    // corner.
    QTransform t;
    t.translate(width() / 2, height() / 2);
    // Counter-clockwise on the screen.
    t.rotate(-pause_angle);
    t.translate(-metrics.horizontalAdvance(banner_text()) / 2,
                (metrics.ascent() - metrics.descent()) / 2);
    return t;
}

QString MapView::banner_text() {
    return QCoreApplication::translate("MapView", "Game paused");
}

// The upright box around the turned text, used for repaints; banner_region() is the turned shape
// itself, used for clipping.
QRect MapView::banner_rect() const {
    return banner_region().boundingRect();
}

QRegion MapView::banner_region() const {
    // A margin for the smoothed edges of the turned letters.
    const QRect text =
        QFontMetrics(banner_font()).boundingRect(banner_text()).adjusted(-3, -3, 3, 3);
    return QRegion(banner_transform().map(QPolygonF(QRectF(text))).toPolygon());
}

QColor MapView::margin_colour() const {
    // The sea goes on around the map in the shade it has along the map's
    // edge, so that no seam shows where the picture ends.
    const int w = raster_.width(), h = raster_.height();
    const uint8_t* bits = raster_.map_bitmap.data();
    uint64_t sum[3] = {0, 0, 0}, n = 0;
    const auto add = [&](int x, int y) {
        const uint8_t* p = bits + (size_t(y) * size_t(w) + size_t(x)) * 4;
        for (int k = 0; k < 3; ++k) sum[k] += p[k];
        ++n;
    };
    // The top and bottom rows take the corners and the side columns leave them out, so no pixel
    // weighs double: a 4 x 3 map adds 8 + 2 = 10.
    for (int x = 0; x < w; ++x) {
        add(x, 0);
        add(x, h - 1);
    }
    for (int y = 1; y < h - 1; ++y) {
        add(0, y);
        add(w - 1, y);
    }
    // With no edge pixel to average, palette entry 1 is used. Its third byte goes to red, as with
    // the bitmap's pixels below.
    if (n == 0) {
        const auto& sea = raster_.palette[1];
        return QColor(sea[2], sea[1], sea[0]);
    }
    // Half the count is added so that the mean is rounded: a sum of 7 over 2 pixels gives 4.
    const auto mean = [&](int k) { return int((sum[k] + n / 2) / n); };
    return QColor(mean(2), mean(1), mean(0));
}

uint8_t MapView::country_at(QPoint map_point) const {
    return raster_.SelectCountry(float(map_point.x()), float(map_point.y()));
}

// The image a scaled paint would use, or null for a plain 1:1 copy. With factor 4 and a half
// picture, 1.5 device pixels per map pixel takes the half, and 2.5 the full one. paint_map() makes
// the same choice by itself, and the two must agree, because this pointer is part of the cache
// key.
const QImage* MapView::scaled_from() const {
    const double device = viewport_.scale() * devicePixelRatioF();
    if (display_factor_ > 0 && device > 1)
        return !display_half_.isNull() && device < display_factor_ / 2.0 ? &display_half_
                                                                         : &display_;
    return viewport_.scale() == 1 ? nullptr : &picture_;
}

// Draws the part of the picture that covers the exposed rectangle. One map pixel more is taken on
// each side, since smoothing mixes in neighbours; without them a partial repaint would show a seam
// against what is already on screen. The scaled branches clip to the exposed part to keep that
// extra off the view.
void MapView::paint_map(QPainter& painter, const QRect& exposed) const {
    // The map pixels the exposed part touches, and where they fall.
    const QRect source =
        QRect(to_map(exposed.topLeft()), to_map(exposed.bottomRight() + QPoint(1, 1)))
            .adjusted(-1, -1, 1, 1) &
        picture_.rect();
    if (!source.isEmpty()) {
        const double s = viewport_.scale();
        const double device = s * devicePixelRatioF();
        if (display_factor_ > 0 && device > 1) {
            // Sharp up to the display's own resolution, smooth beyond; never
            // drawn at less than half its size.
            const bool half = !display_half_.isNull() && device < display_factor_ / 2.0;
            const QImage& from = half ? display_half_ : display_;
            // Map coordinates times f are coordinates in the chosen image: with factor 4, f is 4
            // for the full picture and 2 for the half.
            const int f = half ? display_factor_ / 2 : display_factor_;
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setClipRect(exposed, Qt::IntersectClip);
            painter.drawImage(QRectF(view_point(source.topLeft()), QSizeF(source.size()) * s), from,
                              QRectF(source.left() * f, source.top() * f, source.width() * f,
                                     source.height() * f));
            painter.setClipping(false);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        } else if (s == 1) {
            painter.drawImage(view_point(source.topLeft()), picture_, source);
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setClipRect(exposed, Qt::IntersectClip);
            painter.drawImage(QRectF(view_point(source.topLeft()), QSizeF(source.size()) * s),
                              picture_, QRectF(source));
            painter.setClipping(false);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        }
    }
}

// Paints in a fixed order: margin, picture, then what lies on the map. During a send drag it stops
// after the line and labels. The clip set for the banner holds from the marks on and is lifted
// before the banner itself, so a new layer has to be placed with that in mind.
void MapView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect exposed = event->rect();
    const QRectF on_view(view_point(QPointF(0, 0)),
                         view_point(QPointF(raster_.width(), raster_.height())));
    const QColor margin = margin_colour();
    const QImage* from = keep_scaled_picture ? scaled_from() : nullptr;
    // A scaled picture comes from what this zoom drew before, over the map's
    // own pixels (their edges on the margin); the margin is filled around it.
    const QRegion cached = from ? event->region() & to_widget(picture_.rect()) : QRegion();
    if (!on_view.contains(QRectF(exposed)))
        for (const QRect& r : QRegion(exposed) - cached) painter.fillRect(r, margin);
    if (from) {
        const MapViewport::Point o = viewport_.origin();
        // The key holds what the scaled pixels depend on. A new input to the drawing, such as
        // another smoothing mode, would have to join it.
        const PictureCache::Key key{viewport_.scale(), o.x, o.y, devicePixelRatioF(), size(), from,
                                    margin.rgb()};
        // The view pixels the map covers whole; those on its edges lie on the margin.
        const QRect inside(
            QPoint(int(std::ceil(on_view.left())), int(std::ceil(on_view.top()))),
            QPoint(int(std::floor(on_view.right())) - 1, int(std::floor(on_view.bottom())) - 1));
        // Drawn as this repaint would draw it straight on the view, so that
        // the pixels are the same.
        scaled_.paint(painter, cached, key, [&](QPainter& into, const QRegion& missing) {
            into.setClipRegion(missing);
            // Pixels on the map's rim are covered in part, so the margin colour goes under them
            // first for the smoothing to blend with.
            for (const QRect& edge : missing - QRegion(inside)) into.fillRect(edge, margin);
            paint_map(into, exposed);
        });
    } else {
        scaled_.clear();
        paint_map(painter, exposed);
    }

    // From here on in view pixels; the stripes stay put on the map.
    painter.setBrushOrigin(view_point(QPointF(0, 0)));
    const QRect map_exposed = exposed;
    if (drag_ == Drag::send) {
        paint_drag(painter);
        return;
    }
    const day& today = desktop_.world.today;
    // Under the banner the map shows through its letters alone.
    if (banner_shown_) painter.setClipRegion(QRegion(map_exposed) - banner_region());
    if (marks_shown()) paint_marks(painter, map_exposed);
    if (troops_shown_ && today.playing == 1 && today.editing == 0) {
        paint_troops(painter);
        // So that the next pulse also wipes what this paint drew.
        troops_painted_ |= troops_region();
    }
    if (outline_shown_) {
        if (outline_over_banner_) painter.setClipping(false);
        paint_outline(painter);
    }
    if (banner_shown_) {
        painter.setClipping(false);
        paint_banner(painter);
        banner_drawn_ |= banner_rect();
    }
    if (flash_lit_) paint_flash(painter);
}

bool MapView::marks_shown() const {
    return desktop_.group_marks || palette_shares_colours(desktop_.world, desktop_.palette);
}

// The marks that fit at the present zoom, placed in view pixels. They are worked out anew for each
// paint, so more of them appear as the map is enlarged.
std::vector<MapView::Mark> MapView::group_marks() const {
    const World& world = desktop_.world;
    const day& today = world.today;
    std::vector<Mark> marks;
    if (!marks_shown()) return marks;
    const QFontMetrics metrics(mark_font());
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country* c = world.countries[size_t(i)].get();
        const Group* g = c ? world.groups[c->group].get() : nullptr;
        if (!g || !(c->zone.right >= c->zone.left)) continue;
        const QString text = QString::fromStdString(group_mark(g->name));
        const QRectF box(view_point(QPointF(c->zone.left, c->zone.top)),
                         view_point(QPointF(c->zone.right + 1, c->zone.bottom + 1)));
        QRectF label = metrics.boundingRect(text);
        // Only where the country's box holds it: small countries stay clear.
        if (label.width() + 4 > box.width() || label.height() > box.height()) continue;
        // The half moves the label from the corner of the centre pixel to its middle.
        label.moveCenter(view_point(QPointF(c->center_x + 0.5, c->center_y + 0.5)));
        marks.push_back({uint8_t(i), text, label.toAlignedRect()});
    }
    return marks;
}

QFont MapView::mark_font() const {
    QFont font = this->font();
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}

void MapView::paint_marks(QPainter& painter, const QRect& exposed) const {
    painter.setFont(mark_font());
    for (const Mark& m : group_marks()) {
        if (!m.rect.intersects(exposed)) continue;
        // Dark edges, light letters: readable over any colour the palette gives.
        painter.setPen(QColor(0, 0, 0));
        for (const QPoint d : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
            painter.drawText(m.rect.translated(d), Qt::AlignCenter, m.text);
        painter.setPen(QColor(255, 255, 255));
        painter.drawText(m.rect, Qt::AlignCenter, m.text);
    }
}

void MapView::paint_troops(QPainter& painter) const {
    const World& world = desktop_.world;
    const day& today = world.today;
    // Half the marker's side, by whole-number division: sizes 4, 6 and 8 give 2, 3 and 4.
    // troops_region() allows for the largest with its outline.
    const qreal t = desktop_.state.marker_size / 2;
    const auto colour_of = [&](uint8_t g) {
        // A group missing from the world is drawn black, so its colour is not looked up.
        return world.groups[g] ? desktop_.group_qcolour(g) : QColor(0, 0, 0);
    };
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country* c = world.countries[size_t(i)].get();
        if (!c) continue;
        const QPointF centre = view_point(QPointF(c->center_x, c->center_y));
        // The marker takes the colour of the first attacker's group; further attackers do not
        // change it.
        if (const Country* first = c->attacker[0]) {
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(colour_of(first->group));
            painter.drawRect(QRectF(centre - QPointF(t, t), centre + QPointF(t, t)));
        }
        for (int k = 0; k < Country::slot_count; ++k) {
            const Country* to = c->target[size_t(k)];
            if (!to || !c->moving[size_t(k)]) continue;
            painter.setPen(QPen(QBrush(colour_of(c->group), stripes()), 2, Qt::SolidLine,
                                Qt::FlatCap, Qt::MiterJoin));
            painter.drawLine(centre, view_point(QPointF(to->center_x, to->center_y)));
        }
    }
    painter.setBrush(Qt::NoBrush);
}

void MapView::paint_outline(QPainter& painter) const {
    const QRect r =
        to_widget(pixel_rect(desktop_.selection.select_frame, raster_.width(), raster_.height()));
    if (r.isEmpty()) return;
    painter.setPen(QPen(yellow, 1));
    painter.setBrush(Qt::NoBrush);
    // A 1-pixel stroke of (x, y, w, h) covers x..x+w: the zone's last
    // column and row included.
    painter.drawRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1));
}

void MapView::paint_banner(QPainter& painter) const {
    painter.save();
    // Each channel keeps the larger of the map's and the banner's.
    painter.setCompositionMode(QPainter::CompositionMode_Lighten);
    painter.setFont(banner_font());
    painter.setPen(Qt::white);
    painter.setTransform(banner_transform(), true);
    painter.drawText(QPoint(0, 0), banner_text());
    painter.restore();
}

QFont MapView::drag_font() const {
    QFont f = font();
    f.setBold(true);
    return f;
}

void MapView::paint_drag(QPainter& painter) const {
    // The line and its labels stay on the map, off the grey around it.
    painter.setClipRect(to_widget(picture_.rect()));
    // Both ends are kept as map points and converted here, so the line holds to its countries when
    // the view moves during a drag.
    const QPointF from = view_point(press_point_), to = view_point(drag_point_);
    painter.setPen(QPen(QBrush(yellow, stripes()), 4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawLine(from, to);
    painter.setFont(drag_font());
    painter.setPen(QPen(yellow, 4));
    painter.drawText(label_origin(origin_label_, press_point_),
                     QString::fromStdString(origin_label_));
    painter.drawText(label_origin(target_label_, drag_point_),
                     QString::fromStdString(target_label_));
}

// Where the label's text starts. With the room ending at 499, a pointer at 480 and text reaching
// 60 to the right, it starts at 419 and ends at 479, left of the pointer. The left side is checked
// after the right one, so a label too wide for the room keeps its beginning visible.
QPoint MapView::label_origin(const std::string& text, QPointF map_at) const {
    const QRect box = QFontMetrics(drag_font()).boundingRect(QString::fromStdString(text));
    const QRect room = rect() & to_widget(picture_.rect());
    const QPoint at = view_point(map_at).toPoint();
    QPoint origin = at;
    // Right of and above the pointer, unless the label would leave the map
    // shown: then on the pointer's other side, and within the view at last.
    if (origin.x() + box.right() > room.right()) origin.setX(at.x() - box.right() - 1);
    if (origin.x() + box.left() < room.left()) origin.setX(room.left() - box.left());
    if (origin.y() + box.top() < room.top()) origin.setY(at.y() - box.top() + 1);
    if (origin.y() + box.bottom() > room.bottom()) origin.setY(room.bottom() - box.bottom());
    return origin;
}

QRect MapView::label_rect(const std::string& text, QPointF map_at) const {
    return QFontMetrics(drag_font())
        .boundingRect(QString::fromStdString(text))
        .translated(label_origin(text, map_at));
}

QRect MapView::target_label_rect() const {
    return label_rect(target_label_, drag_point_);
}

// The area the line and both labels cover now. Callers take it before and after a change and
// repaint the two together; the added edge holds the thick pen.
QRect MapView::drag_area() const {
    const QPoint from = view_point(press_point_).toPoint(), to = view_point(drag_point_).toPoint();
    QRect area = QRect(from, to).normalized().adjusted(-5, -5, 5, 5);
    area |= label_rect(origin_label_, press_point_);
    area |= label_rect(target_label_, drag_point_);
    return area.adjusted(-2, -2, 2, 2);
}

// Moves the drag's end and rebuilds both labels from the countries under the two points. The
// forecast goes with the pair of countries: within the same pair its text stays, while another
// pair cancels the request, clears the text and starts the wait again. Without an arrival date,
// with forecasts off or once the drag is over, it is dropped altogether.
void MapView::set_drag_point(QPointF map_point) {
    drag_point_ = map_point;
    const DragLabels labels = drag_labels(desktop_.world, country_at(pixel_of(press_point_)),
                                          country_at(pixel_of(drag_point_)));
    origin_label_ = labels.origin;
    target_label_ = labels.target;
    if (labels.arrival) target_label_ += arrival_suffix(*labels.arrival).toStdString();
    // Another pair: the forecast under way is for the last one.
    const uint8_t from = country_at(pixel_of(press_point_)), to = country_at(pixel_of(drag_point_));
    if (!labels.arrival || !show_forecast || drag_ != Drag::send) {
        drag_forecast_.cancel();
        forecast_timer_.stop();
        forecast_suffix_.clear();
        // Zero marks that no pair is waiting; ask_forecast() goes by it, and the next drag finds a
        // different pair and starts afresh.
        forecast_from_ = forecast_to_ = 0;
        return;
    }
    if (from != forecast_from_ || to != forecast_to_) {
        drag_forecast_.cancel();
        forecast_suffix_.clear();
        forecast_from_ = from;
        forecast_to_ = to;
        // Starting the timer again restarts its wait, so crossing several countries quickly asks
        // for the last one alone.
        forecast_timer_.start();
    }
    target_label_ += forecast_suffix_;
}

void MapView::ask_forecast() {
    const World& world = desktop_.world;
    // The timer may fire when the drag has ended or its pair was cleared, so both are checked
    // again.
    if (drag_ != Drag::send || forecast_from_ == 0) return;
    const Country* from = world.countries[forecast_from_].get();
    if (!from) return;
    const ProposedSend send{forecast_from_, forecast_to_,
                            Army{from->infantry, from->tank, from->marine, from->airforce,
                                 from->missile, 0, 0}};
    ForecastOptions options;
    options.seed = window_forecast_seed(world, send);
    drag_forecast_.request(world, send, options);
}

// Reports a change of country and not each move. The new value is stored before the callback,
// which may then read it; 0 is reported when the pointer leaves.
void MapView::set_hovered(uint8_t country) {
    if (country == hovered_) return;
    hovered_ = country;
    if (on_hover) on_hover(country);
}

void MapView::hide_tooltip() {
    rest_timer_.stop();
    // An empty text means this view has no tip up. Qt shares one tooltip among all widgets, so
    // another widget's tip is left alone.
    if (tooltip_text_.isEmpty()) return;
    tooltip_text_.clear();
    QToolTip::hideText();
}

// Runs when the pointer has come to rest. The conditions are tested again, since a button may have
// gone down while the timer was running.
void MapView::rest() {
    if (!show_tooltips || drag_ != Drag::none || buttons_held_ != Qt::NoButton) return;
    const auto report = country_report(desktop_.world, hovered_);
    if (!report) {
        hide_tooltip();
        return;
    }
    tooltip_text_ = country_tooltip(*report);
    QToolTip::showText(hover_global_, tooltip_markup(tooltip_text_), this);
}

// Brings a tip that is already up in line with the world; it does not open one. An unchanged text
// is left as it is, and a place without a report closes the tip.
void MapView::refresh_tooltip() {
    if (tooltip_text_.isEmpty()) return;
    const auto report = country_report(desktop_.world, hovered_);
    if (!report) {
        hide_tooltip();
        return;
    }
    const QString text = country_tooltip(*report);
    if (text == tooltip_text_) return;
    tooltip_text_ = text;
    QToolTip::showText(hover_global_, tooltip_markup(tooltip_text_), this);
}

void MapView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    pointer_inside_ = false;
    hide_tooltip();
    set_hovered(0);
}

void MapView::follow_pointer() {
    // A key moved the map under a pointer that stayed where it was.
    if (!pointer_inside_) return;
    set_hovered(country_at(to_map(pointer_)));
    refresh_tooltip();
}

MapView::Zoom MapView::zoom() const {
    const QPointF centre = map_point(QPointF(width() / 2.0, height() / 2.0));
    return Zoom{viewport_.scale(), centre, viewport_.fitted()};
}

// Returns false and leaves the view untouched when the scale or centre does not suit this map. A
// fitted zoom is fitted to the present view size, and its stored scale and centre are not used.
bool MapView::restore_zoom(const Zoom& zoom) {
    const MapViewport::Point o = viewport_.origin();
    const double s = viewport_.scale();
    if (zoom.fitted) {
        viewport_.fit();
        moved_from(o, s);
        return true;
    }
    const double x = zoom.centre.x(), y = zoom.centre.y();
    // The tests are written as negated ranges, so that NaN from stored settings is refused too.
    if (!(zoom.scale >= viewport_.min_scale() && zoom.scale <= MapViewport::max_scale) ||
        !(x >= 0 && y >= 0 && x <= raster_.width() && y <= raster_.height()))
        return false;
    // The scale comes first, because how far the centre may go depends on it: at the old scale a
    // point near the edge could be pulled inwards.
    viewport_.set_scale(zoom.scale);
    viewport_.centre_on({x, y});
    moved_from(o, s);
    return true;
}

void MapView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    buttons_held_ = event->buttons();
    hide_tooltip();
    // A second button during a drag: the drag goes on until all are up.
    if (drag_ != Drag::none) return;
    const QPointF pointer = event->position();
    const Qt::MouseButtons buttons = event->buttons();
    // The button must be the only one down; a press with two at once starts no drag and falls
    // through to after_press().
    if (buttons == Qt::RightButton) {
        drag_ = Drag::scroll;
        last_pointer_ = pointer;
        return;
    }
    if (buttons == Qt::LeftButton) {
        if (desktop_.world.today.editing == 1) {
            editor_press(desktop_.world, desktop_.door(), desktop_.selection,
                         country_at(to_map(pointer)), desktop_.state.paint_mode == 1);
            after_press();
            return;
        }
        // Set before set_drag_point(), which gives a forecast only to a send drag.
        drag_ = Drag::send;
        press_point_ = map_point(pointer);
        set_drag_point(press_point_);
        // The drag shows on the bare picture.
        update();
        return;
    }
    after_press();
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    const QPointF pointer = event->position();
    pointer_ = pointer;
    pointer_inside_ = true;
    hover_global_ = event->globalPosition().toPoint();
    buttons_held_ = event->buttons();
    set_hovered(country_at(to_map(pointer)));
    // The tooltip waits for a rest with every button up; a move hides it.
    hide_tooltip();
    // hide_tooltip() has just stopped the timer, so this begins a full new wait.
    if (event->buttons() == Qt::NoButton && drag_ == Drag::none) rest_timer_.start();
    if (drag_ == Drag::scroll) {
        const QPointF by = pointer - last_pointer_;
        last_pointer_ = pointer;
        // At a limit the pointer slides over the map and grabs it anew.
        pan(by.x(), by.y());
    } else if (drag_ == Drag::send) {
        const QRect before = drag_area();
        set_drag_point(map_point(pointer));
        // Both areas are in view pixels already.
        update(before | drag_area());
    }
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    buttons_held_ = event->buttons();
    if (event->buttons() != Qt::NoButton) return;
    const Drag was = drag_;
    // Cleared before the rest, so that set_drag_point() cancels the forecast, paints show the full
    // map again and a new press is accepted while a question is open.
    drag_ = Drag::none;
    if (was == Drag::send) {
        set_drag_point(map_point(event->position()));
        update();
        finish_send_drag();
    } else if (was == Drag::scroll) {
        after_press();
    }
}

void MapView::finish_send_drag() {
    act_on_pair(country_at(pixel_of(press_point_)), country_at(pixel_of(drag_point_)));
}

// Carries out what dropping one country on another means. release_action() says what the pair
// calls for, a question is asked if it has a text, and follow_up() turns the answer into orders or
// a next step for the view. The panel is refreshed on either way out.
void MapView::act_on_pair(uint8_t from_index, uint8_t to_index) {
    const World& world = desktop_.world;
    const MapAction action = release_action(world, from_index, to_index);
    // The door is shut (a replay): a drag that would order only says why.
    if (!desktop_.door_open && action.kind != MapActionKind::none &&
        action.kind != MapActionKind::select) {
        alert(QCoreApplication::translate("Desktop", Desktop::door_shut_words).toStdString(),
              {QCoreApplication::translate("Desktop", "OK").toStdString()});
        after_press();
        return;
    }
    // The rules word the question in English: shown in the player's words.
    std::vector<std::string> buttons;
    for (const std::string& b : action.buttons) buttons.push_back(rule_words(b).toStdString());
    // An action without a question is passed on with the answer -1.
    const int answer = action.text.empty() ? -1
                                           : alert(rule_words(action.text).toStdString(), buttons,
                                                   action.escape_index);
    const MapFollowUp next = follow_up(world, desktop_.door(), action, answer);
    if (next.open_send && open_send) {
        const Country* from = world.countries[action.from].get();
        const Country* to = world.countries[action.to].get();
        if (from && to) open_send(*from, *to);
    }
    // A negative value means that no country is to be selected.
    if (next.select >= 0) {
        select_country(world, desktop_.selection, uint8_t(next.select));
        ShowSelect();
    }
    after_press();
}

void MapView::after_press() {
    if (desktop_.world.today.editing == 1) ShowSelect();
    desktop_.services.post_message(WindowId::main_window, Message(code::draw_info));
}

// Zooms or pans according to the device and the modifier keys. A plain wheel reports angles and no
// pixels, so a null pixel delta marks it; Ctrl makes a touchpad zoom as well, and Shift turns the
// movement sideways.
void MapView::wheelEvent(QWheelEvent* event) {
    event->accept();
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    // A touchpad's two-finger scroll (pixel deltas) and Shift with the wheel
    // pan; the wheel, with or without Ctrl, zooms about the pointer.
    if (!shift && (pixels.isNull() || (mods & Qt::ControlModifier))) {
        const int notches = angle.y() != 0 ? angle.y() : angle.x();
        // An angle of 120 is one notch. Without an angle, pixels are converted at 40 to a notch:
        // 20 pixels give 60, half a zoom step.
        const double eighths = notches != 0 ? notches : pixels.y() * 120.0 / wheel_pixels_per_notch;
        if (eighths != 0)
            zoom_about(event->position(),
                       std::pow(zoom_step, std::clamp(eighths, -2400.0, 2400.0) / 120));
        return;
    }
    // Pixels are used as they are, and angles are converted: 60 gives 60 * 40 / 120 = 20 pixels.
    // The product is formed in 64 bits so that a huge angle does not overflow.
    const auto step = [&](int pixel, int eighths) {
        const int64_t v =
            pixel != 0 ? int64_t(pixel) : int64_t(eighths) * wheel_pixels_per_notch / 120;
        return double(std::clamp<int64_t>(v, -100000, 100000));
    };
    double dx = step(pixels.x(), angle.x());
    double dy = step(pixels.y(), angle.y());
    if (shift) {
        // Where the horizontal part is already filled it is kept; otherwise the vertical wheel
        // supplies it.
        if (dx == 0) dx = dy;
        dy = 0;
    }
    pan(dx, dy);
}

bool MapView::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture reports a relative change: 0.1 enlarges by a factor of 1.1, and -0.1
            // shrinks to 0.9.
            zoom_about(gesture->position(), 1 + gesture->value());
            return true;
        }
    }
    return QWidget::event(event);
}

void MapView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The viewport must have the new size before the minimap follows it. moved_from() is not used
    // here, as a resize repaints the whole view anyway.
    viewport_.resize(width(), height());
    minimap_->place();
    minimap_->follow_view();
    maybe_load_display();
    troops_painted_ = QRegion();
    banner_drawn_ = QRect();
    update();
}

void MapView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The pixel ratio can differ once the widget is on its screen, so the cursor made in the
    // constructor is checked again.
    update_cursor();
}

void MapView::update_cursor() {
    const qreal ratio = devicePixelRatioF();
    if (ratio == cursor_ratio_) return;
    cursor_ratio_ = ratio;
    // The ratio is rounded to a whole enlargement of at least 1: 1.25 gives 1 and 1.5 gives 2.
    setCursor(cross_cursor(std::max(1, int(std::lround(ratio)))));
}

}  // namespace kestrova

namespace kestrova {

// Starts a blinking highlight, replacing one still running. An id outside the range in use or a
// country without pixels on the map just ends the old one. The value 255 in flash_id_ means that
// nothing is flashing.
void MapView::flash_country(uint8_t id) {
    const day& today = desktop_.world.today;
    const Country* c = id >= today.first_country && id <= today.last_country
                           ? desktop_.world.countries[id].get()
                           : nullptr;
    // Queued while flash_box_ still holds the old country, so that its highlight is wiped.
    if (flash_id_ != 255) update(flash_area());
    flash_id_ = 255;
    flash_lit_ = false;
    const QRect box = c ? pixel_rect(c->zone, raster_.width(), raster_.height()) &
                              QRect(0, 0, raster_.width(), raster_.height())
                        : QRect();
    if (box.isEmpty()) return;
    // The country's own pixels, not its box: a large box holds neighbours.
    flash_mask_ = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
    flash_mask_.fill(Qt::transparent);
    // The image format stores colours already multiplied by alpha, so the value is converted
    // before it is written straight into the lines.
    const QRgb lit = qPremultiply(qRgba(255, 255, 255, 170));
    const std::vector<uint8_t>& index = raster_.frontier();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(flash_mask_.scanLine(y - box.top()));
        const uint8_t* row = index.data() + size_t(y) * size_t(raster_.width());
        for (int x = box.left(); x <= box.right(); ++x)
            if (row[x] == id) line[x - box.left()] = lit;
    }
    flash_box_ = box;
    flash_id_ = id;
    flash_left_ = flash_steps;
    if (!flash_timer_) {
        flash_timer_ = new QTimer(this);
        connect(flash_timer_, &QTimer::timeout, this, [this] { flash_step(); });
    }
    flash_timer_->start(flash_interval_ms);
    // Called at once, so the highlight appears without waiting for the first interval.
    flash_step();
}

// Switches the highlight on or off until the count is used up: with 4 steps it goes on, off, on,
// off, and the fifth call ends it. The repaint queued at the start runs later and therefore shows
// the state set below.
void MapView::flash_step() {
    if (flash_id_ == 255) return;
    update(flash_area());
    if (flash_left_ <= 0) {
        flash_id_ = 255;
        flash_lit_ = false;
        // The mask is released, and paint_flash() draws nothing for a null one.
        flash_mask_ = QImage();
        if (flash_timer_) flash_timer_->stop();
        return;
    }
    flash_left_ -= 1;
    flash_lit_ = !flash_lit_;
}

// The edge of three pixels takes in the frame, which is drawn two pixels outside the box with a
// pen two wide.
QRect MapView::flash_area() const {
    return to_widget(flash_box_).adjusted(-3, -3, 3, 3);
}

void MapView::paint_flash(QPainter& painter) const {
    if (flash_mask_.isNull()) return;
    painter.save();
    // The highlight lies over the other layers, so a clip left from them must not cut it;
    // restore() brings the painter's state back.
    painter.setClipping(false);
    const QRectF on_view(view_point(flash_box_.topLeft()), QSizeF(flash_box_.size()) * scale());
    painter.drawImage(on_view, flash_mask_);
    // The box too, so that a small island is found at any zoom.
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(on_view.adjusted(-2, -2, 2, 2));
    painter.restore();
}

}  // namespace kestrova
