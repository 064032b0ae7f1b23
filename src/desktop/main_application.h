#pragma once

#include <QApplication>
#include <memory>
#include <optional>

namespace kestrova {

class DesktopGame;

// The game's application object: starts the game and quits when the player
// says so.
class MainApplication : public QApplication {
public:
    MainApplication(int& argc, char** argv, std::optional<uint32_t> seed);
    ~MainApplication() override;

    // The exit status: 1 when the map cannot be read, else the event loop's.
    int run();

private:
    std::unique_ptr<DesktopGame> game_;
};

}  // namespace kestrova
