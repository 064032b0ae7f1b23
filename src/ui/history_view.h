#pragma once

#include <QPlainTextEdit>
#include <cstddef>
#include <cstdint>

namespace kestrova {

struct Desktop;

// The green log at the bottom of the main window: once a second it writes
// the game's new entries from its chronicle under their date.
class HistoryView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit HistoryView(Desktop& desktop, QWidget* parent = nullptr);

    // The main window's one-second pulse: empties the mailbox and writes the
    // chronicle's new entries.
    void Pulse();
    // The chronicle's newest entries afresh, as after a load or a new game.
    void show_chronicle();

    // Enough for a long game without slowing the view down.
    static constexpr int kept_lines = 10000;

private:
    void set_tab_stops();
    // The lines of the entries from index first on, with the date line's
    // grouping carried on from what is shown.
    QString lines_from(size_t first);
    void scroll_to_end();

    Desktop& desktop_;
    uint64_t seen_ = 0;  // the chronicle's recorded() when last written
    // The date of the last entry written: the next of the same date follows
    // on a line of its own, after four tabs.
    int32_t last_year_ = 0, last_month_ = 0, last_day_ = 0;
};

}  // namespace kestrova
