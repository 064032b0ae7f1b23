/*
 * Turns the text of an orders file into orders and recorded orders back into text, and places
 * dated orders on a game's day counts. One describe() overload serves both ways: Writer appends
 * the figures it is shown to a line, while Reader fills them from a line's words, so both share
 * one list of names and one sequence. Reading goes through read_orders_text(), where read_line()
 * splits and decodes a line, and then to schedule_orders() for play or as_recorded() for records.
 * A date gets its day count from a Calendar, whose own date and count are both known.
 */
#include "app/orders_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "simulation/command.h"
#include "world/politic.h"
#include "world/text.h"
#include "world/world.h"

namespace kestrova {

namespace {

// The orders' names and their figures, described once for both ways.

template <class T>
constexpr std::string_view name_of = "";
// An empty name, the primary template's value, means unnamed, and the assertion below turns that
// into a compile error. These words are the file's vocabulary in both directions, so changing one
// makes files with the former word unreadable.
template <>
constexpr std::string_view name_of<SendTroops> = "send_troops";
template <>
constexpr std::string_view name_of<RetreatTroops> = "retreat_troops";
template <>
constexpr std::string_view name_of<Buy> = "buy";
template <>
constexpr std::string_view name_of<SetOrders> = "set_orders";
template <>
constexpr std::string_view name_of<SetSpeed> = "set_speed";
template <>
constexpr std::string_view name_of<SetLevel> = "set_level";
template <>
constexpr std::string_view name_of<TogglePause> = "toggle_pause";
template <>
constexpr std::string_view name_of<Pause> = "pause";
template <>
constexpr std::string_view name_of<AwaitStart> = "await_start";
template <>
constexpr std::string_view name_of<StartAs> = "start_as";
template <>
constexpr std::string_view name_of<EnterEditor> = "enter_editor";
template <>
constexpr std::string_view name_of<LeaveEditor> = "leave_editor";
template <>
constexpr std::string_view name_of<AddGroup> = "add_group";
template <>
constexpr std::string_view name_of<DeleteGroup> = "delete_group";
template <>
constexpr std::string_view name_of<AddPolitic> = "add_politic";
template <>
constexpr std::string_view name_of<DeletePolitic> = "delete_politic";
template <>
constexpr std::string_view name_of<SetRelation> = "set_relation";
template <>
constexpr std::string_view name_of<SetColour> = "set_colour";
template <>
constexpr std::string_view name_of<Paint> = "paint";
template <>
constexpr std::string_view name_of<EditCountry> = "edit_country";
template <>
constexpr std::string_view name_of<EditGroup> = "edit_group";
template <>
constexpr std::string_view name_of<EditPolitic> = "edit_politic";
template <>
constexpr std::string_view name_of<SetLogResistance> = "set_log_resistance";
template <>
constexpr std::string_view name_of<SetPlayer> = "set_player";
template <>
constexpr std::string_view name_of<DefaultArmy> = "default_army";
template <>
constexpr std::string_view name_of<SetFlagFile> = "set_flag_file";
template <>
constexpr std::string_view name_of<StartWatching> = "start_watching";
template <>
constexpr std::string_view name_of<JudgeEnd> = "judge_end";

// Folds over the alternatives of Command by index, so a type added to the variant without a name
// stops the build. Names must also differ from one another, since command_named() takes the first
// match.
template <size_t... I>
constexpr bool every_order_named(std::index_sequence<I...>) {
    return (!name_of<std::variant_alternative_t<I, Command>>.empty() && ...);
}
static_assert(every_order_named(std::make_index_sequence<std::variant_size_v<Command>>()),
              "every order has its name in the file");

// Which of the world's tables an index points into. Writer needs it to look up a record's name for
// the comment; Reader ignores it.
enum class Names { country, group, politic };

// A word of the file and the number an order carries for it. Writer searches by value and Reader
// by word, so both must be distinct within a table for a value to read back as written.
struct Word {
    std::string_view word;
    uint8_t value;
};
constexpr std::array<Word, 3> level_words{{{"hard", 0}, {"normal", 1}, {"easy", 2}}};
constexpr std::array<Word, 3> relation_words{
    {{"friend", friend_relation}, {"enemy", ennemy_relation}, {"neutral", neutral_relation}}};
constexpr std::array<Word, 2> switch_words{{{"off", 0}, {"on", 1}}};

// The figures of each order: first the countries, groups and politics it
// names and its words, by place; then its figures by name.
template <class V>
void army(Army& a, V& v) {
    // amount() leaves out a zero when writing and accepts a missing figure when reading, so an
    // army of 5 tanks is written as just "tank=5". The round trip needs a new order to begin with
    // zero amounts.
    v.amount("infantry", a.infantry);
    v.amount("tank", a.tank);
    v.amount("marine", a.marine);
    v.amount("airforce", a.airforce);
    v.amount("missile", a.missile);
    v.amount("nuke", a.nuke);
    v.amount("dca", a.dca);
}
template <class V>
void colour(Colour& c, V& v) {
    // Required, unlike the amounts of an army: a line must give the four parts of a colour even
    // where they are 0.
    v.named("red", c.red);
    v.named("green", c.green);
    v.named("blue", c.blue);
    v.named("alpha", c.alpha);
}

template <class V>
void describe(SendTroops& c, V& v) {
    // The sequence of these calls is the format: the first index() takes the first figure by
    // place, the second the next, so "send_troops 3 7 tank=5" gives from 3 and to 7. Swapping two
    // calls would change what existing files mean without raising an error.
    v.index("from", c.from, Names::country);
    v.index("to", c.to, Names::country);
    army(c.army, v);
}
template <class V>
void describe(RetreatTroops& c, V& v) {
    v.index("from", c.from, Names::country);
    v.index("to", c.to, Names::country);
}
template <class V>
void describe(Buy& c, V& v) {
    v.index("country", c.country, Names::country);
    army(c.army, v);
}
template <class V>
void describe(SetOrders& c, V& v) {
    v.index("country", c.country, Names::country);
    // A missing figure leaves the optional empty, which is not the same as 0: "tax=0" sets a tax
    // of 0, while a line without tax= says nothing about it.
    v.maybe("tax", c.tax);
    v.maybe("climate_rainfall", c.climate_rainfall);
    v.maybe("climate_temperature", c.climate_temperature);
}
template <class V>
void describe(SetSpeed& c, V& v) {
    v.named("pulses_per_day", c.pulses_per_day);
    v.named("extra_days_per_step", c.extra_days_per_step);
}
template <class V>
void describe(SetLevel& c, V& v) {
    v.word("level", c.level, level_words);
}
template <class V>
void describe(StartAs& c, V& v) {
    v.index("group", c.group, Names::group);
}
// What the editor's selection gave these orders is left out for none.
template <class V>
void describe(AddGroup& c, V& v) {
    v.selected("country", c.country, Names::country);
}
template <class V>
void describe(DeleteGroup& c, V& v) {
    v.index("group", c.group, Names::group);
    v.selected("country", c.country, Names::country);
}
template <class V>
void describe(AddPolitic& c, V& v) {
    v.selected("group", c.group, Names::group);
}
template <class V>
void describe(DeletePolitic& c, V& v) {
    v.index("politic", c.politic, Names::politic);
    v.selected("group", c.group, Names::group);
}
template <class V>
void describe(SetRelation& c, V& v) {
    v.index("politic", c.politic, Names::politic);
    v.index("toward", c.toward, Names::politic);
    // The relation is the third figure by place, as in "set_relation 1 2 enemy", so it has to stay
    // after the two politics.
    v.word("relation", c.relation, relation_words);
}
template <class V>
void describe(SetColour& c, V& v) {
    v.index("group", c.group, Names::group);
    colour(c.colour, v);
}
template <class V>
void describe(Paint& c, V& v) {
    v.index("country", c.country, Names::country);
    v.index("group", c.group, Names::group);
}
template <class V>
void describe(EditCountry& c, V& v) {
    v.index("country", c.country, Names::country);
    v.index("group", c.group, Names::group);
    // named() makes these figures required, so an edit restates the whole country; an army amount
    // may be missing and then stays at its default.
    v.named("name", c.name);
    v.named("population", c.population);
    v.named("money", c.money);
    v.named("birth_rate", c.birth_rate);
    v.named("tech_level", c.tech_level);
    v.named("pnb", c.pnb);
    v.named("access_sea", c.access_sea);
    v.named("access_nukes", c.access_nukes);
    army(c.army, v);
}
template <class V>
void describe(EditGroup& c, V& v) {
    v.index("group", c.group, Names::group);
    v.named("name", c.name);
    colour(c.colour, v);
    // May be missing, and the optional then stays empty. The name and flag file around it must be
    // present even when they are empty texts.
    v.maybe_index("politic", c.politic, Names::politic);
    v.named("flag_file", c.flag_file);
}
template <class V>
void describe(EditPolitic& c, V& v) {
    v.index("politic", c.politic, Names::politic);
    v.named("name", c.name);
    v.named("repression", c.repression);
    v.named("propaganda", c.propaganda);
}
template <class V>
void describe(SetLogResistance& c, V& v) {
    // The word tables work on a uint8_t, so the flag passes through one and back. Writing returns
    // the same flag; reading also takes a number, and one other than 0 counts as on.
    uint8_t on = c.on ? 1 : 0;
    v.word("switch", on, switch_words);
    c.on = on != 0;
}
template <class V>
void describe(SetPlayer& c, V& v) {
    v.index("group", c.group, Names::group);
    // Written like an index, but a player has no record to look up, so no name goes to the
    // comment.
    v.number("player", c.player);
}
template <class V>
void describe(DefaultArmy& c, V& v) {
    v.index("country", c.country, Names::country);
}
template <class V>
void describe(SetFlagFile& c, V& v) {
    v.index("group", c.group, Names::group);
    v.named("flag_file", c.flag_file);
}
// The orders with no figure.
template <class T, class V>
void describe(T&, V&) {}

// Refusals by name, for the marks of refused orders.

constexpr std::array<std::string_view, refusal_count> refusal_names{
    "none",           "no_such_country",   "same_country",    "negative_amount", "cannot_pay",
    "no_such_group",  "out_of_range",      "already_editing", "not_editing",     "too_many_groups",
    "last_group",     "too_many_politics", "last_politic",    "no_such_politic", "no_such_relation",
    "wave_under_way", "slots_busy",        "no_such_player",  "not_leader",      "editor_only",
    "door_shut",      "not_finite",        "not_text",        "not_a_flag_file"};
// The array has refusal_count slots, so a missing name would leave an empty one at the end.
// Finding the last name in the last slot rules that out. The names must also follow the values of
// Refusal, which serve as indexes.
static_assert(refusal_names.back() == "not_a_flag_file");

// A value past the table gets a name that refusal_named() can read back, instead of indexing
// beyond the array.
std::string_view refusal_name(Refusal refusal) {
    const auto at = size_t(refusal);
    return at < refusal_names.size() ? refusal_names[at] : "out_of_range";
}

// Starts at 1 so that "none" is not accepted: such a mark would look like no mark at all, and
// read_line() relies on that difference to notice a second one.
std::optional<Refusal> refusal_named(std::string_view name) {
    for (size_t i = 1; i < refusal_names.size(); ++i)
        if (refusal_names[i] == name) return Refusal(i);
    return std::nullopt;
}

// Numbers and texts as the file writes them.

template <class T>
std::string number_text(T value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "1" : "0";
    } else if constexpr (std::is_floating_point_v<T>) {
        char buffer[64];
        // Without a precision, to_chars gives the shortest text that from_chars turns back into
        // the same value: 0.1 is written as 0.1, and a finite number loses nothing on the way.
        // Such a text fits easily in the buffer.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    } else {
        return std::to_string(+value);
    }
}

// Printable ASCII and well-formed UTF-8 as they are; every other byte, and
// the quote and backslash, escaped: any bytes read back as they were.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (size_t at = 0; at < text.size();) {
        // A length above 1 is a whole multi-byte character, copied as it stands. A length of 0
        // marks a byte that begins no well-formed character; it is escaped alone and the scan goes
        // on at the next byte.
        const size_t length = utf8_sequence_length(text, at);
        const auto c = static_cast<unsigned char>(text[at]);
        if (length > 1) {
            out.append(text.substr(at, length));
            at += length;
            continue;
        }
        at += 1;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (length == 1 && c >= 0x20 && c != 0x7F) {
            // The test for a length of 1 matters: an ill-formed byte above 0x7F would otherwise be
            // copied raw, and line_fault() would refuse the line.
            out += char(c);
        } else {
            char escaped[8];
            // The escape and its terminator take 5 of the 8 bytes. split() reads exactly two
            // digits back, so what follows is not swallowed: byte 1 followed by "A" becomes \x01A
            // and reads back as those two.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(c));
            out += escaped;
        }
    }
    return out + "\"";
}

// A name for a comment: one line of UTF-8 whatever the record holds.
std::string comment_text(std::string_view text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const size_t length = utf8_sequence_length(text, at);
        const auto c = static_cast<unsigned char>(text[at]);
        // A newline in a name would end the comment and leave the rest to be read as an order.
        // Control and ill-formed bytes become '?', so the comment passes the same checks in
        // line_fault() as the rest of the line.
        if (length == 0 || (length == 1 && (c < 0x20 || c == 0x7F))) {
            out += '?';
            at += 1;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

// The calendar: 365 days a year, February always 28.

constexpr std::array<int32_t, 13> days_before_month{0,   0,   31,  59,  90,  120, 151,
                                                    181, 212, 243, 273, 304, 334};

// Days since 1 January of year 0, which is 0 itself: 2066-03-01 gives 2066 * 365 + 59 + 1 - 1 =
// 754149. The sum is 64-bit because a nine-digit year times 365 exceeds 32 bits, and the clamp
// keeps a month outside 1 to 12 from indexing past the table.
int64_t ordinal(int64_t year, int32_t month, int32_t day_of_month) {
    return year * 365 + days_before_month[size_t(std::clamp(month, 1, 12))] + day_of_month - 1;
}

std::string day_text(const OrderDay& when) {
    if (when.by_count) return "@" + std::to_string(when.day_count);
    char text[32];
    // Year 66 is written 0066, since read_day() asks for at least four year digits. Longer years
    // print in full, and nine digits still fit the buffer.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(when.year), int(when.month),
                  int(when.day_of_month));
    return text;
}

// An order of no player (a giver the rules refuse before reading the order)
// is written as nobody's: refused again, it plays as it did.
std::string giver_text(const Giver& by) {
    if (by.is_editor()) return "editor";
    if (by.is_player()) return "player" + std::to_string(+by.who);
    return "nobody";
}

std::string record_name(const World& world, Names what, uint8_t index) {
    const day& today = world.today;
    const auto named = [&](const auto& table, int first, int last) -> std::string {
        // The range is tested first, so an index outside it, which a recorded order may hold, does
        // not reach the table. Such an index and an empty slot both end as "(none)".
        const auto* entry = index >= first && index <= last ? table[index].get() : nullptr;
        return entry ? comment_text(entry->name) : "(none)";
    };
    switch (what) {
        case Names::country:
            return named(world.countries, today.first_country, today.last_country);
        case Names::group:
            return named(world.groups, today.first_group, today.last_group);
        case Names::politic:
            return named(world.politics, today.first_politic, today.last_politic);
    }
    return {};
}

// Visitor for describe() that builds the text of an order's figures. Given a world, it also
// collects the names of the records mentioned, in the order they are met; with a null world the
// text is the same and the names stay empty. The world is borrowed and must outlive the writer.
class Writer {
public:
    explicit Writer(const World* world) : world_(world) {}

    // The figure's name goes unused, because a figure by place is known by its position.
    void index(const char*, uint8_t& v, Names what) {
        add(number_text(v));
        if (world_) names_.push_back(record_name(*world_, what, v));
    }
    void number(const char*, uint8_t& v) { add(number_text(v)); }
    template <size_t N>
    void word(const char*, uint8_t& v, const std::array<Word, N>& words) {
        for (const Word& w : words)
            if (w.value == v) return add(std::string(w.word));
        // A value that no word stands for is written as a number, which Reader::word() also takes,
        // so it still reads back.
        add(number_text(v));
    }
    template <class T>
    void named(const char* name, T& v) {
        // The limit passed here is the one split() enforces, and both apply it to the text without
        // its escapes, so a long text that needs many escapes is not refused for them.
        if constexpr (std::is_same_v<T, std::string>)
            add(std::string(name) + "=" +
                quoted(bounded_text_view(v, OrdersLimits::max_text_bytes)));
        else
            add(std::string(name) + "=" + number_text(v));
    }
    template <class T>
    void maybe(const char* name, std::optional<T>& v) {
        if (v) add(std::string(name) + "=" + number_text(*v));
    }
    void maybe_index(const char* name, std::optional<uint8_t>& v, Names what) {
        maybe(name, v);
        if (v && world_) names_.push_back(record_name(*world_, what, *v));
    }
    template <class T>
    void amount(const char* name, T& v) {
        if (v != 0) add(std::string(name) + "=" + number_text(v));
    }
    void selected(const char* name, uint8_t& v, Names what) {
        // no_index means nothing was selected. Leaving the figure out pairs with the optional
        // take() in Reader::selected(), which then keeps the order's default.
        if (v == no_index) return;
        add(std::string(name) + "=" + number_text(v));
        if (world_) names_.push_back(record_name(*world_, what, v));
    }

    std::string figures;
    const std::vector<std::string>& names() const { return names_; }

private:
    // The leading space parts the first figure from the order's name, so line_of() can join the
    // two directly.
    void add(const std::string& token) {
        figures += ' ';
        figures += token;
    }

    const World* world_;
    std::vector<std::string> names_;
};

// Builds one line without its newline. The refusal mark goes last because read_line() accepts no
// figure by place after it. A names pointer that is not null has its vector replaced, even by an
// empty one, so a caller can reuse the same vector from line to line.
std::string line_of(const OrderDay& when, const Order& order, Refusal marked, const World* world,
                    std::vector<std::string>* names) {
    Writer writer(world);
    std::visit(
        [&](const auto& command) {
            // describe() takes a mutable reference because Reader fills orders through it; the
            // copy lets a const order go the same way.
            auto copy = command;
            describe(copy, writer);
        },
        order.command);
    std::string line = day_text(when) + " " + giver_text(order.by) + " " +
                       std::string(order_name(order.command)) + writer.figures;
    if (marked != Refusal::none) line += " refused=" + std::string(refusal_name(marked));
    if (names) *names = writer.names();
    return line;
}

// One word of a line as split() found it. keyed tells tank=5 from a bare 5, and quoted tells "5"
// from 5 once the quotes are gone. Reader::take() sets used, which lets finish() find names that
// the order does not have.
struct Token {
    std::string key;  // before '=', "" for a figure by place
    std::string value;
    bool keyed = false;
    bool quoted = false;
    bool used = false;
};

// Gives -1 for a character that is no hex digit. Both cases are read, though quoted() writes upper
// case.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Splits a line into its words, up to a comment; false with the reason.
bool split(std::string_view line, std::vector<Token>& tokens, std::string& error) {
    // The position moves forward through the loops below and does not go back. After a failure,
    // tokens still holds the words found before the fault, so the caller must not use them.
    size_t at = 0;
    // The index is tested before the character, so the end of the line also ends a word. A '#'
    // does so without a space before it: "tank=5#note" gives tank=5 and a comment.
    const auto ends_word = [&](size_t i) {
        return i >= line.size() || line[i] == ' ' || line[i] == '\t' || line[i] == '#';
    };
    while (true) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        if (at >= line.size() || line[at] == '#') return true;
        Token token;
        const size_t start = at;
        while (!ends_word(at) && line[at] != '=' && line[at] != '"') ++at;
        if (at < line.size() && line[at] == '"') {
            error = "a text in quotes follows a figure's name and '=' (name=\"...\")";
            return false;
        }
        // With no '=' the word is one of the three that begin a line or a figure by place;
        // read_line() decides which by its position.
        if (at >= line.size() || line[at] != '=') {
            token.value = std::string(line.substr(start, at - start));
            tokens.push_back(std::move(token));
            continue;
        }
        token.keyed = true;
        token.key = std::string(line.substr(start, at - start));
        if (token.key.empty()) {
            error = "'=' without a figure's name before it";
            return false;
        }
        ++at;
        if (at < line.size() && line[at] == '"') {
            token.quoted = true;
            ++at;
            bool closed = false;
            // Spaces, '=' and '#' are plain text within quotes. The loop ends at the closing quote
            // or at the end of the line, and closed tells the two apart.
            while (at < line.size()) {
                const char c = line[at++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    token.value += c;
                } else if (at >= line.size()) {
                    // A backslash at the very end has nothing to escape; leaving with closed still
                    // false reports the text as unclosed.
                    break;
                } else {
                    const char e = line[at++];
                    if (e == '"' || e == '\\') {
                        token.value += e;
                    } else if (e == 'n') {
                        token.value += '\n';
                    } else if (e == 't') {
                        token.value += '\t';
                    } else if (e == 'r') {
                        token.value += '\r';
                    } else if (e == 'x' && at + 1 < line.size() && hex_digit(line[at]) >= 0 &&
                               hex_digit(line[at + 1]) >= 0) {
                        // The condition has already found both digits within the line. \x41 gives
                        // 4 * 16 + 1 = 65, the letter A. The result may be a byte that is not
                        // UTF-8, because line_fault() looks at the line before its escapes are
                        // resolved.
                        token.value += char(hex_digit(line[at]) * 16 + hex_digit(line[at + 1]));
                        at += 2;
                    } else {
                        error = token.key + "= holds an unknown escape '\\" + std::string(1, e) +
                                "' (a text knows \\\" \\\\ \\n \\t \\r and \\xHH)";
                        return false;
                    }
                }
                // Counts unescaped bytes, so \x41 is one, and stops at the first byte over the
                // limit instead of reading the rest.
                if (token.value.size() > OrdersLimits::max_text_bytes) {
                    error = token.key + "= holds a text longer than " +
                            std::to_string(OrdersLimits::max_text_bytes) + " bytes";
                    return false;
                }
            }
            if (!closed) {
                error = token.key + "= opens a text in quotes that the line does not close";
                return false;
            }
            // Without this test, name="a"b would pass as two separate words.
            if (!ends_word(at)) {
                error = "the text of " + token.key + "= is followed by '" +
                        std::string(1, line[at]) + "' without a space between";
                return false;
            }
        } else {
            const size_t value_start = at;
            while (!ends_word(at) && line[at] != '"' && line[at] != '=') ++at;
            // The loop stopped at a quote or a second '=', as in a=b=c, and not at the end of the
            // word.
            if (!ends_word(at)) {
                error = token.key + "= holds a '" + std::string(1, line[at]) +
                        "' (a text goes in quotes: " + token.key + "=\"...\")";
                return false;
            }
            token.value = std::string(line.substr(value_start, at - value_start));
            // "tank=" is a fault, whereas a pair of quotes with nothing between them is a valid
            // empty text.
            if (token.value.empty()) {
                error = token.key + "= has no value";
                return false;
            }
        }
        tokens.push_back(std::move(token));
    }
}

// Takes the whole text or nothing: ptr has to reach the end, so "5x" is not 5, and from_chars
// accepts neither a leading space nor a '+'. A failure leaves out as it was.
template <class T>
bool parse_value(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    if constexpr (std::is_same_v<T, bool>) {
        if (text != "0" && text != "1") return false;
        out = text == "1";
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        T value{};
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        // from_chars reads "inf" and "nan" without complaint, so the test for a finite value is
        // what keeps them out.
        if (ec != std::errc() || ptr != end || !std::isfinite(value)) return false;
        out = value;
        return true;
    } else {
        using Wide = std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>;
        // Parsed at 64 bits and then compared with the range of T: 300 for a uint8_t is refused
        // instead of wrapping to 44. For unsigned types from_chars takes no minus sign, so "-1"
        // fails there already.
        Wide value{};
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (ec != std::errc() || ptr != end) return false;
        if (value < Wide(std::numeric_limits<T>::min()) ||
            value > Wide(std::numeric_limits<T>::max()))
            return false;
        out = T(value);
        return true;
    }
}

// Describes what parse_value() accepts for the same type, so the two have to change together. For
// a uint8_t it says "a whole number from 0 to 255".
template <class T>
std::string kind_of() {
    if constexpr (std::is_same_v<T, bool>)
        return "0 or 1";
    else if constexpr (std::is_floating_point_v<T>)
        return "a finite number";
    else
        return "a whole number from " + std::to_string(+std::numeric_limits<T>::min()) + " to " +
               std::to_string(+std::numeric_limits<T>::max());
}

// Visitor for describe() that fills an order from a line's words. After a fault it stores no more
// values but still goes through the remaining calls, because finish() needs the full list of the
// order's figures for its count and messages. Call finish() once after describe(), then look at
// error. The name and the two vectors are held by reference and must outlive the reader.
class Reader {
public:
    Reader(std::string_view order, std::vector<Token>& by_place, std::vector<Token>& by_name)
        : order_(order), by_place_(by_place), by_name_(by_name) {}

    void index(const char* name, uint8_t& v, Names) { number(name, v); }
    void number(const char* name, uint8_t& v) {
        // Null means that the place is missing or that an earlier fault exists. A missing place is
        // not reported here but by the count in finish().
        const Token* token = place(name);
        if (token && !parse_value(token->value, v))
            fail(std::string(name) + " '" + token->value + "' is not " + kind_of<uint8_t>());
    }
    template <size_t N>
    void word(const char* name, uint8_t& v, const std::array<Word, N>& words) {
        const Token* token = place(name);
        if (!token) return;
        for (const Word& w : words)
            if (w.word == token->value) {
                v = w.value;
                return;
            }
        // A plain number is taken where no word matches, so for a level both "easy" and "2" give
        // 2.
        if (parse_value(token->value, v)) return;
        std::string known;
        for (const Word& w : words) known += (known.empty() ? "" : ", ") + std::string(w.word);
        fail(std::string(name) + " '" + token->value + "' is none of " + known);
    }
    template <class T>
    void named(const char* name, T& v) {
        take(name, v, true);
    }
    template <class T>
    void maybe(const char* name, std::optional<T>& v) {
        // take() fills a plain value, so a missing or bad figure leaves the optional untouched
        // instead of setting it to 0.
        T value{};
        if (take(name, value, false)) v = value;
    }
    template <class T>
    void amount(const char* name, T& v) {
        take(name, v, false);
    }
    void selected(const char* name, uint8_t& v, Names) { take(name, v, false); }
    void maybe_index(const char* name, std::optional<uint8_t>& v, Names) { maybe(name, v); }

    // What the line holds beyond the order's figures, once described: a
    // count of figures by place that is not the order's is the line's
    // first fault.
    void finish() {
        // This replaces an earlier error. In "set_relation 1 enemy" the second index() fails on
        // 'enemy', but the cause is the missing figure, so the count makes the better message.
        if (by_place_.size() != places_.size()) {
            error = std::string(order_) + " takes " + places_text() + "; this line gives " +
                    std::to_string(by_place_.size());
            return;
        }
        if (!error.empty()) return;
        // A name that take() did not mark is misspelt or belongs to another order. The list in the
        // message is complete, since take() notes a figure's name before it tests for an earlier
        // error.
        for (const Token& token : by_name_)
            if (!token.used) {
                fail("'" + token.key + "=' is no figure of " + std::string(order_) +
                     (names_.empty() ? " (it has none by name)" : " (it takes " + names_ + ")"));
                return;
            }
    }

    std::string error;

private:
    const Token* place(const char* name) {
        // Noted before the test for an error, so finish() gets the right count even after a fault.
        places_.push_back(name);
        const size_t at = places_.size() - 1;
        if (!error.empty() || at >= by_place_.size()) return nullptr;
        return &by_place_[at];
    }

    template <class T>
    bool take(const char* name, T& v, bool required) {
        names_ += (names_.empty() ? "" : ", ") + std::string(name) + "=";
        if (!error.empty()) return false;
        // The first match is enough, because read_line() has refused names given twice.
        for (Token& token : by_name_) {
            if (token.key != name) continue;
            token.used = true;
            // The quotes decide between text and number, so name=5 and tank="5" are both refused.
            if constexpr (std::is_same_v<T, std::string>) {
                if (!token.quoted) {
                    fail(std::string(name) + "= takes a text in quotes (" + name + "=\"...\")");
                    return false;
                }
                v = token.value;
            } else {
                if (token.quoted) {
                    fail(std::string(name) + "= takes " + kind_of<T>() + ", not a text");
                    return false;
                }
                if (!parse_value(token.value, v)) {
                    fail(std::string(name) + "= '" + token.value + "' is not " + kind_of<T>());
                    return false;
                }
            }
            return true;
        }
        if (required) fail(std::string(order_) + " needs " + name + "=");
        return false;
    }

    void fail(const std::string& reason) {
        // Keeps the first fault, as later ones may follow from it.
        if (error.empty()) error = reason;
    }

    // "2 figures (from to) before its named ones"
    std::string places_text() const {
        std::string names;
        for (const char* p : places_) names += (names.empty() ? "" : " ") + std::string(p);
        if (places_.empty()) return "no figure by place";
        return std::to_string(places_.size()) + (places_.size() == 1 ? " figure" : " figures") +
               " (" + names + ") before its named ones";
    }

    std::string_view order_;
    std::vector<Token>& by_place_;
    std::vector<Token>& by_name_;
    // Holds the pointers that describe() passes, which are string literals and so stay valid.
    std::vector<const char*> places_;
    std::string names_;
};

// The order of that name, with every figure at its default.
template <size_t I = 0>
std::optional<Command> command_named(std::string_view name) {
    // Walks the alternatives of Command by index, one recursion for each, and builds the first
    // whose name matches. Past the last alternative the recursion ends with no order. An empty
    // name matches nothing, since the assertion above rules out unnamed orders.
    if constexpr (I < std::variant_size_v<Command>) {
        using T = std::variant_alternative_t<I, Command>;
        if (name_of<T> == name) return Command(std::in_place_index<I>);
        return command_named<I + 1>(name);
    } else {
        return std::nullopt;
    }
}

// Keeps out the minus sign that from_chars would accept for a signed type, so "@-5" is no day
// count.
bool all_digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool read_day(std::string_view text, OrderDay& when, std::string& error) {
    if (!text.empty() && text[0] == '@') {
        const std::string_view digits = text.substr(1);
        int32_t count = 0;
        // "@0" fails the last test, since counts here begin at 1, and "@2147483648" passes as
        // digits but fails in parse_value() for exceeding an int32_t.
        if (!all_digits(digits) || !parse_value(digits, count) || count < 1) {
            error = "'" + std::string(text) + "' is no day count (@1 to @" +
                    std::to_string(std::numeric_limits<int32_t>::max()) + ")";
            return false;
        }
        // The date part is filler; the functions here that take an OrderDay look at by_count
        // first.
        when = OrderDay{true, 0, 1, 1, count};
        return true;
    }
    const size_t first = text.find('-');
    const std::string_view year = text.substr(0, first);
    // The tests build on one another: a '-' must exist before first + 6 means anything, and the
    // exact size makes the later positions valid. In 2066-03-01 the first '-' is at 4 and the size
    // is 4 + 6 = 10. A year stops at nine digits because 999999999 fits an int32_t, while ten
    // digits may not.
    const bool shaped = first != std::string_view::npos && year.size() >= 4 && year.size() <= 9 &&
                        all_digits(year) && text.size() == first + 6 && text[first + 3] == '-' &&
                        all_digits(text.substr(first + 1, 2)) &&
                        all_digits(text.substr(first + 4, 2));
    if (!shaped) {
        error = "'" + std::string(text) +
                "' is no day: a date such as 2066-03-01, or a day count such as @35100";
        return false;
    }
    OrderDay date;
    // The results need no test: the shape has shown that these parts are digits, and few enough to
    // fit.
    parse_value(year, date.year);
    parse_value(text.substr(first + 1, 2), date.month);
    parse_value(text.substr(first + 4, 2), date.day_of_month);
    if (date.month < 1 || date.month > 12) {
        error = "'" + std::string(text) + "' has no month " + std::to_string(date.month);
        return false;
    }
    // The month has passed its range check by now, so the lookups of its length and name get 1 to
    // 12.
    const int32_t length = month_length_of(date.month);
    if (date.day_of_month < 1 || date.day_of_month > length) {
        error = "'" + std::string(text) + "': " + std::string(month_name_of(date.month)) +
                " has days 1 to " + std::to_string(length) + " (the calendar has no leap years)";
        return false;
    }
    when = date;
    return true;
}

bool read_giver(std::string_view text, Giver& by, std::string& error) {
    if (text == "editor") {
        by = Giver::editor();
        return true;
    }
    if (text == "nobody") {
        by = Giver{0};
        return true;
    }
    // The exact size keeps "player10" from being read as player 1.
    if (text.size() == 7 && text.substr(0, 6) == "player" && text[6] >= '1' && text[6] <= '8') {
        by = Giver::player(uint8_t(text[6] - '0'));
        return true;
    }
    error = "'" + std::string(text) + "' gives no orders: player1 to player8, editor, or nobody";
    return false;
}

// A line's fault before its words are read: its length, its bytes.
std::string line_fault(std::string_view line) {
    if (line.size() > OrdersLimits::max_line_bytes)
        return "the line is longer than " + std::to_string(OrdersLimits::max_line_bytes) + " bytes";
    // Positions in these messages count from 1, hence the added 1.
    if (const size_t bad = first_invalid_utf8(line); bad != std::string_view::npos)
        return "byte " + std::to_string(bad + 1) + " of the line is not UTF-8 text";
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        // A tab is allowed because split() treats it like a space. A carriage return inside the
        // line is refused; read_orders_text() has already taken off one at the end.
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", unsigned(c));
            return "byte " + std::to_string(i + 1) + " of the line is a control character (" +
                   code + ")";
        }
    }
    return {};
}

// One line: nothing (blank or a comment), an order, or the reason it is bad.
std::optional<FileOrder> read_line(std::string_view line, std::string& error) {
    // No order together with an empty error means that the line holds nothing, so a return below
    // for a fault has to set error first or the bad line would be skipped in silence.
    error = line_fault(line);
    if (!error.empty()) return std::nullopt;
    std::vector<Token> tokens;
    if (!split(line, tokens, error) || tokens.empty()) return std::nullopt;
    if (tokens.size() < 3) {
        error = "an order's line holds its day, who gives it and the order";
        return std::nullopt;
    }
    for (size_t i = 0; i < 3; ++i)
        if (tokens[i].keyed) {
            error = "an order's line begins with its day, who gives it and the order, not '" +
                    tokens[i].key + "='";
            return std::nullopt;
        }
    FileOrder read;
    if (!read_day(tokens[0].value, read.when, error) ||
        !read_giver(tokens[1].value, read.order.by, error))
        return std::nullopt;
    const std::string& name = tokens[2].value;
    const auto command = command_named(name);
    if (!command) {
        error = "'" + name + "' is no order (the manual's \"Orders files\" lists them)";
        return std::nullopt;
    }
    read.order.command = *command;

    std::vector<Token> by_place, by_name;
    for (size_t i = 3; i < tokens.size(); ++i) {
        Token& token = tokens[i];
        if (!token.keyed) {
            // refused= is not kept in by_name, so the mark is tested as well: a bare word after it
            // is refused like one after a figure by name.
            if (!by_name.empty() || read.marked != Refusal::none) {
                error = "'" + token.value + "' comes after figures by name: the figures by " +
                        "place come first";
                return std::nullopt;
            }
            by_place.push_back(std::move(token));
            continue;
        }
        // Makes names unique, which Reader::take() counts on. A second refused= is not found here
        // and has its own test below.
        for (const Token& other : by_name)
            if (other.key == token.key) {
                error = token.key + "= is given twice";
                return std::nullopt;
            }
        if (token.key == "refused") {
            // A mark in quotes is treated like an unknown name. The mark is handled here and not
            // by describe(), so it is accepted whatever the order is.
            const auto refusal = token.quoted ? std::nullopt : refusal_named(token.value);
            if (!refusal) {
                error = "refused= names no refusal: '" + token.value + "'";
                return std::nullopt;
            }
            if (read.marked != Refusal::none) {
                error = "refused= is given twice";
                return std::nullopt;
            }
            read.marked = *refusal;
            continue;
        }
        by_name.push_back(std::move(token));
    }
    Reader reader(name, by_place, by_name);
    std::visit([&](auto& c) { describe(c, reader); }, read.order.command);
    reader.finish();
    if (!reader.error.empty()) {
        error = reader.error;
        return std::nullopt;
    }
    return read;
}

}  // namespace

std::string_view order_name(const Command& command) {
    // decay_t strips the const reference from the type; with it, name_of would fall back to its
    // empty primary value.
    return std::visit([](const auto& c) { return name_of<std::decay_t<decltype(c)>>; }, command);
}

// Goes on past a bad line so that one reading can report many. The result may therefore hold good
// orders beside errors, and a caller has to look at the errors before using the orders. Exceeding
// a size, line or order limit ends the reading.
OrdersRead read_orders_text(std::string_view text) {
    OrdersRead read;
    const auto refuse = [&](size_t line, std::string reason) {
        if (read.errors.size() < OrdersLimits::max_errors)
            read.errors.push_back({line, std::move(reason)});
    };
    if (text.size() > OrdersLimits::max_bytes) {
        refuse(0,
               "the file is larger than " + std::to_string(OrdersLimits::max_bytes >> 20) + " MiB");
        return read;
    }
    size_t number = 0;
    size_t bad = 0;
    // A byte-order mark, which some editors put first, is no part of line 1.
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    // The position moves one past each newline, so a final newline adds no empty line: "a\nb\n"
    // has 4 bytes, and after its second line the position is 4 and the loop ends.
    for (size_t at = text.substr(0, 3) == byte_order_mark ? 3 : 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Lets files with CRLF line ends through, since line_fault() would refuse the carriage
        // return.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank lines and comments count too, as this is also the line number in the messages.
        if (++number > OrdersLimits::max_lines) {
            refuse(number,
                   "the file has more than " + std::to_string(OrdersLimits::max_lines) + " lines");
            break;
        }
        std::string error;
        auto order = read_line(line, error);
        // The error is tested before the order, because a blank line gives no order either.
        if (!error.empty()) {
            ++bad;
            refuse(number, std::move(error));
            continue;
        }
        if (!order) continue;
        // Tested before adding, so exactly max_orders are accepted and the next one ends the
        // reading.
        if (read.orders.size() >= OrdersLimits::max_orders) {
            refuse(number, "the file holds more than " + std::to_string(OrdersLimits::max_orders) +
                               " orders, more than a game's record keeps");
            break;
        }
        order->line = number;
        read.orders.push_back(std::move(*order));
    }
    // The list stops growing at its limit while bad goes on counting. If the limit were 20, 23 bad
    // lines would add " (and 3 more bad lines)" to the last reason.
    if (bad > OrdersLimits::max_errors && read.errors.size() == OrdersLimits::max_errors)
        read.errors.back().reason +=
            " (and " + std::to_string(bad - OrdersLimits::max_errors) + " more bad lines)";
    return read;
}

bool read_orders_bytes(const std::string& path, std::string& text, std::string& error) {
    // Descriptor 0 belongs to the process, so it is not closed at the end as an opened file is.
    const bool standard_input = path == "-";
    const int fd = standard_input ? 0 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok) {
        error = std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        // Opening a folder for reading succeeds, so it has to be caught here.
        error = "it is a folder";
        ok = false;
    } else if (S_ISREG(info.st_mode) && uint64_t(info.st_size) > OrdersLimits::max_bytes) {
        // Spares reading a regular file already known to be too large. A pipe has no such size and
        // a file may still grow, so the loop below checks again.
        error = "it is larger than " + std::to_string(OrdersLimits::max_bytes >> 20) + " MiB";
        ok = false;
    }
    text.clear();
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the call before it read anything, so it is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            ok = false;
        } else if (n == 0) {
            break;
        } else if (text.size() + size_t(n) > OrdersLimits::max_bytes) {
            // Tested before the append, which keeps text within the limit even for input without
            // end.
            error = "it is larger than " + std::to_string(OrdersLimits::max_bytes >> 20) + " MiB";
            ok = false;
        } else {
            text.append(buffer, size_t(n));
        }
    }
    if (!standard_input) ::close(fd);
    // Drops a partial read, so that a caller cannot take the beginning of a file for the whole.
    if (!ok) text.clear();
    return ok;
}

// Uses now as the fixed point and adds the distance between the two dates: if 2066-03-01 is day
// 100, 2066-03-11 is day 110. The result is 64-bit because a far date can fall below 0 or beyond
// an int32_t; schedule_orders() checks for that and as_recorded() clamps.
int64_t day_count_of(const Calendar& now, int32_t year, int32_t month, int32_t day_of_month) {
    return int64_t(now.day_count) + ordinal(year, month, day_of_month) -
           ordinal(now.year, now.month, now.day_of_month);
}

// The inverse of day_count_of(), measured from the same fixed point. The counts are widened before
// subtracting so that their difference cannot overflow.
OrderDay date_of(const Calendar& now, int32_t day_count) {
    const int64_t at = ordinal(now.year, now.month, now.day_of_month) +
                       (int64_t(day_count) - int64_t(now.day_count));
    // Rounded down, for the days before year 0 too.
    const int64_t year = at >= 0 ? at / 365 : -((-at + 364) / 365);
    // Rounding the year down keeps this within 0 to 364 for a negative position too: -1 belongs to
    // year -1 and is its day 364.
    const auto in_year = int32_t(at - year * 365);
    // Steps back from December to the last month that begins on or before the day. Day 59 stops at
    // March, which begins at 59, and becomes 59 - 59 + 1, the 1st.
    int32_t month = 12;
    while (month > 1 && days_before_month[size_t(month)] > in_year) --month;
    OrderDay when;
    // A negative year or one of more than nine digits does not fit the date form that read_day()
    // takes, so the day is given by its count.
    if (year < 0 || year > 999999999) {
        when.by_count = true;
        when.day_count = day_count;
        return when;
    }
    when.year = int32_t(year);
    when.month = month;
    when.day_of_month = in_year - days_before_month[size_t(month)] + 1;
    return when;
}

// Fixes the orders to day counts of a game that begins on the given day. An order outside the
// calendar is left out and its reason appended to errors, under a cap shared with what the list
// already holds. The others are still returned, so the caller has to check errors.
std::vector<ScheduledOrder> schedule_orders(const std::vector<FileOrder>& orders,
                                            const Calendar& first,
                                            std::vector<OrdersError>& errors) {
    std::vector<ScheduledOrder> scheduled;
    scheduled.reserve(orders.size());
    const std::string first_day = day_text(date_of(first, first.day_count));
    for (const FileOrder& order : orders) {
        const int64_t count =
            order.when.by_count
                ? order.when.day_count
                : day_count_of(first, order.when.year, order.when.month, order.when.day_of_month);
        std::string reason;
        if (count < first.day_count)
            reason = day_text(order.when) + " comes before the run's first day, " + first_day +
                     " (@" + std::to_string(first.day_count) + ")";
        else if (count > std::numeric_limits<int32_t>::max())
            reason = day_text(order.when) + " lies beyond the calendar's last day, @" +
                     std::to_string(std::numeric_limits<int32_t>::max());
        if (!reason.empty()) {
            if (errors.size() < OrdersLimits::max_errors) errors.push_back({order.line, reason});
            continue;
        }
        // The two tests above have shown that the count fits an int32_t.
        scheduled.push_back({int32_t(count), order.line, order.order});
    }
    // OrdersFilePlayer stops at the first order not yet due, so the days must ascend. The sort has
    // to be stable to keep the file's sequence within one day, where a later order may depend on
    // an earlier one.
    std::stable_sort(
        scheduled.begin(), scheduled.end(),
        [](const ScheduledOrder& a, const ScheduledOrder& b) { return a.day_count < b.day_count; });
    return scheduled;
}

// Accepts an empty file or one that begins with the header write_orders_text() puts first. The
// caller must pass at least the header's length, because a shorter piece of it does not match.
bool replaceable_by_orders(std::string_view start) {
    return start.empty() || start.substr(0, orders_header.size()) == orders_header;
}

std::string order_line(const OrderDay& when, const Order& order, Refusal marked) {
    return line_of(when, order, marked, nullptr, nullptr);
}

std::string write_orders_text(const World& world, std::span<const RecordedOrder> orders,
                              ExportedStart start) {
    const day& today = world.today;
    // The header has to stay at the very beginning, as replaceable_by_orders() recognises an
    // export by it.
    std::string out(orders_header);
    out += ": a line per order, \"DAY GIVER ORDER FIGURES\" (the manual's \"Orders files\").\n";
    const std::string number = std::to_string(world.game_number);
    // Tells the reader how the orders can be replayed. The own start is tested first, because
    // there even a known number does not lead to the same beginning; the seed command is given
    // when neither number nor start is in doubt.
    if (start == ExportedStart::own)
        out += "# Game number " + number +
               ", begun otherwise than a new game (at the load of an older save, or with other "
               "settings): its orders play it again only from its own start, which its save "
               "keeps (kestrova-sim --replay SAVE).\n";
    else if (world.game_number == 0 || start == ExportedStart::unknown)
        out +=
            "# The game's number is not known: its orders play it again only from its own "
            "start, which its save keeps (kestrova-sim --replay SAVE).\n";
    else
        out += "# Game number " + number + ": play them with kestrova-sim --seed " + number +
               " --orders FILE.\n";
    out += "# " + std::to_string(orders.size()) + (orders.size() == 1 ? " order" : " orders") +
           "; the names in comments are as on " + date_text(today) + ".\n";
    std::vector<std::string> names;
    for (const RecordedOrder& recorded : orders) {
        // Today serves as the fixed point that turns each recorded count into a date.
        out += line_of(date_of(today, recorded.day_count), recorded.order, recorded.refusal, &world,
                       &names);
        std::string comment;
        for (const std::string& name : names) comment += (comment.empty() ? "" : ", ") + name;
        // line_of() has already written the mark that read_line() takes; this adds the reason in
        // words within the comment, which split() drops. With names before it the comment reads
        // "A, B; refused: ...".
        if (recorded.refused())
            comment += (comment.empty() ? "refused: " : "; refused: ") +
                       std::string(refusal_text(recorded.refusal));
        if (!comment.empty()) out += "  # " + comment;
        out += '\n';
    }
    return out;
}

// Unlike schedule_orders(), this refuses nothing and does not sort: the result has one record for
// each order, in the file's sequence, with the refused= mark as its refusal.
std::vector<RecordedOrder> as_recorded(const std::vector<FileOrder>& orders, const Calendar& now) {
    std::vector<RecordedOrder> recorded;
    recorded.reserve(orders.size());
    for (const FileOrder& order : orders) {
        const int64_t count =
            order.when.by_count
                ? order.when.day_count
                : day_count_of(now, order.when.year, order.when.month, order.when.day_of_month);
        // A count of -40 becomes 0, and one past the largest int32_t becomes that largest value; a
        // bare cast could turn a far day into a negative one.
        recorded.push_back(
            {int32_t(std::clamp<int64_t>(count, 0, std::numeric_limits<int32_t>::max())),
             order.order, order.marked});
    }
    return recorded;
}

}  // namespace kestrova
