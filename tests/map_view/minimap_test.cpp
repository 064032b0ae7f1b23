/*
 * Checks the small overview map that lies over a zoomed-in map view: when it shows, where it sits,
 * how clicks and drags on it move the view, and how its outline and scaled-down picture keep up
 * with the map. The fixture shows an 800 x 600 view on the 1160 x 740 map and zooms it to scale 4.
 * The tests then send mouse events straight to the minimap, or change the view or the world, and
 * read back map positions or the colours of grabbed pictures.
 */
#include "map_view/minimap.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <memory>

#include "map/map_raster.h"
#include "map_view/map_view.h"
#include "support/desktop_world.h"
#include "support/window_test.h"
#include "world/country.h"
#include "world/group.h"

namespace kestrova {
namespace {

using testing::DesktopWorld;
using testing::PostRecorder;

constexpr int view_w = 800, view_h = 600;

// A map view of its own on the real map, zoomed in to four view pixels per
// map pixel (200 x 150 map pixels shown).
class MinimapTest : public ::testing::Test {
protected:
    MinimapTest() {
        world.today.playing = 1;
        dw.desktop.services.set_window(WindowId::main_window, &main);
        view = std::make_unique<MapView>(dw.desktop, *dw.raster);
        view->load_display = false;
        view->note = [](const QString&) {};
        view->resize(view_w, view_h);
        view->Multiply({0, 0, 1159, 739});
        view->show();
        // A fatal ASSERT cannot stand in a constructor, so a window that is not exposed is
        // reported and the set-up goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        zoom(4);
        QCoreApplication::sendPostedEvents();
        // Drops what the set-up itself posted, so a test counts only the codes its own steps
        // cause.
        main.codes.clear();
    }

    void zoom(double s) {
        // zoom_about takes a factor, not a scale: going from scale 4 to 8 passes 8 / 4 = 2.
        view->zoom_about(QPointF(view_w / 2.0, view_h / 2.0), s / view->scale());
        ASSERT_NEAR(view->scale(), s, 1e-9);
    }
    Minimap& minimap() { return view->minimap(); }
    QPointF view_centre() { return view->map_point(QPointF(view_w / 2.0, view_h / 2.0)); }
    // The event is handled before this returns. `button` is the one that changed and `buttons`
    // those held after the event, so a release passes none. Qt hands a mouse event that a widget
    // ignores on to its parent.
    void send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, minimap().mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&minimap(), &e);
    }
    // What the window shows once its repaints are done, against the view
    // drawn anew: a repaint that was not asked for shows as a difference.
    QImage on_screen() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // Read from the screen, because grabbing the widget would paint it afresh and hide a
        // missing repaint.
        return view->screen()
            ->grabWindow(view->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage drawn_anew() { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    DesktopWorld dw;
    World& world = dw.world;
    PostRecorder main;
    // The view uses the desktop and raster in `dw`, so it is declared last and destroyed first.
    std::unique_ptr<MapView> view;
};

TEST_F(MinimapTest, ShowsWhileTheViewShowsPartOfTheWorldAndThePlayerWantsIt) {
    struct Case {
        double scale;  // 0: the fit
        bool wanted;
        bool shown;
    };
    // At scale 1 the view still holds only part of the map, so the minimap shows; at the fit it
    // hides. The cases run in turn on one view, so the change from hidden to shown is covered too.
    const Case cases[] = {{0, true, false}, {1, true, true},   {4, true, true},
                          {8, true, true},  {4, false, false}, {0, false, false}};
    for (const Case& c : cases) {
        minimap().set_wanted(c.wanted);
        if (c.scale == 0)
            view->fit();
        else
            zoom(c.scale);
        EXPECT_EQ(minimap().isVisible(), c.shown) << c.scale << " " << c.wanted;
        EXPECT_EQ(minimap().wanted(), c.wanted);
    }
}

TEST_F(MinimapTest, SitsInTheBottomRightCornerAtTheMapsAspect) {
    const QRect r = minimap().picture_rect();
    EXPECT_EQ(r.width(), 200);
    EXPECT_EQ(r.height(), 128);  // 200 x 740 / 1160, rounded
    const QRect g = minimap().geometry();
    // QRect::right() is the last column inside, so the 800 wide view ends at column 799.
    EXPECT_EQ(g.right(), view_w - 1 - Minimap::corner_gap);
    EXPECT_EQ(g.bottom(), view_h - 1 - Minimap::corner_gap);
    view->resize(900, 500);
    EXPECT_EQ(minimap().geometry().bottomRight(),
              QPoint(900 - 1 - Minimap::corner_gap, 500 - 1 - Minimap::corner_gap));
}

TEST_F(MinimapTest, AClickMovesTheViewsCentreThereAndSelectsNothing) {
    dw.desktop.selection.selected_country = 2;
    struct Case {
        QPointF map;     // where the click aims
        QPointF centre;  // where the view's centre ends, the map's bounds kept
    };
    // At scale 4 the view spans 200 x 150 map pixels, so its centre keeps 100 and 75 away from the
    // map's edges: x stays in 100..1060 and y in 75..665.
    const Case cases[] = {
        {{580, 370}, {580, 370}},   {{300, 200}, {300, 200}},
        {{900, 500}, {900, 500}},   {{10, 10}, {100, 75}},  // the top-left corner stops the view
        {{1155, 735}, {1060, 665}},                         // and so does the bottom-right one
    };
    for (const Case& c : cases) {
        const QPointF at = minimap().widget_point(c.map);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        // A minimap pixel holds 5.8 map pixels.
        EXPECT_NEAR(view_centre().x(), c.centre.x(), 3) << c.map.x();
        EXPECT_NEAR(view_centre().y(), c.centre.y(), 3) << c.map.y();
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(dw.desktop.selection.selected_country, 2);
    EXPECT_EQ(main.count("dwif"), 0u) << "the press reached the map under the minimap";
}

TEST_F(MinimapTest, ADragCarriesTheViewAlongAndStopsWithTheButton) {
    const QPointF a = minimap().widget_point({400, 300});
    const QPointF b = minimap().widget_point({700, 450});
    const QPointF c = minimap().widget_point({900, 300});
    send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    EXPECT_NEAR(view_centre().x(), 400, 3);
    // For a move Qt names no changed button; the held one stands in `buttons`. The last move below
    // holds none, so it must not carry the view.
    send(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
    EXPECT_NEAR(view_centre().x(), 700, 3);
    EXPECT_NEAR(view_centre().y(), 450, 3);
    send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseMove, c, Qt::NoButton, Qt::NoButton);
    EXPECT_NEAR(view_centre().x(), 700, 3) << "moved without the button";
}

TEST_F(MinimapTest, TheOutlineFollowsThePartTheViewShows) {
    view->centre_on(QPointF(500, 300));
    const QRectF shown = view->shown_map_rect();
    const QRectF outline = minimap().shown_rect();
    EXPECT_NEAR(outline.left(), minimap().widget_point(shown.topLeft()).x(), 1e-9);
    // The view's 200 x 150 map pixels make an outline of about 34.5 x 25.9 minimap pixels. Each
    // axis has its own factor because the height is rounded to 128.
    EXPECT_NEAR(outline.width(), 200 * shown.width() / 1160, 1e-9);
    EXPECT_NEAR(outline.height(), 128 * shown.height() / 740, 1e-9);
    const QImage image = minimap().grab().toImage();
    // White within a pixel of the point, along the given direction.
    const auto white_near = [&](QPointF at, QPoint along) {
        for (int k = -1; k <= 1; ++k) {
            const QPoint p = QPointF(at + QPointF(along) * k).toPoint();
            if (image.pixelColor(p) == QColor(Qt::white)) return true;
        }
        return false;
    };
    const QPointF mid = outline.center();
    // The direction crosses the edge under test, so the pixel of play on either side absorbs the
    // rounding of its fractional position.
    EXPECT_TRUE(white_near({outline.left(), mid.y()}, {1, 0}));
    EXPECT_TRUE(white_near({outline.right(), mid.y()}, {1, 0}));
    EXPECT_TRUE(white_near({mid.x(), outline.top()}, {0, 1}));
    EXPECT_TRUE(white_near({mid.x(), outline.bottom()}, {0, 1}));
    EXPECT_FALSE(white_near(mid, {1, 0})) << "the inside shows the map";
}

TEST_F(MinimapTest, APictureChangeReachesTheSmallCopyAtItsNextRefresh) {
    // The minimap pixel over the middle of a large country.
    uint8_t id = 0;
    QPoint spot;
    const auto& f = dw.raster->frontier();
    for (int i = world.today.first_country; i <= world.today.last_country && !id; ++i) {
        const Country& c = *world.countries[size_t(i)];
        // The test needs 3 x 3 minimap pixels, about 17.4 map pixels a side, wholly inside one
        // country, so small countries are passed over.
        if (c.zone.right - c.zone.left < 60 || c.zone.bottom - c.zone.top < 40) continue;
        const QPoint p = minimap().widget_point(QPointF(c.center_x, c.center_y)).toPoint();
        // Every map pixel that this minimap pixel and its neighbours stand for.
        const QPointF lo = minimap().map_point(p - QPoint(1, 1));
        const QPointF hi = minimap().map_point(p + QPoint(2, 2));
        bool inside = true;
        for (int y = int(lo.y()); y <= int(hi.y()) && inside; ++y)
            for (int x = int(lo.x()); x <= int(hi.x()) && inside; ++x)
                inside = f[size_t(y) * 1160 + size_t(x)] == uint8_t(i);
        if (inside) {
            id = uint8_t(i);
            // The small picture counts from its own corner, while `p` counts from the minimap's.
            spot = p - minimap().picture_rect().topLeft();
        }
    }
    ASSERT_NE(id, 0);
    Country& country = *world.countries[id];
    // Works off anything pending, so that `before` is up to date and the pending mark seen later
    // comes from the change below.
    minimap().refresh();
    ASSERT_FALSE(minimap().refresh_pending());
    const QColor before = minimap().small_picture().pixelColor(spot);

    // Pure green as the owner's colour: far from every group's own.
    world.groups[country.group]->colour = Colour{0, 255, 0, 0};
    view->Multiply(country.zone);
    EXPECT_TRUE(minimap().refresh_pending());
    EXPECT_EQ(minimap().small_picture().pixelColor(spot), before) << "not yet rescaled";
    minimap().refresh();
    EXPECT_FALSE(minimap().refresh_pending());
    const QColor after = minimap().small_picture().pixelColor(spot);
    EXPECT_GT(after.green(), before.green() + 40) << country.name;
    EXPECT_LT(after.red(), 40);
    EXPECT_LT(after.blue(), 40);
}

TEST_F(MinimapTest, PanningLeavesNothingStaleAroundIt) {
    // With the minimap hidden, the comparisons below would pass without testing it.
    ASSERT_TRUE(minimap().isVisible());
    const QRect corner = minimap().geometry();
    // Slanted, sideways and upright steps, each compared before the next, so that a later repaint
    // cannot cover a strip left stale by an earlier one.
    const QPoint steps[] = {{30, 17}, {-45, 0}, {0, -23}, {12, 40}};
    for (const QPoint by : steps) {
        view->pan(by.x(), by.y());
        EXPECT_EQ(minimap().geometry(), corner) << "the minimap moved with the picture";
        EXPECT_EQ(on_screen(), drawn_anew()) << by.x() << "," << by.y();
    }
}

}  // namespace
}  // namespace kestrova
