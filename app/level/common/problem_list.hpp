#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace kolo::level {

/// The problems found in one file, one line each, at most `kMaxShown` of them kept: a map
/// with a thousand broken cells says so in a screenful. Every line starts with the file's
/// name (given once, already printable) and ": ".
class ProblemList {
 public:
  static constexpr size_t kMaxShown = 12;

  explicit ProblemList(std::string fileName) : _fileName(std::move(fileName)) {}

  /// Adds "FILE: <text>", or only counts it once `kMaxShown` lines are kept.
  void Add(const std::string& text) {
    if (_lines.size() < kMaxShown) {
      _lines.push_back(_fileName + ": " + text);
    } else {
      ++_unshown;
    }
  }
  bool empty() const { return _lines.empty(); }
  /// Every problem added, shown or only counted.
  size_t count() const { return _lines.size() + _unshown; }
  /// The lines kept, and "FILE: N more problems not shown" when some were only counted.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out = _lines;
    if (_unshown > 0) {
      out.push_back(_fileName + ": " + std::to_string(_unshown) + " more problems not shown");
    }
    return out;
  }
  const std::string& fileName() const { return _fileName; }

 private:
  std::string _fileName;
  std::vector<std::string> _lines;
  size_t _unshown = 0;
};

}  // namespace kolo::level
