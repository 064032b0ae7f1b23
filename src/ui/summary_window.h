#pragma once

#include <QWidget>
#include <cstdint>
#include <utility>
#include <vector>

#include "world/event.h"

class QChart;
class QLabel;
class QLineSeries;
class QListWidget;

namespace kestrova {

struct Desktop;
class World;

// The group that won: the one the end names, else the last one alive that
// holds a country; no_index when there is none.
uint8_t war_winner(const World& world, const Event& end);

// Shown once the game has ended: who won, when, after how long a war, the
// power-share curves of every group and the player's ten most important
// events.
class SummaryWindow : public QWidget {
    Q_OBJECT
public:
    SummaryWindow(Desktop& desktop, const Event& end, QWidget* parent = nullptr);

    QLabel* winner_label() const { return winner_; }
    QLabel* date_label() const { return date_; }
    QLabel* length_label() const { return length_; }
    QLabel* number_label() const { return number_; }
    QChart* chart() const { return chart_; }
    QListWidget* events() const { return events_; }
    // The curves again in the desktop's palette (View > Colours changed).
    void recolour(const Desktop& desktop);

private:
    std::vector<std::pair<QLineSeries*, GroupRef>> lines_;
    QLabel* winner_;
    QLabel* date_;
    QLabel* length_;
    QLabel* number_;
    QChart* chart_;
    QListWidget* events_;
};

}  // namespace kestrova
