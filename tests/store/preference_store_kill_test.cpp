#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "store/durable_file.hpp"
#include "store/preference_file.hpp"
#include "store/preference_store.hpp"
#include "store/regular_file.hpp"
#include "temp_folder.hpp"

namespace kolo {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 150;
constexpr std::size_t kPayloadBytes = 64 * 1024;

/// Every value of one generation: the counter and a large payload that both name it, so
/// that a file mixing two generations or cut short is caught.
void WriteGeneration(PreferenceStore& store, int generation) {
  store.SetInt("generation", generation);
  store.SetString("payload", std::string(kPayloadBytes, static_cast<char>('a' + generation % 26)));
  store.SetFloat("Volume", static_cast<float>(generation % 100) / 100.0f);
}

/// Child: flushes one generation after another until killed.
[[noreturn]] void FlushForever(const fs::path& folder, int readyFd) {
  PreferenceStore store(folder, [](std::string_view) { _exit(3); });
  const int start = store.GetInt("generation", -1) + 1;
  for (int generation = start;; ++generation) {
    WriteGeneration(store, generation);
    if (!store.Flush()) _exit(2);
    if (generation == start) {
      const char ready = 'r';
      if (write(readyFd, &ready, 1) != 1) _exit(4);
    }
  }
}

/// Reads the file back and checks it holds one whole generation, not older than `last`.
int CheckWholeStore(const fs::path& file, int last) {
  const FileText read = ReadRegularFile(file);
  EXPECT_EQ(read.status, FileText::Status::Read) << read.error;
  const PreferenceFileResult parsed = ParsePreferenceFile(read.text);
  EXPECT_TRUE(parsed.values) << parsed.error;
  if (!parsed.values) return last;
  const auto& values = *parsed.values;
  const int generation = std::get<int>(values.at("generation"));
  EXPECT_GE(generation, last);
  EXPECT_EQ(std::get<std::string>(values.at("payload")),
            std::string(kPayloadBytes, static_cast<char>('a' + generation % 26)));
  EXPECT_EQ(std::get<float>(values.at("Volume")), static_cast<float>(generation % 100) / 100.0f);
  return generation;
}

bool HasTemporaryFile(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("preferences.json.tmp-")) return true;
  }
  return false;
}

TEST(PreferenceStoreKill, KillDuringRepeatedFlushesAlwaysLeavesAWholeStore) {
  test::TempFolder folder;
  const fs::path file = folder.path() / PreferenceStore::kFileName;
  // Kills are spread over a few flush periods, timed here, so that they land in every
  // phase of a flush whatever the speed of the build and the disk.
  constexpr int kTimedFlushes = 3;
  const auto start = std::chrono::steady_clock::now();
  {
    PreferenceStore store(folder.path());
    for (int generation = 0; generation < kTimedFlushes; ++generation) {
      WriteGeneration(store, generation);
      ASSERT_TRUE(store.Flush());
    }
  }
  const auto flushMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count() /
                           kTimedFlushes;
  std::mt19937 random(12345);
  std::uniform_int_distribution<long> delayMicros(0, 3 * flushMicros + 1);
  int last = kTimedFlushes - 1;
  int killsDuringAWrite = 0;
  for (int kill = 0; kill < kKills && !HasFailure(); ++kill) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      FlushForever(folder.path(), ready[1]);
    }
    close(ready[1]);
    char byte = 0;
    const bool started = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(started) << "child exited with " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    if (HasTemporaryFile(folder.path())) ++killsDuringAWrite;
    last = CheckWholeStore(file, last);
  }
  RecordProperty("killsDuringAWrite", killsDuringAWrite);
  RecordProperty("flushMicros", static_cast<int>(flushMicros));
  EXPECT_GE(last, kKills);
  // Shows that kills really landed inside flushes, where a torn file could come from.
  EXPECT_GT(killsDuringAWrite, 0);
  std::vector<std::string> log;
  PreferenceStore reopened(folder.path(),
                           [&log](std::string_view line) { log.emplace_back(line); });
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(reopened.GetInt("generation"), last);
  EXPECT_FALSE(HasTemporaryFile(folder.path()));
}

}  // namespace
}  // namespace kolo
