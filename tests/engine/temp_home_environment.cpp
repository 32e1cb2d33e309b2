#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/log.hpp"
#include "engine_test_support.hpp"

namespace {

// Every test of this program runs with its data folder, home and XDG folders in a
// temporary place, so nothing reaches the real home.
class TempHomeEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const auto home = kolo::engine::test::MakeTempDir("home");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "xdg").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    setenv("KOLO_DATA_DIR", (home / "data").c_str(), 1);
    kolo::engine::Log::Reopen();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TempHomeEnvironment);

}  // namespace
