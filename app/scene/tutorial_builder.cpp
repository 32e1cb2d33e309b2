#include "tutorial_builder.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/font_library.hpp"
#include "engine/input_bindings.hpp"
#include "engine/scene.hpp"
#include "flow/paged_panel.hpp"
#include "i18n/translations.hpp"
#include "menu_builder.hpp"

namespace kolo::app {

namespace {

constexpr engine::Color kInk = engine::Color::FromBytes(20, 20, 36);
constexpr engine::Color kSky = engine::Color::FromBytes(176, 224, 240);
constexpr engine::Color kWater = engine::Color::FromBytes(16, 96, 176);

// One line of a tile page. An empty sprite path marks water, which is drawn as a plain coloured
// square.
struct TileLine {
  const char* sprite;
  const char* text;
};

// TRANSLATORS: the first page of the tutorial, a line each; the page wraps a line that is
// too long, so keep each short. The keys' names are those of the handset (Up, Back) with
// the keyboard's in brackets.
constexpr const char* kControls = TrLater(
    "Left / Right (4 / 6): roll\n"
    "Up (2): jump; in water, swim up\n"
    "Take every ring: the exit opens.\n"
    "Roll into the open exit to win.\n"
    "Back (Esc): save and go to the menu\n"
    "Sound key (M): sound on / off\n"
    "- and =: volume down / up\n"
    "Up / Down: turn these pages");

// Five a page: each line has room for two rows of words beside its picture.
// clang-format off
const std::array<TileLine, 5> kWalls{{
    {"Sprites/Tiles/bricks_red_normal",  TrLater("Brick: a wall; the ball bounces a little")},
    {"Sprites/Tiles/bricks_blue_rubber", TrLater("Rubber: bounces the ball up high")},
    {"Sprites/Tiles/tri_bot_right",      TrLater("Slope: the ball rolls along it")},
    {"Sprites/Tiles/spikes_upward",      TrLater("Spikes: pop the ball, a life lost")},
    {"Sprites/Views/move_spike",         TrLater("Moving spike: keep out of its way")},
}};
const std::array<TileLine, 5> kChanges{{
    {"",                                 TrLater("Water: the small ball sinks, the big floats")},
    {"Sprites/Tiles/hoop_active_vert_top_left_small", TrLater("Ring: roll through to take it")},
    {"Sprites/Tiles/inflator",          TrLater("Inflator: the ball grows big")},
    {"Sprites/Tiles/deflator",          TrLater("Deflator: the ball shrinks small")},
    {"Sprites/Tiles/gravity",           TrLater("Gravity: for a while the ball falls up")},
}};
const std::array<TileLine, 5> kBonuses{{
    {"Sprites/Tiles/jump",              TrLater("Jump: for a while it jumps higher")},
    {"Sprites/Tiles/speed",             TrLater("Speed: for a while it rolls faster")},
    {"Sprites/Views/life_pickup",       TrLater("Heart: one life more")},
    {"Sprites/Views/revival_normal",    TrLater("Crystal: you come back here")},
    {"Sprites/Views/exit_frame",        TrLater("Exit: opens when all rings are taken")},
}};
// clang-format on

engine::SceneObject& Page(const UiBuilder& ui, engine::SceneObject& paper, const char* name) {
  const engine::RectF c = PanelGeometry::kContent;
  return ui.Element(name, paper, c.x, c.y, c.w, c.h);
}

template <std::size_t N>
engine::SceneObject& TilePage(const UiBuilder& ui, engine::SceneObject& paper, const char* name,
                              const std::array<TileLine, N>& lines) {
  engine::SceneObject& page = Page(ui, paper, name);
  const float step = std::floor(PanelGeometry::kContent.h / N);
  for (std::size_t i = 0; i < N; ++i) {
    const float y = i * step;
    engine::SceneObject& icon = ui.Element("Icon", page, 0, y + (step - 12.0f) / 2.0f, 12, 12);
    const bool water = *lines[i].sprite == '\0';
    ui.Paint(icon, water ? kWater : kSky);
    // Pictures larger than a tile are shown at the tile's size.
    if (!water) ui.Picture(ui.Fill("Picture", icon), lines[i].sprite);
    ui.Label(ui.Element("Line", page, 15, y, PanelGeometry::kContent.w - 15, step),
             std::string(Tr(lines[i].text)), 6, kInk, engine::Text::Align::Left)
        .wrap(true);
  }
  return page;
}

/// Whether `text`, a Text of `sizePx` wrapped in a box of PanelGeometry::kContent, stays
/// inside the box at each scale a window gives the panel (from 1 up to where the letters'
/// rounding no longer changes how they wrap).
bool FitsThePage(engine::FontLibrary& fonts, const std::string& text, int sizePx) {
  constexpr int kLargestScale = 8;
  const engine::RectF c = PanelGeometry::kContent;
  for (int scale = 1; scale <= kLargestScale; ++scale) {
    const int wrapPx = static_cast<int>(std::lround(c.w * scale));
    if (fonts.WrappedHeightPx(text, sizePx * scale, wrapPx) > std::lround(c.h * scale))
      return false;
  }
  return true;
}

/// The keys and pad buttons in force: the built-in ones, then the player's own from
/// controls.json, as many of those as the page holds and then how many more there are.
std::string BindingsText(const engine::InputBindings& bindings, engine::FontLibrary& fonts,
                         int sizePx) {
  // TRANSLATORS: the gamepad's buttons keep their own names (A, B, Start, Back).
  std::string text(
      Tr("Gamepad: d-pad or stick to move,\n"
         "A / Start select, B back, Back sound\n"
         "F11 or Alt+Enter: full screen\n"
         "L: the other layout (handset or wide)\n"));
  const std::vector<std::string> own = bindings.Describe();
  if (own.empty()) return text + std::string(Tr("Your keys: none set (controls.json)\n"));
  text += Tr("Your keys (controls.json):\n");
  for (std::size_t listed = own.size();; --listed) {
    std::string page = text;
    for (std::size_t i = 0; i < listed; ++i)
      page += "  " + own[i] + "\n";
    const std::size_t left = own.size() - listed;
    // TRANSLATORS: the last line of the player's own keys when the page holds no more;
    // {0} is how many lines of them are left off.
    if (left > 0)
      page += "  " + Fill(TrPlural("... and {0} more", "... and {0} more", left), left) + "\n";
    if (listed == 0 || FitsThePage(fonts, page, sizePx)) return page;
  }
}

}  // namespace

PagedPanel& BuildTutorialPages(const UiBuilder& ui, engine::SceneObject& paper) {
  engine::SceneObject& controls = Page(ui, paper, "Controls");
  engine::Text& text =
      ui.Label(controls, std::string(Tr(kControls)), 6, kInk, engine::Text::Align::Left);
  text.wrap(true);
  engine::SceneObject& walls = TilePage(ui, paper, "Tiles", kWalls);
  engine::SceneObject& changes = TilePage(ui, paper, "Water and changes", kChanges);
  engine::SceneObject& bonuses = TilePage(ui, paper, "Bonuses", kBonuses);
  engine::SceneObject& keys = Page(ui, paper, "Keys");
  engine::Engine& engine = paper.scene().engine();
  constexpr int kKeysSizePx = 6;
  ui.Label(keys, BindingsText(engine.bindings(), engine.fonts(), kKeysSizePx), kKeysSizePx, kInk,
           engine::Text::Align::Left)
      .wrap(true);
  const engine::RectF c = PanelGeometry::kContent;
  ui.Label(ui.Element("Pages", paper, c.x + c.w / 2, PanelGeometry::kHintY, c.w / 2,
                      PanelGeometry::kHintH),
           std::string(Tr("Up/Down: more")), 5, kInk, engine::Text::Align::Right);
  auto& pages = paper.AddComponent<PagedPanel>();
  pages.Wire({&controls, &keys, &walls, &changes, &bonuses});
  return pages;
}

}  // namespace kolo::app
