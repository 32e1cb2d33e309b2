/*
 * Turns an asset name into a template object tree, once per name. Load checks what it already
 * knows, finds and parses the file, builds the tree depth first from the root, and resolves the
 * queued references last. Faults at any depth are thrown as exceptions and caught in Load alone,
 * which logs one line, destroys the partial tree and remembers the name as missing. Callers thus
 * get either a finished template or null.
 */
#include "presentation/view_template_reader.hpp"

#include <string>
#include <utility>

#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "presentation/view_template_fields.hpp"
#include "store/bounded_json.hpp"
#include "store/regular_file.hpp"

namespace kolo {

using nlohmann::json;

namespace {

constexpr std::size_t kMaxTemplateBytes = 1u << 20;
// The limit covers the whole tree, root included. The fault text in BuildNode spells the number
// out, so change both together.
constexpr int kMaxObjects = 256;
constexpr std::size_t kMaxDetailChars = 200;

// Printable ASCII only and bounded, so a fault is one short line whatever the file holds.
std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, kMaxDetailChars)) {
    const auto u = static_cast<unsigned char>(c);
    out += (u >= 0x20 && u < 0x7F) ? c : '?';
  }
  if (text.size() > kMaxDetailChars) out += "...";
  return out;
}

// Missing here means the file vanished after its path was resolved, so it counts as a fault and is
// logged, unlike a file that was never found.
json ParseFile(const std::filesystem::path& file) {
  FileText read = ReadRegularFile(file, kMaxTemplateBytes);
  if (read.status == FileText::Status::Missing) throw ViewTemplateFault("is gone");
  if (read.status == FileText::Status::Failed) throw ViewTemplateFault(read.error);
  BoundedJson<json> parsed = ParseBoundedJson<json>(read.text, kMaxJsonDepth);
  if (!parsed.value) throw ViewTemplateFault("is not valid JSON: " + Printable(parsed.error));
  return std::move(*parsed.value);
}

// One builder serves one template, because its object count runs on through the whole recursion.
struct Builder {
  engine::Scene& scene;
  ViewTemplateFields& fields;
  int objects = 0;

  // Applies the node's own placement, then its components, then its children. A child's components
  // are therefore added after its parent's, which is why references are deferred.
  void BuildNode(const json& node, engine::SceneObject& target) {
    if (!node.is_object()) throw ViewTemplateFault("an object description is not an object");
    if (++objects > kMaxObjects) throw ViewTemplateFault("holds more than 256 objects");
    ViewTemplateFields::OnlyKeys(
        node, {"name", "position", "scale", "rotation", "active", "components", "children"});
    if (node.contains("position")) {
      const auto p = ViewTemplateFields::Floats(node, "position", 2);
      target.localPosition({p[0], p[1]});
    }
    if (node.contains("scale")) {
      const auto s = ViewTemplateFields::Floats(node, "scale", 2);
      target.localScale({s[0], s[1]});
    }
    if (node.contains("rotation")) {
      const auto r = ViewTemplateFields::Floats(node, "rotation", 1);
      target.localRotation(r[0]);
    }
    target.SetActive(ViewTemplateFields::Bool(node, "active", true));
    if (auto it = node.find("components"); it != node.end()) {
      if (!it->is_array()) throw ViewTemplateFault("'components' is not a list");
      for (const json& entry : *it)
        AddComponent(entry, target);
    }
    if (auto it = node.find("children"); it != node.end()) {
      if (!it->is_array()) throw ViewTemplateFault("'children' is not a list");
      for (const json& child : *it) {
        // The name is needed to create the child and to reach it by path. The root takes its name
        // from the asset, so a "name" on the root is accepted but not used.
        if (!child.is_object() || !child.contains("name") || !child["name"].is_string())
          throw ViewTemplateFault("a child has no name");
        BuildNode(child, scene.CreateObject(child["name"].get<std::string>(), &target));
      }
    }
  }

  void AddComponent(const json& entry, engine::SceneObject& target) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
      throw ViewTemplateFault("a component has no type");
    const std::string type = entry["type"].get<std::string>();
    const auto& registry = ViewComponentRegistry();
    auto found = registry.find(type);
    if (found == registry.end()) throw ViewTemplateFault("unknown component type '" + type + "'");
    // Adds the component type to the message, as in "RingListener: unknown field 'x'". Reference
    // faults are thrown later, outside this block, and carry no such prefix.
    try {
      found->second(target, entry, fields);
    } catch (const ViewTemplateFault& fault) {
      throw ViewTemplateFault(type + ": " + fault.what());
    }
  }
};

}  // namespace

ViewTemplateReader::ViewTemplateReader(engine::Scene& scene, engine::Resources& resources)
    : _scene(scene), _resources(resources) {}

std::string ViewTemplateReader::TemplatePath(std::string_view assetName) {
  return "Templates/" + std::string(assetName);
}

// Both outcomes are remembered, so a file added or corrected while this reader lives is not picked
// up.
const engine::SceneObject* ViewTemplateReader::Load(std::string_view assetName) {
  if (auto it = _built.find(assetName); it != _built.end()) return it->second;
  if (_missing.contains(assetName)) return nullptr;
  const std::string path = TemplatePath(assetName);
  const std::optional<std::filesystem::path> file = _resources.Resolve(path, ".json");
  if (!file) {
    _missing.emplace(assetName);
    return nullptr;
  }
  // Declared outside the try block so that the handler can destroy a half-built tree; it is still
  // null when parsing itself failed.
  engine::SceneObject* root = nullptr;
  try {
    const json document = ParseFile(*file);
    root = &_scene.CreateTemplate(std::string(assetName));
    ViewTemplateFields fields(_resources, *root);
    Builder{_scene, fields}.BuildNode(document, *root);
    // Must follow BuildNode, when every object and renderer exists, and must come before the
    // template is stored.
    fields.ResolveReferences();
  } catch (const std::exception& fault) {
    engine::Log::Write("View template " + path + ".json: " + Printable(fault.what()));
    if (root != nullptr) _scene.Destroy(*root);
    _missing.emplace(assetName);
    return nullptr;
  }
  _built.emplace(std::string(assetName), root);
  return root;
}

}  // namespace kolo
