#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/component.hpp"
#include "engine/math_types.hpp"
#include "engine/renderer_2d.hpp"
#include "engine/sprite.hpp"

namespace kolo::engine {
class ObjectPool;
class SceneObject;
}  // namespace kolo::engine

namespace kolo {

class TileDataConfig;
struct LevelData;

/// Draws the static part of a level: one pooled tile view per cell (except the codes
/// without a view), with the cell's dry or wet image over a sky-blue or water-blue square.
/// Tile (i, j) is placed at scene point (i, -j), its top-left corner.
///
/// Only the cells the cameras can see have views, and a margin round them: before each
/// draw the canvas takes back the views of the cells that left the view and lays those of
/// the cells that came into it, through the pool, so a level of a million cells costs what
/// a screenful does, in memory and in every frame. Until a camera has drawn, the cells
/// round the start cell are laid (kIdleColumns x kIdleRows), which holds the whole of any
/// level of that size. Nothing else redraws a cell: the map is the level's, read as it
/// stands.
///
/// The tile images come from the tile sprite table (resolved by SetTileDataConfig); the
/// turned gravity and jump images from "Sprites/Tiles/gravity_right_wall", "_ceiling",
/// "_left_wall" and the same for "Sprites/Tiles/jump_...". Missing sprites show nothing.
class TileCanvas : public engine::Cloneable<TileCanvas>, private engine::ViewWatcher {
 public:
  /// Sorting orders of the tile layer: entity views lie above it, except what should
  /// show only through the cells without a tile view (the exit).
  static constexpr int kBackgroundOrder = 0;
  static constexpr int kContentOrder = 1;
  static constexpr int MAX_TILE_IMAGES = 67;
  /// The dry background: red 176, green 224, blue 240.
  static constexpr int BACKGROUND_COLOUR = 11591920;
  /// The wet background: red 16, green 96, blue 176.
  static constexpr int WATER_COLOUR = 1073328;
  /// Cells laid round what the cameras see, on every side: a view that moves by less
  /// between two draws lays no cell.
  static constexpr int kViewMargin = 2;
  /// The cells laid before any camera has drawn, round the start cell.
  static constexpr int kIdleColumns = 64;
  static constexpr int kIdleRows = 48;

  TileCanvas();
  /// A copy has no tiles, pool or level of its own.
  TileCanvas(const TileCanvas& other);
  ~TileCanvas() override;

  /// Resolves every image of `config` and the six turned images through the engine's
  /// resources. Call once the component is on a live object.
  void SetTileDataConfig(const TileDataConfig& config);
  /// Defers the table: `loader` runs once, on the first LoadMap, and is expected to call
  /// SetTileDataConfig. The menu shows no tile, so start need not load every tile image.
  void SetTileTableLoader(std::function<void(TileCanvas&)> loader) {
    _tableLoader = std::move(loader);
  }

  /// Shows `levelData` (not owned; must stay alive while shown): makes the "Tile
  /// Container" when there is none, clears the old tiles, then lays the cells in view (as
  /// the cameras last drew, else round the start cell), column by column.
  void LoadMap(const LevelData& levelData);
  /// Returns every tile view to the pool at once and empties the list.
  void Clear();

  /// The image a cell code shows, and whether the code has a tile view at all.
  struct CellLook {
    bool hasView = false;
    bool wet = false;
    int image = -1;         ///< index into the table, or -1
    int turned = -1;        ///< 0..2 into the turned images, or -1
    int gravityOrJump = 0;  ///< 52 or 54 when `turned` is set
  };
  static CellLook LookOf(int code);

  /// The tile views laid now: those of the cells in view.
  const std::vector<engine::SceneObject*>& tiles() const { return _tiles; }
  engine::SceneObject* tileContainer() const { return _tileContainer; }
  const std::vector<std::optional<engine::Sprite>>& tileSprites() const { return _tileSprites; }

 private:
  /// A rectangle of cells: columns i0..i1 - 1, rows j0..j1 - 1.
  struct CellWindow {
    int i0 = 0;
    int j0 = 0;
    int i1 = 0;
    int j1 = 0;
    bool operator==(const CellWindow&) const = default;
    bool Contains(int i, int j) const { return i >= i0 && i < i1 && j >= j0 && j < j1; }
    std::size_t Cells() const {
      return static_cast<std::size_t>(i1 - i0) * static_cast<std::size_t>(j1 - j0);
    }
  };

  void OnAttached() override;
  void OnDetached() override;
  void WillDraw(std::span<const engine::RectF> views) override;

  void EnsurePool();
  // Whether the tile container (and every tile view with it) has been destroyed.
  bool ContainerGone() const;
  /// The cells of the level shown that `views` see, with the margin, within the map.
  CellWindow WindowFor(std::span<const engine::RectF> views) const;
  /// The cells round the start cell, for before any camera has drawn.
  CellWindow IdleWindow() const;
  /// Lays the views of `window`: the cells that stay keep theirs, the others go back.
  void Show(const CellWindow& window);
  /// Draws cell column i, row j of the level shown: its tile view, or null for the codes
  /// without one.
  engine::SceneObject* DrawTile(int i, int j);
  /// Spawns one tile view at scene (x, y) under the tile container with `sprite` and,
  /// when given, the background colour. `dummy` and `order` are not used.
  engine::SceneObject& CreateTile(const std::optional<engine::Sprite>& sprite,
                                  std::optional<engine::Color> color, int x, int y, int dummy = 0,
                                  int order = 0);

  std::vector<std::optional<engine::Sprite>> _tileSprites;
  std::function<void(TileCanvas&)> _tableLoader;  ///< run by the first LoadMap, then cleared
  std::unique_ptr<engine::ObjectPool> _tilePool;
  engine::SceneObject* _tilePrototype = nullptr;
  const LevelData* _levelData = nullptr;
  std::array<std::optional<engine::Sprite>, 3> _tile52Rotateds;
  std::array<std::optional<engine::Sprite>, 3> _tile54Rotateds;
  engine::SceneObject* _tileContainer = nullptr;
  std::uint64_t _tileContainerId = 0;  // to tell whether _tileContainer is still there
  std::vector<engine::SceneObject*> _tiles;
  /// The cells laid now, and their views row by row (null for a cell without one).
  CellWindow _window;
  std::vector<engine::SceneObject*> _cells;
  std::vector<engine::SceneObject*> _nextCells;  ///< kept, so moving allocates nothing
  /// What the cameras saw at the last draw; empty before any.
  std::vector<engine::RectF> _lastViews;
};

/// The map drawing the game's scene holds; adds nothing.
class KoloCanvas final : public engine::Cloneable<KoloCanvas, TileCanvas> {
 public:
  KoloCanvas() = default;
  KoloCanvas(const KoloCanvas& other) = default;
};

}  // namespace kolo
