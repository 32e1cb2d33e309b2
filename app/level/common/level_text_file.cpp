/*
 * Loads level text from disk and turns it into a record, reporting failures as one line through
 * `error`. ReadPlayableLevel chains the other two: it reads the text, parses it, and adds the
 * Tiled hint only when the text was read but is not a level.
 */
#include "common/level_text_file.hpp"

#include <filesystem>

#include "level/level_file.hpp"
#include "store/line_text.hpp"
#include "store/regular_file.hpp"

namespace kolo::level {

std::optional<std::string> ReadLevelText(const std::string& path, std::string& error) {
  FileText read = ReadRegularFile(path);
  if (read.status == FileText::Status::Read) return std::move(read.text);
  // As the level reader names a file, so every line about one file names it alike.
  error = QuoteForLine(path, kMaxQuotedPathBytes) + ": cannot read: " +
          (read.status == FileText::Status::Missing ? std::string("no such file") : read.error);
  return std::nullopt;
}

std::string WithTiledMapHint(std::string error, const std::string& path) {
  if (std::filesystem::path(path).extension() == ".tmj")
    error += " (a Tiled map: kolo-level import-tiled MAP -o FILE makes a level file of it)";
  return error;
}

std::optional<LevelData> ReadPlayableLevel(const std::string& path, std::string& error) {
  const std::optional<std::string> text = ReadLevelText(path, error);
  if (!text) return std::nullopt;
  LevelParseResult parsed = ParseLevelDataConfig(*text, path);
  // `error` is written only on failure, so the returned optional, not an empty `error`, tells
  // whether it worked.
  if (!parsed.level) error = WithTiledMapHint(std::move(parsed.error), path);
  return std::move(parsed.level);
}

}  // namespace kolo::level
