#pragma once

// A whole game as one message, and that message as a saved file.
//
// The game message (code 'KVgm') holds, by field name:
//   "picture"     bytes: the archived blank picture, a flattened message
//                 'bits' { class: "Picture", frame: rect(0, 0, 320, 200),
//                 colour_space: "indexed8", bytes_per_row: 324, fill: 0 }, so
//                 321 x 201 pixels of colour index 0 without storing them
//   "day.<field>" the calendar and the state play depends on, each field
//                 of record::day_fields (record_fields.h)
//   "rng.table"   bytes: the 31 words of the game RNG; "rng.front",
//                 "rng.rear" its taps
//   "game_number" int64: the game's number, 1 to 4294967295; absent when it
//                 is not known (older saves, a new game run on from the last)
//   "archive_version" int32: game_archive_version; a file without it is of
//                 version 1, which held the desktop's log text instead of
//                 the chronicle ("log", string); version 2 named only the
//                 groups' slots in the chronicle and the statistics, and
//                 kept no retired groups; version 3 kept no record;
//                 version 4 kept no seats and its record's header named no
//                 digest kind (all of kind 1)
//   "retired_groups" bytes: the groups the editor deleted, which the past
//                 still names (retired_groups.h); absent when there are none
//   "chronicle"   bytes: the whole game's log (chronicle_archive.h)
//   "log.waiting.<n>" string, for n from 0: the mailbox's lines written
//                 without an event that the log does not hold yet (they
//                 join it at the next clock step), oldest first; absent
//                 when none wait. At most history_capacity bytes in all.
//   "statistics"  bytes: the monthly figures and the month's tally
//                 (statistics_archive.h); absent while there are none
//   "record"      bytes: the orders given since the start, the state's
//                 digests and whether it overflowed (record_archive.h);
//                 absent when the game has none (then its load begins one)
//   "record.version" string: the build that saved the record (build_id.h)
//   "record.start" bytes: the game at its start, a game message packed by
//                 pack_start; "record.start_digest" uint64: its digest.
//                 Absent, both, when the record has no start.
//   "seats"       bytes: a network game's seats (seat_table.h), a flattened
//                 'Seat' { "clock_players" int32, "window_days" int32,
//                 "count" int32, and for each seat k from 0: "seat.<k>.player"
//                 int32, "seat.<k>.name" string, "seat.<k>.groups" bytes (a
//                 group number a byte), "seat.<k>.token_hash" bytes (32;
//                 absent until the seat is first taken) }; absent at one
//                 computer. It holds no token and no password.
//   "politic.<i>" bytes: a flattened 'Polc' of the fields of
//                 record::politic_fields for each politic
//   "group.<i>"   bytes: a flattened 'Grup' of the fields of
//                 record::group_fields for each group (colour as 4 bytes,
//                 red, green, blue, alpha)
//   "country.<i>" bytes: the flattened archive of each country
//                 (archive_country: its class and record::country_fields)
// for every index i of the in-use ranges that holds an object. Unsigned bytes
// and 16-bit counters are stored as int32, floats and doubles as themselves.
//
// Restoring reads untrusted data: every field must be present with its type,
// every value within the bounds the game keeps, every index must name an
// object of the file, and nothing else may be there. Everything is decoded
// into a staging copy first; only when all of it holds does it replace the
// running world's game, in one step. The world keeps its services, its
// folder, its history and event listeners, its weapons and, for each country, the
// bounds and centre the map scan gave it (a country the world did not have
// gets an empty box until the map is scanned again).

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "world/chronicle.h"
#include "world/country.h"
#include "world/day.h"
#include "world/group.h"
#include "world/message.h"
#include "world/message_codes.h"
#include "world/order_record.h"
#include "world/politic.h"
#include "world/retired_groups.h"
#include "world/save_file.h"
#include "world/seat_table.h"
#include "world/statistics.h"
#include "world/wording.h"

namespace kestrova {

// Why bytes or a file are no game to load (%1 the reason, or the file and
// then the reason), shown translated as the files' errors are.
namespace archive_words {
inline constexpr std::string_view unsound =
    KESTROVA_TRANSLATABLE("Kestrova", "not a sound saved game: %1");
inline constexpr std::string_view path_unsound =
    KESTROVA_TRANSLATABLE("Kestrova", "'%1' is not a sound saved game: %2");
inline constexpr std::string_view not_sound =
    KESTROVA_TRANSLATABLE("Kestrova", "the saved game is not sound");
inline constexpr std::array<std::string_view, 2> formats = {unsound, path_unsound};
}  // namespace archive_words

class World;

constexpr uint32_t game_archive_code = code::game_archive;
// Rises with every change of the game message's fields; files of a higher
// version are refused.
constexpr int32_t game_archive_version = 5;
// No saved game is larger: its log, statistics, record and start at their
// bounds, however they compress, and every record of the game (checked in
// game_archive.cpp), so that what loads saves. The longest log text that a
// game of version 1 may carry.
constexpr size_t max_save_file_bytes = size_t(256) << 20;
constexpr size_t max_log_bytes = size_t(48) << 20;

// What a file of a newer archive is refused with.
std::string newer_archive_text(int32_t version);

// A loaded game plays on for at least this many more years, whatever the
// clock's speed: the calendar's counters are refused closer than that to
// overflowing (years of 366 days, and one longest step of 32 768 days).
constexpr int64_t loaded_years_ahead = 10000;
constexpr int64_t loaded_days_ahead = loaded_years_ahead * 366 + 32768;
constexpr int32_t max_loaded_day_count =
    int32_t(std::numeric_limits<int32_t>::max() - loaded_days_ahead);
constexpr int32_t max_loaded_year =
    int32_t(std::numeric_limits<int32_t>::max() - (loaded_days_ahead / 365 + 1));

// Every field of the country (see Country's archive constructor).
Message archive_country(const Country& country);

// What a save takes of the game at its moment: the day's fields and the
// random numbers archived, copies of every record, of the log and of the
// statistics. Archiving and packing them is the larger part of a save, and
// needs nothing but the snapshot: it may run on another thread while the
// game plays on (the copies' references to the world are never followed).
struct GameSnapshot {
    Message day;
    std::vector<std::pair<int, Politic>> politics;
    std::vector<std::pair<int, Group>> groups;
    std::vector<std::pair<int, Country>> countries;
    Chronicle chronicle;
    Statistics statistics;
    EventTally month_tally;
    std::vector<RetiredGroup> retired_groups;
    std::vector<std::string> unrecorded;
    // The record, copied; its start shared, never copied.
    std::shared_ptr<const GameStartArchive> start;
    std::vector<RecordedOrder> orders;
    std::vector<DayDigest> digests;
    bool record_overflowed = false;
    uint8_t digest_kind = new_record_digest_kind;
    // Only those groups the snapshot holds.
    SeatTable seats;
};
// The windows' selection goes into a save beside the game (the rules never
// read it); a save made without windows keeps this one: the first country
// of player 1's group, or the first country, with its group and politic.
Selection default_selection(const World& world);

// Fills into, reusing the room it holds from an earlier snapshot; the
// selection as the windows hold it, or default_selection's.
void snapshot_game(const World& world, GameSnapshot& into, const Selection* selection = nullptr);
// The snapshot's game, or nothing (the reason in error, when given) when its
// log or statistics cannot be saved.
std::optional<Message> archive_snapshot(const GameSnapshot& snapshot, std::string* error = nullptr);

// The game with its chronicle, or nothing (the reason in error, when given;
// never empty) when it cannot be saved.
std::optional<Message> archive_game(const World& world, std::string* error = nullptr,
                                    const Selection* selection = nullptr);
// Replaces the world's game and chronicle by the archived ones; false, with
// the world untouched and the reason in error, when the archive is not a
// sound game. The saved selection goes to selection, when given.
bool restore_game(const Message& game, World& world, std::string& error,
                  Selection* selection = nullptr);

// The world as it stands becomes its game's start: its record empties and
// begins here, named as this build's. Taken after a new game's warp (the
// mailbox's texts go into the start's log as the next step would put them)
// and by the load of a save that has no record (with_log false: the start
// then keeps no log nor statistics, which the save holds already). False,
// with the record left without a start, when the start is too large to keep.
bool capture_start(World& world, bool with_log = true, std::string* error = nullptr);

// The game of a record's start, unpacked and restored into the world as
// restore_game does; the world's record then begins at that start, empty.
bool restore_start(const std::shared_ptr<const GameStartArchive>& start, World& world,
                   std::string& error);

// The same through bytes and files.
std::optional<Message::Bytes> save_game_bytes(const World& world, std::string& error,
                                              const Selection* selection = nullptr);
std::optional<Message::Bytes> snapshot_bytes(const GameSnapshot& snapshot, std::string& error);
bool load_game_bytes(std::span<const uint8_t> bytes, World& world, std::string& error,
                     Selection* selection = nullptr);
// Whether a game may be saved at path: a file not there yet, an empty one or
// a saved game of this user's (by its first bytes), through its links; never
// a file of another kind that bears the name or that a link leads to. The
// reason in error otherwise.
bool check_save_target(const std::string& path, std::string& error);
// Checked by check_save_target, then written atomically
// (write_file_atomically); write is the test's seam.
bool save_game_file(const std::string& path, const World& world, std::string& error,
                    const WriteFunction& write = {}, const Selection* selection = nullptr);
bool load_game_file(const std::string& path, World& world, std::string& error,
                    Selection* selection = nullptr);

// A saved file read and checked whole, not yet in the world: a caller that
// must tear something down before the game is replaced (the desktop closes
// its windows) does so only once the file is known to load.
struct Staging;
class StagedGame {
public:
    StagedGame();
    StagedGame(StagedGame&&) noexcept;
    StagedGame& operator=(StagedGame&&) noexcept;
    ~StagedGame();

private:
    friend std::optional<StagedGame> stage_game_file(const std::string&, World&, std::string&,
                                                     int32_t*);
    friend void commit_staged_game(StagedGame&&, World&, Selection*);
    std::unique_ptr<Staging> staging_;
};
// Nothing of the world changes; the reason in error when the file is not a
// sound game. A file of a newer archive also leaves its version in
// newer_version, when given, for the caller's own words.
std::optional<StagedGame> stage_game_file(const std::string& path, World& world, std::string& error,
                                          int32_t* newer_version = nullptr);
// Replaces the world's game by the staged one, as load_game_file does; it
// cannot fail. The world must be the one the game was staged against.
void commit_staged_game(StagedGame&& staged, World& world, Selection* selection = nullptr);

}  // namespace kestrova
