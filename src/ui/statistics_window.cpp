#include "ui/statistics_window.h"

#include <QCategoryAxis>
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
#include <QResizeEvent>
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
    QT_TRANSLATE_NOOP("StatisticsWindow", "Population"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "Share of the world's power (%)"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "Infantry"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "Tanks"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "Marines"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "Airforce"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "Missiles"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "Nukes"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "DCA"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "Money ($)"),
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

// The rows in time order, read by index: the years, then the months.
struct Rows {
    const Statistics& statistics;
    size_t size() const { return statistics.yearly().size() + statistics.monthly().size(); }
    const MonthFigures& operator[](size_t i) const {
        const size_t years = statistics.yearly().size();
        return i < years ? statistics.yearly()[i] : statistics.monthly()[i - years];
    }
};

int64_t month_index(const MonthFigures& row) {
    return int64_t(row.year) * 12 + (row.month - 1);
}

int64_t floor_div(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return q * b > a ? q - 1 : q;
}

const GroupStanding* standing_of(const MonthFigures& row, GroupRef group) {
    const auto at =
        std::lower_bound(row.groups.begin(), row.groups.end(), group,
                         [](const GroupStanding& g, GroupRef wanted) { return g.group < wanted; });
    return at != row.groups.end() && at->group == group ? &*at : nullptr;
}

// The first row at or after a month.
size_t first_row_from(const Rows& rows, int64_t month) {
    size_t low = 0, high = rows.size();
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (month_index(rows[mid]) < month)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// Every group's points, one for each span of `stride` months that holds a
// row: the span's newest row. The spans are counted from month 0, so a new
// month moves the last point or adds one, and never the others.
std::map<GroupRef, QList<QPointF>> thinned_points(const Statistics& statistics, Figure figure,
                                                  int64_t stride) {
    std::map<GroupRef, QList<QPointF>> points;
    const Rows rows{statistics};
    if (rows.size() == 0) return points;
    int64_t span = floor_div(month_index(rows[0]), stride);
    const int64_t last_span = floor_div(month_index(rows[rows.size() - 1]), stride);
    size_t from = 0;
    while (span <= last_span && from < rows.size()) {
        // The newest row of this span and of any empty spans before it.
        const size_t end = first_row_from(rows, (span + 1) * stride);
        if (end > from) {
            const MonthFigures& row = rows[end - 1];
            const double x = month_x(row.year, row.month);
            for (const GroupStanding& g : row.groups)
                points[g.group].append(QPointF(x, figure_value(g, figure)));
            from = end;
        }
        span = from < rows.size() ? floor_div(month_index(rows[from]), stride) : last_span + 1;
    }
    return points;
}

// The fewest months per point that keeps a line within `wanted` points.
int64_t stride_for(const Statistics& statistics, int wanted) {
    const Rows rows{statistics};
    if (rows.size() == 0) return 1;
    const int64_t months = month_index(rows[rows.size() - 1]) - month_index(rows[0]) + 1;
    int64_t stride = 1;
    while (months / stride + 1 > wanted && stride < (int64_t(1) << 40)) stride *= 2;
    return stride;
}

// A step of 1, 2 or 5 times a power of ten that cuts a range in about five.
double nice_step(double range) {
    if (!(range > 0)) return 1;
    const double rough = range / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= rough) return m * power;
    return 10 * power;
}

void clear_categories(QCategoryAxis& axis) {
    for (const QString& label : axis.categoriesLabels()) axis.remove(label);
}

bool fraction_figure(Figure f) {
    return f == Figure::power_share || f == Figure::mean_tech;
}

// Figures kept in millions.
double figure_unit(Figure f) {
    return f == Figure::population || f == Figure::money ? 1e6 : 1;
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

QString readable_number(double value, double step) {
    const QLocale locale;
    const double size = std::abs(value);
    double unit = 1;
    QString format = QStringLiteral("%1");
    if (size >= 1e9) {
        unit = 1e9;
        format = tr_here(QT_TRANSLATE_NOOP("StatisticsWindow", "%1 billion"));
    } else if (size >= 1e6) {
        unit = 1e6;
        format = tr_here(QT_TRANSLATE_NOOP("StatisticsWindow", "%1 M"));
    }
    const double scaled = value / unit;
    // Enough decimals to tell the step's figures apart; two at most for a
    // size of its own (1.25 billion).
    int decimals = 0;
    if (step > 0 && step / unit < 1)
        decimals = std::min(3, int(std::ceil(-std::log10(step / unit) - 1e-9)));
    else if (step <= 0 && unit > 1)
        decimals = std::abs(scaled) < 10 ? 2 : std::abs(scaled) < 100 ? 1 : 0;
    QString text = locale.toString(scaled, 'f', decimals);
    if (decimals > 0) {
        // 1.50 billion reads 1.5 billion.
        const QString point = locale.decimalPoint();
        while (text.endsWith(locale.zeroDigit())) text.chop(1);
        if (text.endsWith(point)) text.chop(point.size());
    }
    if (text == QStringLiteral("-") + locale.zeroDigit()) text = locale.zeroDigit();
    return format.arg(text);
}

QString figure_text(Figure figure, double value) {
    if (fraction_figure(figure)) return QLocale().toString(value, 'f', 2);
    return readable_number(value * figure_unit(figure));
}

double contrast_ratio(const QColor& a, const QColor& b) {
    // Relative luminance of sRGB, as contrast is measured for text.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor chart_plot_colour() {
    // Dark, so that the many light group colours (white, pale pink,
    // lavender) read as well as the strong ones.
    return QColor(34, 38, 48);
}

QColor line_colour(const QColor& group_colour) {
    const QColor plot = chart_plot_colour();
    QColor colour = group_colour;
    // A dark colour of the editor's is mixed with white until it shows.
    for (int i = 1; i <= 20 && contrast_ratio(colour, plot) < least_line_contrast; ++i) {
        const double t = i / 20.0;
        colour = QColor::fromRgbF(float(group_colour.redF() * (1 - t) + t),
                                  float(group_colour.greenF() * (1 - t) + t),
                                  float(group_colour.blueF() * (1 - t) + t));
    }
    return colour;
}

void set_chart_look(QChart& chart) {
    chart.setPlotAreaBackgroundBrush(chart_plot_colour());
    chart.setPlotAreaBackgroundVisible(true);
    for (QAbstractAxis* axis : chart.axes()) {
        axis->setGridLineColor(QColor(80, 86, 100));
        axis->setMinorGridLineColor(QColor(60, 64, 76));
    }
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
    pointer_ = new QLabel(this);
    pointer_->setObjectName(QStringLiteral("pointer_values"));
    clear_values();

    chart_ = new QChart;
    chart_->legend()->hide();
    // Labels stand on the values they name: months or years along the
    // time, figures as people read them up the side.
    x_axis_ = new QCategoryAxis(chart_);
    x_axis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x_axis_->setTitleText(tr("Year"));
    y_axis_ = new QCategoryAxis(chart_);
    y_axis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    chart_->addAxis(x_axis_, Qt::AlignBottom);
    chart_->addAxis(y_axis_, Qt::AlignLeft);
    set_chart_look(*chart_);
    view_ = new QChartView(chart_, this);
    view_->setObjectName(QStringLiteral("chart_view"));
    view_->setAccessibleName(QCoreApplication::translate("Kestrova", "Chart of the chosen figure"));
    view_->setRenderHint(QPainter::Antialiasing);

    groups_ = new QListWidget(this);
    groups_->setObjectName(QStringLiteral("group_list"));
    groups_->setAccessibleName(QCoreApplication::translate("Kestrova", "Groups shown"));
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
    table_month_ = new QLabel(this);
    table_month_->setObjectName(QStringLiteral("table_month"));
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("standing_table"));
    table_->setAccessibleName(QCoreApplication::translate("Kestrova", "The groups' standing"));
    table_->setModel(sorted_);
    table_->setSortingEnabled(true);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->setMinimumHeight(180);
    // Long figure names take two lines in the headers.
    table_->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));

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
    layout->addWidget(table_month_);
    layout->addWidget(table_, 1);
    // The chart's width tells how many points its lines take.
    layout->activate();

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

void StatisticsWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A wider plot takes more points; the same width keeps them.
    if (!series_.empty() && stride_for(desktop_.world.today.statistics, points_wanted()) != stride_)
        fill_points();
}

void StatisticsWindow::rebuild_series() {
    const World& world = desktop_.world;
    const Statistics& statistics = world.today.statistics;
    // Every row, not only the new months: the editor's renumbering of the
    // groups rewrites old rows too. A pass over 10 000 years of rows takes
    // about a millisecond; the drawing is what the new months must not redo.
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
            pen.setColor(line_colour(group_colour(world, g)));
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
    shown_.clear();
    series_groups_ = groups;
    clear_values();
    const QSignalBlocker quiet(groups_);
    groups_->clear();
    for (const GroupRef g : groups) {
        const bool hidden = hidden_.count(g) != 0;
        auto* line = new QLineSeries;
        line->setName(group_label(world, g));
        QPen pen(line_colour(group_colour(world, g)));
        pen.setWidthF(2.0);
        line->setPen(pen);
        chart_->addSeries(line);
        line->attachAxis(x_axis_);
        line->attachAxis(y_axis_);
        line->setVisible(!hidden);
        connect(line, &QLineSeries::hovered, this, [this, line](const QPointF& point, bool state) {
            if (state)
                show_values(line, point);
            else
                clear_values();
        });
        series_.push_back(line);
        shown_.emplace_back();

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
    // The values read were another figure's.
    clear_values();
    fill_points();
}

void StatisticsWindow::clear_values() {
    pointer_->setText(tr("Point at a line to read its values."));
}

int StatisticsWindow::points_wanted() const {
    // A point per four pixels of the chart (about three of its plot): a
    // line two pixels wide shows little finer, and each point costs its
    // share of every paint.
    return std::max(64, view_->width() / 4);
}

void StatisticsWindow::fill_points() {
    const Statistics& statistics = desktop_.world.today.statistics;
    stride_ = stride_for(statistics, points_wanted());
    const auto points = thinned_points(statistics, figure_, stride_);
    double y_min = 0, y_max = 0;
    for (size_t i = 0; i < series_.size(); ++i) {
        const auto found = points.find(series_groups_[i]);
        const QList<QPointF> line = found == points.end() ? QList<QPointF>() : found->second;
        for (const QPointF& p : line) {
            y_min = std::min(y_min, p.y());
            y_max = std::max(y_max, p.y());
        }
        // Only the points that changed: a new month moves the last point or
        // adds one. Each change redraws the line, so many go in one replace.
        QList<QPointF>& shown = shown_[i];
        qsizetype same = 0;
        const qsizetype common = std::min(shown.size(), line.size());
        while (same < common && shown[same] == line[same]) ++same;
        const qsizetype changes = std::max(shown.size(), line.size()) - same;
        if (changes == 0) continue;
        if (changes > 4) {
            series_[i]->replace(line);
        } else {
            if (shown.size() > line.size())
                series_[i]->removePoints(int(line.size()), int(shown.size() - line.size()));
            for (qsizetype k = same; k < line.size(); ++k) {
                if (k < shown.size())
                    series_[i]->replace(int(k), line[k]);
                else
                    series_[i]->append(line[k]);
            }
        }
        shown = line;
    }
    const Rows rows{statistics};
    double x_min, x_max;
    if (rows.size() == 0) {
        x_min = desktop_.world.today.year;
        x_max = x_min + 1;
    } else {
        x_min = month_x(rows[0].year, rows[0].month);
        x_max = month_x(rows[rows.size() - 1].year, rows[rows.size() - 1].month);
    }
    if (x_max - x_min < 1.0 / 12) x_max = x_min + 1.0 / 12;
    if (y_max <= y_min) y_max = y_min + 1;
    set_axes(x_min, x_max, y_min, y_max);
    y_axis_->setTitleText(figure_name(figure_));
    chart_->setTitle(series_.empty()
                         ? tr("No figures yet: the game records them at the end of every month.")
                         : figure_name(figure_));
}

void StatisticsWindow::set_axes(double x_min, double x_max, double y_min, double y_max) {
    const QLocale locale;
    clear_categories(*x_axis_);
    x_axis_->setRange(x_min, x_max);
    x_axis_->setStartValue(x_min);
    const int64_t first = int64_t(std::floor(x_min * 12 + 0.5)),
                  last = int64_t(std::floor(x_max * 12 + 0.5));
    if (last - first < 36) {
        // Under three years: the months, about eight of them.
        x_axis_->setTitleText(tr("Month"));
        // 1, 2, 3 or 6 months a label, on months of the same place in
        // every year (January, April, July, October for 3).
        int64_t step = 1;
        for (const int64_t s : {1, 2, 3, 6})
            if ((last - first) / s <= 8) {
                step = s;
                break;
            }
        for (int64_t m = floor_div(first + step - 1, step) * step; m <= last; m += step) {
            const int year = int(floor_div(m, 12));
            const int month = int(m - int64_t(year) * 12) + 1;
            x_axis_->append(
                tr("%1 %2").arg(locale.monthName(month, QLocale::ShortFormat)).arg(year),
                month_x(year, month));
        }
    } else {
        // Whole years only, at most about eight, on round years (every 1, 2
        // or 5 times a power of ten), so that no year shows twice.
        x_axis_->setTitleText(tr("Year"));
        const int64_t step =
            std::max<int64_t>(1, int64_t(std::llround(nice_step((x_max - x_min) * 5 / 8))));
        const int64_t first_year =
            floor_div(int64_t(std::ceil(x_min - 1e-9)) + step - 1, step) * step;
        for (int64_t y = first_year; double(y) <= x_max + 1e-9; y += step)
            x_axis_->append(QString::number(y), double(y));
    }

    clear_categories(*y_axis_);
    const double unit = figure_unit(figure_);
    const double step = nice_step((y_max - y_min) * unit) / unit;
    const double low = std::floor(y_min / step) * step, high = std::ceil(y_max / step) * step;
    y_axis_->setRange(low, high);
    y_axis_->setStartValue(low);
    for (int k = 0; low + k * step <= high + step * 1e-6 && k <= 20; ++k) {
        const double value = low + k * step;
        QString label = fraction_figure(figure_) && step < 1
                            ? locale.toString(value, 'f', 2)
                            : readable_number(value * unit, step * unit);
        y_axis_->append(label, value);
    }
}

void StatisticsWindow::show_values(QLineSeries* line, const QPointF& point) {
    const auto at = std::find(series_.begin(), series_.end(), line);
    if (at == series_.end()) return;
    const GroupRef group = series_groups_[size_t(at - series_.begin())];
    // The month nearest the pointer among the group's rows, read from the
    // statistics: the line may hold a point for many months.
    const Rows rows{desktop_.world.today.statistics};
    const int64_t wanted = int64_t(std::floor(point.x() * 12 + 0.5));
    const size_t after = first_row_from(rows, wanted);
    const MonthFigures* best = nullptr;
    const GroupStanding* standing = nullptr;
    int64_t best_distance = std::numeric_limits<int64_t>::max();
    // The nearest rows on either side that hold the group, a few rows far.
    for (size_t k = 0; k < 64; ++k) {
        for (const size_t i : {after + k, after - 1 - k}) {
            if (i >= rows.size()) continue;
            const GroupStanding* s = standing_of(rows[i], group);
            const int64_t distance = std::abs(month_index(rows[i]) - wanted);
            if (s && distance < best_distance) {
                best = &rows[i];
                standing = s;
                best_distance = distance;
            }
        }
        if (best) break;
    }
    if (!best) return clear_values();
    pointer_->setText(tr("%1, %2 %3: %4")
                          .arg(line->name(), QLocale().monthName(best->month))
                          .arg(best->year)
                          .arg(figure_text(figure_, figure_value(*standing, figure_))));
}

void StatisticsWindow::fill_table() {
    const World& world = desktop_.world;
    model_->clear();
    QStringList headers{tr("Group")};
    for (Figure f : table_figures) {
        // A long name takes two lines, so that the columns stay narrow.
        QString name = figure_name(f);
        const qsizetype space = name.indexOf(QLatin1Char(' '), name.size() / 2 - 1);
        if (name.size() > 14 && space > 0) name[space] = QLatin1Char('\n');
        headers << name;
    }
    model_->setHorizontalHeaderLabels(headers);
    const MonthFigures* last = latest_row(world.today.statistics);
    if (!last) {
        table_month_->setText(tr("No month recorded yet."));
        return;
    }
    const QLocale locale;
    table_month_->setText(tr("The groups at the end of %1 %2")
                              .arg(locale.monthName(std::clamp(int(last->month), 1, 12)))
                              .arg(last->year));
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
            auto* item = new QStandardItem(figure_text(f, value));
            item->setData(value, Qt::UserRole);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row << item;
        }
        model_->appendRow(row);
    }
    if (!table_sorted_) {
        // The strongest first; the player's own order stays after that.
        table_sorted_ = true;
        const auto power =
            std::find(std::begin(table_figures), std::end(table_figures), Figure::power_share);
        table_->sortByColumn(int(power - std::begin(table_figures)) + 1, Qt::DescendingOrder);
    }
    table_->resizeColumnsToContents();
}

}  // namespace kestrova
