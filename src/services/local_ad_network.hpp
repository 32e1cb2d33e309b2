#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/math_types.hpp"
#include "services/ad_network.hpp"

namespace kolo {

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

/// How the desktop's own advertising cards behave and where they sit.
struct LocalAdSettings {
  /// False (`--no-ads`): nothing is ever loaded and nothing is shown.
  bool enabled = true;
  /// The rewarded card's countdown; it pays the reward when it runs out.
  float rewardSeconds = 5.0f;
  /// How long an interstitial stays. Below the one-second wait between levels, so the
  /// card is gone before the next level is even built.
  float interstitialSeconds = 0.9f;
  /// Seconds each tip of the banner stays before the next one.
  float bannerTipSeconds = 8.0f;
  /// The cards' rectangle as anchors of the window (x right, y up, 0..1): by default
  /// over the game view at the top of the handset.
  engine::Vec2 cardAnchorMin{0.04f, 0.58f};
  engine::Vec2 cardAnchorMax{0.96f, 0.96f};
  /// Height of the banner along the bottom edge, in canvas pixels; the layout keeps
  /// this strip free.
  float bannerHeightPx = 22.0f;
};

/// The desktop advertising network: the game's own cards, drawn with the engine's user
/// interface on a canvas above everything else. Nothing leaves the machine.
///
/// - Interstitial: a card with a tip, titled "Between levels" (or "Game over" at the
///   kGameOverPlacement), closed by itself after `interstitialSeconds` of game time or
///   by the back key.
/// - Rewarded: a card with a visible countdown; when it runs out the card closes and
///   `onRewardedCompleted` is raised, when the back key (HandleBack) or the card's skip
///   button ends it first, the card closes and `onRewardedSkipped` is raised. Both are
///   raised from Update or HandleBack, on the main thread.
/// - Banner: one line of tips along the bottom edge, changing every `bannerTipSeconds`.
///
/// An ad is loaded (ready) whenever ads are enabled and no card is on screen. A
/// rewarded request while a card is up replaces that card (a fresh countdown, one answer
/// in all); with ads off it raises the skipped notification at once, so a waiting caller
/// is never left without an answer. An interstitial request while a card is up does
/// nothing.
/// The card frame is the nine-slice sprite "Sprites/UI/ad-card" (with the "AD" mark
/// "Sprites/UI/ad_tag") when the assets have it, else a plain tinted panel.
class LocalAdNetwork final : public engine::Cloneable<LocalAdNetwork>, public IAdNetwork {
 public:
  /// Name given in the notifications.
  static constexpr std::string_view kNetworkName = "local";
  /// Resource path of the card frame.
  static constexpr std::string_view kCardSprite = "Sprites/UI/ad-card";
  /// The frame's border in sprite pixels, and how many canvas pixels one of them takes.
  static constexpr int kCardBorderPx = 6;
  static constexpr int kCardPixelScale = 4;

  explicit LocalAdNetwork(LocalAdSettings settings = {}) : _settings(settings) {}
  /// A copy keeps the settings only: it builds its own canvas when first used.
  LocalAdNetwork(const LocalAdNetwork& other);

  bool IsInitialized() const override { return _canvas != nullptr; }
  /// Builds the canvas, the card and the banner (all hidden). Nothing when done before.
  void Initialize() override;

  bool IsInterstitialLoaded(std::string_view placement) const override;
  bool IsRewardedLoaded(std::string_view placement) const override;
  void ShowInterstitial(std::string_view placement) override;
  void ShowRewarded(std::string_view placement) override;
  void ShowBanner(std::string_view placement) override;
  bool HandleBack() override;
  bool IsShowingAd() const override { return _card != Card::None; }

  /// The kind of card on screen now.
  enum class Card { None, Interstitial, Rewarded };
  Card shownCard() const { return _card; }
  /// Whole seconds left on the rewarded card's countdown, as shown; 0 when none.
  int rewardSecondsLeft() const;
  /// The texts on screen (empty before Initialize).
  std::string cardTitleText() const;
  std::string cardBodyText() const;
  std::string countdownText() const;
  std::string bannerText() const;
  bool bannerShown() const { return _bannerOn; }
  /// Whether the card wears the frame sprite (false: the plain panel).
  bool framed() const { return _framed; }
  const LocalAdSettings& settings() const { return _settings; }
  /// Moves the cards' rectangle (anchors of the window, as in the settings): the layout
  /// of the game moved its screen.
  void cardArea(engine::RectF anchors);
  /// Makes the banner strip `px` window pixels tall (the layout's room for it); its letters
  /// grow in proportion, as far as the window's width lets a tip stay on one line.
  void bannerHeight(float px);

  void Update(float frameSeconds) override;
  void OnDestroy() override;

 private:
  void OpenCard(Card card, std::string_view placement);
  void CloseCard();
  void ShowCountdown();
  void NextBannerTip();
  /// Sizes the banner's letters so that a tip fits the window's width on one line.
  void FitBannerLine();
  void BuildCard();
  void BuildBanner();
  void AddTag();
  /// Puts the "AD" mark on the top border of `borderPx` (hidden while unframed).
  void PlaceTag(int borderPx);
  /// The card's letters at their sizes times the card's fit.
  void ScaleTexts();
  /// The panel's, the texts' and the bar's colours for a framed or a plain card.
  void Paint();
  /// Cuts the frame again when the card's size in window pixels has changed.
  void RefreshFrame();

  LocalAdSettings _settings;
  Card _card = Card::None;
  std::string _placement;
  float _cardSecondsLeft = 0.0f;
  float _bannerSecondsLeft = 0.0f;
  std::size_t _tipIndex = 0;
  std::size_t _cardTipIndex = 0;
  bool _bannerOn = false;
  bool _framed = false;
  /// Canvas pixels a frame pixel takes, and the letters' share of their full size, for
  /// the card's size now.
  int _pixelScale = kCardPixelScale;
  float _textScale = 1.0f;
  /// The seconds the countdown's words show (-1: none yet): they are set again only when
  /// the number changes.
  int _countdownShown = -1;
  engine::Vec2 _tagSprite{};
  engine::SceneObject* _canvas = nullptr;
  engine::SceneObject* _cardPanel = nullptr;
  engine::SceneObject* _frame = nullptr;
  /// Holds the texts and the bar inside the frame's border.
  engine::SceneObject* _content = nullptr;
  /// The "AD" mark on the frame's top border; hidden while the card goes unframed.
  engine::SceneObject* _tag = nullptr;
  engine::Vec2 _frameSizePx{-1.0f, -1.0f};
  engine::SceneObject* _banner = nullptr;
  engine::Text* _title = nullptr;
  engine::Text* _body = nullptr;
  engine::Text* _countdown = nullptr;
  engine::Text* _bannerLine = nullptr;
  engine::Image* _progress = nullptr;
};

}  // namespace kolo
