/*
 * Carries the tournament command from its arguments to its exit status, either playing games or
 * merging the results of earlier runs. tournament_main has the arguments parsed into a
 * TournamentOptions or an error text, and run_tournament acts on the options: it opens the results
 * file, loads the map and the orders, plays the games, then writes the results and prints the
 * table. A probe world is used to check the player's group, the map and the orders before the
 * first game. The map and the order schedule are made once and read by every game's thread. The
 * status is 0 for success, 1 for a failure on the way and 2 for refused arguments.
 */
#include "app/tournament_command.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <span>

#include "app/headless_game.h"
#include "app/orders_player.h"
#include "app/orders_text.h"
#include "app/scripted_player.h"
#include "app/sim_options.h"
#include "app/tournament.h"
#include "app/tournament_results.h"
#include "map/map_raster.h"
#include "platform/image_file.h"
#include "world/game_rng.h"
#include "world/save_file.h"

namespace kestrova {

namespace {


// The output file is checked, and made, before a game is played: an hour
// of play is not lost to a folder that takes no file.
class ResultsFile {
public:
    // Has to succeed before write is called. An existing file is accepted only if its first bytes
    // are those of a results file, so a mistyped name does not cost the user some other file.
    bool open(const std::string& path, std::string& error) {
        if (!check_replaceable_file(path, error)) return false;
        std::error_code missing;
        if (std::filesystem::exists(path, missing)) {
            std::ifstream in(path, std::ios::binary);
            // These 16 bytes are what replaceable_by_results gets to judge by. A shorter file is
            // cut to the count read, and an empty one gives an empty string.
            std::string start(16, '\0');
            in.read(start.data(), std::streamsize(start.size()));
            start.resize(size_t(std::max<std::streamsize>(in.gcount(), 0)));
            // Reaching the end of a short file sets eof along with the failure and is no error. A
            // failure without eof, as when the file cannot be opened, is one.
            if (!in.eof() && !in) {
                error = "it cannot be read to see what it holds; it is left as it is";
                return false;
            }
            if (!replaceable_by_results(start)) {
                error = "it holds something other than a tournament's results; it is left as it is";
                return false;
            }
        }
        return file_.open(path, error);
    }
    // commit runs only after the whole text has been written without error.
    bool write(const std::string& text, std::string& error) {
        return file_.write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                           error) &&
               file_.commit(error);
    }

private:
    ReplacingFile file_;
};

// The settings go into result_json with every game because a merge has nothing else to take them
// from: merge_result_files is given the files alone.
std::string results_text(const TournamentSettings& settings, std::span<const GameResult> results) {
    std::string text;
    for (const GameResult& r : results) text += result_json(settings, r) + "\n";
    return text;
}

// Hands back the status it is given, so that a caller can report and return in one statement.
int fail(std::ostream& err, const std::string& message, int status) {
    err << "kestrova-sim: " << message << "\n";
    return status;
}

// The output is opened before the inputs are read, so an unusable name is reported first. If the
// merge has errors, no result is written and no table printed.
int run_merge(const TournamentOptions& options, std::ostream& out, std::ostream& err) {
    ResultsFile file;
    std::string error;
    if (options.results && !file.open(*options.results, error))
        return fail(err, "cannot write the results to '" + *options.results + "': " + error, 1);
    const MergedResults merged = merge_result_files(options.merge_files);
    if (!merged.errors.empty()) {
        for (const std::string& e : merged.errors) err << "kestrova-sim: " << e << "\n";
        return fail(err, "nothing merged", 1);
    }
    if (options.results && !file.write(results_text(merged.settings, merged.results), error))
        return fail(err, "cannot write the results to '" + *options.results + "': " + error, 1);
    out << tournament_table(merged.settings, merged.results);
    // Output is buffered, so a full disk or a closed pipe may show only at the flush. Without the
    // test after it, a lost table would still return 0.
    out.flush();
    if (!out) return fail(err, "cannot write the table to standard output", 1);
    return 0;
}

}  // namespace

// Searches the whole list, as the option need not come first.
bool is_tournament_command(const std::vector<std::string>& args) {
    return std::any_of(args.begin(), args.end(),
                       [](const std::string& a) { return a == "--tournament" || a == "--merge"; });
}

// The limits, defaults and strategy names are written out in this text, so a change to the checks
// in parse_tournament_options has to be made here as well.
std::string tournament_usage() {
    return "Usage: kestrova-sim --tournament --games N --years Y [options]\n"
           "       kestrova-sim --merge FILES... [--results FILE]\n"
           "Plays N numbered games of at most Y years each, each its own world, on several\n"
           "threads, and prints per group the share of games won (with its 95 % Wilson\n"
           "interval), the mean length of the games it won and its mean final share. A game\n"
           "not ended after Y years goes to the group with the largest power share.\n"
           "\n"
           "  --games N         the tournament's games, 1 to 1000000\n"
           "  --years Y         at most Y years of 365 days each, 1 to 10000\n"
           "  --first-game S    the first game's number (default 1); the games are S to S+N-1\n"
           "  --jobs J          threads, 1 to 256 (default: the processors this run may use)\n"
           "  --level L         easy, normal or hard (default normal)\n"
           "  --player G        group G is led by player 1 with --strategy or --orders; the\n"
           "                    computer leads the others (default: the computer leads all)\n"
           "  --strategy NAME   the player's built-in strategy: strike-weakest or idle\n"
           "  --orders FILE     the player's orders, from an orders file (kestrova-sim --help)\n"
           "  --shard K/M       play only the K-th of M slices: games S+K-1, S+K-1+M, ...\n"
           "  --results FILE    write one JSON line per game to FILE\n"
           "  --data DIR        the data folder (default: qvs next to the program)\n"
           "  --quiet           no line on standard error about the time taken\n"
           "  --merge FILES...  read results files (of the shards of one tournament) and print\n"
           "                    the same table; a duplicate or missing game, or results of\n"
           "                    other settings or another build, are refused\n";
}

// Counts the processors the calling thread may run on, not those of the machine: a run bound to 4
// of 16 gets 4 threads. If the mask cannot be read, it gets one.
int default_tournament_jobs() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
    return 1;
}

// Goes through the arguments once and returns at the first bad one. Rules between options wait
// until after the loop, so options may come in any order, except that results files must follow
// --merge. An option given twice keeps its last value.
std::variant<TournamentOptions, std::string> parse_tournament_options(
    const std::vector<std::string>& args) {
    TournamentOptions o;
    bool tournament = false, games_given = false, years_given = false;
    std::vector<std::string> play_options;  // given, for the merge's refusal
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string v;
        // Moves i on to the option's value, so that the loop does not take it for an argument of
        // its own. The next argument is used as it stands, even if it starts with "--"; at the end
        // of the list the answer is false.
        const auto value = [&]() -> bool {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        // Noted whether or not --merge has been seen, since it may come later: "--games 5 --merge
        // a" is refused after the loop, naming --games.
        if (arg != "--tournament" && arg != "--merge" && arg != "--results" &&
            arg.starts_with("--"))
            play_options.push_back(arg);
        if (arg == "--tournament") {
            tournament = true;
        } else if (arg == "--merge") {
            o.merge = true;
        } else if (arg == "--games") {
            if (!value() || !parse_number<uint32_t>(v, o.games, 1, max_tournament_games))
                return "--games needs a number of games from 1 to " +
                       std::to_string(max_tournament_games);
            games_given = true;
        } else if (arg == "--years") {
            if (!value() || !parse_number<int32_t>(v, o.years, 1, max_tournament_years))
                return "--years needs a number of years from 1 to " +
                       std::to_string(max_tournament_years);
            years_given = true;
        } else if (arg == "--first-game") {
            if (!value()) return "--first-game needs a game number";
            const auto number = game_number_from(v);
            if (!number)
                return "--first-game: '" + v + "' is not a game number from 1 to 4294967295";
            o.first_game = *number;
        } else if (arg == "--jobs") {
            int jobs = 0;
            if (!value() || !parse_number<int>(v, jobs, 1, 256))
                return "--jobs needs a number of threads from 1 to 256";
            o.jobs = jobs;
        } else if (arg == "--level") {
            const auto level = value() ? level_from_name(v) : std::nullopt;
            if (!level) return "--level needs easy, normal or hard";
            o.level = *level;
        } else if (arg == "--player") {
            // Only the range of a uint8_t is checked here. Whether the group exists is tested in
            // run_tournament, which has a world to look in.
            int g = 0;
            if (!value() || !parse_number<int>(v, g, 0, 255))
                return "--player needs a group number";
            o.player_group = uint8_t(g);
        } else if (arg == "--orders") {
            if (!value() || v.empty()) return "--orders needs an orders file";
            o.orders = v;
        } else if (arg == "--strategy") {
            if (!value() || !is_strategy(v)) return "--strategy needs strike-weakest or idle";
            o.strategy = v;
        } else if (arg == "--shard") {
            // M is read before K because it is K's upper limit: "3/8" sets shards to 8 and then
            // accepts 3, while "9/8" fails. A missing value is treated like a missing slash.
            const size_t slash = value() ? v.find('/') : std::string::npos;
            if (slash == std::string::npos ||
                !parse_number<uint32_t>(v.substr(slash + 1), o.shards, 1, max_tournament_games) ||
                !parse_number<uint32_t>(v.substr(0, slash), o.shard, 1, o.shards))
                return "--shard needs K/M, the K-th of M slices, 1 <= K <= M <= " +
                       std::to_string(max_tournament_games);
        } else if (arg == "--results") {
            if (!value() || v.empty()) return "--results needs a file name";
            o.results = v;
        } else if (arg == "--data") {
            if (!value() || v.empty()) return "--data needs a folder";
            o.data_dir = v;
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else if (o.merge && !arg.starts_with("--")) {
            // Reached only once --merge has been seen; a file name before it is refused as an
            // unknown option.
            o.merge_files.push_back(arg);
        } else {
            return "unknown option '" + arg + "' for a tournament";
        }
    }
    // A merge takes its settings from the files, so a play option would have no effect. It is
    // refused rather than ignored.
    if (o.merge) {
        if (tournament) return "--merge and --tournament are two commands: give one";
        if (!play_options.empty())
            return "--merge takes results files and --results only, not " + play_options.front();
        if (o.merge_files.empty()) return "--merge needs results files";
        return o;
    }
    if (!games_given) return "--tournament needs --games N";
    if (!years_given) return "--tournament needs --years Y";
    // The last game's number must fit in 32 bits: first game 4294967295 passes with 1 game, but
    // with 2 the last would be 4294967296. The sum is taken in 64 bits, as in 32 it would wrap to
    // a small number and pass.
    if (uint64_t(o.first_game) + o.games - 1 > UINT32_MAX)
        return "--first-game and --games run past game 4294967295";
    // A player group and one way of playing it belong together. These three tests leave either no
    // player at all, or a group with exactly one of a strategy and an orders file.
    if (o.player_group && !o.strategy && !o.orders)
        return "--player needs --strategy NAME (or --orders FILE): how the player plays";
    if (!o.player_group && (o.strategy || o.orders))
        return "--strategy and --orders need --player G: the group they lead";
    if (o.strategy && o.orders) return "--strategy and --orders are two players: give one";
    return o;
}

int run_tournament(const TournamentOptions& options, std::ostream& out, std::ostream& err) {
    if (options.merge) return run_merge(options, out, err);
    std::string error;
    ResultsFile file;
    if (options.results && !file.open(*options.results, error))
        return fail(err, "cannot write the results to '" + *options.results + "': " + error, 1);

    // The raster is read once; every game scans it for its own world.
    HeadlessGame probe;
    // The probe plays no day. It supplies the range of groups, the expected map size and the start
    // date for the orders.
    day& today = probe.world.today;
    if (options.player_group) {
        const int g = *options.player_group;
        // The range is tested before the slot so that the index stays within it; a slot inside the
        // range may still be empty.
        if (g < today.first_group || g > today.last_group || !probe.world.groups[size_t(g)])
            return fail(err,
                        "--player: there is no group " + std::to_string(g) + " (groups are " +
                            std::to_string(today.first_group) + " to " +
                            std::to_string(today.last_group) + ")",
                        2);
    }
    today.app_dir();
    const std::string data_dir = options.data_dir.value_or(today.app_path + "/qvs");
    const std::string path = data_dir + "/frontier.tif";
    auto raster = load_grey_raster(path, today.map_width, today.map_height, error);
    if (!raster)
        return fail(err,
                    "cannot read the map raster (" + error +
                        "); without it countries have no positions. Use --data DIR to name "
                        "the folder that holds frontier.tif.",
                    1);
    // The size is put in front of the pixels so that the digest tells shapes apart: 4x2 and 2x4
    // rasters can hold the same eight bytes. This copy must be made before the pixels are moved
    // into the map below.
    std::string sized = std::to_string(raster->width) + "x" + std::to_string(raster->height) + "\n";
    sized.append(raster->pixels.begin(), raster->pixels.end());
    // The games get only a pointer to this map, so it has to outlive play_tournament_games.
    const MapRaster map(raster->width, raster->height, std::move(raster->pixels), {});
    probe.use_map(map);
    // Tested on the probe so that an unfit raster is reported once, before any thread starts.
    if (const std::string fault = map_fault(map, probe.world); !fault.empty())
        return fail(err,
                    "cannot read the map raster (" + path + " " + fault +
                        "; it must be the game's 8-bit grey frontier raster)",
                    1);

    // The orders are read whole, and scheduled from the start every game
    // shares (1 January 2066), before any game is played; one schedule for
    // every game and thread, read only.
    std::shared_ptr<const std::vector<ScheduledOrder>> schedule;
    std::string orders_digest;
    if (options.orders) {
        std::string text;
        if (!read_orders_bytes(*options.orders, text, error))
            return fail(err, "cannot read the orders '" + *options.orders + "': " + error, 1);
        // Taken over the file's raw bytes, so even an edit that leaves the orders the same gives
        // other settings, and such shards do not merge.
        orders_digest = sha256_hex(text.data(), text.size());
        OrdersRead read = read_orders_text(text);
        // Scheduling starts from the probe's date, so the warp has to come first, as it comes
        // before the first day in every game.
        probe.warp();
        // Scheduling is skipped when the text itself has errors. Otherwise it may add its own to
        // the same list, so the one test below covers both steps.
        std::vector<ScheduledOrder> scheduled =
            read.errors.empty() ? schedule_orders(read.orders, probe.world.today, read.errors)
                                : std::vector<ScheduledOrder>{};
        if (!read.errors.empty()) {
            for (const OrdersError& e : read.errors)
                err << "kestrova-sim: " << *options.orders
                    << (e.line ? ":" + std::to_string(e.line) : std::string()) << ": " << e.reason
                    << "\n";
            return fail(err, "the orders of '" + *options.orders + "' are refused; nothing was played",
                        1);
        }
        schedule = std::make_shared<const std::vector<ScheduledOrder>>(std::move(scheduled));
    }

    // These values are recorded with the results and compared in a merge. The shard and the number
    // of threads are left out, because the shards of one tournament differ in them and must still
    // agree here.
    TournamentSettings settings;
    settings.build = build_name();
    settings.orders_digest = orders_digest;
    settings.level = options.level;
    settings.years = options.years;
    settings.first_game = options.first_game;
    settings.games = options.games;
    settings.player_group = options.player_group;
    settings.strategy = options.strategy.value_or("");
    settings.map_digest = sha256_hex(sized.data(), sized.size());

    TournamentPlay play;
    play.map = &map;
    play.level = options.level;
    play.years = options.years;
    play.player_group = options.player_group;
    // The name is copied into the function, and each call makes a new player, so games on
    // different threads do not share one.
    if (options.strategy)
        play.make_player = [name = *options.strategy](uint8_t group, Giver by) {
            return make_strategy(name, group, by);
        };
    // The group and the giver passed in are not used here. Each game gets its own player, and all
    // of them read the one schedule, which the shared pointer keeps alive.
    if (schedule)
        play.make_player = [schedule](uint8_t, Giver) -> std::unique_ptr<ScriptedPlayer> {
            return std::make_unique<OrdersFilePlayer>(schedule);
        };

    const std::vector<uint32_t> games =
        shard_games(options.first_game, options.games, options.shard, options.shards);
    const int jobs = options.jobs.value_or(default_tournament_jobs());
    // A steady clock, because the system's time may be set during a long run. Only the play is
    // timed, not the loading.
    const auto began = std::chrono::steady_clock::now();
    const std::vector<GameResult> results = play_tournament_games(play, games, jobs);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    // Written before the table is printed, so that a failing standard output does not cost the
    // games just played.
    if (options.results && !file.write(results_text(settings, results), error))
        return fail(err, "cannot write the results to '" + *options.results + "': " + error, 1);
    // The table below covers this shard alone, though its first line gives the whole tournament:
    // with 100 games and shard 1/4 it says 100 games, then 25 played.
    if (options.shards > 1)
        out << "Shard " << options.shard << " of " << options.shards << ": " << results.size()
            << " of the tournament's games; merge the shards' results for the whole table.\n";
    out << tournament_table(settings, results);
    out.flush();
    if (!out) return fail(err, "cannot write the table to standard output", 1);
    // The time differs from run to run, so it goes to err and leaves out the same for the same
    // results. The thread count is capped by the number of games, as in play_tournament_games.
    if (!options.quiet) {
        int64_t days = 0;
        for (const GameResult& r : results) days += r.days;
        char line[160];
        std::snprintf(line, sizeof line,
                      "Played %zu games (%.1f game years) in %.1f s on %d threads.\n",
                      results.size(), double(days) / 365, seconds,
                      int(std::min<size_t>(size_t(jobs), std::max<size_t>(games.size(), 1))));
        err << line;
    }
    return 0;
}

int tournament_main(const std::vector<std::string>& args) {
    // Looked for before parsing, so help is printed even when other arguments are wrong.
    if (std::find(args.begin(), args.end(), "--help") != args.end() ||
        std::find(args.begin(), args.end(), "-h") != args.end()) {
        std::cout << tournament_usage();
        std::cout.flush();
        return std::cout ? 0 : fail(std::cerr, "cannot write to standard output", 1);
    }
    const auto parsed = parse_tournament_options(args);
    if (const auto* error = std::get_if<std::string>(&parsed))
        return fail(std::cerr, *error + "\nTry 'kestrova-sim --tournament --help'.", 2);
    return run_tournament(std::get<TournamentOptions>(parsed), std::cout, std::cerr);
}

}  // namespace kestrova
