/*
 * Keeps one process-wide, replaceable sink for log lines, which starts out writing to standard
 * error.
 */
#include "world/game_log.hpp"

#include <cstdio>
#include <utility>

namespace kolo {
namespace {

std::function<void(std::string_view)>& LogSink() {
  static std::function<void(std::string_view)> sink = [](std::string_view line) {
    // The precision bounds the read, since a string_view need not end in a null character.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  };
  return sink;
}

}  // namespace

void SetGameLog(std::function<void(std::string_view)> sink) {
  LogSink() = std::move(sink);
}

void GameLog(std::string_view line) {
  // An empty sink, as left by SetGameLog(nullptr), drops the line; calling it would throw.
  if (LogSink()) LogSink()(line);
}

}  // namespace kolo
