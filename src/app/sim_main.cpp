// kestrova-sim: the game played headless from the command line.
#include <fstream>
#include <iostream>

#include "app/headless_game.h"
#include "app/sim_options.h"
#include "app/world_json.h"
#include "platform/decoder_noise.h"
#include "world/game_archive.h"

using namespace kestrova;

namespace {
int fail(const std::string& message, int status) {
    std::cerr << "kestrova-sim: " << message << "\n";
    return status;
}

std::string one_line(std::string_view text) {
    std::string line(text);
    for (char& ch : line)
        if (ch == '\n' || ch == '\r') ch = ' ';
    return line;
}
}  // namespace

int main(int argc, char** argv) {
    quiet_picture_decoders();
    const auto parsed = parse_sim_options(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* error = std::get_if<std::string>(&parsed))
        return fail(*error + "\nTry 'kestrova-sim --help'.", 2);
    const SimOptions& options = std::get<SimOptions>(parsed);
    if (options.help) {
        std::cout << sim_usage();
        return 0;
    }

    HeadlessGame game(options.seed);
    day& today = game.world.today;
    const auto check_player = [&]() {
        const int g = *options.player_group;
        if (g < today.first_group || g > today.last_group || !game.world.groups[size_t(g)])
            return fail("--player: there is no group " + std::to_string(g) + " (groups are " +
                            std::to_string(today.first_group) + " to " +
                            std::to_string(today.last_group) + ")",
                        2);
        return 0;
    };
    // A saved game's groups are known only once it is loaded.
    if (options.player_group && !options.load)
        if (const int status = check_player()) return status;

    today.app_dir();
    const std::string data_dir = options.data_dir.value_or(today.app_path + "/qvs");
    std::string error;
    if (!game.load_map(data_dir, error))
        return fail("cannot read the map raster (" + error +
                        "); without it countries have no positions. Use --data DIR to name the "
                        "folder that holds frontier.tif.",
                    1);

    std::ofstream dump_file;
    if (options.dump && *options.dump != "-") {
        dump_file.open(*options.dump, std::ios::binary | std::ios::trunc);
        if (!dump_file) return fail("cannot write the dump file '" + *options.dump + "'", 1);
    }

    // The log text of a loaded game is handed on to the next save.
    std::string log_text;
    if (options.load) {
        if (!load_game_file(*options.load, game.world, log_text, error))
            return fail("cannot load the saved game: " + error, 1);
        if (options.player_group)
            if (const int status = check_player()) return status;
        if (options.level_given) today.level = options.level;
    } else {
        game.warp();
        today.level = options.level;
    }
    if (options.player_group) game.world.groups[size_t(*options.player_group)]->player = 1;
    game.on_end = [&](const std::string& text) { std::cout << text << "\n"; };

    if (options.history) {
        if (today.history != day::history_empty)
            std::cout << date_text(today) << "\t" << one_line(today.history) << "\n";
        today.on_history = [&](std::string_view entry) {
            std::cout << date_text(today) << "\t" << one_line(entry) << "\n";
        };
    }
    game.start();
    const int64_t max_days =
        options.until_end && !options.days_given ? until_end_day_cap : options.days;
    game.play(max_days, options.speed);

    if (options.save && !save_game_file(*options.save, game.world, log_text, error))
        return fail("cannot save the game: " + error, 1);

    if (options.dump) {
        std::ostream& out = *options.dump == "-" ? std::cout : dump_file;
        write_world_json(out, game.world);
        out.flush();
        if (!out) return fail("writing the dump failed", 1);
    }
    return 0;
}
