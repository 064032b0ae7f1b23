// kestrova-sim: the game played headless from the command line.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <sstream>

#include "app/headless_game.h"
#include "app/sim_options.h"
#include "app/statistics_csv.h"
#include "app/world_json.h"
#include "platform/decoder_noise.h"
#include "world/game_archive.h"
#include "world/save_file.h"

using namespace kestrova;

namespace {
int fail(const std::string& message, int status) {
    std::cerr << "kestrova-sim: " << message << "\n";
    return status;
}

// Where the dump goes, decided before anything is played or written.
enum class DumpTo { none, standard_output, standard_error, in_place, replace };

// The dump names our own standard output or error (/dev/stdout, a file the
// shell redirected to): written through the stream, after what it already
// holds, never replaced.
DumpTo own_stream(const FileTarget& target) {
    for (const int fd : {1, 2}) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && uint64_t(info.st_dev) == target.device &&
            uint64_t(info.st_ino) == target.inode)
            return fd == 1 ? DumpTo::standard_output : DumpTo::standard_error;
    }
    return DumpTo::none;
}

// A pipe or a device is written into, never replaced; a regular file is
// replaced whole; a folder is refused.
bool choose_dump(const std::string& path, DumpTo& to, std::string& error) {
    if (path == "-") {
        to = DumpTo::standard_output;
        return true;
    }
    FileTarget target;
    if (!resolve_file_target(path, target, error)) return false;
    if (target.folder) {
        error = "'" + path + "' is a folder";
        return false;
    }
    if (target.exists) {
        if (const DumpTo own = own_stream(target); own != DumpTo::none) {
            to = own;
            return true;
        }
    }
    if (target.exists && (!target.regular || !target.by_name)) {
        to = DumpTo::in_place;
        return true;
    }
    to = DumpTo::replace;
    return check_replaceable_file(path, error);
}

// Writes all of text into what path names, as it is (a pipe, a device).
bool write_in_place(const std::string& path, const std::string& text, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = std::strerror(n < 0 ? errno : EIO);
            ::close(fd);
            return false;
        }
        done += size_t(n);
    }
    if (::close(fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

// Writes text whole where choose_dump decided: through our own stream, into
// a pipe or device, or as a new regular file that replaces the old at once.
bool write_output(const std::string& path, DumpTo to, const std::string& text, std::string& error) {
    if (to == DumpTo::standard_output || to == DumpTo::standard_error) {
        std::ostream& out = to == DumpTo::standard_output ? std::cout : std::cerr;
        out.write(text.data(), std::streamsize(text.size()));
        out.flush();
        if (!out) error = "writing to the standard stream failed";
        return bool(out);
    }
    if (to == DumpTo::in_place) return write_in_place(path, text, error);
    return write_file_atomically(
        path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

// Two outputs naming one file, however spelled, would overwrite each
// other: the message that refuses them, "" when each has its own.
std::string shared_output(const SimOptions& options) {
    const auto stream = [](const std::optional<std::string>& path) -> std::optional<std::string> {
        if (path && *path == "-") return std::string("/dev/stdout");
        return path;
    };
    const std::vector<std::pair<std::string, std::optional<std::string>>> outputs = {
        {"--stats", stream(options.stats)},
        {"--events", stream(options.events)},
        {"--save", options.save},
        {"--dump", stream(options.dump)},
    };
    for (size_t a = 0; a < outputs.size(); ++a)
        for (size_t b = a + 1; b < outputs.size(); ++b) {
            const auto& [name_a, path_a] = outputs[a];
            const auto& [name_b, path_b] = outputs[b];
            if (path_a && path_b && same_file(*path_a, *path_b))
                return name_a + " and " + name_b + " name the same file '" + *path_a +
                       "'; give each its own";
        }
    return {};
}

// The statistics replace an empty file or earlier statistics, never a file
// of another kind that happens to bear the name.
bool statistics_may_replace(const std::string& path, std::string& error) {
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) return true;  // nothing there yet
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "it cannot be read to see what it holds; it is left as it is";
        return false;
    }
    std::string start(statistics_csv_header.size() + 2, '\0');
    in.read(start.data(), std::streamsize(start.size()));
    start.resize(size_t(in.gcount()));
    if (replaceable_by_statistics(start)) return true;
    error = "it holds something other than statistics; it is left as it is";
    return false;
}

// The events go where the dump would (shared_output has made sure they
// share no file). 0, or the status to stop with.
int choose_events(const SimOptions& options, DumpTo& to) {
    if (!options.events) return 0;
    const std::string& events = *options.events;
    std::string error;
    if (!choose_dump(events, to, error))
        return fail("cannot write the events to '" + events + "': " + error, 1);
    return 0;
}

// Every event as one line: straight into our own stream, or gathered for the
// file, which is written whole at the end.
void listen_for_events(World& world, DumpTo to, std::string& gathered) {
    world.today.on_event = [&world, to, &gathered](const Event& event, std::string_view text) {
        const std::string line = event_json(event, text, world) + "\n";
        if (to == DumpTo::standard_output)
            std::cout << line;
        else if (to == DumpTo::standard_error)
            std::cerr << line;
        else
            gathered += line;
    };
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

    // Every file is checked before anything is played or written.
    std::string error;
    DumpTo dump_to = DumpTo::none;
    if (options.dump && !choose_dump(*options.dump, dump_to, error))
        return fail("cannot write the dump to '" + *options.dump + "': " + error, 1);
    if (options.save) {
        if (!check_replaceable_file(*options.save, error))
            return fail("cannot save the game: " + error, 1);
    }

    if (const std::string clash = shared_output(options); !clash.empty()) return fail(clash, 2);
    DumpTo stats_to = DumpTo::none;
    if (options.stats &&
        (!choose_dump(*options.stats, stats_to, error) ||
         (stats_to == DumpTo::replace && !statistics_may_replace(*options.stats, error))))
        return fail("cannot write the statistics to '" + *options.stats + "': " + error, 1);
    DumpTo events_to = DumpTo::none;
    if (const int status = choose_events(options, events_to)) return status;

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
    if (!game.load_map(data_dir, error))
        return fail("cannot read the map raster (" + error +
                        "); without it countries have no positions. Use --data DIR to name the "
                        "folder that holds frontier.tif.",
                    1);

    if (options.load) {
        if (!load_game_file(*options.load, game.world, error))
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
    std::string gathered_events;
    if (options.events) listen_for_events(game.world, events_to, gathered_events);
    game.start();
    const int64_t max_days =
        options.until_end && !options.days_given ? until_end_day_cap : options.days;
    game.play(max_days, options.speed);

    if (options.save && !save_game_file(*options.save, game.world, error))
        return fail("cannot save the game: " + error, 1);

    if (options.events && !write_output(*options.events, events_to, gathered_events, error))
        return fail("cannot write the events to '" + *options.events + "': " + error, 1);

    if (dump_to == DumpTo::standard_output || dump_to == DumpTo::standard_error) {
        std::ostream& out = dump_to == DumpTo::standard_output ? std::cout : std::cerr;
        write_world_json(out, game.world);
        out.flush();
        if (!out) return fail("writing the dump failed", 1);
    } else if (dump_to != DumpTo::none) {
        std::ostringstream json;
        write_world_json(json, game.world);
        const std::string text = std::move(json).str();
        const bool written =
            dump_to == DumpTo::in_place
                ? write_in_place(*options.dump, text, error)
                : write_file_atomically(
                      *options.dump,
                      std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
        if (!written) return fail("cannot write the dump to '" + *options.dump + "': " + error, 1);
    }
    if (options.stats &&
        !write_output(*options.stats, stats_to,
                      statistics_csv(game.world.today.statistics, game.world), error))
        return fail("cannot write the statistics to '" + *options.stats + "': " + error, 1);
    return 0;
}
