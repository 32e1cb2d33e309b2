/*
 * Builds the in-game display and a message strip in code, as trees of scene objects. Small helpers
 * place a rectangle, give it a sprite or a plain colour, and repeat it along a row. BuildGameHud
 * lays everything out in unscaled display pixels, puts a listener on each part and hands the
 * listeners to the manager it returns. BuildGameOverlay makes a separate strip that starts hidden.
 */
#include "presentation/game_hud_builder.hpp"

#include <string>
#include <vector>

#include "engine/image.hpp"
#include "engine/rect_transform.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/text.hpp"
#include "presentation/bonus_remain_listener.hpp"
#include "presentation/game_hud_manager.hpp"
#include "presentation/game_overlay.hpp"
#include "presentation/life_remain_listener.hpp"
#include "presentation/ring_remain_listener.hpp"
#include "presentation/score_text_listener.hpp"

namespace kolo {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

constexpr Color kPanel = Color::FromBytes(24, 32, 40);
constexpr Color kLifeColour = Color::FromBytes(220, 40, 40);
constexpr Color kRingColour = Color::FromBytes(240, 200, 40);
constexpr Color kBarBack = Color::FromBytes(60, 70, 80);
constexpr Color kBarColour = Color::FromBytes(80, 220, 120);
constexpr Color kTextColour = Color::FromBytes(240, 240, 240);

// An element anchored at the parent's top-left corner, at (x, y) display pixels from it.
SceneObject& Element(SceneObject& parent, std::string name, float x, float y, float w, float h,
                     float scale) {
  SceneObject& element = parent.scene().CreateObject(std::move(name), &parent);
  auto& rect = element.AddComponent<engine::RectTransform>();
  rect.pivot({0.0f, 1.0f});
  // Offsets are measured from the parent's top-left corner with the y axis pointing up, so y is
  // negated: at scale 2 an element at (0, 12) sits 24 pixels below the top edge.
  rect.SetAnchored({0.0f, 1.0f}, {x * scale, -y * scale}, {w * scale, h * scale});
  return element;
}

engine::Image& Picture(SceneObject& element, engine::Resources& resources, const char* path,
                       Color fallback) {
  auto& image = element.AddComponent<engine::Image>();
  image.raycastTarget(false);
  // White leaves the sprite's own colours unchanged; if no sprite loads, the image stays a plain
  // rectangle in the fallback colour.
  if (auto sprite = resources.LoadSprite(path)) {
    image.sprite(sprite);
    image.color({1, 1, 1, 1});
  } else {
    image.color(fallback);
  }
  return image;
}

std::vector<SceneObject*> Icons(SceneObject& row, engine::Resources& resources, const char* path,
                                Color fallback, int count, float x, float y, float step, float size,
                                float scale) {
  std::vector<SceneObject*> icons;
  for (int i = 0; i < count; ++i) {
    // With x = 2 and a step of 10, the third icon starts at 22. The returned list keeps this
    // left-to-right order.
    SceneObject& icon = Element(row, "Icon" + std::to_string(i), x + step * static_cast<float>(i),
                                y, size, size, scale);
    Picture(icon, resources, path, fallback);
    icon.SetActive(false);
    icons.push_back(&icon);
  }
  return icons;
}

}  // namespace

GameHUDManager& BuildGameHud(SceneObject& parent, engine::Resources& resources,
                             const GameHudLayout& layout) {
  const float s = layout.scale;
  SceneObject& hud = parent.scene().CreateObject("GameHUD", &parent);
  auto& rect = hud.AddComponent<engine::RectTransform>();
  rect.anchorMin({0, 0});
  rect.anchorMax({1, 1});
  rect.sizeDelta({0, 0});
  auto& panel = hud.AddComponent<engine::Image>();
  panel.color(kPanel);
  panel.raycastTarget(false);

  SceneObject& lives = Element(hud, "Lives", 0, 0, 60, 12, s);
  auto& life = lives.AddComponent<LifeRemainListener>();
  // Five icons of size 8 at a step of 10 end at x = 50, clear of the bonus bar at 56; a sixth
  // would reach 60 and overlap it.
  life.items(Icons(lives, resources, "Sprites/HUD/life_icon", kLifeColour, layout.lifeIcons, 2, 2,
                   10, 8, s));

  SceneObject& rings = Element(hud, "Rings", 0, 12, 132, 12, s);
  auto& ring = rings.AddComponent<RingRemainListener>();
  ring.items = Icons(rings, resources, "Sprites/HUD/ring_icon", kRingColour, layout.ringIcons, 2, 3,
                     6, 5, s);

  SceneObject& barBack = Element(hud, "BonusBar", 56, 4, 36, 4, s);
  Picture(barBack, resources, "Sprites/HUD/bonus_bar_back", kBarBack);
  // The fill covers its parent exactly, so the back shows wherever the bar is not filled.
  SceneObject& barFill = Element(barBack, "Fill", 0, 0, 36, 4, s);
  auto& fill = Picture(barFill, resources, "Sprites/HUD/bonus_bar", kBarColour);
  fill.fillAmount(0.0f);
  auto& bonus = barBack.AddComponent<BonusRemainListener>();
  bonus.progressImage(&fill);

  SceneObject& scoreBox = Element(hud, "Score", 94, 0, 36, 12, s);
  auto& text = scoreBox.AddComponent<engine::Text>();
  text.color(kTextColour);
  // The cast drops the fraction: a scale of 1.5 gives 13, not 13.5.
  text.fontSizePx(static_cast<int>(9 * s));
  text.alignment(engine::Text::Align::Right);
  text.text("0");
  auto& score = scoreBox.AddComponent<ScoreTextListener>();
  score.text(&text);

  auto& manager = hud.AddComponent<GameHUDManager>();
  // This comes last because the manager takes the addresses of all four listeners built above.
  manager.SetListeners(&life, &ring, &score, &bonus);
  return manager;
}

GameOverlay& BuildGameOverlay(SceneObject& parent, float scale) {
  SceneObject& overlay = parent.scene().CreateObject("GameOverlay", &parent);
  auto& rect = overlay.AddComponent<engine::RectTransform>();
  // Equal vertical anchors add no height of their own, so the strip spans the parent's width and
  // its height comes from sizeDelta alone: 32 pixels at scale 2.
  rect.anchorMin({0.0f, 0.5f});
  rect.anchorMax({1.0f, 0.5f});
  rect.sizeDelta({0.0f, 16.0f * scale});
  auto& back = overlay.AddComponent<engine::Image>();
  back.color(Color::FromBytes(0, 0, 0, 160));
  back.raycastTarget(false);
  auto& text = overlay.AddComponent<engine::Text>();
  text.color(kTextColour);
  text.fontSizePx(static_cast<int>(10 * scale));
  auto& component = overlay.AddComponent<GameOverlay>();
  component.text(&text);
  overlay.SetActive(false);
  return component;
}

}  // namespace kolo
