#include "draw/draw_command.hpp"

#include <cstdio>
#include <optional>

#include "common/level_text_file.hpp"
#include "draw/level_picture.hpp"
#include "level/level_file.hpp"
#include "store/line_text.hpp"
#include "store/output_file.hpp"
#include "world/game_log.hpp"

namespace kolo::level {
namespace {

constexpr int kFailed = 2;

int Fail(const std::string& message) {
  std::fprintf(stderr, "kolo-level draw: %s\n", message.c_str());
  return kFailed;
}

}  // namespace

int RunDraw(const DrawOptions& options) {
  // Checked before drawing: the picture is written and then read back, and a pipe no one
  // reads would block that write forever.
  if (const std::string refused = ProbeOutputFile(options.outPath); !refused.empty())
    return Fail("-o " + QuoteForLine(options.outPath, kMaxQuotedPathBytes) + ": " + refused);
  std::string error;
  std::optional<LevelData> levelData = ReadPlayableLevel(options.levelPath, error);
  if (!levelData) return Fail(error);
  SetGameLog([](std::string_view) {});
  error = DrawLevelPicture(*levelData, options.picture, options.outPath);
  if (!error.empty()) return Fail(error);
  return 0;
}

}  // namespace kolo::level
