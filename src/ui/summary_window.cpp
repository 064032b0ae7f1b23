/*
 * Builds the window that closes a game from one reading of the finished world and its end event.
 * The winner is found first. The date, length and game number labels follow, then a power-share
 * line for each group with points, then a list of events for the group led from seat 1. The window
 * keeps no reference to the world or desktop, so its texts and points stay as they were at
 * construction. Only the line colours can be renewed later, through the series and group pairs
 * kept while the chart is filled.
 */
#include "ui/summary_window.h"

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "platform/desktop.h"
#include "platform/wording_text.h"
#include "simulation/running.h"
#include "ui/statistics_window.h"
#include "world/country_search.h"
#include "world/important_events.h"

namespace kestrova {

namespace {

constexpr size_t shown_events = 10;

QString game_date(int32_t year, int month, int day_of_month) {
    return date_words(year, month, day_of_month);
}

// The entry as the log shows it, in the player's language.
QString entry_text(const World& world, const Chronicle& chronicle, size_t i,
                   const LineTranslation& lines) {
    // Three sources are tried in order: the stored text, words composed from the event, and at
    // last the bare name of the event's kind. Stored text without a kind is shown as it stands,
    // since nothing tells how to translate it. Its length is passed along because a string_view
    // need not end in a zero.
    const std::string_view text = chronicle.text(i);
    const Chronicle::Entry& entry = chronicle.entry(i);
    if (!text.empty()) {
        if (!entry.has_kind) return QString::fromUtf8(text.data(), qsizetype(text.size()));
        return event_line_text(world, entry.event, text, lines);
    }
    const Event& e = entry.event;
    if (const QString words = textless_event_text(world, e); !words.isEmpty()) return words;
    return QString::fromUtf8(event_kind_name(e.kind).data());
}

}  // namespace

uint8_t war_winner(const World& world, const Event& end) {
    // The group named by the end counts only if its slot still holds a group. The test against
    // no_index comes first, so that a larger GroupRef neither indexes the slots nor gets cut by
    // the cast.
    if (end.group < no_index && world.groups[end.group]) return uint8_t(end.group);
    const day& today = world.today;
    uint8_t last = no_index;
    // A later country overwrites an earlier one. If countries in index order belong to living
    // groups 2, 5 and 2, the answer is 2. With no living owner, no_index remains.
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country* c = world.countries[size_t(i)].get();
        if (!c) continue;
        const Group* g = world.groups[c->group].get();
        if (g && g->alive == 1) last = c->group;
    }
    return last;
}

SummaryWindow::SummaryWindow(Desktop& desktop, const Event& end, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("summary_window"));
    setWindowTitle(tr("War Summary"));
    resize(720, 640);
    const World& world = desktop.world;
    const day& today = world.today;

    const uint8_t winner = war_winner(world, end);
    winner_ = new QLabel(winner == no_index ? tr("The war is over, and nobody holds the world.")
                                            : tr("%1 won the war.").arg(group_label(world, winner)),
                         this);
    winner_->setObjectName(QStringLiteral("winner"));
    QFont big = winner_->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    winner_->setFont(big);

    // The war began when play did: at the end of the start-up's warp.
    const int32_t start_year = today.start_year + warp_days / 365;
    date_ = new QLabel(
        tr("The war began on %1 and ended on %2.")
            .arg(game_date(start_year, 1, 1), game_date(end.year, end.month, end.day_of_month)),
        this);
    date_->setObjectName(QStringLiteral("war_dates"));
    // Takes the same two dates as the label above, so the length and the dates agree.
    const WarLength length = war_length(start_year, 1, 1, end.year, end.month, end.day_of_month);
    // Only exactly one takes the singular; zero reads "0 years".
    const QString years = length.years == 1 ? tr("1 year") : tr("%1 years").arg(length.years);
    const QString months = length.months == 1 ? tr("1 month") : tr("%1 months").arg(length.months);
    const QString days = length.days == 1 ? tr("1 day") : tr("%1 days").arg(length.days);
    length_ = new QLabel(tr("It lasted %1, %2 and %3.").arg(years, months, days), this);
    length_->setObjectName(QStringLiteral("war_length"));
    number_ =
        new QLabel(world.game_number == 0 ? tr("The game's number is not known.")
                                          : tr("This was game number %1.").arg(world.game_number),
                   this);
    number_->setObjectName(QStringLiteral("war_game_number"));

    chart_ = new QChart;
    chart_->setTitle(figure_name(Figure::power_share));
    chart_->legend()->setAlignment(Qt::AlignRight);
    auto* x_axis = new QValueAxis(chart_);
    x_axis->setLabelFormat(QStringLiteral("%.0f"));
    auto* y_axis = new QValueAxis(chart_);
    y_axis->setRange(0, 100);
    y_axis->setLabelFormat(QStringLiteral("%.0f"));
    chart_->addAxis(x_axis, Qt::AlignBottom);
    chart_->addAxis(y_axis, Qt::AlignLeft);
    const auto points = figure_points(today.statistics, Figure::power_share);
    // Starts from the war's own span and widens it for points outside. Taking front and back as
    // the extremes relies on each line being in time order.
    double x_min = start_year, x_max = month_x(end.year, end.month);
    for (const auto& [g, line] : points) {
        if (line.isEmpty()) continue;
        x_min = std::min(x_min, line.front().x());
        x_max = std::max(x_max, line.back().x());
        auto* series = new QLineSeries;
        series->setName(group_label(world, g));
        QPen pen(line_colour(group_colour(desktop, g)));
        pen.setWidthF(2.0);
        series->setPen(pen);
        // The pointer stays usable for recolouring because the chart owns the series once it is
        // added.
        lines_.emplace_back(series, g);
        // The statistics keep a bounded number of rows however long the war
        // (older ones folded), so the curve needs no thinning of its own.
        series->replace(line);
        // Qt attaches an axis only when series and axis are both in the same chart, so this comes
        // before the attaching.
        chart_->addSeries(series);
        series->attachAxis(x_axis);
        series->attachAxis(y_axis);
    }
    // Keeps at least one year in view: a war from 1980 to mid-1980 gets the range 1980 to 1981,
    // not a sliver or an empty range.
    x_axis->setRange(x_min, std::max(x_max, x_min + 1));
    set_year_ticks(*x_axis);
    set_chart_look(*chart_);
    auto* view = new QChartView(chart_, this);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(280);

    events_ = new QListWidget(this);
    events_->setObjectName(QStringLiteral("important_events"));
    const uint8_t player = group_led_by(world, 1).value_or(no_index);
    if (player != no_index) {
        const LineTranslation words = translated_lines();
        for (size_t i : important_events(today.chronicle, player, shown_events)) {
            const Event& e = today.chronicle.entry(i).event;
            // Both values go into one arg() call, so a "%1" inside an event's text is not taken
            // for a placeholder.
            events_->addItem(tr("%1: %2").arg(game_date(e.year, e.month, e.day_of_month),
                                              entry_text(world, today.chronicle, i, words)));
        }
    }
    auto* events_title = new QLabel(
        player == no_index ? tr("Nobody led a group in this war.")
                           : tr("What mattered most to %1:").arg(group_label(world, player)),
        this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(winner_);
    layout->addWidget(date_);
    layout->addWidget(length_);
    layout->addWidget(number_);
    layout->addWidget(view, 1);
    layout->addWidget(events_title);
    layout->addWidget(events_);
}

void SummaryWindow::recolour(const Desktop& desktop) {
    // Changes the colour on a copy of the present pen, which keeps the line's width.
    for (const auto& [series, g] : lines_) {
        QPen pen = series->pen();
        pen.setColor(line_colour(group_colour(desktop, g)));
        series->setPen(pen);
    }
}

}  // namespace kestrova
