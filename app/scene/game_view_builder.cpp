/*
 * Builds the objects of the game screen and of the world behind it, connects their components and
 * leaves pointers to them in GameViewParts. BuildWorldView makes the camera and the tile map,
 * whose tile table is read later through a callback. BuildGameView puts the status display, the
 * caption band and two cards under one view. The view and both cards end up inactive, so nothing
 * of them shows until other code activates them. Positions of nested elements count from their
 * parent, so moving a card moves its paper, text and buttons too.
 */
#include "game_view_builder.hpp"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "clear_popup_wording.hpp"
#include "engine/button.hpp"
#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "flow/game_controller.hpp"
#include "handset_layout.hpp"
#include "i18n/translations.hpp"
#include "level/tile_data_config.hpp"
#include "presentation/bonus_remain_listener.hpp"
#include "presentation/game_hud_manager.hpp"
#include "presentation/game_overlay.hpp"
#include "presentation/kolo_camera.hpp"
#include "presentation/life_remain_listener.hpp"
#include "presentation/ring_remain_listener.hpp"
#include "presentation/score_text_listener.hpp"
#include "presentation/simple_selection_popup_controller.hpp"
#include "presentation/tile_canvas.hpp"
#include "world/game_constants.hpp"

namespace kolo::app {

namespace {

using engine::Color;
constexpr Color kSky = Color::FromBytes(176, 224, 240);
constexpr Color kInk = Color::FromBytes(20, 20, 36);
constexpr Color kCaptionBand = Color::FromBytes(20, 20, 36, 200);
constexpr Color kPaper = Color::FromBytes(240, 236, 216);
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kButton = Color::FromBytes(40, 84, 160);
constexpr Color kButtonOff = Color::FromBytes(120, 120, 132);
constexpr int kLifeIcons = 5;  // the most lives a ball can hold
// Rings left beyond this show as a full row: as many as fit left of the bonus bar.
constexpr int kRingIcons = 13;

// Without the resource, or when it does not parse, the canvas keeps the table it had; only the
// parse error is logged. The parser takes text, so the loaded JSON is written out again for it.
void LoadTileTable(engine::Resources& resources, TileCanvas& canvas) {
  const nlohmann::json* json = resources.LoadJson("Config/TileDataConfig");
  if (json == nullptr) return;
  TileDataParseResult parsed = ParseTileDataConfig(json->dump(), "Config/TileDataConfig.json");
  if (!parsed.config) {
    engine::Log::Write(parsed.error);
    return;
  }
  canvas.SetTileDataConfig(*parsed.config);
}

/// Icons in a row, `step` base pixels apart, each `w` x `h`.
std::vector<engine::SceneObject*> IconRow(const UiBuilder& ui, engine::SceneObject& parent,
                                          const char* sprite, int count, float x, float y,
                                          float step, float w, float h) {
  std::vector<engine::SceneObject*> icons;
  for (int i = 0; i < count; ++i) {
    engine::SceneObject& icon = ui.Element("Icon", parent, x + i * step, y, w, h);
    ui.Picture(icon, sprite);
    // Icons start hidden, so a row is blank until its listener, which gets the pointers in
    // left-to-right order, has a number to show.
    icon.SetActive(false);
    icons.push_back(&icon);
  }
  return icons;
}

GameHUDManager& BuildDisplay(const UiBuilder& ui, engine::SceneObject& view) {
  using G = HandsetGeometry;
  engine::SceneObject& display =
      ui.Element("Display", view, G::kStatus.x, G::kStatus.y, G::kStatus.w, G::kStatus.h);
  engine::SceneObject& lives = ui.Element("Lives", display, 0, 0, 60, 9);
  auto& life = lives.AddComponent<LifeRemainListener>();
  life.items(IconRow(ui, lives, "Sprites/HUD/life_icon", kLifeIcons, 3, 1, 9, 8, 8));
  engine::SceneObject& rings = ui.Element("Rings", display, 0, 10, 100, 9);
  auto& ring = rings.AddComponent<RingRemainListener>();
  // The last of the 13 icons starts at 3 + 12 * 7 = 87 and ends at 93, one short of the bonus bar
  // at 94. A wider step or one more icon would run into the bar.
  ring.items = IconRow(ui, rings, "Sprites/HUD/ring_icon", kRingIcons, 3, 1, 7, 6, 6);
  engine::SceneObject& scoreBox = ui.Element("Score", display, 62, 0, 68, 9);
  auto& score = scoreBox.AddComponent<ScoreTextListener>();
  score.text(&ui.Label(scoreBox, "0", 8, kWhite, engine::Text::Align::Right));
  engine::SceneObject& trough = ui.Element("Bonus", display, 94, 12, 36, 4);
  ui.Picture(trough, "Sprites/HUD/bonus_bar_back");
  // The fill has the size of its trough, so a full bar covers the background exactly and a partial
  // one lets the rest show.
  engine::SceneObject& fill = ui.Element("Bonus Bar", trough, 0, 0, 36, 4);
  auto& bonus = fill.AddComponent<BonusRemainListener>();
  engine::Image& bar = ui.Picture(fill, "Sprites/HUD/bonus_bar");
  bar.fillAmount(0.0f);
  bonus.progressImage(&bar);
  // The manager sits on the view and not on Display, so hiding Display alone does not deactivate
  // the object that carries it.
  auto& hud = view.AddComponent<GameHUDManager>();
  hud.SetListeners(&life, &ring, &score, &bonus);
  return hud;
}

GameOverlay& BuildOverlay(const UiBuilder& ui, engine::SceneObject& view) {
  using G = HandsetGeometry;
  // Along the top of the screen: it names the level without hiding the ball, and stays
  // readable above the cards, which leave this band free.
  engine::SceneObject& band =
      ui.Element("Caption", view, G::kScreen.x, G::kScreen.y, G::kScreen.w, G::kCaptionBand);
  ui.Paint(band, kCaptionBand);
  auto& overlay = band.AddComponent<GameOverlay>();
  overlay.text(&ui.Label(ui.Fill("Text", band), "", 8, kWhite));
  overlay.Close();
  return overlay;
}

/// A card over the screen: ink frame, paper, a title and some lines.
engine::SceneObject& Card(const UiBuilder& ui, engine::SceneObject& view, const char* name,
                          const char* title, const char* lines) {
  using G = HandsetGeometry;
  // The card leaves 4 units free on both sides and 2 at the bottom, and starts right below the
  // caption band.
  engine::SceneObject& card =
      ui.Element(name, view, G::kScreen.x + 4, G::kScreen.y + G::kCaptionBand, G::kScreen.w - 8,
                 G::kScreen.h - G::kCaptionBand - 2);
  ui.Paint(card, kInk, true);
  // An inset of 2 on every side leaves the ink visible as a frame: the width is (w - 8) - 4 = w -
  // 12. A change to the card's size must be repeated here and in the widths of the title and body.
  engine::SceneObject& paper =
      ui.Element("Paper", card, 2, 2, G::kScreen.w - 12, G::kScreen.h - G::kCaptionBand - 6);
  ui.Paint(paper, kPaper);
  ui.Label(ui.Element("Title", paper, 0, 2, G::kScreen.w - 12, 12), std::string(Tr(title)), 9,
           kInk);
  // The body ends at 14 + 34 = 48, just above the buttons, which start at 51. Longer wording has
  // to fit this height.
  engine::Text& body = ui.Label(ui.Element("Body", paper, 4, 14, G::kScreen.w - 20, 34),
                                std::string(Tr(lines)), 6, kInk);
  body.wrap(true);
  return card;
}

// The card must come from Card, since its "Paper" child is looked up by name and used without a
// test. The untranslated caption names the object; only the label is translated.
engine::Button& CardButton(const UiBuilder& ui, engine::SceneObject& card, const char* caption,
                           float x, Color color) {
  engine::SceneObject& button = ui.Element(caption, *card.FindChild("Paper"), x, 51, 50, 14);
  ui.Paint(button, color, true);
  ui.Label(ui.Fill("Label", button), std::string(Tr(caption)), 6, kWhite);
  return button.AddComponent<engine::Button>();
}

}  // namespace

void BuildWorldView(const UiBuilder& ui, GameViewParts& parts) {
  engine::SceneObject& cameraObject = ui.scene().CreateObject("Main Camera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographicSize(4.0f);
  camera.SetTargetSize(132, 96);
  // Cells without a tile view (the exit, revival points) show the sky behind them.
  camera.backgroundColor(kSky);
  parts.camera = &camera;
  parts.koloCamera = &cameraObject.AddComponent<KoloCamera>();
  engine::SceneObject& map = ui.scene().CreateObject("Tile Map");
  // The loader set below captures nothing and reaches the resources through the canvas it is
  // given, so it does not depend on `ui` still existing when it runs.
  auto& canvas = map.AddComponent<KoloCanvas>();
  // Loaded when the first level opens: the menu shows no tile.
  canvas.SetTileTableLoader([](TileCanvas& c) { LoadTileTable(c.engine().resources(), c); });
  parts.tileCanvas = &canvas;
}

void BuildGameView(const UiBuilder& ui, engine::SceneObject& handset, GameController& controller,
                   const HighScoreManager& highScores, GameViewParts& parts) {
  engine::SceneObject& view = ui.Fill("Game View", handset);
  parts.gameView = &view;
  parts.hud = &BuildDisplay(ui, view);
  // Found by the name BuildDisplay gave it, so this has to follow that call and the two names must
  // stay equal.
  parts.display = view.FindChild("Display");
  parts.overlay = &BuildOverlay(ui, view);

  // The body starts with the kMadeIt wording as a placeholder; ClearPopupWording picks the right
  // line in the frame the card appears.
  engine::SceneObject& clear =
      Card(ui, view, "Clear Popup", TrLater("All levels cleared!"), ClearPopupWording::kMadeIt);
  // On the handset, which stays up while the pop-up comes and goes.
  handset.AddComponent<ClearPopupWording>().Wire(
      &highScores, &clear,
      clear.FindChild("Paper")->FindChild("Body")->GetComponent<engine::Text>());
  // The handler keeps a reference to the controller, which therefore has to outlive the button.
  CardButton(ui, clear, TrLater("Menu (Enter)"), 35, kButton).onClick.Add([&controller] {
    controller.ChangeToMenuScreen();
  });
  // The card is switched off itself, not just hidden with the view: otherwise opening the view
  // would show it at once, and ClearPopupWording would take that for the end of the game.
  clear.SetActive(false);
  parts.clearPopup = &clear;

  engine::SceneObject& revive = Card(ui, view, "Revive Question", TrLater("Out of lives!"),
                                     TrLater("Watch a short card to play on with three lives?"));
  // The two buttons get no handler here; they are handed to the pop-up's controller below. The
  // first ends at 7 + 50 = 57, which leaves a gap of 6 before the second at 63.
  engine::Button& yes = CardButton(ui, revive, TrLater("Watch (Enter)"), 7, kButton);
  engine::Button& no = CardButton(ui, revive, TrLater("No (N)"), 63, kButtonOff);
  // The question's wording lives in the template: the controller passes none.
  auto& popup = revive.AddComponent<SimpleSelectionPopupController>();
  popup.widgets(nullptr, nullptr, &yes, &no);
  revive.SetActive(false);
  // This part is the controller component, while clearPopup is the card object itself.
  parts.revivePopup = &popup;
  view.SetActive(false);
}

}  // namespace kolo::app
