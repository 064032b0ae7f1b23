// kestrova: the desktop game.
#include <cstdio>

#include "app/game_options.h"
#include "desktop/main_application.h"
#include "platform/decoder_noise.h"
#include "platform/settings.h"

int main(int argc, char** argv) {
    // Read before any window exists, so --help works without a display.
    const auto options =
        kestrova::parse_game_options(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::fprintf(stderr, "kestrova: %s\nTry 'kestrova --help'.\n", options.error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(kestrova::game_usage, stdout);
        return 0;
    }
    if (options.reset_settings) kestrova::Settings::forget_all();
    kestrova::quiet_picture_decoders();
    kestrova::MainApplication app(argc, argv, options.seed);
    return app.run();
}
