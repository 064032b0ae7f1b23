#pragma once

// Crafted saved games: a real save with its log or its statistics replaced by
// the heaviest ones the load accepts, or by ones just past a bound, each in a
// file of at most 10 MB. What the load of each costs is measured by the test
// that uses them (heavy_save_test.cpp).

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "world/chronicle.h"
#include "world/chronicle_archive.h"
#include "world/compressed_bytes.h"
#include "world/game_archive.h"
#include "world/message_codec.h"
#include "world/retired_groups.h"
#include "world/statistics.h"
#include "world/statistics_archive.h"

namespace kestrova::crafted {

// The packed forms written by hand: numbers as the archives write them.
class Packer {
public:
    Packer& number(uint64_t v) {
        while (v >= 0x80) {
            bytes.push_back(uint8_t(v) | 0x80);
            v >>= 7;
        }
        bytes.push_back(uint8_t(v));
        return *this;
    }
    Packer& signed_number(int64_t v) { return number((uint64_t(v) << 1) ^ uint64_t(v >> 63)); }
    Packer& byte(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    template <class T>
    Packer& little(T v) {
        const auto bits = uint64_t(static_cast<std::make_unsigned_t<T>>(v));
        for (size_t i = 0; i < sizeof(T); ++i) bytes.push_back(uint8_t(bits >> (8 * i)));
        return *this;
    }
    Packer& text(const std::string& t) {
        number(t.size());
        bytes.insert(bytes.end(), t.begin(), t.end());
        return *this;
    }
    Packer& filler(size_t n) {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    std::vector<uint8_t> bytes;
};

// The field as the archive keeps it: the plain length (header bytes,
// little-endian), then the plain bytes compressed.
inline Message::Bytes field_of(const std::vector<uint8_t>& plain, size_t header) {
    auto out = compress_fast(plain, header);
    if (!out) return {};
    for (size_t k = 0; k < header; ++k) (*out)[k] = uint8_t(uint64_t(plain.size()) >> (8 * k));
    return *out;
}

// A chronicle of `entries` entries, each naming text (i % texts), the texts
// made by text_of; `folded` folded years before them.
inline Message::Bytes chronicle(uint64_t folded, uint64_t texts, uint64_t entries,
                                const std::function<std::string(uint64_t)>& text_of) {
    Packer p;
    p.number(folded);
    for (uint64_t r = 0; r < folded; ++r) {
        p.signed_number(r == 0 ? -3000000 : 1);
        for (size_t k = 0; k <= event_kinds; ++k) p.number(1);
    }
    p.number(texts);
    for (uint64_t t = 0; t < texts; ++t) p.text(text_of(t));
    p.number(entries);
    for (uint64_t i = 0; i < entries; ++i)
        p.signed_number(i == 0 ? 2066 : 0).byte(1).byte(1).byte(255).number(i % texts);
    return field_of(p.bytes, 8);
}

// Statistics of `yearly` and `monthly` rows naming `groups` each, every
// standing the same sound one.
inline Message::Bytes statistics(uint32_t yearly, uint32_t monthly,
                                 const std::vector<GroupRef>& groups) {
    Packer p;
    p.byte(2);
    const auto rows = [&](uint32_t count, int32_t first_year, bool by_month) {
        p.little(count);
        for (uint32_t r = 0; r < count; ++r) {
            p.little(int32_t(by_month ? first_year + int32_t(r / 12) : first_year + int32_t(r)));
            p.little(int8_t(by_month ? r % 12 + 1 : 12));
            p.little(uint16_t(groups.size()));
            for (const GroupRef g : groups) {
                p.little(uint16_t(g)).little(int32_t(1)).little(uint64_t(1000000));
                p.little(uint32_t(0x41200000));  // 10.0f, the power share
                p.little(int64_t(5000));
                for (int k = 0; k < 6; ++k) p.little(int32_t(7));
                p.little(int64_t(100)).little(int64_t(50)).little(uint64_t(0x4049000000000000));
                p.little(int32_t(0)).little(int32_t(3)).little(int32_t(0));
            }
        }
    };
    // Yearly rows end the year before the monthly rows begin, which end
    // before the saved game's day (1967 on, for a game of 2066).
    rows(yearly, 1966 - int32_t(yearly) - int32_t(monthly / 12) - 1, false);
    rows(monthly, 1966 - int32_t(monthly / 12), true);
    p.little(uint16_t(0));
    return field_of(p.bytes, 4);
}

// The most groups a row names, all of them the game's: its slots, then as
// many retired groups as make up 256, their table added to the game.
inline std::vector<GroupRef> every_group_of(Message& game) {
    std::vector<GroupRef> groups;
    for (GroupRef g = 0; g < no_index; ++g)
        if (game.fields.count("group." + std::to_string(g))) groups.push_back(g);
    std::vector<RetiredGroup> retired;
    while (groups.size() < 256) {
        groups.push_back(GroupRef(retired_group_base + retired.size()));
        retired.push_back({"Retired " + std::to_string(retired.size()), {1, 2, 3, 0}});
    }
    game.fields["retired_groups"] = pack_retired_groups(retired);
    return groups;
}

struct Case {
    std::string name;
    std::function<void(Message&)> edit;
    bool loads;
    std::string reason;  // of the refusal
};

inline void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

inline std::string numbered(uint64_t i, size_t length) {
    std::string t(length, 'x');
    for (size_t k = 0; k < 4 && k < length; ++k) t[length - 1 - k] = char('a' + (i >> (5 * k)) % 26);
    return t;
}

// The cases: each edit makes its bytes when it runs, so that listing the
// cases costs nothing.
inline std::vector<Case> cases() {
    const uint64_t most = Chronicle::max_entries;
    const auto set = [](const char* field, std::function<Message::Bytes()> make) {
        return [field, make](Message& g) { g.fields[field] = make(); };
    };
    // The longest texts that, one per entry, stay within the texts' bound,
    // each distinct, after the most folded years.
    const auto heaviest_log = [most] {
        const size_t share = Chronicle::max_text_total / most;
        return chronicle(Chronicle::max_folded_years, most, most,
                         [&](uint64_t t) { return numbered(t, share); });
    };
    const auto heaviest_figures = [](Message& g) {
        g.fields["statistics"] =
            statistics(uint32_t(Statistics::max_older_rows),
                       uint32_t(Statistics::max_monthly_rows), every_group_of(g));
    };
    const auto texts = [](std::string t) { return [t](uint64_t) { return t; }; };
    return {
        {"TheHeaviestLog", set("chronicle", heaviest_log), true, ""},
        {"EntriesOfEmptyTexts",
         set("chronicle", [=] { return chronicle(0, most, most, texts("")); }), true, ""},
        {"OneLongTextForEveryEntry",
         set("chronicle",
             [=] { return chronicle(0, 1, most, texts(std::string(Chronicle::max_text_bytes, 't'))); }),
         false, "the entries' texts come to more than"},
        {"ATextLongerThanTheGameWrites",
         set("chronicle", [=] { return chronicle(0, 1, 4, texts(std::string(size_t(8) << 20, 't'))); }),
         false, "bytes long, more than 4096"},
        {"MoreTextsThanEntries", set("chronicle", [=] { return chronicle(0, most, 1, texts("")); }),
         false, "texts for 1 entries"},
        {"MoreEntriesThanAGameKeeps",
         set("chronicle", [=] { return chronicle(0, 1, most + 1, texts("")); }), false,
         "entries, more than the 1250000 a game keeps"},
        {"AnOlderLogOfTabLines",
         [most](Message& g) {
             // Past the reports a log may hold, and within 10 MB.
             std::string lines;
             for (size_t i = 0; i < most + most / 2; ++i) lines += "\t\t\t\t\n";
             g.fields.erase("archive_version");
             g.fields.erase("chronicle");
             g.add_string("log", lines);
         },
         false, "the log holds more than 1250000 reports"},
        {"TheHeaviestStatistics", heaviest_figures, true, ""},
        {"MillionsOfEmptyRows",
         set("statistics",
             [] {
                 // Their count, and room for as many rows of no group.
                 Packer p;
                 p.byte(1).little(uint32_t(9600000)).filler(size_t(9600000) * 7 + 6);
                 return field_of(p.bytes, 4);
             }),
         false, "9600000 yearly rows, more than 2802"},
        {"TheHeaviestOfBoth",
         [=](Message& g) {
             g.fields["chronicle"] = heaviest_log();
             heaviest_figures(g);
         },
         true, ""},
    };
}

}  // namespace kestrova::crafted
