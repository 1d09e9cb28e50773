// The main of a benchmark that has baselines: runs the benchmarks as usual, then prints each
// ratio of a benchmark's processor time per iteration to its baseline's, both from this run
// (the median when repeated), so a change is judged against the machine as it is now.
#pragma once

#include <benchmark/benchmark.h>

#include "host/process_settings.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct Ratio {
    const char* what;
    const char* measured;  // benchmark function names
    // Null when the measured benchmark times its baseline itself and reports the ratio as its
    // "ratio" counter.
    const char* baseline = nullptr;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
                times_[r.run_name.function_name].push_back(r.GetAdjustedCPUTime());
                if (auto c = r.counters.find("ratio"); c != r.counters.end())
                    counted_[r.run_name.function_name].push_back(c->second.value);
            }
        ConsoleReporter::ReportRuns(runs);
    }
    // Median time per iteration; negative when the benchmark did not run.
    double median(const std::string& name) const { return medianOf(times_, name); }
    // Median of the benchmark's own "ratio" counter; negative when it reported none.
    double countedRatio(const std::string& name) const { return medianOf(counted_, name); }

private:
    static double medianOf(const std::map<std::string, std::vector<double>>& all, const std::string& name) {
        auto it = all.find(name);
        if (it == all.end() || it->second.empty()) return -1;
        std::vector<double> t = it->second;
        std::sort(t.begin(), t.end());
        return t[t.size() / 2];
    }
    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, std::vector<double>> counted_;
};

inline int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Ratio& r : ratios) {
        if (!r.baseline) {
            if (const double v = reporter.countedRatio(r.measured); v >= 0)
                std::printf("ratio %-44s %6.2f  (%s, its own baseline)\n", r.what, v, r.measured);
            continue;
        }
        const double m = reporter.median(r.measured), b = reporter.median(r.baseline);
        if (m < 0 || b <= 0) continue;
        std::printf("ratio %-44s %6.2f  (%s / %s)\n", r.what, m / b, r.measured, r.baseline);
    }
    std::fflush(stdout);  // before any clean-up at exit, which a benchmark's statics may not survive
    benchmark::Shutdown();
    return 0;
}

// The application object a benchmark made for itself ends before the process does, as the
// host's does: what Qt binds to it (the pool of host lookups, the process's plain transfers)
// then ends while Qt still stands. Left to the process's last destructors, a lookup still on
// its way (a cover of a grid just deleted) started after its pool was marked gone and crashed.
inline void endApplication() { delete QCoreApplication::instance(); }

}  // namespace bench

// Use in place of BENCHMARK_MAIN().
#define BENCH_MAIN_WITH_RATIOS(...)                                                \
    int main(int argc, char** argv) {                                              \
        host::applyProcessSettings(); /* as the host does at start */              \
        const int result = bench::runWithRatios(argc, argv, {__VA_ARGS__});        \
        bench::endApplication();                                                   \
        return result;                                                             \
    }
