/*
 * Checks how a country flashes on the map view, by reading pixels from the shown window. The flash
 * is lit as soon as flash_country is called, each flash_step toggles it, and index 255 means that
 * no country is flashing. The tests call flash_step themselves, so three seconds of blinking need
 * no waiting.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <memory>

#include "map/map_raster.h"
#include "map_view/map_view.h"
#include "support/desktop_world.h"
#include "world/country.h"

namespace kestrova {
namespace {

using testing::DesktopWorld;

class MapFlashTest : public ::testing::Test {
protected:
    MapFlashTest() {
        game.world.today.playing = 1;
        view.load_display = false;
        view.resize(800, 600);
        // The whole map is painted before the window is shown, so the colours read as "before" are
        // the finished ones.
        view.Multiply({0, 0, float(game.raster->width() - 1), float(game.raster->height() - 1)});
        view.show();
        // EXPECT and not ASSERT, because a constructor cannot use the ASSERT macros, which return
        // from the function.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    uint8_t country(const std::string& name) const {
        // The search starts at 2 because 0 and 1 are the frontier and the sea. An unknown name
        // fails the test but does not stop it.
        for (int i = 2; i < 256; ++i)
            if (const Country* c = game.world.countries[size_t(i)].get(); c && c->name == name)
                return uint8_t(i);
        ADD_FAILURE() << name;
        return 255;
    }
    // The colour on screen at a map point.
    QColor shown(QPointF map) {
        // Pending events are handled first, so that the view is up to date before its point is
        // worked out and grabbed.
        QApplication::processEvents();
        const QPointF v = view.view_point(map);
        return view.grab().toImage().pixelColor(int(v.x()), int(v.y()));
    }

    // The view is built from the game's desktop and raster, so game has to be declared first and
    // outlive it.
    DesktopWorld game;
    MapView view{game.desktop, *game.raster};
};

TEST_F(MapFlashTest, TheCountryBlinksBrighterForAboutThreeSecondsThenGoesBack) {
    const uint8_t brazil = country("Brazil");
    const Country& c = *game.world.countries[brazil];
    const QPointF inside(c.center_x, c.center_y);
    // The centre is that of the bounding box, which need not lie inside a country's own pixels, so
    // this is checked before its colour is trusted.
    ASSERT_EQ(game.raster->SelectCountry(c.center_x, c.center_y), brazil);
    const QColor before = shown(inside);
    // Far from Brazil's box: the flash leaves it alone.
    const QPointF away(c.zone.right + 40, c.zone.top - 20);
    const QColor away_before = shown(away);

    view.flash_country(brazil);
    EXPECT_EQ(view.flashing_country(), brazil);
    EXPECT_TRUE(view.flash_lit());
    const QColor lit = shown(inside);
    // Kept next to the test programs for people to look at.
    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(view.grab().save(folder + "/map_flash.png", "PNG"));
    EXPECT_GT(lit.lightness(), before.lightness() + 40);
    EXPECT_EQ(shown(away), away_before);

    int steps = 0;
    bool was_lit = view.flash_lit();
    // The limit of 100 steps ends the loop if the flash never does. The step that ends the flash
    // is left out of the blink check, as the view is then unlit for good.
    while (view.flashing_country() == brazil && steps < 100) {
        view.flash_step();
        ++steps;
        if (view.flashing_country() == brazil) {
            EXPECT_NE(view.flash_lit(), was_lit) << steps;  // it blinks
            was_lit = view.flash_lit();
        }
    }
    const int ms = steps * MapView::flash_interval_ms;
    EXPECT_GE(ms, 2000);
    EXPECT_LE(ms, 4000);
    EXPECT_EQ(view.flashing_country(), 255);
    EXPECT_FALSE(view.flash_lit());
    EXPECT_EQ(shown(inside), before);
}

TEST_F(MapFlashTest, ASecondFlashReplacesTheFirstAndNoCountryFlashesNothing) {
    const uint8_t brazil = country("Brazil"), france = country("France");
    const Country& b = *game.world.countries[brazil];
    const QColor brazil_before = shown(QPointF(b.center_x, b.center_y));
    view.flash_country(brazil);
    view.flash_country(france);
    EXPECT_EQ(view.flashing_country(), france);
    // The replaced flash was lit, so the first country must get its exact old colour back at once.
    EXPECT_EQ(shown(QPointF(b.center_x, b.center_y)), brazil_before);
    // Frontier, sea and an index without a country. The first of them arrives while France is
    // still flashing, so it must also end a running flash.
    for (const uint8_t none : {uint8_t(0), uint8_t(1), uint8_t(250)}) {
        view.flash_country(none);
        EXPECT_EQ(view.flashing_country(), 255) << int(none);
        EXPECT_FALSE(view.flash_lit());
    }
}

}  // namespace
}  // namespace kestrova
