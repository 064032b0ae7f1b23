// The statistics window on a century of figures (1200 months x 10 groups):
// built, shown offscreen and painted once, against an empty chart of the
// same size painted the same way, in turns in one run. Prints one line in
// the benchmark table's columns; scripts/bench.sh runs it after kestrova_bench.
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QElapsedTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/desktop.h"
#include "ui/statistics_window.h"
#include "world/default_world.h"

namespace {

using namespace kestrova;

// A century's months of every group of the default world, figures that move.
void fill_century(Statistics& statistics) {
    for (int m = 0; m < 1200; ++m) {
        MonthFigures f;
        f.year = 2066 + m / 12;
        f.month = int8_t(m % 12 + 1);
        for (uint8_t g = 0; g < 10; ++g) {
            GroupStanding s;
            s.group = g;
            s.countries = 5 + (m * (g + 3)) % 17;
            s.population = uint64_t(1e8) + uint64_t(m) * 1000003u * (g + 1);
            s.power_share = float(10 + ((m * 7 + g * 13) % 40) / 4.0);
            s.army.infantry = 100000 + m * 37 * (g + 1);
            s.money = 1000 + (m * 11 * (g + 2)) % 5000;
            f.groups.push_back(s);
        }
        statistics.add_month(std::move(f));
    }
}

template <typename Make>
double open_and_paint_ms(Make make) {
    QElapsedTimer timer;
    timer.start();
    QWidget* window = make();
    window->show();
    // The chart lays itself out on posted events; then one paint of all.
    QCoreApplication::processEvents();
    window->repaint();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    delete window;
    QCoreApplication::processEvents();
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    World world;
    build_default_world(world);
    Desktop desktop(world);
    fill_century(world.today.statistics);

    const auto statistics_window = [&] { return new StatisticsWindow(desktop); };
    // The same size, one empty chart: what any chart window costs.
    const auto empty_chart = [] {
        auto* window = new QWidget(nullptr, Qt::Window);
        window->resize(960, 640);
        auto* layout = new QVBoxLayout(window);
        layout->addWidget(new QChartView(new QChart, window));
        return window;
    };
    std::vector<double> window_ms, baseline_ms;
    open_and_paint_ms(statistics_window);  // warm-up: fonts, plugins
    open_and_paint_ms(empty_chart);
    for (int i = 0; i < 7; ++i) {
        window_ms.push_back(open_and_paint_ms(statistics_window));
        baseline_ms.push_back(open_and_paint_ms(empty_chart));
    }
    const double w = median(window_ms), b = median(baseline_ms);
    char time[32], base[32], ratio[32];
    std::snprintf(time, sizeof time, "%.2f ms", w);
    std::snprintf(base, sizeof base, "%.2f ms", b);
    std::snprintf(ratio, sizeof ratio, "%.2fx", b > 0 ? w / b : 0.0);
    std::printf("%-36s %12s %-34s %12s %8s %12s %s\n", "statistics window, a century", time,
                "empty chart, same size", base, ratio, "< 200.00 ms", w < 200 ? "yes" : "NO");
    return 0;
}
