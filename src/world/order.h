#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "world/army.h"
#include "world/colour.h"

namespace kestrova {

// The orders a player gives, as values. A window only builds one and shows
// what came of it; the rules that decide whether an order stands live in
// execute() (simulation/command.h), the one place every order passes.

// Troops leave country `from` for country `to`.
struct SendTroops {
    uint8_t from = 0, to = 0;
    Army army;
    bool operator==(const SendTroops&) const = default;
};

// The attackers of `from` leave for `to`.
struct RetreatTroops {
    uint8_t from = 0, to = 0;
    bool operator==(const RetreatTroops&) const = default;
};

// `country` buys the army, if its treasury covers the price.
struct Buy {
    uint8_t country = 0;
    Army army;
    bool operator==(const Buy&) const = default;
};

// A country's orders; a field left empty stays as it is.
struct SetOrders {
    uint8_t country = 0;
    std::optional<double> tax;
    std::optional<uint8_t> climate_rainfall;
    std::optional<uint8_t> climate_temperature;
    bool operator==(const SetOrders&) const = default;
};

// Seconds for a day (pulses) and the days run on top of each step.
struct SetSpeed {
    int32_t pulses_per_day = 4;
    int16_t extra_days_per_step = 0;
    bool operator==(const SetSpeed&) const = default;
};

// 2 easy, 1 normal, 0 hard.
struct SetLevel {
    uint8_t level = 1;
    bool operator==(const SetLevel&) const = default;
};

// Stops a running clock, starts a stopped one.
struct TogglePause {
    bool operator==(const TogglePause&) const = default;
};

// Stops the clock, whether or not it ran.
struct Pause {
    bool operator==(const Pause&) const = default;
};

// Nobody leads: the game stands until a player takes a group.
struct AwaitStart {
    bool operator==(const AwaitStart&) const = default;
};

// The player takes `group` and the clock starts.
struct StartAs {
    uint8_t group = 0;

    bool operator==(const StartAs&) const = default;
};

struct EnterEditor {
    bool operator==(const EnterEditor&) const = default;
};
struct LeaveEditor {
    bool operator==(const LeaveEditor&) const = default;
};

// The editor's changes of structure (world/editing.h says what each does).
// The country or group each names besides is the one the editor had
// selected, which the change carries along; 255 names none.
struct AddGroup {
    uint8_t country = 255;  // joins the new group
    bool operator==(const AddGroup&) const = default;
};
struct DeleteGroup {
    uint8_t group = 0;
    uint8_t country = 255;  // then joins the first group
    bool operator==(const DeleteGroup&) const = default;
};
struct AddPolitic {
    uint8_t group = 255;  // takes the new politic
    bool operator==(const AddPolitic&) const = default;
};
struct DeletePolitic {
    uint8_t politic = 0;
    uint8_t group = 255;  // then takes the first politic
    bool operator==(const DeletePolitic&) const = default;
};

// How politic `politic` sees politic `toward` (friend, enemy or neutral).
struct SetRelation {
    uint8_t politic = 0, toward = 0;
    uint8_t relation = 0;
    bool operator==(const SetRelation&) const = default;
};

// A group's colour on the map, shown opaque.
struct SetColour {
    uint8_t group = 0;
    Colour colour;
    bool operator==(const SetColour&) const = default;
};

// One stroke of the paint brush: the country becomes `group`'s home.
struct Paint {
    uint8_t country = 0, group = 0;
    bool operator==(const Paint&) const = default;
};

// The country form: every figure as the editor entered it, the rules of
// each figure applied on the way in. The country joins `group` as its home;
// a slot without a group leaves its owners as they are.
struct EditCountry {
    uint8_t country = 0;
    uint8_t group = 0;
    std::string name;
    uint64_t population = 0;
    int64_t money = 0;
    double birth_rate = 0, tech_level = 0;
    int32_t pnb = 0;
    bool access_sea = false, access_nukes = false;
    Army army;
    bool operator==(const EditCountry&) const = default;
};

// The group form; `politic` empty leaves the group's politic.
struct EditGroup {
    uint8_t group = 0;
    std::string name;
    Colour colour;
    std::optional<uint8_t> politic;
    std::string flag_file;
    bool operator==(const EditGroup&) const = default;
};

// The politic form.
struct EditPolitic {
    uint8_t politic = 0;
    std::string name;
    float repression = 0, propaganda = 0;
    bool operator==(const EditPolitic&) const = default;
};

// Whether the history writes a line for each resistance uprising.
struct SetLogResistance {
    bool on = true;
    bool operator==(const SetLogResistance&) const = default;
};

// Who leads a group: a player 1 to 8, or 0 for the computer.
struct SetPlayer {
    uint8_t group = 0;
    uint8_t player = 0;
    bool operator==(const SetPlayer&) const = default;
};

// The country's peace-time army, worked out afresh from its figures, becomes
// its army.
struct DefaultArmy {
    uint8_t country = 0;
    bool operator==(const DefaultArmy&) const = default;
};

// A group's flag: the picture file it is drawn from, as the save keeps it.
struct SetFlagFile {
    uint8_t group = 0;
    std::string flag_file;
    bool operator==(const SetFlagFile&) const = default;
};

// Nobody leads: every group is the computer's, and the clock starts (a
// game watched, or the runner's computer-led game).
struct StartWatching {
    bool operator==(const StartWatching&) const = default;
};

// The game's end is judged now, as the rules judge it after a conquest: a
// world left to one group, or to politics that hold each other friendly,
// ends the game (the editor's changes, a loaded game).
struct JudgeEnd {
    bool operator==(const JudgeEnd&) const = default;
};

// A record names an alternative by its index here (world/order_codec.h): a
// new one goes at the end.
using Command =
    std::variant<SendTroops, RetreatTroops, Buy, SetOrders, SetSpeed, SetLevel, TogglePause, Pause,
                 AwaitStart, StartAs, EnterEditor, LeaveEditor, AddGroup, DeleteGroup, AddPolitic,
                 DeletePolitic, SetRelation, SetColour, Paint, EditCountry, EditGroup, EditPolitic,
                 SetLogResistance, SetPlayer, DefaultArmy, SetFlagFile, StartWatching,
                 JudgeEnd>;

// Who gives an order: player 1 to 8 (the number a group's `player` holds
// while that player leads it), or the editor, which may change anything.
struct Giver {
    static constexpr uint8_t editor_mark = 255;
    uint8_t who = 0;  // 0 names nobody: its orders are refused

    static constexpr Giver player(uint8_t number) { return Giver{number}; }
    static constexpr Giver editor() { return Giver{editor_mark}; }
    constexpr bool is_editor() const { return who == editor_mark; }
    constexpr bool is_player() const { return who >= 1 && who <= 8; }
    bool operator==(const Giver&) const = default;
};

// An order as given: what is ordered and who ordered it, one value, so that
// whoever hears of it (a record, a replay) knows both.
struct Order {
    Giver by;
    Command command;
    bool operator==(const Order&) const = default;
};

// Why an order was refused.
enum class Refusal {
    none,
    no_such_country,
    same_country,
    negative_amount,
    cannot_pay,
    no_such_group,
    out_of_range,
    already_editing,
    not_editing,
    too_many_groups,
    last_group,
    too_many_politics,
    last_politic,
    no_such_politic,
    no_such_relation,
    // The rules send nothing, yet write the sending's line in the log.
    wave_under_way,
    slots_busy,
    no_such_player,
    not_leader,
    editor_only,
    // Never the rules': a desktop whose door is shut (a replay) refuses
    // every order before it reaches them.
    door_shut,
    // NaN or an infinity: no field of the game may hold one, nor would a
    // save holding one load.
    not_finite,
    // A name or file name that is not UTF-8 text, or holds a NUL: the
    // windows could not show it, nor would a save holding it load.
    not_text,
    // A flag that is neither a file of the data folder nor an absolute path.
    not_a_flag_file,
};
// Records keep refusals by their number: a new one goes at the end.
inline constexpr size_t refusal_count = size_t(Refusal::not_a_flag_file) + 1;

struct CommandResult {
    Refusal refusal = Refusal::none;

    bool ok() const { return refusal == Refusal::none; }
    bool operator==(const CommandResult&) const = default;
};

// Where a holder of a read-only world hands its orders: execute() on the
// world the door's owner holds, or a refusal when the door is shut.
using OrderDoor = std::function<CommandResult(const Order&)>;

}  // namespace kestrova
