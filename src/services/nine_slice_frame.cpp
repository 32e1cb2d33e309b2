/*
 * Builds a panel's border from separate image children cut out of one sprite. BuildNineSliceFrame
 * loads the whole sprite to learn its size, rejects sizes that leave nothing between the borders,
 * then has a Slicer add the middle, the edges and the corners. Each piece goes through
 * Slicer::Add, which loads the same sprite again with a source rectangle. Source y counts down
 * from the top of the sheet, while anchor y = 1 is the top of the panel.
 */
#include "services/nine_slice_frame.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/engine.hpp"
#include "engine/image.hpp"
#include "engine/rect_transform.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"

namespace kolo {
namespace {

using engine::PixelRect;
using engine::SceneObject;
using engine::Vec2;

// `source` is in sheet pixels; `position` and `size` are in canvas pixels, already multiplied by
// the scale.
struct Piece {
  PixelRect source;
  Vec2 anchorMin;
  Vec2 anchorMax;
  Vec2 pivot;
  Vec2 position;
  Vec2 size;
};

// Cuts a sheet into frame pieces, all in one sprite's pixel space.
class Slicer {
 public:
  Slicer(SceneObject& panel, std::string_view path, int borderPx, int scale, PixelRect whole)
      : _panel(panel), _path(path), _b(borderPx), _s(scale), _w(whole.w), _h(whole.h) {}

  void Add(const Piece& piece) const {
    std::optional<engine::Sprite> sprite =
        _panel.scene().engine().resources().LoadSprite(_path, piece.source);
    // A piece that does not load is left out; the others are still added.
    if (!sprite) return;
    SceneObject& object = _panel.scene().CreateObject("Frame", &_panel);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin(piece.anchorMin);
    rect.anchorMax(piece.anchorMax);
    rect.pivot(piece.pivot);
    rect.anchoredPosition(piece.position);
    rect.sizeDelta(piece.size);
    auto& image = object.AddComponent<engine::Image>();
    image.sprite(sprite);
    image.raycastTarget(false);
  }

  void Corners() const {
    const float side = static_cast<float>(_b * _s);
    Add({{0, 0, _b, _b}, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {side, side}});
    Add({{_w - _b, 0, _b, _b}, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {side, side}});
    Add({{0, _h - _b, _b, _b}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {side, side}});
    Add({{_w - _b, _h - _b, _b, _b}, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {side, side}});
  }

  // The top and bottom edges, tile after tile from the left corner to the right one.
  void HorizontalEdges(float widthPx) const {
    // The strip between the two corners is the repeating tile. The size check in
    // BuildNineSliceFrame keeps it at one pixel or more; at zero, `done` would never advance and
    // the loop would not end.
    const int tileSheetPx = _w - 2 * _b;
    const float tilePx = static_cast<float>(tileSheetPx * _s);
    const float side = static_cast<float>(_b * _s);
    for (float done = 0.0f; done < widthPx - 2.0f * side; done += tilePx) {
      const float length = std::min(tilePx, widthPx - 2.0f * side - done);
      // The last tile is cut short, not squeezed. With a 20 px sheet, border 4, scale 2 and a 70
      // px panel, the gap is 54: two tiles of 24, then one of 6 that takes 3 sheet pixels.
      const int sheetPx = std::clamp(static_cast<int>(std::ceil(length / _s)), 1, tileSheetPx);
      const float x = side + done;
      Add({{_b, 0, sheetPx, _b}, {0, 1}, {0, 1}, {0, 1}, {x, 0}, {length, side}});
      Add({{_b, _h - _b, sheetPx, _b}, {0, 0}, {0, 0}, {0, 0}, {x, 0}, {length, side}});
    }
  }

  // The left and right edges, tile after tile from the top corners down.
  void VerticalEdges(float heightPx) const {
    const int tileSheetPx = _h - 2 * _b;
    const float tilePx = static_cast<float>(tileSheetPx * _s);
    const float side = static_cast<float>(_b * _s);
    for (float done = 0.0f; done < heightPx - 2.0f * side; done += tilePx) {
      const float length = std::min(tilePx, heightPx - 2.0f * side - done);
      const int sheetPx = std::clamp(static_cast<int>(std::ceil(length / _s)), 1, tileSheetPx);
      // Negative because the offset runs down from the top anchor.
      const float y = -(side + done);
      Add({{0, _b, _b, sheetPx}, {0, 1}, {0, 1}, {0, 1}, {0, y}, {side, length}});
      Add({{_w - _b, _b, _b, sheetPx}, {1, 1}, {1, 1}, {1, 1}, {0, y}, {side, length}});
    }
  }

  void Middle() const {
    // The anchors span the panel, so the size is a difference from the panel's: border 4 at scale
    // 2 gives -16, 8 for each side.
    const float inset = static_cast<float>(2 * _b * _s);
    Add({{_b, _b, _w - 2 * _b, _h - 2 * _b},
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-inset, -inset}});
  }

 private:
  SceneObject& _panel;
  // Not a copy: the path must outlive the slicer, which lives only within BuildNineSliceFrame.
  std::string_view _path;
  int _b;
  int _s;
  int _w;
  int _h;
};

}  // namespace

bool BuildNineSliceFrame(SceneObject& panel, std::string_view path, int borderPx, int scale,
                         Vec2 sizePx) {
  const std::optional<engine::Sprite> whole = panel.scene().engine().resources().LoadSprite(path);
  if (!whole || borderPx <= 0 || scale <= 0) return false;
  const PixelRect rect = whole->rect;
  // A border of 4 needs at least 9 pixels each way.
  if (rect.w <= 2 * borderPx || rect.h <= 2 * borderPx) return false;
  const Slicer slicer(panel, path, borderPx, scale, {0, 0, rect.w, rect.h});
  slicer.Middle();
  slicer.HorizontalEdges(sizePx.x);
  slicer.VerticalEdges(sizePx.y);
  slicer.Corners();
  return true;
}

}  // namespace kolo
