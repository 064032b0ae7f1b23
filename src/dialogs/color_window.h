#pragma once

#include <QDialog>
#include <QWidget>
#include <array>
#include <functional>

#include "platform/desktop.h"
#include "platform/message_event.h"
#include "world/colour.h"

class QLabel;
class QSlider;

namespace kestrova {

class Group;

// A colour picker: a palette of 32 x 8 cells of 4 pixels, a swatch of the
// colour, and one slider for each of red, green and blue. Calls on_change
// once for every change the user makes (a cell picked, a slider moved);
// never for set_colour.
class ColorControl : public QWidget {
public:
    static constexpr int control_width = 268, control_height = 56;
    static constexpr int columns = 32, rows = 8, cell = 4;

    explicit ColorControl(QWidget* parent = nullptr);

    // Alpha is ignored; the control's colour is always opaque.
    void set_colour(Colour colour);
    Colour colour() const;

    // The colour of palette cell (column, row).
    static Colour cell_colour(int column, int row);

    std::function<void()> on_change;

private:
    class Palette;
    void pick(Colour colour);
    void slider_moved();
    void show_swatch();

    Palette* palette_;
    QWidget* swatch_;
    std::array<QSlider*, 3> sliders_{};
    std::array<QLabel*, 3> values_{};
};

// The map colour of one group, opened from the information panel while
// editing. Every change is stored at once and repaints the map; it keeps
// editing the group it was opened for, whatever is selected meanwhile.
class ColorWindow : public MessageWindow<QDialog> {
public:
    ColorWindow(Desktop& desktop, const Group& group, QWidget* parent = nullptr);

    ColorControl& control() { return *control_; }
    Colour last_colour() const { return last_colour_; }

protected:
    void MessageReceived(const Message& message) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Desktop& desktop_;
    const Group& group_;
    uint8_t group_id_;
    ColorControl* control_;
    Colour last_colour_;
};

}  // namespace kestrova
