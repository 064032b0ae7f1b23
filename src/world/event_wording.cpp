/*
 * Recognises which sentence a line of the log was written from, takes the names out of it and puts
 * them into the translated sentence. Each source sentence is cut once at its arguments; a line is
 * then matched against the pieces of the wordings for its event's kind, and the names the world
 * has now settle which reading to take when several fit. The wording table, the cut pieces and the
 * translated formats share one index, so their order must agree.
 */
#include "world/event_wording.h"


#include "world/country.h"
#include "world/group.h"
#include "world/politic.h"
#include "world/retired_groups.h"
#include "world/wording.h"
#include "world/world.h"

namespace kestrova {

namespace {

using K = EventKind;
using N = Named;

// The rules' own sentences, byte for byte (their spelling too).
constexpr std::array<LineWording, line_wording_count> kWordings = {{
    {K::troops_sent,
     KESTROVA_TRANSLATABLE("Kestrova", "%1 sending troops to %2"),
     2,
     {N::country, N::other}},
    {K::attack_blocked,
     KESTROVA_TRANSLATABLE("Kestrova",
                           "%1 could not attack %2. Other troops are present. Back home."),
     2,
     {N::country, N::other}},
    {K::resistance_attack,
     KESTROVA_TRANSLATABLE("Kestrova", "%1 attacked by resistance!"),
     1,
     {N::country, N::country}},
    {K::troops_reached,
     KESTROVA_TRANSLATABLE("Kestrova", "%1 troops reached %2"),
     2,
     {N::country, N::other}},
    {K::attack, KESTROVA_TRANSLATABLE("Kestrova", "%1 attacking %2"), 2, {N::country, N::other}},
    {K::aggressors_retreat,
     KESTROVA_TRANSLATABLE("Kestrova", "Agressors retreat from %1 to %2."),
     2,
     {N::country, N::other}},
    {K::surrender,
     KESTROVA_TRANSLATABLE("Kestrova", "%1 surrenders!"),
     1,
     {N::country, N::country}},
    {K::too_weak,
     KESTROVA_TRANSLATABLE("Kestrova", "The attackers too weak to fight %1. Troops captured"),
     1,
     {N::country, N::country}},
    {K::too_weak,
     KESTROVA_TRANSLATABLE("Kestrova", "%1 too weak to fight %2. Troops captured"),
     2,
     {N::other, N::country}},
    {K::liberated,
     KESTROVA_TRANSLATABLE("Kestrova", "%1 liberated by local resistance!"),
     1,
     {N::country, N::country}},
    {K::conquered,
     KESTROVA_TRANSLATABLE("Kestrova", "%1 conquered by unknown forces"),
     1,
     {N::country, N::country}},
    {K::conquered,
     KESTROVA_TRANSLATABLE("Kestrova", "%1 conquered by %2"),
     2,
     {N::country, N::other}},
    {K::revolution,
     KESTROVA_TRANSLATABLE("Kestrova", "Revolution in %1! New government installed!"),
     1,
     {N::country, N::country}},
    {K::game_end,
     KESTROVA_TRANSLATABLE("Kestrova", "Somebody CONQUERED THE WHOLE WORLD! GAME OVER..."),
     0,
     {N::group, N::group}},
    {K::game_end,
     KESTROVA_TRANSLATABLE("Kestrova", "%1 CONQUERED THE WHOLE WORLD! GAME OVER..."),
     1,
     {N::group, N::group}},
    {K::game_end,
     KESTROVA_TRANSLATABLE("Kestrova",
                           "One or several flavors of %1 have managed to convert the world to "
                           "their ideology.\n\nGAME OVER"),
     1,
     {N::politic, N::politic}},
    {K::group_eliminated,
     KESTROVA_TRANSLATABLE("Kestrova", "%1 ANIHILATED!!! Members joining their occupants."),
     1,
     {N::group, N::group}},
    {K::politic_destroyed,
     KESTROVA_TRANSLATABLE("Kestrova", "%1's ideology destroyed with its last supporter."),
     1,
     {N::politic, N::politic}},
}};

// A template cut at its arguments: the words before, between and after.
struct Pieces {
    std::array<std::string_view, 3> words;
    std::array<size_t, 2> argument{};  // which argument (0 or 1) each gap takes
    size_t gaps = 0;
};

// For "%1 attacking %2" the words are "", " attacking " and "", the arguments 0 and 1, and gaps is
// 2. There is one more piece of words than there are gaps. The pieces are views into source, which
// has to outlive them.
Pieces cut(std::string_view source) {
    Pieces p;
    size_t from = 0;
    for (size_t at = 0; at + 1 < source.size(); ++at) {
        if (source[at] != '%' || (source[at + 1] != '1' && source[at + 1] != '2')) continue;
        // There is room for two gaps, so a third marker would stay in the last piece as plain
        // text.
        if (p.gaps == 2) break;
        p.words[p.gaps] = source.substr(from, at - from);
        p.argument[p.gaps] = size_t(source[at + 1] - '1');
        ++p.gaps;
        from = at + 2;
        // Together with the loop's own step this passes both characters of the marker.
        ++at;
    }
    p.words[p.gaps] = source.substr(from);
    return p;
}

// Built on the first call and kept for the rest of the program; entry i belongs to kWordings[i].
const std::array<Pieces, line_wording_count>& all_pieces() {
    static const std::array<Pieces, line_wording_count> pieces = [] {
        std::array<Pieces, line_wording_count> out;
        for (size_t i = 0; i < kWordings.size(); ++i) out[i] = cut(kWordings[i].source);
        return out;
    }();
    return pieces;
}

// Every way the text is the template filled in, each told to `take`.
template <typename F>
void readings(std::string_view text, const Pieces& p, size_t wording, F&& take) {
    LineReading r;
    r.wording = wording;
    if (p.gaps == 0) {
        if (text == p.words[0]) take(r);
        return;
    }
    const std::string_view first = p.words[0], last = p.words[p.gaps];
    // The length test keeps the opening and closing words from sharing characters: with "ab" and
    // "bc", the text "abc" passes both other tests but is too short at 3 against 4. It also keeps
    // the subtraction below from wrapping.
    if (text.size() < first.size() + last.size() || !text.starts_with(first) ||
        !text.ends_with(last))
        return;
    const std::string_view inside =
        text.substr(first.size(), text.size() - first.size() - last.size());
    if (p.gaps == 1) {
        r.names[p.argument[0]] = inside;
        take(r);
        return;
    }
    const std::string_view middle = p.words[1];
    // A name may itself contain the middle words, so each place they occur is tried. "A attacking
    // B attacking C" gives "A" with "B attacking C", then "A attacking B" with "C".
    for (size_t at = inside.find(middle); at != std::string_view::npos;
         at = inside.find(middle, at + 1)) {
        r.names[p.argument[0]] = inside.substr(0, at);
        r.names[p.argument[1]] = inside.substr(at + middle.size());
        take(r);
    }
}

// The name the event's field has now, if any.
std::optional<std::string_view> name_now(const World& world, const Event& e, Named named) {
    switch (named) {
        case Named::country:
        case Named::other:
            if (const std::string* name =
                    country_name_of(world, named == Named::country ? e.country : e.other))
                return std::string_view(*name);
            return std::nullopt;
        case Named::group: {
            // The group the line names: the one eliminated, or the winner.
            const GroupRef g = e.group;
            // Asked through group_look rather than the group table, because the reference may be
            // to a retired group, numbered from 256 up.
            if (const auto look = group_look(world, g)) return look->name;
            return std::nullopt;
        }
        case Named::politic:
            // Testing for no_index first keeps 255 from being used as an index into the politics.
            if (e.politic != no_index && world.politics[e.politic])
                return std::string_view(world.politics[e.politic]->name);
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

// Formats given to LineTranslation must follow the order of this list. The span refers to a
// constant table, so it stays valid for the whole run.
std::span<const LineWording> line_wordings() {
    return kWordings;
}

// Gives nothing when no wording of the event's kind fits, as for nuclear_strike, which has none.
// On equal scores the earlier reading stays, so table order matters: "Peru conquered by unknown
// forces" also fits "%1 conquered by %2", but both readings score 1 for Peru and the special
// sentence, listed first, wins. Had the event's other country been called "unknown forces", the
// second would score 2 and replace it.
std::optional<LineReading> read_line(const World& world, const Event& event,
                                     std::string_view text) {
    // How many of the reading's names the event's own names are now.
    const auto score = [&](const LineReading& r) {
        const LineWording& w = kWordings[r.wording];
        int n = 0;
        for (size_t a = 0; a < w.arguments; ++a) {
            const auto now = name_now(world, event, w.names[a]);
            if (now && *now == r.names[a]) ++n;
        }
        return n;
    };
    // Most lines have one reading: the names are looked up only for a second.
    std::optional<LineReading> best;
    // Means that the first reading has not been scored yet; a real score is 0 or more.
    int best_score = -1;
    const auto take = [&](const LineReading& r) {
        if (!best) {
            best = r;
            return;
        }
        if (best_score < 0) best_score = score(*best);
        if (const int s = score(r); s > best_score) {
            best = r;
            best_score = s;
        }
    };
    const auto& pieces = all_pieces();
    for (size_t i = 0; i < kWordings.size(); ++i)
        if (kWordings[i].kind == event.kind) readings(text, pieces[i], i, take);
    return best;
}

LineTranslation::LineTranslation() {
    for (size_t i = 0; i < kWordings.size(); ++i) formats_[i] = std::string(kWordings[i].source);
}

// Starts from the source sentences, so a format that is empty or absent falls back to them, and
// formats beyond the table are ignored.
LineTranslation::LineTranslation(std::span<const std::string> formats) : LineTranslation() {
    for (size_t i = 0; i < formats.size() && i < formats_.size(); ++i) {
        if (formats[i].empty()) continue;
        formats_[i] = formats[i];
        // One format that differs is enough to end the shortcut in shown; a format equal to its
        // source leaves it in place.
        if (formats_[i] != kWordings[i].source) is_source_ = false;
    }
}

namespace {

// The format with %1 and %2 replaced by the names, into `out`.
void fill(std::string_view format, const LineReading& reading, std::string& out) {
    // The scan runs over the format and not over the result, so a name containing "%1" is copied
    // as it is. A translation may swap the arguments or repeat one: "%2 / %1" with the names Peru
    // and Chili gives "Chili / Peru".
    out.clear();
    size_t from = 0;
    for (size_t at = format.find('%'); at != std::string_view::npos;
         at = format.find('%', at + 1)) {
        if (at + 1 >= format.size() || (format[at + 1] != '1' && format[at + 1] != '2')) continue;
        out.append(format.substr(from, at - from));
        out.append(reading.names[size_t(format[at + 1] - '1')]);
        from = at + 2;
        ++at;
    }
    out.append(format.substr(from));
}

}  // namespace

std::optional<std::string> LineTranslation::line(const World& world, const Event& event,
                                                 std::string_view text) const {
    const std::optional<LineReading> reading = read_line(world, event, text);
    // Tells the caller that the line was not recognised, where shown would hand back the text
    // itself.
    if (!reading) return std::nullopt;
    std::string out;
    fill(formats_[reading->wording], *reading, out);
    return out;
}

std::string LineTranslation::shown(const World& world, const Event& event,
                                   std::string_view text) const {
    std::string room;
    // Copied into a string of its own, because the view may point into room, which ends with this
    // call.
    return std::string(shown(world, event, text, room));
}

// The view returned points into text when there is nothing to translate or the line is not
// recognised, and otherwise into room. The caller has to keep both alive while using it, and a
// later call with the same room may overwrite it.
std::string_view LineTranslation::shown(const World& world, const Event& event,
                                        std::string_view text, std::string& room) const {
    if (is_source_) return text;
    const std::optional<LineReading> reading = read_line(world, event, text);
    if (!reading) return text;
    fill(formats_[reading->wording], *reading, room);
    return room;
}

}  // namespace kestrova
