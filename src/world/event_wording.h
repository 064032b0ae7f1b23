#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "world/event.h"

namespace kestrova {

class World;

// The lines the rules write, as templates: the English text with %1 and %2
// where the names go. The rules keep writing (and the game keeps saving)
// the English line; the log reads it back into its names and words it again
// in the player's language, so that the names stay exactly as written then.

// What a template's argument names, for choosing between two readings of a
// line whose names hold the template's own words.
enum class Named : uint8_t { country, other, group, politic };

struct LineWording {
    EventKind kind;
    std::string_view source;  // marked for translation in the context "Kestrova"
    size_t arguments;         // 0, 1 or 2
    std::array<Named, 2> names;
};

inline constexpr size_t line_wording_count = 18;

// Every template, the more particular ones of a kind (a fixed word where a
// name would be) before the general one.
std::span<const LineWording> line_wordings();

// A line read back: which template, and the names it was written with
// (views into the line).
struct LineReading {
    size_t wording = 0;
    std::array<std::string_view, 2> names{};
};

// The reading of `text` as one of the templates of the event's kind; none
// when the line is no template filled in (a line cut short, an older
// wording): such a line is shown as written. Where the names allow two
// readings, the one that names the event's own countries, groups or
// politic now wins, else the first.
std::optional<LineReading> read_line(const World& world, const Event& event, std::string_view text);

// The templates in one language, by their place in line_wordings(): the
// line read back and worded again.
class LineTranslation {
public:
    // The English sources: every line worded again is the line itself.
    LineTranslation();
    // formats[i] words line_wordings()[i]; a missing or empty one is
    // taken as the English source.
    explicit LineTranslation(std::span<const std::string> formats);

    // Whether every template is the English source.
    bool is_source() const { return is_source_; }
    const std::string& format(size_t wording) const { return formats_[wording]; }

    // The line in this language, none when it cannot be read (then the
    // line stays as written).
    std::optional<std::string> line(const World& world, const Event& event,
                                    std::string_view text) const;
    // The line in this language, or as written when it cannot be read.
    std::string shown(const World& world, const Event& event, std::string_view text) const;
    // The same without a new string for each line (the search words many):
    // the line worded into `room`, or the text itself.
    std::string_view shown(const World& world, const Event& event, std::string_view text,
                           std::string& room) const;

private:
    std::array<std::string, line_wording_count> formats_;
    bool is_source_ = true;
};

}  // namespace kestrova
