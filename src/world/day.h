#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "world/chronicle.h"
#include "world/message.h"
#include "world/owner_index.h"
#include "world/retired_groups.h"
#include "world/statistics.h"

namespace kestrova {

class Services;

// The days of a month, February always 28.
constexpr int32_t month_length_of(int32_t month) {
    if (month == 2) return 28;
    if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
    return 31;
}

// Where the day stands: advanced one day at a time by next(). No leap years.
struct Calendar {
    explicit Calendar(int32_t start_year) : start_year(start_year), year(start_year) {}

    void next();

    int32_t day_count = 1;
    int32_t month_length = 31;
    int32_t day_of_month = 1;
    int32_t years = 0;
    int32_t month = 1;
    int32_t start_year;
    int32_t year;
    const char* month_name = "January";
};

// What the player chose for the clock and the game's difficulty; a new game
// keeps them.
struct ClockSettings {
    // What the speed window can set: a day of 1 to 10 pulses, a step of 1
    // to 100 days.
    static constexpr int32_t max_pulses_per_day = 10;
    static constexpr int16_t max_extra_days_per_step = 99;
    // The clock's pulse, in milliseconds: a step comes every
    // pulses_per_day + 1 of them.
    static constexpr int pulse_ms = 500;

    int32_t pulses_per_day = 4;
    int16_t extra_days_per_step = 0;
    uint8_t log_resistance = 1;
    uint8_t level = 1;  // 2 Easy, 1 Normal, 0 Hard

    bool operator==(const ClockSettings&) const = default;
};

// Where the clock and the player's mode stand in this game.
struct PlayState {
    int32_t pulse_countdown = 0;
    uint8_t paused = 1;
    uint8_t playing = 0;
    uint8_t editing = 0;

    bool operator==(const PlayState&) const = default;
};

// The country, group and politic the windows show, and the country's frame:
// the desktop's, not the rules'. A save keeps the three indices beside the
// game (game_archive.h), so a loaded game shows what it showed.
struct Selection {
    uint8_t selected_country = 2;
    uint8_t selected_group = 6;
    uint8_t selected_politic = 0;
    Rect select_frame{0, 0, 1159, 739};

    bool operator==(const Selection&) const = default;
};

// The indices of the tables in use.
struct Ranges {
    uint8_t first_country = 2, last_country = 158;
    uint8_t first_group = 0, last_group = 9;
    uint8_t first_politic = 0, last_politic = 6;

    bool operator==(const Ranges&) const = default;
};

// The news the simulation writes. Entries with an event go into the chronicle
// as they are written; the mailbox keeps the rules' text protocol, and the
// texts written without an event (the start's own line) wait in it until the
// day's end drains it (drain_history_into_chronicle).
struct HistoryMailbox {
    static constexpr size_t history_capacity = 65535;  // characters, without the terminator
    static constexpr std::string_view history_empty = "stop_it";
    static constexpr std::string_view history_start = "The day it all started...";
    // Between two reports in the mailbox.
    static constexpr std::string_view history_separator = "\n\t\t\t\t";

    // A report with no event: it reaches the chronicle at the next drain.
    void add_history(std::string_view text);
    // A report and what it tells, written together.
    void add_history(const Event& event, std::string_view text);
    // Takes the mailbox's content and marks it empty; "" when nothing is
    // waiting. What waited for the chronicle is taken with it.
    std::string drain_history();

    // Records what an entry tells (text is "" for the kinds the rules write
    // none for): into the chronicle and the month's tally, then to
    // on_event. The mailbox is not touched. The rules read none of them.
    void add_event(const Event& event, std::string_view text);

    std::string history{history_start};
    // The mailbox's texts that the chronicle does not hold yet, oldest first;
    // at most history_capacity characters, as the mailbox itself.
    std::vector<std::string> unrecorded{std::string(history_start)};
    // Called with every entry as it is written (the headless runner's log).
    std::function<void(std::string_view)> on_history;
    // The whole game's log, with the events.
    Chronicle chronicle;
    // Called with every event as it is recorded.
    std::function<void(const Event&, std::string_view)> on_event;
    // The month's counts for the statistics, taken at the month's end.
    EventTally month_tally;
    // Off: neither the events nor the month's figures are kept (the
    // benchmark's baseline); on_event still hears every event.
    bool recording = true;

private:
    void post(std::string_view text);
};

// Where the game's data files are; the desktop and the command-line programs
// both need it.
struct DataFolder {
    // Fills app_path with the folder that holds the game's data for the
    // running program: its own folder when a qvs folder lies next to it (the
    // build tree), else <its folder>/../share/kestrova when that holds one
    // (an installed game), else its own folder. The folder is where the
    // program lies, not part of the game: a window that only reads the
    // game may look it up, hence const over a mutable path.
    void app_dir() const;
    // The same for the program at executable_path.
    void app_dir(std::string_view executable_path) const;
    std::string data_path(std::string_view file_name) const;

    mutable std::string app_path;
    // When set, app_dir() takes this folder instead of the program's own:
    // a data folder chosen from outside (the data-file tests do).
    std::string fixed_app_path;
    std::string data_folder = "/qvs/";
};

// The game state shared by the simulation and the windows, one object for the
// whole run, made of values with one job each; each has its named access for
// code that wants the whole value.
class day : public Calendar,
            public ClockSettings,
            public PlayState,
            public Ranges,
            public HistoryMailbox,
            public DataFolder {
public:
    explicit day(int32_t start_year) : Calendar(start_year) {}

    Calendar& calendar() { return *this; }
    const Calendar& calendar() const { return *this; }
    ClockSettings& clock_settings() { return *this; }
    const ClockSettings& clock_settings() const { return *this; }
    PlayState& play_state() { return *this; }
    const PlayState& play_state() const { return *this; }
    Ranges& ranges() { return *this; }
    const Ranges& ranges() const { return *this; }
    HistoryMailbox& mailbox() { return *this; }
    const HistoryMailbox& mailbox() const { return *this; }
    DataFolder& folder() { return *this; }
    const DataFolder& folder() const { return *this; }

    int16_t map_width = 1160, map_height = 740;

    // The figures of every month so far; the rules never read them.
    Statistics statistics;
    // The groups the editor deleted, which the past still names.
    std::vector<RetiredGroup> retired_groups;
    // Counts the editor's renumberings of the groups, so that what shows the
    // past by group reads it again.
    uint32_t groups_renumbered = 0;

    // Counts the changes of any country's owner (Country::set_group), so that
    // what is derived from the owners knows when to look again.
    uint32_t ownership_epoch = 0;
    OwnerIndex owner_index;

    // The desktop, the headless runner or a test fake; the simulation posts,
    // alerts and draws random numbers through it. Never null while the
    // world is played.
    Services* services = nullptr;
};

// Where a day ends (and before a step, for what was written while the clock
// stood): empties the mailbox, recording the texts it held that the chronicle
// lacks under today's date. The desktop and the headless runner share it.
void drain_history_into_chronicle(day& today);

// "January 1, 2066"
std::string date_text(const Calendar& today);
std::string date_text(int32_t year, int32_t month, int32_t day_of_month);
// "January" for 1, ... "December" for 12; "" for any other number.
std::string_view month_name_of(int32_t month);

}  // namespace kestrova
