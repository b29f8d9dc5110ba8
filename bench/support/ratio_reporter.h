// A console reporter that also prints, after the run, the ratio of each of our benchmarks to
// its reference measured in the same process.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace corvan::bench {

struct Ratio {
  std::string label;  // what is compared, with its goal
  std::string ours;   // benchmark names as registered
  std::string reference;
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

  void ReportRuns(const std::vector<Run>& runs) override;
  // One line per ratio whose two benchmarks ran.
  void PrintRatios() const;

 private:
  std::vector<Ratio> ratios_;
  std::map<std::string, double> times_;    // seconds per iteration of single runs
  std::map<std::string, double> medians_;  // ... and of --benchmark_repetitions medians
};

// Initialize, run with a RatioReporter, print the ratios, shut down: a benchmark's main.
int RunWithRatios(int argc, char** argv, std::vector<Ratio> ratios);

}  // namespace corvan::bench
