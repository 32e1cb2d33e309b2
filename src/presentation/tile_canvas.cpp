/*
 * Shows a level's tile map with pooled scene objects, keeping views only for the cells near what
 * is being drawn. LoadMap prepares the container and pool, drops the old tiles and shows a first
 * window; from then on WillDraw turns the current views into a cell window and Show moves the
 * tiles to it. Each cell entering the window goes through DrawTile, which decodes its code with
 * LookOf and takes a sprite from the tables that SetTileDataConfig filled. Those tables must
 * therefore be ready before the first cell is drawn, which is why LoadMap runs a pending table
 * loader first.
 */
#include "presentation/tile_canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/object_pool.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/sprite_renderer.hpp"
#include "level/kolo_const.hpp"
#include "level/level_data.hpp"
#include "level/tile_data_config.hpp"
#include "presentation/draw_tile.hpp"

namespace kolo {

namespace {

// Splits a 0xRRGGBB number into its bytes: 0x3366CC gives red 0x33, green 0x66 and blue 0xCC.
constexpr engine::Color ColourOf(int rgb) {
  return engine::Color::FromBytes(static_cast<std::uint8_t>((rgb >> 16) & 0xFF),
                                  static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
                                  static_cast<std::uint8_t>(rgb & 0xFF));
}

constexpr int kTilePrewarm = 0;

// Tiles are placed by their top-left corner (see CreateTile), so each sprite needs its pivot
// there; an absent sprite passes through unchanged.
std::optional<engine::Sprite> TopLeft(std::optional<engine::Sprite> sprite) {
  if (sprite) sprite->pivot = {0.0f, 1.0f};
  return sprite;
}

// An empty path means no image. A sheet rectangle gets the top-left pivot in the load call, a
// whole image through TopLeft.
std::optional<engine::Sprite> Resolve(engine::Resources& resources, const SpriteRef& ref) {
  if (ref.path.empty()) return std::nullopt;
  if (ref.rect) {
    const auto& r = *ref.rect;
    return resources.LoadSprite(ref.path, {r[0], r[1], r[2], r[3]}, {0.0f, 1.0f});
  }
  return TopLeft(resources.LoadSprite(ref.path));
}

}  // namespace

TileCanvas::TileCanvas() : _tileSprites(MAX_TILE_IMAGES) {}

// The pool, container, cells and level are not copied: a copy sharing them would despawn the
// original's tiles. It builds its own at its first LoadMap.
TileCanvas::TileCanvas(const TileCanvas& other)
    : Cloneable(other),
      _tileSprites(other._tileSprites),
      _tableLoader(other._tableLoader),
      _tile52Rotateds(other._tile52Rotateds),
      _tile54Rotateds(other._tile54Rotateds) {}

// Defined here, where ObjectPool is a complete type, as the unique_ptr needs in order to delete
// it.
TileCanvas::~TileCanvas() = default;

// Writes every slot: a list shorter than MAX_TILE_IMAGES empties the rest, and entries beyond it
// are ignored. Tiles already shown keep their sprites until their cells are drawn again.
void TileCanvas::SetTileDataConfig(const TileDataConfig& config) {
  engine::Resources& resources = engine().resources();
  const auto& tiles = config.Tiles();
  for (int i = 0; i < MAX_TILE_IMAGES; ++i) {
    _tileSprites[i] =
        i < static_cast<int>(tiles.size()) ? Resolve(resources, tiles[i]) : std::nullopt;
  }
  // The order must match CellLook's `turned` as LookOf sets it: 0 right wall, 1 ceiling, 2 left
  // wall.
  static constexpr const char* kTurned[3] = {"right_wall", "ceiling", "left_wall"};
  for (int k = 0; k < 3; ++k) {
    _tile52Rotateds[k] =
        TopLeft(resources.LoadSprite(std::string("Sprites/Tiles/gravity_") + kTurned[k]));
    _tile54Rotateds[k] =
        TopLeft(resources.LoadSprite(std::string("Sprites/Tiles/jump_") + kTurned[k]));
  }
}

void TileCanvas::EnsurePool() {
  if (_tilePool) return;
  // The tile view: two renderers on one object, both anchored at the top-left corner by
  // their sprites' pivots.
  _tilePrototype = &scene().CreateTemplate("TileCanvas/TileView");
  auto& background = _tilePrototype->AddComponent<engine::SpriteRenderer>();
  engine::Sprite square = engine().resources().SolidSprite();
  square.pivot = {0.0f, 1.0f};
  background.sprite(square);
  background.order(kBackgroundOrder);
  auto& content = _tilePrototype->AddComponent<engine::SpriteRenderer>();
  content.order(kContentOrder);
  // Qualified because inside this class plain DrawTile names the member function.
  _tilePrototype->AddComponent<kolo::DrawTile>().renderers(&background, &content);
  _tilePool = std::make_unique<engine::ObjectPool>(scene(), *_tilePrototype, kTilePrewarm);
}

void TileCanvas::OnAttached() {
  engine().renderer2d().Watch(*this);
}

// Pairs with OnAttached, so that the renderer does not keep a canvas that has left.
void TileCanvas::OnDetached() {
  engine().renderer2d().Unwatch(*this);
}

void TileCanvas::LoadMap(const LevelData& levelData) {
  if (_tableLoader) {
    // Taken out of the member before the call, so that a loader runs once even if it throws or
    // calls LoadMap itself.
    auto loader = std::move(_tableLoader);
    _tableLoader = nullptr;
    loader(*this);
  }
  if (ContainerGone()) {
    // The old views went with the old container; nothing is left to take back.
    _tiles.clear();
    _cells.clear();
    _window = {};
    _tileContainer = &scene().CreateObject("Tile Container");
    _tileContainerId = _tileContainer->id();
  }
  EnsurePool();
  // Only the address is kept, so the level must stay alive while this canvas draws it.
  _levelData = &levelData;
  // Also resets the window; otherwise a new level seen through an unchanged window would make Show
  // return early and leave the old level's tiles.
  Clear();
  Show(_lastViews.empty() ? IdleWindow() : WindowFor(_lastViews));
}

bool TileCanvas::ContainerGone() const {
  // The look-up by id comes before the pointer is followed, since the object may already have been
  // freed.
  return _tileContainer == nullptr || scene().FindById(_tileContainerId) == nullptr ||
         _tileContainer->isDestroyed();
}

void TileCanvas::Clear() {
  if (!ContainerGone() && _tilePool) {
    for (engine::SceneObject* tile : _tiles)
      _tilePool->Despawn(*tile);
  }
  _tiles.clear();
  _cells.clear();
  _window = {};
}

void TileCanvas::WillDraw(std::span<const engine::RectF> views) {
  // Copied even when no level is loaded, so that the next LoadMap can start with the right window.
  _lastViews.assign(views.begin(), views.end());
  if (_levelData == nullptr || views.empty() || ContainerGone()) return;
  Show(WindowFor(views));
}

// Takes the box around all views, which must not be empty. Scene y points up and rows count down,
// so the top edge gives the first row. A view at x 10.5, y -8.25, 20 wide and 6 high spans columns
// 10 to 31 and rows 2 to 9, ends excluded, before the margin and the map's limits are applied.
TileCanvas::CellWindow TileCanvas::WindowFor(std::span<const engine::RectF> views) const {
  // Cell (i, j) covers the scene from (i, -j - 1) to (i + 1, -j).
  double left = views.front().x;
  double right = left;
  double bottom = views.front().y;
  double top = bottom;
  for (const engine::RectF& view : views) {
    left = std::min(left, static_cast<double>(view.x));
    right = std::max(right, static_cast<double>(view.x) + view.w);
    bottom = std::min(bottom, static_cast<double>(view.y));
    top = std::max(top, static_cast<double>(view.y) + view.h);
  }
  // Clamps while still a double, because converting a value outside int's range is undefined.
  const auto clamp = [](double value, int high) {
    return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(high)));
  };
  const int width = _levelData->mTileMapWidth;
  const int height = _levelData->mTileMapHeight;
  CellWindow window;
  window.i0 = clamp(std::floor(left) - kViewMargin, width);
  window.i1 = clamp(std::ceil(right) + kViewMargin, width);
  window.j0 = clamp(std::floor(-top) - kViewMargin, height);
  window.j1 = clamp(std::ceil(-bottom) + kViewMargin, height);
  // Views wholly off the map all give the same default window, so Show clears the tiles once and
  // then returns early.
  if (window.i1 <= window.i0 || window.j1 <= window.j0) return {};
  return window;
}

// Centres on the start cell but slides back inside the map: with 20 idle columns, a map 100 wide
// and start column 95, 85 is clamped to 80, giving 80 to 100. A smaller map is shown whole.
TileCanvas::CellWindow TileCanvas::IdleWindow() const {
  const int width = _levelData->mTileMapWidth;
  const int height = _levelData->mTileMapHeight;
  const int i0 =
      std::clamp(_levelData->mStartCol - kIdleColumns / 2, 0, std::max(0, width - kIdleColumns));
  const int j0 =
      std::clamp(_levelData->mStartRow - kIdleRows / 2, 0, std::max(0, height - kIdleRows));
  return {i0, j0, std::min(width, i0 + kIdleColumns), std::min(height, j0 + kIdleRows)};
}

// Views in both windows are kept, those leaving go back to the pool, and only then are new cells
// drawn, so returned objects can be reused. Going from columns 0-10 to 1-11, ends excluded,
// returns column 0 and draws column 10.
void TileCanvas::Show(const CellWindow& window) {
  if (window == _window) return;
  _nextCells.assign(window.Cells(), nullptr);
  const int oldWidth = _window.i1 - _window.i0;
  const int newWidth = window.i1 - window.i0;
  // Column by column, as the map is laid out.
  for (int i = _window.i0; i < _window.i1; ++i) {
    for (int j = _window.j0; j < _window.j1; ++j) {
      // Cells are stored row by row relative to the window's corner, so old and new indices of one
      // cell differ.
      engine::SceneObject* view = _cells[static_cast<std::size_t>(i - _window.i0) +
                                         static_cast<std::size_t>(j - _window.j0) * oldWidth];
      if (view == nullptr) continue;
      if (window.Contains(i, j)) {
        _nextCells[static_cast<std::size_t>(i - window.i0) +
                   static_cast<std::size_t>(j - window.j0) * newWidth] = view;
      } else {
        _tilePool->Despawn(*view);
      }
    }
  }
  for (int i = window.i0; i < window.i1; ++i) {
    for (int j = window.j0; j < window.j1; ++j) {
      // Already carried over, or known to have no view; a cell's code is read only when it enters
      // the window.
      if (_window.Contains(i, j)) continue;
      _nextCells[static_cast<std::size_t>(i - window.i0) +
                 static_cast<std::size_t>(j - window.j0) * newWidth] = DrawTile(i, j);
    }
  }
  std::swap(_cells, _nextCells);
  // Must follow both loops, which still compare against the old window.
  _window = window;
  _tiles.clear();
  for (int i = 0; i < newWidth; ++i) {
    for (int j = 0; j < window.j1 - window.j0; ++j) {
      if (engine::SceneObject* view =
              _cells[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * newWidth]) {
        _tiles.push_back(view);
      }
    }
  }
}

// Strips the dirty mark, then the water flag, so that the switch sees the bare code. Code 3 with
// the water flag gives the wet upward spikes on the water colour.
TileCanvas::CellLook TileCanvas::LookOf(int code) {
  CellLook look;
  if ((code & KoloConst::TILE_DIRTY) != 0) code &= KoloConst::TILE_DIRTY_MASK;
  look.wet = (code & KoloConst::ID_WATER_FLAG) != 0;
  if (look.wet) code &= ~KoloConst::ID_WATER_FLAG;
  look.hasView = true;
  const bool w = look.wet;
  // clang-format off
  switch (code) {
    case 0: case 10: break;
    case 1: look.image = KoloConst::IMG_BRICKS_RED_NORMAL; break;
    case 2: look.image = KoloConst::IMG_BRICKS_BLUE_RUBBER; break;
    case 3: look.image = w ? KoloConst::IMG_SPIKES_WET_UPWARD : KoloConst::IMG_SPIKES_UPWARD; break;
    case 4: look.image = w ? KoloConst::IMG_SPIKES_WET_RIGHT : KoloConst::IMG_SPIKES_RIGHT; break;
    case 5: look.image = w ? KoloConst::IMG_SPIKES_WET_DOWNWARD : KoloConst::IMG_SPIKES_DOWNWARD; break;
    case 6: look.image = w ? KoloConst::IMG_SPIKES_WET_LEFT : KoloConst::IMG_SPIKES_LEFT; break;
    case 8: look.image = KoloConst::IMG_RESPAWN_INDICATOR; break;
    case 30: look.image = w ? KoloConst::IMG_TRI_WET_TOP_LEFT : KoloConst::IMG_TRI_TOP_LEFT; break;
    case 31: look.image = w ? KoloConst::IMG_TRI_WET_TOP_RIGHT : KoloConst::IMG_TRI_TOP_RIGHT; break;
    case 32: look.image = w ? KoloConst::IMG_TRI_WET_BOT_RIGHT : KoloConst::IMG_TRI_BOT_RIGHT; break;
    case 33: look.image = w ? KoloConst::IMG_TRI_WET_BOT_LEFT : KoloConst::IMG_TRI_BOT_LEFT; break;
    case 34: look.image = KoloConst::IMG_TRI_RUBBER_TOP_LEFT; break;
    case 35: look.image = KoloConst::IMG_TRI_RUBBER_TOP_RIGHT; break;
    case 36: look.image = KoloConst::IMG_TRI_RUBBER_BOT_RIGHT; break;
    case 37: look.image = KoloConst::IMG_TRI_RUBBER_BOT_LEFT; break;
    case 38: look.image = KoloConst::IMG_SPEED; break;
    case 39: case 40: case 41: case 42: look.image = KoloConst::IMG_DEFLATOR; break;
    case 43: case 44: case 45: case 46: look.image = KoloConst::IMG_INFLATOR; break;
    case 47: look.image = KoloConst::IMG_GRAVITY; break;
    // Here 52 and 54 name the sprite set, gravity or jump, not the tile code: code 52 itself is
    // the jump tile for the left wall, from set 54.
    case 48: look.turned = 2; look.gravityOrJump = 52; break;
    case 49: look.turned = 1; look.gravityOrJump = 52; break;
    case 50: look.turned = 0; look.gravityOrJump = 52; break;
    case 51: look.image = KoloConst::IMG_JUMP; break;
    case 52: look.turned = 2; look.gravityOrJump = 54; break;
    case 53: look.turned = 1; look.gravityOrJump = 54; break;
    case 54: look.turned = 0; look.gravityOrJump = 54; break;
    default:
      // Rings and the extra life (13..29) show only their background; revival gems,
      // exits and the codes without a name have no tile view at all.
      look.hasView = code >= 13 && code <= 29;
      break;
  }
  // clang-format on
  return look;
}

engine::SceneObject* TileCanvas::DrawTile(int i, int j) {
  // The unsigned cast keeps a negative value from carrying sign bits above bit 15 into LookOf,
  // where no case would match.
  const CellLook look = LookOf(static_cast<std::uint16_t>(_levelData->GetTile(i, j)));
  if (!look.hasView) return nullptr;
  static constexpr engine::Color kDry = ColourOf(BACKGROUND_COLOUR);
  static constexpr engine::Color kWet = ColourOf(WATER_COLOUR);
  std::optional<engine::Sprite> image;
  if (look.image >= 0) {
    image = _tileSprites[look.image];
  } else if (look.turned >= 0) {
    image = look.gravityOrJump == 52 ? _tile52Rotateds[look.turned] : _tile54Rotateds[look.turned];
  }
  // Row j has its top edge at y = -j: cell (3, 5) is placed at (3, -5) and reaches down to -6.
  return &CreateTile(image, look.wet ? kWet : kDry, i, -j);
}

engine::SceneObject& TileCanvas::CreateTile(const std::optional<engine::Sprite>& sprite,
                                            std::optional<engine::Color> color, int x, int y, int,
                                            int) {
  engine::SceneObject& tile =
      _tilePool->Spawn({static_cast<float>(x), static_cast<float>(y)}, _tileContainer);
  auto* draw = tile.GetComponent<kolo::DrawTile>();
  // Set even when there is no sprite, because a reused object may come from a cell that had one.
  draw->SetSprite(sprite);
  if (color) draw->SetBackgroundColor(*color);
  return tile;
}

}  // namespace kolo
