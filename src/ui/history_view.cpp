#include "ui/history_view.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextOption>
#include <algorithm>

#include "platform/desktop.h"

namespace kestrova {

HistoryView::HistoryView(Desktop& desktop, QWidget* parent)
    : QPlainTextEdit(parent), desktop_(desktop) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setUndoRedoEnabled(false);
    setMaximumBlockCount(kept_lines);
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    QPalette palette = this->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, QColor(0, 32, 0));
        palette.setColor(group, QPalette::Text, QColor(0, 220, 0));
    }
    setPalette(palette);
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

void HistoryView::Pulse() {
    const std::string reports = desktop_.world.today.drain_history();
    if (reports.empty()) return;
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n") +
                      QString::fromStdString(date_text(desktop_.world.today)) +
                      QStringLiteral("  \t\t") + QString::fromStdString(reports));
    setTextCursor(cursor);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

}  // namespace kestrova
