#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio.hpp"
#include "engine/sprite.hpp"

namespace kolo::engine {
class Resources;
class Scene;
class SceneObject;
class SpriteRenderer;
}  // namespace kolo::engine

namespace kolo {

/// A fault in a template file; the message says what and where.
class ViewTemplateFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// What a component builder of the template reader works with: the resources, the
/// template's root, and reference fix-ups that run once every object exists.
class ViewTemplateFields {
 public:
  ViewTemplateFields(engine::Resources& resources, engine::SceneObject& root)
      : _resources(resources), _root(root) {}

  /// Throws a fault unless every key of `entry` other than "type" is in `allowed`.
  static void OnlyKeys(const nlohmann::json& entry,
                       std::initializer_list<std::string_view> allowed);

  /// The sprite named by `entry[key]`: a resource path, or {"path", "rect": [x, y, w, h],
  /// "pivot": [px, py]}; the pivot defaults to the top-left corner (0, 1). Absent key:
  /// nothing. A sprite that is not there is a fault.
  std::optional<engine::Sprite> Sprite(const nlohmann::json& entry, std::string_view key);
  /// The clip named by `entry[key]` (a resource path); absent key: nullptr. A clip that
  /// is not there is a fault.
  const engine::AudioClip* Clip(const nlohmann::json& entry, std::string_view key);
  /// Later, `assign` gets the object at the path `entry[key]` ("" the root, "Door/Panel" a
  /// child of a child); absent key: never called. A path that leads nowhere is a fault.
  void ObjectRef(const nlohmann::json& entry, std::string_view key,
                 std::function<void(engine::SceneObject&)> assign);
  /// The same for the first sprite renderer on that object (a fault when none).
  void RendererRef(const nlohmann::json& entry, std::string_view key,
                   std::function<void(engine::SpriteRenderer&)> assign);
  static int Int(const nlohmann::json& entry, std::string_view key, int fallback);
  static bool Bool(const nlohmann::json& entry, std::string_view key, bool fallback);
  static std::vector<float> Floats(const nlohmann::json& entry, std::string_view key,
                                   std::size_t count);

  /// Runs the deferred references.
  void ResolveReferences();

 private:
  engine::SceneObject* FindPath(std::string_view path) const;

  engine::Resources& _resources;
  engine::SceneObject& _root;
  std::vector<std::function<void()>> _fixUps;
};

/// Adds a component described by `entry` to a template object.
using ViewComponentBuilder = std::function<void(
    engine::SceneObject& target, const nlohmann::json& entry, ViewTemplateFields& fields)>;

/// The component types a template may name, by type name.
const std::map<std::string, ViewComponentBuilder, std::less<>>& ViewComponentRegistry();

}  // namespace kolo
