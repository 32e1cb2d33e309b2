// Every text the player reads, in every language the game ships and in English, at every
// scale of both layouts: each text's letters, as drawn, stay inside its own box, the box
// inside the window, and no two texts' letters touch. The letters of a text are found in
// the pixels: the frame drawn with the text and without it differ exactly where it is.
// The font draws every letter each catalogue uses.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/font_library.hpp"
#include "engine/image.hpp"
#include "engine/input_bindings.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/text.hpp"
#include "flow/game_controller.hpp"
#include "flow/paged_panel.hpp"
#include "handset_fixture.hpp"
#include "handset_layout.hpp"
#include "i18n/mo_bytes.hpp"
#include "i18n/translations.hpp"
#include "language_font.hpp"
#include "pause_caption.hpp"
#include "presentation/game_overlay.hpp"
#include "presentation/simple_selection_popup_controller.hpp"
#include "replay_player.hpp"
#include "services/ads_manager.hpp"
#include "services/local_ad_network.hpp"
#include "store/regular_file.hpp"
#include "volume_indicator.hpp"

namespace kolo::test {
namespace {

struct Language {
  std::string name;  ///< "en" for the game's own words
  std::shared_ptr<const i18n::Catalogue> catalogue;
};

/// English and every catalogue compiled from po/: one for each po/<language>.po.
std::vector<Language> EveryLanguage() {
  std::vector<Language> languages{{"en", nullptr}};
  for (const auto& entry : std::filesystem::directory_iterator(KOLO_PO_DIR)) {
    if (entry.path().extension() != ".po") continue;
    const std::string name = entry.path().stem().string();
    const auto file = std::filesystem::path(KOLO_LOCALE_DIR) / name / "LC_MESSAGES" / "kolo.mo";
    FileText read = ReadRegularFile(file);
    EXPECT_EQ(read.status, FileText::Status::Read) << file << " was not built";
    std::string error;
    std::optional<i18n::Catalogue> catalogue = i18n::Catalogue::Read(std::move(read.text), error);
    EXPECT_TRUE(catalogue) << file << ": " << error;
    if (catalogue)
      languages.push_back({name, std::make_shared<const i18n::Catalogue>(std::move(*catalogue))});
  }
  std::sort(languages.begin(), languages.end(),
            [](const Language& a, const Language& b) { return a.name < b.name; });
  return languages;
}

/// The catalogue of one language in use while it lives; English after.
class Speaking {
 public:
  explicit Speaking(const Language& language) { i18n::UseCatalogue(language.catalogue); }
  ~Speaking() { i18n::UseCatalogue(nullptr); }
  Speaking(const Speaking&) = delete;
  Speaking& operator=(const Speaking&) = delete;
};

struct Box {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  ///< window pixels from the top-left, inclusive
  bool empty() const { return x1 < x0; }
  bool Overlaps(const Box& o) const {
    return !empty() && !o.empty() && x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1;
  }
};

std::string Describe(const Box& b) {
  return std::to_string(b.x0) + "," + std::to_string(b.y0) + " to " + std::to_string(b.x1) + "," +
         std::to_string(b.y1);
}

/// Where the pixels of two frames differ inside `within`.
Box Difference(const SDL_Surface& a, const SDL_Surface& b, const Box& within) {
  Box box{a.w, a.h, -1, -1};
  for (int y = std::max(0, within.y0); y <= std::min(a.h - 1, within.y1); ++y) {
    const auto* rowA = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(a.pixels) + y * a.pitch);
    const auto* rowB = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(b.pixels) + y * b.pitch);
    for (int x = std::max(0, within.x0); x <= std::min(a.w - 1, within.x1); ++x) {
      if (rowA[x] == rowB[x]) continue;
      box.x0 = std::min(box.x0, x);
      box.x1 = std::max(box.x1, x);
      box.y0 = std::min(box.y0, y);
      box.y1 = std::max(box.y1, y);
    }
  }
  return box;
}

/// Checks the texts on screen, each text with its words, size and place once per handset.
class FitCheck {
 public:
  /// `prefix` starts the names of the pictures (see Now).
  FitCheck(Handset& h, std::string prefix) : _h(h), _prefix(std::move(prefix)) {}

  /// Checks every text shown under `roots` (and the keypad, the display and the banner,
  /// which show throughout), then that no two of them touch. `where` names the moment.
  void Now(const std::string& where, const std::vector<const engine::SceneObject*>& roots) {
    SCOPED_TRACE(where);
    std::vector<engine::Text*> shown;
    bool underRoots = false;
    std::vector<engine::Text*> texts;
    _h.engine().scene().FindComponents(texts);
    for (engine::Text* text : texts) {
      if (!text->enabled() || text->text().empty()) continue;
      const bool under = std::any_of(roots.begin(), roots.end(), [text](const auto* root) {
        for (const engine::SceneObject* up = &text->object(); up != nullptr; up = up->parent())
          if (up == root) return true;
        return false;
      });
      if (under || Always(*text)) shown.push_back(text);
      underRoots = underRoots || under;
    }
    EXPECT_TRUE(roots.empty() || underRoots) << "no text of the moment is shown";
    std::vector<Placed> fresh;
    for (engine::Text* text : shown) {
      Placed placed = Place(*text);
      if (_seen.find(placed.key) == _seen.end()) fresh.push_back(std::move(placed));
    }
    if (!fresh.empty()) {
      std::string error;
      engine::OwnedSurface with = _h.engine().ReadFrame(error);
      ASSERT_NE(with, nullptr) << error;
      // Placed again now that the frame has drawn their letters as they stand.
      for (Placed& placed : fresh)
        placed = Place(*placed.text);
      Measure(fresh, *with);
    }
    std::vector<std::pair<engine::Text*, Box>> letters;
    for (engine::Text* text : shown) {
      const Box& ink = _seen.at(Place(*text).key);
      if (!ink.empty()) letters.emplace_back(text, ink);
    }
    for (std::size_t i = 0; i < letters.size(); ++i) {
      for (std::size_t j = i + 1; j < letters.size(); ++j) {
        EXPECT_FALSE(letters[i].second.Overlaps(letters[j].second))
            << "\"" << letters[i].first->text() << "\" at " << Describe(letters[i].second)
            << " touches \"" << letters[j].first->text() << "\" at " << Describe(letters[j].second);
      }
    }
    // KOLO_TEST_SHOTS=<folder>: each moment as a picture, to look at.
    _h.Shot(_prefix + std::to_string(++_moments) + " " + where);
  }

  int textsChecked() const { return static_cast<int>(_seen.size()); }

 private:
  using Key = std::tuple<std::uint64_t, std::string, int, int, int, int, int>;

  /// A text on screen: its box, and where its letters can be (its drawn texture, placed
  /// as the user interface places it, with a pixel to spare for rounding).
  struct Placed {
    engine::Text* text = nullptr;
    Box own;
    Box drawn;
    Key key;
    /// Whether the box is a coloured one: an image on the text's element or on a parent
    /// the element fills.
    bool painted = false;
    /// Window pixels to one of the handset's own pixels where the text is.
    int pixel = 1;
  };

  /// The keypad, the display and the banner.
  static bool Always(const engine::Text& text) {
    for (const engine::SceneObject* up = &text.object(); up != nullptr; up = up->parent()) {
      if (up->name() == "Keypad" || up->name() == "Display" || up->name() == "Ad Banner")
        return true;
    }
    return false;
  }

  Placed Place(engine::Text& text) const {
    const engine::RectF r = text.object().GetComponent<engine::RectTransform>()->screenRect();
    int windowW = 0;
    int windowH = 0;
    _h.engine().WindowSize(windowW, windowH);
    Placed placed;
    placed.text = &text;
    // In window pixels from the top-left, as the drawing rounds them.
    placed.own = {static_cast<int>(std::lround(r.x)),
                  windowH - static_cast<int>(std::lround(r.y + r.h)),
                  static_cast<int>(std::lround(r.x + r.w)) - 1,
                  windowH - static_cast<int>(std::lround(r.y)) - 1};
    const float w = static_cast<float>(text.drawnWidthPx());
    const float h = static_cast<float>(text.drawnHeightPx());
    float x = r.x;
    if (text.alignment() == engine::Text::Align::Center) x = r.x + (r.w - w) * 0.5f;
    if (text.alignment() == engine::Text::Align::Right) x = r.x + r.w - w;
    const float top = windowH - (r.y + r.h) + (r.h - h) * 0.5f;
    placed.drawn = {static_cast<int>(std::floor(x)) - 1, static_cast<int>(std::floor(top)) - 1,
                    static_cast<int>(std::ceil(x + w)) + 1,
                    static_cast<int>(std::ceil(top + h)) + 1};
    placed.key = {text.object().id(), text.text(),   placed.own.x0,    placed.own.y0,
                  placed.own.x1,      placed.own.y1, text.fontSizePx()};
    float scale = 1.0f;
    for (const engine::SceneObject* up = &text.object(); up != nullptr; up = up->parent()) {
      if (const auto* canvas = up->GetComponent<engine::Canvas>()) {
        scale *= canvas->scaleFactor();
        break;
      }
      if (const auto* box = up->GetComponent<engine::RectTransform>()) scale *= box->scale();
    }
    placed.pixel = std::max(1, static_cast<int>(scale));
    for (const engine::SceneObject* up = &text.object(); up != nullptr; up = up->parent()) {
      const auto* image = up->GetComponent<engine::Image>();
      const auto* box = up->GetComponent<engine::RectTransform>();
      if (box == nullptr || box->screenRect().w != r.w || box->screenRect().h != r.h) break;
      if (image != nullptr && image->enabled() && image->color().a > 0.5f) placed.painted = true;
    }
    return placed;
  }

  /// Finds the letters of each of `texts` in the frame `with` and checks them: the texts
  /// are hidden a few at a time, those whose drawings lie apart together, and each one's
  /// letters are where hiding it changed the frame.
  void Measure(std::vector<Placed> texts, const SDL_Surface& with) {
    while (!texts.empty()) {
      std::vector<Placed> apart;
      std::vector<Placed> later;
      for (Placed& placed : texts) {
        const bool clear = std::none_of(apart.begin(), apart.end(), [&placed](const Placed& p) {
          return p.drawn.Overlaps(placed.drawn);
        });
        (clear ? apart : later).push_back(std::move(placed));
      }
      for (Placed& placed : apart)
        placed.text->enabled(false);
      std::string error;
      engine::OwnedSurface without = _h.engine().ReadFrame(error);
      for (Placed& placed : apart)
        placed.text->enabled(true);
      ASSERT_NE(without, nullptr) << error;
      for (const Placed& placed : apart)
        Check(placed, Difference(with, *without, placed.drawn));
      texts = std::move(later);
    }
  }

  void Check(const Placed& placed, const Box& ink) {
    _seen.emplace(placed.key, ink);
    const engine::Text& text = *placed.text;
    const Box& own = placed.own;
    const std::string words = "\"" + text.text() + "\" (" + text.object().name() + ")";
    EXPECT_FALSE(ink.empty()) << words << " is not to be seen";
    if (ink.empty()) return;
    // On a painted box (a key, a button, a band) the letters keep one of the handset's
    // pixels clear of its sides, or they read as cut; on paper a smoothed accent or
    // descender may touch a window pixel above or below the box.
    const int side = placed.painted ? placed.pixel : 0;
    const int above = placed.painted ? 0 : 1;
    EXPECT_TRUE(ink.x0 >= own.x0 + side && ink.x1 <= own.x1 - side && ink.y0 >= own.y0 - above &&
                ink.y1 <= own.y1 + above)
        << words << " reaches " << Describe(ink) << " out of its box " << Describe(own)
        << (placed.painted ? " (painted)" : "");
    int windowW = 0;
    int windowH = 0;
    _h.engine().WindowSize(windowW, windowH);
    EXPECT_TRUE(own.x0 >= 0 && own.y0 >= 0 && own.x1 < windowW && own.y1 < windowH)
        << words << "'s box " << Describe(own) << " leaves the window";
  }

  Handset& _h;
  std::string _prefix;
  std::map<Key, Box> _seen;
  int _moments = 0;
};

struct Window {
  app::Arrangement arrangement;
  int scale;
  /// A screen's size, larger than the layout's own (0: the layout's own size), where the
  /// banner grows into the room left under the layout, and its tips' letters with it.
  int w = 0;
  int h = 0;
};

std::string Named(const Window& w) {
  std::string name = std::string(w.arrangement == app::Arrangement::Wide ? "wide" : "handset") +
                     " at " + std::to_string(w.scale);
  if (w.w != 0) name += " in " + std::to_string(w.w) + "x" + std::to_string(w.h);
  return name;
}

/// Lets `seconds` of game time pass in as few frames as the engine takes.
void Seconds(Handset& h, float seconds) {
  constexpr float kLongestFrame = engine::Engine::kMaxFrameSeconds;
  for (float left = seconds; left > 0.0f; left -= kLongestFrame)
    h.engine().RunFrame(std::min(left, kLongestFrame));
}

/// Shows the game's every text in turn: the menu, the panels, the captions, the pop-ups,
/// the cards, the banner's tips, the volume band and the pause, checking each.
void ShowEverything(Handset& h, FitCheck& check) {
  app::Handset& parts = h.parts();
  GameController& controller = *parts.controller;
  h.Frames(2);
  // A saved game, so the menu offers Continue too.
  controller.SaveData(KoloSaveData{3, 1200, std::nullopt});
  controller.ChangeToMenuScreen();
  h.Frames(2);
  check.Now("the menu", {parts.menuView});

  h.Tap(SDL_SCANCODE_UP);  // Tutorial
  h.Tap(SDL_SCANCODE_RETURN);
  PagedPanel& pages = *parts.tutorialPages;
  int seen = 0;
  do {
    h.Frames(1);
    check.Now("tutorial page " + std::to_string(pages.page() + 1), {parts.tutorialPanel});
    h.Tap(SDL_SCANCODE_DOWN);
  } while (pages.page() != 0 && ++seen < 10);
  h.Tap(SDL_SCANCODE_ESCAPE);
  controller.TestAddHighScores();
  h.Tap(SDL_SCANCODE_UP);
  h.Tap(SDL_SCANCODE_RETURN);
  h.Frames(1);
  check.Now("the high scores", {parts.highScorePanel});
  h.Tap(SDL_SCANCODE_ESCAPE);

  // The sound band, muted and not.
  for (const SDL_Scancode key : {SDL_SCANCODE_M, SDL_SCANCODE_M}) {
    h.Tap(key);
    h.Frames(1);
    check.Now("the volume band", {parts.volumeIndicator->label()->object().parent()});
  }
  Seconds(h, 2.0f);  // the band gone again

  const engine::SceneObject* caption =
      parts.overlay != nullptr ? &parts.overlay->object() : nullptr;
  AdsManager& ads = *AdsManager::Existing();
  const engine::SceneObject* cards = ads.localNetwork()->object().FindChild("Ad Canvas");
  controller.LoadLevel(11, nullptr, 0.0f);
  h.Frames(2);
  check.Now("the level's caption", {caption});
  // Level 11 passed with a score the full table does not take, then with one it does.
  for (const int score : {10, 900000}) {
    controller.OnGameStarted();
    controller.GamePassed(score);
    h.Frames(2);
    check.Now("the clear pop-up", {caption, parts.clearPopup});
    controller.LoadLevel(11, nullptr, 0.0f);
    h.Frames(2);
  }
  // A level passed: the card between levels.
  controller.LoadLevel(1, nullptr, 0.0f);
  h.Frames(2);
  controller.OnGameStarted();
  controller.GamePassed(100);
  h.Frames(1);
  check.Now("the card between levels", {cards});
  while (ads.IsShowingAd())
    h.Frames(1);
  // Lost, then revived after the whole rewarded card, each second of its countdown.
  controller.OnGameStarted();
  controller.GameOver(100);
  h.Frames(1);
  // The question is a copy of its template, shown in the game view.
  ASSERT_TRUE(controller.ReviveQuestionShown());
  check.Now("the revive question", {parts.gameView});
  controller.AnswerReviveQuestion(true);
  h.Frames(1);
  while (ads.IsShowingAd()) {
    check.Now("the rewarded card", {cards});
    Seconds(h, 1.0f);
  }
  h.Frames(1);
  check.Now("revived", {caption});
  // Lost again, no revive: the last card.
  controller.OnGameStarted();
  controller.GameOver(100);
  h.Frames(1);
  controller.AnswerReviveQuestion(false);
  h.Frames(1);
  check.Now("the game over card", {cards});
  // Every tip on a card of its own.
  for (int tip = 0; tip < 10; ++tip) {
    ads.HandleBack();
    ads.ShowInterstitialAds();
    h.Frames(1);
    check.Now("a tip's card", {cards});
  }
  ads.HandleBack();
  // The replay's end, and the pause.
  if (parts.overlay != nullptr)
    parts.overlay->Show(std::string(Tr(app::ReplayPlayer::kOverText)), 1);
  h.Frames(1);
  check.Now("the replay's end", {caption});
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&focus);
  h.Frames(1);
  check.Now("paused", {parts.pauseCaption->caption()});
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&focus);
  // The banner's tips, each in turn (they change every few seconds).
  for (int second = 0; second < 9 * 8; ++second) {
    Seconds(h, 1.0f);
    check.Now("the banner", {});
  }
}

void PrintTo(const Window& window, std::ostream* out) {
  *out << Named(window);
}

// The scales a player's window can give each layout, from the smallest up to where the
// letters' rounding no longer changes how they fit, and the ones the README shows; then a
// common screen in each layout, where the banner grows into the room under the layout
// (33 and 50 pixels against 22; a 3840 x 2160 screen is 1920 x 1080 twice over, and its
// letters too large for their rounding to matter).
const Window kWindows[] = {
    {app::Arrangement::Handset, 1},
    {app::Arrangement::Handset, 2},
    {app::Arrangement::Handset, 3},
    {app::Arrangement::Handset, 4},
    {app::Arrangement::Wide, 2},
    {app::Arrangement::Wide, 3},
    {app::Arrangement::Wide, 4},
    {app::Arrangement::Wide, 5},
    {app::Arrangement::Wide, 8},
    {app::Arrangement::Wide, 8, 1920, 1080},
    {app::Arrangement::Wide, 4, 960, 540},  // too low for the keypad at 2: at 1
    {app::Arrangement::Handset, 5, 1080, 1920},
};

class TranslationFit : public testing::TestWithParam<Window> {};

TEST_P(TranslationFit, EveryTextOfEveryLanguageFitsItsBox) {
  const Window window = GetParam();
  const std::vector<Language> languages = EveryLanguage();
  ASSERT_GE(languages.size(), 3u) << "English and at least two catalogues";
  for (const Language& language : languages) {
    SCOPED_TRACE(language.name);
    Speaking speaking(language);
    TempFolder data;
    int w = window.w;
    int h = window.h;
    if (w == 0) app::HandsetGeometry::WindowSizeFor(window.arrangement, window.scale, w, h);
    Handset handset(data.path(), {.windowW = w,
                                  .windowH = h,
                                  .layout = window.arrangement == app::Arrangement::Wide
                                                ? app::LayoutChoice::Wide
                                                : app::LayoutChoice::Handset});
    handset.Frames(2);
    ASSERT_EQ(handset.parts().layout->arrangement(), window.arrangement);
    ASSERT_EQ(handset.parts().layout->scale(), window.scale);
    std::string prefix = language.name + " " + Named(window) + " ";
    std::replace(prefix.begin(), prefix.end(), ' ', '_');
    FitCheck check(handset, prefix);
    ShowEverything(handset, check);
    // The menu's, the panels', the captions', the cards', the tips' and the keys' words.
    EXPECT_GT(check.textsChecked(), 80);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryScaleOfBothLayouts, TranslationFit, testing::ValuesIn(kWindows),
                         [](const testing::TestParamInfo<Window>& param) {
                           std::string name = Named(param.param);
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// The keys page lists the player's own keys from controls.json: with as many as the file
// can bind it stays inside its panel (what does not fit is counted on the last line);
// with a few it lists them all, as it always did.
struct OwnKeys {
  const char* name;
  const char* controls;
  bool all;  ///< every line of the player's keys is listed, else the last is left off
};

const OwnKeys kOwnKeys[] = {
    {"a few", R"({"keyboard": {"up": "W"}, "pad": {"select": "x"}})", true},
    {"readme", R"({"keyboard": {"up": "W", "left": "A", "down": "S", "right": "D",
                                "select": ["Space", "Keypad Enter"], "back": "Tab"},
                   "pad": {"select": "x", "back": "y", "setting": "leftshoulder"}})",
     false},
    {"every action four keys and four buttons",
     R"({"keyboard": {"up": ["W", "I", "Keypad 8", "PageUp"],
                      "down": ["S", "K", "Keypad 2", "PageDown"],
                      "left": ["A", "J", "Keypad 4", "Home"],
                      "right": ["D", "O", "Keypad 6", "End"],
                      "select": ["Space", "Keypad Enter", "Left Shift", "Right Shift"],
                      "back": ["Tab", "Delete", "Left Ctrl", "Right Ctrl"],
                      "setting": ["F1", "F2", "F3", "F4"], "exit": ["F5", "F6", "F7", "F8"]},
         "pad": {"up": ["dpup", "x", "y", "leftstick"], "down": ["dpdown", "rightstick"],
                 "left": ["dpleft", "leftshoulder"], "right": ["dpright", "rightshoulder"],
                 "select": ["a", "start", "guide", "misc1"], "back": ["b", "back", "paddle1"],
                 "setting": ["paddle2", "paddle3"], "exit": ["paddle4", "touchpad"]}})",
     false},
};

class OwnKeysFit : public testing::TestWithParam<Window> {};

TEST_P(OwnKeysFit, TheKeysPageStaysInItsPanel) {
  const Window window = GetParam();
  for (const OwnKeys& keys : kOwnKeys) {
    for (const Language& language : EveryLanguage()) {
      SCOPED_TRACE(std::string(keys.name) + ", " + language.name);
      Speaking speaking(language);
      TempFolder data;
      int w = window.w;
      int h = window.h;
      if (w == 0) app::HandsetGeometry::WindowSizeFor(window.arrangement, window.scale, w, h);
      Handset handset(
          data.path(),
          {.windowW = w,
           .windowH = h,
           .layout = window.arrangement == app::Arrangement::Wide ? app::LayoutChoice::Wide
                                                                  : app::LayoutChoice::Handset},
          keys.controls);
      handset.Frames(2);
      std::string prefix = language.name + " " + Named(window) + " " + keys.name + " ";
      std::replace(prefix.begin(), prefix.end(), ' ', '_');
      FitCheck check(handset, prefix);
      app::Handset& parts = handset.parts();
      handset.Tap(SDL_SCANCODE_UP);  // Tutorial
      handset.Tap(SDL_SCANCODE_RETURN);
      handset.Tap(SDL_SCANCODE_DOWN);  // the keys page
      handset.Frames(1);
      const engine::SceneObject* page = parts.tutorialPanel->FindChild("Paper")->FindChild("Keys");
      ASSERT_NE(page, nullptr);
      ASSERT_TRUE(page->activeSelf());
      check.Now("the keys page", {parts.tutorialPanel});
      const std::string shown = page->GetComponent<engine::Text>()->text();
      const std::vector<std::string> own = handset.engine().bindings().Describe();
      std::size_t listed = 0;
      while (listed < own.size() && shown.find("  " + own[listed] + "\n") != std::string::npos)
        ++listed;
      if (keys.all) {
        EXPECT_EQ(listed, own.size()) << shown;
        continue;
      }
      // The lines left off are counted in one last line.
      ASSERT_LT(listed, own.size()) << shown;
      const std::size_t left = own.size() - listed;
      std::string more(TrPlural("... and {0} more", "... and {0} more", left));
      const std::size_t at = more.find("{0}");
      ASSERT_NE(at, std::string::npos) << more;
      more.replace(at, 3, std::to_string(left));
      EXPECT_TRUE(shown.ends_with("\n  " + more + "\n")) << shown;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryScaleOfBothLayouts, OwnKeysFit, testing::ValuesIn(kWindows),
                         [](const testing::TestParamInfo<Window>& param) {
                           std::string name = Named(param.param);
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

TEST(TranslationFont, DrawsEveryLetterOfEveryCatalogue) {
  TempFolder data;
  Handset handset(data.path(), {});
  engine::FontLibrary& font = handset.engine().fonts();
  ASSERT_FALSE(font.file().empty());
  for (const Language& language : EveryLanguage()) {
    if (!language.catalogue) continue;
    SCOPED_TRACE(language.name);
    for (const i18n::Catalogue::Entry& entry : language.catalogue->Entries()) {
      const std::string translation(entry.translation);
      const std::optional<char32_t> missing = font.FirstMissingLetter(translation);
      EXPECT_FALSE(missing) << font.file() << " has no U+" << std::hex
                            << static_cast<unsigned>(missing.value_or(0)) << " for \""
                            << translation << "\"";
    }
  }
}

// A font without a letter of the language: English, and a line saying why.
TEST(TranslationFont, AFontWithoutALetterOfTheLanguageLeavesTheGameInEnglish) {
  TempFolder data;
  Handset handset(data.path(), {});
  engine::FontLibrary& font = handset.engine().fonts();
  // U+E000, a letter of no language, which the font has no glyph for.
  const std::string unknown = "\xee\x80\x80";
  ASSERT_EQ(font.FirstMissingLetter("Pause" + unknown), U'\ue000');
  std::string error;
  auto catalogue = i18n::Catalogue::Read(i18n::test::MoBytes({{"Paused", "Pa" + unknown + "se"},
                                                              {"Good luck",
                                                               "Viel Gl\xc3\xbc"
                                                               "ck"}}),
                                         error);
  ASSERT_TRUE(catalogue) << error;
  i18n::UseCatalogue(std::make_shared<const i18n::Catalogue>(std::move(*catalogue)));
  const std::string note = app::SpeakOnlyWhatTheFontDraws(font);
  EXPECT_EQ(i18n::CatalogueInUse(), nullptr);
  EXPECT_NE(note.find("has no letter U+E000; the game speaks English"), std::string::npos) << note;
  EXPECT_EQ(Tr("Good luck"), "Good luck");
  // A font that draws every letter keeps the language.
  for (const Language& language : EveryLanguage()) {
    i18n::UseCatalogue(language.catalogue);
    EXPECT_EQ(app::SpeakOnlyWhatTheFontDraws(font), "") << language.name;
    EXPECT_EQ(i18n::CatalogueInUse(), language.catalogue.get());
  }
  i18n::UseCatalogue(nullptr);
}

}  // namespace
}  // namespace kolo::test
