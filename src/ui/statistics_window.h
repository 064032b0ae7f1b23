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

// A group's name and colour for the charts, also for a group the editor
// has deleted since its figures were recorded.
QString group_label(const World& world, GroupRef group);
QColor group_colour(const World& world, GroupRef group);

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
    // What the pointer label says for a point of a line.
    void show_values(QLineSeries* line, const QPointF& point);

private:
    void rebuild_series();
    void fill_points();
    void fill_table();
    void check_for_new_months();

    Desktop& desktop_;
    Figure figure_ = Figure::power_share;
    QComboBox* chooser_;
    QLabel* pointer_;
    QChart* chart_;
    QChartView* view_;
    QValueAxis* x_axis_;
    QValueAxis* y_axis_;
    QListWidget* groups_;
    QStandardItemModel* model_;
    QSortFilterProxyModel* sorted_;
    QTableView* table_;
    std::vector<QLineSeries*> series_;
    std::vector<GroupRef> series_groups_;
    std::set<GroupRef> hidden_;
    size_t rows_seen_ = 0;
    uint32_t renumbered_seen_ = 0;
    QTimer watch_;
};

}  // namespace kestrova
