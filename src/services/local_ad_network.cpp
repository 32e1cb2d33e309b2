#include "services/local_ad_network.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/button.hpp"
#include "engine/engine.hpp"
#include "engine/image.hpp"
#include "engine/rect_transform.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/text.hpp"
#include "i18n/translations.hpp"
#include "services/nine_slice_frame.hpp"

namespace kolo {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

// Above every canvas of the game, so a card covers the keypad's clicks too.
constexpr int kCardSortOrder = 1000;

// Short enough for one line of the banner at kBannerFitWidthPx (the handset at twice its
// size), in every language: the banner test draws each tip of each catalogue.
// TRANSLATORS: the tips run along a banner one line long: keep each as short as the English.
constexpr std::array<const char*, 8> kTips = {
    TrLater("Tip: collect every ring and the exit opens."),
    TrLater("Tip: touch a crystal: you come back there."),
    TrLater("Tip: a big ball floats, a small one sinks."),
    TrLater("Tip: inflators grow, deflators shrink the ball."),
    TrLater("Tip: a heart gives one more life, up to five."),
    TrLater("Tip: the bar shows how long a bonus lasts."),
    TrLater("Tip: Back saves; Continue picks up again."),
    TrLater("Tip: watch a moving spike's path first."),
};

const Color kPanelColour = Color::FromBytes(24, 40, 32, 240);
const Color kTextColour = Color::FromBytes(214, 232, 196);
const Color kBannerColour = Color::FromBytes(16, 24, 20, 230);
constexpr int kBannerFontPx = 12;
// The card's letters as they suit the card of the handset at twice its size (kCardFitPx).
constexpr Vec2 kCardFitPx{264.0f, 166.0f};
constexpr int kTitleFontPx = 20;
constexpr int kBodyFontPx = 15;
constexpr int kCountdownFontPx = 16;
constexpr int kSmallestCardFontPx = 5;
// The countdown bar's thickness on that card.
constexpr float kBarFitPx = 4.0f;
constexpr int kBannerFitWidthPx = 304;
// The strip's height those letters suit (LocalAdSettings' default).
constexpr float kBannerFitHeightPx = 22.0f;
// How much larger than over the handset at twice its size a card's edges and letters grow.
constexpr float kMostGrowth = 4.0f;
// On the cream middle of the card frame.
const Color kFramedInk = Color::FromBytes(20, 20, 36);
const Color kFramedBar = Color::FromBytes(242, 140, 30);
constexpr std::string_view kTagSprite = "Sprites/UI/ad_tag";

engine::Text& AddText(SceneObject& parent, std::string name, Vec2 anchorMin, Vec2 anchorMax,
                      int sizePx, Color ink = kTextColour) {
  SceneObject& object = parent.scene().CreateObject(std::move(name), &parent);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.anchorMin(anchorMin);
  rect.anchorMax(anchorMax);
  rect.sizeDelta({-8.0f, 0.0f});
  auto& text = object.AddComponent<engine::Text>();
  text.color(ink);
  text.fontSizePx(sizePx);
  text.wrap(true);
  return text;
}

std::string TextOf(const engine::Text* text) {
  return text != nullptr ? text->text() : std::string();
}

}  // namespace

LocalAdNetwork::LocalAdNetwork(const LocalAdNetwork& other)
    : Cloneable(other), IAdNetwork(), _settings(other._settings) {}

void LocalAdNetwork::Initialize() {
  if (IsInitialized()) return;
  _canvas = &scene().CreateObject("Ad Canvas", &object());
  _canvas->AddComponent<engine::Canvas>().sortOrder(kCardSortOrder);
  BuildCard();
  BuildBanner();
}

void LocalAdNetwork::BuildCard() {
  _cardPanel = &scene().CreateObject("Ad Card", _canvas);
  auto& rect = _cardPanel->AddComponent<engine::RectTransform>();
  rect.anchorMin(_settings.cardAnchorMin);
  rect.anchorMax(_settings.cardAnchorMax);
  rect.sizeDelta({0.0f, 0.0f});
  // The panel's own image only catches pointer events; the frame, or a tint, shows.
  auto& backing = _cardPanel->AddComponent<engine::Image>();
  backing.color(kPanelColour);
  // The frame's pieces live in a holder that stays the card's first child, so a frame
  // rebuilt for a new window size is still drawn under the texts.
  _frame = &scene().CreateObject("Frame", _cardPanel);
  auto& frameRect = _frame->AddComponent<engine::RectTransform>();
  frameRect.anchorMin({0.0f, 0.0f});
  frameRect.anchorMax({1.0f, 1.0f});
  frameRect.sizeDelta({0.0f, 0.0f});
  // The texts and the bar sit inside the frame's border; the "AD" mark sits on the
  // border itself, so the two can never cover each other.
  _content = &scene().CreateObject("Content", _cardPanel);
  auto& contentRect = _content->AddComponent<engine::RectTransform>();
  contentRect.anchorMin({0.0f, 0.0f});
  contentRect.anchorMax({1.0f, 1.0f});
  _tag = nullptr;
  AddTag();
  RefreshFrame();
  if (_framed) backing.color(Color{0.0f, 0.0f, 0.0f, 0.0f});
  const Color ink = _framed ? kFramedInk : kTextColour;
  _title = &AddText(*_content, "Title", {0.0f, 0.74f}, {1.0f, 1.0f}, kTitleFontPx, ink);
  _body = &AddText(*_content, "Body", {0.0f, 0.32f}, {1.0f, 0.74f}, kBodyFontPx, ink);
  _countdown =
      &AddText(*_content, "Countdown", {0.0f, 0.12f}, {1.0f, 0.32f}, kCountdownFontPx, ink);
  // A mouse or a finger skips too: the countdown line is the skip button.
  auto& skip = _countdown->object().AddComponent<engine::Button>();
  skip.onClick.Add([this] {
    if (_card == Card::Rewarded) HandleBack();
  });
  // The countdown as a bar too, emptying from the right.
  SceneObject& bar = scene().CreateObject("Progress", _content);
  auto& barRect = bar.AddComponent<engine::RectTransform>();
  barRect.anchorMin({0.1f, 0.05f});
  barRect.anchorMax({0.9f, 0.05f});
  barRect.pivot({0.5f, 0.0f});
  barRect.sizeDelta({0.0f, kBarFitPx});
  _progress = &bar.AddComponent<engine::Image>();
  _progress->color(_framed ? kFramedBar : kTextColour);
  _progress->raycastTarget(false);
  ScaleTexts();  // the letters and the bar for the card's size
  _cardPanel->SetActive(false);
}

void LocalAdNetwork::RefreshFrame() {
  int windowW = 0;
  int windowH = 0;
  engine().WindowSize(windowW, windowH);
  const Vec2 span = _settings.cardAnchorMax - _settings.cardAnchorMin;
  const Vec2 sizePx{span.x * static_cast<float>(windowW), span.y * static_cast<float>(windowH)};
  if (sizePx == _frameSizePx) return;
  _frameSizePx = sizePx;
  // The card looks as it does over the handset at twice its size, whatever its size: a
  // smaller one gets thinner edges and smaller letters, in proportion, and a larger one
  // (over the large screen of a wide window) thicker and larger ones, up to kMostGrowth.
  const float fit = std::min(sizePx.x / kCardFitPx.x, sizePx.y / kCardFitPx.y);
  _textScale = std::clamp(fit, 0.0f, kMostGrowth);
  _pixelScale = std::clamp(static_cast<int>(fit * kCardPixelScale + 0.01f), 1,
                           static_cast<int>(kCardPixelScale * kMostGrowth));
  // The edges are tiled for one size: a resized window needs them cut again.
  for (SceneObject* piece : std::vector<SceneObject*>(_frame->children()))
    scene().Destroy(*piece);
  _framed = BuildNineSliceFrame(*_frame, kCardSprite, kCardBorderPx, _pixelScale, sizePx);
  const int borderPx = _framed ? kCardBorderPx * _pixelScale : 0;
  const auto border = static_cast<float>(borderPx);
  _content->GetComponent<engine::RectTransform>()->sizeDelta({-2.0f * border, -2.0f * border});
  PlaceTag(borderPx);
  ScaleTexts();
  Paint();
}

void LocalAdNetwork::Paint() {
  // Dark ink on the frame's cream, light ink on the plain panel.
  const Color clear{0.0f, 0.0f, 0.0f, 0.0f};
  _cardPanel->GetComponent<engine::Image>()->color(_framed ? clear : kPanelColour);
  const Color ink = _framed ? kFramedInk : kTextColour;
  for (engine::Text* text : {_title, _body, _countdown})
    if (text != nullptr) text->color(ink);
  if (_progress != nullptr) _progress->color(_framed ? kFramedBar : kTextColour);
}

void LocalAdNetwork::ScaleTexts() {
  const auto sized = [this](engine::Text* text, int basePx) {
    const int px = static_cast<int>(std::lround(static_cast<float>(basePx) * _textScale));
    if (text != nullptr) text->fontSizePx(std::max(kSmallestCardFontPx, px));
  };
  sized(_title, kTitleFontPx);
  sized(_body, kBodyFontPx);
  sized(_countdown, kCountdownFontPx);
  // The bar under the countdown grows with its letters, in whole pixels.
  if (_progress != nullptr) {
    const float bar = std::max(1.0f, std::round(kBarFitPx * _textScale));
    _progress->object().GetComponent<engine::RectTransform>()->sizeDelta({0.0f, bar});
  }
}

void LocalAdNetwork::AddTag() {
  std::optional<engine::Sprite> tag = engine().resources().LoadSprite(kTagSprite);
  if (!tag || tag->rect.h <= 0) return;
  _tagSprite = {static_cast<float>(tag->rect.w), static_cast<float>(tag->rect.h)};
  _tag = &scene().CreateObject("Tag", _cardPanel);
  _tag->AddComponent<engine::RectTransform>().pivot({0.0f, 1.0f});
  auto& image = _tag->AddComponent<engine::Image>();
  image.sprite(tag);
  image.raycastTarget(false);
}

void LocalAdNetwork::PlaceTag(int borderPx) {
  if (_tag == nullptr) return;
  _tag->SetActive(_framed);
  // On the frame's top border, just right of its corner: as large as the border holds,
  // in whole pixels.
  const auto tagH = static_cast<int>(_tagSprite.y);
  const int scale = std::clamp(borderPx / tagH, 1, static_cast<int>(kCardPixelScale * kMostGrowth));
  const float w = _tagSprite.x * static_cast<float>(scale);
  const float h = _tagSprite.y * static_cast<float>(scale);
  const auto border = static_cast<float>(borderPx);
  const float drop = std::floor((border - h) / 2.0f);
  _tag->GetComponent<engine::RectTransform>()->SetAnchored({0.0f, 1.0f}, {border, -drop}, {w, h});
}

void LocalAdNetwork::BuildBanner() {
  _banner = &scene().CreateObject("Ad Banner", _canvas);
  auto& rect = _banner->AddComponent<engine::RectTransform>();
  rect.anchorMin({0.0f, 0.0f});
  rect.anchorMax({1.0f, 0.0f});
  rect.pivot({0.5f, 0.0f});
  rect.sizeDelta({0.0f, _settings.bannerHeightPx});
  auto& strip = _banner->AddComponent<engine::Image>();
  strip.color(kBannerColour);
  // The strip lets clicks through: it is a line of text, not a control.
  strip.raycastTarget(false);
  _bannerLine = &AddText(*_banner, "Tip", {0.0f, 0.0f}, {1.0f, 1.0f}, kBannerFontPx);
  _bannerLine->wrap(false);
  _banner->SetActive(false);
}

bool LocalAdNetwork::IsInterstitialLoaded(std::string_view) const {
  return _settings.enabled && _card == Card::None;
}

bool LocalAdNetwork::IsRewardedLoaded(std::string_view) const {
  return _settings.enabled && _card == Card::None;
}

void LocalAdNetwork::ShowInterstitial(std::string_view placement) {
  if (!IsInterstitialLoaded(placement)) return;
  OpenCard(Card::Interstitial, placement);
  _title->text(
      std::string(placement == kGameOverPlacement ? Tr("Game over") : Tr("Between levels")));
  std::string_view tip = Tr(kTips[_cardTipIndex++ % kTips.size()]);
  // The same tip on the card and on the banner under it reads as a mistake.
  if (_bannerOn && _bannerLine->text() == tip) tip = Tr(kTips[_cardTipIndex++ % kTips.size()]);
  _body->text(std::string(tip));
  _countdown->text("");
  _progress->enabled(false);
  _cardSecondsLeft = _settings.interstitialSeconds;
}

void LocalAdNetwork::ShowRewarded(std::string_view placement) {
  if (!_settings.enabled) {
    // Nothing can be shown: say so at once rather than leave the caller waiting forever.
    onRewardedSkipped.Raise(std::string(kNetworkName), std::string(placement));
    return;
  }
  // A card already up gives way: the newest request owns the one card, with a fresh
  // countdown, so one request never ends in two answers.
  OpenCard(Card::Rewarded, placement);
  _title->text(std::string(Tr("A second chance")));
  _body->text(
      std::string(Tr("Watch this card to the end and the ball comes back with three lives.")));
  _cardSecondsLeft = _settings.rewardSeconds;
  _countdownShown = -1;
  _progress->enabled(true);
  ShowCountdown();
}

void LocalAdNetwork::ShowBanner(std::string_view) {
  if (!_settings.enabled || _bannerOn) return;
  Initialize();
  _bannerOn = true;
  _banner->SetActive(true);
  NextBannerTip();
  FitBannerLine();
}

bool LocalAdNetwork::HandleBack() {
  const Card card = _card;
  if (card == Card::None) return false;
  CloseCard();
  if (card == Card::Rewarded) {
    onRewardedSkipped.Raise(std::string(kNetworkName), _placement);
  }
  return true;
}

void LocalAdNetwork::bannerHeight(float px) {
  _settings.bannerHeightPx = px;
  if (_banner == nullptr) return;
  _banner->GetComponent<engine::RectTransform>()->sizeDelta({0.0f, px});
  FitBannerLine();
}

void LocalAdNetwork::cardArea(engine::RectF anchors) {
  _settings.cardAnchorMin = {anchors.x, anchors.y};
  _settings.cardAnchorMax = {anchors.x + anchors.w, anchors.y + anchors.h};
  if (_cardPanel == nullptr) return;
  auto* rect = _cardPanel->GetComponent<engine::RectTransform>();
  rect->anchorMin(_settings.cardAnchorMin);
  rect->anchorMax(_settings.cardAnchorMax);
  // A card on screen is cut again for its new size at once.
  if (_card != Card::None) RefreshFrame();
}

int LocalAdNetwork::rewardSecondsLeft() const {
  if (_card != Card::Rewarded) return 0;
  return static_cast<int>(std::ceil(_cardSecondsLeft));
}

std::string LocalAdNetwork::cardTitleText() const {
  return TextOf(_title);
}
std::string LocalAdNetwork::cardBodyText() const {
  return TextOf(_body);
}
std::string LocalAdNetwork::countdownText() const {
  return TextOf(_countdown);
}
std::string LocalAdNetwork::bannerText() const {
  return TextOf(_bannerLine);
}

void LocalAdNetwork::Update(float frameSeconds) {
  if (_bannerOn) {
    _bannerSecondsLeft -= frameSeconds;
    if (_bannerSecondsLeft <= 0.0f) NextBannerTip();
    FitBannerLine();
  }
  if (_card == Card::None) return;
  RefreshFrame();
  _cardSecondsLeft -= frameSeconds;
  if (_cardSecondsLeft > 0.0f) {
    if (_card == Card::Rewarded) ShowCountdown();
    return;
  }
  const Card finished = _card;
  CloseCard();
  if (finished == Card::Rewarded) {
    onRewardedCompleted.Raise(std::string(kNetworkName), _placement);
  }
}

void LocalAdNetwork::OnDestroy() {
  // The canvas is a child of this object and goes with it.
  _canvas = nullptr;
  _card = Card::None;
  _bannerOn = false;
}

void LocalAdNetwork::OpenCard(Card card, std::string_view placement) {
  Initialize();
  RefreshFrame();
  _card = card;
  _placement = std::string(placement);
  _cardPanel->SetActive(true);
}

void LocalAdNetwork::CloseCard() {
  _card = Card::None;
  _cardSecondsLeft = 0.0f;
  if (_cardPanel != nullptr) _cardPanel->SetActive(false);
}

void LocalAdNetwork::ShowCountdown() {
  const int seconds = rewardSecondsLeft();
  if (seconds != _countdownShown) {
    _countdownShown = seconds;
    // TRANSLATORS: {0} is the number of seconds left before the reward.
    _countdown->text(Fill(TrPlural("Reward in {0}   Back: skip", "Reward in {0}   Back: skip",
                                   static_cast<std::uint64_t>(seconds)),
                          seconds));
  }
  const float total = _settings.rewardSeconds > 0.0f ? _settings.rewardSeconds : 1.0f;
  _progress->fillAmount(_cardSecondsLeft / total);
}

void LocalAdNetwork::FitBannerLine() {
  // The tips are written to fit kBannerFitWidthPx at kBannerFontPx; a narrower window
  // (the handset at its own size) gets smaller letters rather than a clipped line, and a
  // taller strip larger ones, in proportion.
  if (_bannerLine == nullptr) return;
  int windowW = 0;
  int windowH = 0;
  engine().WindowSize(windowW, windowH);
  const int tallest = std::max(
      1,
      static_cast<int>(std::lround(kBannerFontPx * _settings.bannerHeightPx / kBannerFitHeightPx)));
  const int size = std::clamp(windowW * kBannerFontPx / kBannerFitWidthPx, 1, tallest);
  _bannerLine->fontSizePx(size);
}

void LocalAdNetwork::NextBannerTip() {
  _bannerLine->text(std::string(Tr(kTips[_tipIndex++ % kTips.size()])));
  _bannerSecondsLeft = _settings.bannerTipSeconds;
}

}  // namespace kolo
