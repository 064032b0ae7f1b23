#pragma once

namespace kestrova {

// Where the map sits in its view at any zoom: a scale (view pixels per map
// pixel) and the map point at the view's top-left corner. Plain arithmetic,
// so that zooming about a point and the conversions are tested without a
// window. Along an axis where the scaled map is smaller than the view, the
// map is centred and the margin shows sea.
class MapViewport {
public:
    struct Point {
        double x = 0, y = 0;
        bool operator==(const Point&) const = default;
    };

    static constexpr double max_scale = 8.0;

    MapViewport(double map_width, double map_height, double view_width, double view_height);

    // The view changed size: the map point at the view's centre stays there
    // (as far as the bounds allow); a view that fitted keeps fitting.
    void resize(double view_width, double view_height);

    double scale() const { return scale_; }
    // The whole map in the view, its aspect kept.
    double fit_scale() const;
    // The smaller of fit and 1:1; zooming out stops there.
    double min_scale() const;
    bool fitted() const { return fitted_; }

    Point to_view(Point map) const;
    Point to_map(Point view) const;

    // The map point under `view` stays under it.
    void zoom_about(Point view, double new_scale);
    // By a factor, about the view's centre.
    void zoom_by(double factor);
    void fit();
    void set_scale(double new_scale);  // about the view's centre
    // Moves the picture by (dx, dy) view pixels, as a drag of the map does.
    void pan(double dx, double dy);
    // The map point goes to the view's centre, as far as the bounds allow.
    void centre_on(Point map);
    // The map point at the view's top-left corner, as far as the bounds allow.
    void set_origin(Point map);
    // Moves the view as little as it takes to show the map box from `low` to
    // `high`, with up to `margin` view pixels beside it, as far as the bounds
    // allow. Along an axis where the box is already in view nothing moves;
    // where it cannot fit, its middle goes to the view's middle unless the
    // view shows only the box there already.
    void show_box(Point low, Point high, double margin);

    // The map point at the view's top-left corner, bounded.
    Point origin() const { return origin_; }
    double view_width() const { return view_w_; }
    double view_height() const { return view_h_; }

private:
    void clamp();
    double bounded(double s) const;

    double map_w_, map_h_, view_w_, view_h_;
    double scale_ = 1.0;
    Point origin_;
    bool fitted_ = true;
};

}  // namespace kestrova
