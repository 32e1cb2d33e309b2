#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace kolo::bench {

/// Applied to a benchmark (`BENCHMARK(BM_X)->Apply(FixedIterationsFromEnv)`): with
/// KOLO_BENCH_ITERATIONS=N in the environment the benchmark runs exactly N iterations,
/// once, so that callgrind can count its instructions (two runs of N and 2N, the
/// difference over N is the count of one iteration; see bench/README.md). Without it the
/// library picks the iterations as usual.
inline void FixedIterationsFromEnv(benchmark::internal::Benchmark* b) {
  const char* text = std::getenv("KOLO_BENCH_ITERATIONS");
  if (text == nullptr) return;
  const long long n = std::atoll(text);
  if (n > 0) b->Iterations(static_cast<benchmark::IterationCount>(n));
}

}  // namespace kolo::bench
