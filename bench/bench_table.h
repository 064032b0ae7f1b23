#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace kestrova::bench {

// One line of the table: a benchmark, the baseline of the same size it is
// compared with (measured in the same run), and its goal.
struct Row {
    std::string title;
    std::string benchmark;
    // "" when there is none; "counter:NAME" for a baseline the benchmark
    // measured itself, in milliseconds, in the same iterations.
    std::string baseline;
    double goal_ms = 0;        // a time goal, 0 when none
    double goal_ratio = 0;     // a goal on the ratio to the baseline, 0 when none
    std::string size_counter;  // a counter to show after the time ("file_bytes")
    // A counter holding the ratio itself, when the benchmark forms it (the
    // median of paired runs' ratios); "" to divide the time by the baseline.
    std::string ratio_counter{};
    // A goal on the size_counter itself, in KB, 0 when none: met at or below.
    double goal_kb = 0;
};

// Collects every run and prints the table once all have run.
class TableReporter : public benchmark::BenchmarkReporter {
public:
    explicit TableReporter(std::vector<Row> rows) : rows_(std::move(rows)) {}

    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // Extra lines measured elsewhere (the start-up, by its own program).
    std::vector<std::pair<std::string, double>> extra_ms;
    // The desktop game's own figures (kestrova_desktop_probe), each under
    // its goal: a value in `unit`, met when below `goal`.
    struct Measured {
        std::string title, unit;
        double value = 0, goal = 0;
    };
    std::vector<Measured> measured;

private:
    struct Result {
        double ms = 0;
        std::map<std::string, double> counters;
        std::string error;
        bool median = false;
    };
    std::vector<Row> rows_;
    std::map<std::string, Result> results_;
};

}  // namespace kestrova::bench
