/*
 * Keeps the part of a map shown in a view as a scale and the map point at the view's top-left
 * corner. A new scale passes through bounded(), and whatever moves the origin ends in clamp(),
 * directly or by way of fit() or centre_on(), so the picture stays within its limits between
 * calls. fitted_ records that the whole map is shown, and resize() reads it to choose between
 * fitting again and keeping the centre.
 */
#include "map/map_viewport.h"

#include <algorithm>

namespace kestrova {

// Sizes below 1 are raised to 1, since the fit divides by the map's size and an empty view would
// give a scale of 0.
MapViewport::MapViewport(double map_width, double map_height, double view_width, double view_height)
    : map_w_(std::max(map_width, 1.0)),
      map_h_(std::max(map_height, 1.0)),
      view_w_(std::max(view_width, 1.0)),
      view_h_(std::max(view_height, 1.0)) {
    fit();
}

double MapViewport::fit_scale() const {
    return std::min(view_w_ / map_w_, view_h_ / map_h_);
}

double MapViewport::min_scale() const {
    return std::min(fit_scale(), 1.0);
}

// A 1000-wide map in a 500-wide view of the same shape may go from 0.5 to 8; in a 3000-wide view
// it starts at 1.
double MapViewport::bounded(double s) const {
    return std::clamp(s, min_scale(), std::max(max_scale, min_scale()));
}

void MapViewport::resize(double view_width, double view_height) {
    // Taken before the sizes change, as the old middle is needed.
    const Point centre = to_map({view_w_ / 2, view_h_ / 2});
    view_w_ = std::max(view_width, 1.0);
    view_h_ = std::max(view_height, 1.0);
    if (fitted_) {
        fit();
        return;
    }
    scale_ = bounded(scale_);
    centre_on(centre);
}

MapViewport::Point MapViewport::to_view(Point map) const {
    return {(map.x - origin_.x) * scale_, (map.y - origin_.y) * scale_};
}

MapViewport::Point MapViewport::to_map(Point view) const {
    return {origin_.x + view.x / scale_, origin_.y + view.y / scale_};
}

void MapViewport::zoom_about(Point view, double new_scale) {
    const Point anchor = to_map(view);
    scale_ = bounded(new_scale);
    // The exact comparison works because zooming out to a limit below 1 yields fit_scale() itself.
    fitted_ = scale_ == fit_scale();
    origin_ = {anchor.x - view.x / scale_, anchor.y - view.y / scale_};
    clamp();
}

void MapViewport::zoom_by(double factor) {
    zoom_about({view_w_ / 2, view_h_ / 2}, scale_ * factor);
}

void MapViewport::set_scale(double new_scale) {
    zoom_about({view_w_ / 2, view_h_ / 2}, new_scale);
}

void MapViewport::fit() {
    scale_ = bounded(fit_scale());
    fitted_ = true;
    origin_ = {0, 0};
    clamp();
}

void MapViewport::pan(double dx, double dy) {
    origin_.x -= dx / scale_;
    origin_.y -= dy / scale_;
    clamp();
}

void MapViewport::centre_on(Point map) {
    origin_ = {map.x - view_w_ / 2 / scale_, map.y - view_h_ / 2 / scale_};
    clamp();
}

void MapViewport::set_origin(Point map) {
    origin_ = map;
    clamp();
}

void MapViewport::show_box(Point low, Point high, double margin) {
    if (!(low.x <= high.x) || !(low.y <= high.y)) return;
    const auto axis = [this, margin](double& origin, double a, double b, double view) {
        const double shown = view / scale_;
        // Already in view along this axis: it stays.
        if (a >= origin && b <= origin + shown) return;
        if (b - a >= shown) {
            // A box larger than the view that fills it already stays too.
            if (origin < a || origin + shown > b) origin = (a + b) / 2 - shown / 2;
            return;
        }
        // No more margin than leaves the box room.
        const double m = std::clamp(margin / scale_, 0.0, (shown - (b - a)) / 2);
        // At scale 1, with 100 shown from 0, a box of 120 to 140 and margin 10 moves the origin to
        // 50.
        if (a - m < origin)
            origin = a - m;
        else
            origin = b + m - shown;
    };
    axis(origin_.x, low.x, high.x, view_w_);
    axis(origin_.y, low.y, high.y, view_h_);
    clamp();
}

void MapViewport::clamp() {
    // Each axis on its own: the map covers the view where it is larger, and
    // is centred in it where it is smaller.
    const auto axis = [this](double& origin, double map, double view) {
        // A map of 100 with 200 shown gets origin -50, half the spare room on either side.
        const double shown = view / scale_;
        if (shown >= map)
            origin = (map - shown) / 2;
        else
            origin = std::clamp(origin, 0.0, map - shown);
    };
    axis(origin_.x, map_w_, view_w_);
    axis(origin_.y, map_h_, view_h_);
}

}  // namespace kestrova
