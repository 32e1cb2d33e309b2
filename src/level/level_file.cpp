/*
 * Turns level JSON into a level record and back, and keeps the first fault found as one error
 * line. Reading runs in stages: the text is parsed, the fields are copied with type and range
 * checks, and the strict entry point then checks map shape, spikes and exit. One reader object
 * carries the error through these stages, and a stage that returns false ends the chain. The shape
 * check has to pass before the other two, as they index the tile array by the declared width and
 * height. Writing builds an ordered document with the same field names.
 */
#include "level/level_file.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "level/kolo_const.hpp"
#include "store/bounded_json.hpp"
#include "store/line_text.hpp"

namespace kolo {
namespace {

using nlohmann::json;

// Generous bounds that keep every pixel coordinate, grid id and speed computation of the
// rules inside 32 bits.
constexpr int64_t kMaxMapSide = int64_t{1} << 20;
constexpr int64_t kMaxMapCells = int64_t{1} << 24;
// Caps the parser's own message inside an error line, since it can quote a long stretch of the
// input.
constexpr size_t kMaxDetailChars = 160;

/// The file's name as a line quotes it: escaped and bounded, so one fault is one short
/// line whatever the name.
std::string NameOf(std::string_view fileName) {
  return QuoteForLine(fileName, kMaxQuotedPathBytes);
}

std::string Cell(int64_t col, int64_t row) {
  std::string out = "(";
  out += std::to_string(col);
  out += ", ";
  out += std::to_string(row);
  out += ")";
  return out;
}

/// Reads typed fields out of the parsed document; the first fault wins.
class LevelReader {
 public:
  explicit LevelReader(std::string_view fileName) : _fileName(NameOf(fileName)) {}

  // Returns false in every case, so a check can report and leave in one statement. A later fault
  // does not replace the stored one.
  bool Fail(const std::string& fault) {
    if (_error.empty()) _error = _fileName + ": " + fault;
    return false;
  }
  std::string TakeError() { return std::move(_error); }

  /// An integer JSON number within [lo, hi]; `what` names it in the error.
  bool Integer(const json& value, const std::string& what, int64_t lo, int64_t hi, int64_t& out) {
    // A float is refused even when its value is whole: 3.0 is not an integer here, nor is true.
    if (!value.is_number_integer()) return Fail(what + " is not an integer");
    if (value.is_number_unsigned()) {
      const auto u = value.get<uint64_t>();
      // The parser stores non-negative numbers as unsigned. They are compared before the cast, so
      // 18446744073709551615 is refused rather than turning into -1. The lower bound needs no test
      // here, as the ranges in use start below zero.
      if (u > static_cast<uint64_t>(hi))
        return Fail(what + " = " + std::to_string(u) + Range(lo, hi));
      out = static_cast<int64_t>(u);
    } else {
      out = value.get<int64_t>();
      if (out < lo || out > hi) return Fail(what + " = " + std::to_string(out) + Range(lo, hi));
    }
    return true;
  }

  // Field comes first because at() throws on a missing key, and the entry points catch nothing but
  // std::bad_alloc. `object` must be a JSON object, which the callers make sure of beforehand. On
  // failure `out` keeps its old value.
  bool Int32Field(const json& object, const char* key, const std::string& prefix, int& out) {
    int64_t v = 0;
    if (!Field(object, key, prefix)) return false;
    if (!Integer(object.at(key), prefix + key, INT32_MIN, INT32_MAX, v)) return false;
    out = static_cast<int>(v);
    return true;
  }

  bool Int16Field(const json& object, const char* key, const std::string& prefix, int16_t& out) {
    int64_t v = 0;
    if (!Field(object, key, prefix)) return false;
    if (!Integer(object.at(key), prefix + key, INT16_MIN, INT16_MAX, v)) return false;
    out = static_cast<int16_t>(v);
    return true;
  }

  bool Field(const json& object, const char* key, const std::string& prefix) {
    if (!object.contains(key)) return Fail("missing field \"" + prefix + key + "\"");
    return true;
  }

 private:
  static std::string Range(int64_t lo, int64_t hi) {
    if (lo == INT16_MIN && hi == INT16_MAX) return " is outside 16 bits";
    if (lo == INT32_MIN && hi == INT32_MAX) return " is outside 32 bits";
    return " is outside " + std::to_string(lo) + ".." + std::to_string(hi);
  }

  std::string _fileName;
  std::string _error;
};

// The && chain stops at the first bad field, so the order here decides which fault is reported.
bool ReadHeader(LevelReader& r, const json& v, LevelData& level) {
  return r.Int32Field(v, "level", "", level.level) &&
         r.Int32Field(v, "mStartCol", "", level.mStartCol) &&
         r.Int32Field(v, "mStartRow", "", level.mStartRow) &&
         r.Int32Field(v, "mStartBallSize", "", level.mStartBallSize) &&
         r.Int32Field(v, "mExitPosX", "", level.mExitPosX) &&
         r.Int32Field(v, "mExitPosY", "", level.mExitPosY) &&
         r.Int32Field(v, "mTotalNumRings", "", level.mTotalNumRings) &&
         r.Int32Field(v, "mTileMapWidth", "", level.mTileMapWidth) &&
         r.Int32Field(v, "mTileMapHeight", "", level.mTileMapHeight);
}

bool ReadTileMap(LevelReader& r, const json& v, LevelData& level) {
  if (!r.Field(v, "tileMap", "")) return false;
  const json& codes = v.at("tileMap");
  if (!codes.is_array()) return r.Fail("tileMap is not an array");
  level.tileMap.reserve(codes.size());
  for (size_t k = 0; k < codes.size(); ++k) {
    const json& value = codes[k];
    // A good code takes no label; only a bad one is named in the error.
    if (value.is_number_integer()) {
      if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        if (u <= static_cast<uint64_t>(INT16_MAX)) {
          level.tileMap.push_back(static_cast<int16_t>(u));
          continue;
        }
      } else {
        const auto signedCode = value.get<int64_t>();
        if (signedCode >= INT16_MIN && signedCode <= INT16_MAX) {
          level.tileMap.push_back(static_cast<int16_t>(signedCode));
          continue;
        }
      }
    }
    // Reached by a bad code alone. The bounds are those tested above, so Integer fails again and
    // returns false, this time with a label: a third code of 40000 gives "tileMap[2] = 40000 is
    // outside 16 bits".
    int64_t code = 0;
    return r.Integer(value, "tileMap[" + std::to_string(k) + "]", INT16_MIN, INT16_MAX, code);
  }
  return true;
}

bool ReadSpike(LevelReader& r, const json& s, const std::string& prefix, MoveSpikeData& d) {
  // Drops the prefix's closing dot, so "MoveSpikes[0]." is reported as "MoveSpikes[0] is not an
  // object". The prefix must not be empty.
  if (!s.is_object()) return r.Fail(prefix.substr(0, prefix.size() - 1) + " is not an object");
  return r.Int32Field(s, "id", prefix, d.id) &&
         r.Int16Field(s, "mMOTopLeftX", prefix, d.mMOTopLeftX) &&
         r.Int16Field(s, "mMOTopLeftY", prefix, d.mMOTopLeftY) &&
         r.Int16Field(s, "mMOBotRightX", prefix, d.mMOBotRightX) &&
         r.Int16Field(s, "mMOBotRightY", prefix, d.mMOBotRightY) &&
         r.Int16Field(s, "mMODirectionX", prefix, d.mMODirectionX) &&
         r.Int16Field(s, "mMODirectionY", prefix, d.mMODirectionY) &&
         r.Int16Field(s, "mMOOffsetX", prefix, d.mMOOffsetX) &&
         r.Int16Field(s, "mMOOffsetY", prefix, d.mMOOffsetY);
}

bool ReadSpikes(LevelReader& r, const json& v, LevelData& level) {
  const auto it = v.find("MoveSpikes");
  if (it == v.end() || it->is_null()) return true;
  if (!it->is_array()) return r.Fail("MoveSpikes is not an array or null");
  level.MoveSpikes.resize(it->size());
  for (size_t k = 0; k < it->size(); ++k) {
    const std::string prefix = "MoveSpikes[" + std::to_string(k) + "].";
    if (!ReadSpike(r, (*it)[k], prefix, level.MoveSpikes[k])) return false;
  }
  return true;
}

// Works in 64 bits, since two ints can multiply past 32 bits. The array length must match exactly,
// because later checks walk the codes as `h` rows of `w` without looking for the array's end.
bool CheckMapShape(LevelReader& r, const LevelData& level) {
  const int64_t w = level.mTileMapWidth;
  const int64_t h = level.mTileMapHeight;
  if (w < 1) return r.Fail("mTileMapWidth is " + std::to_string(w) + ", must be at least 1");
  if (h < 1) return r.Fail("mTileMapHeight is " + std::to_string(h) + ", must be at least 1");
  if (w > kMaxMapSide || h > kMaxMapSide || w * h > kMaxMapCells) {
    return r.Fail("the map of " + std::to_string(w) + " x " + std::to_string(h) +
                  " cells is too large (at most " + std::to_string(kMaxMapSide) + " a side and " +
                  std::to_string(kMaxMapCells) + " cells)");
  }
  if (static_cast<int64_t>(level.tileMap.size()) != w * h) {
    return r.Fail("tileMap has " + std::to_string(level.tileMap.size()) +
                  " codes, mTileMapWidth x mTileMapHeight is " + std::to_string(w * h));
  }
  if (level.mStartCol < 0 || level.mStartCol >= w || level.mStartRow < 0 || level.mStartRow >= h) {
    return r.Fail("start cell " + Cell(level.mStartCol, level.mStartRow) + " is outside the " +
                  std::to_string(w) + " x " + std::to_string(h) + " map");
  }
  return true;
}

/// The set-up's reading of a code: water and dirty flags cleared, high bits kept.
int SetUpBase(int16_t code) {
  // The code is sign-extended to int, so a negative code stays negative and does not match 9.
  return code & ~(KoloConst::ID_WATER_FLAG | KoloConst::TILE_DIRTY);
}

// After CheckMapShape: the codes fill the map exactly.
bool CheckExit(LevelReader& r, const LevelData& level) {
  // Smallest column and smallest row are tracked apart, so the exit cell may be one that is not
  // coded 9 itself. Codes 9 at (5, 2) and (3, 4) give the exit cell (3, 2), whose own code is then
  // looked up.
  int exitCol = std::numeric_limits<int>::max();
  int exitRow = std::numeric_limits<int>::max();
  const int16_t* row = level.tileMap.data();
  const auto width = static_cast<std::size_t>(level.mTileMapWidth);
  for (int j = 0; j < level.mTileMapHeight; ++j, row += width) {
    for (int i = 0; i < level.mTileMapWidth; ++i) {
      if (SetUpBase(row[i]) != KoloConst::ID_EXIT_TILE) continue;
      exitCol = std::min(exitCol, i);
      exitRow = std::min(exitRow, j);
    }
  }
  // Must come before GetTile: when no code 9 was found, both coordinates still hold the largest
  // int.
  if (exitCol == std::numeric_limits<int>::max()) return r.Fail("no exit cell (code 9)");
  const char* other = nullptr;
  switch (SetUpBase(level.GetTile(exitCol, exitRow))) {
    case KoloConst::ID_RESPAWN_GEM:
      other = "a revival point";
      break;
    case KoloConst::ID_HOOP_ACTIVE_VERT_TOP:
    case KoloConst::ID_HOOP_ACTIVE_HORIZ_LEFT:
    case KoloConst::ID_LARGE_HOOP_ACTIVE_VERT_TOP:
    case KoloConst::ID_LARGE_HOOP_ACTIVE_HORIZ_LEFT:
      other = "a ring";
      break;
    case KoloConst::ID_EXTRA_LIFE:
      other = "a life pickup";
      break;
    default:
      return true;
  }
  return r.Fail("the exit cell " + Cell(exitCol, exitRow) + " (smallest column and row of the " +
                "code-9 cells) is also the cell of " + other);
}

std::string Rect(const MoveSpikeData& d) {
  return Cell(d.mMOTopLeftX, d.mMOTopLeftY) + "-" + Cell(d.mMOBotRightX, d.mMOBotRightY);
}

bool CheckOffset(LevelReader& r, const std::string& prefix, const char* key, int offset,
                 int cells) {
  // The free travel in pixels: 4 cells give 4 * 12 - 24 = 24, so offsets 0 to 24 pass. In the
  // smallest rectangle, 2 cells, the span is 0 and the offset must be 0.
  const int span = cells * KoloConst::TILE_SIZE - KoloConst::SPIKE_SIZE;
  if (offset >= 0 && offset <= span) return true;
  return r.Fail(prefix + key + " = " + std::to_string(offset) + " is outside its span 0.." +
                std::to_string(span));
}

/// owner holds, per cell, 1 + the index of the spike whose rectangle covers it, else 0.
bool CheckSpike(LevelReader& r, const LevelData& level, size_t k, std::vector<uint32_t>& owner) {
  // The steps run in a fixed order: size, bounds, cells, offsets. The bounds test keeps the
  // indexes into `owner` and `tileMap` valid. `owner` is shared by the spikes of one level and
  // fills up as they are checked in turn.
  const MoveSpikeData& d = level.MoveSpikes[k];
  const std::string name = "MoveSpikes[" + std::to_string(k) + "]";
  const int cols = d.mMOBotRightX - d.mMOTopLeftX;
  const int rows = d.mMOBotRightY - d.mMOTopLeftY;
  // Two cells are 24 pixels, the side of a spike, so a smaller rectangle could not hold it.
  if (cols < 2 || rows < 2) {
    return r.Fail(name + ": the patrol rectangle " + Rect(d) + " is smaller than 2 x 2 cells");
  }
  if (d.mMOTopLeftX < 0 || d.mMOTopLeftY < 0 || d.mMOBotRightX > level.mTileMapWidth ||
      d.mMOBotRightY > level.mTileMapHeight) {
    return r.Fail(name + ": the patrol rectangle " + Rect(d) + " reaches outside the map");
  }
  for (int j = d.mMOTopLeftY; j < d.mMOBotRightY; ++j) {
    for (int i = d.mMOTopLeftX; i < d.mMOBotRightX; ++i) {
      const auto cell = static_cast<size_t>(level.GetIndexOf(i, j));
      // Tested before the claim, so the fault can name the earlier spike: a cell claimed by spike
      // 0 holds 1, and 1 - 1 gives MoveSpikes[0].
      if (owner[cell] != 0) {
        return r.Fail(name + ": the patrol rectangle shares cell " + Cell(i, j) +
                      " with MoveSpikes[" + std::to_string(owner[cell] - 1) + "]");
      }
      owner[cell] = static_cast<uint32_t>(k + 1);
      // The mask clears bits 0x40 and 0x80 and keeps the high byte: 74 (0x4A) and 138 (0x8A) count
      // as 10, while 266 (0x10A) does not.
      if ((level.tileMap[cell] & 0xFF3F) != KoloConst::ID_MOVING_SPIKE_TILE) {
        return r.Fail(name + ": cell " + Cell(i, j) + " of the patrol rectangle is coded " +
                      std::to_string(level.tileMap[cell]) + ", not 10");
      }
    }
  }
  return CheckOffset(r, name + ".", "mMOOffsetX", d.mMOOffsetX, cols) &&
         CheckOffset(r, name + ".", "mMOOffsetY", d.mMOOffsetY, rows);
}

bool CheckSpikes(LevelReader& r, const LevelData& level) {
  if (level.MoveSpikes.empty()) return true;
  // Each cell is claimed at most once before a fault stops the walk, so this is linear.
  std::vector<uint32_t> owner(level.tileMap.size(), 0);
  for (size_t k = 0; k < level.MoveSpikes.size(); ++k) {
    if (!CheckSpike(r, level, k, owner)) return false;
  }
  return true;
}

// Shared by both entry points. `doc` and `value` refer into `parsed`, so the parsed document has
// to stay alive until the fields are copied.
bool ReadDocument(LevelReader& r, std::string_view text, LevelData& level) {
  BoundedJson<json> parsed = ParseBoundedJson<json>(text);
  if (!parsed.value) {
    std::string_view what = parsed.error;
    // The library's messages open with a bracketed tag such as "[json.exception.parse_error.101]
    // ". This cuts through the first "] "; a message without one is kept whole.
    if (const auto pos = what.find("] "); pos != std::string_view::npos)
      what.remove_prefix(pos + 2);
    return r.Fail("not valid JSON: " + QuoteForLine(what, kMaxDetailChars));
  }
  const json& doc = *parsed.value;
  if (!doc.is_object()) return r.Fail("the document is not a JSON object");
  const auto value = doc.find("value");
  if (value == doc.end()) return r.Fail("missing field \"value\"");
  if (!value->is_object()) return r.Fail("\"value\" is not an object");
  return ReadHeader(r, *value, level) && ReadTileMap(r, *value, level) &&
         ReadSpikes(r, *value, level);
}

}  // namespace

// The level is moved into the result on success alone, so a half-read record does not reach the
// caller.
LevelParseResult ReadLevelDataConfig(std::string_view jsonText, std::string_view fileName) {
  LevelReader reader(fileName);
  LevelData level;
  LevelParseResult result;
  try {
    if (ReadDocument(reader, jsonText, level)) {
      result.level = std::move(level);
      return result;
    }
    result.error = reader.TakeError();
  } catch (const std::bad_alloc&) {
    result.error = NameOf(fileName) + ": too large to read";
  }
  return result;
}

LevelParseResult ParseLevelDataConfig(std::string_view jsonText, std::string_view fileName) {
  LevelReader reader(fileName);
  LevelData level;
  LevelParseResult result;
  try {
    // Spikes are checked before the exit, so a file broken in both ways reports the spike.
    if (ReadDocument(reader, jsonText, level) && CheckMapShape(reader, level) &&
        CheckSpikes(reader, level) && CheckExit(reader, level)) {
      result.level = std::move(level);
      return result;
    }
    result.error = reader.TakeError();
  } catch (const std::bad_alloc&) {
    result.error = NameOf(fileName) + ": too large to read";
  }
  return result;
}

// Uses ordered_json because the plain json type sorts its keys, which would lose the record order.
// Nothing is checked, so an unplayable level is written as it stands.
std::string FormatLevelDataConfig(const LevelData& level) {
  nlohmann::ordered_json v;
  v["level"] = level.level;
  v["mStartCol"] = level.mStartCol;
  v["mStartRow"] = level.mStartRow;
  v["mStartBallSize"] = level.mStartBallSize;
  v["mExitPosX"] = level.mExitPosX;
  v["mExitPosY"] = level.mExitPosY;
  v["mTotalNumRings"] = level.mTotalNumRings;
  v["mTileMapWidth"] = level.mTileMapWidth;
  v["mTileMapHeight"] = level.mTileMapHeight;
  v["tileMap"] = level.tileMap;
  // Set before the loop so that a level without spikes still writes the key, as [].
  v["MoveSpikes"] = nlohmann::ordered_json::array();
  for (const MoveSpikeData& d : level.MoveSpikes) {
    v["MoveSpikes"].push_back({{"id", d.id},
                               {"mMOTopLeftX", d.mMOTopLeftX},
                               {"mMOTopLeftY", d.mMOTopLeftY},
                               {"mMOBotRightX", d.mMOBotRightX},
                               {"mMOBotRightY", d.mMOBotRightY},
                               {"mMODirectionX", d.mMODirectionX},
                               {"mMODirectionY", d.mMODirectionY},
                               {"mMOOffsetX", d.mMOOffsetX},
                               {"mMOOffsetY", d.mMOOffsetY}});
  }
  nlohmann::ordered_json doc;
  doc["value"] = std::move(v);
  return doc.dump();
}

}  // namespace kolo
