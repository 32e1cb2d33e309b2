#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "../engine/engine_test_support.hpp"
#include "engine/log.hpp"

namespace kolo::test {

/// Puts the test program's home, XDG data, config and cache folders and data folder in a
/// fresh temporary folder (named after `tag`) before any test runs, and reopens the log
/// there, so nothing a test writes (log lines, preferences, event files) reaches the real
/// home. Register one per program with ::testing::AddGlobalTestEnvironment.
class TempHomeEnvironment : public ::testing::Environment {
 public:
  explicit TempHomeEnvironment(std::string tag) : _tag(std::move(tag)) {}

  void SetUp() override {
    const auto home = engine::test::MakeTempDir(_tag);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "xdg").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    setenv("KOLO_DATA_DIR", (home / "data").c_str(), 1);
    engine::Log::Reopen();
  }

 private:
  std::string _tag;
};

}  // namespace kolo::test
