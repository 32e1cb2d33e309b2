// kolo-level check on every shipped level (assets/Level/level_*.json): reading the file,
// the reader's own refusal checks and every rule of the checker, as the command runs them.
// Reports levels checked per second. KOLO_LEVEL_DIR names another folder of level_*.json
// files to measure (a branch's levels before they ship).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "check/level_check.hpp"

namespace kolo {
namespace {

std::vector<std::string> ShippedLevels() {
  std::vector<std::string> files;
  const char* override = std::getenv("KOLO_LEVEL_DIR");
  const std::filesystem::path folder = override != nullptr
                                           ? std::filesystem::path(override)
                                           : std::filesystem::path(KOLO_ASSETS_DIR) / "Level";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("level_", 0) == 0 && entry.path().extension() == ".json") {
      files.push_back(entry.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) throw std::runtime_error("no level_*.json in " + folder.string());
  return files;
}

void BM_CheckShippedLevels(benchmark::State& state) {
  const std::vector<std::string> files = ShippedLevels();
  long long findings = 0;
  for (auto _ : state) {
    for (const std::string& file : files) {
      const level::FileCheck check = level::CheckLevelFile(file);
      if (!check.readable) throw std::runtime_error(check.readError);
      findings += static_cast<long long>(check.report.findings().size());
    }
  }
  benchmark::DoNotOptimize(findings);
  state.counters["levels"] = static_cast<double>(files.size());
  state.counters["levels_per_s"] = benchmark::Counter(
      static_cast<double>(files.size()) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckShippedLevels)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kolo

BENCHMARK_MAIN();
