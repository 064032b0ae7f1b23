/*
 * Turns the outcome of one simulated game into a line of JSON and back, and joins many such lines
 * into one checked set. result_json writes a line; parse_result_line reads it, taking each field
 * through Fields and then testing the fields against one another. merge_result_files feeds lines
 * to that parser, holds them to the settings of the first line accepted, and looks for repeated
 * and absent games. Faults are gathered as messages and not thrown, so a caller must look at
 * errors before using the results. Writer and parser must change together, since an unknown field
 * is refused.
 */
#include "app/tournament_results.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include "app/scripted_player.h"
#include "platform/build_version.h"

namespace kestrova {

namespace {

// Our own strings are short ASCII; anything else is escaped.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        // The cast keeps a byte such as 0xE9 at 233 where char is signed. A negative value would
        // print as eight hex digits, and the buffer has room for the six characters of one escape
        // and the closing null.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c >= 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(c));
            out += escape;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// The shortest text of a share that reads back to the same float, also
// through a reader that reads every number as a double.
std::string share_text(float value) {
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double back = 0;
    std::from_chars(buffer, end, back);
    // A reader that parses to double and then narrows to float rounds twice, which can land on a
    // neighbouring float. In that case the digits of the double are written instead: longer, but
    // they narrow back to value.
    if (float(back) != value) end = std::to_chars(buffer, buffer + sizeof buffer, double(value)).ptr;
    return std::string(buffer, end);
}

// An unused setting is an empty string in memory and null in the file; Fields::text turns the null
// back into an empty string.
std::string or_null(const std::string& text) {
    return text.empty() ? "null" : quoted(text);
}

// Upper-case digits are refused because digests are later compared as plain strings, where the
// same digest in another case would count as a different file.
bool is_hex_digest(const QString& text) {
    if (text.size() != 64) return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

bool is_iso_date(const QString& text) {
    // YYYY...-MM-DD: the year may grow past four digits in a long game.
    if (text.size() < 10 || text.size() > 16) return false;
    // The last six characters are -MM-DD and the rest is the year. For 2166-01-01 that gives 4
    // year digits, dashes at 4 and 7, the month from 5 and the day from 8; the longest text, 16
    // characters, has a 10-digit year.
    const qsizetype year_digits = text.size() - 6;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool dash = i == year_digits || i == year_digits + 3;
        if (dash ? text[i] != u'-' : !text[i].isDigit()) return false;
    }
    const int month = text.mid(year_digits + 1, 2).toInt();
    const int day = text.mid(year_digits + 4, 2).toInt();
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// One line's fields, each checked as it is taken.
class Fields {
public:
    explicit Fields(const QJsonObject& object) : object_(object) {}

    bool integer(const char* key, int64_t low, int64_t high, int64_t& out) {
        const QJsonValue v = take(key);
        if (!v.isDouble()) return fail(key, "is not a number");
        const double d = v.toDouble();
        // The range is tested on the double, before the cast, because converting something like
        // 1e300 to int64_t is undefined. The floor test refuses fractions such as 1.5.
        if (d != std::floor(d) || d < double(low) || d > double(high))
            return fail(key, "is not a whole number from " + std::to_string(low) + " to " +
                                 std::to_string(high));
        out = int64_t(d);
        return true;
    }
    bool optional_integer(const char* key, int64_t low, int64_t high, std::optional<int64_t>& out) {
        if (object_.contains(key) && object_.value(key).isNull()) {
            // Taken for its side effect: the key has to be in taken_, or nothing_else() would
            // refuse it. An absent key does not come this way; it goes on to integer(), which
            // refuses it, so the field must be present even when unused.
            take(key);
            out.reset();
            return true;
        }
        int64_t value = 0;
        if (!integer(key, low, high, value)) return false;
        out = value;
        return true;
    }
    // With nullable set, null and "" both leave out empty, and the caller cannot tell them apart.
    bool text(const char* key, bool nullable, QString& out) {
        const QJsonValue v = take(key);
        if (nullable && v.isNull()) {
            out.clear();
            return true;
        }
        if (!v.isString()) return fail(key, nullable ? "is neither a string nor null" : "is not a string");
        out = v.toString();
        return true;
    }
    bool array(const char* key, QJsonArray& out) {
        const QJsonValue v = take(key);
        if (!v.isArray()) return fail(key, "is not a list");
        out = v.toArray();
        return true;
    }
    // After every field was taken: a field nobody knows is refused.
    bool nothing_else() {
        for (auto it = object_.begin(); it != object_.end(); ++it)
            if (!taken_.count(it.key().toStdString()))
                return fail(it.key().toStdString().c_str(), "is not a field of a result");
        return true;
    }
    // Keeps the first reason given and returns false, so that a check can fail in one return
    // statement.
    bool fail(const char* key, const std::string& why) {
        if (error.empty()) error = std::string("\"") + key + "\" " + why;
        return false;
    }

    std::string error;

private:
    // Notes the key as known even when it is absent. An absent key yields Undefined, which is no
    // number, string, list or null, so the caller's check of the kind refuses it.
    QJsonValue take(const char* key) {
        taken_.insert(key);
        if (!object_.contains(key)) return QJsonValue(QJsonValue::Undefined);
        return object_.value(key);
    }

    // Held by reference: the object must outlive this reader.
    const QJsonObject& object_;
    std::set<std::string> taken_;
};

// The setting named by a mismatch between two lines, "" when they agree.
std::string differing_setting(const TournamentSettings& a, const TournamentSettings& b) {
    const auto player = [](const TournamentSettings& s) {
        return s.player_group ? std::to_string(*s.player_group) : std::string("none");
    };
    const auto or_none = [](const std::string& s) { return s.empty() ? std::string("none") : s; };
    // Here a is the first line accepted and b the line now read. Each text returned stops inside
    // an open bracket, which merge_result_files closes with the place of the first line: "the
    // years (50 here, 100 at a.json:1); results of other settings are not merged".
    if (a.build != b.build) return "the build (" + b.build + " here, " + a.build;
    if (a.level != b.level)
        return std::string("the level (") + level_name(b.level) + " here, " + level_name(a.level);
    if (a.years != b.years)
        return "the years (" + std::to_string(b.years) + " here, " + std::to_string(a.years);
    // The two numbers are compared as one setting, since together they fix which games belong to
    // the tournament.
    if (a.first_game != b.first_game || a.games != b.games)
        return "the games (" + std::to_string(b.games) + " from " + std::to_string(b.first_game) +
               " here, " + std::to_string(a.games) + " from " + std::to_string(a.first_game);
    if (a.player_group != b.player_group)
        return "the player's group (" + player(b) + " here, " + player(a);
    if (a.strategy != b.strategy)
        return "the strategy (" + or_none(b.strategy) + " here, " + or_none(a.strategy);
    if (a.orders_digest != b.orders_digest)
        return "the orders file (" + or_none(b.orders_digest) + " here, " +
               or_none(a.orders_digest);
    if (a.map_digest != b.map_digest)
        return "the map raster (" + b.map_digest + " here, " + a.map_digest;
    return {};
}

}  // namespace

std::string result_json(const TournamentSettings& s, const GameResult& r) {
    // "game" has to stay the first field, with no space around it: replaceable_by_results knows a
    // results file by these opening characters.
    std::string out = "{\"game\":" + std::to_string(r.game);
    out += ",\"build\":" + quoted(s.build);
    out += std::string(",\"level\":\"") + level_name(s.level) + "\"";
    out += ",\"years\":" + std::to_string(s.years);
    out += ",\"first_game\":" + std::to_string(s.first_game);
    out += ",\"games\":" + std::to_string(s.games);
    out += ",\"player\":" + (s.player_group ? std::to_string(*s.player_group) : "null");
    out += ",\"strategy\":" + or_null(s.strategy);
    out += ",\"orders_sha256\":" + or_null(s.orders_digest);
    out += ",\"map_sha256\":" + quoted(s.map_digest);
    out += ",\"winner\":" + std::to_string(r.winner);
    out += std::string(",\"end\":\"") + game_end_name(r.end) + "\"";
    out += ",\"days\":" + std::to_string(r.days);
    out += ",\"date\":" + quoted(r.date);
    out += ",\"shares\":[";
    // An entry's position is its group's slot, so an empty slot is written as null and not left
    // out; otherwise winner would point at another group.
    for (size_t g = 0; g < r.shares.size(); ++g) {
        if (g) out += ",";
        out += r.shares[g] ? share_text(*r.shares[g]) : "null";
    }
    return out + "]}";
}

bool replaceable_by_results(std::string_view start) {
    // The caller must pass at least the first eight characters of a file that is not empty, since
    // a shorter start does not match.
    return start.empty() || start.starts_with("{\"game\":");
}

bool parse_result_line(std::string_view line, TournamentSettings& s, GameResult& r,
                       std::string& error) {
    if (line.size() > max_result_line) {
        error = "longer than " + std::to_string(max_result_line) + " bytes";
        return false;
    }
    QJsonParseError parse{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(line.data(), qsizetype(line.size())), &parse);
    if (parse.error != QJsonParseError::NoError) {
        error = "not JSON: " + parse.errorString().toStdString() + " at byte " +
                std::to_string(parse.offset + 1);
        return false;
    }
    if (!document.isObject()) {
        error = "not a JSON object";
        return false;
    }
    const QJsonObject object = document.object();
    Fields f(object);
    int64_t game = 0, years = 0, first = 0, games = 0, winner = 0, days = 0;
    std::optional<int64_t> player;
    QString build, level, strategy, orders, map, end, date;
    QJsonArray shares;
    // The chain stops at the first field that fails, so the values may be used only when read is
    // true. years comes before days because it sets the upper bound there: 2 years allow at most
    // 730 days. nothing_else() comes last, once the known keys have been taken.
    const bool read =
        f.integer("game", 1, UINT32_MAX, game) && f.text("build", false, build) &&
        f.text("level", false, level) && f.integer("years", 1, max_tournament_years, years) &&
        f.integer("first_game", 1, UINT32_MAX, first) &&
        f.integer("games", 1, max_tournament_games, games) &&
        f.optional_integer("player", 0, 255, player) && f.text("strategy", true, strategy) &&
        f.text("orders_sha256", true, orders) && f.text("map_sha256", false, map) &&
        f.integer("winner", 0, 255, winner) && f.text("end", false, end) &&
        f.integer("days", 0, years * 365, days) && f.text("date", false, date) &&
        f.array("shares", shares) && f.nothing_else();
    const auto refuse = [&](const std::string& why) {
        error = why;
        return false;
    };
    if (!read) return refuse(f.error);

    if (build.isEmpty() || build.size() > 200) return refuse("\"build\" is not a build's name");
    const auto level_value = level_from_name(level.toStdString());
    if (!level_value) return refuse("\"level\" is not easy, normal or hard");
    // Summed in 64 bits, so the test itself cannot wrap. A first game of 4294967295 with 1 game
    // passes; with 2 games the last would be 4294967296, which no uint32_t holds.
    if (first + games - 1 > int64_t(UINT32_MAX))
        return refuse("\"first_game\" and \"games\" run past game 4294967295");
    if (game < first || game >= first + games)
        return refuse("\"game\" " + std::to_string(game) + " is not one of the tournament's games " +
                      std::to_string(first) + " to " + std::to_string(first + games - 1));
    if (!strategy.isEmpty() && !is_strategy(strategy.toStdString()))
        return refuse("\"strategy\" names no strategy of this build");
    if (!orders.isEmpty() && !is_hex_digest(orders))
        return refuse("\"orders_sha256\" is not 64 lower-case hex digits");
    // Together with the next check this leaves three forms: no player and neither source of
    // orders, a player with a strategy, or a player with an orders file.
    if (!player && (!strategy.isEmpty() || !orders.isEmpty()))
        return refuse("a strategy or an orders file without a player's group");
    // Equal emptiness means both are given or both are lacking, and either is refused.
    if (player && strategy.isEmpty() == orders.isEmpty())
        return refuse("a player's group needs either a strategy or an orders file");
    if (!is_hex_digest(map)) return refuse("\"map_sha256\" is not 64 lower-case hex digits");
    const auto end_value = game_end_from_name(end.toStdString());
    if (!end_value) return refuse("\"end\" is not conquest, ideology or time");
    // A game ended by conquest or ideology may stop on an earlier day; here the day count must
    // match exactly, with 365 days to each year.
    if (*end_value == GameEnd::time && days != years * 365)
        return refuse("a game scored at the end of its years must last them all");
    if (!is_iso_date(date)) return refuse("\"date\" is not a date YYYY-MM-DD");
    if (shares.isEmpty() || shares.size() > 256)
        return refuse("\"shares\" must hold 1 to 256 entries");

    // From here on r is being filled, so a refusal below can leave it with some shares in it. s
    // stays untouched until the last check has passed.
    r = GameResult{};
    for (qsizetype g = 0; g < shares.size(); ++g) {
        const QJsonValue v = shares[g];
        if (v.isNull()) {
            r.shares.emplace_back();
            continue;
        }
        if (!v.isDouble() || !(v.toDouble() >= 0 && v.toDouble() <= 100))
            return refuse("\"shares\" entry " + std::to_string(g) +
                          " is neither a share from 0 to 100 nor null");
        r.shares.emplace_back(float(v.toDouble()));
    }
    // The size is compared first, so that the index is within the list when the entry is read. A
    // winner whose slot is null is refused too.
    if (winner >= int64_t(r.shares.size()) || !r.shares[size_t(winner)])
        return refuse("\"winner\" names no group of the shares");

    s = TournamentSettings{};
    s.build = build.toStdString();
    s.level = *level_value;
    s.years = int32_t(years);
    // The narrowing casts here and below lose nothing, because integer() has already held each
    // value to bounds that fit its type.
    s.first_game = uint32_t(first);
    s.games = uint32_t(games);
    if (player) s.player_group = uint8_t(*player);
    s.strategy = strategy.toStdString();
    s.orders_digest = orders.toStdString();
    s.map_digest = map.toStdString();
    r.game = uint32_t(game);
    r.winner = int(winner);
    r.end = *end_value;
    r.days = int32_t(days);
    r.date = date.toStdString();
    return true;
}

// Goes on after a fault so that one run can report many. The results accepted before and after a
// fault stay in the returned value, sorted, so a filled list alone does not mean success; empty
// errors does.
MergedResults merge_result_files(const std::vector<std::string>& paths) {
    MergedResults merged;
    constexpr size_t most_errors = 50;
    size_t more_errors = 0;
    // Holds the list to 50 messages and counts the rest: 53 faults give 50 messages and a last
    // one, "and 3 more faults".
    const auto report = [&](const std::string& message) {
        if (merged.errors.size() < most_errors)
            merged.errors.push_back(message);
        else
            ++more_errors;
    };
    std::optional<std::string> reference;  // where the settings were first read
    std::map<uint32_t, std::string> seen;  // game -> file:line
    bool too_many = false;

    for (const std::string& path : paths) {
        struct stat info {};
        // Checked before opening, since opening a named pipe could block for want of a writer.
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            report(path + ": not a regular file that can be read");
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            report(path + ": cannot be read");
            continue;
        }
        std::string line;
        uint64_t number = 0;
        bool long_line = false;
        // Judges the line now held in line and long_line. The reading loop clears both after each
        // newline; number starts again with each path, while reference and seen carry on across
        // files.
        const auto take_line = [&]() {
            ++number;
            const std::string where = path + ":" + std::to_string(number);
            // Comes before parsing, because line holds just the beginning of a line that ran past
            // its bound.
            if (long_line) {
                report(where + ": longer than " + std::to_string(max_result_line) + " bytes");
                return;
            }
            if (line.empty()) {
                report(where + ": an empty line");
                return;
            }
            TournamentSettings settings;
            GameResult result;
            std::string why;
            if (!parse_result_line(line, settings, result, why)) {
                report(where + ": " + why);
                return;
            }
            // The first line that parses, in whichever file, sets the standard for the rest. If
            // that line is the odd one out, the others are the ones reported.
            if (!reference) {
                reference = where;
                merged.settings = settings;
            } else if (const std::string d = differing_setting(merged.settings, settings);
                       !d.empty()) {
                report(where + ": " + d + " at " + *reference +
                       "); results of other settings are not merged");
                return;
            }
            if (const auto found = seen.find(result.game); found != seen.end()) {
                report(where + ": game " + std::to_string(result.game) + " again (first at " +
                       found->second + ")");
                return;
            }
            if (merged.results.size() >= max_tournament_games) {
                too_many = true;
                return;
            }
            seen.emplace(result.game, where);
            merged.results.push_back(std::move(result));
        };
        // Read a block at a time, so that a line is never held past its bound.
        char block[65536];
        // The last block is usually short: read() then reports failure although gcount() bytes
        // have arrived, so the count has to be tested as well or the end of the file would be
        // lost.
        while (in.read(block, sizeof block) || in.gcount() > 0) {
            const size_t got = size_t(in.gcount());
            for (size_t k = 0; k < got; ++k) {
                if (block[k] == '\n') {
                    take_line();
                    line.clear();
                    long_line = false;
                } else if (line.size() < max_result_line) {
                    // A line of exactly 16384 bytes is kept whole. One byte more sets long_line,
                    // and the rest is dropped up to the newline, so memory stays bounded and the
                    // next line is still read from its start.
                    line += block[k];
                } else {
                    long_line = true;
                }
            }
        }
        if (in.bad()) report(path + ": a read failed after line " + std::to_string(number));
        // Takes a last line that has no newline. After a closing newline both are clear, so no
        // empty line is reported.
        if (!line.empty() || long_line) take_line();
    }
    if (too_many)
        report("more than " + std::to_string(max_tournament_games) +
               " results: a tournament has at most that many games");
    // Reached with no paths, or when the files hold no bytes at all.
    if (!reference && merged.errors.empty()) report("no results to merge");
    // Absent games are looked for only when nothing else failed, since the game of a refused line
    // would be reported a second time as missing.
    if (reference && merged.errors.empty()) {
        std::vector<uint32_t> missing;
        size_t missing_count = 0;
        // Walks the sorted map beside the range of games. The parser has held each game to its
        // tournament's range and the settings agree, so the map has no key outside the range on
        // which the walk could stick. With games 1 to 5 and 1, 2 and 4 seen, 3 and 5 are missing.
        auto at = seen.begin();
        // Counted in 64 bits: a range that ends at game 4294967295 has its limit one above, where
        // a uint32_t would wrap to 0.
        for (uint64_t g = merged.settings.first_game;
             g < uint64_t(merged.settings.first_game) + merged.settings.games; ++g) {
            if (at != seen.end() && at->first == g) {
                ++at;
                continue;
            }
            ++missing_count;
            if (missing.size() < 10) missing.push_back(uint32_t(g));
        }
        if (missing_count) {
            std::string list;
            for (const uint32_t g : missing) list += (list.empty() ? "" : ", ") + std::to_string(g);
            if (missing_count > missing.size()) list += ", ...";
            report(std::to_string(missing_count) + " of the tournament's " +
                   std::to_string(merged.settings.games) + " games are missing: " + list);
        }
    }
    // Added directly, because report() would merely count it once the list is full.
    if (more_errors) merged.errors.push_back("and " + std::to_string(more_errors) + " more faults");
    std::sort(merged.results.begin(), merged.results.end(),
              [](const GameResult& a, const GameResult& b) { return a.game < b.game; });
    return merged;
}

std::string sha256_hex(const void* data, size_t size) {
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(static_cast<const char*>(data), qsizetype(size)),
        QCryptographicHash::Sha256);
    // toHex() gives lower-case digits, the form is_hex_digest accepts.
    return digest.toHex().toStdString();
}

std::string build_name() {
    const std::string version = build_version().toStdString();
    const std::string commit = build_commit().toStdString();
    return commit.empty() ? version : version + " (" + commit + ")";
}

}  // namespace kestrova
