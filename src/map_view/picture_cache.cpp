/*
 * Serves repaints from an image of the view, calling the supplied drawing function only for the
 * region not yet valid under the current key.
 */
#include "map_view/picture_cache.h"

#include <QPainter>
#include <cmath>

namespace kestrova {

void PictureCache::paint(QPainter& painter, const QRegion& area, const Key& key, const Draw& draw) {
    if (!(key == key_) || kept_.isEmpty()) {
        key_ = key;
        kept_ = QRegion();
        const QSize device(int(std::ceil(key.view.width() * key.ratio)),
                           int(std::ceil(key.view.height() * key.ratio)));
        // The image may still hold old pixels; the emptied kept_ stops them from being shown.
        if (image_.size() != device) image_ = QImage(device, QImage::Format_RGB32);
        image_.setDevicePixelRatio(key.ratio);
    }
    const QRegion r = area & QRect(QPoint(0, 0), key.view);
    if (r.isEmpty() || image_.isNull()) return;
    const QRegion missing = r - kept_;
    if (!missing.isEmpty()) {
        QPainter into(&image_);
        // The callback must cover all of missing, because the whole region counts as kept
        // afterwards.
        draw(into, missing);
        for (const QRect& part : missing) drawn_ += int64_t(part.width()) * part.height();
        kept_ |= missing;
    }
    // Source rectangles are in device pixels: at a ratio of 1.5, x = 10 reads from 15.
    const double k = key.ratio;
    for (const QRect& part : r)
        painter.drawImage(QRectF(part), image_,
                          QRectF(part.x() * k, part.y() * k, part.width() * k, part.height() * k));
}

}  // namespace kestrova
