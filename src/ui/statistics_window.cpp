#include "ui/statistics_window.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QLocale>
#include <QPixmap>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/desktop.h"
#include "world/group.h"
#include "world/retired_groups.h"

namespace kestrova {

namespace {

const char* const figure_names[figure_count] = {
    QT_TRANSLATE_NOOP("StatisticsWindow", "Countries"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "Population (millions)"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "Share of the world's power (%)"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "Infantry"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "Tanks"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "Marines"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "Airforce"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "Missiles"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "Nukes"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "DCA"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "Money (millions)"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "GNP"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "Mean technology"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "Conquests"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "Battles"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "Revolutions"),
};

QString tr_here(const char* source) {
    return QCoreApplication::translate("StatisticsWindow", source);
}

// The table's columns after the group's name.
constexpr Figure table_figures[] = {
    Figure::countries, Figure::population, Figure::power_share, Figure::money,  Figure::gnp,
    Figure::mean_tech, Figure::infantry,   Figure::tank,        Figure::marine, Figure::airforce,
    Figure::missile,   Figure::nuke,       Figure::dca};

// Every row of the statistics in the time order: the years, then the months.
template <typename F>
void each_row(const Statistics& statistics, F&& f) {
    for (const MonthFigures& row : statistics.yearly()) f(row);
    for (const MonthFigures& row : statistics.monthly()) f(row);
}

const MonthFigures* latest_row(const Statistics& statistics) {
    if (!statistics.monthly().empty()) return &statistics.monthly().back();
    if (!statistics.yearly().empty()) return &statistics.yearly().back();
    return nullptr;
}

// Changes whenever a month is added: folding keeps the count of rows once a
// century is full, but the newest month's date moves on.
size_t signature(const Statistics& statistics) {
    const MonthFigures* last = latest_row(statistics);
    const size_t rows = statistics.yearly().size() + statistics.monthly().size();
    return last ? rows + (size_t(uint32_t(last->year)) * 12 + size_t(last->month)) * 65536 : 0;
}

}  // namespace

QString figure_name(Figure figure) {
    return tr_here(figure_names[int(figure)]);
}

double figure_value(const GroupStanding& s, Figure figure) {
    switch (figure) {
        case Figure::countries:
            return s.countries;
        case Figure::population:
            return double(s.population) / 1e6;
        case Figure::power_share:
            return s.power_share;
        case Figure::infantry:
            return double(s.army.infantry);
        case Figure::tank:
            return s.army.tank;
        case Figure::marine:
            return s.army.marine;
        case Figure::airforce:
            return s.army.airforce;
        case Figure::missile:
            return s.army.missile;
        case Figure::nuke:
            return s.army.nuke;
        case Figure::dca:
            return s.army.dca;
        case Figure::money:
            return double(s.money);
        case Figure::gnp:
            return double(s.gnp);
        case Figure::mean_tech:
            return s.mean_tech;
        case Figure::conquests:
            return s.conquests;
        case Figure::battles:
            return s.battles;
        case Figure::revolutions:
            return s.revolutions;
    }
    return 0;
}

double month_x(int32_t year, int month) {
    return double(year) + double(month - 1) / 12.0;
}

std::map<GroupRef, QList<QPointF>> figure_points(const Statistics& statistics, Figure figure) {
    std::map<GroupRef, QList<QPointF>> points;
    each_row(statistics, [&](const MonthFigures& row) {
        const double x = month_x(row.year, row.month);
        for (const GroupStanding& g : row.groups)
            points[g.group].append(QPointF(x, figure_value(g, figure)));
    });
    return points;
}

void set_year_ticks(QValueAxis& axis) {
    // Whole years only, about eight of them, so that no year shows twice.
    axis.setTickType(QValueAxis::TicksDynamic);
    axis.setTickAnchor(std::floor(axis.min()));
    axis.setTickInterval(std::max(1.0, std::ceil((axis.max() - axis.min()) / 8)));
}

QString group_label(const World& world, GroupRef group) {
    if (const auto look = group_look(world, group))
        return QString::fromUtf8(look->name.data(), qsizetype(look->name.size()));
    return tr_here(QT_TRANSLATE_NOOP("StatisticsWindow", "Group %1")).arg(group);
}

QColor group_colour(const World& world, GroupRef group) {
    if (const auto look = group_look(world, group))
        return QColor(look->colour.red, look->colour.green, look->colour.blue);
    return QColor(128, 128, 128);
}

StatisticsWindow::StatisticsWindow(Desktop& desktop, QWidget* parent)
    : QWidget(parent, Qt::Window), desktop_(desktop) {
    setObjectName(QStringLiteral("statistics_window"));
    setWindowTitle(tr("Statistics"));
    resize(960, 640);

    chooser_ = new QComboBox(this);
    chooser_->setObjectName(QStringLiteral("figure_choice"));
    for (int f = 0; f < figure_count; ++f) chooser_->addItem(figure_name(Figure(f)), f);
    chooser_->setCurrentIndex(int(figure_));
    connect(chooser_, &QComboBox::currentIndexChanged, this,
            [this](int index) { set_figure(Figure(chooser_->itemData(index).toInt())); });
    pointer_ = new QLabel(tr("Point at a line to read its values."), this);
    pointer_->setObjectName(QStringLiteral("pointer_values"));

    chart_ = new QChart;
    chart_->legend()->hide();
    x_axis_ = new QValueAxis(chart_);
    x_axis_->setLabelFormat(QStringLiteral("%.0f"));
    x_axis_->setTitleText(tr("Year"));
    y_axis_ = new QValueAxis(chart_);
    y_axis_->setLabelFormat(QStringLiteral("%.4g"));
    chart_->addAxis(x_axis_, Qt::AlignBottom);
    chart_->addAxis(y_axis_, Qt::AlignLeft);
    view_ = new QChartView(chart_, this);
    view_->setObjectName(QStringLiteral("chart_view"));
    view_->setRenderHint(QPainter::Antialiasing);

    groups_ = new QListWidget(this);
    groups_->setObjectName(QStringLiteral("group_list"));
    groups_->setFixedWidth(210);
    connect(groups_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = groups_->row(item);
        if (row < 0 || size_t(row) >= series_.size()) return;
        const bool shown = item->checkState() == Qt::Checked;
        if (shown)
            hidden_.erase(series_groups_[size_t(row)]);
        else
            hidden_.insert(series_groups_[size_t(row)]);
        series_[size_t(row)]->setVisible(shown);
    });

    model_ = new QStandardItemModel(this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    // Numbers sort as numbers: the items hold them, not their text.
    sorted_->setSortRole(Qt::UserRole);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("standing_table"));
    table_->setModel(sorted_);
    table_->setSortingEnabled(true);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->setMinimumHeight(180);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Figure:"), this));
    top->addWidget(chooser_);
    top->addSpacing(16);
    top->addWidget(pointer_, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(view_, 1);
    middle->addWidget(groups_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 3);
    layout->addWidget(table_, 1);

    refresh();
    // New months arrive as the game runs; a look a second costs nothing.
    connect(&watch_, &QTimer::timeout, this, [this] { check_for_new_months(); });
    watch_.start(1000);
}

StatisticsWindow::~StatisticsWindow() = default;

void StatisticsWindow::refresh() {
    const Statistics& statistics = desktop_.world.today.statistics;
    rows_seen_ = signature(statistics);
    renumbered_seen_ = desktop_.world.today.groups_renumbered;
    rebuild_series();
    fill_points();
    fill_table();
}

void StatisticsWindow::check_for_new_months() {
    const day& today = desktop_.world.today;
    if (today.groups_renumbered != renumbered_seen_) {
        // The editor renumbered the groups: a hidden slot may hold another.
        hidden_.clear();
        series_groups_.clear();
        refresh();
        return;
    }
    if (signature(today.statistics) != rows_seen_) refresh();
}

void StatisticsWindow::rebuild_series() {
    const World& world = desktop_.world;
    const Statistics& statistics = world.today.statistics;
    std::set<GroupRef> present;
    each_row(statistics, [&](const MonthFigures& row) {
        for (const GroupStanding& g : row.groups) present.insert(g.group);
    });
    const std::vector<GroupRef> groups(present.begin(), present.end());
    if (groups == series_groups_) {
        // The same groups; the editor may have renamed or recoloured them.
        const QSignalBlocker quiet(groups_);
        for (size_t i = 0; i < groups.size(); ++i) {
            const GroupRef g = groups[i];
            QPen pen = series_[i]->pen();
            pen.setColor(group_colour(world, g));
            series_[i]->setPen(pen);
            series_[i]->setName(group_label(world, g));
            QPixmap swatch(14, 14);
            swatch.fill(group_colour(world, g));
            groups_->item(int(i))->setIcon(QIcon(swatch));
            groups_->item(int(i))->setText(group_label(world, g));
        }
        return;
    }

    for (QLineSeries* line : series_) {
        chart_->removeSeries(line);
        delete line;
    }
    series_.clear();
    series_groups_ = groups;
    const QSignalBlocker quiet(groups_);
    groups_->clear();
    for (const GroupRef g : groups) {
        const bool hidden = hidden_.count(g) != 0;
        auto* line = new QLineSeries;
        line->setName(group_label(world, g));
        QPen pen(group_colour(world, g));
        pen.setWidthF(2.0);
        line->setPen(pen);
        chart_->addSeries(line);
        line->attachAxis(x_axis_);
        line->attachAxis(y_axis_);
        line->setVisible(!hidden);
        connect(line, &QLineSeries::hovered, this, [this, line](const QPointF& point, bool state) {
            if (state) show_values(line, point);
        });
        series_.push_back(line);

        QPixmap swatch(14, 14);
        swatch.fill(group_colour(world, g));
        auto* item = new QListWidgetItem(QIcon(swatch), group_label(world, g), groups_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(hidden ? Qt::Unchecked : Qt::Checked);
    }
}

void StatisticsWindow::set_figure(Figure figure) {
    figure_ = figure;
    if (chooser_->currentIndex() != int(figure)) {
        const QSignalBlocker quiet(chooser_);
        chooser_->setCurrentIndex(int(figure));
    }
    fill_points();
}

void StatisticsWindow::fill_points() {
    const Statistics& statistics = desktop_.world.today.statistics;
    const auto points = figure_points(statistics, figure_);
    double x_min = std::numeric_limits<double>::max(),
           x_max = std::numeric_limits<double>::lowest();
    double y_min = 0, y_max = 0;
    for (size_t i = 0; i < series_.size(); ++i) {
        const auto found = points.find(series_groups_[i]);
        const QList<QPointF> line = found == points.end() ? QList<QPointF>() : found->second;
        for (const QPointF& p : line) {
            x_min = std::min(x_min, p.x());
            x_max = std::max(x_max, p.x());
            y_min = std::min(y_min, p.y());
            y_max = std::max(y_max, p.y());
        }
        // One replace per line: appending point by point redraws each time.
        series_[i]->replace(line);
    }
    if (x_min > x_max) {
        x_min = desktop_.world.today.year;
        x_max = x_min + 1;
    }
    if (x_max - x_min < 1) x_max = x_min + 1;
    if (y_max <= y_min) y_max = y_min + 1;
    x_axis_->setRange(x_min, x_max);
    set_year_ticks(*x_axis_);
    y_axis_->setRange(y_min, y_max);
    y_axis_->applyNiceNumbers();
    y_axis_->setTitleText(figure_name(figure_));
    chart_->setTitle(series_.empty()
                         ? tr("No figures yet: the game records them at the end of every month.")
                         : figure_name(figure_));
}

void StatisticsWindow::show_values(QLineSeries* line, const QPointF& point) {
    const auto at = std::find(series_.begin(), series_.end(), line);
    if (at == series_.end() || line->count() == 0) return;
    // The line's own point nearest to the pointer, and the month it stands for.
    const QList<QPointF> points = line->points();
    const auto after = std::lower_bound(points.begin(), points.end(), point.x(),
                                        [](const QPointF& p, double x) { return p.x() < x; });
    auto nearest = after == points.end() ? points.end() - 1 : after;
    if (after != points.begin() && after != points.end() &&
        point.x() - (after - 1)->x() < after->x() - point.x())
        nearest = after - 1;
    const double x = nearest->x();
    const int year = int(std::floor(x + 1e-6));
    const int month = std::clamp(int(std::lround((x - year) * 12)) + 1, 1, 12);
    const QLocale locale;
    pointer_->setText(
        tr("%1, %2 %3: %4")
            .arg(line->name(), locale.monthName(month))
            .arg(year)
            .arg(locale.toString(nearest->y(), 'f',
                                 figure_ == Figure::power_share || figure_ == Figure::mean_tech ||
                                         figure_ == Figure::population
                                     ? 2
                                     : 0)));
}

void StatisticsWindow::fill_table() {
    const World& world = desktop_.world;
    model_->clear();
    QStringList headers{tr("Group")};
    for (Figure f : table_figures) headers << figure_name(f);
    model_->setHorizontalHeaderLabels(headers);
    const MonthFigures* last = latest_row(world.today.statistics);
    if (!last) return;
    const QLocale locale;
    for (const GroupStanding& g : last->groups) {
        QList<QStandardItem*> row;
        auto* name = new QStandardItem(group_label(world, g.group));
        name->setData(group_label(world, g.group), Qt::UserRole);
        QPixmap swatch(12, 12);
        swatch.fill(group_colour(world, g.group));
        name->setData(QIcon(swatch), Qt::DecorationRole);
        row << name;
        for (Figure f : table_figures) {
            const double value = figure_value(g, f);
            const bool fraction =
                f == Figure::power_share || f == Figure::mean_tech || f == Figure::population;
            auto* item = new QStandardItem(locale.toString(value, 'f', fraction ? 2 : 0));
            item->setData(value, Qt::UserRole);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row << item;
        }
        model_->appendRow(row);
    }
    table_->resizeColumnsToContents();
}

}  // namespace kestrova
