#pragma once

#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace kestrova {

struct Desktop;

// The black panel at the left of the main window: everything about the
// selected country, its group's flag, the groups' power bar, and the buy and
// orders buttons.
class InfoView : public QWidget {
    Q_OBJECT
public:
    explicit InfoView(Desktop& desktop, QWidget* parent = nullptr);

    // Rebuilds every text, colour, position and button state from the world.
    void UpdateCountryInfo();

    // Set by the editor: a press on the flag or the group line while editing.
    std::function<void()> on_flag_click;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    static constexpr int label_count = 27;

    struct Row {
        QLabel* label;
        int k;
    };

    QLabel* add_label(const char* name, int k);
    void place(QWidget* widget, int x, int k) const;
    int row_y(int k) const;
    int bar_y() const;

    Desktop& desktop_;
    std::array<Row, label_count> rows_{};
    int row_count_ = 0;
    QLabel *grp_, *player_view_, *date_, *name_, *moral_, *pop_, *status_, *money_, *industry_,
        *tech_level_, *infantry_, *tank_, *marine_, *airforce_, *dca_, *missile_, *nuke_, *weather_,
        *weather_exp_;
    std::array<QLabel*, 4> eng_{};
    std::array<QLabel*, 4> enmy_{};
    QPushButton* buy_;
    QPushButton* orders_;
};

}  // namespace kestrova
