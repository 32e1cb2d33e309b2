/*
 * Renders a level through a headless engine in horizontal strips and joins them into one RGB
 * surface, so the engine's window need not be as large as the picture. DrawLevelPicture checks the
 * size, reads the tile table, sets up camera and canvas, starts a game session on a copy of the
 * level, and then moves the camera down strip by strip. The outlines are drawn and the PNG encoded
 * only once the surface is complete.
 */
#include "draw/level_picture.hpp"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "draw/picture_marks.hpp"
#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "level/kolo_const.hpp"
#include "level/tile_data_config.hpp"
#include "presentation/scene_view_service.hpp"
#include "presentation/tile_canvas.hpp"
#include "presentation/view_template_reader.hpp"
#include "session/game_session.hpp"
#include "store/line_text.hpp"
#include "store/output_file.hpp"
#include "store/regular_file.hpp"

namespace kolo::level {
namespace {

using K = KoloConst;

std::optional<TileDataConfig> ReadTileTable(const std::filesystem::path& root, std::string& error) {
  const std::filesystem::path file = root / "Config" / "TileDataConfig.json";
  FileText read = ReadRegularFile(file);
  if (read.status != FileText::Status::Read) {
    error = "cannot read the tile sprite table " +
            QuoteForLine(file.string(), kMaxQuotedPathBytes) + ": " +
            (read.status == FileText::Status::Missing ? std::string("no such file") : read.error);
    return std::nullopt;
  }
  TileDataParseResult parsed =
      ParseTileDataConfig(read.text, QuoteForLine(file.string(), kMaxQuotedPathBytes));
  if (!parsed.config) error = parsed.error;
  return parsed.config;
}

/// Output pixels drawn at a time: a strip as wide as the picture and whole cells high,
/// about 8 MB of window, so that drawing costs the cells and pixels of one strip (the tile
/// canvas lays only the cells a camera sees) and only the picture itself is whole.
int StripHeight(long long pictureW, long long pictureH, int cellPx) {
  constexpr long long kStripBytes = 8ll << 20;
  // Four bytes a pixel. For a picture 1200 wide with 12-pixel cells: 8388608 / 4800 = 1747 rows, /
  // 12 = 145 cells, so strips of 1740 rows. The max keeps at least one cell when a very wide
  // picture would give 0.
  const long long cells = std::max(1ll, kStripBytes / (pictureW * 4) / cellPx);
  return static_cast<int>(std::min(cells * cellPx, pictureH));
}

/// The camera over strip `k`: the map's whole width, `stripH` output pixels high, one
/// level pixel to `scale` x `scale` output pixels; scene unit = one cell, cell (i, j) at
/// (i, -j).
void PlaceStripCamera(engine::SceneObject& object, const LevelData& level, int scale, int stripH,
                      int k) {
  // Strip k's centre lies k and a half strips down, and down is negative y: with strips of 10
  // cells, y is -5 for strip 0 and -15 for strip 1.
  const float stripCells = static_cast<float>(stripH) / static_cast<float>(K::TILE_SIZE * scale);
  object.position({static_cast<float>(level.mTileMapWidth) / 2.0f,
                   -(static_cast<float>(k) + 0.5f) * stripCells});
}

engine::SceneObject& AddStripCamera(engine::Scene& scene, long long pictureW, int stripH,
                                    int scale) {
  engine::SceneObject& object = scene.CreateObject("Main Camera");
  auto& camera = object.AddComponent<engine::Camera>();
  camera.SetTargetSize(static_cast<int>(pictureW), stripH);
  // Half the strip's height in cells: a strip of 10 cells gives 5, so one cell fills TILE_SIZE *
  // scale output pixels.
  camera.orthographicSize(static_cast<float>(stripH) /
                          static_cast<float>(2 * K::TILE_SIZE * scale));
  camera.backgroundColor(engine::Color::FromBytes(0, 0, 0));
  return object;
}

std::vector<PixelRect> Marks(const LevelData& level, int scale, std::vector<PixelRect>& spikes) {
  // Any size other than ENLARGED_SIZE is boxed as a normal ball.
  const int size = level.mStartBallSize == K::ENLARGED_SIZE ? K::ENLARGED_SIZE : K::NORMAL_SIZE;
  std::vector<PixelRect> start{{level.mStartCol * K::TILE_SIZE * scale,
                                level.mStartRow * K::TILE_SIZE * scale, size * scale,
                                size * scale}};
  for (const MoveSpikeData& d : level.MoveSpikes) {
    // The bottom-right cell is exclusive: from column 21 to 23 the rectangle is 2 cells wide.
    spikes.push_back({d.mMOTopLeftX * K::TILE_SIZE * scale, d.mMOTopLeftY * K::TILE_SIZE * scale,
                      (d.mMOBotRightX - d.mMOTopLeftX) * K::TILE_SIZE * scale,
                      (d.mMOBotRightY - d.mMOTopLeftY) * K::TILE_SIZE * scale});
  }
  return start;
}

}  // namespace

std::string DrawLevelPicture(const LevelData& level, const PictureOptions& options,
                             const std::filesystem::path& outFile) {
  const long long w = static_cast<long long>(level.mTileMapWidth) * K::TILE_SIZE * options.scale;
  const long long h = static_cast<long long>(level.mTileMapHeight) * K::TILE_SIZE * options.scale;
  // Computed in 64 bits and checked before the surface is made; the casts of w and h to int below
  // depend on this limit.
  if (w * h > PictureOptions::kMaxPixels) {
    return "the picture would be " + std::to_string(w) + " x " + std::to_string(h) +
           " pixels, more than " + std::to_string(PictureOptions::kMaxPixels) + "; lower --scale";
  }
  std::string error;
  const std::optional<TileDataConfig> table = ReadTileTable(options.assetsRoot, error);
  if (!table) return error;

  const int stripH = StripHeight(w, h, K::TILE_SIZE * options.scale);
  engine::OwnedSurface picture(SDL_CreateRGBSurfaceWithFormat(
      0, static_cast<int>(w), static_cast<int>(h), 24, SDL_PIXELFORMAT_RGB24));
  if (picture == nullptr) return std::string("cannot make the picture: ") + SDL_GetError();

  engine::EngineConfig config;
  config.headless = true;
  config.audio = false;
  config.assetsRoot = options.assetsRoot;
  config.windowWidthPx = static_cast<int>(w);
  config.windowHeightPx = stripH;
  engine::Engine engine(config);
  engine::Scene& scene = engine.scene();
  engine::SceneObject& camera = AddStripCamera(scene, w, stripH, options.scale);
  PlaceStripCamera(camera, level, options.scale, stripH, 0);
  auto& canvas = scene.CreateObject("TileCanvas").AddComponent<KoloCanvas>();
  canvas.SetTileDataConfig(*table);

  // The copy serves the canvas and the session; `level` stays as it was read and is what the marks
  // are taken from.
  LevelData record = level;  // the game moves the spike records in place
  ViewTemplateReader templates(scene, engine.resources());
  InputLatch latch;
  {
    // The session lives only inside this block, so it is gone before `templates`, `latch` and
    // `record`, which it or its views were given.
    GameSession session(latch, [&]() -> std::unique_ptr<IViewService> {
      return std::make_unique<SceneViewService>(scene, templates);
    });
    canvas.LoadMap(record);
    session.StartGame(&record, nullptr);
    engine.RunFrames(1);  // the views' Start callbacks
    for (int k = 0; static_cast<long long>(k) * stripH < h; ++k) {
      PlaceStripCamera(camera, level, options.scale, stripH, k);
      const engine::OwnedSurface strip = engine.ReadFrame(error);
      if (strip == nullptr) return error;
      // Copies the pixels as they are; with blending, a strip's alpha would mix with the blank
      // picture.
      SDL_SetSurfaceBlendMode(strip.get(), SDL_BLENDMODE_NONE);
      // The last strip may be shorter: for a height of 4200 and strips of 1740, k runs 0 to 2 and
      // the last copies 4200 - 3480 = 720 rows.
      const int rows = static_cast<int>(std::min<long long>(stripH, h - 1ll * k * stripH));
      SDL_Rect from{0, 0, static_cast<int>(w), rows};
      SDL_Rect to{0, k * stripH, static_cast<int>(w), rows};
      if (SDL_BlitSurface(strip.get(), &from, picture.get(), &to) != 0) {
        return std::string("cannot copy a strip of the picture: ") + SDL_GetError();
      }
    }
  }
  std::vector<PixelRect> spikes;
  const std::vector<PixelRect> start = Marks(level, options.scale, spikes);
  // Marked on the joined picture, so an outline that crosses a strip border is drawn in one go.
  MarkPicture(picture.get(), options.scale, start, spikes);
  const std::optional<std::string> png = engine::EncodePng(picture.get(), error);
  // Encoding and writing report through the same `error`, so one test below covers both.
  if (png) error = WriteOutputFile(outFile, *png);
  if (!error.empty())
    return "cannot write " + QuoteForLine(outFile.string(), kMaxQuotedPathBytes) + ": " + error;
  return "";
}

}  // namespace kolo::level
