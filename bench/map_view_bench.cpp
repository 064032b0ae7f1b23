// The map view at display resolution: a full repaint of a 1920 x 1080 view at
// each zoom, and the recomputation after a country changes hands, each paired
// with its baseline in the same iterations (the counter "copy_ms").
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "app/game_start.h"
#include "map/map_raster.h"
#include "map_view/map_view.h"
#include "platform/desktop.h"
#include "platform/image_file.h"
#include "world/country.h"
#include "world/world.h"

using namespace kestrova;

namespace {

constexpr int kViewWidth = 1920, kViewHeight = 1080;
constexpr uint8_t kFrance = 4, kRussia = 21;

QApplication& application() {
    // Widgets need an application; without a display, the offscreen one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kestrova_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own statics go first.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The default world on the real map and a 1920 x 1080 map view with the data
// folder's display rasters, as the game shows it.
struct ViewFixture {
    ViewFixture() {
        application();
        const std::string folder = KESTROVA_SOURCE_DATA "/qvs/";
        std::string error;
        auto frontier = load_grey_raster(folder + "frontier.tif", 1160, 740, error);
        auto bump = load_grey_raster(folder + "bump.tif", 1160, 740, error);
        if (!frontier || !bump) fail("benchmark needs the map rasters: " + error);
        raster = std::make_unique<MapRaster>(1160, 740, std::move(frontier->pixels),
                                             std::move(bump->pixels));
        desktop.raster = raster.get();
        start.build(std::nullopt);
        start.scan(*raster);
        const int w = 1160 * 4, h = 740 * 4;
        auto index = load_display_raster(folder + "frontier4x.tif", w, h, error);
        auto relief = load_display_raster(folder + "bump4x.tif", w, h, error);
        if (!index || !relief) fail(error);
        view = std::make_unique<MapView>(desktop, *raster);
        view->load_display = false;  // set here, not by the view's own thread
        view->resize(kViewWidth, kViewHeight);
        view->show();
        QCoreApplication::processEvents();
        raster->Multiply({0, 0, 1159, 739}, world.countries, world.groups, world.today);
        if (!view->set_display_rasters(w, h, std::move(index->pixels), std::move(relief->pixels)))
            fail("the display rasters do not fit the map");
        QCoreApplication::processEvents();
        if (view->width() != kViewWidth || view->height() != kViewHeight)
            fail("the view is not 1920 x 1080");
    }
    [[noreturn]] static void fail(const std::string& why) {
        std::cerr << why << "\n";
        std::exit(1);
    }
    World world;
    Desktop desktop{world};
    GameStart start{world};
    std::unique_ptr<MapRaster> raster;
    std::unique_ptr<MapView> view;
};

ViewFixture& fixture() {
    static ViewFixture* f = new ViewFixture;  // its widgets die with the application: never
    return *f;
}

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The zoom of a row: 0 for the fit, else view pixels per map pixel, centred
// on France. Settled, the repaints it asked for are done (on the window).
void zoom_to(MapView& view, double scale, bool settle = true) {
    view.fit();
    if (scale > 0) {
        view.zoom_about(QPointF(kViewWidth / 2.0, kViewHeight / 2.0), scale / view.scale());
        view.centre_on_country(kFrance);
    }
    if (settle) QCoreApplication::processEvents();
}

// Each iteration draws one 1920 x 1080 picture unscaled into the target (the
// baseline), then renders the whole view into it. Cold, the view has just
// come from another zoom, so that nothing it drew at this one is left.
void repaint(benchmark::State& state, double scale, bool cold = false) {
    ViewFixture& f = fixture();
    zoom_to(*f.view, scale);
    if (scale > 0 && std::abs(f.view->scale() - scale) > 1e-9) {
        state.SkipWithError("the view did not reach the zoom");
        return;
    }
    QImage target(kViewWidth, kViewHeight, QImage::Format_RGB32);
    // A picture the size of the view, of the map's own pixels.
    const QImage picture =
        f.view->display_picture().copy(QRect(1000, 600, kViewWidth, kViewHeight));
    double copy_seconds = 0;
    for (auto _ : state) {
        if (cold) {
            f.view->actual_size();
            f.view->render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
            zoom_to(*f.view, scale, false);
        }
        const auto t0 = Clock::now();
        {
            QPainter painter(&target);
            painter.drawImage(0, 0, picture);
        }
        benchmark::DoNotOptimize(target.constBits());
        const auto t1 = Clock::now();
        f.view->render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(target.constBits());
        const auto t2 = Clock::now();
        copy_seconds += seconds(t0, t1);
        state.SetIterationTime(seconds(t1, t2));
    }
    state.counters["copy_ms"] =
        benchmark::Counter(copy_seconds * 1e3 / double(std::max<int64_t>(state.iterations(), 1)));
    state.counters["scale"] = f.view->scale();
}

void BM_MapViewRepaintAtFit(benchmark::State& state) {
    repaint(state, 0);
}
BENCHMARK(BM_MapViewRepaintAtFit)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MapViewRepaintAtOneToOne(benchmark::State& state) {
    repaint(state, 1);
}
BENCHMARK(BM_MapViewRepaintAtOneToOne)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MapViewRepaintAt4x(benchmark::State& state) {
    repaint(state, 4);
}
BENCHMARK(BM_MapViewRepaintAt4x)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MapViewRepaintAt8x(benchmark::State& state) {
    repaint(state, 8);
}
BENCHMARK(BM_MapViewRepaintAt8x)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MapViewFirstRepaintAtFit(benchmark::State& state) {
    repaint(state, 0, true);
}
BENCHMARK(BM_MapViewFirstRepaintAtFit)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MapViewFirstRepaintAt4x(benchmark::State& state) {
    repaint(state, 4, true);
}
BENCHMARK(BM_MapViewFirstRepaintAt4x)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MapViewFirstRepaintAt8x(benchmark::State& state) {
    repaint(state, 8, true);
}
BENCHMARK(BM_MapViewFirstRepaintAt8x)->UseManualTime()->Unit(benchmark::kMillisecond);

// What the view does when a country changes hands ('zchg'): the game picture
// and the display picture over its box. The baseline copies the box's bytes
// at display resolution, the same iteration.
void one_country(benchmark::State& state, uint8_t id) {
    ViewFixture& f = fixture();
    Country& c = *f.world.countries[id];
    const Rect zone = c.zone;
    const QImage& display = f.view->display_picture();
    const QRect box(int(zone.left) * 4, int(zone.top) * 4, int(zone.right - zone.left + 1) * 4,
                    int(zone.bottom - zone.top + 1) * 4);
    QImage copy(display.size(), QImage::Format_RGB32);
    const size_t row_bytes = size_t(box.width()) * 4;
    // Two owners in turn, so that every iteration recolours the country.
    const uint8_t owners[2] = {c.group, f.world.countries[kFrance + kRussia - id]->group};
    double copy_seconds = 0;
    int turn = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int y = box.top(); y <= box.bottom(); ++y)
            std::memcpy(copy.scanLine(y) + box.left() * 4,
                        display.constScanLine(y) + box.left() * 4, row_bytes);
        benchmark::DoNotOptimize(copy.constBits());
        benchmark::ClobberMemory();
        c.set_group(owners[turn ^= 1]);
        const auto t1 = Clock::now();
        f.view->Multiply(zone);
        benchmark::DoNotOptimize(display.constBits());
        const auto t2 = Clock::now();
        copy_seconds += seconds(t0, t1);
        state.SetIterationTime(seconds(t1, t2));
    }
    c.set_group(owners[0]);
    f.view->Multiply(zone);
    // The requested repaints, out of the next benchmark's way.
    QCoreApplication::processEvents();
    state.counters["copy_ms"] =
        benchmark::Counter(copy_seconds * 1e3 / double(std::max<int64_t>(state.iterations(), 1)));
    state.counters["box_bytes"] = double(row_bytes) * box.height();
}

void BM_OneCountryAtDisplayResolutionFrance(benchmark::State& state) {
    one_country(state, kFrance);
}
BENCHMARK(BM_OneCountryAtDisplayResolutionFrance)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_OneCountryAtDisplayResolutionRussia(benchmark::State& state) {
    one_country(state, kRussia);
}
BENCHMARK(BM_OneCountryAtDisplayResolutionRussia)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
