/*
 * Turns the monthly figures and the month's event tally into one compressed block of bytes, and
 * reads such a block back under strict checks. On the way out, pack_statistics writes each number
 * through Writer, compresses the result and puts its length in front. On the way in,
 * unpack_statistics checks that length, decompresses, and hands the figures to Unpacker, which
 * reads them through Reader in the order they were written. The writing and reading sides share no
 * description of the layout, so a field added, moved or resized on one side must change on the
 * other. The caller's figures are replaced only once the last byte has been accepted.
 */
#include "world/statistics_archive.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "world/compressed_bytes.h"
#include "world/day.h"
#include "world/record_fields.h"

namespace kestrova {

namespace {

// Format 1 named groups in one byte, slots only.
constexpr uint8_t statistics_format = 2;
constexpr uint8_t byte_groups_format = 1;
// The bytes of one group's standing, its group aside, and of a row without
// its groups.
constexpr size_t standing_bytes = statistics_standing_bytes - 2;
// With these sizes a row of three groups takes 7 + 3 * 86 = 265 bytes in format 2, and 7 + 3 * 85
// = 262 in format 1, where a group is one byte.
constexpr size_t row_head_bytes = statistics_row_head_bytes;

class Writer {
public:
    // The type of v decides how many bytes are written, so changing the type of a field in the
    // figures changes the format.
    template <class T>
    void put(T v) {
        uint64_t bits = 0;
        if constexpr (std::is_same_v<T, float>)
            bits = std::bit_cast<uint32_t>(v);
        else if constexpr (std::is_same_v<T, double>)
            bits = std::bit_cast<uint64_t>(v);
        else
            bits = uint64_t(static_cast<std::make_unsigned_t<T>>(v));
        // Shifting, rather than copying memory, gives the same order on every machine: the 32-bit
        // number 1990 (0x7C6) becomes C6 07 00 00.
        for (size_t i = 0; i < sizeof(T); ++i) bytes.push_back(uint8_t(bits >> (8 * i)));
    }
    std::vector<uint8_t> bytes;
};

// A cursor over the bytes that refuses to step past their end.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // The inverse of Writer::put for the same type. On false neither out nor the position has
    // changed.
    template <class T>
    bool get(T& out) {
        if (left() < sizeof(T)) return false;
        uint64_t bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i) bits |= uint64_t(bytes_[at_ + i]) << (8 * i);
        at_ += sizeof(T);
        if constexpr (std::is_same_v<T, float>)
            out = std::bit_cast<float>(uint32_t(bits));
        else if constexpr (std::is_same_v<T, double>)
            out = std::bit_cast<double>(bits);
        else
            out = T(static_cast<std::make_unsigned_t<T>>(bits));
        return true;
    }
    // Cannot wrap below zero, because get moves at_ only after checking that the bytes are there.
    size_t left() const { return bytes_.size() - at_; }

private:
    // A view, not a copy: the bytes must outlive the reader.
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

// The order here is the order in which read_row and read_standing read. The count goes before the
// groups so that the reader can check it against the bytes left.
void put_row(Writer& w, const MonthFigures& row) {
    w.put(row.year);
    w.put(row.month);
    w.put(uint16_t(row.groups.size()));
    for (const GroupStanding& g : row.groups) {
        w.put(g.group);
        w.put(g.countries);
        w.put(g.population);
        w.put(g.power_share);
        w.put(g.army.infantry);
        w.put(g.army.tank);
        w.put(g.army.marine);
        w.put(g.army.airforce);
        w.put(g.army.missile);
        w.put(g.army.nuke);
        w.put(g.army.dca);
        w.put(g.money);
        w.put(g.gnp);
        w.put(g.mean_tech);
        w.put(g.conquests);
        w.put(g.battles);
        w.put(g.revolutions);
    }
}

template <class Table>
std::pair<double, double> bounds_named(const Table& table, std::string_view name) {
    // A name that no field carries leaves 0..0, against which only zero passes.
    std::pair<double, double> b{0, 0};
    record::each(table, [&](const auto& f) {
        if (f.name == name) b = {f.low, f.high};
    });
    return b;
}

// The bounds of a sum over n countries of a field bounded per country.
struct Bound {
    double low, high;
    // For three countries, -50..1000 becomes -150..3000, and for none 0..0. A negative n would
    // swap the ends, so check_standing checks the count first.
    Bound times(int32_t n) const { return {low * n, high * n}; }
};
Bound country_bound(std::string_view name) {
    const auto [low, high] = bounds_named(record::country_fields, name);
    return {low, high};
}

// Words a number for an error: 3 gives "3", 0.5 gives "0.500000". The limit of 1e18 keeps the cast
// within int64_t, and NaN and the infinities never reach it.
std::string number_text(double v) {
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e18)
        return std::to_string(int64_t(v));
    return std::to_string(v);
}

// Reads and checks the packed figures; the first fault in error.
class Unpacker {
public:
    // Keeps references to today and error and a view of bytes, so all three must outlive it. It
    // serves for a single run, since the reader's position is never set back.
    Unpacker(std::span<const uint8_t> bytes, const Calendar& today, size_t retired_groups,
             std::string& error)
        : in_(bytes), today_(today), retired_(retired_groups), error_(error) {}

    // Everything is read into locals first, so a fault in the last entry of the tally still leaves
    // out and tally as they were.
    bool run(Statistics& out, EventTally& tally) {
        uint8_t format = 0;
        if (!in_.get(format)) return truncated("the format");
        if (format != statistics_format && format != byte_groups_format)
            return fail("format " + std::to_string(format) + " is neither " +
                        std::to_string(byte_groups_format) + " nor " +
                        std::to_string(statistics_format));
        // Must be set before any row is read: read_group and the size check in read_row both
        // depend on it.
        group_bytes_ = format == byte_groups_format ? 1 : 2;
        std::vector<MonthFigures> yearly, monthly;
        if (!rows("yearly", yearly, uint32_t(Statistics::max_older_rows))) return false;
        if (!rows("monthly", monthly, uint32_t(Statistics::max_monthly_rows))) return false;
        // Only years are compared, so both lists may hold the same year: a last yearly row of 1990
        // may stand before a monthly row of 1990-02, but not before one of 1989-12.
        if (!yearly.empty() && !monthly.empty() && yearly.back().year > monthly.front().year)
            return fail("yearly row " + std::to_string(yearly.size() - 1) + " (" +
                        std::to_string(yearly.back().year) + ") comes after monthly row 0");
        EventTally counts;
        if (!read_tally(counts)) return false;
        if (in_.left() != 0) return fail(std::to_string(in_.left()) + " bytes follow the tally");
        out.restore(std::move(yearly), std::move(monthly));
        tally = counts;
        return true;
    }

private:
    bool fail(const std::string& what) {
        error_ = what;
        return false;
    }
    bool truncated(const std::string& what) { return fail("the figures end inside " + what); }

    // Reads one list of rows, each strictly later than the one before, and stops at the first
    // fault.
    bool rows(const char* part, std::vector<MonthFigures>& out, uint32_t most) {
        const std::string name = std::string(part) + " rows";
        uint32_t count = 0;
        if (!in_.get(count)) return truncated("the count of " + name);
        if (count > most)
            return fail(std::to_string(count) + " " + name + ", more than " + std::to_string(most));
        // Every row takes bytes: a count the bytes cannot hold allocates nothing.
        if (uint64_t(count) * row_head_bytes > in_.left())
            return fail(std::to_string(count) + " " + name + " do not fit in the figures");
        out.reserve(count);
        // Taken from the first letter of part, so the words run passes choose the rule of order as
        // well as the text of the errors.
        const bool yearly = part[0] == 'y';
        for (uint32_t r = 0; r < count; ++r) {
            where_ = std::string(part) + " row " + std::to_string(r);
            MonthFigures row;
            if (!read_row(row)) return false;
            if (!out.empty()) {
                const MonthFigures& before = out.back();
                // Yearly rows compare years alone, which allows one row a year. Monthly rows
                // compare the year first, so 1991-1 follows 1990-12. Equal dates fail in both.
                const bool ordered =
                    yearly ? row.year > before.year
                           : std::pair(row.year, row.month) > std::pair(before.year, before.month);
                if (!ordered) return fail(where_ + " is not later than the row before it");
            }
            out.push_back(std::move(row));
        }
        return true;
    }

    bool read_row(MonthFigures& row) {
        uint16_t groups = 0;
        if (!in_.get(row.year) || !in_.get(row.month) || !in_.get(groups)) return truncated(where_);
        // Added once the date has been read, so later errors name it, as in "monthly row 5
        // (1990-6)".
        where_ += " (" + std::to_string(row.year) + "-" + std::to_string(row.month) + ")";
        if (row.month < 1 || row.month > 12)
            return fail(where_ + ": month " + std::to_string(row.month) + " is outside 1..12");
        const auto dated = std::pair(row.year, int32_t(row.month));
        const auto now = std::pair(today_.year, today_.month);
        // On 10 June 1995 a row of 1995-07 fails here and one of 1995-06 fails at the next test,
        // while one of 1995-05 passes both.
        if (dated > now) return fail(where_ + " is dated after the game's day");
        // The month's row is taken on its last day: before that, a row of
        // this month would be taken a second time at its end.
        if (dated == now && today_.day_of_month < today_.month_length)
            return fail(where_ + " is dated in the game's month, which has not ended");
        if (groups > most_groups())
            return fail(where_ + ": " + std::to_string(groups) + " groups, more than " +
                        std::to_string(most_groups()));
        // Checked before the resize, so that a false count allocates nothing: 256 groups in format
        // 2 need 256 * 86 = 22016 bytes.
        if (uint64_t(groups) * (group_bytes_ + standing_bytes) > in_.left())
            return truncated(where_);
        row.groups.resize(groups);
        for (size_t k = 0; k < groups; ++k) {
            GroupStanding& g = row.groups[k];
            if (!read_standing(g)) return false;
            // Strictly ascending groups also mean that no group can appear twice in a row.
            if (k > 0 && g.group <= row.groups[k - 1].group)
                return fail(where_ + ": group " + std::to_string(g.group) +
                            " does not follow group " + std::to_string(row.groups[k - 1].group));
            if (!check_standing(g)) return false;
        }
        return true;
    }

    // The slots, and the retired groups the game keeps.
    size_t most_groups() const { return 256 + retired_; }

    // Widens format 1's single byte, so the rest of the reading need not know which format it came
    // from.
    bool read_group(GroupRef& group) {
        if (group_bytes_ == 1) {
            uint8_t slot = 0;
            if (!in_.get(slot)) return false;
            group = slot;
            return true;
        }
        return in_.get(group);
    }
    // The first test also guards the subtraction from wrapping. With three retired groups, the
    // base and the two references after it pass, and the next one fails.
    bool known_group(GroupRef group, const std::string& at) {
        if (group < retired_group_base || size_t(group - retired_group_base) < retired_)
            return true;
        return fail(at + ": group " + std::to_string(group) + " is neither a slot nor one of the " +
                    std::to_string(retired_) + " retired groups");
    }

    bool read_standing(GroupStanding& g) {
        // The chain stops at the first field the bytes cannot fill, and its order must stay that
        // of put_row.
        const bool read = read_group(g.group) && in_.get(g.countries) && in_.get(g.population) &&
                          in_.get(g.power_share) && in_.get(g.army.infantry) &&
                          in_.get(g.army.tank) && in_.get(g.army.marine) &&
                          in_.get(g.army.airforce) && in_.get(g.army.missile) &&
                          in_.get(g.army.nuke) && in_.get(g.army.dca) && in_.get(g.money) &&
                          in_.get(g.gnp) && in_.get(g.mean_tech) && in_.get(g.conquests) &&
                          in_.get(g.battles) && in_.get(g.revolutions);
        return (read || truncated(where_)) && known_group(g.group, where_);
    }

    // name's value v within low..high, and finite.
    // The place is named only for a fault: a century holds twelve thousand
    // standings.
    template <class Place>
    bool within(const Place& at, const char* name, double v, Bound b) {
        // Both ends are allowed.
        if (std::isfinite(v) && v >= b.low && v <= b.high) return true;
        return fail(std::string(at()) + ": " + name + " " + number_text(v) +
                    " is not a number within " + number_text(b.low) + ".." + number_text(b.high));
    }

    // Sums are held to one country's bounds multiplied by the number of countries, so a group's
    // limits grow and shrink with its size.
    bool check_standing(const GroupStanding& g) {
        const auto at = [&] { return where_ + ", group " + std::to_string(g.group); };
        const int32_t n = g.countries;
        // Comes first because n multiplies the bounds used below.
        if (!within(at, "countries", n, {0, 256})) return false;
        const Bound army = infantry_.times(n);
        // The kinds beyond infantry are kept in 32 bits, saturated.
        const Bound kind{0, std::min(army.high, double(std::numeric_limits<int32_t>::max()))};
        // A mean does not grow with the number of countries, so one country's bounds hold for it
        // unscaled. With no country it must be zero.
        const Bound tech = n == 0 ? Bound{0, 0} : tech_;
        if (n == 0 && g.population != 0)
            return fail(at() + ": population " + std::to_string(g.population) + " in no country");
        return within(at, "power_share", g.power_share, share_) &&
               within(at, "infantry", double(g.army.infantry), army) &&
               within(at, "tank", g.army.tank, kind) && within(at, "marine", g.army.marine, kind) &&
               within(at, "airforce", g.army.airforce, kind) &&
               within(at, "missile", g.army.missile, kind) &&
               within(at, "nuke", g.army.nuke, kind) && within(at, "dca", g.army.dca, kind) &&
               within(at, "money", double(g.money), money_.times(n)) &&
               within(at, "gnp", double(g.gnp), gnp_.times(n)) &&
               within(at, "mean_tech", g.mean_tech, tech) &&
               counts(at, g.conquests, g.battles, g.revolutions);
    }

    // Shared by the standings and the tally. The upper end is the largest int32_t, so in effect
    // this refuses negative counts.
    template <class Place>
    bool counts(const Place& at, int32_t conquests, int32_t battles, int32_t revolutions) {
        const Bound count{0, double(std::numeric_limits<int32_t>::max())};
        return within(at, "conquests", conquests, count) && within(at, "battles", battles, count) &&
               within(at, "revolutions", revolutions, count);
    }

    bool read_tally(EventTally& tally) {
        uint16_t entries = 0;
        if (!in_.get(entries)) return truncated("the count of the month's tally");
        if (entries > most_groups())
            return fail("the month's tally has " + std::to_string(entries) + " groups, more than " +
                        std::to_string(most_groups()));
        // Below every group, so that group 0 can come first. It is a signed int for that reason.
        int last = -1;
        for (uint16_t k = 0; k < entries; ++k) {
            const std::string at = "the month's tally, entry " + std::to_string(k);
            GroupRef group = 0;
            int32_t c = 0, b = 0, r = 0;
            if (!read_group(group) || !in_.get(c) || !in_.get(b) || !in_.get(r))
                return truncated("the month's tally");
            // Refuses duplicates too, so no slot is written twice and no retired group is added
            // twice.
            if (int(group) <= last)
                return fail(at + ": group " + std::to_string(group) + " does not follow group " +
                            std::to_string(last));
            if (!known_group(group, at)) return false;
            if (!counts([&] { return at + ", group " + std::to_string(group); }, c, b, r))
                return false;
            last = group;
            // Slots index the arrays directly, and anything above them goes to the retired list,
            // which keeps its ascending order.
            if (group < 256) {
                tally.conquests[group] = c;
                tally.battles[group] = b;
                tally.revolutions[group] = r;
            } else {
                tally.retired.push_back({group, c, b, r});
            }
        }
        return true;
    }

    // The per-country bounds the sums are checked against, looked up once.
    const Bound infantry_ = country_bound("infantry"), tech_ = country_bound("tech_level"),
                money_ = country_bound("money"), gnp_ = country_bound("pnb");
    // A group's share is bounded by the group's own field, not by a country's, and is never
    // multiplied by the number of countries.
    const Bound share_ = [] {
        const auto [low, high] = bounds_named(record::group_fields, "power_share");
        return Bound{low, high};
    }();
    Reader in_;
    const Calendar& today_;
    const size_t retired_;
    size_t group_bytes_ = 2;
    std::string& error_;
    // The row being read, as the errors name it. rows starts it afresh for each row and read_row
    // adds the date.
    std::string where_;
};

}  // namespace

// Writes the figures uncompressed, checks their size, then compresses them behind their length.
std::optional<Message::Bytes> pack_statistics(const Statistics& statistics,
                                              const EventTally& tally, std::string& error) {
    Writer w;
    w.put(statistics_format);
    // Yearly rows go first, as run expects them.
    for (const auto* part : {&statistics.yearly(), &statistics.monthly()}) {
        w.put(uint32_t(part->size()));
        for (const MonthFigures& row : *part) put_row(w, row);
    }
    // The slots' counts, then the retired groups' (each a reference above
    // every slot, ascending): at most 256 + max_retired_groups entries.
    uint16_t entries = 0;
    // The count stands before the entries, so the slots are walked twice. This test and the one in
    // the next loop must agree, or the count would be wrong. Slots 3 and 7 with events and one
    // retired group make 3 entries.
    for (size_t g = 0; g < 256; ++g)
        entries += tally.conquests[g] != 0 || tally.battles[g] != 0 || tally.revolutions[g] != 0;
    entries = uint16_t(entries + tally.retired.size());
    w.put(entries);
    for (size_t g = 0; g < 256; ++g) {
        if (tally.conquests[g] == 0 && tally.battles[g] == 0 && tally.revolutions[g] == 0) continue;
        w.put(GroupRef(g));
        w.put(tally.conquests[g]);
        w.put(tally.battles[g]);
        w.put(tally.revolutions[g]);
    }
    for (const EventTally::Retired& r : tally.retired) {
        w.put(r.group);
        w.put(r.conquests);
        w.put(r.battles);
        w.put(r.revolutions);
    }
    if (w.bytes.size() > max_statistics_bytes) {
        error = "the statistics are too large to save (" + std::to_string(w.bytes.size()) +
                " bytes; at most " + std::to_string(max_statistics_bytes) + ")";
        return std::nullopt;
    }

    // The 4 asks for room at the front, which the loop below fills with the length.
    auto out = compress_fast(w.bytes, 4);
    if (!out) {
        error = "the statistics could not be compressed";
        return std::nullopt;
    }
    const auto raw = uint32_t(w.bytes.size());
    // Least significant byte first, as unpack_statistics reads it: 1000 becomes E8 03 00 00.
    for (size_t i = 0; i < 4; ++i) (*out)[i] = uint8_t(raw >> (8 * i));
    return out;
}

bool unpack_statistics(std::span<const uint8_t> bytes, const Calendar& today, Statistics& out,
                       EventTally& tally, std::string& error, size_t retired_groups) {
    if (bytes.size() < 4) {
        error = "it holds " + std::to_string(bytes.size()) + " bytes, too few for its length";
        return false;
    }
    uint32_t raw = 0;
    for (size_t i = 0; i < 4; ++i) raw |= uint32_t(bytes[i]) << (8 * i);
    // Checked before the buffer is allocated, since the length comes from the bytes themselves.
    if (raw > max_statistics_bytes) {
        error = "its figures would take " + std::to_string(raw) + " bytes, more than " +
                std::to_string(max_statistics_bytes);
        return false;
    }
    std::vector<uint8_t> figures(raw);
    const Uncompressed read = uncompress_exact(bytes.subspan(4), raw, figures.data());
    switch (read.fault) {
        case Uncompressed::Fault::none:
            break;
        case Uncompressed::Fault::trailing:
            error = std::to_string(read.trailing_bytes) + " bytes follow its compressed figures";
            return false;
        case Uncompressed::Fault::longer:
        // Too many or too few bytes both mean that the stored length is wrong, so they share one
        // message.
        case Uncompressed::Fault::shorter:
            error = "its compressed figures do not hold the " + std::to_string(raw) +
                    " bytes its length gives";
            return false;
        case Uncompressed::Fault::damaged:
            error = "its compressed figures are damaged";
            return false;
    }
    return Unpacker(figures, today, retired_groups, error).run(out, tally);
}

}  // namespace kestrova
