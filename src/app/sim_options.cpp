/*
 * Turns the runner's arguments into one SimOptions value or one error text, and holds the help
 * text. The parser walks the arguments once from left to right. The helpers for the event and
 * forecast options see each argument first, then a chain of comparisons matches the other names.
 * The first bad argument ends the walk. Options that exclude each other are compared only after
 * it, so their order on the command line does not matter.
 */
#include "app/sim_options.h"

#include <charconv>
#include <limits>

#include "app/game_options.h"
#include "app/net_options.h"
#include "world/day.h"
#include "world/game_rng.h"

namespace kestrova {

namespace {
// --events FILE; false when it is not an option of the events.
bool parse_events_option(const std::vector<std::string>& args, size_t& i, SimOptions& options,
                         std::string& error) {
    // The result says whether the argument belonged to this option, not whether it was good: a
    // missing file name also returns true, with error filled in.
    if (args[i] != "--events") return false;
    // The count is tested first, so args[i + 1] is read only when it exists.
    if (i + 1 >= args.size() || args[i + 1].empty())
        error = "--events needs a file name, or - for standard output";
    else
        options.events = args[++i];
    // After a good option i stands on the file name, and the caller's ++i then moves to the next
    // option.
    return true;
}

}  // namespace

// The defaults and bounds in this text are typed in by hand. A change to the defaults in
// SimOptions or to a range in the parser has to be repeated here, for example the 365 days. The
// part about the network is appended from net_usage() at each call.
std::string sim_usage() {
    return "Usage: kestrova-sim [options]\n"
           "Plays the default world headless, from 1 January 2066, and reports on it: at the end\n"
           "a summary (the date reached, the end if any, each group's countries and share) on\n"
           "standard output, or on standard error when an output below is written there.\n"
           "\n"
           "  --days N          play N days after the start-up warp (default 365)\n"
           "  --until-end       play until the game ends (at most N days if --days is given)\n"
           "  --player G        group G is led by player 1 (default: the computer leads all)\n"
           "  --level L         easy, normal or hard (default normal)\n"
           "  --speed D         days per clock step, 1 to 100 (default 1)\n"
           "  --seed S          play game number S, 1 to 4294967295 (default 1: the rules' own\n"
           "                    sequence of random numbers)\n"
           "  --data DIR        the data folder (default: qvs next to the program)\n"
           "  --history         print every history entry as it is written, after its date\n"
           "  --dump FILE       after the run write the world as JSON to FILE (- for stdout)\n"
           "  --save FILE       after the run write the game to FILE, to be played on with --load\n"
           "  --load FILE       start from the game saved in FILE instead of the default world;\n"
           "                    --level, --player and --speed, when given, change it\n"
           "  --replay FILE     play the game saved in FILE again from its start, by its record,\n"
           "                    checking every digest and the end state against the save; the\n"
           "                    first day and the fields that differ are named (status 3)\n"
           "  --stats FILE      after the run write the monthly statistics of every group as\n"
           "                    CSV to FILE (- for stdout)\n"
           "  --events FILE     write every event of the run to FILE, one JSON object a line\n"
           "                    (- for stdout)\n"
           "  --orders FILE     start as the desktop's game starts and give the orders of FILE\n"
           "                    (- for stdin) on their days; --player and --level become\n"
           "                    orders given first (see the manual's \"Orders files\")\n"
           "  --export-orders FILE  after the run write the game's record of orders to FILE\n"
           "                    (- for stdout), in the format --orders reads\n"
           "  --forecast FROM TO INFANTRY,TANK,MARINE,AIRFORCE,MISSILE,NUKE\n"
           "                    after the days, forecast that send (countries by name or index)\n"
           "                    on copies of the world and print it as one JSON object\n"
           "  --copies N        the forecast's reseeded copies besides its own (default 8)\n"
           "  --quiet           no summary at the end\n"
           "  --help            show this help\n"
           "\n"
           "Many games at once: kestrova-sim --tournament --games N --years Y [options], and\n"
           "kestrova-sim --merge FILES...; kestrova-sim --tournament --help tells more.\n"
           "\n" +
           net_usage();
}

// The caller tells success from failure by which type the variant holds. --help only sets a flag
// and the walk goes on, so a bad argument after it still gives an error.
std::variant<SimOptions, std::string> parse_sim_options(const std::vector<std::string>& args) {
    SimOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        // A reference into args, which nothing here changes, so it keeps naming the option after
        // value() has moved i on to the option's value.
        const std::string& arg = args[i];
        // Takes the next argument whatever it looks like: "--save --quiet" saves to a file named
        // --quiet. At the end of the list it returns false and leaves both i and out alone.
        const auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        // A variable declared in an if condition lives through the whole else chain, so the
        // forecast branch below uses this same error. It starts empty for each argument.
        if (std::string error; parse_events_option(args, i, options, error)) {
            if (!error.empty()) return error;
        } else if (parse_forecast_option(args, i, options.forecast, options.copies, error)) {
            if (!error.empty()) return error;
        } else if (arg == "--help" || arg == "-h") {
            // Options without a value do not call value(), so the argument after them is read as
            // an option of its own.
            options.help = true;
        } else if (arg == "--until-end") {
            options.until_end = true;
        } else if (arg == "--history") {
            options.history = true;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--days") {
            if (!value(v)) return "--days needs a number of days";
            // Both bounds are included, so 0 days is accepted. "-1", "+5", "10x" and an empty text
            // are refused, and options.days then keeps its old value.
            if (!parse_number<int64_t>(v, options.days, 0, 100000000))
                return "--days: '" + v + "' is not a number of days from 0 to 100000000";
            // The value alone cannot show this, since "--days 365" equals the default. The
            // --replay check below needs to know that the option was given.
            options.days_given = true;
        } else if (arg == "--player") {
            if (!value(v)) return "--player needs a group number";
            int g = 0;
            // Only the range of the number is checked. There is no world here to ask whether such
            // a group exists.
            if (!parse_number<int>(v, g, 0, 255))
                return "--player: '" + v + "' is not a group number";
            options.player_group = g;
        } else if (arg == "--level") {
            if (!value(v)) return "--level needs easy, normal or hard";
            // The words are matched exactly, so "Easy" is refused. The stored figure falls as the
            // game gets harder.
            if (v == "easy")
                options.level = 2;
            else if (v == "normal")
                options.level = 1;
            else if (v == "hard")
                options.level = 0;
            else
                return "--level: '" + v + "' is not easy, normal or hard";
            options.level_given = true;
        } else if (arg == "--speed") {
            if (!value(v)) return "--speed needs a number of days per step";
            // The clock's own bounds: the speed is set by an order, as the
            // speed dialog sets it.
            options.speed_given = true;
            // The clock counts the days beyond the first of a step, so a speed of 1 means 0 extra
            // days and the highest speed is the clock's maximum plus one.
            if (!parse_number<int>(v, options.speed, 1, ClockSettings::max_extra_days_per_step + 1))
                return "--speed: '" + v + "' is not a number of days from 1 to " +
                       std::to_string(ClockSettings::max_extra_days_per_step + 1);
        } else if (arg == "--seed") {
            if (!value(v)) return "--seed needs a number";
            // The same text goes to the refusal, which words the error. Without --seed the
            // optional stays empty, so a default game can be told from one whose number was given
            // as 1.
            const auto number = game_number_from(v);
            if (!number) return game_number_refusal(v);
            options.seed = *number;
        } else if (arg == "--data") {
            // The order matters: v is empty until value() has filled it. An empty argument, such
            // as a quoted shell variable that is not set, is refused like a missing one.
            if (!value(v) || v.empty()) return "--data needs a folder";
            options.data_dir = v;
        } else if (arg == "--dump") {
            // A lone "-" is kept as plain text here; it gets its meaning where the output is
            // opened.
            if (!value(v) || v.empty()) return "--dump needs a file name, or - for standard output";
            options.dump = v;
        } else if (arg == "--save") {
            if (!value(v) || v.empty()) return "--save needs a file name";
            options.save = v;
        } else if (arg == "--stats") {
            if (!value(v) || v.empty())
                return "--stats needs a file name, or - for standard output";
            options.stats = v;
        } else if (arg == "--orders") {
            if (!value(v) || v.empty())
                return "--orders needs a file name, or - for standard input";
            options.orders = v;
        } else if (arg == "--export-orders") {
            if (!value(v) || v.empty())
                return "--export-orders needs a file name, or - for standard output";
            options.export_orders = v;
        } else if (arg == "--replay") {
            if (!value(v) || v.empty()) return "--replay needs a file name";
            options.replay = v;
        } else if (arg == "--load") {
            if (!value(v) || v.empty()) return "--load needs a file name";
            options.load = v;
        } else {
            // Arguments without dashes end here too, since no option stands for a bare file name.
            return "unknown option '" + arg + "'";
        }
    }
    // A new option that changes how a game is played has to be added to this table. Options that
    // only choose what is reported, such as --stats or --history, are left out and stay allowed.
    if (options.replay) {
        // The record says how the game was played.
        const std::vector<std::pair<bool, const char*>> settings = {
            {options.load.has_value(), "--load"},
            {options.save.has_value(), "--save"},
            {options.days_given, "--days"},
            {options.until_end, "--until-end"},
            {options.player_group.has_value(), "--player"},
            {options.level_given, "--level"},
            {options.speed_given, "--speed"},
            {options.seed.has_value(), "--seed"},
            {options.orders.has_value(), "--orders"},
        };
        // The conflict named is the first in the table, not the first typed: with "--seed 3 --days
        // 10" the message speaks of --days.
        for (const auto& [given, name] : settings)
            if (given)
                return std::string(name) +
                       " cannot be used with --replay: the record plays the game as it was";
    }
    // Presence is what counts, so even "--seed 1" is refused. --player, --level and --speed remain
    // allowed with --load.
    if (options.load && options.seed)
        return "--seed cannot be used with --load: the saved game holds its random numbers";
    // Testing the flag rather than the speed refuses "--speed 1" as well, although that equals the
    // default.
    if (options.orders && options.speed_given)
        return "--speed cannot be used with --orders: the file's set_speed orders set the clock, "
               "and its days are played one at a time";
    return options;
}

}  // namespace kestrova
