#pragma once

#include <QPlainTextEdit>

namespace kestrova {

struct Desktop;

// The green log at the bottom of the main window: once a second it takes
// what the game has reported and writes it under the date.
class HistoryView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit HistoryView(Desktop& desktop, QWidget* parent = nullptr);

    // The main window's one-second pulse: drains the mailbox into the log.
    void Pulse();

    // Enough for a long game without slowing the view down.
    static constexpr int kept_lines = 10000;

private:
    void set_tab_stops();

    Desktop& desktop_;
};

}  // namespace kestrova
