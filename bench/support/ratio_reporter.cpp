// Ratios of real time per iteration, printed after the console's own report.
#include "support/ratio_reporter.h"

#include <cstdio>

namespace corvan::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // In seconds, whatever unit the console shows. With --benchmark_repetitions the median
    // stands for the benchmark; otherwise its single run does.
    const double seconds =
        run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    const std::string& name = run.run_name.function_name;
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
      medians_[name] = seconds;
    } else if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
      times_[name] = seconds;
    }
  }
  ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::PrintRatios() const {
  std::printf("\n");
  const auto& times = medians_.empty() ? times_ : medians_;
  for (const Ratio& ratio : ratios_) {
    const auto a = times.find(ratio.ours), b = times.find(ratio.reference);
    if (a == times.end() || b == times.end() || b->second <= 0) continue;
    std::printf("%-42s %8.3f  (%.2f us vs %.2f us)\n", ratio.label.c_str(), a->second / b->second,
                a->second * 1e6, b->second * 1e6);
  }
}

int RunWithRatios(int argc, char** argv, std::vector<Ratio> ratios) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(std::move(ratios));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}

}  // namespace corvan::bench
