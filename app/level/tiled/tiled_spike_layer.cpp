#include <cmath>

#include "common/check_report.hpp"
#include "tiled/tiled_map_layers.hpp"

namespace kolo::level::tiled {
namespace {

/// The rectangle of a spike object in cells: [left, right) x [top, bottom).
struct CellRect {
  int64_t left = 0;
  int64_t top = 0;
  int64_t right = 0;
  int64_t bottom = 0;
};

std::string ObjectName(const Json& layer, const Json& object, size_t index) {
  std::string out = LayerName(layer) + ", object ";
  const std::optional<int64_t> id = Integer(Member(object, "id"), 0, INT64_MAX);
  // Appended piece by piece: g++ 12 warns falsely on "literal" + std::to_string(...).
  if (!id) out += "at index ";
  out += std::to_string(id ? *id : static_cast<int64_t>(index));
  const std::string name = Text(Member(object, "name")).value_or("");
  if (!name.empty()) {
    out += ' ';
    out += Quoted(name);
  }
  return out;
}

/// Whether the object is a plain rectangle; else a problem says what it is instead.
bool IsRectangle(const Json& object, const std::string& name, ProblemList& problems) {
  const std::pair<const char*, const char*> kinds[] = {{"ellipse", "an ellipse"},
                                                       {"point", "a point"},
                                                       {"polygon", "a polygon"},
                                                       {"polyline", "a polyline"},
                                                       {"text", "a text object"}};
  for (const auto& [key, kind] : kinds) {
    const Json* flag = Member(object, key);
    if (flag == nullptr || (flag->is_boolean() && !flag->get<bool>())) continue;
    problems.Add(name + ": a moving spike is a rectangle, not " + kind);
    return false;
  }
  if (Member(object, "gid") != nullptr) {
    problems.Add(name + ": a moving spike is a rectangle, not a tile object");
    return false;
  }
  if (Member(object, "template") != nullptr) {
    problems.Add(name + ": a template instance; detach it from its template first");
    return false;
  }
  return true;
}

/// Tiled 1.8 writes an object's class as "type", 1.9 and later as "class".
bool IsSpikeClass(const Json& object, const std::string& name, ProblemList& problems) {
  std::string kind = Text(Member(object, "class")).value_or("");
  if (kind.empty()) kind = Text(Member(object, "type")).value_or("");
  if (kind == kSpikeClass) return true;
  problems.Add(name + (kind.empty() ? ": has no class (type)" : ": its class is " + Quoted(kind)) +
               "; the level's objects are moving spikes, class \"" + kSpikeClass + "\"");
  return false;
}

/// One pixel measure as whole cells, when it lies on the grid.
std::optional<int64_t> Cells(const Json* value) {
  // Far past any map: kept as a huge whole number so the rectangle is refused as outside.
  constexpr double kFar = double(int64_t{1} << 30);
  const std::optional<double> px = Number(value);
  if (!px || !std::isfinite(*px)) return std::nullopt;
  const double cells = *px / kCellPx;
  if (std::fabs(cells) > kFar) return static_cast<int64_t>(cells > 0 ? kFar : -kFar);
  const double whole = std::round(cells);
  if (std::fabs(cells - whole) > 1e-6) return std::nullopt;
  return static_cast<int64_t>(whole);
}

std::optional<CellRect> ReadRect(const Json& object, const std::string& name, MapSize size,
                                 ProblemList& problems) {
  if (const std::optional<double> turn = Number(Member(object, "rotation")); turn && *turn != 0) {
    problems.Add(name + ": the rectangle is rotated; a spike's patrol rectangle is not");
    return std::nullopt;
  }
  const std::optional<int64_t> x = Cells(Member(object, "x"));
  const std::optional<int64_t> y = Cells(Member(object, "y"));
  const std::optional<int64_t> w = Cells(Member(object, "width"));
  const std::optional<int64_t> h = Cells(Member(object, "height"));
  if (!x || !y || !w || !h) {
    problems.Add(name +
                 ": the rectangle is not on the 12-pixel grid (turn on snapping to the "
                 "grid and redraw it)");
    return std::nullopt;
  }
  const CellRect r{*x, *y, *x + *w, *y + *h};
  const std::string cells = CellText({static_cast<int>(r.left), static_cast<int>(r.top)}) + "-" +
                            CellText({static_cast<int>(r.right), static_cast<int>(r.bottom)});
  if (*w < 1 || *h < 1) {
    problems.Add(name + ": the rectangle " + cells + " holds no cell");
    return std::nullopt;
  }
  if (r.left < 0 || r.top < 0 || r.right > size.width || r.bottom > size.height) {
    problems.Add(name + ": the rectangle " + cells + " reaches outside the " +
                 std::to_string(size.width) + " x " + std::to_string(size.height) + " map");
    return std::nullopt;
  }
  if (r.right > INT16_MAX || r.bottom > INT16_MAX) {
    problems.Add(name + ": the rectangle " + cells + " lies past cell 32767, beyond what a " +
                 "spike record holds");
    return std::nullopt;
  }
  return r;
}

bool ReadMotion(const Json& object, const std::string& name, ProblemList& problems,
                MoveSpikeData& d) {
  int16_t* fields[] = {&d.mMODirectionX, &d.mMODirectionY, &d.mMOOffsetX, &d.mMOOffsetY};
  for (size_t k = 0; k < std::size(kSpikeProperties); ++k) {
    const Json* value = Property(object, kSpikeProperties[k]);
    const std::optional<int64_t> v = Integer(value, INT16_MIN, INT16_MAX);
    if (!v) {
      problems.Add(name + ": property \"" + kSpikeProperties[k] + "\" is " +
                   (value == nullptr ? "missing" : "not a whole number in 16 bits"));
      return false;
    }
    *fields[k] = static_cast<int16_t>(*v);
  }
  return true;
}

/// Gives every cell of `r` to `owner`, row after row, until a cell that holds another
/// spike (returned, with nothing given) or the end (nullopt).
std::optional<size_t> Claim(const CellRect& r, MapSize size, uint32_t owner,
                            std::vector<uint32_t>& cells) {
  for (int64_t j = r.top; j < r.bottom; ++j) {
    for (int64_t i = r.left; i < r.right; ++i) {
      const auto k = static_cast<size_t>(i + j * size.width);
      if (cells[k] == 0) {
        cells[k] = owner;
        continue;
      }
      // Hand back what was taken, so the cells name only spikes that were kept.
      for (int64_t jj = r.top; jj <= j; ++jj) {
        for (int64_t ii = r.left; ii < (jj == j ? i : r.right); ++ii)
          cells[static_cast<size_t>(ii + jj * size.width)] = 0;
      }
      return k;
    }
  }
  return std::nullopt;
}

bool ClaimCells(const CellRect& r, const std::string& name, MapSize size, ProblemList& problems,
                SpikeSet& set) {
  const auto owner = static_cast<uint32_t>(set.spikes.size() + 1);
  const std::optional<size_t> shared = Claim(r, size, owner, set.owner);
  if (!shared) return true;
  const Cell cell{static_cast<int>(*shared % static_cast<size_t>(size.width)),
                  static_cast<int>(*shared / static_cast<size_t>(size.width))};
  problems.Add(name + " shares cell " + CellText(cell) + " with " +
               set.names[set.owner[*shared] - 1] + "; moving spikes may not overlap");
  return false;
}

}  // namespace

void ReadSpikeLayer(const Json& layer, MapSize size, ProblemList& problems, SpikeSet& set) {
  const Json* objects = Member(layer, "objects");
  if (objects == nullptr || !objects->is_array()) {
    problems.Add(LayerName(layer) + ": \"objects\" is not an array");
    return;
  }
  // The map of owners is made with the first spike layer that has objects, so a map
  // whose header only claims a huge size costs nothing before its cells are read.
  if (set.owner.empty() && !objects->empty()) {
    set.owner.assign(static_cast<size_t>(size.width) * static_cast<size_t>(size.height), 0);
  }
  for (size_t k = 0; k < objects->size(); ++k) {
    const Json& object = (*objects)[k];
    const std::string name = ObjectName(layer, object, k);
    if (!IsRectangle(object, name, problems) || !IsSpikeClass(object, name, problems)) continue;
    const std::optional<CellRect> r = ReadRect(object, name, size, problems);
    MoveSpikeData d;
    if (!r || !ReadMotion(object, name, problems, d)) continue;
    if (!ClaimCells(*r, name, size, problems, set)) continue;
    d.mMOTopLeftX = static_cast<int16_t>(r->left);
    d.mMOTopLeftY = static_cast<int16_t>(r->top);
    d.mMOBotRightX = static_cast<int16_t>(r->right);
    d.mMOBotRightY = static_cast<int16_t>(r->bottom);
    set.spikes.push_back(d);
    set.names.push_back(name);
  }
}

}  // namespace kolo::level::tiled
