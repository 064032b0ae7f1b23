// kestrova-sim: the game played headless from the command line.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <sstream>

#include "app/headless_game.h"
#include "app/orders_text.h"
#include "app/scripted_run.h"
#include "app/net_options.h"
#include "app/sim_options.h"
#include "app/statistics_csv.h"
#include "app/tournament_command.h"
#include "app/world_json.h"
#include "platform/decoder_noise.h"
#include "simulation/command.h"
#include "simulation/replay.h"
#include "world/build_id.h"
#include "world/game_archive.h"
#include "world/save_file.h"
#include "world/world_state.h"

using namespace kestrova;

namespace {
// A replay that leaves its record ends with this status, and names at most
// this many of the fields its end differs in.
constexpr int replay_difference_status = 3;
constexpr size_t replay_differences_shown = 20;

int fail(const std::string& message, int status) {
    std::cerr << "kestrova-sim: " << message << "\n";
    return status;
}

// Where an output goes, decided before anything is played or written.
enum class DumpTo { none, standard_output, standard_error, in_place, replace };

// An output names our own standard output or error (/dev/stdout, a file the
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

// The first reason a write to a standard stream failed, noted just after it,
// while errno still tells it.
std::string& first_failure(const std::ostream& out) {
    static std::string of_output, of_error;
    return &out == &std::cout ? of_output : of_error;
}

// After a write to a standard stream: false once one has failed.
bool still_good(const std::ostream& out) {
    if (out) return true;
    std::string& reason = first_failure(out);
    if (reason.empty()) reason = std::strerror(errno != 0 ? errno : EIO);
    return false;
}

// Flushes a standard stream; false, with the reason in error, when what was
// written to it did not all go out (a full disk).
bool flushed(std::ostream& out, std::string& error) {
    if (still_good(out)) {
        errno = 0;
        out.flush();
        if (still_good(out)) return true;
    }
    error = first_failure(out);
    return false;
}

// Writes all of the bytes to fd; false with the reason in error.
bool write_all(int fd, std::string_view bytes, std::string& error) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = std::strerror(n < 0 ? errno : EIO);
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// One output, opened before anything is played so that one that cannot be
// written is known at once: our own stream, the pipe or device itself, or a
// temporary file beside the regular file it replaces once all is written.
// What is written goes out as it comes, a block at a time; the first
// failure is kept, what follows it is dropped and finish tells it.
class Output {
public:
    Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output() {
        if (fd_ >= 0) ::close(fd_);
    }

    bool open(const std::string& path, DumpTo to, std::string& error) {
        to_ = to;
        if (to == DumpTo::in_place) {
            fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd_ < 0) error = std::strerror(errno);
            return fd_ >= 0;
        }
        return to != DumpTo::replace || file_.open(path, error);
    }

    void write(std::string_view text) {
        if (!error_.empty()) return;
        if (to_ == DumpTo::standard_output || to_ == DumpTo::standard_error) {
            std::ostream& out = to_ == DumpTo::standard_output ? std::cout : std::cerr;
            out.write(text.data(), std::streamsize(text.size()));
            if (!still_good(out)) error_ = first_failure(out);
            return;
        }
        buffer_ += text;
        if (buffer_.size() >= block) flush();
    }

    bool failed() const { return !error_.empty(); }
    bool to_standard_output() const { return to_ == DumpTo::standard_output; }

    // Everything written out and, for a file that replaces another, put in
    // its place; false with the first failure's reason.
    bool finish(std::string& error) {
        if (to_ == DumpTo::standard_output || to_ == DumpTo::standard_error) {
            flushed(to_ == DumpTo::standard_output ? std::cout : std::cerr, error_);
        } else {
            flush();
            if (error_.empty() && to_ == DumpTo::in_place) {
                if (::close(fd_) != 0) error_ = std::strerror(errno);
                fd_ = -1;
            }
            if (error_.empty() && to_ == DumpTo::replace) file_.commit(error_);
        }
        error = error_;
        return error_.empty();
    }

private:
    static constexpr size_t block = size_t(1) << 16;

    void flush() {
        if (error_.empty()) {
            if (to_ == DumpTo::in_place)
                write_all(fd_, buffer_, error_);
            else if (to_ == DumpTo::replace)
                file_.write(
                    std::span(reinterpret_cast<const uint8_t*>(buffer_.data()), buffer_.size()),
                    error_);
        }
        buffer_.clear();
    }

    DumpTo to_ = DumpTo::none;
    ReplacingFile file_;
    int fd_ = -1;
    std::string buffer_;
    std::string error_;
};

// The device that discards everything: any number of outputs may name it.
bool discards(const std::string& path) {
    struct stat info {};
    struct stat null {};
    return path != "-" && ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode) &&
           ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) && info.st_rdev == null.st_rdev;
}

// Two files named by the options that are one file, however spelled, would
// overwrite each other (or an output the game being loaded): the message
// that refuses them, "" when each has its own. A game loaded may be saved
// back over itself.
std::string shared_output(const SimOptions& options) {
    const auto stream = [](const std::optional<std::string>& path) -> std::optional<std::string> {
        if (path && *path == "-") return std::string("/dev/stdout");
        return path;
    };
    struct Named {
        std::string option;
        std::optional<std::string> path, given;
    };
    // Standard input is no file another option could name.
    const auto input = [](const std::optional<std::string>& path) -> std::optional<std::string> {
        if (path && *path == "-") return std::nullopt;
        return path;
    };
    const std::vector<Named> files = {
        {"--load", options.load, options.load},
        {"--orders", input(options.orders), options.orders},
        {"--replay", options.replay, options.replay},
        {"--stats", stream(options.stats), options.stats},
        {"--events", stream(options.events), options.events},
        {"--save", options.save, options.save},
        {"--dump", stream(options.dump), options.dump},
        {"--export-orders", stream(options.export_orders), options.export_orders},
    };
    for (size_t a = 0; a < files.size(); ++a)
        for (size_t b = a + 1; b < files.size(); ++b) {
            const Named& x = files[a];
            const Named& y = files[b];
            if (!x.path || !y.path) continue;
            if (x.option == "--load" && y.option == "--save") continue;
            if (discards(*x.given) && discards(*y.given)) continue;
            if (same_file(*x.path, *y.path))
                return x.option + " and " + y.option + " name the same file '" + *x.path +
                       "'; give each its own";
        }
    return {};
}

// An output replaces an empty file or an earlier output of its own kind
// (told by how it begins), never a file of another kind that happens to
// bear the name.
bool may_replace(const std::string& path, bool (*replaceable)(std::string_view),
                 const std::string& kind, std::string& error) {
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) return true;  // nothing there yet
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "it cannot be read to see what it holds; it is left as it is";
        return false;
    }
    std::string start(256, '\0');
    in.read(start.data(), std::streamsize(start.size()));
    start.resize(size_t(in.gcount()));
    if (replaceable(start)) return true;
    error = "it holds something other than " + kind + "; it is left as it is";
    return false;
}

// Where an output goes, checked and opened before anything is played; the
// message that refuses it ("cannot write the events to ...") otherwise.
// kind names the output in messages, one_of in "something other than".
bool prepare_output(const std::optional<std::string>& path, bool (*replaceable)(std::string_view),
                    const std::string& kind, const std::string& one_of, Output& output,
                    std::string& error) {
    if (!path) return true;
    DumpTo to = DumpTo::none;
    std::string why;
    if (!choose_dump(*path, to, why) ||
        (to == DumpTo::replace && !may_replace(*path, replaceable, one_of, why)) ||
        !output.open(*path, to, why)) {
        error = "cannot write the " + kind + " to '" + *path + "': " + why;
        return false;
    }
    return true;
}

std::string one_line(std::string_view text) {
    std::string line(text);
    for (char& ch : line)
        if (ch == '\n' || ch == '\r') ch = ' ';
    return line;
}

// What the run came to, for the one who started it: the date reached, the
// end if there was one, and every group with its countries and its share of
// the world's power.
std::string summary(const World& world, const std::optional<std::string>& ending) {
    const day& today = world.today;
    std::ostringstream out;
    out << "Reached " << date_text(today) << ".\n";
    if (ending)
        out << "The game ended: " << one_line(*ending) << "\n";
    else
        out << "The game has not ended.\n";
    out << "Group                            Countries   Share\n";
    for (int g = today.first_group; g <= today.last_group; ++g) {
        const auto& group = world.groups[size_t(g)];
        if (!group) continue;
        int countries = 0;
        for (int c = today.first_country; c <= today.last_country; ++c)
            if (world.countries[size_t(c)] && world.countries[size_t(c)]->group == g) ++countries;
        char row[64];
        std::snprintf(row, sizeof row, " %9d %6.1f %%\n", countries, double(group->power_share));
        std::string name = one_line(group->name);
        if (name.size() < 32) name.resize(32, ' ');
        out << name << row;
    }
    return std::move(out).str();
}
// What a file's order is called in a message: where it stands, or that
// the options gave it.
std::string order_source(const std::string& file, size_t line) {
    return line == 0 ? std::string("--level/--player") : file + ":" + std::to_string(line);
}

// Whether the record began as a new game of its number begins, so that
// its orders play it again from there: the start's digest is a fresh
// game's after the warp.
ExportedStart exported_start(const World& world, const std::string& data_dir) {
    const auto& start = world.record.start;
    if (!start) return ExportedStart::own;
    if (world.game_number == 0) return ExportedStart::unknown;
    HeadlessGame fresh(world.game_number);
    std::string error;
    if (!fresh.load_map(data_dir, error)) return ExportedStart::unknown;
    fresh.warp();
    const auto& new_start = fresh.world.record.start;
    return new_start && new_start->digest == start->digest ? ExportedStart::new_game
                                                           : ExportedStart::own;
}

// Every bad line of an orders file, one a line.
int refuse_orders(const std::string& file, const std::vector<OrdersError>& errors) {
    for (const OrdersError& e : errors)
        std::cerr << "kestrova-sim: " << (e.line == 0 ? file : order_source(file, e.line)) << ": "
                  << e.reason << "\n";
    return fail("the orders of '" + file + "' are refused; nothing was played", 1);
}
}  // namespace

int main(int argc, char** argv) {
    quiet_picture_decoders();
    if (const std::vector<std::string> args(argv + 1, argv + argc); is_tournament_command(args))
        return tournament_main(args);
    if (const std::vector<std::string> args(argv + 1, argv + argc); is_net_run(args))
        return net_main(args);
    const auto parsed = parse_sim_options(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* error = std::get_if<std::string>(&parsed))
        return fail(*error + "\nTry 'kestrova-sim --help'.", 2);
    const SimOptions& options = std::get<SimOptions>(parsed);
    std::string error;
    if (options.help) {
        std::cout << sim_usage();
        if (!flushed(std::cout, error)) return fail("cannot write to standard output: " + error, 1);
        return 0;
    }

    // Every file is checked, and every output opened, before anything is
    // played or written.
    if (const std::string clash = shared_output(options); !clash.empty()) return fail(clash, 2);
    if (options.forecast || options.copies)
        if (const std::string clash =
                forecast_clash(options.history,
                               {options.dump, options.events, options.stats, options.export_orders},
                               !options.forecast);
            !clash.empty())
            return fail(clash, 2);
    ReplacingFile save_file;
    if (options.save &&
        (!check_save_target(*options.save, error) || !save_file.open(*options.save, error)))
        return fail("cannot save the game: " + error, 1);
    Output events, dump, stats, exported;
    if (!prepare_output(options.events, replaceable_by_events, "events", "events", events, error) ||
        !prepare_output(options.dump, replaceable_by_dump, "dump", "a dump", dump, error) ||
        !prepare_output(options.stats, replaceable_by_statistics, "statistics", "statistics", stats,
                        error) ||
        !prepare_output(options.export_orders, replaceable_by_orders, "orders", "orders", exported,
                        error))
        return fail(error, 1);

    // The orders are read whole before the world is built: one bad line
    // refuses the file, and nothing is played.
    OrdersRead script;
    if (options.orders) {
        std::string text;
        if (!read_orders_bytes(*options.orders, text, error))
            return fail("cannot read the orders '" + *options.orders + "': " + error, 1);
        script = read_orders_text(text);
        if (!script.errors.empty()) return refuse_orders(*options.orders, script.errors);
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
    if (options.player_group && !options.load && !options.replay)
        if (const int status = check_player()) return status;

    today.app_dir();
    const std::string data_dir = options.data_dir.value_or(today.app_path + "/qvs");
    if (!game.load_map(data_dir, error))
        return fail("cannot read the map raster (" + error +
                        "); without it countries have no positions. Use --data DIR to name the "
                        "folder that holds frontier.tif.",
                    1);

    // A replay plays in the game's world; the save it plays stays beside
    // it, on the same map, as it was saved.
    std::unique_ptr<HeadlessGame> saved;
    std::optional<Replay> replay;
    if (options.replay) {
        saved = std::make_unique<HeadlessGame>();
        if (!saved->load_map(data_dir, error))
            return fail("cannot read the map raster (" + error + ")", 1);
        if (!load_game_file(*options.replay, saved->world, error))
            return fail("cannot load the saved game: " + error, 1);
        Recording recording = recording_of(saved->world);
        if (const std::string why = unplayable(recording); !why.empty())
            return fail("cannot replay '" + *options.replay + "': " + why, 1);
        if (recording.version != build_id())
            std::cerr << "kestrova-sim: warning: '" << *options.replay
                      << "' was recorded by Kestrova "
                      << (recording.version.empty() ? "of an unknown build" : recording.version)
                      << " and is replayed by Kestrova " << build_id()
                      << ": their rules may differ\n";
        replay.emplace(game.world, std::move(recording));
    } else if (options.load) {
        if (!load_game_file(*options.load, game.world, error))
            return fail("cannot load the saved game: " + error, 1);
        if (options.player_group)
            if (const int status = check_player()) return status;
    } else {
        game.warp();
    }
    // What the run sets up is ordered, so that its record plays it again; a
    // scripted game starts as the desktop's does, with nothing set but by
    // orders: --level and --player are orders given first.
    if (!replay && !options.orders && (options.level_given || !options.load) &&
        today.level != options.level)
        game.order(SetLevel{options.level});
    std::vector<ScheduledOrder> scheduled;
    if (options.orders) {
        const Giver first_player = Giver::player(1);
        if (options.level_given)
            scheduled.push_back({today.day_count, 0, {first_player, SetLevel{options.level}}});
        if (options.player_group)
            scheduled.push_back(
                {today.day_count, 0, {first_player, StartAs{uint8_t(*options.player_group)}}});
        std::vector<OrdersError> late;
        std::vector<ScheduledOrder> file = schedule_orders(script.orders, today, late);
        if (!late.empty()) return refuse_orders(*options.orders, late);
        // The orders as read are not needed again.
        script = OrdersRead{};
        scheduled.insert(scheduled.end(), std::make_move_iterator(file.begin()),
                         std::make_move_iterator(file.end()));
    }
    std::optional<std::string> ending;
    game.on_end = [&](const std::string& text) {
        ending = text;
        std::cout << text << "\n";
        still_good(std::cout);
    };

    // The mailbox as the game begins: the start's own line.
    const auto show_mailbox = [&] {
        if (options.history && today.history != day::history_empty)
            std::cout << date_text(today) << "\t" << one_line(today.history) << "\n";
    };
    if (options.history) {
        if (!replay) show_mailbox();
        today.on_history = [&](std::string_view entry) {
            std::cout << date_text(today) << "\t" << one_line(entry) << "\n";
            still_good(std::cout);
        };
    }
    if (options.events)
        game.world.today.on_event = [&](const Event& event, std::string_view text) {
            events.write(event_json(event, text, game.world) + "\n");
        };
    ScriptedRun run(game, std::move(scheduled));
    // What a replay found, for its report.
    std::string diverged_on, agreed_on;
    const auto follow_replay = [&] {
        if (!replay->agrees() && diverged_on.empty()) diverged_on = date_text(today);
        if (replay->last_agreed_day() == today.day_count) agreed_on = date_text(today);
    };
    if (replay) {
        replay->on_restored = show_mailbox;
        if (!replay->restart(error))
            return fail("cannot replay '" + *options.replay + "': " + error, 1);
        follow_replay();
        // Some hundred days at a time, so that an output that fails stops
        // the replay at once.
        for (int64_t days = 1; replay->advance(); ++days) {
            follow_replay();
            if (days % 400 != 0) continue;
            if (!still_good(std::cout))
                return fail("cannot write to standard output: " + first_failure(std::cout), 1);
            if (events.failed() && !events.finish(error))
                return fail("cannot write the events to '" + *options.events + "': " + error, 1);
        }
    } else if (options.orders) {
        // What the warp wrote reaches the log under the start's date, as
        // the desktop's new game has it.
        if (!options.load) drain_history_into_chronicle(today);
        run.on_refused = [&](const ScheduledOrder& order, Refusal refusal) {
            std::cerr << "kestrova-sim: " << order_source(*options.orders, order.line)
                      << ": refused (" << refusal_text(refusal) << "): "
                      << order_line(date_of(today, order.day_count), order.order, Refusal::none)
                      << "\n";
        };
    } else {
        game.start(options.player_group ? std::optional<uint8_t>(uint8_t(*options.player_group))
                                        : std::nullopt);
        // A loaded game keeps its speed, as its level, unless told: its
        // record then gains no order the run was not asked for.
        if (options.speed_given || !options.load) game.set_days_per_step(options.speed);
    }
    const int64_t max_days = replay                                     ? 0
                             : options.until_end && !options.days_given ? until_end_day_cap
                                                                        : options.days;
    // Played some hundred steps at a time, whole steps each, so that an
    // output that fails stops the run at once, not after all of it.
    const int64_t stretch = int64_t(options.speed) * 400;
    for (int64_t played = 0; played < max_days && !game.ended();) {
        const int64_t chunk = std::min(stretch, max_days - played);
        const int64_t days = options.orders ? run.play(chunk) : game.play(chunk);
        if (!still_good(std::cout))
            return fail("cannot write to standard output: " + first_failure(std::cout), 1);
        if (events.failed() && !events.finish(error))
            return fail("cannot write the events to '" + *options.events + "': " + error, 1);
        if (days == 0) break;  // paused
        played += days;
    }
    if (options.orders) {
        // The last day's orders are given too, as a record's are.
        run.give_due();
        if (const auto left = run.left(); !left.empty())
            std::cerr << "kestrova-sim: " << left.size()
                      << (left.size() == 1 ? " order" : " orders") << " of '" << *options.orders
                      << "' not given: the run ended on " << date_text(today)
                      << ", before their days (the first at "
                      << order_source(*options.orders, left.front().line) << ")\n";
    }

    // The replay's verdict: the first day it left the record and where its
    // end differs from the save, or that it agreed throughout.
    bool replay_differs = false;
    std::string verdict;
    if (replay) {
        size_t total = 0;
        const auto found = differences(saved->world, game.world, replay_differences_shown, &total);
        replay_differs = !replay->agrees() || total != 0;
        if (!replay->agrees()) {
            const Divergence& d = *replay->divergence();
            std::cerr << "kestrova-sim: the replay of '" << *options.replay
                      << "' leaves its record on day " << d.day_count << " (" << diverged_on
                      << "): " << divergence_text(d) << "\n";
        }
        if (replay_differs) {
            std::cerr << "kestrova-sim: "
                      << (replay->last_agreed_day()
                              ? "it agreed last on day " +
                                    std::to_string(*replay->last_agreed_day()) + " (" + agreed_on +
                                    ")"
                              : std::string("it did not agree even at its start"))
                      << "\n";
            if (total == 0)
                std::cerr << "kestrova-sim: its end state is the save's all the same\n";
            else
                std::cerr << "kestrova-sim: its end state differs from the save in " << total
                          << (total == 1 ? " field" : " fields")
                          << (total > found.size()
                                  ? " (the first " + std::to_string(found.size()) + ")"
                                  : std::string())
                          << ", the save's value first:\n";
            for (const StateDifference& difference : found)
                std::cerr << "  " << difference_text(difference) << "\n";
        } else {
            verdict = "The replay agrees with its record (" +
                      std::to_string(replay->digests_checked()) +
                      " digests checked) and ends as the save.\n";
        }
    }

    if (options.forecast) {
        const auto send = forecast_send(game.world, *options.forecast, error);
        if (!send) return fail(error, 2);
        ForecastOptions how;
        how.copies = options.copies.value_or(8);
        how.seed = game.world.today.day_count;
        std::cout << forecast_json(game.world, forecast(game.world, *send, how));
    }
    if (options.save) {
        const auto bytes = save_game_bytes(game.world, error);
        if (!bytes || !save_file.write(*bytes, error) || !save_file.commit(error))
            return fail("cannot save the game: " + error, 1);
    }
    if (options.events && !events.finish(error))
        return fail("cannot write the events to '" + *options.events + "': " + error, 1);
    if (options.dump) {
        std::ostringstream json;
        write_world_json(json, game.world);
        dump.write(std::move(json).str());
        if (!dump.finish(error))
            return fail("cannot write the dump to '" + *options.dump + "': " + error, 1);
    }
    if (options.export_orders) {
        if (game.world.record.overflowed())
            return fail("cannot write the orders to '" + *options.export_orders +
                            "': the game's record is not whole (it keeps at most " +
                            std::to_string(OrderRecord::capacity) +
                            " orders), and its orders would not play the game again",
                        1);
        exported.write(write_orders_text(game.world, game.world.record.entries(),
                                         exported_start(game.world, data_dir)));
        if (!exported.finish(error))
            return fail("cannot write the orders to '" + *options.export_orders + "': " + error, 1);
    }
    if (options.stats) {
        stats.write(statistics_csv(game.world.today.statistics, game.world));
        if (!stats.finish(error))
            return fail("cannot write the statistics to '" + *options.stats + "': " + error, 1);
    }
    // The history and the end's text went to standard output too.
    if (!flushed(std::cout, error)) return fail("cannot write to standard output: " + error, 1);
    if (!options.quiet) {
        // Standard output is the summary's unless an output of the run is
        // written there; the end's text is part of the report either way.
        const bool taken = options.history || options.forecast || events.to_standard_output() ||
                           dump.to_standard_output() || stats.to_standard_output() ||
                           exported.to_standard_output();
        std::ostream& out = taken ? std::cerr : std::cout;
        out << verdict << summary(game.world, ending);
        if (!flushed(out, error))
            return fail(std::string("cannot write the summary to ") +
                            (taken ? "standard error: " : "standard output: ") + error,
                        1);
    }
    return replay_differs ? replay_difference_status : 0;
}
