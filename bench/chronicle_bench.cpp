// Filtering a long game's log: by text (in the rules' words and in another
// language's) and by group, against one plain pass over the same texts.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "world/chronicle_filter.h"
#include "world/event_wording.h"
#include "world/world.h"

using namespace kestrova;

namespace {

constexpr size_t kEntries = 250000;

// 157 countries with names of game-like lengths, every kind of entry, and
// the texts the rules write for them.
Chronicle make_long_log(bool kinds_of_the_texts) {
        std::vector<std::string> names;
        for (int i = 0; i < 157; ++i)
            names.push_back("Country" + std::string(size_t(i % 9), 'a' + char(i % 26)) +
                            std::to_string(i));
        Chronicle built;
        for (size_t i = 0; i < kEntries; ++i) {
            Event e;
            e.year = 2066 + int32_t(i / 700);
            e.month = int8_t(1 + i % 12);
            e.day_of_month = int8_t(1 + i % 28);
            e.kind = EventKind((i * 7) % event_kinds);
            if (kinds_of_the_texts) e.kind = i % 2 ? EventKind::attack : EventKind::troops_sent;
            e.country = uint8_t(2 + (i * 31) % 157);
            e.other = uint8_t(2 + (i * 17) % 157);
            e.group = uint8_t(i % 10);
            e.other_group = uint8_t((i / 10) % 10);
            const std::string& a = names[e.country - 2];
            const std::string& b = names[e.other - 2];
            built.record(e, i % 2 ? a + " attacking " + b : a + " sending troops to " + b);
        }
        return built;
}

const Chronicle& long_log() {
    static const Chronicle log = make_long_log(false);
    return log;
}

void BM_FilterLogByText(benchmark::State& state) {
    const Chronicle& log = long_log();
    LogFilter filter;
    filter.text = "countrykkk";
    size_t shown = 0;
    for (auto _ : state) {
        shown = filter_chronicle(log, filter).size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["shown"] = double(shown);
}
BENCHMARK(BM_FilterLogByText)->Unit(benchmark::kMillisecond);

// The same search where the log shows its lines in another language: each
// line is read back into its names and worded again before it is searched.
void BM_FilterLogByTextInAnotherLanguage(benchmark::State& state) {
    static const Chronicle log = make_long_log(true);
    static const World world;
    std::vector<std::string> formats(line_wording_count);
    for (size_t i = 0; i < line_wording_count; ++i) {
        if (line_wordings()[i].kind == EventKind::attack) formats[i] = "%1 attaque %2";
        if (line_wordings()[i].kind == EventKind::troops_sent)
            formats[i] = "%1 envoie des troupes vers %2";
    }
    const LineTranslation lines(formats);
    LogFilter filter;
    filter.text = "countrykkk";
    filter.reword = [&](const Event& e, std::string_view text, std::string& room) {
        return lines.shown(world, e, text, room);
    };
    size_t shown = 0;
    for (auto _ : state) {
        shown = filter_chronicle(log, filter).size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["shown"] = double(shown);
}
BENCHMARK(BM_FilterLogByTextInAnotherLanguage)->Unit(benchmark::kMillisecond);

void BM_FilterLogByGroup(benchmark::State& state) {
    const Chronicle& log = long_log();
    LogFilter filter;
    filter.group = 3;
    size_t shown = 0;
    for (auto _ : state) {
        shown = filter_chronicle(log, filter).size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["shown"] = double(shown);
}
BENCHMARK(BM_FilterLogByGroup)->Unit(benchmark::kMillisecond);

// The baseline: one look at every text, its length and a memchr for a byte
// that is nowhere.
void BM_PlainPassOverLogTexts(benchmark::State& state) {
    const Chronicle& log = long_log();
    for (auto _ : state) {
        size_t total = 0;
        for (size_t i = 0; i < log.size(); ++i) {
            const std::string_view text = log.text(i);
            total += text.size();
            total += std::memchr(text.data(), '#', text.size()) != nullptr;
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_PlainPassOverLogTexts)->Unit(benchmark::kMillisecond);

}  // namespace
