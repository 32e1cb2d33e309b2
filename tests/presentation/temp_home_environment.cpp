#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/engine_test_support.hpp"
#include "engine/log.hpp"

namespace {

// Every test of this program runs with its data folder and home in a temporary place, so
// nothing reaches the real home (the log, the preference store).
class TempHomeEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const auto home = kolo::engine::test::MakeTempDir("presentation-home");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "xdg").c_str(), 1);
    setenv("KOLO_DATA_DIR", (home / "data").c_str(), 1);
    kolo::engine::Log::Reopen();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TempHomeEnvironment);

}  // namespace
