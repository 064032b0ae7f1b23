// kestrova_bench: every benchmark and its baseline, then one table.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "bench_table.h"

namespace kestrova::bench {

namespace {
// Runs the benchmarks under a reporter of its own and prints their times against baselines and
// goals as one table on standard output. main takes its own options out of argv, hands the rest to
// Google Benchmark and builds the reporter from a fixed list of rows. During the run the library
// passes results to ReportRuns, which brings times to milliseconds and files them under the
// benchmark's name. Finalize then looks up rows and baselines in that map, so a baseline may run
// before or after the benchmark that needs it. Progress goes to stderr, apart from the table.
double to_ms(double value, benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond:
            return value / 1e6;
        case benchmark::kMicrosecond:
            return value / 1e3;
        case benchmark::kMillisecond:
            return value;
        case benchmark::kSecond:
            return value * 1e3;
    }
    return value;
}

// Picks the unit by size: 0.25 gives "250.0 us", 12.5 gives "12.50 ms" and 1500 gives "1.500 s".
// The choice is made before rounding, so 999.999 still prints as "1000.00 ms".
std::string time_text(double ms) {
    char text[32];
    if (ms < 1)
        std::snprintf(text, sizeof text, "%.1f us", ms * 1000);
    else if (ms < 1000)
        std::snprintf(text, sizeof text, "%.2f ms", ms);
    else
        std::snprintf(text, sizeof text, "%.3f s", ms / 1000);
    return text;
}
}  // namespace

// Called by the library before the first benchmark. Returning false here would keep the benchmarks
// from running.
bool TableReporter::ReportContext(const Context& context) {
    std::fprintf(stderr, "kestrova_bench: %d CPUs at %.0f MHz; running...\n",
                 context.cpu_info.num_cpus, context.cpu_info.cycles_per_second / 1e6);
    return true;
}

// May see the same benchmark several times: first its repetitions, then the aggregates computed
// from them. Both carry the same run_name, so they meet in one entry of results_.
void TableReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // With repetitions, the median stands for the benchmark: times on a
        // shared machine swing by half from one run to the next.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // Other aggregates, such as the mean and the standard deviation, are dropped. Plain
        // iterations are kept, because a benchmark run a single time (repeats:1) has no aggregates
        // and its one run must stand for it.
        if (run.run_type != Run::RT_Iteration && !median) continue;
        Result& r = results_[run.run_name.str()];
        // Once a median is stored, a plain run can't replace it. Before that, a later run
        // overwrites an earlier one.
        if (r.median && !median) continue;
        r.median = median;
        // An error from one repetition stays in the entry even when later runs succeed, and
        // Finalize shows it in place of the verdict.
        if (run.error_occurred) r.error = run.error_message;
        // The adjusted time is per iteration and in the benchmark's own unit, so it must be
        // converted before times of different benchmarks are divided. For a manual_time benchmark
        // it is the time the benchmark reported itself.
        r.ms = to_ms(run.GetAdjustedRealTime(), run.time_unit);
        // For a median run these are the medians of the counters, and they overwrite the values
        // left by the single repetitions.
        for (const auto& [name, counter] : run.counters) r.counters[name] = counter.value;
        std::fprintf(stderr, "  %s: %s\n", run.benchmark_name().c_str(), time_text(r.ms).c_str());
    }
}

// Prints the rows in the order main lists them, then the measured figures, then the extra times.
// It works from stored results, so nothing is judged until the run is over.
void TableReporter::Finalize() {
    // The widths here are repeated in the three printf calls below; change them together or the
    // columns no longer line up. They are minimum widths, so a longer title pushes its line to the
    // right instead of being cut.
    std::printf("%-36s %12s %-34s %12s %8s %12s %s\n", "benchmark", "time", "baseline",
                "baseline time", "ratio", "goal", "met?");
    for (const Row& row : rows_) {
        const auto found = results_.find(row.benchmark);
        if (found == results_.end()) continue;  // filtered out
        const Result& r = found->second;
        std::string title = row.title;
        if (!row.size_counter.empty() && r.counters.count(row.size_counter)) {
            // Small sizes with a tenth, so that one against its goal reads.
            const double kb = r.counters.at(row.size_counter) / 1024;
            // From 100 KB on the size is rounded down: 157389 bytes are 153.7 KB and show as 153
            // KB. Below that, 12700 bytes show as 12.4 KB.
            char text[48];
            std::snprintf(text, sizeof text, kb < 100 ? " (%.1f KB)" : " (%.0f KB)",
                          kb < 100 ? kb : std::floor(kb));
            title += text;
        }
        // The format comes from the row and is applied to a double, so it needs exactly one
        // floating-point conversion: "to %.0f threads" with 8 adds " (to 8 threads)". A counter
        // the benchmark did not set is skipped, and a note longer than 63 characters is cut.
        for (const auto& [counter, format] : row.notes)
            if (const auto c = r.counters.find(counter); c != r.counters.end()) {
                char note[64];
                std::snprintf(note, sizeof note, format.c_str(), c->second);
                title += std::string(" (") + note + ")";
            }
        // A baseline is another benchmark of the run, or one the benchmark
        // timed in its own iterations.
        const std::string counter_prefix = "counter:";
        double base_ms = 0;
        bool has_base = false;
        // rfind from position 0 tests for a prefix: "counter:look_ms" leads to the counter
        // "look_ms" of this same result. Its value is taken as milliseconds without conversion, so
        // the benchmark must store it so.
        if (row.baseline.rfind(counter_prefix, 0) == 0) {
            const auto c = r.counters.find(row.baseline.substr(counter_prefix.size()));
            has_base = c != r.counters.end();
            // A named baseline that was filtered out of the run leaves has_base false, and its
            // columns show "-".
            if (has_base) base_ms = c->second;
        } else if (const auto base = results_.find(row.baseline);
                   !row.baseline.empty() && base != results_.end()) {
            has_base = true;
            base_ms = base->second.ms;
        }
        // 12 ms against a baseline of 10 ms gives 1.20. The test for a positive baseline avoids a
        // division by zero.
        double ratio = has_base && base_ms > 0 ? r.ms / base_ms : 0;
        // A ratio the benchmark formed itself wins over the division above: the median of paired
        // ratios is in general not the ratio of the two medians.
        if (const auto c = r.counters.find(row.ratio_counter);
            !row.ratio_counter.empty() && c != r.counters.end())
            ratio = c->second;
        std::string goal = "-", met = "-";
        // A row is judged by one goal, the first that is set in the order size, time, ratio. Size
        // and ratio are met at or below the goal, time only below it: with a goal of 16 KB, 16384
        // bytes pass and 16385 do not. A missing size counter counts as not met.
        if (row.goal_kb > 0) {
            char text[32];
            std::snprintf(text, sizeof text, "<= %g KB", row.goal_kb);
            goal = text;
            const auto size = r.counters.find(row.size_counter);
            met = size != r.counters.end() && size->second / 1024 <= row.goal_kb ? "yes" : "NO";
        } else if (row.goal_ms > 0) {
            goal = "< " + time_text(row.goal_ms);
            met = r.ms < row.goal_ms ? "yes" : "NO";
        } else if (row.goal_ratio > 0) {
            char text[32];
            std::snprintf(text, sizeof text, "<= %gx", row.goal_ratio);
            goal = text;
            // The unrounded ratio is compared, so 1.504 against a goal of 1.5 prints as 1.50x and
            // still says NO. Without a baseline there is nothing to hold the goal to, and the
            // answer is NO as well.
            met = has_base && ratio <= row.goal_ratio ? "yes" : "NO";
        }
        // Comes after the goals so that an error replaces whatever verdict they gave.
        if (!r.error.empty()) met = "error: " + r.error;
        char ratio_text[32] = "-";
        if (has_base) std::snprintf(ratio_text, sizeof ratio_text, "%.2fx", ratio);
        std::printf("%-36s %12s %-34s %12s %8s %12s %s\n", title.c_str(), time_text(r.ms).c_str(),
                    has_base ? row.baseline.c_str() : "-",
                    has_base ? time_text(base_ms).c_str() : "-", ratio_text, goal.c_str(),
                    met.c_str());
    }
    // A negative value marks a figure that was not given; its line is still printed with its goal.
    // Percentages get two decimals and other units one, while the verdict uses the unrounded
    // value.
    for (const Measured& m : measured) {
        char value[32], goal[32];
        std::snprintf(value, sizeof value, m.unit == "%" ? "%.2f %s" : "%.1f %s", m.value,
                      m.unit.c_str());
        std::snprintf(goal, sizeof goal, "< %g %s", m.goal, m.unit.c_str());
        std::printf("%-36s %12s %-34s %12s %8s %12s %s\n", m.title.c_str(),
                    m.value < 0 ? "-" : value, "-", "-", "-", goal,
                    m.value < 0        ? "not measured"
                    : m.value < m.goal ? "yes"
                                       : "NO");
    }
    for (const auto& [title, ms] : extra_ms)
        std::printf("%-36s %12s %-34s %12s %8s %12s %s\n", title.c_str(), time_text(ms).c_str(),
                    "-", "-", "-", "-", "-");
}

}  // namespace kestrova::bench

// Returns 2 when an argument is left that neither this program nor the library knows. A missed
// goal shows in the table and does not change the exit status.
int main(int argc, char** argv) {
    using kestrova::bench::Row;
    // Ours first, so that Google Benchmark sees only its own flags.
    double startup_ms = -1;
    // The desktop game's figures; -1 when not measured.
    double desktop_startup_ms = -1, display_ready_ms = -1, peak_memory_mb = -1,
           peak_memory_1000_mb = -1, peak_memory_10000_mb = -1, before_zoom_memory_mb = -1,
           idle_cpu_percent = -1;
    // Each option takes its value as the next argument. A name at the very end, with no value
    // after it, is not taken here and goes on to the library, whose check for unrecognized
    // arguments then ends the program.
    const std::pair<const char*, double*> desktop_options[] = {
        {"--desktop-startup-ms", &desktop_startup_ms},
        {"--display-ready-ms", &display_ready_ms},
        {"--peak-memory-mb", &peak_memory_mb},
        {"--peak-memory-1000-mb", &peak_memory_1000_mb},
        {"--peak-memory-10000-mb", &peak_memory_10000_mb},
        {"--before-zoom-memory-mb", &before_zoom_memory_mb},
        {"--idle-cpu-percent", &idle_cpu_percent}};
    // Closes the gaps in argv in place, starting after the program name. With "--startup-ms 300
    // --benchmark_filter=X" the filter moves to argv[1] and kept ends at 2. Since kept never
    // passes i, no argument is overwritten before it is read.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        bool ours = false;
        for (const auto& [name, value] : desktop_options)
            if (std::strcmp(argv[i], name) == 0 && i + 1 < argc) {
                *value = std::atof(argv[++i]);
                ours = true;
            }
        if (ours) continue;
        if (std::strcmp(argv[i], "--startup-ms") == 0 && i + 1 < argc)
            startup_ms = std::atof(argv[++i]);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    // The median of five unless told otherwise.
    std::vector<char*> args(argv, argv + argc);
    // args holds bare pointers, so this string must outlive their use. It is not const because
    // argv needs char*. The 23 below is the length of "--benchmark_repetitions", so the flag is
    // recognized with any value after it.
    std::string repetitions = "--benchmark_repetitions=5";
    if (std::none_of(args.begin(), args.end(), [](const char* a) {
            return std::strncmp(a, "--benchmark_repetitions", 23) == 0;
        }))
        args.insert(args.begin() + 1, repetitions.data());
    argc = int(args.size());
    // argv conventionally ends with a null pointer that argc does not count, hence the order here.
    // data() is taken after the last push_back, which could have moved the array.
    args.push_back(nullptr);
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

    // The values follow the field order of Row, with time goals in milliseconds (0.1 is 100 us).
    // The second name must match the library's full run name, suffixes such as "/iterations:1" and
    // "/manual_time" included; otherwise the row is taken for filtered out and vanishes without a
    // message. A new benchmark needs a row here to appear in the table.
    kestrova::bench::TableReporter table({
        {"warp (35 040 days x 157 countries)", "BM_Warp", "BM_BareLoopOverWarpCountryDays", 20, 0,
         ""},
        // The goal is judged on the paired row: the day and the look in turns.
        {"computer-led game day", "BM_ComputerLedDay", "BM_BareLookOfEveryCountryAtEvery", 0, 0,
         ""},
        {"computer-led day, paired with the look", "BM_ComputerLedDayAgainstLook/manual_time",
         "counter:look_ms", 0, 0.8, ""},
        {"computer-led century", "BM_ComputerLedDays/36500", "BM_BareLoopOverCenturyCountryDays",
         1000, 0, ""},
        // The network game on the loopback, each against its baseline.
        {"network: 10 years, host + 2 players",
         "BM_NetTenYearsThreeProcesses/iterations:1/repeats:1/manual_time", "counter:single_ms", 0,
         1.25, ""},
        {"network: order delay, normal speed",
         "BM_NetOrderDelayAtNormalSpeed/iterations:1/repeats:1/manual_time", "counter:step_ms", 0,
         2, ""},
        {"network: rejoin after 50 years",
         "BM_NetRejoinAfterFiftyYears/iterations:1/repeats:1/manual_time", "counter:load_ms", 2000,
         0, "save_bytes"},
        // A seek plays the century again from its start: it is held to the
        // century row of the same run.
        {"seek to days over a century (mean)", "BM_SeekInACentury/iterations:10",
         "BM_ComputerLedDays/36500", 0, 1.5, ""},
        {"seek to a century's last day", "BM_SeekToACenturysEnd", "BM_ComputerLedDays/36500", 0,
         1.5, ""},
        {"record per game year, 50 orders a month", "BM_RecordOfAPlayersYears/20", "", 0, 0,
         "record_bytes_per_year", "", 16},
        // A tournament: a century per core on one thread against the same
        // games played plainly, and its scaling to min(nproc, 8) threads
        // (ratio 1 is linear, 1.25 is 80 % of it).
        {"tournament, a century on one thread", "BM_TournamentCenturyPerCore/iterations:1/manual_time",
         "counter:plain_ms", 0, 1.1, ""},
        {"tournament scaling from 1 thread", "BM_TournamentScaling/iterations:1/manual_time",
         "counter:one_ms", 0, 1.25, "", "", 0,
         {{"threads", "to %.0f threads"},
          {"centuries_per_s_per_core", "%.2f centuries/s/core"},
          {"cpu_ratio", "processor time per game %.2fx"}}},
        {"century, recording on / off (5 pairs)",
         "BM_RecordingAgainstNone/5/iterations:1/repeats:1/manual_time", "counter:off_ms", 0, 1.03,
         "", "pair_ratio"},
        // The goals are judged on the paired rows: copy and kernel in turns.
        {"full-map recomputation", "BM_FullMapRecomputation", "BM_PlainCopyOfTheMapPicture", 0, 0,
         ""},
        {"full-map recomputation, SSE2 only", "BM_FullMapRecomputationSse2",
         "BM_PlainCopyOfTheMapPicture", 0, 0, ""},
        {"full map, paired with the copy", "BM_FullMapAgainstCopy/manual_time", "counter:copy_ms",
         0, 2.5, ""},
        {"full map, SSE2, paired with the copy", "BM_FullMapAgainstCopySse2/manual_time",
         "counter:copy_ms", 0, 3, ""},
        {"one-country recomputation (France)", "BM_OneCountryRecomputation",
         "BM_PlainCopyOfTheCountryBox", 0.1, 0, ""},
        // The map view, 1920 x 1080, each paired with its baseline: one
        // picture of the view's size drawn unscaled, or the country's box
        // copied at display resolution.
        {"repaint 1920x1080 at fit", "BM_MapViewRepaintAtFit/manual_time", "counter:copy_ms", 0, 4,
         ""},
        {"repaint 1920x1080 at 1:1", "BM_MapViewRepaintAtOneToOne/manual_time", "counter:copy_ms",
         0, 4, ""},
        {"repaint 1920x1080 at 4x", "BM_MapViewRepaintAt4x/manual_time", "counter:copy_ms", 0, 4,
         ""},
        {"repaint 1920x1080 at 8x", "BM_MapViewRepaintAt8x/manual_time", "counter:copy_ms", 0, 4,
         ""},
        // Just after a zoom (nothing drawn at it yet): for comparison.
        {"first repaint after a zoom, fit", "BM_MapViewFirstRepaintAtFit/manual_time",
         "counter:copy_ms", 0, 0, ""},
        {"first repaint after a zoom, 4x", "BM_MapViewFirstRepaintAt4x/manual_time",
         "counter:copy_ms", 0, 0, ""},
        {"first repaint after a zoom, 8x", "BM_MapViewFirstRepaintAt8x/manual_time",
         "counter:copy_ms", 0, 0, ""},
        {"one country at display res (France)",
         "BM_OneCountryAtDisplayResolutionFrance/manual_time", "counter:copy_ms", 0, 12, ""},
        {"one country at display res (Russia)",
         "BM_OneCountryAtDisplayResolutionRussia/manual_time", "counter:copy_ms", 0, 12, ""},
        {"bounds scan", "BM_BoundsScan", "BM_PlainReadOfTheFrontier", 0, 0, ""},
        {"save (to bytes)", "BM_SaveGameBytes", "BM_PlainCopyOfTheSaveBytes", 20, 0, "file_bytes"},
        {"load (from bytes)", "BM_LoadGameBytes", "BM_PlainCopyOfTheSaveBytes", 20, 0,
         "file_bytes"},
        {"save a century with its log", "BM_SaveCenturyGame", "BM_PlainCopyOfACenturySave", 20, 0,
         "file_bytes"},
        {"load a century with its log", "BM_LoadCenturyGame", "BM_PlainCopyOfACenturySave", 20, 0,
         "file_bytes"},
        {"load the heaviest crafted 10 MB save", "BM_LoadHeaviestCraftedSave",
         "BM_PlainCopyOfTheHeaviestCraftedSave", 1000, 0, "file_bytes"},
        {"save and load a file", "BM_SaveAndLoadGameFile", "BM_PlainCopyOfTheSaveBytes", 0, 0,
         "file_bytes"},
        // The window thread's share of the yearly autosave, against the
        // whole of it (packed and written), paired in each iteration.
        {"autosave, window's share, 10 years", "BM_AutosaveWindowShare/10/iterations:5/manual_time",
         "counter:whole_ms", 5, 0, "file_bytes"},
        {"autosave, window's share, 1 000 years",
         "BM_AutosaveWindowShare/1000/iterations:5/manual_time", "counter:whole_ms", 5, 0,
         "file_bytes"},
        {"autosave, window's share, 10 000 years",
         "BM_AutosaveWindowShare/10000/iterations:5/manual_time", "counter:whole_ms", 5, 0,
         "file_bytes"},
        {"load frontier4x.tif", "BM_LoadDisplayFrontier", "BM_DecodeOfTheGameRasterEnlarged", 0, 0,
         ""},
        {"load bump4x.tif", "BM_LoadDisplayRelief", "BM_DecodeOfTheGameRasterEnlarged", 0, 0, ""},
        {"display/game raster agreement", "BM_DisplayAgreementCheck",
         "BM_PlainReadOfTheDisplayRaster", 0, 0, ""},
        {"filter 250 000 log entries by text", "BM_FilterLogByText", "BM_PlainPassOverLogTexts", 20,
         0, ""},
        {"filter 250 000 log entries by text, in French", "BM_FilterLogByTextInAnotherLanguage",
         "BM_PlainPassOverLogTexts", 20, 0, ""},
        {"filter 250 000 log entries by group", "BM_FilterLogByGroup", "BM_PlainPassOverLogTexts",
         20, 0, ""},
        // A copy of the world (a forecast's start), paired with a byte copy
        // of as many bytes as the copy holds.
        {"copy of the world, paired with bytes", "BM_WorldCopyAgainstByteCopy/manual_time",
         "counter:byte_copy_ms", 0, 4, "copied_bytes"},
        // 9 copies on 2 threads between neighbours, against the days of a
        // 30-day forecast played alone on one thread.
        {"forecast, 9 copies, 2 threads", "BM_ForecastNineCopies", "BM_ComputerLedDaysOfAForecast",
         100, 0, ""},
        {"forecast with what it takes", "BM_ForecastWhatItTakes", "BM_ComputerLedDaysOfAForecast",
         100, 0, ""},
    });
    if (startup_ms >= 0) table.extra_ms.push_back({"start-up to the start dialog", startup_ms});
    // Printed whenever one of them was given, with the goals they are held to.
    if (desktop_startup_ms >= 0 || peak_memory_mb >= 0 || peak_memory_1000_mb >= 0 ||
        peak_memory_10000_mb >= 0 || before_zoom_memory_mb >= 0 || idle_cpu_percent >= 0) {
        table.measured.push_back({"start-up to the start dialog", "ms", desktop_startup_ms, 400});
        // Has no goal of its own, so it joins the plain times and is left out when not measured,
        // unlike the figures around it.
        if (display_ready_ms >= 0)
            table.extra_ms.push_back({"start-up to the display picture", display_ready_ms});
        // With the statistics window, the war summary and the editor open.
        table.measured.push_back({"peak memory, 10 years", "MB", peak_memory_mb, 250});
        table.measured.push_back({"peak memory, on 1 000 years", "MB", peak_memory_1000_mb, 250});
        table.measured.push_back({"peak memory, on 10 000 years", "MB", peak_memory_10000_mb, 250});
        table.measured.push_back(
            {"memory before a zoom past 1:1", "MB", before_zoom_memory_mb, 150});
        table.measured.push_back({"idle CPU at the default speed", "%", idle_cpu_percent, 3});
    }
    // Finalize is called inside this call, so extra_ms and measured must be filled before it.
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
    return 0;
}
