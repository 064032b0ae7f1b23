#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "world/statistics.h"

class QCategoryAxis;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineSeries;
class QListWidget;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class QValueAxis;

namespace kestrova {

struct Desktop;
class World;

// What the statistics window can draw, one figure of GroupStanding each.
enum class Figure : int {
    countries,
    population,
    power_share,
    infantry,
    tank,
    marine,
    airforce,
    missile,
    nuke,
    dca,
    money,
    gnp,
    mean_tech,
    conquests,
    battles,
    revolutions,
};
inline constexpr int figure_count = 16;

// The figure's name as the chooser and the axis show it.
QString figure_name(Figure figure);
// The figure of one group's month, population in millions.
double figure_value(const GroupStanding& standing, Figure figure);
// A month as a point on the time axis: the year and its twelfths.
double month_x(int32_t year, int month);

// Every group's points of a figure over the statistics, the yearly rows
// first, by group (the slots, then the groups the editor deleted); a group
// without points has no entry.
std::map<GroupRef, QList<QPointF>> figure_points(const Statistics& statistics, Figure figure);

// Ticks of a time axis on whole years.
void set_year_ticks(QValueAxis& axis);

// A figure as people read it: "1.2 billion", "500 M", "12 000"; a step
// tells how fine the figures around it are told apart (0: exact).
QString readable_number(double value, double step = 0);
// The figure of one group's month as the readout and the table write it.
QString figure_text(Figure figure, double value);

// The charts draw on a dark plot area, and a line too dark for it is
// lightened until it stands out by this contrast ratio at least.
inline constexpr double least_line_contrast = 3.0;
double contrast_ratio(const QColor& a, const QColor& b);
QColor chart_plot_colour();
QColor line_colour(const QColor& group_colour);
void set_chart_look(QChart& chart);

// A group's name and colour (under the desktop's palette) for the charts,
// also for a group the editor has deleted since its figures were recorded.
QString group_label(const World& world, GroupRef group);
QColor group_colour(const Desktop& desktop, GroupRef group);

// Game > Statistics: one figure of every group as lines over the game, the
// groups toggled in a list, the values under the pointer, and a sortable
// table of the groups as they stand at the latest month.
class StatisticsWindow : public QWidget {
    Q_OBJECT
public:
    explicit StatisticsWindow(Desktop& desktop, QWidget* parent = nullptr);
    ~StatisticsWindow() override;

    // Reads the statistics again (the window also does when they grow).
    void refresh();
    void set_figure(Figure figure);
    Figure figure() const { return figure_; }

    QChart* chart() const { return chart_; }
    // The lines, one per group that has figures, in group order.
    const std::vector<QLineSeries*>& series() const { return series_; }
    // The group each line stands for.
    const std::vector<GroupRef>& series_groups() const { return series_groups_; }
    QListWidget* group_list() const { return groups_; }
    QTableView* table() const { return table_; }
    QLabel* pointer_values() const { return pointer_; }
    QLabel* table_month() const { return table_month_; }
    // What the pointer label says for a point of a line: the month nearest
    // to it as the statistics hold it, whatever points the line draws.
    void show_values(QLineSeries* line, const QPointF& point);
    // The pointer label's prompt: no line is pointed at.
    void clear_values();
    // Months a point of the lines stands for: the lines hold at most one
    // point per four pixels of the chart.
    int64_t months_per_point() const { return stride_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild_series();
    void fill_points();
    void fill_table();
    void check_for_new_months();
    void set_axes(double x_min, double x_max, double y_min, double y_max);
    int points_wanted() const;

    Desktop& desktop_;
    Figure figure_ = Figure::power_share;
    QComboBox* chooser_;
    QLabel* pointer_;
    QChart* chart_;
    QChartView* view_;
    QCategoryAxis* x_axis_;
    QCategoryAxis* y_axis_;
    QListWidget* groups_;
    QStandardItemModel* model_;
    QSortFilterProxyModel* sorted_;
    QTableView* table_;
    QLabel* table_month_;
    bool table_sorted_ = false;
    std::vector<QLineSeries*> series_;
    // The points each line holds now, so that a month adds or moves only
    // the points it changes.
    std::vector<QList<QPointF>> shown_;
    int64_t stride_ = 1;
    std::vector<GroupRef> series_groups_;
    std::set<GroupRef> hidden_;
    size_t rows_seen_ = 0;
    uint32_t renumbered_seen_ = 0;
    QTimer watch_;
};

}  // namespace kestrova
