/*
 * Checks that a game can leave one world as a message, bytes, a file or a snapshot and arrive in
 * another world unchanged. Most tests follow the same path: build a game on the map, warp it,
 * perhaps start and play it, save it, load it into a second game made apart from the first, then
 * compare fields, log lines, fingerprints or JSON. The country tests work lower down, passing
 * single countries through an archive and Country::Instantiate. Others feed in wrong values and
 * expect either a refusal with its reason or a country kept within bounds. World state lives in
 * the game objects, so each test builds its own.
 */
#include "world/game_archive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

#include "save/save_support.h"

namespace kestrova {
namespace {

// One game to play: how it is set up, then how many days run before the save and how many after
// it. An empty player_group leaves the groups as the map made them.
struct PlayCase {
    const char* name;
    std::optional<uint32_t> seed;
    int speed;
    uint8_t level;
    std::optional<uint8_t> player_group;
    int days_before, days_after;
};

// Level and player are written after warp() and before start(), so the first day is already played
// under them. Two calls with the same case must give games that play alike, since the round trip
// test compares one against the other.
std::unique_ptr<HeadlessGame> started(const PlayCase& c) {
    auto game = game_on_map(c.seed);
    game->warp();
    game->world.today.level = c.level;
    if (c.player_group) game->world.groups[*c.player_group]->player = 1;
    game->start();
    return game;
}

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.name;
}

class RoundTripTest : public testing::TestWithParam<PlayCase> {};

// Saved, loaded into another world and played on, a game goes on exactly as
// the same game played without a break: the same history, the same world.
TEST_P(RoundTripTest, PlaysOnAsIfNeverSaved) {
    const PlayCase& c = GetParam();
    auto unbroken = started(c);
    auto saved = started(c);
    // The full count is required, as a game that stopped early would be saved on another day than
    // the one the unbroken game is later played to.
    ASSERT_EQ(saved->play(c.days_before, c.speed), c.days_before);
    std::string error;
    const auto bytes = save_game_bytes(saved->world, error);
    ASSERT_TRUE(bytes) << error;

    // Another seed and no warp: everything must come from the file.
    auto loaded = game_on_map(99);
    ASSERT_TRUE(load_game_bytes(*bytes, loaded->world, error)) << error;
    const auto saved_log = chronicle_lines(saved->world.today.chronicle);
    // Two empty logs would also be equal, so the log must first be shown to hold something worth
    // comparing.
    EXPECT_GT(saved_log.size(), 100u);
    EXPECT_EQ(chronicle_lines(loaded->world.today.chronicle), saved_log);
    EXPECT_EQ(fingerprint(loaded->world), fingerprint(saved->world));
    // Started only after the fingerprints are compared, so whatever start() changes cannot blur
    // what the load itself brought back.
    loaded->start();

    std::vector<std::string> expected, got;
    // The unbroken game first catches up to the day of the save with no listener attached, so both
    // lists gather only the days after it.
    unbroken->play(c.days_before, c.speed);
    // The event arrives as a view, so its text is copied into a string that outlives the callback.
    unbroken->world.today.on_history = [&](std::string_view e) { expected.emplace_back(e); };
    loaded->world.today.on_history = [&](std::string_view e) { got.emplace_back(e); };
    EXPECT_EQ(unbroken->play(c.days_after, c.speed), c.days_after);
    EXPECT_EQ(loaded->play(c.days_after, c.speed), c.days_after);
    EXPECT_GT(expected.size(), 100u);
    EXPECT_EQ(got, expected);
    // The histories show only what was reported; comparing the worlds as JSON also catches a
    // difference that caused no event in these days.
    EXPECT_EQ(json_of(loaded->world), json_of(unbroken->world));
}

// The counts for speed 7 are multiples of 7: 7 * 90 is 630 days before the save and 7 * 60 is 420
// after it, and play() must return exactly these. The lambda turns the case name into the test's
// suffix, so names must be unique and hold only characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Games, RoundTripTest,
    testing::Values(PlayCase{"Unseeded", std::nullopt, 1, 1, std::nullopt, 400, 500},
                    PlayCase{"SeededHardFast", 11, 7, 0, std::nullopt, 7 * 90, 7 * 60},
                    PlayCase{"EasyWithAPlayer", 3, 1, 2, uint8_t(4), 730, 365}),
    [](const testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

TEST(GameArchiveTest, TheLoadedWorldKeepsItsServicesFolderListenerWeaponsAndMapBounds) {
    auto saved = game_on_map();
    saved->warp();
    saved->start();
    saved->play(200, 1);
    auto message = *archive_game(saved->world);
    // A file's bounds are not the map's: they must not be taken.
    edit_sub(message, "country.40", [](Message& c) {
        c.add_rect("zone", Rect{1, 2, 3, 4});
        c.add_float("center_x", 5);
        c.add_float("center_y", 6);
    });

    auto loaded = game_on_map();
    World& world = loaded->world;
    world.today.app_path = "/somewhere/kestrova";
    int heard = 0;
    world.today.on_history = [&](std::string_view) { ++heard; };
    // These are read before the restore, to be compared with what the world holds after it.
    const Services* services = world.today.services;
    const Rect zone = world.countries[40]->zone;
    const float cx = world.countries[40]->center_x;
    // A price set by hand in this world only, so both a reset to defaults and a value taken from
    // the archive would show.
    world.weapons[3]->price = 1234.5f;
    // If the map's own zone equalled the planted one, the later check could not tell which of the
    // two was kept.
    ASSERT_NE(zone, (Rect{1, 2, 3, 4}));

    std::string error;
    ASSERT_TRUE(restore_game(message, world, error)) << error;
    EXPECT_EQ(world.today.services, services);
    EXPECT_EQ(world.today.app_path, "/somewhere/kestrova");
    EXPECT_EQ(world.weapons[3]->price, 1234.5f);
    EXPECT_EQ(world.countries[40]->zone, zone);
    EXPECT_EQ(world.countries[40]->center_x, cx);
    EXPECT_EQ(world.countries[40]->name, saved->world.countries[40]->name);
    // The listener was attached before the restore, so a count of exactly 1 proves two things: it
    // is still attached, and the restore itself reported nothing through it.
    world.today.add_history("heard");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(world.today.year, saved->world.today.year);
}

// A country with every field away from its defaults.
void fill_every_field(Country& c, Country& other) {
    c.group = 3;
    c.war = 1;
    c.infantry = 123456789;
    c.center_x = 321.25f;
    c.center_y = 77.5f;
    // The links cover another country, an empty slot, the country itself and a repeat, so position
    // and duplicates must both survive.
    c.attacker = {&other, nullptr, &c, &other};
    c.zone = Rect{10, 20, 30, 40};
    c.occupied = 1;
    c.default_infantry = 11;
    c.default_tank = 12;
    c.default_marine = 13;
    c.default_airforce = 14;
    c.default_missile = 15;
    c.default_dca = 16;
    c.default_nuke = 17;
    c.attacker_group = 5;
    // 32767 is the highest value an int16_t can hold.
    c.move_days = {0, 9, 32767, 1};
    c.moving = {1, 0, 1, 1};
    c.last_month = 12;
    c.access_sea = 0;
    c.access_nukes = 1;
    c.temperature = 5;
    c.climate_temperature = 1;
    c.rainfall = 4;
    c.climate_rainfall = 2;
    // The lowest int32 value. It is written as a subtraction because 2147483648 does not fit an
    // int, so negating that literal would not be an int expression.
    c.money = -2147483647 - 1;
    // Quotes, a percent sign and a two-byte UTF-8 character would show any escaping, formatting or
    // byte loss on the way.
    c.name = "Nowhere \"with\" quotes, %s and \xc3\xa9";
    c.power = 999;
    c.target = {nullptr, &other, &other, &c};
    // This needs all 64 bits unsigned: a trip through a double or a clamp to the signed range
    // would change it.
    c.population = std::numeric_limits<uint64_t>::max();
    c.defeat = 32767;
    c.victory = 1;
    c.civ_killed = 2;
    c.pnb = 3;
    // The next double above 25. Stored as a float it would come back as exactly 25, so the check
    // fails if precision is dropped.
    c.moral = 25.000000000000004;
    c.birth_rate = 1e300;
    c.tech_level = 99.99999999999999;
    c.ennemy_tech_level = 55.5;
    c.tax = 1;
    c.agriculture = 35.1;
    c.industry = 100;
    c.resistance = 14.99;
    c.resistance_days = 51;
    c.marine = 21;
    c.airforce = 22;
    c.missile = 23;
    c.dca = 24;
    c.tank = 25;
    c.nuke = 26;
    // Cells get distinct values, 1000 for each row plus the column: row 1, column 5 holds 1005.
    // Swapped rows or columns therefore cannot pass unseen.
    for (size_t k = 0; k < c.sent.size(); ++k)
        for (size_t j = 0; j < 6; ++j) c.sent[k][j] = int32_t(1000 * k + j);
    c.ennemy_infantry = 31;
    c.ennemy_marine = 32;
    c.ennemy_airforce = 33;
    c.ennemy_missile = 34;
    c.ennemy_tank = 35;
    c.ennemy_nuke = 2147483647;
    c.fighting = {1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1};
    c.battle_turn = 12;
    c.origin_group = 7;
    c.unrest_delay = 300;
}

TEST(CountryArchiveTest, CarriesEveryField) {
    World world;
    Country& other = world.add_country("Other", 9, 1);
    Country& c = world.add_country("Original", 20, 1);
    fill_every_field(c, other);

    // The copy is built beside the original, which stays in the world. Links are compared as
    // addresses, so they must resolve to the world's own countries; a link from the original to
    // itself must point to the original, not to the copy.
    const auto copy = Country::Instantiate(archive_country(c), world.today, world.groups,
                                           world.countries, world.politics, world.weapons);
    ASSERT_TRUE(copy);
    const Country& k = *copy;
// Stringizing the field makes a failure say which one differed. A field added to Country is
// covered only when it is both filled above and listed here.
#define SAME(field) EXPECT_EQ(k.field, c.field) << #field
    SAME(group);
    SAME(war);
    SAME(infantry);
    SAME(center_x);
    SAME(center_y);
    SAME(attacker);
    SAME(zone);
    SAME(occupied);
    SAME(default_infantry);
    SAME(default_tank);
    SAME(default_marine);
    SAME(default_airforce);
    SAME(default_missile);
    SAME(default_dca);
    SAME(default_nuke);
    SAME(attacker_group);
    SAME(move_days);
    SAME(moving);
    SAME(last_month);
    SAME(access_sea);
    SAME(access_nukes);
    SAME(temperature);
    SAME(climate_temperature);
    SAME(rainfall);
    SAME(climate_rainfall);
    SAME(money);
    SAME(name);
    SAME(power);
    SAME(target);
    SAME(population);
    SAME(defeat);
    SAME(victory);
    SAME(civ_killed);
    SAME(pnb);
    SAME(moral);
    SAME(birth_rate);
    SAME(tech_level);
    SAME(ennemy_tech_level);
    SAME(tax);
    SAME(agriculture);
    SAME(industry);
    SAME(resistance);
    SAME(resistance_days);
    SAME(marine);
    SAME(airforce);
    SAME(missile);
    SAME(dca);
    SAME(tank);
    SAME(nuke);
    SAME(sent);
    SAME(ennemy_infantry);
    SAME(ennemy_marine);
    SAME(ennemy_airforce);
    SAME(ennemy_missile);
    SAME(ennemy_tank);
    SAME(ennemy_nuke);
    SAME(fighting);
    SAME(id);
    SAME(battle_turn);
    SAME(origin_group);
    SAME(unrest_delay);
#undef SAME
    // Addresses are compared here, not values: the copy must refer to this world's day and country
    // table rather than hold its own.
    EXPECT_EQ(&k.today, &world.today);
    EXPECT_EQ(&k.countries, &world.countries);
}

TEST(CountryArchiveTest, InstantiateMakesOnlyCountries) {
    World world;
    Message archive = archive_country(world.add_country("Land", 4, 0));
    // The archive is captured by reference, so each call sees the latest change made to its class
    // field.
    const auto make = [&] {
        return Country::Instantiate(archive, world.today, world.groups, world.countries,
                                    world.politics, world.weapons);
    };
    EXPECT_TRUE(make());
    archive.add_string("class", "Group");
    EXPECT_FALSE(make());
    // The class field is present but of the wrong type, which is refused just as another name is,
    // and as no class at all is below.
    archive.add_int32("class", 0);
    EXPECT_FALSE(make());
    archive.fields.erase("class");
    EXPECT_FALSE(make());
    // Only the class is asked for: the rest keeps a new country's values.
    Message bare;
    bare.add_string("class", "Country");
    archive = bare;
    const auto c = make();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->zone, (Rect{0, 0, -1, -1}));
    EXPECT_EQ(c->moral, 100.0);
    EXPECT_EQ(c->money, 1);
}

TEST(CountryArchiveTest, AnUncheckedArchiveStillGivesACountryWithinItsBounds) {
    World world;
    Message archive;
    archive.add_string("class", "Country");
    archive.add_double("moral", 1000);
    archive.add_double("tech_level", std::nan(""));
    archive.add_double("birth_rate", -std::numeric_limits<double>::infinity());
    archive.add_int32("money", 0);
    archive.add_int32("tank", -5);
    archive.add_int32("temperature", 9);
    archive.add_int32("victory", 40000);
    // One negative entry spoils the whole array: all four days come out as zero, not only the
    // second.
    archive.add_bytes("move_days", pack(std::array<int16_t, 4>{1, -2, 3, 4}));
    // 300 and -7 are no usable indexes, and no country was added to this world for 2 and 1 to
    // name, so all four links come out null.
    archive.add_bytes("target", pack(std::array<int16_t, 4>{300, -7, 2, 1}));
    // An overlong name is dropped to an empty one, not cut to fit.
    archive.add_string("name", std::string(300, 'x'));
    // A single NaN side rejects the whole rectangle, which falls back to a new country's zone.
    archive.add_rect("zone", Rect{0, std::numeric_limits<float>::quiet_NaN(), 1, 1});
    const auto c = Country::Instantiate(archive, world.today, world.groups, world.countries,
                                        world.politics, world.weapons);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->moral, 100.0);
    EXPECT_EQ(c->tech_level, 5.0);
    EXPECT_EQ(c->birth_rate, 1.5);
    EXPECT_EQ(c->money, 1);
    EXPECT_EQ(c->tank, 0);
    EXPECT_EQ(c->temperature, 1);
    EXPECT_EQ(c->victory, 0);
    EXPECT_EQ(c->move_days, (std::array<int16_t, 4>{}));
    EXPECT_EQ(c->target, (std::array<Country*, 4>{}));
    EXPECT_EQ(c->name, "");
    EXPECT_EQ(c->zone, (Rect{0, 0, -1, -1}));
}

TEST(GameArchiveTest, DayGroupsPoliticsRngAndRangesComeBack) {
    auto saved = game_on_map();
    saved->warp();
    World& w = saved->world;
    day& d = w.today;
    d.pulses_per_day = 7;
    d.pulse_countdown = 3;
    d.extra_days_per_step = 4;
    d.log_resistance = 0;
    d.level = 0;
    d.paused = 0;
    d.playing = 1;
    d.editing = 1;
    // The load must honour this limit: slots 151 to 158 have to be empty afterwards while 150 is
    // still there.
    d.last_country = 150;
    d.history = "one\n\t\t\t\ttwo";
    // Forty steps carry the date into February, the month name expected after the load.
    for (int i = 0; i < 40; ++i) d.next();
    w.groups[2]->colour = Colour{1, 2, 3, 4};
    w.groups[2]->flag_file = "my flag.png";
    w.groups[3]->flag_file = "/home/someone/flags/mine.png";  // chosen outside the data folder
    w.groups[2]->power_share = 12.5f;
    // 2 to the power 40 is 1099511627776, too large for 32 bits, so a narrowed field would lose
    // it.
    w.groups[2]->power_total = 1ull << 40;
    w.groups[2]->alive = 0;
    w.groups[2]->player = 8;
    w.politics[5]->relations[200] = 2;
    w.politics[5]->repression = 99.5f;
    w.politics[5]->propaganda = 0.25f;
    w.politics[5]->alive = 0;
    // Moves the generator well past its starting state, so merely seeding it again on load would
    // not give the same draws.
    for (int i = 0; i < 1000; ++i) w.rng.next();

    // The length is given because the text holds a zero byte: built from the literal alone, the
    // string would end after "log " with 4 characters instead of 10.
    w.today.chronicle.record_text(2070, 2, 3, std::string("log \0 text", 10));

    std::string error;
    // The selection lies outside the world, so it is handed to the save by pointer and read back
    // through another; other tests here leave both out.
    const Selection shown{.selected_country = 44, .selected_group = 2, .selected_politic = 5};
    const auto bytes = save_game_bytes(w, error, &shown);
    ASSERT_TRUE(bytes) << error;
    auto loaded = game_on_map();
    World& l = loaded->world;
    Selection read_back;
    ASSERT_TRUE(load_game_bytes(*bytes, l, error, &read_back)) << error;

    const Chronicle& log = l.today.chronicle;
    ASSERT_GT(log.size(), 0u);
    EXPECT_EQ(log.text(log.size() - 1), std::string_view("log \0 text", 10));
    EXPECT_EQ(chronicle_lines(log), chronicle_lines(w.today.chronicle));
    EXPECT_EQ(std::string(l.today.month_name), "February");
    EXPECT_EQ(date_text(l.today), date_text(d));
    EXPECT_EQ(l.today.day_count, d.day_count);
    EXPECT_EQ(l.today.pulses_per_day, 7);
    EXPECT_EQ(l.today.pulse_countdown, 3);
    EXPECT_EQ(l.today.extra_days_per_step, 4);
    EXPECT_EQ(l.today.log_resistance, 0);
    EXPECT_EQ(read_back.selected_country, 44);
    EXPECT_EQ(read_back.selected_group, 2);
    EXPECT_EQ(read_back.selected_politic, 5);
    EXPECT_EQ(l.today.level, 0);
    EXPECT_EQ(l.today.paused, 0);
    EXPECT_EQ(l.today.playing, 1);
    EXPECT_EQ(l.today.editing, 1);
    EXPECT_EQ(l.today.last_country, 150);
    EXPECT_EQ(l.today.history, d.history);
    for (int i = 151; i <= 158; ++i) EXPECT_FALSE(l.countries[size_t(i)]) << i;
    EXPECT_TRUE(l.countries[150]);
    EXPECT_EQ(l.groups[2]->colour, (Colour{1, 2, 3, 4}));
    EXPECT_EQ(l.groups[2]->flag_file, "my flag.png");
    EXPECT_EQ(l.groups[3]->flag_file, "/home/someone/flags/mine.png");
    EXPECT_EQ(l.groups[2]->power_share, 12.5f);
    EXPECT_EQ(l.groups[2]->power_total, 1ull << 40);
    EXPECT_EQ(l.groups[2]->alive, 0);
    EXPECT_EQ(l.groups[2]->player, 8);
    // A restored group must refer to the day of the world it was loaded into, not to that of the
    // saved one.
    EXPECT_EQ(&l.groups[2]->today, &l.today);
    EXPECT_EQ(l.politics[5]->relations, w.politics[5]->relations);
    EXPECT_EQ(l.politics[5]->repression, 99.5f);
    EXPECT_EQ(l.politics[5]->propaganda, 0.25f);
    EXPECT_EQ(l.politics[5]->alive, 0);
    // Comparing draws advances both generators, so this comes last. It stops at the first
    // mismatch, as later draws would tell nothing new.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(l.rng.next(), w.rng.next()) << "draw " << i;
}

// What an autosave hands to its worker: the game of its moment, however the
// world plays on, naming no live country; taken again into the same room, the
// game of the new moment.
TEST(GameArchiveTest, ASnapshotHoldsItsMomentAndNamesNothingOfTheWorld) {
    auto game = game_on_map();
    game->warp();
    game->start();
    ASSERT_EQ(game->play(200, 1), 200);
    std::string error;
    // Saved directly at the same moment as the snapshot, with no play in between, to serve as the
    // reference for its bytes.
    const auto then = save_game_bytes(game->world, error);
    ASSERT_TRUE(then) << error;
    GameSnapshot snapshot;
    snapshot_game(game->world, snapshot);

    // Holds the addresses of the snapshot's own countries; a link to an address outside this set
    // would lead into the running world. The loop binds by reference so that these are the stored
    // elements, not temporaries.
    std::set<const Country*> copies;
    for (const auto& [i, c] : snapshot.countries) copies.insert(&c);
    size_t links = 0;
    for (const auto& [i, c] : snapshot.countries)
        for (const auto* linked : {&c.attacker, &c.target})
            for (const Country* to : *linked)
                if (to) {
                    ++links;
                    EXPECT_TRUE(copies.count(to)) << "country " << i << " names a live country";
                }
    // With no links at all, the check inside the loop would never run and the test would prove
    // nothing.
    EXPECT_GT(links, 0u) << "no troops under way to look at";

    ASSERT_EQ(game->play(60, 1), 60);
    const auto bytes = snapshot_bytes(snapshot, error);
    ASSERT_TRUE(bytes) << error;
    // Compared inside EXPECT_TRUE, so a failure prints the short message rather than two whole
    // saves.
    EXPECT_TRUE(*bytes == *then) << "the snapshot moved with the world";

    // The same snapshot object is filled again, so anything left over from the first moment would
    // make its bytes differ from the fresh save.
    snapshot_game(game->world, snapshot);
    const auto now = save_game_bytes(game->world, error);
    ASSERT_TRUE(now);
    EXPECT_TRUE(*snapshot_bytes(snapshot, error) == *now);
    // Shows that the 60 days really changed the save; otherwise a snapshot that followed the world
    // would have passed above.
    EXPECT_FALSE(*now == *then);
}

// The game's number comes back with the game; a save without one (as older
// saves are) loads as a game whose number is not known, and a number out of
// bounds or of another type is refused, the world untouched.
TEST(GameArchiveTest, TheGamesNumberComesBackAndAnOlderSaveHasNone) {
    std::string error;
    for (const uint32_t number : {1u, 2u, 4294967295u, 0u}) {
        SCOPED_TRACE(number);
        // Zero stands for an unknown number and is not used as a seed: that round warps with 1,
        // checks that the number became 1, then sets it to 0 by hand. The field must then be
        // absent from the archive and the load must give 0.
        auto saved = game_on_map(std::max(number, 1u));
        saved->warp();
        EXPECT_EQ(saved->world.game_number, std::max(number, 1u));
        saved->world.game_number = number;
        const auto game = archive_game(saved->world);
        ASSERT_TRUE(game);
        EXPECT_EQ(game->fields.count("game_number"), number == 0 ? 0u : 1u);
        const auto bytes = save_game_bytes(saved->world, error);
        ASSERT_TRUE(bytes) << error;
        auto loaded = game_on_map(5);
        ASSERT_TRUE(load_game_bytes(*bytes, loaded->world, error)) << error;
        EXPECT_EQ(loaded->world.game_number, number);
        EXPECT_EQ(loaded->world.rng.state(), saved->world.rng.state());
    }

    auto saved = game_on_map(3);
    saved->warp();
    auto game = *archive_game(saved->world);
    struct Bad {
        Message::Field value;
        std::string reason;
    };
    // 4294967296 is one past the highest uint32_t and would become 0 if cut to 32 bits. The int32
    // value 7 lies within the range and is refused for its type alone.
    const std::vector<Bad> bads = {
        {int64_t(0), "game_number 0 is outside 1..4294967295"},
        {int64_t(-1), "game_number -1 is outside 1..4294967295"},
        {int64_t(4294967296), "game_number 4294967296 is outside 1..4294967295"},
        {int32_t(7), "game_number is not of type int64"},
        {std::string("7"), "game_number is not of type int64"},
    };
    for (const Bad& bad : bads) {
        // Each round overwrites the same field in an otherwise good archive, so the refusal can
        // only come from this value.
        game.fields["game_number"] = bad.value;
        auto loaded = game_on_map(5);
        // 9 is neither the seed nor one of the values tried, so finding it afterwards shows that
        // the refused load left the number alone.
        loaded->world.game_number = 9;
        EXPECT_FALSE(restore_game(game, loaded->world, error));
        EXPECT_NE(error.find(bad.reason), std::string::npos) << error;
        EXPECT_EQ(loaded->world.game_number, 9u);
    }
}

TEST(GameArchiveTest, TheFileHoldsTheBlankPicture) {
    World world;
    const auto game = archive_game(world);
    ASSERT_TRUE(game);
    // The picture is a flattened message carried as bytes inside the game's own message, so it has
    // to be unflattened separately.
    const auto bytes = game->find<Message::Bytes>("picture");
    ASSERT_TRUE(bytes);
    std::string error;
    const auto picture = unflatten(*bytes, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(message_line(*picture),
              "Message('bits') { bytes_per_row: int32(324), class: string(\"Picture\"), "
              "colour_space: string(\"indexed8\"), fill: int8(0), frame: rect(0, 0, 320, 200) }");
}

// The log keeps within the bounds a save holds (a text longer than any the
// rules write is cut as it is recorded), so it always saves, and loads back.
TEST(GameArchiveTest, ALogFedPastItsBoundsStillSavesAndLoadsBack) {
    auto game = game_on_map(3);
    std::string error;
    // One byte over the limit. The loaded log is compared with what the game kept after recording,
    // not with the text passed in.
    game->world.today.chronicle.record_text(2066, 1, 1, std::string(max_chronicle_bytes + 1, 'x'));
    const auto bytes = save_game_bytes(game->world, error);
    ASSERT_TRUE(bytes) << error;
    auto loaded = game_on_map();
    ASSERT_TRUE(load_game_bytes(*bytes, loaded->world, error)) << error;
    EXPECT_EQ(chronicle_lines(loaded->world.today.chronicle),
              chronicle_lines(game->world.today.chronicle));
}

// A file staged is checked whole without touching the world; committed, it
// gives the very game that loading it at once gives.
TEST(GameArchiveTest, AStagedFileChangesNothingUntilCommitted) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("kestrova-stage-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    const std::string good = (folder / "good.kestrova").string();
    const std::string bad = (folder / "bad.kestrova").string();
    auto saved = game_on_map(7);
    saved->warp();
    saved->start();
    saved->play(40, 1);
    std::string error;
    ASSERT_TRUE(save_game_file(good, saved->world, error)) << error;
    auto bytes = *save_game_bytes(saved->world, error);
    // XOR with a nonzero value is sure to change the byte, so this file differs from the good one
    // in exactly one place.
    bytes[bytes.size() / 2] ^= 0x5a;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is staged.
    std::ofstream(bad, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    auto staged_into = game_on_map(3);
    const std::string before = fingerprint(staged_into->world);
    EXPECT_FALSE(stage_game_file(bad, staged_into->world, error));
    EXPECT_NE(error.find(bad), std::string::npos) << error;
    auto staged = stage_game_file(good, staged_into->world, error);
    ASSERT_TRUE(staged) << error;
    // Covers both attempts: neither the refused file nor the accepted one may have altered the
    // world so far.
    EXPECT_EQ(fingerprint(staged_into->world), before);

    // The staged game is moved in and cannot be committed again. The call yields no result to
    // check; refusals were reported while staging.
    commit_staged_game(std::move(*staged), staged_into->world);
    auto loaded_into = game_on_map(3);
    ASSERT_TRUE(load_game_file(good, loaded_into->world, error)) << error;
    const auto saved_log = chronicle_lines(saved->world.today.chronicle);
    EXPECT_FALSE(saved_log.empty());
    EXPECT_EQ(chronicle_lines(staged_into->world.today.chronicle), saved_log);
    EXPECT_EQ(chronicle_lines(loaded_into->world.today.chronicle), saved_log);
    EXPECT_EQ(fingerprint(staged_into->world), fingerprint(saved->world));
    EXPECT_EQ(fingerprint(loaded_into->world), fingerprint(saved->world));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kestrova
