/*
 * Turns findings into lines of text. Format and OkLine both pass the file name through
 * QuoteForLine with the same limit, while CellText gives cells one notation, which the rules also
 * use inside their own texts.
 */
#include "common/check_report.hpp"

#include <algorithm>

#include "store/line_text.hpp"

namespace kolo::level {

std::string CellText(Cell cell) {
  // Appended piece by piece: g++ 12 warns falsely on "(" + std::to_string(...).
  std::string out = "(";
  out += std::to_string(cell.col);
  out += ", ";
  out += std::to_string(cell.row);
  out += ")";
  return out;
}

// False for an empty report as well as for one with warnings only.
bool CheckReport::AnyBroken() const {
  return std::any_of(_findings.begin(), _findings.end(),
                     [](const Finding& f) { return !f.warning; });
}

// A warning at column 3, row 0 reads "warning: FILE: cell (3, 0): TEXT"; without a cell, that part
// is left out.
std::string CheckReport::Format(std::string_view fileName, const Finding& finding) {
  std::string line = finding.warning ? "warning: " : "";
  // A file name comes from the command line: keep the line one line.
  line += QuoteForLine(fileName, kMaxQuotedPathBytes);
  line += ": ";
  if (finding.cell) {
    line += "cell ";
    line += CellText(*finding.cell);
    line += ": ";
  }
  line += finding.text;
  return line;
}

std::string CheckReport::OkLine(std::string_view fileName, int rings, int width, int height) {
  std::string line = QuoteForLine(fileName, kMaxQuotedPathBytes);
  line += ": ok (";
  line += std::to_string(rings);
  line += rings == 1 ? " ring, " : " rings, ";
  line += std::to_string(width);
  line += " x ";
  line += std::to_string(height);
  line += ")";
  return line;
}

}  // namespace kolo::level
