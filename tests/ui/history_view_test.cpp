/*
 * Feeds reports to the history log through the world's day object and reads them back from the
 * widget's text document. A report added with add_history waits in the day's history until Pulse
 * turns it into a line, after which history holds the mark "stop_it". The first line of a date
 * carries the date, and later ones of that date are indented with four tabs instead. Further tests
 * cover column alignment, selection, scrolling and the cap on kept lines, on a fresh world,
 * desktop and view per test.
 */
#include "ui/history_view.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <string>

#include "platform/desktop.h"
#include "world/world.h"

namespace kestrova {
namespace {

class HistoryViewTest : public ::testing::Test {
protected:
    HistoryViewTest() { view.resize(594, 90); }

    day& today() { return world.today; }
    std::string log() { return view.toPlainText().toStdString(); }
    // Counts backwards from the newest line, so 0 is the last block and 1 the one above it.
    // Stepping past the first block yields an invalid block, whose text is empty.
    std::string last_block(int back = 0) {
        QTextBlock block = view.document()->lastBlock();
        for (int i = 0; i < back; ++i) block = block.previous();
        return block.text().toStdString();
    }
    // Where a line's text after its last leading tab run starts, in pixels.
    qreal report_x(const QTextBlock& block) {
        // Asking for the bounding rectangle makes the document lay the block out; its result is
        // not needed. Without a layout, lineAt(0) would have no line to measure.
        view.document()->documentLayout()->blockBoundingRect(block);
        const int at = block.text().lastIndexOf(QLatin1Char('\t')) + 1;
        return block.layout()->lineAt(0).cursorToX(at);
    }

    // The order matters: desktop refers to world and view to desktop, so they are built in this
    // order and destroyed in reverse.
    World world;
    Desktop desktop{world};
    HistoryView view{desktop};
};

TEST_F(HistoryViewTest, FirstPulseShowsTheStartUnderTheDate) {
    view.Pulse();
    EXPECT_EQ(log(), "\nJanuary 1, 1970  \t\tThe day it all started...");
    EXPECT_EQ(today().history, "stop_it");
}

TEST_F(HistoryViewTest, ReportsOfOneSecondShareTheirDateLine) {
    view.Pulse();
    // 33 days after January 1 is February 3, so the next reports need a new date line.
    for (int i = 0; i < 31 + 2; ++i) today().next();
    today().add_history("Aland conquered by Hawk Group");
    today().add_history("Bria liberated");
    view.Pulse();
    EXPECT_EQ(last_block(1), "February 3, 1970  \t\tAland conquered by Hawk Group");
    EXPECT_EQ(last_block(), "\t\t\t\tBria liberated");
    // Four blocks: the empty first one, the start line, the dated report and the indented one.
    EXPECT_EQ(view.blockCount(), 4);
}

TEST_F(HistoryViewTest, AnEmptyMailboxChangesNothing) {
    view.Pulse();
    const std::string before = log();
    const int blocks = view.blockCount();
    view.Pulse();
    today().add_history("stop_it");  // the empty mark itself is no report
    view.Pulse();
    EXPECT_EQ(log(), before);
    EXPECT_EQ(view.blockCount(), blocks);
    EXPECT_EQ(log().find("stop_it"), std::string::npos);
}

TEST_F(HistoryViewTest, ReportsAreTextNotFormats) {
    view.Pulse();
    today().next();
    today().add_history("100% %s %d <b>");
    view.Pulse();
    EXPECT_EQ(last_block(), "January 2, 1970  \t\t100% %s %d <b>");
}

TEST_F(HistoryViewTest, ReportsLineUpWhateverTheDate) {
    const int days[] = {0, 120, 152, 123};  // January 1, May 1, September 30, January 31
    qreal column = -1;
    for (int d : days) {
        // The counts add up from date to date, so the last one, 395 days in, falls in 1971.
        for (int i = 0; i < d; ++i) today().next();
        today().add_history("first");
        today().add_history("second");
        view.Pulse();
        const QTextBlock second = view.document()->lastBlock();
        const QTextBlock first = second.previous();
        SCOPED_TRACE(first.text().toStdString());
        EXPECT_GT(report_x(first), 0);
        EXPECT_DOUBLE_EQ(report_x(first), report_x(second));
        if (column >= 0) {
            EXPECT_DOUBLE_EQ(report_x(first), column);
        }
        column = report_x(first);
    }
}

TEST_F(HistoryViewTest, LooksAndCannotBeSelected) {
    EXPECT_TRUE(view.isReadOnly());
    EXPECT_EQ(view.palette().color(QPalette::Base), QColor(0, 32, 0));
    EXPECT_EQ(view.palette().color(QPalette::Text), QColor(0, 220, 0));
    view.show();
    view.Pulse();
    QWidget* area = view.viewport();
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(area, QPoint(300, 40));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(300, 40));
    QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_FALSE(view.textCursor().hasSelection());
    QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(view.textCursor().hasSelection());
}

TEST_F(HistoryViewTest, KeepsTheNewestEntryInView) {
    view.show();
    for (int i = 0; i < 60; ++i) {
        today().add_history("entry " + std::to_string(i));
        view.Pulse();
    }
    QScrollBar* bar = view.verticalScrollBar();
    // Without a scroll range, value and maximum would both be 0 and the next check would prove
    // nothing.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    // Entries of one date share its date line, whatever the pulse.
    EXPECT_EQ(last_block(), "\t\t\t\tentry 59");
    EXPECT_EQ(view.toPlainText().count("January 1, 1970"), 1);
}

TEST_F(HistoryViewTest, KeepsOnlyTheNewestLines) {
    for (int i = 0; i < HistoryView::kept_lines + 20; ++i) {
        today().add_history(std::to_string(i));
        view.Pulse();
    }
    EXPECT_EQ(view.blockCount(), HistoryView::kept_lines);
    // The oldest lines are dropped, the date line among them, yet the newest entry keeps its plain
    // indent.
    EXPECT_EQ(last_block(), "\t\t\t\t" + std::to_string(HistoryView::kept_lines + 19));
}

}  // namespace
}  // namespace kestrova
