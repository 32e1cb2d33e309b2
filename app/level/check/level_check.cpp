#include "check/level_check.hpp"

#include <charconv>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "check/check_rules.hpp"
#include "common/level_text_file.hpp"
#include "level/kolo_const.hpp"
#include "level/level_file.hpp"
#include "store/line_text.hpp"

namespace kolo::level {
namespace {

/// The ending a level's file name takes: ".tmj" for a Tiled map played as it stands
/// (kolo --level), else ".json".
std::string_view LevelFileEnding(const std::filesystem::path& name) {
  return name.extension() == ".tmj" ? ".tmj" : ".json";
}

/// The N of a last path part "level_N.json" (or "level_N.tmj" for a map), or nothing.
std::optional<long long> NumberInName(const std::string& name) {
  constexpr std::string_view prefix = "level_";
  const std::string_view suffix = LevelFileEnding(name);
  if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
      !name.ends_with(suffix)) {
    return std::nullopt;
  }
  const std::string_view digits(name.data() + prefix.size(),
                                name.size() - prefix.size() - suffix.size());
  long long n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || end != digits.data() + digits.size() || digits[0] == '-' ||
      digits[0] == '+') {
    return std::nullopt;
  }
  return n;
}

}  // namespace

void CheckLevelNumber(const LevelData& level, std::string_view fileName, CheckReport& report) {
  // The lines name the file name they mean: import-tiled holds the level to the name of
  // the file it writes, while its lines start with the map's.
  const std::string name = std::filesystem::path(fileName).filename().string();
  const std::string shown = QuoteForLine(name, kMaxQuotedPathBytes);
  const std::optional<long long> number = NumberInName(name);
  if (!number) {
    report.Warn("the file name " + shown + " is not level_N" + std::string(LevelFileEnding(name)) +
                ", so level " + std::to_string(level.level) + " is not checked against it");
  } else if (*number != level.level) {
    report.Broken("level is " + std::to_string(level.level) + ", but the file name " + shown +
                  " says level " + std::to_string(*number));
  }
  if (level.level < KoloConst::MIN_LEVEL || level.level > KoloConst::MAX_LEVEL) {
    report.Warn("level " + std::to_string(level.level) + " is outside " +
                std::to_string(KoloConst::MIN_LEVEL) + ".." + std::to_string(KoloConst::MAX_LEVEL) +
                ", the levels the game loads");
  }
}

CheckReport CheckLevel(const LevelData& level, std::string_view fileName) {
  CheckReport report;
  CheckLevelNumber(level, fileName, report);
  if (!CheckMapShape(level, report)) return report;
  CheckCodes(level, report);
  CheckRings(level, report);
  CheckExit(level, report);
  CheckBorder(level, report);
  CheckSpikes(level, report);
  CheckBallRoom(level, report);
  CheckBlindDrops(level, report);
  return report;
}

FileCheck CheckLevelText(std::string_view text, std::string_view fileName) {
  FileCheck check;
  LevelParseResult read = ReadLevelDataConfig(text, fileName);
  if (!read.level) {
    check.readError = read.error;
    return check;
  }
  check.readable = true;
  check.rings = read.level->mTotalNumRings;
  check.width = read.level->mTileMapWidth;
  check.height = read.level->mTileMapHeight;
  check.report = CheckLevel(*read.level, fileName);
  if (!check.report.AnyBroken()) {
    const LevelParseResult game = ParseLevelDataConfig(text, fileName);
    if (!game.level) {
      // The reader's line starts with the file name; the report adds it again.
      const std::string prefix = QuoteForLine(fileName, kMaxQuotedPathBytes) + ": ";
      std::string fault = game.error;
      if (fault.starts_with(prefix)) fault.erase(0, prefix.size());
      check.report.Broken("the game's level reader refuses it: " + fault);
    }
  }
  return check;
}

FileCheck CheckLevelFile(const std::string& path) {
  FileCheck check;
  const std::optional<std::string> text = ReadLevelText(path, check.readError);
  if (!text) return check;
  check = CheckLevelText(*text, path);
  if (!check.readable) check.readError = WithTiledMapHint(std::move(check.readError), path);
  return check;
}

}  // namespace kolo::level
