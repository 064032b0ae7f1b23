// Fuzz target: an orders file as kestrova-sim --orders reads it. The bytes
// are read as the file's text; a bad line must be refused with its number
// and a reason, a file that stands must write back line by line to the
// same orders, and its orders are then given through execute() on the
// default world (without its map) between a few days of play, as a run
// gives them, whatever they ask.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_start.h"
#include "app/headless_services.h"
#include "app/orders_text.h"
#include "simulation/command.h"
#include "simulation/running.h"
#include "world/world.h"

namespace kestrova {
namespace {

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "orders_fuzz: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

struct Fixture {
    World world;
    HeadlessServices services{world.rng};
    GameStart start{world};
    Running running{world};

    Fixture() { world.today.services = &services; }
};

Fixture* fixture = nullptr;

void read_and_play(std::string_view text) {
    const OrdersRead read = read_orders_text(text);
    size_t lines = 1;
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    for (const OrdersError& e : read.errors) {
        if (e.reason.empty()) fault("a refusal without a reason");
        if (e.line > lines) fault("a refusal names line " + std::to_string(e.line) + " of " +
                                  std::to_string(lines));
    }
    if (!read.errors.empty()) {
        for (const OrdersError& e : read.errors)
            for (const FileOrder& order : read.orders)
                if (order.line == e.line) fault("a refused line was read as an order");
        return;
    }
    std::string again;
    for (const FileOrder& order : read.orders)
        again += order_line(order.when, order.order, order.marked) + "\n";
    const OrdersRead reread = read_orders_text(again);
    if (!reread.errors.empty())
        fault("a written order does not read back: " + reread.errors.front().reason);
    if (reread.orders.size() != read.orders.size()) fault("the orders written are not as many");
    for (size_t i = 0; i < read.orders.size(); ++i) {
        FileOrder expected = read.orders[i];
        expected.line = i + 1;
        // A text is written within the reader's bound, and read the same.
        if (!(reread.orders[i] == expected))
            fault("order " + std::to_string(i + 1) + " reads back otherwise: " + again);
    }

    World& world = fixture->world;
    fixture->start.build(std::nullopt);
    world.today.playing = 1;
    world.today.paused = 0;
    std::vector<OrdersError> late;
    const std::vector<ScheduledOrder> due = schedule_orders(read.orders, world.today, late);
    for (const OrdersError& e : late)
        if (e.reason.empty() || e.line == 0) fault("a day refused without its line or reason");
    // A few days at most, whatever the days asked for: the orders come in
    // turn, each given on the next day if its own is far.
    size_t given = 0;
    for (int d = 0; d < 4 && given < due.size(); ++d) {
        for (size_t n = 0; n < 64 && given < due.size(); ++n) execute(world, due[given++].order);
        fixture->running.play_day();
    }
}

}  // namespace
}  // namespace kestrova

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kestrova::fixture = new kestrova::Fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kestrova::read_and_play(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
