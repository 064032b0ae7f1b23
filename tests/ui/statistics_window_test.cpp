/*
 * Runs the statistics window against a world of three groups whose monthly figures come from one
 * formula, so a test can work out the value each point, cell or readout should show. Figures go
 * into the world's statistics first; the window then reads them when it is made, at refresh(),
 * when another figure is chosen, or at its own timed watch. The fixture fills in thirty months but
 * leaves the window unmade, so a test can first replace the figures or pick its own size. Tests
 * act through the widgets or emit the chart line's signal directly, then read back series, axes,
 * table and readout text.
 */
#include "ui/statistics_window.h"

#include <gtest/gtest.h>

#include <QCategoryAxis>
#include <QChart>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <QValueAxis>
#include <memory>
#include <utility>

#include "platform/desktop.h"
#include "simulation/command.h"
#include "support/tiny_world.h"
#include "support/window_test.h"
#include "world/default_world.h"
#include "world/group.h"

namespace kestrova {
namespace {

using testing::settle;
using testing::TinyWorld;

// One group's month with every figure told apart: figure k of group g in
// month m is distinct from any other.
GroupStanding standing(uint8_t g, int m) {
    // The window is checked against this same function, so a changed formula here moves both the
    // input and most expectations. The literal ranks in the table tests do not move with it: they
    // rest on money falling, and power share rising, from group 0 to group 2.
    GroupStanding s;
    s.group = g;
    s.countries = (g == 0 ? 100 : 10 * g) + m;  // 129 sorts after 39 as a number only
    // The product is taken in 64 bits because the long runs of months pass the 32-bit range: group
    // 1 in month 1211 gives 1000000 * 2 * 1212 = 2,424,000,000.
    s.population = uint64_t(1000000) * uint64_t(g + 1) * uint64_t(m + 1);
    s.power_share = float(g * 20 + m);
    s.army.infantry = 1000 * g + m;
    s.army.tank = 100 * g + m;
    // Runs against the group's index, unlike the other figures here that grow with it, so sorting
    // by money gives an order of its own. In month 29 the three groups have 4971, 4871 and 4771.
    s.money = 5000 - 100 * g - m;
    s.gnp = 300 * g + m;
    s.mean_tech = 50.5 + g;
    s.battles = g + m;
    return s;
}

// Members are destroyed in reverse order, so the window goes before the desktop it was made from,
// and the desktop before the world. Keep the three declared in this order.
class StatisticsWindowTest : public ::testing::Test {
protected:
    StatisticsWindowTest() {
        tiny.add("Aland", TinyWorld::hawk);
        // Month 0 is January 2066 and month 29 is June 2068: 2066 + 29 / 12 = 2068 and 29 % 12 + 1
        // = 6. The tests turn dates back into month numbers by this rule, so March 2067 is 12 + 2
        // = 14.
        for (int m = 0; m < months; ++m) {
            MonthFigures f;
            f.year = 2066 + m / 12;
            f.month = int8_t(m % 12 + 1);
            for (uint8_t g : {TinyWorld::calm, TinyWorld::hawk, TinyWorld::dove})
                f.groups.push_back(standing(g, m));
            tiny.world.today.statistics.add_month(f);
        }
    }
    // Not part of the constructor, because the window's starting state depends on what the
    // statistics hold when it is made. Tests that need other figures or another width from the
    // outset build the window themselves.
    void open() {
        window = std::make_unique<StatisticsWindow>(desktop);
        window->show();
        settle();
    }
    static constexpr int months = 30;
    TinyWorld tiny;
    Desktop desktop{tiny.world};
    std::unique_ptr<StatisticsWindow> window;
};

// The editor deletes the calm and the dove moves into its slot: the open
// window draws each group's own line under its name, the calm's too, without
// waiting for a new month; a line hidden by slot does not hide another group.
TEST_F(StatisticsWindowTest, AfterTheEditorsDeleteEachLineStaysItsGroups) {
    open();
    window->group_list()->item(TinyWorld::calm)->setCheckState(Qt::Unchecked);
    ASSERT_FALSE(window->series()[TinyWorld::calm]->isVisible());
    // The delete goes through the same command path as the editor's own, and no refresh() follows.
    // The window has to notice the change by itself, which the loop below allows up to three
    // seconds for.
    ASSERT_TRUE(execute(tiny.world, {Giver::editor(), DeleteGroup{TinyWorld::calm}}).ok());
    // The window looks at its one-second watch.
    for (int i = 0; i < 30 && window->series_groups().back() != retired_group_base; ++i)
        QTest::qWait(100);
    // The dove now answers to index 0 and the hawk keeps 1, while the deleted calm is known by the
    // first retired reference and comes last.
    ASSERT_EQ(window->series_groups(), (std::vector<GroupRef>{0, 1, retired_group_base}));
    // The rows are in the order the lines should now have, and "was" is the index each group's
    // figures were recorded under. In month 7 the power shares must therefore read 47 for the
    // dove, 27 for the hawk and 7 for the calm. Reading by the new slots would give the dove the
    // calm's 7.
    const struct {
        const char* name;
        uint8_t was;
    } lines[] = {{"Dove Group", TinyWorld::dove},
                 {"Hawk Group", TinyWorld::hawk},
                 {"Calm Group", TinyWorld::calm}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(lines[i].name);
        QLineSeries* line = window->series()[i];
        EXPECT_EQ(line->name(), lines[i].name);
        EXPECT_EQ(window->group_list()->item(int(i))->text(), lines[i].name);
        ASSERT_EQ(line->count(), months);
        EXPECT_DOUBLE_EQ(line->at(7).y(), standing(lines[i].was, 7).power_share);
        EXPECT_TRUE(line->isVisible());
    }
    // The expected grey is written out because the calm's colour can no longer be looked up by its
    // old index: slot 0 now holds the dove.
    EXPECT_EQ(window->series()[2]->pen().color(), line_colour(QColor(200, 200, 200)));
}

TEST_F(StatisticsWindowTest, OneLinePerGroupOnePointPerMonth) {
    open();
    ASSERT_EQ(window->series().size(), 3u);
    EXPECT_EQ(window->series_groups(), (std::vector<GroupRef>{0, 1, 2}));
    for (size_t i = 0; i < 3; ++i) {
        QLineSeries* line = window->series()[i];
        EXPECT_EQ(line->count(), months);
        EXPECT_EQ(line->name().toStdString(), tiny.world.groups[i]->name);
        const Colour c = tiny.world.groups[i]->colour;
        // The pen is compared with what line_colour makes of the group's colour, not with the raw
        // colour, since dark colours are lightened to show on the plot.
        EXPECT_EQ(line->pen().color(), line_colour(QColor(c.red, c.green, c.blue)));
        // Power share, the figure the window opens on.
        EXPECT_DOUBLE_EQ(line->at(7).y(), standing(uint8_t(i), 7).power_share);
        // The horizontal value is the year plus a twelfth for each month after January. Month 13
        // is February 2067, hence 2067 + 1/12.
        EXPECT_DOUBLE_EQ(line->at(13).x(), 2067 + 1.0 / 12);
    }
    EXPECT_EQ(window->group_list()->count(), 3);
}

// Pairs a figure with the way to read it from a standing, in the unit the chart draws. A plain
// function pointer is enough because the lambdas in the table capture nothing.
struct FigureCase {
    Figure figure;
    double (*expected)(const GroupStanding&);
};

TEST_F(StatisticsWindowTest, ChoosingAFigureSwapsTheData) {
    open();
    const FigureCase cases[] = {
        {Figure::countries, [](const GroupStanding& s) { return double(s.countries); }},
        {Figure::population, [](const GroupStanding& s) { return double(s.population) / 1e6; }},
        {Figure::infantry, [](const GroupStanding& s) { return double(s.army.infantry); }},
        {Figure::tank, [](const GroupStanding& s) { return double(s.army.tank); }},
        {Figure::money, [](const GroupStanding& s) { return double(s.money); }},
        {Figure::gnp, [](const GroupStanding& s) { return double(s.gnp); }},
        {Figure::mean_tech, [](const GroupStanding& s) { return s.mean_tech; }},
        {Figure::battles, [](const GroupStanding& s) { return double(s.battles); }},
    };
    // The choice is made by position, with the enum's value used as the index, so the entries must
    // stand in the order of Figure. A figure added to the enum also has to appear in the box, or
    // the count check stops the test.
    auto* chooser = window->findChild<QComboBox*>("figure_choice");
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(chooser->count(), figure_count);
    // Population is the one figure drawn in another unit, millions: the dove's last month is
    // 1000000 * 3 * 30, which the chart shows as 90.
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(figure_name(c.figure).toStdString());
        chooser->setCurrentIndex(int(c.figure));  // as the player's choice
        EXPECT_EQ(window->figure(), c.figure);
        for (size_t i = 0; i < 3; ++i) {
            QLineSeries* line = window->series()[i];
            ASSERT_EQ(line->count(), months);
            for (int m : {0, 11, months - 1})
                EXPECT_DOUBLE_EQ(line->at(m).y(), c.expected(standing(uint8_t(i), m)));
        }
        // The axis holds every value of the figure.
        auto* y = qobject_cast<QValueAxis*>(window->chart()->axes(Qt::Vertical).front());
        // The cast to QValueAxis also succeeds when the window uses a QCategoryAxis, which derives
        // from it, so max() can be read either way.
        EXPECT_GE(y->max(), c.expected(standing(2, months - 1)));
    }
}

TEST_F(StatisticsWindowTest, UncheckingAGroupHidesItsLineOnly) {
    open();
    QListWidgetItem* hawk = window->group_list()->item(1);
    ASSERT_EQ(hawk->checkState(), Qt::Checked);
    hawk->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(window->series()[0]->isVisible());
    EXPECT_FALSE(window->series()[1]->isVisible());
    EXPECT_TRUE(window->series()[2]->isVisible());
    // A new month keeps the choice.
    MonthFigures f;
    f.year = 2070;
    f.month = 1;
    f.groups = {standing(0, 99), standing(1, 99), standing(2, 99)};
    tiny.world.today.statistics.add_month(f);
    window->refresh();
    // A hidden line still takes the new month, so its data is complete when the group is checked
    // again.
    EXPECT_EQ(window->series()[1]->count(), months + 1);
    EXPECT_FALSE(window->series()[1]->isVisible());
    // The item is fetched again instead of reusing the earlier pointer, so the test does not
    // depend on refresh() keeping the same list items.
    hawk = window->group_list()->item(1);
    EXPECT_EQ(hawk->checkState(), Qt::Unchecked);
    hawk->setCheckState(Qt::Checked);
    EXPECT_TRUE(window->series()[1]->isVisible());
}

TEST_F(StatisticsWindowTest, YearlyRowsComeBeforeTheMonths) {
    Statistics& stats = tiny.world.today.statistics;
    stats.clear();
    // 101 years of months: the oldest folds into a yearly row.
    for (int m = 0; m < 101 * 12; ++m) {
        // Only the hawk has figures here, so the window has a single line, at position 0 although
        // the group's index is 1.
        MonthFigures f;
        f.year = 2066 + m / 12;
        f.month = int8_t(m % 12 + 1);
        f.groups = {standing(TinyWorld::hawk, m)};
        stats.add_month(f);
    }
    ASSERT_EQ(stats.yearly().size(), 1u);
    // Wide enough for a point a month.
    window = std::make_unique<StatisticsWindow>(desktop);
    // The size is set before the window is shown. One yearly point and 1200 months make 1201
    // points, and at four pixels each they need 4804 pixels, which 5400 covers with room for the
    // margins.
    window->resize(5400, 640);
    window->show();
    settle();
    ASSERT_EQ(window->months_per_point(), 1);
    ASSERT_EQ(window->series().size(), 1u);
    QLineSeries* line = window->series()[0];
    // The first year's twelve months have become one row, and the other hundred years still have a
    // point for each month: 1 + 1200.
    EXPECT_EQ(line->count(), 1 + 100 * 12);
    EXPECT_DOUBLE_EQ(line->at(0).x(), 2066 + 11.0 / 12);  // the year's last month
    // The folded year sits at its December, 2066 + 11/12, so the next point, January 2067, follows
    // it a twelfth later like any other month.
    EXPECT_DOUBLE_EQ(line->at(1).x(), 2067);
    // A yearly row placed after the months, or at the same time as one, would break the strict
    // rise. ASSERT ends the test at the first such pair instead of reporting up to 1200 of them.
    for (int i = 1; i < line->count(); ++i) ASSERT_LT(line->at(i - 1).x(), line->at(i).x()) << i;
}

TEST_F(StatisticsWindowTest, ThePointerReadsTheNearestMonth) {
    open();
    QLineSeries* dove = window->series()[2];
    // Near March 2067 (month 14 of the game), as the chart tells the line.
    emit dove->hovered(QPointF(2067 + 2.2 / 12, 0), true);
    // 2.2 twelfths past January is nearest to 2, which is March. The signal carries a height of 0
    // while the dove's share in month 14 is 2 * 20 + 14 = 54, so the number shown has to come from
    // the figures and not from the pointer's position.
    const QString text = window->pointer_values()->text();
    EXPECT_TRUE(text.contains("Dove Group")) << text.toStdString();
    EXPECT_TRUE(text.contains(QLocale().monthName(3))) << text.toStdString();
    EXPECT_TRUE(text.contains("2067")) << text.toStdString();
    EXPECT_TRUE(text.contains(QLocale().toString(double(standing(2, 14).power_share), 'f', 2)))
        << text.toStdString();
}

TEST_F(StatisticsWindowTest, ARenamedOrRecolouredGroupShowsSoAtTheNextMonth) {
    open();
    Group& hawk = *tiny.world.groups[TinyWorld::hawk];
    hawk.name = "Falcon Group";
    hawk.colour = {10, 200, 30, 0};
    MonthFigures f;
    f.year = 2070;
    f.month = 1;
    f.groups = {standing(0, 99), standing(1, 99), standing(2, 99)};
    tiny.world.today.statistics.add_month(f);
    window->refresh();
    EXPECT_EQ(window->series()[1]->name(), "Falcon Group");
    // This green is expected unchanged, without line_colour, so it has to be a colour that already
    // stands out enough on the plot.
    EXPECT_EQ(window->series()[1]->pen().color(), QColor(10, 200, 30));
    EXPECT_EQ(window->group_list()->item(1)->text(), "Falcon Group");
}

TEST_F(StatisticsWindowTest, TheTableSortsByAnyColumnAsNumbers) {
    open();
    QTableView* table = window->table();
    QAbstractItemModel* model = table->model();
    ASSERT_EQ(model->rowCount(), 3);
    // Finds a column by its header text, so the test does not depend on the order of columns. It
    // gives -1 when there is none, which the checks below catch before sorting.
    const auto column = [&](const QString& name) {
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == name) return c;
        return -1;
    };
    const auto first_group = [&] { return model->index(0, 0).data().toString().toStdString(); };
    // Money falls with the group's index; countries rank hawk, dove, calm.
    const int money = column(figure_name(Figure::money));
    const int countries = column(figure_name(Figure::countries));
    ASSERT_GE(money, 0);
    ASSERT_GE(countries, 0);
    // The latest month's money is 4771 for the dove, 4871 for the hawk and 4971 for the calm, so
    // ascending order starts with the dove.
    table->sortByColumn(money, Qt::AscendingOrder);
    EXPECT_EQ(first_group(), "Dove Group");
    // The counts are 39, 49 and 129 for hawk, dove and calm. Compared as text, "129" would come
    // before "39" and put the calm first.
    table->sortByColumn(countries, Qt::AscendingOrder);
    EXPECT_EQ(first_group(), "Hawk Group");
    // This order also sets up the last check: it leaves the calm in row 0, and that row's number
    // is compared with the calm's 129. As text, "49" would lead and the dove would be on top.
    table->sortByColumn(countries, Qt::DescendingOrder);
    EXPECT_EQ(first_group(), "Calm Group");
    // The latest month's figures.
    EXPECT_EQ(model->index(0, countries).data(Qt::UserRole).toDouble(),
              standing(0, months - 1).countries);
}

TEST_F(StatisticsWindowTest, TheReadoutGoesWithTheFigureAndThePointer) {
    open();
    QLineSeries* dove = window->series()[2];
    // Taken before any hovering, this is the text the readout must return to whenever there is no
    // value to show.
    const QString prompt = window->pointer_values()->text();
    window->set_figure(Figure::countries);
    emit dove->hovered(QPointF(2067 + 2.0 / 12, 0), true);
    // The dove holds 20 + 14 = 34 countries in March 2067. Matching the end of the text, colon
    // included, keeps a longer number that merely ends in 34 from passing.
    EXPECT_TRUE(window->pointer_values()->text().endsWith(
        ": " + figure_text(Figure::countries, standing(2, 14).countries)))
        << window->pointer_values()->text().toStdString();
    // Another figure: the value read was the countries'.
    auto* chooser = window->findChild<QComboBox*>("figure_choice");
    chooser->setCurrentIndex(int(Figure::infantry));
    EXPECT_EQ(window->pointer_values()->text(), prompt);
    emit dove->hovered(QPointF(2067 + 2.0 / 12, 0), true);
    EXPECT_TRUE(window->pointer_values()->text().contains("Dove Group"));
    // The pointer leaves the line.
    emit dove->hovered(QPointF(2067 + 2.0 / 12, 0), false);
    EXPECT_EQ(window->pointer_values()->text(), prompt);
}

TEST_F(StatisticsWindowTest, ALongGameDrawsAPointPerFourPixelsAndReadsEveryMonth) {
    Statistics& stats = tiny.world.today.statistics;
    stats.clear();
    // 40 years of months, more than the chart is wide.
    constexpr int long_months = 40 * 12;
    for (int m = 0; m < long_months; ++m) {
        MonthFigures f;
        f.year = 2066 + m / 12;
        f.month = int8_t(m % 12 + 1);
        f.groups = {standing(TinyWorld::hawk, m)};
        stats.add_month(f);
    }
    window = std::make_unique<StatisticsWindow>(desktop);
    // 480 months at four pixels each would need 1920 pixels, so at this width one point has to
    // stand for several months.
    window->resize(500, 640);
    window->show();
    settle();
    window->set_figure(Figure::countries);
    QLineSeries* line = window->series()[0];
    const int64_t stride = window->months_per_point();
    ASSERT_GT(stride, 1);
    EXPECT_LE(line->count(), window->findChild<QWidget*>("chart_view")->width() / 4 + 1);
    // Holds when the stride divides 480 evenly. With a stride of 5, say, there are 96 points;
    // point 1 covers months 5 to 9 and shows month 9, which is 2 * 5 - 1, so 10 + 9 = 19
    // countries. The readout check then asks for month 6, which lies between two points.
    EXPECT_EQ(line->count(), long_months / stride);
    // A point stands for its span's newest month.
    EXPECT_DOUBLE_EQ(line->at(1).y(), standing(1, int(2 * stride - 1)).countries);
    // The readout takes a month the line draws no point for.
    const int month = int(stride) + 1;
    emit line->hovered(QPointF(2066 + month / 12.0, 0), true);
    EXPECT_TRUE(window->pointer_values()->text().endsWith(
        ": " + figure_text(Figure::countries, standing(1, month).countries)))
        << window->pointer_values()->text().toStdString();

    // A new month moves the last point or adds one; the others stay.
    const QList<QPointF> before = line->points();
    MonthFigures f;
    f.year = 2066 + long_months / 12;
    f.month = 1;
    f.groups = {standing(TinyWorld::hawk, long_months)};
    stats.add_month(f);
    // The test goes on using the same line pointer, so refresh() has to update the series in place
    // and not replace it.
    window->refresh();
    // The 480 earlier months fill whole spans, so month 480 opens a new one and adds a point. Its
    // value is 10 + 480 = 490 countries.
    ASSERT_EQ(line->count(), before.size() + 1);
    for (qsizetype i = 0; i < before.size(); ++i) EXPECT_EQ(line->at(int(i)), before[i]) << i;
    EXPECT_DOUBLE_EQ(line->at(line->count() - 1).y(), standing(1, long_months).countries);
}

TEST_F(StatisticsWindowTest, LightAndDarkColoursStandOutOnThePlot) {
    open();
    QChart* chart = window->chart();
    // The lines are seen against the plot area's own background if that is drawn, and otherwise
    // against the chart's, so contrast is measured against whichever one shows.
    const QColor plot = chart->isPlotAreaBackgroundVisible()
                            ? chart->plotAreaBackgroundBrush().color()
                            : chart->backgroundBrush().color();
    // The default world's colours, white, pale pink and lavender among them,
    // keep their own colour; the editor's black and navy are lightened.
    World world;
    build_default_world(world);
    // The flag says whether the colour must come through unchanged. Every entry has to reach the
    // least contrast, but only the default world's colours must also keep their exact value.
    std::vector<std::pair<Colour, bool>> cases;
    for (const auto& g : world.groups)
        if (g && g->id != 255) cases.push_back({g->colour, true});
    cases.push_back({{0, 0, 0, 0}, false});
    cases.push_back({{0, 0, 90, 0}, false});
    Group& calm = *tiny.world.groups[TinyWorld::calm];
    for (const auto& [c, own] : cases) {
        SCOPED_TRACE(QColor(c.red, c.green, c.blue).name().toStdString());
        calm.colour = c;
        window->refresh();
        const QColor pen = window->series()[0]->pen().color();
        EXPECT_GE(contrast_ratio(pen, plot), least_line_contrast);
        if (own) {
            EXPECT_EQ(pen, QColor(c.red, c.green, c.blue));
        }
    }
}

TEST(ReadableNumberTest, ReadsAsPeopleReadThem) {
    // The expected texts use English words and comma grouping, so the default locale is switched
    // for the test and put back at the end.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A step of 0 goes with a number given alone; the other rows pass a spacing along with the
    // value. Millions are written M, and from a thousand million on the unit is billion, which
    // stays even for 4.2e12, written as 4,200 billion.
    const struct {
        double value, step;
        const char* text;
    } cases[] = {
        {5e8, 0, "500 M"},
        {1.2e9, 0, "1.2 billion"},
        {1.25e9, 0, "1.25 billion"},
        {-3e6, 0, "-3 M"},
        {12000, 0, "12,000"},
        {7, 0, "7"},
        {1.5e9, 5e8, "1.5 billion"},
        {1e9, 5e8, "1 billion"},
        {1.05e9, 5e7, "1.05 billion"},
        {2.5, 0.5, "2.5"},
        {0, 5e8, "0"},
        {4.2e12, 0, "4,200 billion"},
    };
    // EXPECT lets the loop and the function run on after a mismatch, so the locale is still
    // restored. An ASSERT would return early and leave it changed for later tests.
    for (const auto& c : cases)
        EXPECT_EQ(readable_number(c.value, c.step).toStdString(), c.text) << c.value;
    QLocale::setDefault(before);
}

TEST_F(StatisticsWindowTest, TheAxesTellMonthsAndFiguresAsPeopleReadThem) {
    // Under three years: months along the time.
    open();
    auto* x = qobject_cast<QCategoryAxis*>(window->chart()->axes(Qt::Horizontal).front());
    ASSERT_NE(x, nullptr);
    // 30 months: a label every six, on January and July.
    const QString jan = QLocale().monthName(1, QLocale::ShortFormat),
                  jul = QLocale().monthName(7, QLocale::ShortFormat);
    // The figures end in June 2068, so January 2068 is the last label; the next one, July, would
    // lie past the data.
    EXPECT_EQ(x->categoriesLabels(), (QStringList{jan + " 2066", jul + " 2066", jan + " 2067",
                                                  jul + " 2067", jan + " 2068"}));

    // Huge figures over ten years: whole years, and no "5e+08".
    Statistics& stats = tiny.world.today.statistics;
    stats.clear();
    for (int m = 0; m < 120; ++m) {
        MonthFigures f;
        f.year = 2066 + m / 12;
        f.month = int8_t(m % 12 + 1);
        GroupStanding s = standing(TinyWorld::hawk, m);
        // Grows from 500 million to 1.69 billion over the 120 months, so the round value of one
        // billion lies inside the range and must be among the labels.
        s.army.infantry = int64_t(5e8) + int64_t(1e7) * m;
        f.groups = {s};
        stats.add_month(f);
    }
    window->refresh();
    window->set_figure(Figure::infantry);
    // Read through the axis pointer taken before the refresh, so the window has to relabel that
    // same axis. The vertical axis is fetched only after the figure has changed.
    const QStringList years = x->categoriesLabels();
    // Ten years: every other year, on round ones.
    EXPECT_EQ(years, (QStringList{"2066", "2068", "2070", "2072", "2074"}));
    auto* y = qobject_cast<QCategoryAxis*>(window->chart()->axes(Qt::Vertical).front());
    ASSERT_NE(y, nullptr);
    const QStringList values = y->categoriesLabels();
    ASSERT_GE(values.size(), 3);
    EXPECT_TRUE(values.contains(readable_number(1e9, 0))) << values.join(", ").toStdString();
    for (const QString& label : values) EXPECT_FALSE(label.contains("e+")) << label.toStdString();
}

TEST_F(StatisticsWindowTest, TheTableTellsItsMonthOpensByPowerAndFitsItsHeaders) {
    open();
    EXPECT_EQ(window->table_month()->text().toStdString(),
              "The groups at the end of " + QLocale().monthName(6).toStdString() + " 2068");
    QTableView* table = window->table();
    QAbstractItemModel* model = table->model();
    // Power share rises with the group's index: dove, hawk, calm.
    ASSERT_EQ(model->rowCount(), 3);
    // In the last month the shares are 69 for the dove, 49 for the hawk and 29 for the calm, so
    // the table opens with the largest first.
    EXPECT_EQ(model->index(0, 0).data().toString(), "Dove Group");
    EXPECT_EQ(model->index(2, 0).data().toString(), "Calm Group");
    // Every header's lines are wholly seen.
    QHeaderView* header = table->horizontalHeader();
    // Measured in the header's own font. A header may hold several lines, so each line is held to
    // its column's width and all of them together to the header's height.
    const QFontMetrics metrics(header->font());
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString text = model->headerData(c, Qt::Horizontal).toString();
        for (const QString& line : text.split('\n'))
            EXPECT_LE(metrics.horizontalAdvance(line), header->sectionSize(c))
                << text.toStdString();
        EXPECT_LE(metrics.height() * (text.count('\n') + 1), header->height())
            << text.toStdString();
    }
}

// Does not use the fixture, whose constructor would already have added thirty months.
TEST(StatisticsWindowEmptyTest, NoFiguresSaysSo) {
    TinyWorld tiny;
    Desktop desktop{tiny.world};
    StatisticsWindow window(desktop);
    window.show();
    settle();
    EXPECT_TRUE(window.series().empty());
    EXPECT_EQ(window.table()->model()->rowCount(), 0);
    EXPECT_TRUE(window.chart()->title().contains("No figures yet"));
}

}  // namespace
}  // namespace kestrova
