// The statistics window on a century of figures (1200 months x 10 groups):
// built, shown offscreen and painted once, against an empty chart of the
// same size painted the same way, in turns in one run. Then the window on
// games of 10 and of 10 000 years, opened and painted, and one month's
// refresh painted, the long game against the short one in turns. Prints
// lines in the benchmark table's columns; scripts/bench.sh runs it after
// kestrova_bench.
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

GroupStanding moving_standing(uint8_t g, int m) {
    GroupStanding s;
    s.group = g;
    s.countries = 5 + (m * (g + 3)) % 17;
    s.population = uint64_t(1e8) + uint64_t(m % 100000) * 1000003u * (g + 1);
    s.power_share = float(10 + ((m * 7 + g * 13) % 40) / 4.0);
    s.army.infantry = 100000 + int64_t(m) * 37 * (g + 1);
    s.money = 1000 + (m * 11 * (g + 2)) % 5000;
    return s;
}

MonthFigures month_row(int m) {
    MonthFigures f;
    f.year = 2066 + m / 12;
    f.month = int8_t(m % 12 + 1);
    for (uint8_t g = 0; g < 10; ++g) f.groups.push_back(moving_standing(g, m));
    return f;
}

// A game of `years` years as its statistics keep it: a row a year before the
// newest century, a row a month in it.
void fill_years(Statistics& statistics, int years) {
    const int monthly_years = std::min(years, int(Statistics::kept_monthly_years));
    std::vector<MonthFigures> yearly, monthly;
    for (int y = 0; y < years - monthly_years; ++y) yearly.push_back(month_row(y * 12 + 11));
    for (int m = (years - monthly_years) * 12; m < years * 12; ++m) monthly.push_back(month_row(m));
    statistics.restore(std::move(yearly), std::move(monthly));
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

// One month added to the game (not timed: that is the rules' part), then
// the window's refresh as its watch runs it, painted.
double refresh_ms(StatisticsWindow& window, Statistics& statistics, int& month) {
    statistics.add_month(month_row(month++));
    QElapsedTimer timer;
    timer.start();
    window.refresh();
    QCoreApplication::processEvents();
    window.repaint();
    return double(timer.nsecsElapsed()) / 1e6;
}

void print_row(const char* name, double time, const char* base_name, double base, const char* goal,
               bool met) {
    char t[32], b[32], r[32];
    std::snprintf(t, sizeof t, "%.2f ms", time);
    // A row without a baseline shows none.
    std::snprintf(b, sizeof b, base > 0 ? "%.2f ms" : "-", base);
    std::snprintf(r, sizeof r, base > 0 ? "%.2fx" : "-", base > 0 ? time / base : 0.0);
    std::printf("%-36s %12s %-34s %12s %8s %12s %s\n", name, t, base_name, b, r, goal,
                met ? "yes" : "NO");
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
    print_row("statistics window, a century", w, "empty chart, same size", b, "< 200.00 ms",
              w < 200);

    // 10 and 10 000 years, ten groups: the long game's window costs about
    // what the short one's does, its lines thinned to the chart's width.
    World short_world, long_world;
    build_default_world(short_world);
    build_default_world(long_world);
    fill_years(short_world.today.statistics, 10);
    fill_years(long_world.today.statistics, 10000);
    Desktop short_desktop(short_world), long_desktop(long_world);
    const auto short_window = [&] { return new StatisticsWindow(short_desktop); };
    const auto long_window = [&] { return new StatisticsWindow(long_desktop); };
    std::vector<double> short_open, long_open;
    open_and_paint_ms(short_window);
    open_and_paint_ms(long_window);
    for (int i = 0; i < 11; ++i) {
        // In turns, which goes first alternating.
        if (i % 2) {
            long_open.push_back(open_and_paint_ms(long_window));
            short_open.push_back(open_and_paint_ms(short_window));
        } else {
            short_open.push_back(open_and_paint_ms(short_window));
            long_open.push_back(open_and_paint_ms(long_window));
        }
    }
    const double so = median(short_open), lo = median(long_open);
    print_row("statistics window opens, 10 years", so, "-", 0, "-", true);
    print_row("statistics window opens, 10 000 years", lo, "opens at 10 years", so, "<= 1.50x",
              lo <= 1.5 * so);

    StatisticsWindow short_open_window(short_desktop), long_open_window(long_desktop);
    short_open_window.show();
    long_open_window.show();
    QCoreApplication::processEvents();
    int short_month = 10 * 12, long_month = 10000 * 12;
    std::vector<double> short_refresh, long_refresh;
    for (int i = 0; i < 2; ++i) {  // warm-up
        refresh_ms(short_open_window, short_world.today.statistics, short_month);
        refresh_ms(long_open_window, long_world.today.statistics, long_month);
    }
    for (int i = 0; i < 15; ++i) {
        if (i % 2) {
            long_refresh.push_back(
                refresh_ms(long_open_window, long_world.today.statistics, long_month));
            short_refresh.push_back(
                refresh_ms(short_open_window, short_world.today.statistics, short_month));
        } else {
            short_refresh.push_back(
                refresh_ms(short_open_window, short_world.today.statistics, short_month));
            long_refresh.push_back(
                refresh_ms(long_open_window, long_world.today.statistics, long_month));
        }
    }
    const double sr = median(short_refresh), lr = median(long_refresh);
    print_row("statistics refresh, 10 years", sr, "-", 0, "-", true);
    print_row("statistics refresh, 10 000 years", lr, "refresh at 10 years", sr, "<= 1.50x",
              lr <= 1.5 * sr);
    return 0;
}
