/*
 * Turns the command line of a network game into a NetOptions, or into the text of the first fault
 * found. One pass over the arguments matches each option, takes its value where it has one, and
 * checks its range on the spot. Rules that join several options, such as --save-at needing --save,
 * are checked only after the pass, so the options may come in any order. A caller can ask
 * is_net_run() first whether these options apply at all.
 */
#include "app/net_options.h"

#include <charconv>
#include <sstream>

#include "app/game_options.h"
#include "app/sim_options.h"
#include "world/game_rng.h"

namespace kestrova {

namespace {

// "2,5,7": numbers from low to high, at most max of them.
bool number_list(const std::string& text, std::vector<uint8_t>& out, int low, int high,
                 size_t max) {
    // Each piece between commas must parse within low and high, and both bounds must fit a byte,
    // as the number is stored in one. "2,5,7" gives three entries; a comma at the very end adds
    // none, because getline finds nothing after it. Repeated numbers are kept.
    std::istringstream in(text);
    std::string item;
    out.clear();
    while (std::getline(in, item, ',')) {
        int v = 0;
        // The count is tested before the push, so with max 8 a ninth number refuses the whole
        // list. The numbers read so far stay in out, which callers must not use after a false.
        if (!parse_number(item, v, low, high) || out.size() >= max) return false;
        out.push_back(uint8_t(v));
    }
    // Empty text never enters the loop and is refused here.
    return !out.empty();
}
}  // namespace

bool is_net_run(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (a == "--host" || a == "--join") return true;
    return false;
}

std::string net_usage() {
    return "Network game:\n"
           "  kestrova-sim --host PORT --seats G1,G2,... [options]\n"
           "  kestrova-sim --join HOST:PORT --name NAME [options]\n"
           "The host plays the world and hands group Gk to the k-th player to join; the game\n"
           "starts once every seat is taken. Port 0 takes a free port, printed as\n"
           "'hosting on port N'.\n"
           "  --days N            host: the game lasts N days (default 365)\n"
           "  --seed S            host: game number S\n"
           "  --speed D           host: days per clock step (default 1)\n"
           "  --step-ms MS        host: wall time of a step (default 0: as fast as all play)\n"
           "  --window D          host: days it plays ahead of its slowest player (default 64)\n"
           "  --clock-players L   host: players who may pause and set speed and level:\n"
           "                      all (default), none, or a list such as 1,3\n"
           "  --bind ADDRESS      host: the address to listen on (default all)\n"
           "  --port-file FILE    host: write the port it listens on to FILE\n"
           "  --record FILE       host: write every order it stamped to FILE at the end\n"
           "  --load FILE         host: host the game saved in FILE (a player's save when\n"
           "                      the host dropped) instead of a new one; a network\n"
           "                      game's save keeps its seats, each for the player who\n"
           "                      shows its token, and its speed, window and clock\n"
           "                      players, unless given; --seats hands them out anew\n"
           "  --free-seats L      host: the saved seats (players, as 2,3, or all) that a\n"
           "                      player without its token may take\n"
           "  --save-at DAY       host: save the game to --save FILE at the end of\n"
           "                      day_count DAY, and play on\n"
           "  --name NAME         player: the name the others see\n"
           "  --group G           player: the group asked for (default: the next seat)\n"
           "  --orders FILE       player: give the orders of FILE, each on its day\n"
           "  --token FILE        player: keep the seat's token in FILE (only its owner\n"
           "                      may read it); given again, it takes the seat back after\n"
           "                      a drop or in the game saved and hosted again\n"
           "  --drop-at DAY       player: leave the game at day_count DAY (a test of rejoins)\n"
           "  --password-file F   the game's password, the first line of F (never sent)\n"
           "  --dump FILE         at the end write the world as JSON to FILE\n"
           "  --history FILE      write every history entry of the game to FILE\n"
           "  --save FILE         at the end (or when the host drops) save the game to FILE\n"
           "  --out DIR           where a divergence's saves and dumps go (default .)\n"
           "  --data DIR          the data folder\n"
           "  --quiet             no report of the game's progress\n";
}

// Host and player options are all accepted on either side; only the checks after the loop look at
// which side was asked for. When an option is given twice, the later value replaces the earlier
// one, save for --free-seats, which adds up.
std::variant<NetOptions, std::string> parse_net_options(const std::vector<std::string>& args) {
    NetOptions o;
    bool host = false, join = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string v;
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. A missing or empty argument gives the error text instead. arg
        // refers to the element itself, so it still names the option after i has moved.
        const auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return std::string(arg) + " needs " + what;
            v = args[++i];
            return std::nullopt;
        };
        // For options whose value is a path: any text that is not empty is taken as it stands, and
        // whether the file can be used is not looked at here.
        const auto file = [&](std::optional<std::string>& out) -> std::optional<std::string> {
            if (auto e = value("a file name")) return e;
            out = v;
            return std::nullopt;
        };
        // Empty means that the option is sound. The branches assign value()'s result to e inside
        // the condition, so v is parsed only once a value was really taken.
        std::optional<std::string> e;
        if (arg == "--host") {
            host = true;
            // 0 is allowed here, as the system then picks a free port; --join refuses it, since a
            // player must name the port it connects to.
            if (!(e = value("a port number")) && !parse_number<uint16_t>(v, o.port, 0, 65535))
                e = "--host: '" + v + "' is not a port number from 0 to 65535";
        } else if (arg == "--join") {
            join = true;
            if (!(e = value("HOST:PORT"))) {
                // The last colon parts the port from the address, so an address with colons of its
                // own still works: "::1:4000" gives "::1" and 4000. A colon in first place means
                // that there is no host name.
                const size_t colon = v.rfind(':');
                if (colon == std::string::npos || colon == 0 ||
                    !parse_number<uint16_t>(v.substr(colon + 1), o.port, 1, 65535))
                    e = "--join: '" + v + "' is not HOST:PORT";
                else
                    o.address = v.substr(0, colon);
            }
        } else if (arg == "--seats") {
            // Any byte passes as a group number here; whether the game has such a group is found
            // out when it is hosted.
            if (!(e = value("a list of groups")) && !number_list(v, o.seats, 0, 255, 8))
                e = "--seats: '" + v + "' is not a list of one to eight group numbers";
        } else if (arg == "--days") {
            if (!(e = value("a number of days")) && !parse_number<int64_t>(v, o.days, 1, 100000000))
                e = "--days: '" + v + "' is not a number of days from 1 to 100000000";
        } else if (arg == "--seed") {
            if (!(e = value("a number"))) {
                const auto n = game_number_from(v);
                if (!n) e = game_number_refusal(v);
                // Set even when the number was refused; e then ends the parse and o is thrown
                // away.
                o.seed = n;
            }
        } else if (arg == "--speed") {
            o.speed_given = true;
            if (!(e = value("a number of days")) && !parse_number<int>(v, o.speed, 1, 100))
                e = "--speed: '" + v + "' is not a number of days from 1 to 100";
        } else if (arg == "--step-ms") {
            if (!(e = value("milliseconds")) && !parse_number<int>(v, o.step_ms, 0, 60000))
                e = "--step-ms: '" + v + "' is not 0 to 60000 milliseconds";
        } else if (arg == "--window") {
            // Noted before the value is checked, which does no harm: a bad value returns the error
            // and not o.
            o.window_given = true;
            if (!(e = value("a number of days")) && !parse_number<int>(v, o.window_days, 1, 3650))
                e = "--window: '" + v + "' is not a number of days from 1 to 3650";
        } else if (arg == "--clock-players") {
            o.clock_players_given = true;
            if (!(e = value("all, none or a list of players"))) {
                std::vector<uint8_t> list;
                if (v == "all")
                    o.clock_players = 0x1FE;
                else if (v == "none")
                    o.clock_players = 0;
                else if (number_list(v, list, 1, 8, 8)) {
                    // The default has every player's bit set, so it is cleared before the listed
                    // ones go in. Bit p stands for player p and bit 0 is unused: "1,3" gives 2 | 8
                    // = 10, and all eight players give 0x1FE.
                    o.clock_players = 0;
                    for (const uint8_t p : list) o.clock_players |= uint16_t(1u << p);
                } else
                    e = "--clock-players: '" + v + "' is not all, none or a list of players 1 to 8";
            }
        } else if (arg == "--free-seats") {
            std::vector<uint8_t> list;
            // An error from value() stops the chain in this empty branch, so that a missing value
            // is not also reported as a bad list.
            if ((e = value("all or a list of players"))) {
            } else if (v == "all") {
                o.free_seats = 0x1FE;
            } else if (number_list(v, list, 1, 8, 8)) {
                // The bits start at 0, so nothing needs clearing: "2,3" gives 4 | 8 = 12.
                for (const uint8_t p : list) o.free_seats |= uint16_t(1u << p);
            } else {
                e = "--free-seats: '" + v + "' is not all or a list of players 1 to 8";
            }
        } else if (arg == "--save-at") {
            int32_t d = 0;
            // The top value is left out so that the day after still fits in an int32_t.
            if (!(e = value("a day count")) && !parse_number<int32_t>(v, d, 0, INT32_MAX - 1))
                e = "--save-at: '" + v + "' is not a day count";
            o.save_at = d;
        } else if (arg == "--bind") {
            if (!(e = value("an address"))) o.bind = v;
        } else if (arg == "--name") {
            if (!(e = value("a name"))) o.name = v;
        } else if (arg == "--group") {
            int g = 0;
            // 255 is kept back, because NetOptions uses it for no group asked for.
            if (!(e = value("a group number")) && !parse_number<int>(v, g, 0, 254))
                e = "--group: '" + v + "' is not a group number";
            o.group = uint8_t(g);
        } else if (arg == "--drop-at" || arg == "--test-diverge") {
            int32_t d = 0;
            if (!(e = value("a day count")) && !parse_number<int32_t>(v, d, 0, INT32_MAX - 1))
                e = arg + ": '" + v + "' is not a day count";
            (arg == "--drop-at" ? o.drop_at : o.test_diverge) = d;
        } else if (arg == "--as-version") {
            if (!(e = value("a version"))) o.as_version = v;
        } else if (arg == "--port-file") {
            e = file(o.port_file);
        } else if (arg == "--load") {
            e = file(o.load);
        } else if (arg == "--record") {
            e = file(o.record);
        } else if (arg == "--orders") {
            e = file(o.orders);
        } else if (arg == "--token") {
            e = file(o.token);
        } else if (arg == "--password-file") {
            e = file(o.password_file);
        } else if (arg == "--dump") {
            e = file(o.dump);
        } else if (arg == "--history") {
            e = file(o.history);
        } else if (arg == "--save") {
            e = file(o.save);
        } else if (arg == "--out") {
            e = file(o.out_dir);
        } else if (arg == "--data") {
            e = file(o.data_dir);
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else {
            e = "unknown option '" + arg + "' for a network game";
        }
        // The first fault ends the parse; later arguments are not looked at.
        if (e) return *e;
    }
    // Equal means both or neither was given, and each is refused.
    if (host == join) return std::string("give either --host PORT or --join HOST:PORT");
    o.host = host;
    // A loaded game may bring its own seats, so --seats is needed only for a new one.
    if (host && o.seats.empty() && !o.load)
        return std::string("--host needs --seats: the groups to hand out");
    if (o.save_at && !o.save) return std::string("--save-at needs --save: the file to save to");
    if (join && o.name.empty()) return std::string("--join needs --name");
    // A seed chooses a new game, while --load takes up one that already exists.
    if (o.load && o.seed) return std::string("--seed cannot be used with --load");
    return o;
}

}  // namespace kestrova
