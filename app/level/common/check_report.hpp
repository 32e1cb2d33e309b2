#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolo::level {

/// A cell of the tile map: column, row.
struct Cell {
  int col = 0;
  int row = 0;
};

/// "(col, row)".
std::string CellText(Cell cell);

/// One thing `kolo-level check` has to say about a level: a broken rule, or a warning that
/// a designer would want to see but that does not stop the game playing the level.
struct Finding {
  bool warning = false;
  std::optional<Cell> cell;  ///< the cell the finding is about, when there is one
  std::string text;
};

/// The findings of one level, in the order the checks made them.
class CheckReport {
 public:
  void Broken(Cell cell, std::string text) { _findings.push_back({false, cell, std::move(text)}); }
  void Broken(std::string text) { _findings.push_back({false, std::nullopt, std::move(text)}); }
  void Warn(Cell cell, std::string text) { _findings.push_back({true, cell, std::move(text)}); }
  void Warn(std::string text) { _findings.push_back({true, std::nullopt, std::move(text)}); }

  const std::vector<Finding>& findings() const { return _findings; }
  /// Whether any rule is broken (warnings do not count).
  bool AnyBroken() const;

  /// "FILE: cell (i, j): rule", "FILE: rule" without a cell, and "warning: " before either
  /// for a warning. `fileName` is written as given.
  static std::string Format(std::string_view fileName, const Finding& finding);
  /// "FILE: ok (N rings, W x H)": a level that breaks no rule.
  static std::string OkLine(std::string_view fileName, int rings, int width, int height);

 private:
  std::vector<Finding> _findings;
};

}  // namespace kolo::level
