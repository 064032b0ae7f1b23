/*
 * Keeps a read-only text log in step with the chronicle of today's world. Pulse() appends what was
 * recorded since the last call, with seen_ as its mark; show_chronicle() throws the text away and
 * writes it anew, and Pulse() turns to it when the recorded count has gone down. Both take their
 * text from lines_from(), which remembers the last date written, so entries must pass through it
 * in order and its result must go into the view. The tab stops that line the reports up are
 * measured in the constructor.
 */
#include "ui/history_view.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextOption>
#include <algorithm>

#include "platform/desktop.h"
#include "world/chronicle.h"
#include "world/day.h"

namespace kestrova {

HistoryView::HistoryView(Desktop& desktop, QWidget* parent)
    : QPlainTextEdit(parent), desktop_(desktop) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setUndoRedoEnabled(false);
    // Past this many lines the document drops the oldest ones from the top by itself, so Pulse()
    // can append without trimming.
    setMaximumBlockCount(kept_lines);
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    QPalette palette = this->palette();
    // The same colours for each group, or the log would change its look when the window loses the
    // focus.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, QColor(0, 32, 0));
        palette.setColor(group, QPalette::Text, QColor(0, 220, 0));
    }
    setPalette(palette);
    // After setFont, because the stops are measured in the view's font.
    set_tab_stops();
}

// A report follows its date after two spaces and two tabs; further reports of
// the same second start with four tabs. Two short stops that every date
// passes, one past the widest date and one after it make both kinds of line
// start their report at the same place.
void HistoryView::set_tab_stops() {
    const QFontMetricsF metrics(font());
    static const char* const months[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    qreal widest = 0;
    for (const char* month : months)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(month) +
                                                            QStringLiteral(" 31, 88888  ")));
    // A quarter and a half of the width of "May" both lie inside even the shortest month name. The
    // floor of 1 keeps the two stops above zero and apart.
    const qreal narrow = std::max<qreal>(1, metrics.horizontalAdvance(QStringLiteral("May")) / 4);
    const qreal gap = metrics.horizontalAdvance(QStringLiteral("MM"));
    QTextOption option = document()->defaultTextOption();
    option.setTabs({QTextOption::Tab(narrow, QTextOption::LeftTab),
                    QTextOption::Tab(2 * narrow, QTextOption::LeftTab),
                    QTextOption::Tab(widest, QTextOption::LeftTab),
                    QTextOption::Tab(widest + gap, QTextOption::LeftTab)});
    option.setTabStopDistance(gap);
    document()->setDefaultTextOption(option);
}

// Each line begins with its line break instead of ending with one, so the result can be appended
// straight after the text shown. Three entries of which the first two share a day give a dated
// line, a line with four tabs and another dated line.
QString HistoryView::lines_from(size_t first) {
    const Chronicle& chronicle = desktop_.world.today.chronicle;
    QString lines;
    for (size_t i = first; i < chronicle.size(); ++i) {
        const std::string_view text = chronicle.text(i);
        if (text.empty()) continue;  // the events the rules write nothing for
        const Event& e = chronicle.entry(i).event;
        if (e.year == last_year_ && e.month == last_month_ && e.day_of_month == last_day_) {
            lines += QStringLiteral("\n\t\t\t\t");
        } else {
            lines += QStringLiteral("\n") +
                     QString::fromStdString(date_text(e.year, e.month, e.day_of_month)) +
                     QStringLiteral("  \t\t");
            last_year_ = e.year;
            last_month_ = e.month;
            last_day_ = e.day_of_month;
        }
        lines += QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    return lines;
}

void HistoryView::scroll_to_end() {
    QTextCursor end = textCursor();
    end.movePosition(QTextCursor::End);
    setTextCursor(end);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void HistoryView::Pulse() {
    // The mailbox keeps its protocol; its texts reach the log through the
    // chronicle, with their own dates.
    drain_history_into_chronicle(desktop_.world.today, seen_);
    const Chronicle& chronicle = desktop_.world.today.chronicle;
    // A count below the mark means this is no longer the chronicle the mark was taken from.
    // Without this test the unsigned subtraction below would wrap to a huge number.
    if (chronicle.recorded() < seen_) {
        show_chronicle();
        return;
    }
    const uint64_t fresh = chronicle.recorded() - seen_;
    // Moved on before the early returns, so that entries without a text aren't looked at again at
    // the next pulse.
    seen_ = chronicle.recorded();
    if (fresh == 0) return;
    // The new entries are the last ones held: with 50 held and 3 fresh, writing starts at index
    // 47. With 60 fresh and 50 held, it starts at 0.
    const size_t first = fresh >= chronicle.size() ? 0 : chronicle.size() - size_t(fresh);
    const QString lines = lines_from(first);
    if (lines.isEmpty()) return;
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(lines);
    setTextCursor(cursor);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void HistoryView::show_chronicle() {
    const Chronicle& chronicle = desktop_.world.today.chronicle;
    seen_ = chronicle.recorded();
    // Forgets the date of the text about to be replaced, so that the first entry gets a dated line
    // and not bare tabs.
    last_year_ = last_month_ = last_day_ = 0;
    // Only what the view keeps: the newest kept_lines entries with a text.
    size_t first = chronicle.size();
    // Walks back from the newest entry and counts those with a text; first ends on the oldest one
    // to show, or on 0 when the chronicle runs out sooner. Folded years come before the entries,
    // so they are written just in that second case.
    for (int shown = 0; first > 0 && shown < kept_lines;)
        if (!chronicle.text(--first).empty()) ++shown;
    QString lines;
    if (first == 0)
        for (const Chronicle::FoldedYear& row : chronicle.folded_years()) {
            uint64_t total = 0;
            QStringList kinds;
            // Runs one past the last kind: the extra slot holds the counts shown as "other".
            for (size_t k = 0; k <= event_kinds; ++k) {
                if (row.counts[k] == 0) continue;
                total += row.counts[k];
                kinds << (k < event_kinds
                              ? QString::fromLatin1(event_kind_name(EventKind(k)).data(),
                                                    qsizetype(event_kind_name(EventKind(k)).size()))
                              : tr("other")) +
                             QStringLiteral(" ") + QString::number(row.counts[k]);
            }
            lines += QStringLiteral("\n") + tr("%1  \t\t%2 entries, folded (%3)")
                                                .arg(row.year)
                                                .arg(total)
                                                .arg(kinds.join(QStringLiteral(", ")));
        }
    lines += lines_from(first);
    setPlainText(lines);
    scroll_to_end();
}

}  // namespace kestrova
