#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "map_view/map_view.h"
#include "support/desktop_world.h"
#include "support/window_test.h"
#include "world/country.h"

namespace kestrova {
namespace {

using testing::DesktopWorld;
using testing::PostRecorder;

constexpr int view_w = 800, view_h = 600;

// The real map in an 800 x 600 view at four view pixels per map pixel:
// 200 x 150 map pixels shown.
class MapViewCentreTest : public ::testing::Test {
protected:
    MapViewCentreTest() {
        dw.desktop.services.set_window(WindowId::main_window, &main);
        view = std::make_unique<MapView>(dw.desktop, *dw.raster);
        view->load_display = false;
        view->note = [](const QString&) {};
        view->resize(view_w, view_h);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->zoom_about(QPointF(view_w / 2.0, view_h / 2.0), 4 / view->scale());
    }

    uint8_t named(const std::string& name) {
        const day& today = dw.world.today;
        for (int i = today.first_country; i <= today.last_country; ++i)
            if (dw.world.countries[size_t(i)]->name == name) return uint8_t(i);
        ADD_FAILURE() << name;
        return 0;
    }
    const Rect& zone(uint8_t id) { return dw.world.countries[id]->zone; }
    QPointF view_centre() { return view->map_point(QPointF(view_w / 2.0, view_h / 2.0)); }

    DesktopWorld dw;
    PostRecorder main;
    std::unique_ptr<MapView> view;
};

TEST_F(MapViewCentreTest, CentresOnTheBoxAsFarAsTheMapAllows) {
    // New Zealand lies by the right edge of the map: the view stops there.
    int clamped = 0;
    for (const char* name : {"Japan", "France", "Greenland", "New Zealand", "Chili"}) {
        view->scroll_to(QPoint(0, 0));
        const uint8_t id = named(name);
        view->centre_on_country(id);
        const Rect& z = zone(id);
        const QPointF box((z.left + z.right + 1) / 2, (z.top + z.bottom + 1) / 2);
        const QRectF shown = view->shown_map_rect();
        ASSERT_NEAR(shown.width(), 200, 1e-9);
        ASSERT_NEAR(shown.height(), 150, 1e-9);
        const QPointF want(std::clamp(box.x(), 100.0, 1060.0), std::clamp(box.y(), 75.0, 665.0));
        clamped += want != box ? 1 : 0;
        EXPECT_NEAR(view_centre().x(), want.x(), 1e-6) << name;
        EXPECT_NEAR(view_centre().y(), want.y(), 1e-6) << name;
    }
    EXPECT_EQ(clamped, 1);
}

TEST_F(MapViewCentreTest, NoPlaceOnTheMapLeavesTheViewAlone) {
    // A country without a pixel, and indices that name no country: the sea,
    // the frontier, the unused top of the table.
    dw.world.countries[named("Japan")]->zone = Rect{1159, 739, 0, 0};
    view->scroll_to(QPoint(1200, 800));
    const QPoint before = view->scroll_offset();
    for (const uint8_t id : {named("Japan"), uint8_t(0), uint8_t(1), uint8_t(200), uint8_t(255)}) {
        view->centre_on_country(id);
        EXPECT_EQ(view->scroll_offset(), before) << int(id);
        view->scroll_into_view(id);
        EXPECT_EQ(view->scroll_offset(), before) << int(id);
    }
}

TEST_F(MapViewCentreTest, IntoViewMovesOnlyAsFarAsTheBoxNeeds) {
    struct Case {
        const char* name;
        QPoint offset;  // where the view starts, in view pixels
        bool moves;
    };
    // Belgium is small: its box fits the view with room to spare.
    const uint8_t belgium = named("Belgium");
    const Rect& z = zone(belgium);
    const QPoint on_it(int(z.left * 4) - 100, int(z.top * 4) - 100);
    const Case cases[] = {
        {"Belgium", on_it, false},
        {"Belgium", on_it + QPoint(int((z.right - z.left) * 4) + 200, 0),
         true},                                     // left of the view
        {"Belgium", on_it - QPoint(700, 0), true},  // right of it
        {"Belgium", on_it + QPoint(0, 500), true},  // above
        {"Belgium", on_it - QPoint(0, 520), true},  // below
    };
    for (const Case& c : cases) {
        view->scroll_to(c.offset);
        const QPoint before = view->scroll_offset();
        view->scroll_into_view(named(c.name));
        const QRectF shown = view->shown_map_rect();
        EXPECT_TRUE(z.left >= shown.left() && z.right + 1 <= shown.right() &&
                    z.top >= shown.top() && z.bottom + 1 <= shown.bottom())
            << c.offset.x() << "," << c.offset.y();
        if (!c.moves) {
            EXPECT_EQ(view->scroll_offset(), before);
            continue;
        }
        // The box ends up by the edge it came in from, with the margin, not
        // in the middle.
        const double margin = MapView::into_view_margin / 4;
        const double gap = std::min({z.left - shown.left(), shown.right() - (z.right + 1),
                                     z.top - shown.top(), shown.bottom() - (z.bottom + 1)});
        EXPECT_NEAR(gap, margin, 0.5) << c.offset.x() << "," << c.offset.y();
    }
}

}  // namespace
}  // namespace kestrova
