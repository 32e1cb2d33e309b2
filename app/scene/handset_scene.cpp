#include "handset_scene.hpp"

#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/rect_transform.hpp"
#include "flow/game_controller.hpp"
#include "flow/game_entry.hpp"
#include "flow/game_screen.hpp"
#include "flow/high_score_manager.hpp"
#include "flow/input_controller.hpp"
#include "flow/keyboard_keypad.hpp"
#include "flow/menu_screen.hpp"
#include "flow/phone_buttons.hpp"
#include "flow/sound_setting_button.hpp"
#include "game_view_builder.hpp"
#include "handset_layout.hpp"
#include "keypad_builder.hpp"
#include "menu_builder.hpp"
#include "pause_caption.hpp"
#include "presentation/singleton.hpp"
#include "presentation/sound_controller.hpp"
#include "services/ads_manager.hpp"
#include "services/ads_sdk_initializer.hpp"
#include "services/analytic_manager.hpp"
#include "view_templates.hpp"
#include "volume_indicator.hpp"
#include "world/game_log.hpp"

namespace kolo::app {

namespace {

using engine::Color;
constexpr Color kBody = Color::FromBytes(52, 56, 72);
constexpr Color kStatusLcd = Color::FromBytes(28, 36, 32);
constexpr float kFar = 4000.0f;  // beyond any window edge

/// A canvas whose root element is the handset (laid out by HandsetLayout).
engine::SceneObject& HandsetCanvas(engine::Scene& scene, const char* name, int sortOrder,
                                   engine::RectTransform*& root) {
  engine::SceneObject& canvasObject = scene.CreateObject(name);
  canvasObject.AddComponent<engine::Canvas>().sortOrder(sortOrder);
  engine::SceneObject& handset = scene.CreateObject("Handset", &canvasObject);
  root = &handset.AddComponent<engine::RectTransform>();
  return handset;
}

/// The handset's face: the body colour everywhere but the bezel's window (four bands
/// reaching past the window's edges), the bezel, and the status panel of the display
/// (returned: the layout moves it with the display).
engine::SceneObject& BuildFace(const UiBuilder& ui, engine::SceneObject& handset) {
  using G = HandsetGeometry;
  const engine::RectF s = G::kScreen;
  ui.Paint(ui.Element("Body Top", handset, -kFar, -kFar, 2 * kFar, kFar + s.y), kBody);
  ui.Paint(ui.Element("Body Bottom", handset, -kFar, s.y + s.h, 2 * kFar, kFar), kBody);
  ui.Paint(ui.Element("Body Left", handset, -kFar, s.y, kFar + s.x, s.h), kBody);
  ui.Paint(ui.Element("Body Right", handset, s.x + s.w, s.y, kFar, s.h), kBody);
  ui.Picture(ui.Element("Bezel", handset, 0, 0, G::kBezel.w, G::kBezel.h), "Sprites/UI/bezel");
  // Shown in the wide arrangement only, where the display and keypad stand apart.
  ui.Picture(ui.Element("Side Panel", handset, G::kSidePanel.x, G::kSidePanel.y, G::kSidePanel.w,
                        G::kSidePanel.h),
             "Sprites/UI/side_panel");
  engine::SceneObject& status = ui.Element("Status", handset, G::kStatus.x - 1, G::kStatus.y - 1,
                                           G::kStatus.w + 2, G::kStatus.h + 2);
  ui.Paint(status, kStatusLcd);
  return status;
}

/// `screen`: where the cards go, as window fractions (over the game view).
void BuildServices(engine::Scene& scene, const HandsetOptions& options, engine::RectF screen,
                   float bannerPx) {
  // Added before anything asks for them, so they carry the options (--no-ads and
  // --no-analytics), and live for the whole run.
  AdsOptions ads;
  ads.local.enabled = options.ads;
  ads.local.cardAnchorMin = {screen.x, screen.y};
  ads.local.cardAnchorMax = {screen.x + screen.w, screen.y + screen.h};
  ads.local.bannerHeightPx = bannerPx;
  scene.CreateObject(std::string(AdsManager::kObjectName)).AddComponent<AdsManager>(ads);
  scene.CreateObject("AdsSdkInitializer").AddComponent<AdsSdkInitializer>();
  AnalyticsOptions analytics;
  analytics.enabled = options.analytics;
  analytics.folder = options.analyticsFolder;
  scene.CreateObject(std::string(AnalyticManager::kObjectName))
      .AddComponent<AnalyticManager>(analytics);
}

/// Keeps the built parts in the handset's list.
void Collect(Handset& h, const Keypad& keypad, const MenuParts& menu, const GameViewParts& view) {
  h.phoneButtons = keypad.phoneButtons;
  h.soundSetting = keypad.soundSetting;
  h.selections = menu.selections;
  h.tutorialPages = menu.tutorialPages;
  h.menuView = menu.menuView;
  h.highScorePanel = menu.highScorePanel;
  h.tutorialPanel = menu.tutorialPanel;
  h.gameView = view.gameView;
  h.overlay = view.overlay;
  h.tileCanvas = view.tileCanvas;
  h.revivePopup = view.revivePopup;
  h.clearPopup = view.clearPopup;
}

/// The references between the flow's components, as a scene editor would set them.
void WireFlow(Handset& h, PreferenceStore* store, const std::filesystem::path& assetsRoot) {
  h.keyboard->Wire(h.phoneButtons, h.controller, h.soundSetting);
  h.menuScreen->Wire(h.controller, h.phoneButtons, h.menuView, h.selections, h.highScorePanel,
                     h.tutorialPanel);
  h.menuScreen->WireTutorialPages(h.tutorialPages);
  h.gameScreen->Wire(h.phoneButtons, h.gameView, h.input, h.controller, h.entry, h.tileCanvas);
  GameController::Parts parts;
  parts.highScoreManager = h.highScores;
  parts.entry = h.entry;
  parts.menuScreen = h.menuScreen;
  parts.gameScreen = h.gameScreen;
  parts.gameOverlay = h.overlay;
  parts.gameClearPopup = h.clearPopup;
  parts.revivePopup = h.revivePopup;
  parts.store = store;
  h.controller->Wire(parts, assetsRoot);
}

}  // namespace

Handset BuildHandset(engine::Engine& engine, const HandsetOptions& options) {
  engine::Scene& scene = engine.scene();
  SetGameLog([](std::string_view line) { engine::Log::Write(line); });
  SingletonScene::Bind(&scene);
  if (SoundController* sound = SoundController::Instance()) {
    sound->store(options.store);
    sound->Init();
  }
  UiBuilder ui(scene, engine.resources());
  Handset h;
  engine::SceneObject& flow = scene.CreateObject("Game");
  // First of all the per-frame components: the keyboard must reach the keys before
  // their own per-frame update.
  h.keyboard = &flow.AddComponent<KeyboardKeypad>();
  h.input = &flow.AddComponent<InputController>();

  GameViewParts view;
  BuildWorldView(ui, view);
  engine::RectTransform* backRoot = nullptr;
  engine::SceneObject& back = HandsetCanvas(scene, "Screen Canvas", 0, backRoot);
  engine::RectTransform* faceRoot = nullptr;
  engine::SceneObject& face = HandsetCanvas(scene, "Handset Canvas", 1, faceRoot);
  engine::SceneObject& status = BuildFace(ui, face);

  h.controller = &flow.AddComponent<GameController>();
  h.menuScreen = &flow.AddComponent<MenuScreen>();
  h.gameScreen = &flow.AddComponent<GameScreen>();
  h.highScores = &flow.AddComponent<HighScoreManager>(*options.store);

  BuildGameView(ui, face, *h.controller, *h.highScores, view);
  Keypad keypad = BuildKeypad(ui, face, *options.store);
  // After the keys: a key held this frame has set its input before the step reads it.
  engine::SceneObject& running = scene.CreateObject("Game Entry");
  h.entry = &running.AddComponent<GameEntry>();
  auto& templates = running.AddComponent<ViewTemplates>();
  h.entry->Wire(h.input, [&templates] { return templates.MakeViewService(); });
  MenuParts menu = BuildMenu(ui, back, *h.menuScreen);
  BuildMenuPanels(ui, face, *h.menuScreen, *h.highScores, menu);

  Collect(h, keypad, menu, view);
  WireFlow(h, options.store, engine.resources().root());

  // Last on the face, so they are drawn over the game view and the panels.
  h.volumeIndicator = &BuildVolumeIndicator(ui, face, h.soundSetting);
  h.pauseCaption = &BuildPauseCaption(ui, face);
  h.layout = &flow.AddComponent<HandsetLayout>();
  auto rectOf = [](engine::SceneObject* object) {
    return object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
  };
  engine::SceneObject* sidePanel = face.FindChild("Side Panel");
  h.layout->Wire({{back.parent()->GetComponent<engine::Canvas>(), backRoot},
                  {face.parent()->GetComponent<engine::Canvas>(), faceRoot}},
                 view.camera,
                 {rectOf(sidePanel), rectOf(&status), rectOf(view.display), rectOf(keypad.keys)},
                 sidePanel);
  h.layout->store(options.store);
  h.layout->choice(options.layout);
  h.layout->bannerShown(options.ads);
  h.layout->Apply();
  BuildServices(scene, options, h.layout->cardViewport(), h.layout->bannerPx());
  // The cards follow the screen wherever the layout puts it, and the banner its room.
  h.layout->onCardArea([](engine::RectF card) {
    if (AdsManager* ads = AdsManager::Existing()) {
      if (LocalAdNetwork* cards = ads->localNetwork()) cards->cardArea(card);
    }
  });
  h.layout->onBannerHeight([](float px) {
    if (AdsManager* ads = AdsManager::Existing()) {
      if (LocalAdNetwork* cards = ads->localNetwork()) cards->bannerHeight(px);
    }
  });
  return h;
}

}  // namespace kolo::app
