/*
 * Turns the log into bytes and back, and reads a plain text log into entries without a kind.
 * pack_chronicle checks the bounds, has packed() write folded years, distinct texts and entries in
 * that order, compresses them and puts the plain length in front. unpack_chronicle goes the other
 * way: it checks the length, uncompresses, lets unpacked() check the values through a Reader, and
 * fills the chronicle last. No field is labelled in the bytes, so packed() and unpacked() must
 * change together. record_log_text stands apart: it splits the text into dated reports and records
 * them one by one.
 */
#include "world/chronicle_archive.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

#include "world/compressed_bytes.h"
#include "world/day.h"
#include "world/text.h"

namespace kestrova {

namespace {

// The kind byte of an entry that has none; it stays apart from the real kinds as long as
// event_kinds is at most 255.
constexpr uint8_t no_kind = 255;
// The smallest entry: year, month, day, kind and text number of one byte.
constexpr size_t min_entry_bytes = 5;

// Seven bits a byte, the lowest first, the high bit set while more follow: 300 becomes AC 02, and
// numbers below 128 take one byte.
void put_number(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(char(uint8_t(v) | 0x80));
        v >>= 7;
    }
    out.push_back(char(uint8_t(v)));
}

// Moves the sign into the lowest bit, so that small changes either way stay short: 0, -1, 1, -2
// become 0, 1, 2, 3.
void put_signed(std::string& out, int64_t v) {
    put_number(out, (uint64_t(v) << 1) ^ uint64_t(v >> 63));
}

// Reads the packed form; the first fault is kept, with what was being read.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    size_t left() const { return bytes_.size() - at_; }
    // Returns false in any case, so that a reading method can return its result directly. Later
    // faults are dropped, since they may only follow from the first.
    bool fail(const std::string& what) {
        if (ok()) error_ = what + " (at byte " + std::to_string(at_) + ")";
        return false;
    }

    bool number(uint64_t& v, const char* what) {
        v = 0;
        // Ten bytes at most. The tenth stands at shift 63, where one bit is left: a value above 1
        // there would lose bits and is refused, as is a number that still goes on after it.
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= bytes_.size()) return fail(std::string(what) + " is cut off");
            const auto byte = uint8_t(bytes_[at_++]);
            v |= uint64_t(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) {
                if (shift == 63 && byte > 1) break;
                return true;
            }
        }
        return fail(std::string(what) + " is not a number");
    }
    // Undoes put_signed: 5 has its lowest bit set, so its half, 2, is flipped to -3; 4 gives plain
    // 2.
    bool signed_number(int64_t& v, const char* what) {
        uint64_t u = 0;
        if (!number(u, what)) return false;
        v = int64_t(u >> 1) ^ -int64_t(u & 1);
        return true;
    }
    // A count of things of at least `each` bytes, so no more than what is left holds.
    bool count(uint64_t& n, size_t each, const char* what) {
        if (!number(n, what)) return false;
        // Divides what is left instead of multiplying n, which could overflow. With 100 bytes left
        // and 5 for each, 20 passes and 21 is refused.
        if (n > left() / each)
            return fail(std::string(what) + " " + std::to_string(n) + " is more than " +
                        std::to_string(left()) + " bytes hold");
        return true;
    }
    bool byte(uint8_t& v, const char* what) {
        if (at_ >= bytes_.size()) return fail(std::string(what) + " is cut off");
        v = uint8_t(bytes_[at_++]);
        return true;
    }
    // v is a view into the bytes the Reader was given and holds only as long as they do.
    bool text(std::string_view& v, uint64_t length, const char* what) {
        if (length > left()) return fail(std::string(what) + " runs past the end");
        v = bytes_.substr(at_, size_t(length));
        at_ += size_t(length);
        return true;
    }

private:
    std::string_view bytes_;
    size_t at_ = 0;
    std::string error_;
};

// Years are written as the change from the year before: a first entry of 2066 takes two bytes, the
// next one of the same year a single 0. The running year starts again at 0 for the entries, and
// unpacked() must restart it at the same place.
std::string packed(const Chronicle& chronicle) {
    std::string out;
    out.reserve(chronicle.size() * 12 + 4096);
    const auto& folded = chronicle.folded_years();
    put_number(out, folded.size());
    int64_t year = 0;
    for (const Chronicle::FoldedYear& row : folded) {
        put_signed(out, int64_t(row.year) - year);
        year = row.year;
        for (const uint32_t n : row.counts) put_number(out, n);
    }

    // Each distinct text once, numbered in the order first met.
    std::unordered_map<std::string_view, uint32_t> numbers;
    numbers.reserve(chronicle.size() / 4 + 16);
    std::vector<uint32_t> text_of(chronicle.size());
    std::vector<std::string_view> texts;
    for (size_t i = 0; i < chronicle.size(); ++i) {
        const std::string_view t = chronicle.text(i);
        // The chronicle shares texts only within a block; here a text that several blocks hold is
        // written once too. The keys are views into those blocks, which stay as they are while the
        // chronicle is packed.
        const auto [it, added] = numbers.try_emplace(t, uint32_t(texts.size()));
        if (added) texts.push_back(t);
        text_of[i] = it->second;
    }
    // Texts come before the entries, so that the reader can check an entry's text number as it
    // meets it.
    put_number(out, texts.size());
    for (const std::string_view t : texts) {
        put_number(out, t.size());
        out.append(t);
    }

    put_number(out, chronicle.size());
    year = 0;
    for (size_t i = 0; i < chronicle.size(); ++i) {
        const Chronicle::Entry& entry = chronicle.entry(i);
        const Event& e = entry.event;
        put_signed(out, int64_t(e.year) - year);
        year = e.year;
        out.push_back(char(uint8_t(e.month)));
        out.push_back(char(uint8_t(e.day_of_month)));
        if (entry.has_kind) {
            const char fields[] = {char(e.kind), char(e.country), char(e.other)};
            out.append(fields, sizeof fields);
            put_number(out, e.group);
            put_number(out, e.other_group);
            out.push_back(char(e.politic));
        } else {
            out.push_back(char(no_kind));
        }
        put_number(out, text_of[i]);
    }
    return out;
}

// what() names the year read, only when it is wrong: no text is made for
// each of a million sound entries.
template <class Name>
bool read_year(Reader& in, int64_t& year, const Name& what) {
    int64_t change = 0;
    if (!in.signed_number(change, "a year")) return false;
    // Two years of the calendar differ by less than 2^32, so no real change is refused; the bound
    // keeps the addition below from overflowing 64 bits.
    if (change < -(int64_t(1) << 33) || change > (int64_t(1) << 33))
        return in.fail(what() + " changes by " + std::to_string(change));
    year += change;
    if (year < std::numeric_limits<int32_t>::min() || year > std::numeric_limits<int32_t>::max())
        return in.fail(what() + " " + std::to_string(year) + " is outside the calendar");
    return true;
}

// A group as the layout names it: any byte is a slot of the table as it
// was; a larger number must be one of the game's retired groups.
bool read_group(Reader& in, GroupRef& group, const ChronicleLayout& layout) {
    if (layout.byte_groups) {
        uint8_t byte = 0;
        if (!in.byte(byte, "a group")) return false;
        group = byte;
        return true;
    }
    uint64_t v = 0;
    if (!in.number(v, "a group")) return false;
    // The comparison comes first, so the subtraction cannot wrap. With 3 retired groups,
    // retired_group_base + 2 passes and retired_group_base + 3 is refused.
    if (v >= retired_group_base && v - retired_group_base >= layout.retired_groups)
        return in.fail("group " + std::to_string(v) + " is neither a slot nor one of the " +
                       std::to_string(layout.retired_groups) + " retired groups");
    group = GroupRef(v);
    return true;
}

// Goes on only while in.ok() holds, so after the first fault the later parts are passed over and
// that fault is reported near the end. On failure folded and entries may be partly filled, and the
// caller must drop them.
bool unpacked(std::string_view bytes, std::vector<Chronicle::FoldedYear>& folded,
              std::vector<Chronicle::Entry>& entries, std::string& texts, std::string& error,
              const ChronicleLayout& layout) {
    Reader in(bytes);
    uint64_t rows = 0;
    // Each bound before what it bounds is allocated.
    const auto at_most = [&](uint64_t n, size_t most, const char* what) {
        if (in.ok() && n > most)
            in.fail(std::to_string(n) + " " + what + ", more than the " + std::to_string(most) +
                    " a game keeps");
        return in.ok();
    };
    // A row takes at least one byte for its year and one for each of its event_kinds + 1 counts.
    in.count(rows, 1 + event_kinds + 1, "the number of folded years");
    at_most(rows, Chronicle::max_folded_years, "folded years");
    if (in.ok()) folded.reserve(size_t(rows));
    int64_t year = 0;
    for (uint64_t r = 0; in.ok() && r < rows; ++r) {
        const std::string what = "folded year " + std::to_string(r);
        const int64_t before = year;
        if (!read_year(in, year, [&] { return what; })) break;
        // The first row is exempt: before is then only the starting 0, and a year may be 0 or
        // less.
        if (r > 0 && year <= before) {
            in.fail(what + " (" + std::to_string(year) + ") does not follow " +
                    std::to_string(before));
            break;
        }
        Chronicle::FoldedYear row;
        row.year = int32_t(year);
        // A bad count leaves only this inner loop. The row is still added, but in.ok() then stops
        // the outer loop and the whole result is refused.
        for (uint32_t& n : row.counts) {
            uint64_t v = 0;
            if (!in.number(v, (what + "'s count").c_str())) break;
            if (v > std::numeric_limits<uint32_t>::max()) {
                in.fail(what + " counts " + std::to_string(v) + " entries of one kind");
                break;
            }
            n = uint32_t(v);
        }
        folded.push_back(row);
    }

    uint64_t text_count = 0;
    if (in.ok()) in.count(text_count, 1, "the number of texts");
    at_most(text_count, Chronicle::max_entries, "texts");
    std::vector<std::string_view> distinct;
    if (in.ok()) distinct.reserve(size_t(text_count));
    for (uint64_t t = 0; in.ok() && t < text_count; ++t) {
        uint64_t length = 0;
        std::string_view text;
        if (!in.number(length, "a text's length")) break;
        if (length > Chronicle::max_text_bytes) {
            in.fail("text " + std::to_string(t) + " is " + std::to_string(length) +
                    " bytes long, more than " + std::to_string(Chronicle::max_text_bytes));
            break;
        }
        if (!in.text(text, length, "a text")) break;
        distinct.push_back(text);
    }

    uint64_t entry_count = 0;
    if (in.ok()) in.count(entry_count, min_entry_bytes, "the number of entries");
    at_most(entry_count, Chronicle::max_entries, "entries");
    // Every text is some entry's: more would be kept for nothing.
    if (in.ok() && text_count > entry_count)
        in.fail(std::to_string(text_count) + " texts for " + std::to_string(entry_count) +
                " entries");
    if (in.ok()) entries.reserve(size_t(entry_count));
    uint64_t text_bytes = 0;
    year = 0;
    for (uint64_t i = 0; in.ok() && i < entry_count; ++i) {
        const auto what = [i] { return "entry " + std::to_string(i); };
        Chronicle::Entry entry;
        uint8_t month = 0, day_of_month = 0, kind = 0;
        if (!read_year(in, year, [&] { return what() + "'s year"; }) ||
            !in.byte(month, "a month") || !in.byte(day_of_month, "a day") ||
            !in.byte(kind, "a kind"))
            break;
        if (month < 1 || month > 12) {
            in.fail(what() + "'s month " + std::to_string(month) + " is outside 1..12");
            break;
        }
        if (day_of_month < 1 || day_of_month > month_length_of(month)) {
            in.fail(what() + "'s day " + std::to_string(day_of_month) + " is not a day of " +
                    std::string(month_name_of(month)));
            break;
        }
        entry.event.year = int32_t(year);
        entry.event.month = int8_t(month);
        entry.event.day_of_month = int8_t(day_of_month);
        // no_kind is set aside before the range test, which would refuse it. Such an entry goes
        // straight on to its text number.
        if (kind != no_kind) {
            if (kind >= event_kinds) {
                in.fail(what() + "'s kind " + std::to_string(kind) + " is none of the " +
                        std::to_string(event_kinds));
                break;
            }
            entry.has_kind = true;
            entry.event.kind = EventKind(kind);
            // Indices name the tables' entries as they were; any byte is one.
            if (!in.byte(entry.event.country, "a country") ||
                !in.byte(entry.event.other, "a country") ||
                !read_group(in, entry.event.group, layout) ||
                !read_group(in, entry.event.other_group, layout) ||
                !in.byte(entry.event.politic, "a politic"))
                break;
        }
        uint64_t text = 0;
        if (!in.number(text, "a text's number")) break;
        if (text >= distinct.size()) {
            in.fail(what() + "'s text " + std::to_string(text) + " is not one of the " +
                    std::to_string(distinct.size()));
            break;
        }
        // The text's number for now; its place once all are known to fit.
        entry.text_offset = uint32_t(text);
        entry.text_length = uint32_t(distinct[text].size());
        // Counted for each entry although the packed form holds the text once: a text of 4000
        // bytes shared by 1000 entries comes to 4000000 bytes in texts.
        text_bytes += entry.text_length;
        // Refused at the first entry past the bound, before any text is copied.
        if (text_bytes > max_chronicle_text_bytes) {
            in.fail("the entries' texts come to more than " +
                    std::to_string(max_chronicle_text_bytes) + " bytes by " + what());
            break;
        }
        entries.push_back(entry);
    }
    if (in.ok() && in.left() != 0) in.fail(std::to_string(in.left()) + " bytes follow the entries");
    if (!in.ok()) {
        error = in.error();
        return false;
    }
    texts.reserve(size_t(text_bytes));
    // Turns each text number into a place in texts. Entries get a copy each, even of a shared
    // text; Chronicle::restore shares them again as it places them.
    for (Chronicle::Entry& entry : entries) {
        const std::string_view text = distinct[entry.text_offset];
        entry.text_offset = uint32_t(texts.size());
        texts.append(text);
    }
    return true;
}

}  // namespace

std::optional<Message::Bytes> pack_chronicle(const Chronicle& chronicle, std::string& error) {
    // The chronicle keeps to its bounds as it grows, so these hold: they are
    // checked all the same, as the load checks them.
    if (chronicle.size() > Chronicle::max_entries ||
        chronicle.folded_years().size() > Chronicle::max_folded_years) {
        error = "the log is too long to save (" + std::to_string(chronicle.size()) +
                " entries and " + std::to_string(chronicle.folded_years().size()) +
                " folded years; at most " + std::to_string(Chronicle::max_entries) + " and " +
                std::to_string(Chronicle::max_folded_years) + ")";
        return std::nullopt;
    }
    uint64_t text_bytes = 0;
    // Counts a shared text once for each entry, the same sum unpacked() makes at the load.
    for (size_t i = 0; i < chronicle.size(); ++i) text_bytes += chronicle.entry(i).text_length;
    if (text_bytes > max_chronicle_text_bytes) {
        error = "the log is too long to save (" + std::to_string(text_bytes) +
                " bytes of text; at most " + std::to_string(max_chronicle_text_bytes) + ")";
        return std::nullopt;
    }
    const std::string plain = packed(chronicle);
    if (plain.size() > max_chronicle_bytes) {
        error = "the log is too long to save (" + std::to_string(plain.size()) +
                " bytes packed; at most " + std::to_string(max_chronicle_bytes) + ")";
        return std::nullopt;
    }
    // The 8 keeps that many bytes free in front of the compressed data, for the length written
    // below.
    auto out =
        compress_fast(std::span(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()), 8);
    if (!out) {
        error = "the log could not be compressed";
        return std::nullopt;
    }
    // Lowest byte first, whatever the machine's own order: a length of 300 is written as 2C 01 and
    // six zeros.
    for (int k = 0; k < 8; ++k) (*out)[size_t(k)] = uint8_t(uint64_t(plain.size()) >> (8 * k));
    return out;
}

// out is touched only by the restore at the end, so after a failure it still holds the log it had.
bool unpack_chronicle(std::span<const uint8_t> bytes, Chronicle& out, std::string& error,
                      const ChronicleLayout& layout) {
    if (bytes.size() < 8) {
        error = "holds " + std::to_string(bytes.size()) + " bytes, too few for its length";
        return false;
    }
    uint64_t length = 0;
    for (int k = 0; k < 8; ++k) length |= uint64_t(bytes[size_t(k)]) << (8 * k);
    // Checked before plain is allocated, since a damaged length could ask for any size.
    if (length > max_chronicle_bytes) {
        error = "claims " + std::to_string(length) + " bytes, more than " +
                std::to_string(max_chronicle_bytes);
        return false;
    }
    std::string plain(size_t(length), '\0');
    const Uncompressed read = uncompress_exact(bytes.subspan(8), size_t(length),
                                               reinterpret_cast<uint8_t*>(plain.data()));
    const std::string claimed = std::to_string(length) + " bytes";
    switch (read.fault) {
        case Uncompressed::Fault::none:
            break;
        case Uncompressed::Fault::longer:
            error = "uncompresses to more than its " + claimed;
            return false;
        case Uncompressed::Fault::damaged:
            error = "is not sound compressed data";
            return false;
        case Uncompressed::Fault::shorter:
            error = "is not " + claimed + " once uncompressed";
            return false;
        case Uncompressed::Fault::trailing:
            error =
                "holds " + std::to_string(read.trailing_bytes) + " bytes after its compressed data";
            return false;
    }
    std::vector<Chronicle::FoldedYear> folded;
    std::vector<Chronicle::Entry> entries;
    std::string texts;
    // unpacked() works with views into plain, so plain must live through the call; the texts it
    // hands back are copies.
    if (!unpacked(plain, folded, entries, texts, error, layout)) return false;
    out.restore(std::move(folded), std::move(entries), std::move(texts));
    return true;
}

namespace {

// "January 1, 2066" and nothing else; false for any other text.
bool parse_date(std::string_view text, int32_t& year, int32_t& month, int32_t& day_of_month) {
    const size_t space = text.find(' ');
    if (space == std::string_view::npos) return false;
    // Written before the rest is checked, so a caller must not pass a variable it still needs;
    // year and day_of_month change only on success.
    month = 0;
    for (int32_t m = 1; m <= 12; ++m)
        if (month_name_of(m) == text.substr(0, space)) month = m;
    if (month == 0) return false;
    text.remove_prefix(space + 1);
    // Returns where the digits end, or 0 when there are none, which no real end can be. It stops
    // after 11 digits, so v stays far within 64 bits; a twelfth digit is left over and fails the
    // caller's next test.
    const auto digits = [](std::string_view t, size_t from, bool sign, int64_t& v) -> size_t {
        size_t at = from;
        bool negative = false;
        if (sign && at < t.size() && t[at] == '-') {
            negative = true;
            ++at;
        }
        const size_t first = at;
        v = 0;
        while (at < t.size() && t[at] >= '0' && t[at] <= '9' && at - first < 11)
            v = v * 10 + (t[at++] - '0');
        if (at == first) return 0;
        if (negative) v = -v;
        return at;
    };
    int64_t d = 0, y = 0;
    const size_t after_day = digits(text, 0, false, d);
    if (after_day == 0 || text.substr(after_day, 2) != ", ") return false;
    const size_t end = digits(text, after_day + 2, true, y);
    // Refuses a missing year as well: digits then returns 0, while text still holds the day.
    if (end != text.size()) return false;
    if (d < 1 || d > month_length_of(month)) return false;
    if (y < std::numeric_limits<int32_t>::min() || y > std::numeric_limits<int32_t>::max())
        return false;
    day_of_month = int32_t(d);
    year = int32_t(y);
    return true;
}

}  // namespace

// Adds to out without clearing it. A dated line starts a report, a line with four leading tabs
// starts another under the same date, and other lines continue the open report. On failure the
// reports recorded so far remain in out.
bool record_log_text(std::string_view log, Chronicle& out, int32_t year, int8_t month,
                     int8_t day_of_month, std::string& error) {
    constexpr std::string_view date_gap = "  \t\t";
    constexpr std::string_view more = "\t\t\t\t";
    // Calls line(text) for each line of the log.
    const auto each_line = [&](const auto& line) {
        size_t at = 0;
        // With <=, a log that ends in a line break gives one last empty line; flush strips the
        // break it adds to the report.
        while (at <= log.size()) {
            const size_t end = std::min(log.find('\n', at), log.size());
            line(log.substr(at, end - at));
            if (end == log.size()) break;
            at = end + 1;
        }
    };
    const auto dated_line = [&](std::string_view line, int32_t& y, int32_t& m, int32_t& d,
                                std::string_view& text) {
        const size_t gap = line.find(date_gap);
        if (gap == std::string_view::npos || !parse_date(line.substr(0, gap), y, m, d))
            return false;
        text = line.substr(gap + date_gap.size());
        return true;
    };
    // Text before any date takes the first date: found first, so that each
    // report goes straight into the chronicle, nothing held twice.
    int32_t y = year, m = month, d = day_of_month;
    bool found = false;
    each_line([&](std::string_view line) {
        std::string_view text;
        int32_t ly = 0, lm = 0, ld = 0;
        if (!found && dated_line(line, ly, lm, ld, text)) {
            found = true;
            y = ly, m = lm, d = ld;
        }
    });

    size_t reports = 0;
    bool open = false;  // a report is being gathered
    std::string report;
    // The open report's own date. y, m and d move on to a new date before begin flushes the old
    // report, which would otherwise be recorded under its successor's date.
    int32_t ry = y, rm = m, rd = d;
    const auto flush = [&] {
        if (!open) return;
        // The log's own line breaks after the last report are no text.
        while (!report.empty() && report.back() == '\n') report.pop_back();
        out.record_text(ry, int8_t(rm), int8_t(rd), report);
        open = false;
    };
    const auto begin = [&](std::string_view text) {
        flush();
        reports += 1;
        open = true;
        ry = y, rm = m, rd = d;
        report.assign(bounded_text_view(text, Chronicle::max_text_bytes));
    };
    each_line([&](std::string_view line) {
        // Counting stops one past the bound, which is enough to tell a log that is too long from
        // one that just fits.
        if (reports > Chronicle::max_entries) return;
        std::string_view text;
        int32_t ly = 0, lm = 0, ld = 0;
        if (dated_line(line, ly, lm, ld, text)) {
            y = ly, m = lm, d = ld;
            begin(text);
        } else if (line.substr(0, more.size()) == more) {
            begin(line.substr(more.size()));
        } else if (open) {
            // More of the report: kept up to the chronicle's bound, where
            // it is cut.
            if (report.size() <= Chronicle::max_text_bytes) {
                report += '\n';
                // At most 4096 + 1 + 4097 bytes are gathered, and the chronicle cuts them to 4096
                // when the report is recorded. A report already past the bound takes no more
                // lines, so its size stays limited.
                report.append(bounded_text_view(line, Chronicle::max_text_bytes + 1));
            }
        } else if (!line.empty()) {
            // Reached only before the first report: this text opens one under the log's first
            // date, or the caller's when the log has none. Blank lines ahead of it are skipped.
            begin(line);
        }
    });
    if (reports > Chronicle::max_entries) {
        error = "the log holds more than " + std::to_string(Chronicle::max_entries) + " reports";
        return false;
    }
    // The last report has no successor whose begin would flush it.
    flush();
    return true;
}

}  // namespace kestrova
