#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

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
    // The faces and places for the text size now chosen.
    void apply_text_size();
    // The panel's width at the text size.
    static int panel_width();
    // The height its rows and the power bar take.
    int content_height() const;

    // Set by the editor: a press on the flag or the group line while editing.
    std::function<void()> on_flag_click;

    // The power bar's parts in the order they are painted, each group's
    // rectangle reaching one pixel onto the next one's start.
    struct PowerPart {
        uint8_t group;
        QRect rect;
    };
    std::vector<PowerPart> power_bar_parts() const;
    // The group whose part shows at that point of the panel, if any.
    std::optional<uint8_t> power_bar_group_at(QPoint at) const;
    // "Dove Group: 31.5 %" for the part at that point; "" off the parts.
    QString power_bar_text(QPoint at) const;
    // Told the part's text as the pointer moves over the bar ("" off it).
    std::function<void(const QString&)> on_power_hover;
    bool show_tooltips = true;
    // The power bar's tooltip as last shown; "" when none was.
    const QString& tooltip_text() const { return tooltip_text_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    static constexpr int label_count = 27;

    struct Row {
        QLabel* label;
        int k;
    };

    QLabel* add_label(const char* name, int k);
    // At row k, x pixels from the left and that wide as drawn.
    void place(QWidget* widget, int x, int width, int k) const;
    // The rows' pitch: the window's, or more for a larger text.
    int pitch() const;
    int row_y(int k) const;
    int bar_y() const;

    Desktop& desktop_;
    std::array<Row, label_count> rows_{};
    int row_count_ = 0;
    int row_height_ = 14;
    int drawn_row_height_ = 14;
    QLabel *grp_, *player_view_, *date_, *name_, *moral_, *pop_, *status_, *money_, *industry_,
        *tech_level_, *infantry_, *tank_, *marine_, *airforce_, *dca_, *missile_, *nuke_, *weather_,
        *weather_exp_;
    std::array<QLabel*, 4> eng_{};
    std::array<QLabel*, 4> enmy_{};
    QPushButton* buy_;
    QPushButton* orders_;
    QString power_hover_;
    QString tooltip_text_;
};

}  // namespace kestrova
