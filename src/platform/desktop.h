#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <array>

#include "platform/desktop_services.h"
#include "world/world.h"

namespace kestrova {

class MapRaster;

// What every window of the desktop shares: the world, the services that
// deliver the simulation's messages and alerts, and the pictures that the
// world's records name (the dialogs' background, each group's flag).
struct Desktop {
    explicit Desktop(World& world) : world(world), services(world.rng) {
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

    World& world;
    DesktopServices services;
    QImage background;
    std::array<QImage, 256> flags;
    MapRaster* raster = nullptr;
    // The application's handler: the file panels' choices go to it.
    QPointer<QObject> application;
    // The game saves itself at each new year unless the player says no.
    bool autosave = true;
};

}  // namespace kestrova
