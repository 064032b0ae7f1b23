#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

#include "map/group_palette.h"
#include "platform/desktop_services.h"
#include "world/order.h"
#include "world/world.h"

namespace kestrova {

class MapRaster;

// What only the windows keep, not the game: a saved game holds none of it. A
// new game starts it afresh.
struct DesktopState {
    int16_t info_line_height = 13;  // the country panel's line pitch
    uint8_t marker_size = 6;        // the selected country's pulsing marker
    uint8_t group_editor_open = 0, politic_editor_open = 0;
    // The editor's presses on the map paint countries rather than select them.
    uint8_t paint_mode = 0;
    // The group editor's flag panel is up, waiting for a file.
    uint8_t awaiting_flag_file = 0;
};

// What every window of the desktop shares: the world, read only, with the
// one door every order passes through; the selection; the services that
// deliver the simulation's messages and alerts; and the pictures that the
// world's records name (the dialogs' background, each group's flag).
struct Desktop {
    explicit Desktop(World& world) : world(world), services(world.rng), world_(world) {
        world.today.services = &services;
        flags.fill(QImage());
    }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    QWidget* main_window() const {
        return qobject_cast<QWidget*>(services.window(WindowId::main_window));
    }
    // The flag of group g, null when it has none (the panel shows grey).
    const QImage& flag(uint8_t g) const { return flags[g]; }
    // Every group of the in-use range: placeholder, then its file; one alert
    // names every flag file that could not be opened.
    void load_flags();

    // Gives the order to the rules (execute()), unless the door is shut:
    // then it is refused with Refusal::door_shut and nothing reaches the
    // world. Windows show the refusal either way.
    CommandResult order(const Order& order);
    // The colour the windows show group g in, under the chosen palette; the
    // group's own colour stays as the rules give it.
    Colour group_colour(uint8_t g) const;
    QColor group_qcolour(uint8_t g) const;
    // Whom the allegiance palette sees from: the player's group, or the
    // selected one while nobody leads (watching the computer).
    uint8_t palette_viewpoint() const;

    // The same door as a value, for code outside the windows (the map's).
    OrderDoor door() {
        return [this](const Order& o) { return order(o); };
    }

    // Windows read the world; only the door and the rules write it.
    const World& world;
    // The country, group and politic the windows show: the desktop's, not
    // the rules'; a save keeps it beside the game.
    Selection selection;
    // Cleared while no order may be given (a replay).
    bool door_open = true;
    // In a network game every order goes here, to the host, instead of
    // to the rules.
    std::function<CommandResult(const Order&)> network_door;
    // The player whose side the windows take: a network game's seat.
    uint8_t local_player = 1;
    DesktopState state;
    DesktopServices services;
    QImage background;
    std::array<QImage, 256> flags;
    MapRaster* raster = nullptr;
    // The application's handler: the file panels' choices go to it.
    QPointer<QObject> application;
    // View > Colours, remembered in the settings; display only.
    PaletteKind palette = PaletteKind::as_designed;
    // View > Group Patterns: the map also marks each country with its
    // group's letter (always under a palette that shares colours).
    bool group_marks = false;
    // The game saves itself at each new year unless the player says no.
    bool autosave = true;
    // What the windows say when asked for an order while the door is shut.
    static constexpr const char* door_shut_words =
        QT_TRANSLATE_NOOP("Desktop", "This is a replay.");

private:
    World& world_;
};

}  // namespace kestrova
