/*
 * Turns a whole game into one message of named, typed fields and back again, for save files and
 * for the start kept with a game's record. A save copies the world into a snapshot, archives it
 * part by part, flattens it and bounds its size, needing the world only for the first step. A load
 * goes through two stages: the bytes are unflattened and every field is checked into a Staging,
 * and only a game found whole is committed to the world. The parts must be read in the order they
 * depend on each other, since the later ones are checked against the earlier.
 */
#include "world/game_archive.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "world/build_id.h"
#include "world/chronicle_archive.h"
#include "world/compressed_bytes.h"
#include "world/country_search.h"
#include "world/message_codec.h"
#include "world/message_codes.h"
#include "world/record_archive.h"
#include "world/record_fields.h"
#include "world/statistics_archive.h"
#include "world/text.h"
#include "world/wording.h"
#include "world/world.h"
#include "world/world_state.h"

namespace kestrova {

// What loads saves: a game within the load's bounds packs its log and its
// statistics into fields the message takes and a file the save writes,
// however little they compress. Every record of the game (256 countries,
// groups and politics, a few kilobytes each) fits in the room left.
static_assert(compressed_bound(max_chronicle_bytes) + 8 <= max_field_bytes);
static_assert(compressed_bound(max_statistics_bytes) + 4 <= max_field_bytes);
// The first archive holds its log as one plain text field, read with this bound, so the bound may
// not pass what a field can hold.
static_assert(max_log_bytes <= max_field_bytes);
// The record and the start beside them, each with its 4 bytes of length,
// and the record's version and digest.
constexpr size_t max_record_version_bytes = 256;
// The record's header is its length and its digest kind.
static_assert(compressed_bound(max_record_bytes) + 5 <= max_field_bytes);
// The seats: eight of them, each with its name, every group and its hash.
constexpr size_t max_seats_bytes = size_t(16) << 10;
// Adds up every part at its worst size at once. The term 8 << 20 is 8,388,608 bytes for what has
// no term of its own, above all the politics, groups and countries: shared among 3 x 256 records,
// that is about 10,900 bytes each.
static_assert(compressed_bound(max_chronicle_bytes) + 8 + compressed_bound(max_statistics_bytes) +
                  4 + (size_t(8) << 20) + compressed_bound(max_record_bytes) + 5 +
                  compressed_bound(max_start_bytes) + 4 + max_record_version_bytes +
                  max_seats_bytes + 64 <=
              max_save_file_bytes);

namespace {

// Each archived part carries its own code and sub_message refuses a part that carries another, so
// changing one of these makes the games already saved unreadable.
constexpr uint32_t picture_code = code::picture_archive;
constexpr uint32_t politic_code = code::politic_archive;
constexpr uint32_t group_code = code::group_archive;
constexpr uint32_t country_code = code::country_archive;
constexpr uint32_t seat_code = code::seat_archive;

// The blank picture: 321 x 201 pixels of colour index 0, rows padded to four
// bytes as in an 8-bit colour-mapped bitmap.
constexpr Rect picture_frame{0, 0, 320, 200};
// 321 pixels of one byte each, rounded up to a multiple of four: 324.
constexpr int32_t picture_bytes_per_row = 324;

// The field name of a numbered record: indexed("group", 7) gives "group.7". The archive and the
// load both build their names here, so they cannot drift apart.
std::string indexed(const char* kind, int i) {
    return std::string(kind) + "." + std::to_string(i);
}

// The lines are numbered from 0 without a gap, because read_waiting_lines stops at the first
// number it does not find.
std::string waiting_line_field(size_t i) {
    return "log.waiting." + std::to_string(i);
}

// The same five fields for every game. read_picture accepts exactly these values and nothing else,
// so a change here must be made there too, and would make older saves fail that check.
Message picture_archive() {
    Message picture(picture_code);
    picture.add_string("class", "Picture");
    picture.add_rect("frame", picture_frame);
    picture.add_string("colour_space", "indexed8");
    picture.add_int32("bytes_per_row", picture_bytes_per_row);
    picture.add_int8("fill", 0);
    return picture;
}

// Written through the same field table that read_politic checks by, so a field added to the table
// is at once saved and demanded of every file, older saves included.
Message archive_politic(const Politic& p) {
    Message m(politic_code);
    record::write(m, record::politic_fields, p);
    return m;
}

Message archive_group(const Group& g) {
    Message m(group_code);
    record::write(m, record::group_fields, g);
    return m;
}

// Reads the fields of one message, each with its type and bounds. The first
// fault is kept, with where it lies; later reads then do nothing.
class Fields {
public:
    // Keeps references to the message and to the error text, so both must outlive it. The error
    // must be empty at the start: a text already in it counts as an earlier fault, and nothing
    // would be read.
    Fields(const Message& message, std::string where, std::string& error)
        : message_(message), where_(std::move(where)), error_(error) {}

    // The error text is itself the state. Two readers given the same text therefore stop together,
    // as the one for the whole game and the one for a country do in stage().
    bool ok() const { return error_.empty(); }

    // Always false, so that a check can report its fault and leave in one statement. Only the
    // first fault is kept; a later one is mostly a consequence of it.
    bool fail(const std::string& what) {
        if (ok()) error_ = where_ + ": " + what;
        return false;
    }

    // Gives a pointer into the message, or null after recording a fault. The type must match
    // exactly, with no conversion between number types. A missing field is a fault as well, so a
    // field that may be absent has to be asked for with has() first.
    template <class T>
    const T* get(const std::string& name, const char* type) {
        if (!ok()) return nullptr;
        const auto it = message_.fields.find(name);
        if (it == message_.fields.end()) {
            fail(name + " is missing");
            return nullptr;
        }
        const T* v = std::get_if<T>(&it->second);
        if (!v) {
            fail(name + " is not of type " + type);
            return nullptr;
        }
        // The address of the message's own key, not a copy of the name, so complete() can match
        // names by pointer.
        used_.push_back(&it->first);
        return v;
    }

    // Both bounds are included, and the comparison is made in 64 bits before the value is narrowed
    // to T, so the caller's bounds must lie within T's range. On a fault `out` keeps its old
    // value.
    template <class T>
    bool integer(const std::string& name, T& out, int64_t low, int64_t high) {
        const int32_t* v = get<int32_t>(name, "int32");
        if (!v) return false;
        if (*v < low || *v > high)
            return fail(name + " " + std::to_string(*v) + " is outside " + std::to_string(low) +
                        ".." + std::to_string(high));
        out = T(*v);
        return true;
    }

    template <class T>
    bool real(const std::string& name, T& out, double low, double high) {
        const T* v = get<T>(name, sizeof(T) == 4 ? "float" : "double");
        if (!v) return false;
        // The test for a finite value is needed beside the bounds: a NaN is neither below `low`
        // nor above `high` and would pass both comparisons.
        if (!std::isfinite(*v) || *v < low || *v > high)
            return fail(name + " " + std::to_string(double(*v)) + " is not a number within " +
                        std::to_string(low) + ".." + std::to_string(high));
        out = *v;
        return true;
    }

    // Texts held in fixed-size fields may not hold a NUL; the log may.
    // Names are UTF-8, as every window and the JSON show them; the log and
    // the mailbox keep whatever older games wrote (the JSON mends it).
    bool text(const std::string& name, std::string& out, size_t max_bytes, bool nul_allowed = false,
              bool utf8 = true) {
        const std::string* v = get<std::string>(name, "string");
        if (!v) return false;
        if (v->size() > max_bytes)
            return fail(name + " is " + std::to_string(v->size()) + " bytes long, more than " +
                        std::to_string(max_bytes));
        if (!nul_allowed && v->find('\0') != std::string::npos)
            return fail(name + " holds a NUL character");
        if (const size_t bad = utf8 ? first_invalid_utf8(*v) : std::string::npos;
            bad != std::string::npos)
            return fail(name + " is not UTF-8 text (at byte " + std::to_string(bad) + ")");
        out = *v;
        return true;
    }

    // All or nothing: the values are unpacked aside and copied to `out` only when each one is
    // valid. The bytes must number exactly N * sizeof(T), so an array of 20 int16_t needs 40
    // bytes. The unary plus in the fault's text prints a one-byte value as a number, not as a
    // character.
    template <class T, size_t N, class Valid>
    bool array(const std::string& name, std::array<T, N>& out, Valid valid) {
        const Message::Bytes* v = get<Message::Bytes>(name, "bytes");
        if (!v) return false;
        std::array<T, N> values{};
        if (!unpack(*v, values))
            return fail(name + " holds " + std::to_string(v->size()) + " bytes, not " +
                        std::to_string(N * sizeof(T)));
        for (size_t k = 0; k < N; ++k)
            if (!valid(values[k]))
                return fail(name + "[" + std::to_string(k) + "] " + std::to_string(+values[k]) +
                            " is out of range");
        out = values;
        return true;
    }

    // A bytes field holding a flattened message.
    std::optional<Message> sub_message(const std::string& name, uint32_t code) {
        const Message::Bytes* v = get<Message::Bytes>(name, "bytes");
        if (!v) return std::nullopt;
        std::string why;
        auto m = unflatten(*v, why);
        if (!m) {
            fail(name + ": " + why);
            return std::nullopt;
        }
        // Checked before any field is read, so a group stored under a politic's name is refused
        // for what it is and not for some field it lacks.
        if (m->what != code) {
            fail(name + " is a " + code_text(m->what) + " message, not " + code_text(code));
            return std::nullopt;
        }
        return m;
    }

    // Asking here does not mark the field as read. A field that is seen but left alone is
    // therefore still refused by complete(): a version 2 file with "retired_groups" fails that
    // way.
    bool has(const std::string& name) const { return message_.fields.count(name) != 0; }

    // After every read: nothing may be left that was not asked for.
    bool complete() {
        if (!ok()) return false;
        // A field may have been asked for more than once, as "seats" is, first for its size and
        // then as a message. Duplicates must go before the counts are compared.
        std::sort(used_.begin(), used_.end());
        used_.erase(std::unique(used_.begin(), used_.end()), used_.end());
        // Every pointer kept is a key of this very message, so once the duplicates are gone equal
        // counts mean that every field was read. The search below runs only to name a field that
        // was not.
        if (used_.size() == message_.fields.size()) return true;
        for (const auto& [name, field] : message_.fields)
            if (!std::binary_search(used_.begin(), used_.end(), &name))
                return fail("unexpected field " + name);
        return true;
    }

private:
    const Message& message_;
    std::string where_;
    std::string& error_;
    // The names asked for, as the message's own keys.
    std::vector<const std::string*> used_;
};

}  // namespace

// A loaded game as far as it has been read, held apart from the world so that a file refused
// halfway leaves the running game in place. It belongs to one load: commit() moves its contents
// out, and after that only the selection can still be relied on.
struct Staging {
    day today{0};
    Selection selection;
    GameRng::State rng;
    uint32_t game_number = 0;  // not known
    Chronicle chronicle;
    // Set when the file is of an archive newer than this game reads.
    int32_t newer_version = 0;
    std::array<std::unique_ptr<Politic>, 256> politics;
    std::array<std::unique_ptr<Group>, 256> groups;
    std::array<std::unique_ptr<Country>, 256> countries;
    // The links between countries as numbers, by country and slot, with -1 for none. They become
    // pointers only in commit(), because they must name the countries in the world and not the
    // staged ones.
    std::array<std::array<int16_t, Country::slot_count>, 256> targets{}, attackers{};
    // The saved record, when the file has one.
    bool has_record = false;
    SavedRecord record;
    std::shared_ptr<const GameStartArchive> start;
    std::string record_version;
    SeatTable seats;
};

namespace {

// The picture is checked with an error text of its own, which is then handed to the outer reader,
// so the message names both levels.
bool read_picture(Fields& f) {
    const auto picture = f.sub_message("picture", picture_code);
    if (!picture) return false;
    std::string error;
    Fields p(*picture, "picture", error);
    std::string cls, space;
    int32_t row = 0, fill = 0;
    p.text("class", cls, 64);
    const Rect* frame = p.get<Rect>("frame", "rect");
    p.text("colour_space", space, 64);
    p.integer("bytes_per_row", row, picture_bytes_per_row, picture_bytes_per_row);
    if (const int8_t* v = p.get<int8_t>("fill", "int8")) fill = *v;
    // ok() has to come first: only when no read failed is `frame` known not to be null.
    if (p.ok() &&
        (cls != "Picture" || !(*frame == picture_frame) || space != "indexed8" || fill != 0))
        p.fail("not the blank 321 x 201 picture in 8-bit colour-mapped pixels");
    if (!p.complete()) return f.fail(error);
    return true;
}

// Checks one field as the loader must find it and gives back its value, as
// the archive keeps it.
template <class F, class M = typename F::Member>
bool check_field(Fields& f, const F& d, record::Stored<M>& out, int index, const Staging& s,
                 double low, double high) {
    using record::Rule;
    const std::string name(d.name);
    if constexpr (std::is_same_v<M, std::string>) {
        // The day's only text is the mailbox of news, not a name.
        constexpr bool name_text = !std::is_same_v<typename F::Record, day>;
        // For a text the upper bound is its greatest length in bytes; the lower one is not used.
        if (!f.text(name, out, size_t(high), false, name_text)) return false;
        if (d.rule == Rule::flag_file && !acceptable_flag_file(out))
            return f.fail(name + " \"" + out + "\" is neither a file name nor an absolute path");
    } else if constexpr (std::is_same_v<M, Rect>) {
        const Rect* zone = f.get<Rect>(name, "rect");
        if (!zone) return false;
        if (!std::isfinite(zone->left) || !std::isfinite(zone->top) ||
            !std::isfinite(zone->right) || !std::isfinite(zone->bottom))
            return f.fail(name + " is not finite");
        out = *zone;
    } else if constexpr (std::is_same_v<M, uint64_t>) {
        const uint64_t* v = f.get<uint64_t>(name, "uint64");
        if (!v) return false;
        out = *v;
    } else if constexpr (std::is_floating_point_v<M>) {
        return f.real(name, out, low, high);
    } else if constexpr (record::is_small_integer_v<M>) {
        // A record must state the number it is filed under. Both bounds become `index`, so
        // "group.7" passes only if its own number is 7.
        const bool own = d.rule == Rule::own_index;
        if (!f.integer(name, out, own ? index : int64_t(low), own ? index : int64_t(high)))
            return false;
        const std::string value = std::to_string(+out);
        // This and the next rule look into the staged groups and politics, so a record that names
        // one can only be checked after those were read. The value has passed its bounds by now,
        // which these rules need, as it serves as an index.
        if (d.rule == Rule::group && !s.groups[size_t(out)])
            return f.fail(name + " " + value + " is not one of the game's groups");
        if (d.rule == Rule::politic && !s.politics[size_t(out)])
            return f.fail(name + " " + value + " is not one of the game's politics");
        if (d.rule == Rule::nonzero && out == 0)
            return f.fail(name + " is 0, which the treasury never holds");
    } else {
        return f.array(name, out, [&](auto v) { return double(v) >= low && double(v) <= high; });
    }
    return true;
}

// Checks every field of a record's archive into the record itself.
template <class Table, class R>
void check_into(Fields& f, const Table& table, R& record, int index, const Staging& s) {
    // Stops taking values at the first fault but leaves the earlier ones assigned, so a record is
    // only good once the reader's ok() or complete() has been asked.
    record::each(table, [&](const auto& d) {
        using M = typename std::decay_t<decltype(d)>::Member;
        record::Stored<M> v{};
        double low = 0, high = 0;
        // The bounds are worked out from the record as filled so far. A field whose bounds rest on
        // another must stand after it in the table, or they come from the value the record was
        // built with.
        d.bounds(record, low, high);
        if (check_field(f, d, v, index, s, low, high)) record::assign(record.*d.member, v);
    });
}

bool read_day(Fields& f, day& d, const Staging& s) {
    check_into(f, record::day_fields, d, 0, s);
    // Added in 64 bits, so that large values from a file cannot overflow. A game begun in 1990
    // with 12 years played must say 2002.
    if (f.ok() && int64_t(d.year) != int64_t(d.start_year) + d.years)
        return f.fail("day.year " + std::to_string(d.year) + " is not day.start_year + day.years");
    // A game saved while a clock step was under way goes on as that step
    // leaves it, or the countdown would never reach 0 again.
    if (f.ok() && d.pulse_countdown < 0) d.pulse_countdown = d.pulses_per_day;
    return f.ok();
}

// Absent in games saved before the statistics were kept: they start anew.
bool read_statistics(Fields& top, day& d) {
    if (!top.has("statistics")) return true;
    const Message::Bytes* bytes = top.get<Message::Bytes>("statistics", "bytes");
    if (!bytes) return false;
    std::string why;
    // The number of retired groups goes along because the figures may name such groups, so
    // read_retired_groups has to run first.
    if (!unpack_statistics(*bytes, d, d.statistics, d.month_tally, why, d.retired_groups.size()))
        return top.fail("statistics: " + why);
    return true;
}

// Absent when the editor deleted no group that had a past, and before
// version 3.
bool read_retired_groups(Fields& top, int32_t version, day& d) {
    if (version < 3 || !top.has("retired_groups")) return true;
    const Message::Bytes* bytes = top.get<Message::Bytes>("retired_groups", "bytes");
    if (!bytes) return false;
    std::string why;
    if (!unpack_retired_groups(*bytes, d.retired_groups, why))
        return top.fail("retired_groups " + why);
    return true;
}

// The mailbox's lines the log does not hold yet, as the save found them:
// bounded as the mailbox bounds them, each a line of its own.
bool read_waiting_lines(Fields& top, day& d) {
    d.unrecorded.clear();
    size_t total = 0;
    for (size_t i = 0;; ++i) {
        const std::string name = waiting_line_field(i);
        if (!top.has(name)) return true;
        std::string text;
        if (!top.text(name, text, day::history_capacity, false, false)) return false;
        if (text.empty()) return top.fail(name + " is empty");
        total += text.size();
        // Since no line may be empty, this bound on their joint length also limits how many lines
        // there can be, and so how long the loop runs.
        if (total > day::history_capacity)
            return top.fail("the lines waiting for the log hold more than " +
                            std::to_string(day::history_capacity) + " bytes");
        d.unrecorded.push_back(std::move(text));
    }
}

// The politic is built with an empty name and then filled from the table. It enters the staging
// only when each field was sound and none was left over. Faults read from the outside in, as
// "saved game: politic 3: ...".
bool read_politic(Fields& top, int i, Staging& s) {
    const auto m = top.sub_message(indexed("politic", i), politic_code);
    if (!m) return false;
    std::string error;
    Fields f(*m, "politic " + std::to_string(i), error);
    auto p = std::make_unique<Politic>("", uint8_t(i));
    check_into(f, record::politic_fields, *p, i, s);
    if (!f.complete()) return top.fail(error);
    s.politics[size_t(i)] = std::move(p);
    return true;
}

bool read_group(Fields& top, int i, World& world, Staging& s) {
    const auto m = top.sub_message(indexed("group", i), group_code);
    if (!m) return false;
    std::string error;
    Fields f(*m, "group " + std::to_string(i), error);
    // Given the world's day and not the staged one: commit() moves the loaded fields into
    // world.today, while the staged day goes with the staging.
    auto g = std::make_unique<Group>(0, "", uint8_t(i), Colour{}, 0, "", world.today);
    check_into(f, record::group_fields, *g, i, s);
    if (!f.complete()) return top.fail(error);
    s.groups[size_t(i)] = std::move(g);
    return true;
}

// The past may name only groups the game has: a group in its slot or one of
// its retired groups (the unpackers checked those). A slot that holds no
// group cannot be named or shown, and no game writes one (the editor's
// Delete renames the past of every group it moves or retires). Only in
// games before version 3, whose Delete left the past where it was, the past
// of a slot since emptied goes to no one, as a Delete leaves that of a group
// it cannot retire. Slot no_index is never a group: by it a log event names
// none.
bool check_past_groups(Fields& top, int32_t version, Staging& s) {
    const auto has = [&](GroupRef g) { return g >= retired_group_base || s.groups[g]; };
    const auto missing = [&](GroupRef g, const std::string& at) {
        return top.fail(at + " names group " + std::to_string(g) +
                        ", a slot that holds no group of the game");
    };
    Statistics& statistics = s.today.statistics;
    EventTally& tally = s.today.month_tally;
    const auto tallied = [&](GroupRef g) {
        return tally.conquests[g] != 0 || tally.battles[g] != 0 || tally.revolutions[g] != 0;
    };
    // Tested before the repair of older games below, which leaves this slot alone: figures that
    // belong to no group are a fault in a game of any version.
    if (tallied(no_index)) return missing(no_index, "statistics: the month's tally");
    if (version < 3) {
        // Sends a group the game still has to itself and any other to no_index. If slot 9 is empty
        // in a version 2 game, its log events that named 9 then name no group, and the month's
        // tally of slot 9 is set to zero, so the checks below apply to every version alike.
        const GroupMap known = [&](GroupRef g) { return has(g) ? g : GroupRef(no_index); };
        statistics.renumber_groups(known);
        s.chronicle.renumber_groups(known);
        for (GroupRef g = 0; g < no_index; ++g)
            if (!has(g)) tally.conquests[g] = tally.battles[g] = tally.revolutions[g] = 0;
    }
    for (const auto* part : {&statistics.yearly(), &statistics.monthly()}) {
        const char* name = part == &statistics.yearly() ? "yearly" : "monthly";
        for (size_t r = 0; r < part->size(); ++r) {
            const MonthFigures& row = (*part)[r];
            // A standing has to belong to a group, so no_index is refused here, while the log
            // below lets it pass as naming none.
            for (const GroupStanding& g : row.groups)
                if (g.group == no_index || !has(g.group))
                    return missing(g.group, "statistics: " + std::string(name) + " row " +
                                                std::to_string(r) + " (" +
                                                std::to_string(row.year) + "-" +
                                                std::to_string(row.month) + ")");
        }
    }
    for (GroupRef g = 0; g < no_index; ++g)
        if (!has(g) && tallied(g)) return missing(g, "statistics: the month's tally");
    const Chronicle& log = s.chronicle;
    for (size_t i = 0; i < log.size(); ++i) {
        const Chronicle::Entry& e = log.entry(i);
        // An entry without a kind is plain text, such as a report from a first archive's log, and
        // has no event whose groups could be checked.
        if (!e.has_kind) continue;
        for (const GroupRef g : {e.event.group, e.event.other_group})
            if (g != no_index && !has(g))
                return missing(g, "chronicle entry " + std::to_string(i) + " (" +
                                      std::to_string(e.event.year) + "-" +
                                      std::to_string(e.event.month) + "-" +
                                      std::to_string(e.event.day_of_month) + ")");
    }
    return true;
}

// The record and its start: their bytes bounded before they are unpacked,
// every order and digest checked, and the start a game message of this
// archive (restoring it, which checks the rest, is the replay's).
bool read_record(Fields& top, int32_t version, Staging& s) {
    if (!top.has("record")) {
        // complete() would refuse this field too, but only as an unexpected one; here the reason
        // is told.
        if (top.has("record.start")) return top.fail("record.start is there without a record");
        return true;
    }
    const Message::Bytes* packed = top.get<Message::Bytes>("record", "bytes");
    if (!packed) return false;
    if (!top.text("record.version", s.record_version, max_record_version_bytes)) return false;
    // Stays at the lowest int32_t when the record has no start, so that unpack_record gets no real
    // first day to hold the orders to.
    int32_t first_day = std::numeric_limits<int32_t>::min();
    std::string why;
    if (top.has("record.start")) {
        const Message::Bytes* start = top.get<Message::Bytes>("record.start", "bytes");
        const uint64_t* digest = top.get<uint64_t>("record.start_digest", "uint64");
        if (!start || !digest) return false;
        const auto flattened = unpack_start(*start, why);
        if (!flattened) return top.fail("record.start: " + why);
        const auto game = unflatten(*flattened, why);
        if (!game) return top.fail("record.start: " + why);
        // A start is kept as it was taken: a record begun by an older build
        // holds a start of its archive.
        const auto archive = game->find<int32_t>("archive_version");
        const auto day_count = game->find<int32_t>("day.day_count");
        if (game->what != game_archive_code || !archive || *archive < 4 || *archive > version ||
            !day_count)
            return top.fail("record.start is not a game of archive version 4 to " +
                            std::to_string(version));
        // A start later than the game itself could not lead to it: a start of day 120 is refused
        // in a game of day 100. This needs the staged day, so read_day must have run.
        if (*day_count > s.today.day_count)
            return top.fail("record.start is of day " + std::to_string(*day_count) +
                            ", after the game's " + std::to_string(s.today.day_count));
        first_day = *day_count;
        // Keeps the packed bytes as they came, not the message unpacked for the checks, so that
        // the next save writes the same start with the same digest.
        s.start =
            std::make_shared<const GameStartArchive>(GameStartArchive{*start, *digest, *day_count});
    } else if (top.has("record.start_digest")) {
        return top.fail("record.start_digest is there without record.start");
    }
    auto record = unpack_record(*packed, first_day, s.today.day_count, why, version >= 5);
    if (!record) return top.fail("record: " + why);
    s.record = std::move(*record);
    s.has_record = true;
    return true;
}

// Absent at one computer and before version 5. Every seat's groups must be
// groups of the game: read after them.
bool read_seats(Fields& top, int32_t version, Staging& s) {
    if (version < 5 || !top.has("seats")) return true;
    const Message::Bytes* bytes = top.get<Message::Bytes>("seats", "bytes");
    if (!bytes) return false;
    // The size is bounded before the bytes are unflattened, so an oversized table costs no work.
    if (bytes->size() > max_seats_bytes)
        return top.fail("seats is " + std::to_string(bytes->size()) + " bytes long, more than " +
                        std::to_string(max_seats_bytes));
    const auto m = top.sub_message("seats", seat_code);
    if (!m) return false;
    std::string error;
    Fields f(*m, "seats", error);
    SeatTable table;
    int32_t count = 0;
    f.integer("clock_players", table.clock_players, 0, every_clock_player);
    f.integer("window_days", table.window_days, 1, max_grant_window_days);
    f.integer("count", count, 1, int32_t(max_seats));
    // If the count could not be read it is still 0 and the loop does not run; a fault within one
    // seat ends it before the next.
    for (int32_t k = 0; k < count && f.ok(); ++k) {
        const std::string at = "seat." + std::to_string(k) + ".";
        Seat seat;
        f.integer(at + "player", seat.player, 1, int32_t(max_seats));
        f.text(at + "name", seat.name, max_seat_name_bytes);
        if (const Message::Bytes* groups = f.get<Message::Bytes>(at + "groups", "bytes")) {
            if (groups->size() > 255)
                f.fail(at + "groups names " + std::to_string(groups->size()) +
                       " groups, more than a game holds");
            seat.groups.assign(groups->begin(), groups->end());
        }
        // A seat without this field has no hash, which differs from an empty one: when the field
        // is there it must have exactly token_hash_bytes bytes.
        if (f.has(at + "token_hash"))
            if (const Message::Bytes* hash = f.get<Message::Bytes>(at + "token_hash", "bytes")) {
                if (hash->size() != token_hash_bytes)
                    f.fail(at + "token_hash holds " + std::to_string(hash->size()) +
                           " bytes, not " + std::to_string(token_hash_bytes));
                else
                    std::copy(hash->begin(), hash->end(), seat.token_hash.emplace().begin());
            }
        table.seats.push_back(std::move(seat));
    }
    if (!f.complete()) return top.fail(error);
    // Each seat was read on its own above; this looks at the table as a whole and asks the staged
    // groups whether a number is in use. Only a table that passes replaces the empty one in the
    // staging.
    if (const auto fault = seat_table_fault(table, [&](uint8_t g) { return bool(s.groups[g]); }))
        return top.fail("seats: " + *fault);
    s.seats = std::move(table);
    return true;
}

// The counterpart of read_seats, with the same names: the second seat's name is "seat.1.name". The
// hash is left out when there is none, which the reader takes to mean just that.
Message archive_seats(const SeatTable& table) {
    Message m(seat_code);
    m.add_int32("clock_players", table.clock_players);
    m.add_int32("window_days", table.window_days);
    m.add_int32("count", int32_t(table.seats.size()));
    for (size_t k = 0; k < table.seats.size(); ++k) {
        const Seat& seat = table.seats[k];
        const std::string at = "seat." + std::to_string(k) + ".";
        m.add_int32(at + "player", seat.player);
        m.add_string(at + "name", seat.name);
        m.add_bytes(at + "groups", Message::Bytes(seat.groups.begin(), seat.groups.end()));
        if (seat.token_hash)
            m.add_bytes(at + "token_hash",
                        Message::Bytes(seat.token_hash->begin(), seat.token_hash->end()));
    }
    return m;
}

// Checks the archive field by field, with the bounds the archive constructor
// reads it by.
bool check_country(const Message& m, int i, const Staging& s, std::string& error) {
    std::string where = "country " + std::to_string(i);
    // The name is added to the fault's place before it has been checked itself, so it is used only
    // when short enough and valid UTF-8. Otherwise the number alone has to do.
    if (const auto n = m.find<std::string>("name");
        n && n->size() <= Country::max_name && first_invalid_utf8(*n) == std::string::npos)
        where += " (" + *n + ")";
    Fields f(m, where, error);
    std::string cls;
    f.text("class", cls, 64);
    if (f.ok() && cls != Country::archive_class)
        return f.fail("its class is \"" + cls + "\", not \"Country\"");
    // The values are checked and dropped, because no Country exists yet: Instantiate reads them
    // from the same message afterwards. For the same reason the table's fixed bounds are used here
    // and not ones that depend on a record.
    record::each(record::country_fields, [&](const auto& d) {
        record::Stored<typename std::decay_t<decltype(d)>::Member> v{};
        check_field(f, d, v, i, s, d.low, d.high);
    });
    return f.complete();
}

// Reads the parts in the order they need each other. The version decides which fields to expect;
// the day gives the ranges of record numbers; retired groups come before the log and statistics
// that may name them; politics and groups come before the seats and countries. Links, selection
// and past groups are checked last, against the finished set. False means that `s` must be
// dropped.
bool stage(const Message& game, World& world, Staging& s, std::string& error) {
    if (game.what != game_archive_code) {
        error = "not a saved game: a " + code_text(game.what) + " message";
        return false;
    }
    Fields top(game, "saved game", error);
    // First of all: a newer archive may hold anything.
    int32_t version = 1;
    // A file without the field is of version 1, and the field may not say so itself: a written 1
    // is refused, as the lowest value allowed is 2.
    if (top.has("archive_version") &&
        !top.integer("archive_version", version, 2, std::numeric_limits<int32_t>::max()))
        return false;
    if (version > game_archive_version) {
        s.newer_version = version;
        error = newer_archive_text(version);
        return false;
    }
    if (!read_picture(top)) return false;
    if (!read_day(top, s.today, s)) return false;
    check_into(top, record::selection_fields, s.selection, 0, s);
    const day& d = s.today;

    const Message::Bytes* table = top.get<Message::Bytes>("rng.table", "bytes");
    // The two places run from 0 to 30, for the table's 124 bytes are 31 numbers of four bytes.
    // `table` may still be null here and is used only after ok() below.
    top.integer("rng.front", s.rng.front, 0, 30);
    top.integer("rng.rear", s.rng.rear, 0, 30);
    if (!top.ok()) return false;
    if (!unpack(*table, s.rng.table))
        return top.fail("rng.table holds " + std::to_string(table->size()) + " bytes, not 124");
    // Two places can each be in range and still not belong together, so the state is tried on a
    // generator that is thrown away. commit() does not look at what set_state returns, so this has
    // to be settled here.
    if (GameRng probe; !probe.set_state(s.rng))
        return top.fail("rng.front and rng.rear are not a state of the game's random numbers");
    // A game saved before games had numbers, or one whose number is not
    // known, has none.
    if (top.has("game_number")) {
        // Stored as int64 because the number is a uint32_t, whose upper half an int32 cannot hold.
        // snapshot_game leaves the field out for 0, which stands for not known.
        const int64_t* number = top.get<int64_t>("game_number", "int64");
        if (!number) return false;
        if (*number < first_game_number || *number > last_game_number)
            return top.fail("game_number " + std::to_string(*number) + " is outside " +
                            std::to_string(first_game_number) + ".." +
                            std::to_string(last_game_number));
        s.game_number = uint32_t(*number);
    }

    if (!read_retired_groups(top, version, s.today)) return false;
    if (version == 1) {
        // The desktop's log text: its reports become entries without a kind.
        std::string log;
        if (!top.text("log", log, max_log_bytes, true, false)) return false;
        std::string why;
        if (!record_log_text(log, s.chronicle, d.year, int8_t(d.month), int8_t(d.day_of_month),
                             why))
            return top.fail(why);
        // Its mailbox had not reached that log yet.
        s.today.unrecorded.clear();
        if (d.history != day::history_empty)
            for (size_t at = 0;;) {
                const size_t next = d.history.find(day::history_separator, at);
                // For the last line `next` is npos, and npos - at is never less than what remains,
                // so substr gives the rest of the text. Empty pieces, as between two separators in
                // a row, are passed over.
                const std::string_view text = std::string_view(d.history).substr(at, next - at);
                if (!text.empty())
                    s.chronicle.record_text(d.year, int8_t(d.month), int8_t(d.day_of_month), text);
                if (next == std::string::npos) break;
                at = next + day::history_separator.size();
            }
    } else {
        const Message::Bytes* chronicle = top.get<Message::Bytes>("chronicle", "bytes");
        if (!chronicle) return false;
        std::string why;
        // Version 2 has its own layout of the log. The number of retired groups limits which of
        // them an entry may name, so they must have been read by now.
        const ChronicleLayout layout{version == 2, d.retired_groups.size()};
        if (!unpack_chronicle(*chronicle, s.chronicle, why, layout))
            return top.fail("chronicle " + why);
        if (!read_waiting_lines(top, s.today)) return false;
    }
    if (!read_statistics(top, s.today)) return false;
    if (version >= 4 && !read_record(top, version, s)) return false;

    // Only numbers within the day's ranges are asked for. A record outside them is left over for
    // complete(): with last_group at 40, a "group.41" makes the load fail. A missing number within
    // the range is an empty slot.
    for (int i = d.first_politic; i <= d.last_politic; ++i)
        if (top.has(indexed("politic", i)) && !read_politic(top, i, s)) return false;
    for (int i = d.first_group; i <= d.last_group; ++i)
        if (top.has(indexed("group", i)) && !read_group(top, i, world, s)) return false;
    if (!read_seats(top, version, s)) return false;

    // Unflattened here and kept, because each is needed three times: to be checked, to build the
    // country, and for its links once all the countries exist.
    std::array<std::optional<Message>, 256> archives;
    for (int i = d.first_country; i <= d.last_country; ++i) {
        if (!top.has(indexed("country", i))) continue;
        archives[size_t(i)] = top.sub_message(indexed("country", i), country_code);
        if (!archives[size_t(i)]) return false;
    }
    // Must follow the last read of a top field, or that field would be reported as unexpected.
    // From here on the top reader only serves to report faults.
    if (!top.complete()) return false;

    for (int i = d.first_country; i <= d.last_country; ++i) {
        const auto& archive = archives[size_t(i)];
        if (!archive) continue;
        if (!check_country(*archive, i, s, error)) return false;
        // Built from a message that check_country has passed, and with the world's day and tables,
        // since that is where the country will live after the commit.
        s.countries[size_t(i)] = Country::Instantiate(
            *archive, world.today, world.groups, world.countries, world.politics, world.weapons);
        Country& c = *s.countries[size_t(i)];
        // The map's bounds are the raster's, never the file's.
        if (const Country* now = world.countries[size_t(i)].get()) {
            c.zone = now->zone;
            c.center_x = now->center_x;
            c.center_y = now->center_y;
        } else {
            // An empty rectangle turned inside out: left and top lie at the far edge and right and
            // bottom at 0. On a map 1000 wide, left is 999 and right 0, so it holds no point.
            c.zone =
                Rect{float(world.today.map_width - 1), float(world.today.map_height - 1), 0, 0};
            c.center_x = c.center_y = 100.0f;
        }
    }
    // Links may point forward: check them once every country is known.
    for (int i = d.first_country; i <= d.last_country; ++i) {
        const auto& archive = archives[size_t(i)];
        if (!archive) continue;
        std::string where =
            "country " + std::to_string(i) + " (" + s.countries[size_t(i)]->name + ")";
        // check_country could hold the links only to their bounds. Read again here, each must be
        // -1 or the number of a staged country, and the values are kept for commit().
        Fields f(*archive, where, error);
        const auto known = [&](int16_t k) { return k == -1 || (k >= 0 && s.countries[size_t(k)]); };
        f.array("target", s.targets[size_t(i)], known);
        f.array("attacker", s.attackers[size_t(i)], known);
        if (!f.ok()) return false;
    }

    // The selection was read together with the day, before any country, group or politic was
    // known, so whether its numbers exist can be told only now.
    const Selection& shown = s.selection;
    if (!s.countries[shown.selected_country])
        return top.fail("day.selected_country " + std::to_string(shown.selected_country) +
                        " is not one of the game's countries");
    if (!s.groups[shown.selected_group])
        return top.fail("day.selected_group " + std::to_string(shown.selected_group) +
                        " is not one of the game's groups");
    if (!s.politics[shown.selected_politic])
        return top.fail("day.selected_politic " + std::to_string(shown.selected_politic) +
                        " is not one of the game's politics");
    // Comes last because it needs the groups, the statistics and the log all staged, and because
    // it changes the past of a game from before version 3.
    return check_past_groups(top, version, s);
}

// Cannot fail: everything was checked and built while staging. A game
// without a record begins one at its load, unless restored as a start.
void commit(Staging& s, World& world, bool begin_record = true) {
    for (size_t i = 0; i < 256; ++i) world.politics[i] = std::move(s.politics[i]);
    for (size_t i = 0; i < 256; ++i) world.groups[i] = std::move(s.groups[i]);
    for (size_t i = 0; i < 256; ++i) {
        if (s.countries[i])
            world.replace_country(*s.countries[i]);
        else
            world.countries[i].reset();
    }
    // A second pass, after every slot has its new country. Linked in the first, country 3 aiming
    // at country 90 would get a pointer to whatever the old game had in slot 90.
    for (size_t i = 0; i < 256; ++i) {
        Country* c = world.countries[i].get();
        if (!c) continue;
        for (size_t k = 0; k < Country::slot_count; ++k) {
            const int16_t t = s.targets[i][k], a = s.attackers[i][k];
            c->target[k] = t < 0 ? nullptr : world.countries[size_t(t)].get();
            c->attacker[k] = a < 0 ? nullptr : world.countries[size_t(a)].get();
        }
    }

    day& today = world.today;
    // Moved field by field, so that what the archive does not keep stays as the world has it. A
    // part of the day that is saved outside this table needs a line of its own below, as the
    // statistics and the retired groups have.
    record::each(record::day_fields,
                 [&](const auto& f) { today.*f.member = std::move(s.today.*f.member); });
    // What the mailbox held beyond the saved log waits for the next step
    // again (a game of the first archive joined it to its log at the load).
    today.unrecorded = std::move(s.today.unrecorded);
    // Not in the file but found from the month, so it has to follow the fields moved above.
    today.month_name = month_name_of(today.month).data();
    today.statistics = std::move(s.today.statistics);
    today.month_tally = std::move(s.today.month_tally);
    today.retired_groups = std::move(s.today.retired_groups);
    // Counted on from the world's own value and not set afresh, so that whoever remembered the old
    // number sees that the owners may have changed.
    today.ownership_epoch += 1;

    world.rng.set_state(s.rng);
    world.game_number = s.game_number;
    world.seats = std::move(s.seats);
    today.chronicle = std::move(s.chronicle);
    // The orders given before belong to the game left behind.
    world.record.clear();
    // Left to the end because capture_start archives the world as it stands: the countries, the
    // day, the random numbers and the game number must be in place by then.
    if (s.has_record) {
        world.record.restore(std::move(s.record.orders), std::move(s.record.digests),
                             s.record.overflowed);
        world.record.start = std::move(s.start);
        world.record.version = std::move(s.record_version);
        world.record.digest_kind = s.record.digest_kind;
    } else if (begin_record) {
        // A game saved before records, or without one: its record begins
        // at its load (a start too large to keep leaves it without one).
        capture_start(world, false);
    }
}

// Only once there is something to keep: a game saved before its first
// month's end is saved as it always was.
bool add_statistics(Message& game, const Statistics& statistics, const EventTally& tally,
                    std::string& error) {
    if (statistics.empty() && tally.empty()) return true;
    auto bytes = pack_statistics(statistics, tally, error);
    if (!bytes) return false;
    game.add_bytes("statistics", std::move(*bytes));
    return true;
}

// A game with nothing recorded and no start saves none: its load begins one.
bool add_record(Message& game, const GameSnapshot& snapshot, std::string& error) {
    if (!snapshot.start && snapshot.orders.empty() && snapshot.digests.empty() &&
        !snapshot.record_overflowed)
        return true;
    auto bytes = pack_record(snapshot.orders, snapshot.digests, snapshot.record_overflowed, error,
                             snapshot.digest_kind);
    if (!bytes) return false;
    game.add_bytes("record", std::move(*bytes));
    // Cut to the length read_record allows; a longer text would make a save that cannot be loaded
    // again.
    game.add_string("record.version", bounded_text(build_id(), max_record_version_bytes));
    if (snapshot.start) {
        game.add_bytes("record.start", snapshot.start->packed);
        game.add_uint64("record.start_digest", snapshot.start->digest);
    }
    return true;
}

}  // namespace

// check_country asks for the class before any other field, so it is written here beside the table,
// which does not hold it.
Message archive_country(const Country& c) {
    Message m(country_code);
    m.add_string("class", std::string(Country::archive_class));
    record::write(m, record::country_fields, c);
    return m;
}

std::string newer_archive_text(int32_t version) {
    return filled_in(newer_archive_format,
                     {std::to_string(version), std::to_string(game_archive_version)});
}

// What to show when the caller names no selection. The three numbers come from one country, so
// they agree with each other and pass the load's checks. If no country has a group in the world,
// the selection stays as built.
Selection default_selection(const World& world) {
    Selection shown;
    const day& d = world.today;
    const std::optional<uint8_t> led = group_led_by(world, 1);
    // Takes the lowest-numbered country that is wanted and whose group exists, then that group and
    // its politic. It writes nothing when it finds none, so a second try starts clean.
    auto pick = [&](auto wanted) {
        for (int i = d.first_country; i <= d.last_country; ++i) {
            const Country* c = world.countries[size_t(i)].get();
            if (c && wanted(*c) && world.groups[c->group]) {
                shown.selected_country = uint8_t(i);
                shown.selected_group = c->group;
                shown.selected_politic = world.groups[c->group]->politic;
                return true;
            }
        }
        return false;
    };
    // With no group led, the first try matches no country and the second takes the first one there
    // is.
    if (!pick([&](const Country& c) { return led && c.group == *led; }))
        pick([](const Country&) { return true; });
    return shown;
}

// Takes out of the world all that a save needs, so that archive_snapshot can do the slower packing
// later without it. The day, selection and random numbers are written to a message at once, the
// rest is copied. Every part is set anew, so a snapshot may be used again.
void snapshot_game(const World& world, GameSnapshot& into, const Selection* selection) {
    const day& d = world.today;
    into.day = Message(game_archive_code);
    record::write(into.day, record::day_fields, d);
    const Selection shown = selection ? *selection : default_selection(world);
    record::write(into.day, record::selection_fields, shown);
    const GameRng::State rng = world.rng.state();
    into.day.add_bytes("rng.table", pack(rng.table));
    into.day.add_int32("rng.front", rng.front);
    into.day.add_int32("rng.rear", rng.rear);
    if (world.game_number != 0) into.day.add_int64("game_number", world.game_number);

    // Copies, by index: the records are archived from them later.
    into.politics.clear();
    into.groups.clear();
    into.countries.clear();
    // Each copy keeps its number beside it, because empty slots are skipped and the place in the
    // list no longer tells it.
    for (int i = d.first_politic; i <= d.last_politic; ++i)
        if (const Politic* p = world.politics[size_t(i)].get()) into.politics.emplace_back(i, *p);
    for (int i = d.first_group; i <= d.last_group; ++i)
        if (const Group* g = world.groups[size_t(i)].get()) into.groups.emplace_back(i, *g);
    // More than a saving of time: copy_of below keeps pointers into this list, and if it had to
    // grow they would dangle. The room covers the whole range: for countries 1 to 200 it is 200
    // places, and an empty range asks for 0.
    into.countries.reserve(size_t(std::max(0, d.last_country - d.first_country + 1)));
    // Where the copy of each country lies, by the country's id, and null where there is none. A
    // link to a country that was not copied thus becomes no link.
    std::array<Country*, 256> copy_of{};
    for (int i = d.first_country; i <= d.last_country; ++i)
        if (const Country* c = world.countries[size_t(i)].get())
            copy_of[c->id] = &into.countries.emplace_back(i, *c).second;
    // The copies' troops under way and attackers name the copies, not the
    // live countries: whoever archives the snapshot reads nothing of the world.
    for (auto& [i, c] : into.countries)
        for (auto* links : {&c.attacker, &c.target})
            for (Country*& linked : *links)
                if (linked) linked = copy_of[linked->id];
    // Assigned, not built anew: a snapshot used before keeps its room.
    d.chronicle.copy_to(into.chronicle);
    into.statistics = d.statistics;
    into.month_tally = d.month_tally;
    into.retired_groups = d.retired_groups;
    into.unrecorded = d.unrecorded;
    // Shared, not copied: the start is const, so the snapshot and the world can hold the same one.
    into.start = world.record.start;
    into.orders = world.record.entries();
    into.digests = world.record.digests();
    into.record_overflowed = world.record.overflowed();
    into.digest_kind = world.record.digest_kind;
    // A group the editor deleted leaves its seat: the save names only
    // groups it holds.
    into.seats = world.seats;
    // Done on the snapshot's copy only; the world's seats keep their groups. Without it read_seats
    // would find a seat naming an empty slot and refuse the whole save.
    for (Seat& seat : into.seats.seats)
        std::erase_if(seat.groups, [&](uint8_t g) {
            return g < d.first_group || g > d.last_group || !world.groups[g];
        });
}

std::optional<Message> archive_snapshot(const GameSnapshot& snapshot, std::string* error) {
    // Every way this can fail says why: the player is shown it.
    std::string why;
    // Looks at `why` when it is called, so a step that fails has to write its reason first. The
    // general text stands in where none was given.
    const auto failed = [&] {
        if (error) *error = why.empty() ? "the game could not be archived" : why;
        return std::nullopt;
    };
    auto chronicle = pack_chronicle(snapshot.chronicle, why);
    if (!chronicle) return failed();
    Message game = snapshot.day;
    // Flattens one part and stores it as a bytes field of the game, the form sub_message expects.
    // A part that cannot be flattened ends the archive, with its name in the reason.
    const auto put = [&](const std::string& name, const Message& m) {
        auto bytes = flatten(m);
        if (!bytes) {
            why = name + " could not be archived";
            return false;
        }
        game.add_bytes(name, std::move(*bytes));
        return true;
    };
    if (!put("picture", picture_archive())) return failed();
    // Always the newest version, whatever the game was loaded from: an old game once loaded is
    // saved in the present form.
    game.add_int32("archive_version", game_archive_version);
    game.add_bytes("chronicle", std::move(*chronicle));
    for (size_t i = 0; i < snapshot.unrecorded.size(); ++i)
        game.add_string(waiting_line_field(i), snapshot.unrecorded[i]);
    // Like the statistics, the record and the seats, this is written only when there is something
    // to keep; the readers take a missing field as none.
    if (!snapshot.retired_groups.empty())
        game.add_bytes("retired_groups", pack_retired_groups(snapshot.retired_groups));
    if (!add_statistics(game, snapshot.statistics, snapshot.month_tally, why)) return failed();
    if (!add_record(game, snapshot, why)) return failed();
    if (!snapshot.seats.empty()) {
        // Asked without a look at the groups, as snapshot_game has already taken out those the
        // game does not hold. A table that the load would refuse is stopped here, before it is
        // written.
        if (const auto fault = seat_table_fault(snapshot.seats)) {
            why = "the seats cannot be saved: " + *fault;
            return failed();
        }
        if (!put("seats", archive_seats(snapshot.seats))) return failed();
    }

    for (const auto& [i, p] : snapshot.politics)
        if (!put(indexed("politic", i), archive_politic(p))) return failed();
    for (const auto& [i, g] : snapshot.groups)
        if (!put(indexed("group", i), archive_group(g))) return failed();
    for (const auto& [i, c] : snapshot.countries)
        if (!put(indexed("country", i), archive_country(c))) return failed();
    return game;
}

std::optional<Message> archive_game(const World& world, std::string* error,
                                    const Selection* selection) {
    GameSnapshot snapshot;
    snapshot_game(world, snapshot, selection);
    return archive_snapshot(snapshot, error);
}

// Nothing is committed unless the whole message passed, and only then is `selection` written. The
// staging is put on the heap because it is large: its link tables alone hold 2 x 256 rows.
bool restore_game(const Message& game, World& world, std::string& error, Selection* selection) {
    auto staging = std::make_unique<Staging>();
    std::string why;
    if (!stage(game, world, *staging, why)) {
        error = why.empty() ? "the saved game is not sound" : why;
        return false;
    }
    commit(*staging, world);
    if (selection) *selection = staging->selection;
    return true;
}

// Makes the world as it now stands the beginning of a new record, packed in the same form as a
// save. `with_log` tells whether the log, the statistics and the month's tally go into it; without
// them the start is smaller.
bool capture_start(World& world, bool with_log, std::string* error) {
    const day& today = world.today;
    GameSnapshot snapshot;
    snapshot_game(world, snapshot);
    // A start may not hold the record before it, or each one would carry all the earlier starts
    // inside. With these four emptied, add_record writes no record at all.
    snapshot.start.reset();
    snapshot.orders.clear();
    snapshot.digests.clear();
    snapshot.record_overflowed = false;
    // The start is the rules' state: who sits where is the session's.
    snapshot.seats = SeatTable{};
    if (with_log) {
        // As the next step would: the restored start has none waiting.
        if (today.recording)
            for (const std::string& text : today.unrecorded)
                snapshot.chronicle.record_text(today.year, int8_t(today.month),
                                               int8_t(today.day_of_month), text);
    } else {
        snapshot.chronicle = Chronicle{};
        snapshot.statistics = Statistics{};
        snapshot.month_tally = EventTally{};
    }
    // Emptied in either case: with the log the lines have just been joined to it if the day is
    // recording, and without it there is no log for them to wait for.
    snapshot.unrecorded.clear();
    // The old record goes before the new start has been packed, so a failure below does not bring
    // it back. The game itself is not changed by that.
    world.record.clear();
    world.record.version = build_id();
    std::string why;
    // Each step runs only if the one before gave a result, so `why` still holds the reason of the
    // first that failed when the pack is tested.
    const auto game = archive_snapshot(snapshot, &why);
    auto flattened = game ? flatten(*game) : std::nullopt;
    if (game && !flattened) why = "the game's start could not be flattened";
    auto packed = flattened ? pack_start(*flattened, why) : std::nullopt;
    if (!packed) {
        if (error) *error = why;
        return false;
    }
    // The digest is taken of the live world, not of the packed bytes, and in the record's own
    // kind. With day_count from the same moment, both describe the state just packed.
    world.record.start = std::make_shared<const GameStartArchive>(GameStartArchive{
        std::move(*packed), digest(world, world.record.digest_kind), today.day_count});
    return true;
}

bool restore_start(const std::shared_ptr<const GameStartArchive>& start, World& world,
                   std::string& error) {
    if (!start) {
        error = "the record has no start";
        return false;
    }
    std::string why;
    const auto flattened = unpack_start(start->packed, why);
    const auto game = flattened ? unflatten(*flattened, why) : std::nullopt;
    auto staging = std::make_unique<Staging>();
    if (!game || !stage(*game, world, *staging, why)) {
        error = "the game's start is not sound: " + (why.empty() ? "it cannot be read" : why);
        return false;
    }
    // Told not to begin a record, or commit() would capture a new start and pack the game a second
    // time, although the one being restored is to be the record's start.
    commit(*staging, world, false);
    world.record.clear();
    world.record.start = start;
    world.record.version = build_id();
    return true;
}

std::optional<Message::Bytes> save_game_bytes(const World& world, std::string& error,
                                              const Selection* selection) {
    GameSnapshot snapshot;
    snapshot_game(world, snapshot, selection);
    return snapshot_bytes(snapshot, error);
}

// Works from the snapshot alone, so the world may have moved on since it was taken. Returns none
// with a reason when a part cannot be packed, a field is too long or the whole is too large.
std::optional<Message::Bytes> snapshot_bytes(const GameSnapshot& snapshot, std::string& error) {
    const auto game = archive_snapshot(snapshot, &error);
    if (!game) return std::nullopt;
    auto bytes = flatten(*game);
    if (!bytes) {
        error = "the game is too large to save (a field is longer than " +
                std::to_string(max_field_bytes) + " bytes)";
        return std::nullopt;
    }
    // The same bound that stage_game_file reads by: a larger file could be written but never
    // loaded.
    if (bytes->size() > max_save_file_bytes) {
        error = "the game is too large to save (" + std::to_string(bytes->size()) +
                " bytes; at most " + std::to_string(max_save_file_bytes) + ")";
        return std::nullopt;
    }
    return bytes;
}

namespace {
// The bytes unflattened and staged; why not, when they are not a sound game
// (a newer game's refusal is told whole, the rest wants archive_words::unsound
// around it).
std::unique_ptr<Staging> stage_bytes(std::span<const uint8_t> bytes, World& world, std::string& why,
                                     int32_t* newer_version = nullptr) {
    const auto game = unflatten(bytes, why);
    if (!game) return nullptr;
    auto staging = std::make_unique<Staging>();
    if (!stage(*game, world, *staging, why)) {
        // Set even when the fault has nothing to do with the version; it is then 0, which is how
        // the callers tell a newer game from a broken one.
        if (newer_version) *newer_version = staging->newer_version;
        if (why.empty()) why = std::string(archive_words::not_sound);
        return nullptr;
    }
    return staging;
}
}  // namespace

bool load_game_bytes(std::span<const uint8_t> bytes, World& world, std::string& error,
                     Selection* selection) {
    int32_t newer = 0;
    // `error` first receives the bare reason. For a broken game it is then set into a longer
    // sentence, while a newer game's text is complete as it is.
    auto staging = stage_bytes(bytes, world, error, &newer);
    if (!staging) {
        if (!newer) error = filled_in(archive_words::unsound, {error});
        return false;
    }
    commit(*staging, world);
    if (selection) *selection = staging->selection;
    return true;
}

bool check_save_target(const std::string& path, std::string& error) {
    const auto saved_game = [](std::span<const uint8_t> start) {
        // The length is tested first because std::equal reads as many bytes from `start` as the
        // mark has: a shorter file, such as an empty one, must not get that far.
        return start.size() >= sizeof message_magic &&
               std::equal(std::begin(message_magic), std::end(message_magic), start.begin());
    };
    return check_replaceable_by(path, sizeof message_magic, saved_game,
                                KESTROVA_TRANSLATABLE("Kestrova", "a saved game"), error);
}

// The target is checked before the game is archived, so a path that cannot be used is refused
// without that work. When the archive fails nothing is written, and `error` holds the reason of
// whichever step gave up.
bool save_game_file(const std::string& path, const World& world, std::string& error,
                    const WriteFunction& write, const Selection* selection) {
    if (!check_save_target(path, error)) return false;
    const auto bytes = save_game_bytes(world, error, selection);
    return bytes && write_file_atomically(path, *bytes, error, write);
}

// Defined here, below Staging, because destroying or moving the held staging needs its complete
// type.
StagedGame::StagedGame() = default;
StagedGame::StagedGame(StagedGame&&) noexcept = default;
StagedGame& StagedGame::operator=(StagedGame&&) noexcept = default;
StagedGame::~StagedGame() = default;

// Reads and checks a file without committing it, so the caller can still turn back. The countries
// take their map bounds from this world, so the result should be committed to the same world with
// the same map.
std::optional<StagedGame> stage_game_file(const std::string& path, World& world, std::string& error,
                                          int32_t* newer_version) {
    std::vector<uint8_t> bytes;
    if (!read_file_capped(path, max_save_file_bytes, bytes, error)) return std::nullopt;
    std::string why;
    int32_t newer = 0;
    auto staging = stage_bytes(bytes, world, why, &newer);
    if (!staging) {
        error = newer ? filled_in(file_words::path_reason, {path, why})
                      : filled_in(archive_words::path_unsound, {path, why});
        // Written only when the bytes were read but refused: 0 for a broken game, else the
        // archive's version. It is left as it was when the file cannot be read and when all goes
        // well, so the caller should set it beforehand.
        if (newer_version) *newer_version = newer;
        return std::nullopt;
    }
    StagedGame staged;
    staged.staging_ = std::move(staging);
    return staged;
}

// Does nothing for an empty one, and empties it at the end, so a second commit of the same game
// has no effect.
void commit_staged_game(StagedGame&& staged, World& world, Selection* selection) {
    if (!staged.staging_) return;
    commit(*staged.staging_, world);
    // Can still be read after the commit because commit() moves nothing out of the selection.
    if (selection) *selection = staged.staging_->selection;
    staged.staging_.reset();
}

// Staging and commit in one go, for callers with nothing to ask in between; the world and
// `selection` stay as they were if the file is refused.
bool load_game_file(const std::string& path, World& world, std::string& error,
                    Selection* selection) {
    auto staged = stage_game_file(path, world, error);
    if (!staged) return false;
    commit_staged_game(std::move(*staged), world, selection);
    return true;
}

}  // namespace kestrova
