#include "draw/draw_command.hpp"

#include <charconv>
#include <cstdio>
#include <optional>

#include "common/level_text_file.hpp"
#include "draw/level_picture.hpp"
#include "level/level_file.hpp"
#include "store/regular_file.hpp"
#include "world/game_log.hpp"

namespace kolo::level {
namespace {

constexpr int kFailed = 2;

int Fail(const std::string& message) {
  std::fprintf(stderr, "kolo-level draw: %s\n", message.c_str());
  return kFailed;
}

struct DrawOptions {
  std::string levelPath;
  std::string outPath;
  PictureOptions picture;
};

bool ParseScale(const std::string& text, int& scale) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), scale);
  return ec == std::errc() && end == text.data() + text.size() && scale >= 1 &&
         scale <= PictureOptions::kMaxScale;
}

std::optional<DrawOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  DrawOptions options;
  options.picture.assetsRoot = KOLO_ASSETS_DIR;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    if (a == "-o" || a == "--scale" || a == "--assets") {
      if (k + 1 >= args.size()) {
        error = a + " needs a value";
        return std::nullopt;
      }
      const std::string& value = args[++k];
      if (a == "-o") {
        options.outPath = value;
      } else if (a == "--assets") {
        options.picture.assetsRoot = value;
      } else if (!ParseScale(value, options.picture.scale)) {
        error = "--scale wants a whole number 1.." + std::to_string(PictureOptions::kMaxScale) +
                ", not \"" + PrintableText(value) + "\"";
        return std::nullopt;
      }
    } else if (!a.empty() && a[0] == '-') {
      error = "unknown option \"" + PrintableText(a) + "\"";
      return std::nullopt;
    } else if (!options.levelPath.empty()) {
      error = "one level file at a time";
      return std::nullopt;
    } else {
      options.levelPath = a;
    }
  }
  if (options.levelPath.empty()) error = "no level file given";
  if (error.empty() && options.outPath.empty()) error = "no picture file given (-o OUT.png)";
  // Checked before drawing: the picture is written and then read back, and a pipe no one
  // reads would block that write forever.
  if (const std::string refused = error.empty() ? RefuseOutputFile(options.outPath) : "";
      !refused.empty()) {
    error = "-o " + PrintableText(options.outPath) + ": " + refused;
  }
  if (!error.empty()) return std::nullopt;
  return options;
}

}  // namespace

int RunDraw(const std::vector<std::string>& args) {
  std::string error;
  const std::optional<DrawOptions> options = ParseOptions(args, error);
  if (!options) return Fail(error);
  std::optional<LevelData> levelData = ReadPlayableLevel(options->levelPath, error);
  if (!levelData) return Fail(error);
  SetGameLog([](std::string_view) {});
  error = DrawLevelPicture(*levelData, options->picture, options->outPath);
  if (!error.empty()) return Fail(error);
  return 0;
}

}  // namespace kolo::level
