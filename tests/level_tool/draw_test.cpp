// kolo-level draw, run as a program on a small level; the picture is read back and checked
// pixel by pixel against the game's own sprites and colours.
#ifdef KOLO_LEVEL_DRAW

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/check_report.hpp"
#include "draw/level_picture.hpp"
#include "level_drawing.hpp"
#include "support/memory_limit.hpp"
#include "tool_runner.hpp"

namespace kolo::test {
namespace {

// A colour without its alpha, compared channel by channel.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

// Lets a failed comparison print the two colours as numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

/// A PNG read into RGBA bytes.
class Png {
 public:
  // Loads a picture and converts it to one fixed layout, so At and Alpha need not care how the
  // file stores its colours. RGBA32 names the order of the bytes in memory, red first, whatever
  // the machine's byte order. A file that cannot be read throws, which fails the test instead of
  // leaving an object without a surface.
  explicit Png(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) throw std::runtime_error("cannot read " + file);
    _surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made a new surface, so the loaded one is released here and the object owns
    // only the converted one.
    SDL_FreeSurface(loaded);
  }
  ~Png() { SDL_FreeSurface(_surface); }
  // The object owns its surface; a copy would free it a second time.
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;
  int w() const { return _surface->w; }
  int h() const { return _surface->h; }
  // The caller must keep x and y inside the picture, since nothing is checked here.
  Rgb At(int x, int y) const {
    // Rows are stepped by the pitch, not by four times the width, because a surface may pad its
    // rows.
    const auto* p = static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  int Alpha(int x, int y) const {
    // Alpha is the fourth byte of a pixel.
    return static_cast<const Uint8*>(_surface->pixels)[y * _surface->pitch + x * 4 + 3];
  }

 private:
  SDL_Surface* _surface = nullptr;
};

// The name is relative to the Sprites folder and has no ending, as in Tiles/small_ball.
std::string Sprite(const std::string& name) {
  return std::string(KOLO_ASSETS_DIR) + "/Sprites/" + name + ".png";
}

using level::Cell;

// Above 1, so that errors in scaling or placing show up, and passed to the tool by Draw.
constexpr int kScale = 2;
// Output pixels per cell: 12 x 2 = 24. The checks below turn cells into picture positions with it.
constexpr int kCell = 12 * kScale;
// The expected colours are written out here, so a change of colour in the drawing code is noticed.
const Rgb kSky{176, 224, 240};
const Rgb kWater{16, 96, 176};
const Rgb kMagenta{255, 0, 255};
const Rgb kOrange{255, 140, 0};

// Start (1, 3); a still moving spike over (3, 2)-(5, 4); a ring at (7, 2); open water at
// (2, 4) and (3, 4); the exit at (8, 4).
LevelData PictureLevel() {
  LevelData level = DrawLevel(
      {"##########", "#........#", "#..MM..o.#", "#..MM..u.#", "#.......E#", "##########"}, 1, 3,
      1);
  // 64 is the water bit over base code 0, so (2, 4) and (1, 4) are wet but otherwise empty.
  SetCode(level, 2, 4, 64);
  SetCode(level, 1, 4, 64);
  // With no direction and no offset the spike stands at its rectangle's top-left corner, so its
  // place in the picture is known.
  level.MoveSpikes.push_back(Spike(3, 2, 5, 4, 0, 0, 0, 0));
  return level;
}

// Writes the small level, draws it through the program and hands back the decoded picture. Each
// test gets its own fixture object and so its own folder.
class LevelDraw : public ::testing::Test {
 protected:
  // Returns null when the tool failed. A fatal check cannot be used in a function that returns a
  // value, so each test must check the pointer before using it.
  std::unique_ptr<Png> Draw() {
    const std::string level = _folder.Write("level_1.json", FormatLevelDataConfig(PictureLevel()));
    const std::string out = _folder.PathOf("level_1.png");
    const ToolRun run = RunTool({"draw", level, "-o", out, "--scale", std::to_string(kScale)});
    EXPECT_EQ(run.exitCode, 0) << (run.err.empty() ? "" : run.err.front());
    if (run.exitCode != 0) return nullptr;
    return std::make_unique<Png>(out);
  }
  TempFolder _folder;
};

TEST_F(LevelDraw, TilesAreTheGamesOwnSpritesInPlaceAtTheScale) {
  const std::unique_ptr<Png> picture = Draw();
  ASSERT_TRUE(picture);
  // Ten by six cells of 24 pixels, so 240 x 144: the picture has no margin, and cell (0, 0) starts
  // at its corner.
  EXPECT_EQ(picture->w(), 10 * kCell);
  EXPECT_EQ(picture->h(), 6 * kCell);
  const Png brick(Sprite("Tiles/bricks_red_normal"));
  // Every brick of the top row and of the right wall is the sprite, each pixel scaled up.
  for (const Cell cell : {Cell{0, 0}, Cell{4, 0}, Cell{9, 3}, Cell{6, 5}}) {
    // Walks the sprite's 12 x 12 pixels and reads one output pixel of each 2 x 2 block, the upper
    // right one. For cell (4, 0) and u = 3 that is column 4 x 24 + 3 x 2 + 1 = 103.
    for (int v = 0; v < 12; ++v) {
      for (int u = 0; u < 12; ++u) {
        ASSERT_EQ(picture->At(cell.col * kCell + u * kScale + 1, cell.row * kCell + v * kScale),
                  brick.At(u, v))
            << "cell (" << cell.col << ", " << cell.row << ") pixel " << u << ", " << v;
      }
    }
  }
  EXPECT_EQ(picture->At(8 * kCell + 5, 1 * kCell + 5), kSky);      // an empty dry cell
  EXPECT_EQ(picture->At(2 * kCell + 12, 4 * kCell + 12), kWater);  // an empty wet cell
}

// Checks that views which are not tiles land at the right place, by comparing a few of their
// pixels with the sprites.
TEST_F(LevelDraw, EntityViewsStandWhereTheRulesPutThem) {
  const std::unique_ptr<Png> picture = Draw();
  ASSERT_TRUE(picture);
  // The ball's view at the start cell and the moving spike's at its rectangle's top-left
  // corner; their centre pixels are the sprites' (inside the marks' outlines).
  const Png ball(Sprite("Tiles/small_ball"));
  // The middle of the ball's 12-pixel box at (1, 3): 24 + 12 = 36 across and 72 + 12 = 84 down.
  EXPECT_EQ(picture->At(1 * kCell + 6 * kScale, 3 * kCell + 6 * kScale), ball.At(6, 6));
  const Png spike(Sprite("Tiles/moving_spike"));
  // Here Cell only carries a pair of pixel coordinates inside the spike's sprite, not a map cell.
  for (const Cell p : {Cell{12, 12}, Cell{6, 12}, Cell{12, 4}}) {
    // Where the sprite is not fully opaque the background shows through, so the picture's colour
    // there is not the sprite's.
    if (spike.Alpha(p.col, p.row) != 255) continue;
    // The spike starts at cell (3, 2), so its pixel (12, 12) is looked for at (72 + 24, 48 + 24) =
    // (96, 72).
    EXPECT_EQ(picture->At(3 * kCell + p.col * kScale, 2 * kCell + p.row * kScale),
              spike.At(p.col, p.row));
  }
}

TEST_F(LevelDraw, MarksTheStartBoxAndEverySpikeRectangle) {
  const std::unique_ptr<Png> picture = Draw();
  ASSERT_TRUE(picture);
  // The small ball's 12-pixel box at (1, 3): an outline one level pixel wide.
  const int sx = 1 * kCell, sy = 3 * kCell;
  // Follows the outermost output pixels of the four sides. The last row and column are at offset
  // 23, so an outline drawn one pixel outside the box would fail.
  for (int k = 0; k < kCell; ++k) {
    EXPECT_EQ(picture->At(sx + k, sy), kMagenta) << k;
    EXPECT_EQ(picture->At(sx + k, sy + kCell - 1), kMagenta) << k;
    EXPECT_EQ(picture->At(sx, sy + k), kMagenta) << k;
    EXPECT_EQ(picture->At(sx + kCell - 1, sy + k), kMagenta) << k;
  }
  // The outline is two output pixels wide at this scale, so offset 2 is the first column inside
  // it.
  EXPECT_NE(picture->At(sx + kScale, sy + kScale + 4), kMagenta);  // inside: not marked
  // The spike's rectangle (3, 2)-(5, 4): 2 x 2 cells.
  const int rx = 3 * kCell, ry = 2 * kCell, rw = 2 * kCell;
  // Two cells are 48 output pixels. The far corner (5, 4) is exclusive, so the outline ends at
  // offset 47, on the edge of cell (4, 3).
  for (int k = 0; k < rw; ++k) {
    EXPECT_EQ(picture->At(rx + k, ry), kOrange) << k;
    EXPECT_EQ(picture->At(rx + k, ry + rw - 1), kOrange) << k;
    EXPECT_EQ(picture->At(rx, ry + k), kOrange) << k;
    EXPECT_EQ(picture->At(rx + rw - 1, ry + k), kOrange) << k;
  }
  EXPECT_NE(picture->At(rx + kScale, ry + kScale), kOrange);
}

// 24 x 30 cells: at scale 8 the picture is drawn in strips nine cells high, and a moving
// spike (rows 8 and 9), a ring (rows 17 and 18) and water cross where two strips meet.
LevelData TallLevel() {
  // All rows begin as open space between two walls; the features are then set where they are
  // needed. With strips of nine rows the seams lie above rows 9, 18 and 27.
  std::vector<std::string> rows(30, "#......................#");
  rows.front() = rows.back() = std::string(24, '#');
  rows[8] = "#..MM..................#";
  rows[9] = "#..MM..................#";
  rows[17] = "#.......o.....^...#....#";
  rows[18] = "#.......u.............E#";
  rows[28] = "#...............###...E#";
  // The start is in row 27, the first row of the last strip, which is only three cells high.
  LevelData level = DrawLevel(rows, 2, 27, 1);
  // Rows 7 to 10 put the pool on both sides of the seam above row 9.
  for (int j = 7; j <= 10; ++j) {
    for (int i = 17; i <= 20; ++i)
      SetCode(level, i, j, 64);  // open water
  }
  // One tile on each side of the same seam, so a strip that is shifted or drawn twice would show.
  SetCode(level, 10, 8, 2);  // rubber
  SetCode(level, 10, 9, 2);
  SetCode(level, 21, 18, 32);  // a slope
  // Covers rows 8 and 9, so its view and its outline are both cut by the seam. It does not move,
  // so both pictures show it in the same place.
  level.MoveSpikes.push_back(Spike(3, 8, 5, 10, 0, 0, 0, 0));
  return level;
}

// Draws one level at scales 1 and 8 and compares them, so that no stored reference picture is
// needed.
TEST(LevelDrawStrips, APictureDrawnInStripsIsTheSmallPictureScaledUpPixelForPixel) {
  TempFolder folder;
  const std::string level = folder.Write("level_1.json", FormatLevelDataConfig(TallLevel()));
  const std::string small = folder.PathOf("small.png");
  const std::string large = folder.PathOf("large.png");
  ASSERT_EQ(RunTool({"draw", level, "-o", small, "--scale", "1"}).exitCode, 0);
  ASSERT_EQ(RunTool({"draw", level, "-o", large, "--scale", "8"}).exitCode, 0);
  const Png one(small);
  const Png eight(large);
  // 24 x 30 cells give 288 x 360 at scale 1 and 2304 x 2880 at scale 8. The sizes must agree
  // first, or the loop below could read outside the small picture.
  ASSERT_EQ(eight.w(), one.w() * 8);
  ASSERT_EQ(eight.h(), one.h() * 8);
  // The marks' outlines are a level pixel wide at any scale; everything else is the game's
  // own drawing, each level pixel an 8 x 8 square.
  std::size_t differing = 0;
  // Differences are counted instead of checked one by one, because a shifted strip would otherwise
  // print a message for each of millions of pixels. Output pixel (100, 50) is compared with (12,
  // 6) of the small picture.
  for (int y = 0; y < eight.h(); ++y) {
    for (int x = 0; x < eight.w(); ++x)
      differing += eight.At(x, y) == one.At(x / 8, y / 8) ? 0 : 1;
  }
  EXPECT_EQ(differing, 0u);
}

#ifndef __SANITIZE_ADDRESS__
// Not built with AddressSanitizer, whose own use of memory would count against the limit and hide
// what the drawing needs.
TEST(LevelDrawStrips, AMapOfSixHundredByFourHundredCellsIsDrawnInBoundedMemory) {
  // A brick in every seventh cell, water in a band: 7200 x 4800 output pixels. Drawn whole
  // it took 757 MB; the picture itself is 104 MB.
  std::vector<std::string> rows(400, std::string(600, '.'));
  // Besides the border, each row has a brick in every seventh column, shifted from row to row: row
  // 1 has them in columns 2, 9, 16 and so on.
  for (int j = 0; j < 400; ++j) {
    for (int i = 0; i < 600; ++i) {
      if (i == 0 || j == 0 || i == 599 || j == 399 || (i * 3 + j) % 7 == 0) rows[j][i] = '#';
    }
  }
  // The start, the exit and cells beside them are set after the pattern, so that it cannot brick
  // them up.
  rows[397][2] = '.';
  rows[398][2] = '.';
  rows[398][597] = 'E';
  rows[397][597] = 'E';
  rows[397][598] = '.';
  LevelData level = DrawLevel(rows, 2, 397, 0);
  for (int j = 201; j < 260; ++j) {
    for (int i = 1; i < 599; ++i) {
      // Only empty cells turn to water; the bricks of the pattern stay.
      if (level.GetTile(i, j) == 0) SetCode(level, i, j, 64);
    }
  }
  TempFolder folder;
  const std::filesystem::path out = folder.PathOf("big.png");
  // The limit is 256 MiB, above the size of the finished picture but far below what drawing it
  // whole took. The drawing function is called directly here, so the assets folder has to be given
  // by hand.
  const int status = RunWithMemoryLimit(256u << 20, [&level, &out] {
    level::PictureOptions options;
    options.assetsRoot = KOLO_ASSETS_DIR;
    // An empty result means that no error was reported.
    return level::DrawLevelPicture(level, options, out).empty() ? 0 : 1;
  });
  EXPECT_EQ(status, 0) << "1: drawn but not written; -1: died (out of memory)";
  EXPECT_TRUE(std::filesystem::exists(out));
}
#endif

// Each row lacks something the picture needs, from a missing argument to a level without an exit,
// and ends with status 2.
TEST(LevelDrawArguments, RefusesWhatItCannotDraw) {
  TempFolder folder;
  const std::string good = folder.Write("level_1.json", FormatLevelDataConfig(PictureLevel()));
  LevelData noExit = PictureLevel();
  SetCode(noExit, 8, 4, 0);
  const std::string refused = folder.Write("level_2.json", FormatLevelDataConfig(noExit));
  const std::string out = folder.PathOf("out.png");
  // The folder exists but is empty, so the refusal is about what it holds and not about a wrong
  // path.
  const std::string empty = folder.PathOf("no_assets");
  std::filesystem::create_directory(empty);
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"draw", good}, "kolo-level draw: no picture file given (-o OUT.png)"},
      {{"draw", "-o", out}, "kolo-level draw: no level file given"},
      {{"draw", good, "-o", out, "--scale", "9"}, "kolo-level draw: --scale wants a whole number"},
      {{"draw", good, "-o", out, "--scale", "2x"}, "kolo-level draw: --scale wants a whole number"},
      {{"draw", good, "-o", out, "--assets", empty},
       "kolo-level draw: --assets \"" + empty + "\" holds no game assets (no Level folder)"},
      {{"draw", refused, "-o", out}, "kolo-level draw: " + refused + ": no exit cell (code 9)"},
      {{"draw", good, "-o", folder.PathOf("missing/out.png")},
       "kolo-level draw: -o " + folder.PathOf("missing/out.png") + ": cannot create"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.error;
    ASSERT_FALSE(run.err.empty()) << c.error;
    // Only the beginning of the last line is compared, because a reason or an allowed range may
    // follow it.
    EXPECT_EQ(run.err.back().rfind(c.error, 0), 0u) << run.err.back();
  }
  // Most of the rows name this file as output, and a refusal must leave nothing there.
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(LevelDrawArguments, WhatTheEngineLogsGoesToStandardErrorAndNoDataFolderIsMade) {
  // The level tool keeps no data folder: a bad asset is one line on standard error, never
  // a line in the player's kolo.log nor a data folder made for it.
  TempFolder folder;
  // The level itself is sound, so what is logged below comes from the assets.
  const std::string good = folder.Write("level_1.json", FormatLevelDataConfig(PictureLevel()));
  const std::filesystem::path assets = folder.PathOf("assets");
  const std::filesystem::path shipped = KOLO_ASSETS_DIR;
  // Builds a copy of the assets in which only the tile pictures are bad. Sprites is made as a real
  // folder because its content is replaced piece by piece; the other entries can be links to the
  // shipped ones.
  std::filesystem::create_directories(assets / "Sprites");
  for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
    if (entry.path().filename() != "Sprites")
      std::filesystem::create_symlink(entry.path(), assets / entry.path().filename());
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(shipped / "Sprites")) {
    // Keeps the place below the root: shipped Sprites/Tiles/small_ball.png becomes
    // Sprites/Tiles/small_ball.png under the new folder. A folder is visited before its content,
    // so the parent exists by then.
    const std::filesystem::path mine = assets / std::filesystem::relative(entry.path(), shipped);
    if (entry.is_directory()) {
      std::filesystem::create_directories(mine);
    } else if (entry.path().parent_path().filename() == "Tiles") {
      std::filesystem::create_directory(mine);  // every tile picture a folder
    } else {
      std::filesystem::create_symlink(entry.path(), mine);
    }
  }
  // Only a name; the folder is not created here, so that its existence afterwards can be blamed on
  // the tool.
  const std::string data = folder.PathOf("data");
  // The program is run directly so that the environment variable can be set. Its standard error is
  // searched as one text here, not as a list of lines.
  const ProgramOutput run =
      RunProgram(folder, ToolPath(),
                 {"draw", good, "-o", folder.PathOf("out.png"), "--assets", assets.string()},
                 {{"KOLO_DATA_DIR", data}});
  // A tile picture that cannot be read is logged but does not make the drawing fail.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("Resources: cannot read "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("a folder, not a regular file"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(data)) << "a data folder made by the level tool";
}

// Makes the write fail in two ways and expects the same error line and an untouched old file from
// both.
TEST(LevelDrawArguments, APictureThatCannotBeWrittenWholeFailsAndTheOldFileStays) {
  TempFolder folder;
  const std::string good = folder.Write("level_1.json", FormatLevelDataConfig(PictureLevel()));
  // The old content is short and known, so a partly written picture in its place could not be
  // mistaken for it.
  const std::string out = folder.Write("out.png", "the old picture");
  for (const std::string& disk : {OnAFullDisk(256), UnderAFileSizeLimit(256)}) {
    SCOPED_TRACE(disk);
    const ToolRun run = RunTool({"draw", good, "-o", out}, 60, disk);
    EXPECT_EQ(run.exitCode, 2);
    ASSERT_EQ(run.err.size(), 1u);
    EXPECT_EQ(run.err[0], "kolo-level draw: cannot write " + out + ": write: File too large");
    // Compared inside a plain condition, so a failure does not print the bytes of a picture.
    EXPECT_TRUE(folder.Read("out.png") == "the old picture") << "the old file is kept";
  }
}

TEST(LevelDrawArguments, APictureNameOfTwoHundredAndFiftyBytesIsWritten) {
  TempFolder folder;
  const std::string good = folder.Write("level_1.json", FormatLevelDataConfig(PictureLevel()));
  // 246 letters and four for the ending make 250 bytes. Common file systems allow 255, so a
  // temporary name made by adding more than five bytes to this one would be refused although the
  // name itself is valid.
  const std::string name = std::string(246, 'p') + ".png";
  const ToolRun run = RunTool({"draw", good, "-o", folder.PathOf(name)});
  EXPECT_EQ(run.exitCode, 0) << (run.err.empty() ? "" : run.err[0]);
  ASSERT_EQ(RunTool({"draw", good, "-o", folder.PathOf("short.png")}).exitCode, 0);
  // The same level must give the same bytes, so a picture under a short name serves as the
  // reference.
  EXPECT_TRUE(folder.Read(name) == folder.Read("short.png")) << "the same picture";
}

TEST(LevelDrawArguments, RefusesAPictureFileThatIsNotARegularFileBeforeDrawing) {
  TempFolder folder;
  const std::string good = folder.Write("level_1.json", FormatLevelDataConfig(PictureLevel()));
  // Opening a pipe for writing waits until someone reads from it, and nobody does here, so the
  // kind of file must be found out before it is opened.
  const std::string pipe = folder.Fifo("pipe.png");
  const std::string directory = folder.PathOf("folder.png");
  std::filesystem::create_directory(directory);
  // Target and expected reason. The link to /dev/full is reported as a device, so links are
  // followed to what they point at.
  const std::pair<std::string, std::string> cases[] = {
      {pipe, "a pipe, not a regular file"},
      {directory, "a folder, not a regular file"},
      {"/dev/null", "a device, not a regular file"},
      {folder.Link("full.png", "/dev/full"), "a device, not a regular file"},
      {folder.PathOf("none/out.png"),
       "cannot create a temporary file beside it: No such file or directory"},
  };
  for (const auto& [target, kind] : cases) {
    const ToolRun run = RunTool({"draw", good, "-o", target}, 20);
    EXPECT_EQ(run.exitCode, 2) << target;
    // One line only: the refusal comes before anything else could be logged.
    ASSERT_EQ(run.err.size(), 1u) << target;
    EXPECT_EQ(run.err[0], "kolo-level draw: -o " + target + ": " + kind);
  }
}

// Puts a line feed into a path for each of the two options that take one and checks that the error
// stays whole.
TEST(LevelDrawArguments, PathsInItsErrorsAreEscapedSoEachErrorIsOneLine) {
  TempFolder folder;
  const std::string good = folder.Write("level_1.json", FormatLevelDataConfig(PictureLevel()));
  const std::string out = folder.PathOf("out.png");
  const struct {
    std::vector<std::string> args;
    std::string shown;  // how the error line shows the path with a line feed in it
  } cases[] = {
      {{"draw", good, "-o", folder.PathOf("missing\nfolder/out.png")}, "missing\\nfolder/out.png"},
      {{"draw", good, "-o", out, "--assets", folder.PathOf("no\nassets")},
       "no\\nassets\" holds no game assets"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.shown;
    // The engine's log line of a failed write comes before the tool's own.
    for (const std::string& line : run.err) {
      // An unescaped line feed would make the rest of the path, such as folder/out.png, a line of
      // its own, which begins with neither prefix.
      EXPECT_TRUE(line.starts_with("kolo-level draw: ") || line.starts_with("Capture: "))
          << "a torn line: " << line;
    }
    ASSERT_FALSE(run.err.empty());
    // The path must still be there in its escaped form; leaving it out would satisfy the loop
    // above.
    EXPECT_NE(run.err.back().find(c.shown), std::string::npos) << run.err.back();
  }
}

}  // namespace
}  // namespace kolo::test

#endif  // KOLO_LEVEL_DRAW
