/*
 * Checks a cache that keeps the pixels already drawn for a view and draws only those it lacks.
 * Each test paints an area through the cache onto a QImage, with a callback that fills one plain
 * colour and records the region it was asked for. Repaints use a new colour, so pixels that still
 * come out in the old one were copied from the cache.
 */
#include "map_view/picture_cache.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace kestrova {
namespace {

constexpr int view_w = 64, view_h = 48;
// These tests never fill the two pictures: the key holds a picture's address, and two addresses
// are enough to tell one source from another.
const QImage picture(8, 8, QImage::Format_RGB32);
const QImage other_picture(8, 8, QImage::Format_RGB32);

PictureCache::Key key() {
    return {2.0, 10.0, 20.0, 1.0, QSize(view_w, view_h), &picture, qRgb(20, 40, 120)};
}

// A drawing that fills what it is asked for with one colour, and counts.
struct Drawing {
    explicit Drawing(QColor c) : colour(c) {}
    QColor colour;
    int calls = 0;
    QRegion asked;
    // The callback points back at this Drawing, which must therefore outlive the paint that uses
    // it. Calls and regions add up over several paints.
    PictureCache::Draw draw() {
        return [this](QPainter& into, const QRegion& region) {
            ++calls;
            asked |= region;
            for (const QRect& r : region) into.fillRect(r, colour);
        };
    }
};

QImage blank(double ratio = 1) {
    // The size is in device pixels: at ratio 2 it is 128 x 96, while a painter on it still works
    // in 64 x 48 view coordinates.
    QImage image(int(view_w * ratio), int(view_h * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    return image;
}

// Paints `area` of the cache onto a view picture.
void paint(PictureCache& cache, QImage& onto, const QRegion& area, const PictureCache::Key& k,
           Drawing& drawing) {
    QPainter painter(&onto);
    cache.paint(painter, area, k, drawing.draw());
}

int count(const QImage& image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour ? 1 : 0;
    return n;
}

const QRect whole(0, 0, view_w, view_h);

TEST(PictureCache, KeptPixelsAreCopiedAndNotDrawnAgain) {
    PictureCache cache;
    Drawing red(Qt::red), green{Qt::green};
    QImage first = blank();
    paint(cache, first, whole, key(), red);
    EXPECT_EQ(red.calls, 1);
    EXPECT_EQ(red.asked, QRegion(whole));
    EXPECT_EQ(count(first, Qt::red), view_w * view_h);
    EXPECT_EQ(cache.drawn(), view_w * view_h);

    // A fresh black picture, so its 200 red pixels can only come from the cache, and the other
    // 2872 show that nothing outside the area is touched.
    QImage second = blank();
    paint(cache, second, QRect(5, 6, 20, 10), key(), green);
    EXPECT_EQ(green.calls, 0);
    EXPECT_EQ(cache.drawn(), view_w * view_h);
    EXPECT_EQ(count(second, Qt::red), 20 * 10);
    EXPECT_EQ(count(second, Qt::black), view_w * view_h - 20 * 10);
}

TEST(PictureCache, OnlyWhatIsAskedForAndMissingIsDrawn) {
    PictureCache cache;
    Drawing red(Qt::red), green{Qt::green};
    QImage image = blank();
    const QRegion two = QRegion(0, 0, 10, 10) | QRegion(30, 20, 5, 8);
    paint(cache, image, two, key(), red);
    EXPECT_EQ(red.asked, two);
    EXPECT_EQ(count(image, Qt::red), 100 + 40);
    // The rest, and only the rest, on the next repaint of the whole view.
    paint(cache, image, whole, key(), green);
    EXPECT_EQ(green.calls, 1);
    EXPECT_EQ(green.asked, QRegion(whole) - two);
    EXPECT_EQ(count(image, Qt::red), 140);
    EXPECT_EQ(count(image, Qt::green), view_w * view_h - 140);
    // The two paints drew 140 and 2932 pixels, together 3072, so no pixel was drawn twice.
    EXPECT_EQ(cache.drawn(), view_w * view_h);
}

TEST(PictureCache, ForgottenPixelsAreDrawnAgain) {
    PictureCache cache;
    Drawing red(Qt::red), green{Qt::green};
    QImage image = blank();
    paint(cache, image, whole, key(), red);
    const QRect changed(12, 8, 9, 7);
    // Only these 63 pixels are given up; the other 3009 are still copied in red.
    cache.forget(changed);
    paint(cache, image, whole, key(), green);
    EXPECT_EQ(green.asked, QRegion(changed));
    EXPECT_EQ(count(image, Qt::green), 9 * 7);
    EXPECT_EQ(count(image, Qt::red), view_w * view_h - 9 * 7);
    // Cleared, everything is drawn again.
    cache.clear();
    Drawing blue(Qt::blue);
    paint(cache, image, whole, key(), blue);
    EXPECT_EQ(count(image, Qt::blue), view_w * view_h);
}

struct KeyCase {
    const char* name;
    void (*change)(PictureCache::Key&);
};

// GoogleTest finds this through the namespace of KeyCase, so it must stay beside the type. Without
// it a failure prints the raw bytes of the case.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class PictureCacheKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PictureCacheKeyTest, AnyChangeOfTheKeyDrawsEverythingAgain) {
    PictureCache cache;
    Drawing red(Qt::red), green{Qt::green};
    PictureCache::Key k = key();
    GetParam().change(k);
    QImage image = blank(k.ratio);
    // Fills the cache under the old key, so a pixel wrongly kept would show up red after the next
    // paint.
    paint(cache, image, whole, key(), red);
    paint(cache, image, whole, k, green);
    EXPECT_EQ(green.calls, 1);
    // For the 80 x 60 view this is still 64 x 48, because only `whole` is asked for.
    EXPECT_EQ(green.asked, QRegion(QRect(QPoint(0, 0), k.view)) & whole);
    EXPECT_EQ(count(image, Qt::red), 0);
    // And the new key is kept in turn.
    Drawing blue(Qt::blue);
    paint(cache, image, whole, k, blue);
    EXPECT_EQ(blue.calls, 0);
}

// Each case changes a single field. Its name becomes part of the test's name, so it may hold only
// letters, digits and underscores, and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Changes, PictureCacheKeyTest,
    ::testing::Values(KeyCase{"scale", [](PictureCache::Key& k) { k.scale = 2.5; }},
                      KeyCase{"origin_x", [](PictureCache::Key& k) { k.origin_x += 0.25; }},
                      KeyCase{"origin_y", [](PictureCache::Key& k) { k.origin_y -= 1; }},
                      KeyCase{"ratio", [](PictureCache::Key& k) { k.ratio = 2; }},
                      KeyCase{"view", [](PictureCache::Key& k) { k.view = QSize(80, 60); }},
                      KeyCase{"picture", [](PictureCache::Key& k) { k.from = &other_picture; }},
                      KeyCase{"margin", [](PictureCache::Key& k) { k.margin = qRgb(0, 0, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureCache, OnAScaledScreenEveryDevicePixelIsCopied) {
    PictureCache cache;
    Drawing red(Qt::red);
    PictureCache::Key k = key();
    k.ratio = 2;
    QImage image = blank(2);
    paint(cache, image, QRect(3, 4, 10, 5), k, red);
    EXPECT_EQ(count(image, Qt::red), 20 * 10);
    // View columns 3..12 and rows 4..8 become device columns 6..25 and rows 8..17. The corners
    // inside must be red, and the columns just outside black.
    EXPECT_EQ(image.pixelColor(6, 8), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(25, 17), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(26, 17), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(5, 8), QColor(Qt::black));
}

}  // namespace
}  // namespace kestrova
