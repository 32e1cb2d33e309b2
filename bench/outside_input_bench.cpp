// Cost of reading outside JSON with bounded nesting: refusing 10 MB of '[' (time and heap
// allocations), and parsing a shipped and a 512 x 512 level with the bounded parse against the
// library's plain parse of the same text (the price of the depth check and the tree we keep).

#include <benchmark/benchmark.h>

#include <string>

#include "../tests/support/alloc_counter.hpp"
#include "level/level_data.hpp"
#include "level/level_file.hpp"
#include "store/bounded_json.hpp"
#include "store/regular_file.hpp"

namespace kolo {
namespace {

// Argument 0: the shipped level 1; otherwise a generated level of that many cells a side.
std::string LevelText(int side) {
  if (side == 0) {
    FileText read = ReadRegularFile(std::string(KOLO_ASSETS_DIR) + "/Level/level_1.json");
    return read.status == FileText::Status::Read ? read.text : std::string("{}");
  }
  LevelData level;
  level.mTileMapWidth = side;
  level.mTileMapHeight = side;
  level.tileMap.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
  level.tileMap.back() = 9;
  return FormatLevelDataConfig(level);
}

void BM_RefuseTenMegabytesOfOpenBrackets(benchmark::State& state) {
  const std::string text(10u << 20, '[');
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = test::AllocationCount();
    BoundedJson<nlohmann::json> parsed = ParseBoundedJson(text);
    allocations += test::AllocationCount() - before;
    benchmark::DoNotOptimize(parsed.value.has_value());
  }
  state.counters["allocs_per_refusal"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RefuseTenMegabytesOfOpenBrackets)->Unit(benchmark::kNanosecond);

void BM_ParseLevelBounded(benchmark::State& state) {
  const std::string text = LevelText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    BoundedJson<nlohmann::json> parsed = ParseBoundedJson(text);
    benchmark::DoNotOptimize(parsed.value.has_value());
  }
  state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                          static_cast<long long>(text.size()));
}
BENCHMARK(BM_ParseLevelBounded)->Arg(0)->Arg(512)->Unit(benchmark::kMicrosecond);

void BM_ParseLevelPlain(benchmark::State& state) {
  const std::string text = LevelText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    benchmark::DoNotOptimize(parsed.is_discarded());
  }
  state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                          static_cast<long long>(text.size()));
}
BENCHMARK(BM_ParseLevelPlain)->Arg(0)->Arg(512)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kolo

BENCHMARK_MAIN();
