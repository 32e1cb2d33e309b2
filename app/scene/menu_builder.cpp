/*
 * Builds the menu seen through the bezel's window and the two panels that open over it. BuildMenu
 * returns its parts with the panel fields still null; BuildMenuPanels fills those in the struct it
 * is given. Taps on entries go to MenuSelections and taps on panels to MenuScreen, so the code
 * here wires callbacks and leaves the decisions to them. The menu view and both panels are left
 * inactive until something shows them.
 */
#include "menu_builder.hpp"

#include <array>

#include "engine/button.hpp"
#include "flow/high_score_view.hpp"
#include "flow/menu_screen.hpp"
#include "flow/menu_selection.hpp"
#include "flow/menu_selections.hpp"
#include "handset_layout.hpp"
#include "i18n/translations.hpp"
#include "menu_entry_layout.hpp"
#include "presentation/kolo_menu_animation.hpp"
#include "tutorial_builder.hpp"

namespace kolo::app {

namespace {

using engine::Color;
constexpr Color kLcd = Color::FromBytes(214, 226, 186);
constexpr Color kLcdBand = Color::FromBytes(202, 216, 170);
constexpr Color kInk = Color::FromBytes(40, 56, 36);
constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Captions are stored untranslated; BuildEntry looks them up with Tr, in the language in force at
// that moment.
struct EntryLook {
  const char* name;
  const char* caption;
  Color selected;
};

// clang-format off
const std::array<EntryLook, 4> kEntries{{
    {"Continue",   TrLater("Continue"),   Color::FromBytes(44, 116, 56)},
    {"New Game",   TrLater("New game"),   Color::FromBytes(40, 84, 160)},
    {"High Score", TrLater("High score"), Color::FromBytes(176, 96, 24)},
    {"Tutorial",   TrLater("Tutorial"),   Color::FromBytes(112, 60, 148)},
}};
// clang-format on

constexpr float kEntryTop = 27.0f;
constexpr float kEntryStep = 17.0f;
constexpr int kBands = 72;
constexpr float kBandPx = 12.0f;

/// Faint bands, tall enough that the window always shows some while the menu animation
/// moves them hundreds of pixels up and back.
void BuildBackdrop(const UiBuilder& ui, engine::SceneObject& menu) {
  engine::SceneObject& strip = ui.Element("Backdrop", menu, 0, -16, 132, kBands * kBandPx);
  // Steps by two, so 36 of the 72 bands are painted and the menu's own colour shows between them.
  // The whole strip is 72 * 12 = 864 pixels tall.
  for (int i = 0; i < kBands; i += 2)
    ui.Paint(ui.Element("Band", strip, 0, i * kBandPx, 132, kBandPx), kLcdBand);
  strip.AddComponent<KoloMenuAnimation>();
}

MenuSelection& BuildEntry(const UiBuilder& ui, engine::SceneObject& menu, const EntryLook& look,
                          int row, MenuSelections& selections) {
  // Row 2 (High Score) lands at 27 + 2 * 17 = 61; at 15 pixels tall it leaves two free before the
  // next row.
  engine::SceneObject& entry =
      ui.Element(look.name, menu, 14, kEntryTop + row * kEntryStep, 104, 15);
  // Painted clear but catching the pointer, so an unselected entry can be tapped across its whole
  // area and not just on its letters.
  engine::Image& bar = ui.Paint(entry, kClear, true);
  engine::Text& text = ui.Label(ui.Fill("Label", entry), std::string(Tr(look.caption)), 9, kInk);
  auto& selection = entry.AddComponent<MenuSelection>();
  selection.Setup(&bar, &text, look.selected, kWhite, kClear, kInk);
  auto& tap = entry.AddComponent<engine::Button>();
  // Holds both by reference, so the list and the entry must live as long as this button.
  tap.onClick.Add([&selections, &entry] { selections.QuickSelect(&entry); });
  return selection;
}

}  // namespace

MenuParts BuildMenu(const UiBuilder& ui, engine::SceneObject& backLayer, MenuScreen& menuScreen) {
  using G = HandsetGeometry;
  MenuParts parts;
  engine::SceneObject& menu =
      ui.Element("Menu View", backLayer, G::kScreen.x, G::kScreen.y, G::kScreen.w, G::kScreen.h);
  ui.Paint(menu, kLcd);
  BuildBackdrop(ui, menu);
  ui.Picture(ui.Element("Logo", menu, 36, 4, 60, 20), "Sprites/UI/logo");
  auto& selections = menu.AddComponent<MenuSelections>();
  std::array<MenuSelection*, 4> entries{};
  std::array<engine::SceneObject*, 4> objects{};
  for (int i = 0; i < 4; ++i) {
    entries[i] = &BuildEntry(ui, menu, kEntries[i], i, selections);
    objects[i] = &entries[i]->object();
  }
  // Takes the same top and step that BuildEntry used, so both agree on where the full stack sits.
  menu.AddComponent<MenuEntryLayout>().Wire(objects, kEntryTop, kEntryStep);
  // Comes after the loop because it needs all four entries, while the component itself had to
  // exist earlier for their tap callbacks. The entries are passed by position, so reordering
  // kEntries also changes which one fills which slot.
  selections.Wire(entries[0], entries[1], entries[2], entries[3], &menuScreen,
                  ui.resources().LoadClip("Sounds/menu_tap"));
  menu.SetActive(false);
  parts.menuView = &menu;
  parts.selections = &selections;
  return parts;
}

}  // namespace kolo::app

namespace kolo::app {

namespace {

constexpr Color kPanelInk = Color::FromBytes(20, 20, 36);
constexpr Color kPanelPaper = Color::FromBytes(240, 236, 216);

/// A framed panel over the screen, inside it (the bezel's speaker and light stay in
/// sight); a tap anywhere on it closes it. Its paper holds a title band, the content
/// (PanelContent) and a hint line along the foot.
engine::SceneObject& BuildPanel(const UiBuilder& ui, engine::SceneObject& handset, const char* name,
                                const char* title, MenuScreen& menuScreen) {
  using G = HandsetGeometry;
  using P = PanelGeometry;
  engine::SceneObject& panel =
      ui.Element(name, handset, G::kScreen.x, G::kScreen.y, G::kScreen.w, G::kScreen.h);
  // The ink covers the whole panel and catches the taps; the paper, one pixel in on each side,
  // leaves it visible as a frame.
  ui.Paint(panel, kPanelInk, true);
  engine::SceneObject& paper = ui.Element("Paper", panel, 1, 1, G::kScreen.w - 2, G::kScreen.h - 2);
  ui.Paint(paper, kPanelPaper);
  ui.Label(ui.Element("Title", paper, 0, 0, P::kContent.w + 6, P::kContent.y - 1),
           std::string(Tr(title)), 8, kPanelInk);
  // Aligned left to keep the right half of this line free, where BuildTutorialPages puts its page
  // hint.
  ui.Label(ui.Element("Hint", paper, P::kContent.x, P::kHintY, P::kContent.w, P::kHintH),
           std::string(Tr("Back or Select closes")), 5, kPanelInk, engine::Text::Align::Left);
  auto& tap = panel.AddComponent<engine::Button>();
  // Closing goes through the screen's back handling instead of hiding the panel here. The screen
  // is held by reference and must outlive the panel.
  tap.onClick.Add([&menuScreen] { menuScreen.HandleBackInput(); });
  panel.SetActive(false);
  return panel;
}

}  // namespace

void BuildMenuPanels(const UiBuilder& ui, engine::SceneObject& handset, MenuScreen& menuScreen,
                     HighScoreManager& highScores, MenuParts& parts) {
  engine::SceneObject& scores =
      BuildPanel(ui, handset, "High Score Panel", TrLater("High scores"), menuScreen);
  // The name is the link to BuildPanel: if it changes there, this lookup and the tutorial's below
  // must change too.
  engine::SceneObject& paper = *scores.FindChild("Paper");
  const engine::RectF c = PanelGeometry::kContent;
  // Starts 18 pixels in, at x 21, and is 124 - 18 = 106 wide, so its right edge still meets the
  // content's.
  engine::SceneObject& table = ui.Element("Table", paper, c.x + 18, c.y, c.w - 18, c.h);
  engine::Text& text = ui.Label(table, "", 6, kPanelInk, engine::Text::Align::Left);
  scores.AddComponent<HighScoreView>(&highScores, &text);
  parts.highScorePanel = &scores;

  engine::SceneObject& tutorial =
      BuildPanel(ui, handset, "Tutorial Panel", TrLater("How to play"), menuScreen);
  parts.tutorialPanel = &tutorial;
  parts.tutorialPages = &BuildTutorialPages(ui, *tutorial.FindChild("Paper"));
}

}  // namespace kolo::app
