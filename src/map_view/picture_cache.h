#pragma once

#include <QImage>
#include <QRegion>
#include <QSize>
#include <cstdint>
#include <functional>

class QPainter;

namespace kestrova {

// The map as drawn at one zoom, kept in view pixels. A smoothly scaled
// picture costs several copies of the view to draw, and most repaints (the
// markers' cycle, a window moving off the map) show it at the same zoom: they
// copy what was drawn, and only what changed under it is drawn anew.
class PictureCache {
public:
    // Everything the kept pixels depend on besides the picture's own pixels;
    // any change forgets them all.
    struct Key {
        double scale = 0, origin_x = 0, origin_y = 0;
        double ratio = 1;  // device pixels per view pixel
        QSize view;
        const QImage* from = nullptr;
        QRgb margin = 0;
        bool operator==(const Key&) const = default;
    };
    // Draws the region (view pixels) into the painter it is given.
    using Draw = std::function<void(QPainter&, const QRegion&)>;

    // Copies `area` (view pixels, within the view) to the painter, having
    // drawn into the cache through `draw`, in one call, what it lacked.
    void paint(QPainter& painter, const QRegion& area, const Key& key, const Draw& draw);
    // The picture changed under these view pixels.
    void forget(const QRegion& area) { kept_ -= area; }
    void clear() { kept_ = QRegion(); }

    // View pixels drawn through `draw` so far.
    int64_t drawn() const { return drawn_; }

private:
    Key key_;
    // Kept from one zoom to the next: a fresh image costs its page faults.
    QImage image_;
    QRegion kept_;
    int64_t drawn_ = 0;
};

}  // namespace kestrova
