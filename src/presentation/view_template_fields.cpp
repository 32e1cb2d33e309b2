/*
 * Turns the JSON fields of a template into checked values, throwing a ViewTemplateFault at the
 * first thing that does not fit. Plain values, sprites and clips are read straight away, while
 * references to other objects are queued as closures. The queue exists because a component may
 * name an object that is built after it; ResolveReferences must therefore run once the whole tree
 * stands. Paths are followed from the template's root, not from the object that holds the
 * reference.
 */
#include "presentation/view_template_fields.hpp"

#include <algorithm>

#include "engine/resources.hpp"
#include "engine/scene_object.hpp"
#include "engine/sprite_renderer.hpp"

namespace kolo {

using nlohmann::json;

// "type" passes whatever the list says, since component entries carry it for the registry lookup.
void ViewTemplateFields::OnlyKeys(const json& entry,
                                  std::initializer_list<std::string_view> allowed) {
  for (const auto& [key, value] : entry.items()) {
    if (key == "type") continue;
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
      throw ViewTemplateFault("unknown field '" + key + "'");
  }
}

// An absent key and a sprite that cannot be loaded are kept apart: the first returns nothing, the
// second throws.
std::optional<engine::Sprite> ViewTemplateFields::Sprite(const json& entry, std::string_view key) {
  auto it = entry.find(key);
  if (it == entry.end()) return std::nullopt;
  const json& ref = *it;
  std::string path;
  std::optional<engine::PixelRect> rect;
  engine::Vec2 pivot{0.0f, 1.0f};
  if (ref.is_string()) {
    path = ref.get<std::string>();
  } else if (ref.is_object() && ref.contains("path") && ref["path"].is_string()) {
    OnlyKeys(ref, {"path", "rect", "pivot"});
    path = ref["path"].get<std::string>();
    if (ref.contains("rect")) {
      const std::vector<float> r = Floats(ref, "rect", 4);
      // The casts drop fractions towards zero, so a width of 16.9 becomes 16.
      rect = engine::PixelRect{static_cast<int>(r[0]), static_cast<int>(r[1]),
                               static_cast<int>(r[2]), static_cast<int>(r[3])};
    }
    if (ref.contains("pivot")) {
      const std::vector<float> p = Floats(ref, "pivot", 2);
      pivot = {p[0], p[1]};
    }
  } else {
    throw ViewTemplateFault("'" + std::string(key) + "' is not a sprite reference");
  }
  std::optional<engine::Sprite> sprite =
      rect ? _resources.LoadSprite(path, *rect, pivot) : _resources.LoadSprite(path);
  if (!sprite) throw ViewTemplateFault("sprite '" + path + "' is not there");
  // Loading by path alone takes no pivot, so it is set here for both cases; a reference with
  // "pivot" but no "rect" depends on this line.
  sprite->pivot = pivot;
  return sprite;
}

const engine::AudioClip* ViewTemplateFields::Clip(const json& entry, std::string_view key) {
  auto it = entry.find(key);
  if (it == entry.end()) return nullptr;
  if (!it->is_string()) throw ViewTemplateFault("'" + std::string(key) + "' is not a sound path");
  const std::string path = it->get<std::string>();
  const engine::AudioClip* clip = _resources.LoadClip(path);
  if (clip == nullptr) throw ViewTemplateFault("sound '" + path + "' is not there");
  return clip;
}

// Only the field's type is checked now; whether the path leads anywhere is known when the closure
// runs. This lets a component refer to a child described further down the file.
void ViewTemplateFields::ObjectRef(const json& entry, std::string_view key,
                                   std::function<void(engine::SceneObject&)> assign) {
  auto it = entry.find(key);
  if (it == entry.end()) return;
  if (!it->is_string()) throw ViewTemplateFault("'" + std::string(key) + "' is not an object path");
  std::string path = it->get<std::string>();
  // The path is copied, so the closure does not depend on the JSON entry. It does keep this
  // object's address, so this object must stay in place until the queue has run.
  _fixUps.push_back([this, path, assign = std::move(assign)] {
    engine::SceneObject* target = FindPath(path);
    if (target == nullptr) throw ViewTemplateFault("no object at '" + path + "'");
    assign(*target);
  });
}

// Wraps the caller's setter in one that first finds the renderer, so both the path and the
// renderer are checked at resolve time.
void ViewTemplateFields::RendererRef(const json& entry, std::string_view key,
                                     std::function<void(engine::SpriteRenderer&)> assign) {
  ObjectRef(entry, key, [assign = std::move(assign)](engine::SceneObject& target) {
    auto* renderer = target.GetComponent<engine::SpriteRenderer>();
    if (renderer == nullptr)
      throw ViewTemplateFault("no sprite renderer on '" + target.name() + "'");
    assign(*renderer);
  });
}

int ViewTemplateFields::Int(const json& entry, std::string_view key, int fallback) {
  auto it = entry.find(key);
  if (it == entry.end()) return fallback;
  if (!it->is_number_integer())
    throw ViewTemplateFault("'" + std::string(key) + "' is not an integer");
  // A number above the signed range is held unsigned; read signed it would wrap round.
  const bool tooLarge = it->is_number_unsigned() && it->get<unsigned long long>() > 1000000;
  // For 18446744073709551615 this read can give -1, which would pass the range test below; the
  // flag taken beforehand is what rejects it.
  const auto value = it->get<long long>();
  if (tooLarge || value < -1000000 || value > 1000000)
    throw ViewTemplateFault("'" + std::string(key) + "' is out of range");
  return static_cast<int>(value);
}

bool ViewTemplateFields::Bool(const json& entry, std::string_view key, bool fallback) {
  auto it = entry.find(key);
  if (it == entry.end()) return fallback;
  if (!it->is_boolean()) throw ViewTemplateFault("'" + std::string(key) + "' is not true or false");
  return it->get<bool>();
}

// Unlike Int and Bool there is no fallback: an absent key is a fault, so callers with an optional
// field test for it first.
std::vector<float> ViewTemplateFields::Floats(const json& entry, std::string_view key,
                                              std::size_t count) {
  auto it = entry.find(key);
  if (it == entry.end() || !it->is_array() || it->size() != count)
    throw ViewTemplateFault("'" + std::string(key) + "' is not " + std::to_string(count) +
                            " numbers");
  std::vector<float> values;
  for (const json& v : *it) {
    if (!v.is_number()) throw ViewTemplateFault("'" + std::string(key) + "' holds a non-number");
    const double d = v.get<double>();
    // Both bounds are exclusive, so 100000 itself is refused. The test is made on the double,
    // before narrowing to float.
    if (!(d > -100000.0 && d < 100000.0))
      throw ViewTemplateFault("'" + std::string(key) + "' is out of range");
    values.push_back(static_cast<float>(d));
  }
  return values;
}

// Fix-ups run in the order they were queued, and the first fault stops the rest. A setter must not
// queue another reference, as growing the vector would invalidate this loop.
void ViewTemplateFields::ResolveReferences() {
  for (auto& fixUp : _fixUps)
    fixUp();
  _fixUps.clear();
}

// Takes one name per round: "Door/Panel" finds Door under the root, then Panel under Door. An
// empty path skips the loop and gives the root; a name that is not found ends it with null.
engine::SceneObject* ViewTemplateFields::FindPath(std::string_view path) const {
  engine::SceneObject* at = &_root;
  while (!path.empty() && at != nullptr) {
    const std::size_t slash = path.find('/');
    at = at->FindChild(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at;
}

}  // namespace kolo
