#include "services/local_ad_network.hpp"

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
#include "services/nine_slice_frame.hpp"

namespace kolo {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

// Above every canvas of the game, so a card covers the keypad's clicks too.
constexpr int kCardSortOrder = 1000;

constexpr std::array<std::string_view, 8> kTips = {
    "Tip: collect every ring and the exit opens.",
    "Tip: a revival point keeps your place when you fall.",
    "Tip: the large ball floats in water, the small one sinks.",
    "Tip: an inflator makes the ball large, a deflator small.",
    "Tip: a life pickup gives one more ball, up to five.",
    "Tip: bonuses run out; the bar shows the time left.",
    "Tip: back saves the level; Continue brings it back.",
    "Tip: spikes that move have a track: watch it first.",
};

const Color kPanelColour = Color::FromBytes(24, 40, 32, 240);
const Color kTextColour = Color::FromBytes(214, 232, 196);
const Color kBannerColour = Color::FromBytes(16, 24, 20, 230);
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
  rect.sizeDelta({-48.0f, 0.0f});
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
  RefreshFrame();
  if (_framed) backing.color(Color{0.0f, 0.0f, 0.0f, 0.0f});
  const Color ink = _framed ? kFramedInk : kTextColour;
  _title = &AddText(*_cardPanel, "Title", {0.0f, 0.72f}, {1.0f, 0.92f}, 20, ink);
  _body = &AddText(*_cardPanel, "Body", {0.0f, 0.30f}, {1.0f, 0.72f}, 15, ink);
  _countdown = &AddText(*_cardPanel, "Countdown", {0.0f, 0.16f}, {1.0f, 0.34f}, 16, ink);
  if (_framed) AddTag();
  // A mouse or a finger skips too: the countdown line is the skip button.
  auto& skip = _countdown->object().AddComponent<engine::Button>();
  skip.onClick.Add([this] {
    if (_card == Card::Rewarded) HandleBack();
  });
  // The countdown as a bar too, emptying from the right.
  SceneObject& bar = scene().CreateObject("Progress", _cardPanel);
  auto& barRect = bar.AddComponent<engine::RectTransform>();
  barRect.anchorMin({0.1f, 0.12f});
  barRect.anchorMax({0.9f, 0.12f});
  barRect.pivot({0.5f, 0.0f});
  barRect.sizeDelta({0.0f, 4.0f});
  _progress = &bar.AddComponent<engine::Image>();
  _progress->color(_framed ? kFramedBar : kTextColour);
  _progress->raycastTarget(false);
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
  // The edges are tiled for one size: a resized window needs them cut again.
  for (SceneObject* piece : std::vector<SceneObject*>(_frame->children()))
    scene().Destroy(*piece);
  _framed = BuildNineSliceFrame(*_frame, CARD_SPRITE, CARD_BORDER_PX, CARD_PIXEL_SCALE, sizePx);
}

void LocalAdNetwork::AddTag() {
  std::optional<engine::Sprite> tag = engine().resources().LoadSprite(kTagSprite);
  if (!tag) return;
  SceneObject& object = scene().CreateObject("Tag", _cardPanel);
  const float inset = static_cast<float>((CARD_BORDER_PX + 2) * CARD_PIXEL_SCALE);
  const float scale = static_cast<float>(CARD_PIXEL_SCALE);
  object.AddComponent<engine::RectTransform>().SetAnchored(
      {0.0f, 1.0f}, {inset, -inset},
      {static_cast<float>(tag->rect.w) * scale, static_cast<float>(tag->rect.h) * scale});
  object.GetComponent<engine::RectTransform>()->pivot({0.0f, 1.0f});
  auto& image = object.AddComponent<engine::Image>();
  image.sprite(tag);
  image.raycastTarget(false);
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
  _bannerLine = &AddText(*_banner, "Tip", {0.0f, 0.0f}, {1.0f, 1.0f}, 12);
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
  _title->text("Between levels");
  _body->text(std::string(kTips[_cardTipIndex++ % kTips.size()]));
  _countdown->text("");
  _progress->enabled(false);
  _cardSecondsLeft = _settings.interstitialSeconds;
}

void LocalAdNetwork::ShowRewarded(std::string_view placement) {
  if (!_settings.enabled) {
    // Nothing can be shown: say so at once rather than leave the caller waiting forever.
    onRewardedSkipped.Raise(std::string(NETWORK_NAME), std::string(placement));
    return;
  }
  // A card already up gives way: the newest request owns the one card, with a fresh
  // countdown, so one request never ends in two answers.
  OpenCard(Card::Rewarded, placement);
  _title->text("A second chance");
  _body->text("Watch this card to the end and the ball comes back with three lives.");
  _cardSecondsLeft = _settings.rewardSeconds;
  _progress->enabled(true);
  ShowCountdown();
}

void LocalAdNetwork::ShowBanner(std::string_view) {
  if (!_settings.enabled || _bannerOn) return;
  Initialize();
  _bannerOn = true;
  _banner->SetActive(true);
  NextBannerTip();
}

bool LocalAdNetwork::HandleBack() {
  const Card card = _card;
  if (card == Card::None) return false;
  CloseCard();
  if (card == Card::Rewarded) {
    onRewardedSkipped.Raise(std::string(NETWORK_NAME), _placement);
  }
  return true;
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
  }
  if (_card == Card::None) return;
  if (_framed) RefreshFrame();
  _cardSecondsLeft -= frameSeconds;
  if (_cardSecondsLeft > 0.0f) {
    if (_card == Card::Rewarded) ShowCountdown();
    return;
  }
  const Card finished = _card;
  CloseCard();
  if (finished == Card::Rewarded) {
    onRewardedCompleted.Raise(std::string(NETWORK_NAME), _placement);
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
  if (_framed) RefreshFrame();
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
  _countdown->text("Reward in " + std::to_string(rewardSecondsLeft()) + "   Back: skip");
  const float total = _settings.rewardSeconds > 0.0f ? _settings.rewardSeconds : 1.0f;
  _progress->fillAmount(_cardSecondsLeft / total);
}

void LocalAdNetwork::NextBannerTip() {
  _bannerLine->text(std::string(kTips[_tipIndex++ % kTips.size()]));
  _bannerSecondsLeft = _settings.bannerTipSeconds;
}

}  // namespace kolo
