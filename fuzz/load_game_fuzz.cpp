// Fuzz target: everything "Load Game" does with a file's bytes. The bytes
// are unflattened and restored into a fresh default world on the real map,
// as they are and once more with their checksums made right (so mutations
// reach the game archive's checks); a game that loads is then played for a
// few days. The message they hold also goes through the country archive's
// class check and the archive constructor directly, without the game's
// field checks in front of them.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/game_start.h"
#include "app/headless_services.h"
#include "fuzz/reseal.h"
#include "map/map_raster.h"
#include "platform/image_file.h"
#include "simulation/running.h"
#include "world/country.h"
#include "world/game_archive.h"
#include "world/message_codec.h"
#include "world/world.h"

namespace kestrova {
namespace {

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "load_game_fuzz: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

// One world for the whole run, rebuilt in place before every input: a
// restore may replace all of it, and nothing of one input may reach the next.
struct Fixture {
    World world;
    HeadlessServices services{world.rng};
    GameStart start{world};
    Running running{world.countries, world.today};

    Fixture() {
        world.today.services = &services;
        start.build(std::nullopt);
        std::string error;
        const std::string path = std::string(KESTROVA_FUZZ_DATA) + "/qvs/frontier.tif";
        auto raster = load_grey_raster(path, world.today.map_width, world.today.map_height, error);
        if (!raster) fault(error);
        start.scan(MapRaster(raster->width, raster->height, std::move(raster->pixels), {}));
    }
};

Fixture* fixture = nullptr;
// KESTROVA_FUZZ_VERBOSE=1 tells what became of every input.
bool verbose = false;

// What a loaded game must hold, whatever the file said.
void check_loaded(const World& world, const Selection& shown) {
    const day& d = world.today;
    if (d.first_country > d.last_country || d.first_group > d.last_group ||
        d.first_politic > d.last_politic)
        fault("an index range runs backwards");
    if (!world.countries[shown.selected_country] || !world.groups[shown.selected_group] ||
        !world.politics[shown.selected_politic])
        fault("a selection names nothing");
    for (size_t i = 0; i < 256; ++i) {
        const Country* c = world.countries[i].get();
        if (!c) continue;
        if (c->id != i) fault("country " + std::to_string(i) + " has id " + std::to_string(c->id));
        for (const uint8_t g : {c->group, c->origin_group, c->attacker_group})
            if (!world.groups[g]) fault("country " + std::to_string(i) + " names a missing group");
        for (size_t k = 0; k < Country::slot_count; ++k)
            for (const Country* link : {c->target[k], c->attacker[k]})
                if (link && world.countries[link->id].get() != link)
                    fault("country " + std::to_string(i) + " links outside the table");
    }
    for (size_t i = 0; i < 256; ++i)
        if (const Group* g = world.groups[i].get(); g && !world.politics[g->politic])
            fault("group " + std::to_string(i) + " names a missing politic");
}

// A refused game leaves the world as it was, so the world is built again
// only after a game loaded.
bool dirty = true;

void load(std::span<const uint8_t> bytes) {
    World& world = fixture->world;
    if (dirty) fixture->start.build(std::nullopt);
    dirty = false;
    const int32_t day_before = world.today.day_count;
    const auto rng_before = world.rng.state();
    std::string error;
    Selection shown;
    const bool loaded = load_game_bytes(bytes, world, error, &shown);
    if (verbose) std::printf("  %s\n", loaded ? "loaded" : ("refused: " + error).c_str());
    if (!loaded) {
        if (error.empty()) fault("a refused game gives no reason");
        if (world.today.day_count != day_before || world.rng.state().table != rng_before.table)
            fault("a refused game changed the world: " + error);
        return;
    }
    dirty = true;
    check_loaded(world, shown);
    // Played on as the desktop would after Load Game and a press on "p".
    day& today = world.today;
    today.editing = 0;
    today.playing = 1;
    today.paused = 0;
    today.extra_days_per_step = 0;
    for (int n = 0; n < 3 && today.paused == 0; ++n) {
        fixture->running.step();
        today.drain_history();
    }
    check_loaded(world, shown);
}

void instantiate(const Message& archive) {
    World& world = fixture->world;
    const auto country = Country::Instantiate(archive, world.today, world.groups, world.countries,
                                              world.politics, world.weapons);
    const bool named = archive.find<std::string>("class") == std::string(Country::archive_class);
    if (bool(country) != named) fault("the class check let the wrong archive through");
    if (country) {
        // Whatever it was built from, the country archives again.
        if (!flatten(archive_country(*country))) fault("an instantiated country does not flatten");
    }
}

// A country archive read on its own, as by the archive's class check.
void instantiate_message(std::span<const uint8_t> bytes) {
    std::string error;
    const auto message = unflatten(bytes, error);
    if (!message) {
        if (error.empty()) fault("a refused message gives no reason");
        return;
    }
    instantiate(*message);
}

}  // namespace
}  // namespace kestrova

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static kestrova::Fixture fixture;
    kestrova::fixture = &fixture;
    const char* verbose = std::getenv("KESTROVA_FUZZ_VERBOSE");
    kestrova::verbose = verbose && *verbose && *verbose != '0';
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> raw(data, size);
    kestrova::load(raw);
    kestrova::instantiate_message(raw);
    std::vector<uint8_t> sealed(data, data + size);
    kestrova::fuzz::reseal(sealed);
    if (!std::equal(sealed.begin(), sealed.end(), raw.begin())) {
        if (kestrova::verbose) std::printf("  resealed:\n");
        kestrova::load(sealed);
        kestrova::instantiate_message(sealed);
    }
    return 0;
}
