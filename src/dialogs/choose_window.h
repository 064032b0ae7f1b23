#pragma once

#include <QDialog>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/message_event.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;

#include "world/colour.h"

namespace kestrova {

struct Desktop;

class World;
class MapRaster;

// Every group's flag in a column with its name under it; a click picks the
// group to lead.
class FlagView : public QWidget {
    Q_OBJECT
public:
    FlagView(Desktop& desktop, QPushButton& start_button, QWidget* parent = nullptr);

    // Room for every flag of the group range, with the margins.
    int content_height() const;
    // Told the group of every click that picks one.
    std::function<void(uint8_t)> on_choice;
    // What a click on group g's flag does (a screen reader's choice too).
    void choose(uint8_t g);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A screen reader reads the flags as the list of groups to lead.
    void read_as_group_list();

    Desktop& desktop_;
    QPushButton& start_button_;
    std::vector<QLabel*> names_;  // one per flag, in group order
};

// The world in small (width x height), the countries of group g lit in
// `colour` (the group's as the palette shows it), the other land grey, the
// sea dark: from the frontier raster and the countries' owners.
QImage group_world_picture(const MapRaster& raster, const World& world, uint8_t g, Colour colour,
                           int width, int height);

// What the start dialog tells of the selected group: its politic, its
// countries, their people, its share of the world's power and where it lies.
class GroupDetails : public QWidget {
    Q_OBJECT
public:
    GroupDetails(Desktop& desktop, QWidget* parent);
    void show_group(uint8_t g);

private:
    Desktop& desktop_;
    QLabel* picture_;
    QLabel* name_;
    QLabel* politic_;
    QLabel* countries_;
    QLabel* population_;
    QLabel* share_;
    QListWidget* names_;
};

// The start dialog's black page: the title picture, the flags and the start
// button.
class ChooseView : public QWidget {
    Q_OBJECT
public:
    ChooseView(Desktop& desktop, QWidget* parent);

    QPushButton* start_button() const { return start_button_; }
    QPushButton* load_button() const { return load_button_; }
    QPushButton* watch_button() const { return watch_button_; }
    QPushButton* host_button() const { return host_button_; }
    QPushButton* join_button() const { return join_button_; }
    QLineEdit* number_field() const { return number_field_; }
    QPushButton* new_number_button() const { return new_number_button_; }
    QLabel* number_problem() const { return number_problem_; }

    // The pixels that a language's longer button texts add to the window's
    // width (none in English).
    int extra_width() const { return extra_width_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Widens the column of buttons to their texts, and the window with it.
    void widen_for_texts();
    int extra_width_ = 0;
    QImage title_;
    QPushButton* load_button_ = nullptr;
    QPushButton* watch_button_ = nullptr;
    QPushButton* host_button_ = nullptr;
    QPushButton* join_button_ = nullptr;
    QPushButton* start_button_;
    QLineEdit* number_field_;
    QPushButton* new_number_button_;
    QLabel* number_problem_;
    QScrollArea* scroll_;
    FlagView* flags_;
    GroupDetails* details_;
};

// Shown once at start-up: the player picks the group to lead, and the
// button starts the clock.
class ChooseWindow : public MessageWindow<QDialog> {
    Q_OBJECT
public:
    explicit ChooseWindow(Desktop& desktop, QWidget* parent = nullptr);

    void reject() override;

    // Asked to build the game again as the number the player gave, before
    // the game starts, when it is not the game's own.
    std::function<void(uint32_t)> on_number;
    // Asked to start the game with no player, for the computer to play it
    // alone (after on_number, when a number was given).
    std::function<void()> on_watch;
    // Asked to host this game for players over the network, or to join
    // another's (the dialog stays until the game is hosted or joined).
    std::function<void()> on_host, on_join;

protected:
    void MessageReceived(const Message& message) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void start();
    void watch();
    // The game as the number field has it; false while it holds no number.
    bool renumber_as_typed();
    void ask_quit();
    // The number the field holds; false, with the reason shown under it,
    // for text that is no game number. Nothing (and true) for the empty
    // field of a game whose number is not known: it stays as it is.
    bool typed_number(std::optional<uint32_t>& number);

    Desktop& desktop_;
    ChooseView* view_;
    bool started_ = false;
};

}  // namespace kestrova
