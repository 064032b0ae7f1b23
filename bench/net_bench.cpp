// The network game on the loopback: kestrova-sim processes, a host and its
// players, as players run them. Each figure is read from what the
// processes print; each has its baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/net_script.h"
#include "bench_games.h"
#include "world/game_archive.h"
#include "world/order_codec.h"

using namespace kestrova;

namespace {

constexpr int32_t start_day = 35041;

struct Folder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("kestrova_net_bench_" + std::to_string(::getpid()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string at(const std::string& name) const { return (path / name).string(); }
};

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_script(const std::string& path, const std::vector<RecordedOrder>& orders) {
    std::ofstream(path) << player_script_text(orders);
}

RecordedOrder at(int32_t day, Command command) {
    return RecordedOrder{day, Order{Giver{}, std::move(command)}, Refusal::none};
}

// Runs a host with the players' command lines in the shell; false when a
// process failed.
bool run_game(const Folder& f, const std::string& host_args, const std::string& players) {
    const std::string sim = std::string("'") + KESTROVA_SIM + "'";
    const std::string line =
        sim + " --host 0 --bind 127.0.0.1 --port-file '" + f.at("port") + "' " + host_args +
        " >'" + f.at("host.out") + "' 2>&1 & h=$!; for i in $(seq 600); do [ -s '" + f.at("port") +
        "' ] && break; sleep 0.05; done; port=$(cat '" + f.at("port") + "'); S=" + sim + "; " +
        players + "; wait $h";
    std::ofstream(f.at("run.sh")) << line << "\n";
    std::remove(f.at("port").c_str());
    return std::system(("bash '" + f.at("run.sh") + "' >/dev/null 2>&1").c_str()) == 0;
}

// The first number after the text in the file, -1 when none.
double figure(const std::string& text, const std::string& pattern) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(pattern))) return -1;
    return std::stod(m[1]);
}

// Ten years unthrottled, a host and two players on the loopback, against
// the same ten years played by one process (the same two groups led by
// players, who give no order); the time is the host's from the start to
// the end of play.
void BM_NetTenYearsThreeProcesses(benchmark::State& state) {
    for (auto _ : state) {
        Folder f;
        const std::string players =
            "$S --join 127.0.0.1:$port --name a --group 2 --quiet & a=$!; "
            "$S --join 127.0.0.1:$port --name b --group 3 --quiet & b=$!; wait $a; wait $b";
        if (!run_game(f, "--seats 2,3 --days 3650", players)) {
            state.SkipWithError("the network game failed");
            return;
        }
        const double ms = figure(read(f.at("host.out")), "after ([0-9]+) ms of play");
        auto game = bench::started_game();
        game->world.groups[2]->player = 1;
        game->world.groups[3]->player = 2;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(game->play(3650, 1));
        const std::chrono::duration<double, std::milli> alone =
            std::chrono::steady_clock::now() - start;
        state.SetIterationTime(ms / 1000);
        state.counters["single_ms"] = alone.count();
        state.counters["days_per_s"] = 3650 / (ms / 1000);
        state.counters["single_days_per_s"] = 3650 / (alone.count() / 1000);
    }
}
BENCHMARK(BM_NetTenYearsThreeProcesses)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// At normal speed (a day every 2.5 s), the time from giving an order to its
// taking effect on the giver's machine, the longest of three; the baseline
// is one step.
void BM_NetOrderDelayAtNormalSpeed(benchmark::State& state) {
    constexpr double step_ms = 2500;
    for (auto _ : state) {
        Folder f;
        write_script(f.at("a.orders"),
                     {at(start_day + 1, SetLevel{1}), at(start_day + 2, SetLevel{2}),
                      at(start_day + 3, SetLevel{1})});
        const std::string players = "$S --join 127.0.0.1:$port --name a --orders '" + f.at("a.orders") +
                                    "' >'" + f.at("a.out") + "' 2>&1";
        if (!run_game(f, "--seats 2 --days 6 --step-ms 2500", players)) {
            state.SkipWithError("the network game failed");
            return;
        }
        const std::string out = read(f.at("a.out"));
        double worst = -1;
        const std::regex delay("took effect on day [0-9]+, ([0-9]+) ms later");
        for (auto it = std::sregex_iterator(out.begin(), out.end(), delay);
             it != std::sregex_iterator(); ++it)
            worst = std::max(worst, std::stod((*it)[1]));
        if (worst < 0) {
            state.SkipWithError("no order took effect");
            return;
        }
        state.SetIterationTime(worst / 1000);
        state.counters["step_ms"] = step_ms;
    }
}
BENCHMARK(BM_NetOrderDelayAtNormalSpeed)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A player who drops after 50 years comes back: from its process's start
// to playing on (the map read, the host's save of the game received and
// loaded); the baseline is the same save loaded in this process.
void BM_NetRejoinAfterFiftyYears(benchmark::State& state) {
    for (auto _ : state) {
        Folder f;
        const int32_t fifty = start_day + 18250;
        const std::string players =
            "$S --join 127.0.0.1:$port --name a --group 2 --quiet & a=$!; "
            "$S --join 127.0.0.1:$port --name b --group 3 --quiet --token '" + f.at("token") +
            "' --drop-at " + std::to_string(fifty) + "; $S --join 127.0.0.1:$port --name b --token '" +
            f.at("token") + "' --save '" + f.at("b.save") + "' >'" + f.at("b.out") +
            "' 2>&1; wait $a";
        if (!run_game(f, "--seats 2,3 --days 25000", players)) {
            state.SkipWithError("the network game failed");
            return;
        }
        const double ms = figure(read(f.at("b.out")), "at day [0-9]+, ([0-9]+) ms after start");
        if (ms < 0) {
            state.SkipWithError("the player did not rejoin");
            return;
        }
        // The baseline: a save of that length loaded here.
        const std::string saved = read(f.at("b.save"));
        HeadlessGame game;
        bench::load_map_or_say(game);
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        load_game_bytes(std::span(reinterpret_cast<const uint8_t*>(saved.data()), saved.size()),
                        game.world, error);
        const std::chrono::duration<double, std::milli> load =
            std::chrono::steady_clock::now() - start;
        state.SetIterationTime(ms / 1000);
        state.counters["load_ms"] = load.count();
        state.counters["save_bytes"] = double(saved.size());
    }
}
BENCHMARK(BM_NetRejoinAfterFiftyYears)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
