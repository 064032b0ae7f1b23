/*
 * Lets the user pick a colour by palette cell or by slider and stores it as a group's map colour.
 * The three sliders are the only place the picker keeps its colour: a palette pick writes to them,
 * and the swatch, the number labels and colour() read from them. A user's change calls on_change,
 * which the dialog turns into a message to itself. Its handler reads the colour back, orders the
 * change and, once that is accepted, renews the clash warning and tells the main window to redraw.
 */
#include "dialogs/color_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>

#include "dialogs/amount_field.h"
#include "map/group_palette.h"
#include "platform/pictures.h"
#include "platform/text_size.h"
#include "platform/window_pos.h"
#include "simulation/command.h"
#include "world/group.h"
#include "world/message_codes.h"

namespace kestrova {

namespace {

constexpr int window_width = 304, window_height = 128;
constexpr int palette_width = ColorControl::columns * ColorControl::cell;
constexpr int palette_height = ColorControl::rows * ColorControl::cell;
constexpr int sliders_left = palette_width + 8;
// Three sliders 18 pixels high at tops 0, 19 and 38 end at 56, which is exactly control_height.
constexpr int slider_pitch = 19;

QColor to_qcolor(Colour c) {
    return QColor(c.red, c.green, c.blue);
}

Colour from_qcolor(const QColor& c) {
    // Alpha is fixed at 255, so palette colours compare equal to those colour() builds from the
    // sliders.
    return Colour{uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()), 255};
}

}  // namespace

// Cells picked by a press, and by dragging over them with the button held.
class ColorControl::Palette : public QWidget {
public:
    Palette(ColorControl& control, QWidget* parent) : QWidget(parent), control_(control) {
        setObjectName(QStringLiteral("palette"));
        setFixedSize(palette_width, palette_height);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                painter.fillRect(QRect(column * cell, row * cell, cell, cell),
                                 to_qcolor(cell_colour(column, row)));
    }
    void mousePressEvent(QMouseEvent* event) override { pick_at(event->position().toPoint()); }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() & Qt::LeftButton) pick_at(event->position().toPoint());
    }

private:
    void pick_at(QPoint point) {
        // While a button is held Qt keeps sending moves from outside the widget. Without this test
        // a drag to y = 32 would give row 8, and cell_colour would read past the end of its
        // shades.
        if (!rect().contains(point)) return;
        const Colour picked = cell_colour(point.x() / cell, point.y() / cell);
        // A drag sends many moves within one cell; only the first that alters the colour counts as
        // a change.
        if (picked == control_.colour()) return;
        control_.pick(picked);
    }

    ColorControl& control_;
};

ColorControl::ColorControl(QWidget* parent) : QWidget(parent) {
    setFixedSize(control_width, control_height);
    palette_ = new Palette(*this, this);
    palette_->move(0, 0);

    swatch_ = new QWidget(this);
    swatch_->setObjectName(QStringLiteral("swatch"));
    swatch_->setGeometry(0, palette_height + 4, palette_width, control_height - palette_height - 4);
    // A plain child widget doesn't paint its own background by default; with this on, the Window
    // colour that show_swatch sets becomes visible.
    swatch_->setAutoFillBackground(true);

    // Index 0 is red, 1 green and 2 blue in these arrays and in sliders_ and values_; colour() and
    // set_colour rely on that order. These names are object names and stay untranslated.
    const char* const names[3] = {"red", "green", "blue"};
    // The first letter of each colour's name.
    const char* const letters[3] = {QT_TRANSLATE_NOOP("ColorWindow", "R"),
                                    QT_TRANSLATE_NOOP("ColorWindow", "G"),
                                    QT_TRANSLATE_NOOP("ColorWindow", "B")};
    const char* const accessible_names[3] = {QT_TRANSLATE_NOOP("Kestrova", "Red"),
                                             QT_TRANSLATE_NOOP("Kestrova", "Green"),
                                             QT_TRANSLATE_NOOP("Kestrova", "Blue")};
    // The letters' column as wide as the widest of them.
    int letter_width = 12;
    for (const char* letter : letters)
        letter_width = std::max(
            letter_width,
            fontMetrics().horizontalAdvance(QCoreApplication::translate("ColorWindow", letter)) +
                4);
    for (int k = 0; k < 3; ++k) {
        const int top = k * slider_pitch;
        add_label(this, QString(), QRect(sliders_left, top, letter_width, 18),
                  QCoreApplication::translate("ColorWindow", letters[k]));
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(QString::fromLatin1(names[k]));
        slider->setAccessibleName(QCoreApplication::translate("Kestrova", accessible_names[k]));
        slider->setRange(0, 255);
        // The slider gives up whatever width the letters need: with the least letter width of 12
        // it runs from 148 to 238, two pixels short of the number label at 240.
        slider->setGeometry(sliders_left + letter_width, top,
                            control_width - sliders_left - letter_width - 30, 18);
        // slider_moved reads all three sliders, and the later ones are still null during this
        // loop, so nothing here may change a slider's value once it is connected.
        connect(slider, &QSlider::valueChanged, this, [this] { slider_moved(); });
        sliders_[size_t(k)] = slider;
        values_[size_t(k)] =
            add_label(this, QString(), QRect(control_width - 28, top, 28, 18), QStringLiteral("0"));
        values_[size_t(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    show_swatch();
}

Colour ColorControl::cell_colour(int column, int row) {
    // The top row is a grey ramp from black to white; below it, 32 hues at
    // full strength, then paler, then darker.
    if (row == 0) {
        // Multiplying before dividing keeps the steps even and reaches both ends: column 0 gives
        // 0, column 1 gives 8 and column 31 gives 255.
        const auto grey = uint8_t(column * 255 / (columns - 1));
        return Colour{grey, grey, grey, 255};
    }
    // Saturation and value for rows 1 to 7, hence the index row - 1. The last row halves both, for
    // muted tones.
    static constexpr int shades[rows - 1][2] = {{255, 255}, {160, 255}, {80, 255}, {255, 192},
                                                {255, 128}, {255, 64},  {128, 128}};
    // Steps of 11.25 degrees, rounded down: column 1 is hue 11, column 8 is 90 and column 31 is
    // 348, so 360, which is outside QColor's hue range, is not reached.
    const int hue = column * 360 / columns;
    return from_qcolor(QColor::fromHsv(hue, shades[row - 1][0], shades[row - 1][1]));
}

void ColorControl::set_colour(Colour colour) {
    const std::array<int, 3> parts = {colour.red, colour.green, colour.blue};
    for (size_t k = 0; k < 3; ++k) {
        // With signals blocked, slider_moved doesn't run, so on_change stays silent and no
        // half-set mix of old and new parts is reported. The swatch and numbers must then be
        // brought up to date by hand after the loop.
        const QSignalBlocker quiet(sliders_[k]);
        sliders_[k]->setValue(parts[k]);
    }
    show_swatch();
}

Colour ColorControl::colour() const {
    return Colour{uint8_t(sliders_[0]->value()), uint8_t(sliders_[1]->value()),
                  uint8_t(sliders_[2]->value()), 255};
}

void ColorControl::pick(Colour colour) {
    // One pick is one change, though it moves three sliders.
    set_colour(colour);
    if (on_change) on_change();
}

void ColorControl::slider_moved() {
    show_swatch();
    if (on_change) on_change();
}

void ColorControl::show_swatch() {
    QPalette palette = swatch_->palette();
    palette.setColor(QPalette::Window, to_qcolor(colour()));
    swatch_->setPalette(palette);
    for (size_t k = 0; k < 3; ++k) values_[k]->setText(QString::number(sliders_[k]->value()));
}

// Returns an empty string when nothing clashes, which clears the dialog's warning label.
QString colour_clash_text(const World& world, uint8_t g, Colour colour) {
    const auto clash = colour_clash(world, g, colour);
    if (!clash) return QString();
    const Group* other = world.groups[clash->group].get();
    // Stays as it is for Vision::normal; the other cases replace it.
    const char* whom = QT_TRANSLATE_NOOP("ColorWindow", "normal colour vision");
    switch (clash->vision) {
        case Vision::protan:
            whom = QT_TRANSLATE_NOOP("ColorWindow", "protanopes");
            break;
        case Vision::deutan:
            whom = QT_TRANSLATE_NOOP("ColorWindow", "deuteranopes");
            break;
        case Vision::tritan:
            whom = QT_TRANSLATE_NOOP("ColorWindow", "tritanopes");
            break;
        case Vision::normal:
            break;
    }
    // All four values go into one arg() call, so a group name that itself contains something like
    // %3 is not filled in again.
    return QCoreApplication::translate("ColorWindow",
                                       "Hard to tell from %1 for %2 (%3 apart, %4 wanted)")
        .arg(QString::fromUtf8(other->name.data(), qsizetype(other->name.size())),
             QCoreApplication::translate("ColorWindow", whom),
             QLocale().toString(clash->distance, 'f', 1),
             QLocale().toString(least_distinct, 'f', 0));
}

// Keeps the group's id beside the reference because the group may be deleted while the window is
// open. Afterwards group_ serves only for its address, and the id finds the slot to compare it
// with.
ColorWindow::ColorWindow(Desktop& desktop, const Group& group, QWidget* parent)
    : MessageWindow<QDialog>(window_owner(desktop, parent), Qt::Tool),
      desktop_(desktop),
      group_(group),
      group_id_(group.id) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QCoreApplication::translate("ColorWindow", "Change active group's color"));
    setGeometry(find_win_pos(window_width, window_height));
    setMinimumSize(window_width, window_height);
    // Comes before the control is built, since that measures its letters in the font it has at
    // construction.
    use_dialog_font(this);

    control_ = new ColorControl(this);
    control_->setObjectName(QStringLiteral("colour"));
    control_->move(10, 10);
    control_->set_colour(group.colour);
    last_colour_ = control_->colour();
    // The message carries no colour; MessageReceived takes whatever the control shows when it
    // runs.
    control_->on_change = [this] { post_message(this, code::group_colour_changed); };
    clash_ = add_label(this, QStringLiteral("clash"), QRect(10, 70, window_width - 20, 52),
                       colour_clash_text(desktop_.world, group_id_, group.colour));
    clash_->setWordWrap(true);
    clash_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    set_text_colour(clash_, QColor(200, 0, 0));
    fit_wrapped_label(clash_);
    fit_to_text_size(this);
}

QString ColorWindow::clash() const {
    return clash_->text();
}

void ColorWindow::MessageReceived(const Message& message) {
    if (message.what != code::group_colour_changed) return;
    // The editor may have deleted the group and built another in its slot
    // since; a record that is gone is not written.
    if (desktop_.world.groups[group_id_].get() != &group_) return;
    // Set before the order is given, so last_colour_ holds the colour last asked for, even one
    // that is refused.
    last_colour_ = control_->colour();
    last_colour_.alpha = 255;
    // On a refusal the warning text and the map are left as they were, while the sliders keep the
    // refused colour.
    if (!alert_refusal(
            desktop_.order({Giver::editor(), SetColour{group_id_, last_colour_}})))
        return;
    clash_->setText(colour_clash_text(desktop_.world, group_id_, last_colour_));
    fit_wrapped_label(clash_);
    desktop_.services.post_message(WindowId::main_window, Message(code::palette_changed));
    // The panel's group line is drawn in the group's colour too.
    desktop_.services.post_message(WindowId::main_window, Message(code::draw_info));
}

// Paints only the backdrop; the control and the warning label are child widgets and draw
// themselves over it.
void ColorWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_background(painter, rect(), desktop_.background);
}

}  // namespace kestrova
