/*
 * Plays numbered games and turns their outcomes into a text table. play_tournament_games hands the
 * numbers out to threads; play_tournament_game plays each one in a world of its own, and its
 * GameResult goes to the same position as the number. tournament_table then adds the results up
 * per group and calls wilson_interval to show how far each share of wins can be relied on. The
 * threads share the TournamentPlay, the list of numbers, a counter and the results, and write only
 * to the last two. shard_games picks the numbers when a tournament is split over several runs.
 */
#include "app/tournament.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <thread>

#include "app/headless_game.h"
#include "simulation/command.h"
#include "world/country.h"
#include "world/default_world.h"
#include "world/group.h"
#include "world/world.h"

namespace kestrova {

namespace {

std::string iso_date(const Calendar& calendar) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(calendar.year), int(calendar.month),
                  int(calendar.day_of_month));
    return text;
}

// Empty country slots are passed over, so a world without a single country gives true.
bool holds_every_country(const World& world, uint8_t group) {
    const day& today = world.today;
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country* c = world.countries[size_t(i)].get();
        if (c && c->group != group) return false;
    }
    return true;
}

// Takes a fraction, not a percentage: 0.256 gives "25.6 %".
std::string percent(double fraction) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", 100 * fraction);
    return text;
}

// Text wider than its column stays whole and pushes the rest of the row to the right; right() does
// the same.
std::string padded(std::string text, size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

std::string right(const std::string& text, size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

}  // namespace

// game_end_from_name compares with these texts, so a name changed here changes what is read back
// there. The last return serves a value outside the enumerators.
const char* game_end_name(GameEnd end) {
    switch (end) {
        case GameEnd::conquest:
            return "conquest";
        case GameEnd::ideology:
            return "ideology";
        case GameEnd::time:
            return "time";
    }
    return "time";
}

std::optional<GameEnd> game_end_from_name(std::string_view name) {
    for (const GameEnd end : {GameEnd::conquest, GameEnd::ideology, GameEnd::time})
        if (name == game_end_name(end)) return end;
    return std::nullopt;
}

// A level other than 2 and 0 reads as normal, whereas level_from_name refuses an unknown word.
// Both must keep the same pairs of number and word.
const char* level_name(uint8_t level) {
    return level == 2 ? "easy" : level == 0 ? "hard" : "normal";
}

std::optional<uint8_t> level_from_name(std::string_view name) {
    if (name == "easy") return uint8_t(2);
    if (name == "normal") return uint8_t(1);
    if (name == "hard") return uint8_t(0);
    return std::nullopt;
}

GameResult play_tournament_game(const TournamentPlay& play, uint32_t number) {
    auto game = std::make_unique<HeadlessGame>(number);
    World& world = game->world;
    game->use_map(*play.map);
    game->warp();
    // Only the groups' shares at the end are read: no log, no statistics.
    world.today.recording = false;
    // Keeps the first game_end event and ignores later ones. The handler is set before the orders
    // below, so an end they raise is caught too.
    std::optional<Event> end;
    world.today.on_event = [&end](const Event& event, std::string_view) {
        if (event.kind == EventKind::game_end && !end) end = event;
    };

    execute(world, {tournament_player, SetLevel{play.level}});
    std::unique_ptr<ScriptedPlayer> player;
    if (play.player_group) {
        execute(world, {tournament_player, StartAs{*play.player_group}});
        if (play.make_player) player = play.make_player(*play.player_group, tournament_player);
    } else {
        execute(world, {tournament_player, StartWatching{}});
    }
    // A year counts as 365 days, so 100 years are 36500 days. The product is taken in 64 bits so
    // that it cannot overflow.
    const int64_t most = int64_t(play.years) * 365;
    int64_t played = 0;
    // The end is tested before the player's turn, so no orders go to a finished game. A game that
    // ends on its last allowed day still counts as ended below, not as out of time.
    while (played < most && !game->ended()) {
        if (player) player->give_orders(world);
        game->play_day();
        ++played;
    }

    const day& today = world.today;
    GameResult result;
    result.game = number;
    result.days = int32_t(played);
    result.date = iso_date(today);
    // Indexed by group number from 0, so the slots below first_group and the empty ones stay
    // nullopt.
    result.shares.assign(size_t(today.last_group) + 1, std::nullopt);
    int best = -1;
    for (int g = today.first_group; g <= today.last_group; ++g) {
        const Group* group = world.groups[size_t(g)].get();
        if (!group) continue;
        result.shares[size_t(g)] = group->power_share;
        // The strict comparison leaves a tie with the lower index: shares of 40, 40 and 20 in
        // slots 1 to 3 give slot 1.
        if (best < 0 || group->power_share > *result.shares[size_t(best)]) best = g;
    }
    // best is still -1 when no slot holds a group; tournament_table uses the winner as an index,
    // so it must not be negative.
    result.winner = std::max(best, 0);
    result.end = GameEnd::time;
    if (game->ended()) {
        // The end's alert comes with its event; a world in one group's
        // hands is a conquest, any other end the ideologies' peace.
        if (end && holds_every_country(world, end->group)) {
            result.end = GameEnd::conquest;
            result.winner = end->group;
        } else {
            // Also taken when the game ended but no game_end event was caught. The winner stays
            // the group with the largest share.
            result.end = GameEnd::ideology;
        }
    }
    return result;
}

std::vector<GameResult> play_tournament_games(const TournamentPlay& play,
                                              std::span<const uint32_t> games, int jobs) {
    std::vector<GameResult> results(games.size());
    // next++ hands out each index once, so two threads cannot play the same game, and a thread
    // whose games end early simply takes more. Each thread writes to other elements of results,
    // which has its full size already, so no lock is needed.
    std::atomic<size_t> next{0};
    const auto work = [&]() {
        for (size_t i = next++; i < games.size(); i = next++)
            results[i] = play_tournament_game(play, games[i]);
    };
    const size_t threads = std::clamp<size_t>(size_t(std::max(jobs, 1)), 1, games.size());
    if (threads <= 1) {
        work();
        return results;
    }
    std::vector<std::jthread> workers;
    workers.reserve(threads);
    for (size_t t = 0; t < threads; ++t) workers.emplace_back(work);
    // Must come before the return: until they are joined, the workers write to results through the
    // references in work.
    workers.clear();  // joins them
    return results;
}

// With first 1, count 10, k 2 and m 3, i runs through 1, 4 and 7, which gives games 2, 5 and 8.
std::vector<uint32_t> shard_games(uint32_t first, uint32_t count, uint32_t k, uint32_t m) {
    std::vector<uint32_t> games;
    // k > m also catches m = 0, with which the loop below would not advance.
    if (k < 1 || k > m) return games;
    // i has 64 bits because in 32 the step by m could wrap round before reaching count.
    for (uint64_t i = k - 1; i < count; i += m) games.push_back(uint32_t(first + i));
    return games;
}

// 5 successes in 10 trials give a centre of 0.5 and a half width of about 0.263, so 0.237 to
// 0.763. Even 0 in 10 keeps some width: 0 to about 0.278.
Interval wilson_interval(uint64_t successes, uint64_t trials) {
    if (trials == 0) return {};
    const double z = 1.959963984540054;  // the normal quantile of 97.5 %
    const double n = double(trials);
    const double p = double(successes) / n;
    const double z2 = z * z;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    // Rounding can carry an end just past 0 or 1, for example with no successes, where centre and
    // half are equal on paper.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::vector<std::string> default_group_names() {
    auto world = std::make_unique<World>();
    build_default_world(*world);
    std::vector<std::string> names;
    // Starts at 0 rather than first_group, so that a name's position is its group's number.
    for (int g = 0; g <= world->today.last_group; ++g) {
        const Group* group = world->groups[size_t(g)].get();
        names.push_back(group ? group->name : std::string());
    }
    return names;
}

std::string tournament_table(const TournamentSettings& settings,
                             std::span<const GameResult> results) {
    const std::vector<std::string> names = default_group_names();
    // Results may use slots the default world lacks. slots grows to cover each winner and each
    // list of shares, which keeps the indexes into tally within bounds.
    size_t slots = names.size();
    for (const GameResult& r : results)
        slots = std::max({slots, r.shares.size(), size_t(r.winner) + 1});
    const auto name_of = [&](size_t g) {
        const std::string name = g < names.size() ? names[g] : std::string();
        return name.empty() ? "Group " + std::to_string(g) : name;
    };

    struct Tally {
        uint64_t won = 0;
        int64_t won_days = 0;
        double share_sum = 0;
        uint64_t share_count = 0;
    };
    std::vector<Tally> tally(slots);
    uint64_t conquests = 0, ideologies = 0;
    int64_t all_days = 0;
    // Shares are added as floating point in the order of results, so the same digits need the same
    // order.
    for (const GameResult& r : results) {
        Tally& winner = tally[size_t(r.winner)];
        winner.won += 1;
        winner.won_days += r.days;
        all_days += r.days;
        conquests += r.end == GameEnd::conquest;
        ideologies += r.end == GameEnd::ideology;
        for (size_t g = 0; g < r.shares.size(); ++g)
            if (r.shares[g]) {
                tally[g].share_sum += double(*r.shares[g]);
                tally[g].share_count += 1;
            }
    }
    const uint64_t n = results.size();
    const auto years_of = [](double days) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f years", days / 365);
        return std::string(text);
    };

    std::ostringstream out;
    // First game 1 and 100 games give 1 + 100 - 1 = 100; with no games nothing is taken off.
    const uint64_t last = uint64_t(settings.first_game) + settings.games - (settings.games ? 1 : 0);
    out << "Tournament of " << settings.games << " games (numbers " << settings.first_game
        << " to " << last << "), at most " << settings.years << " years each, level "
        << level_name(settings.level) << "; build " << settings.build << ".\n";
    if (settings.player_group) {
        const std::string how = settings.strategy.empty()
                                    ? std::string("giving the orders of a file")
                                    : "playing the strategy " + settings.strategy;
        out << "Group " << int(*settings.player_group) << " (" << name_of(*settings.player_group)
            << ") is led by player 1, " << how << "; the computer leads the others.\n";
    } else {
        out << "The computer leads every group.\n";
    }
    out << "Games played: " << n << "; ended by conquest " << conquests << ", by ideology "
        << ideologies << "; the other " << (n - conquests - ideologies)
        << " went to the largest power share after " << settings.years << " years.\n";
    out << "Mean length: " << (n ? years_of(double(all_days) / double(n)) : std::string("-"))
        << ".\n\n";
    out << padded("Group", 30) << right("Won", 7) << right("Share", 9) << "  "
        << padded("95 % interval", 18) << right("Mean length", 13) << right("Mean share", 12)
        << "\n";
    for (size_t g = 0; g < slots; ++g) {
        const Tally& t = tally[g];
        if (t.share_count == 0 && t.won == 0) continue;
        // The trials are all games played, including those in which this group had no share.
        const Interval interval = wilson_interval(t.won, n);
        const std::string mark =
            settings.player_group && *settings.player_group == g ? " *" : std::string();
        // share_sum adds up percentages while percent() takes a fraction, hence the division by
        // 100: a mean of 25 becomes 0.25 and prints as "25.0 %".
        out << padded(std::to_string(g) + " " + name_of(g) + mark, 30)
            << right(std::to_string(t.won), 7)
            << right(n ? percent(double(t.won) / double(n)) : std::string("-"), 9) << "  "
            << padded(percent(interval.low) + " - " + percent(interval.high), 18)
            << right(t.won ? years_of(double(t.won_days) / double(t.won)) : std::string("-"), 13)
            << right(t.share_count ? percent(t.share_sum / double(t.share_count) / 100)
                                   : std::string("-"),
                     12)
            << "\n";
    }
    if (settings.player_group) {
        const size_t g = *settings.player_group;
        // A player group beyond the tally gets an empty one: no games won.
        const Tally t = g < tally.size() ? tally[g] : Tally{};
        const Interval interval = wilson_interval(t.won, n);
        // A group holding any country has some power: a share above 0.
        uint64_t survived = 0;
        for (const GameResult& r : results)
            survived += g < r.shares.size() && r.shares[g] && *r.shares[g] > 0;
        out << "\nThe scripted player (*, group " << g << ") won " << t.won << " of " << n
            << " games: " << (n ? percent(double(t.won) / double(n)) : std::string("-"))
            << " (95 % interval " << percent(interval.low) << " to " << percent(interval.high)
            << "); its group held a country at the end of " << survived << ".\n";
    }
    return std::move(out).str();
}

}  // namespace kestrova
