#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/image.hpp"
#include "engine/math_types.hpp"
#include "engine/rect_transform.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/text.hpp"

namespace kolo::app {

/// Small helpers that lay out the handset's user interface in its own pixels ("base
/// pixels", before the canvas's whole scale factor), with y counted down from the
/// parent's top-left corner as in the art files.
class UiBuilder {
 public:
  UiBuilder(engine::Scene& scene, engine::Resources& resources)
      : _scene(scene), _resources(resources) {}

  /// A new element at (x, y) from the parent's top-left corner, w x h base pixels.
  engine::SceneObject& Element(std::string name, engine::SceneObject& parent, float x, float y,
                               float w, float h) const {
    engine::SceneObject& object = _scene.CreateObject(std::move(name), &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin({0.0f, 1.0f});
    rect.anchorMax({0.0f, 1.0f});
    rect.pivot({0.0f, 1.0f});
    rect.anchoredPosition({x, -y});
    rect.sizeDelta({w, h});
    return object;
  }

  /// An element filling its parent.
  engine::SceneObject& Fill(std::string name, engine::SceneObject& parent) const {
    engine::SceneObject& object = _scene.CreateObject(std::move(name), &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin({0.0f, 0.0f});
    rect.anchorMax({1.0f, 1.0f});
    rect.sizeDelta({0.0f, 0.0f});
    return object;
  }

  /// A plain colour on `object`; lets the pointer through unless `catches`.
  engine::Image& Paint(engine::SceneObject& object, engine::Color color,
                       bool catches = false) const {
    auto& image = object.AddComponent<engine::Image>();
    image.color(color);
    image.raycastTarget(catches);
    return image;
  }

  /// The sprite at `path` on `object`, untinted; lets the pointer through unless `catches`.
  engine::Image& Picture(engine::SceneObject& object, std::string_view path,
                         bool catches = false) const {
    engine::Image& image = Paint(object, {1.0f, 1.0f, 1.0f, 1.0f}, catches);
    image.sprite(_resources.LoadSprite(path));
    return image;
  }

  /// A text on `object`.
  engine::Text& Label(engine::SceneObject& object, std::string text, int sizePx,
                      engine::Color color,
                      engine::Text::Align align = engine::Text::Align::Center) const {
    auto& label = object.AddComponent<engine::Text>();
    label.text(std::move(text));
    label.fontSizePx(sizePx);
    label.color(color);
    label.alignment(align);
    return label;
  }

  std::optional<engine::Sprite> Sprite(std::string_view path) const {
    return _resources.LoadSprite(path);
  }

  engine::Scene& scene() const { return _scene; }
  engine::Resources& resources() const { return _resources; }

 private:
  engine::Scene& _scene;
  engine::Resources& _resources;
};

}  // namespace kolo::app
