#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace kolo::engine {
class Resources;
class Scene;
class SceneObject;
}  // namespace kolo::engine

namespace kolo {

/// Builds the view templates from their asset files: the template of resource path P
/// ("Ball", "Rings/Ring_13") is read from "Templates/P.json" under the assets root, so
/// the game keeps asking for the written paths. The format is described in
/// assets/Templates/README.md; the component types are looked up by name in a registry.
///
/// A template is built once and kept. An absent file reads as no template (nothing
/// logged: the view is then an empty object). A file with a fault (not a regular file, not JSON,
/// nested deeper than 64, over 1 MiB, an unknown type, field or reference, a sprite or a sound that
/// is not there) gives one log line naming the file and reads as no template; it is not read again.
class ViewTemplateReader {
 public:
  ViewTemplateReader(engine::Scene& scene, engine::Resources& resources);
  ViewTemplateReader(const ViewTemplateReader&) = delete;
  ViewTemplateReader& operator=(const ViewTemplateReader&) = delete;

  /// The template for `assetName`, or nullptr (see above). Never throws.
  const engine::SceneObject* Load(std::string_view assetName);

  /// The asset file that `assetName` is read from ("Templates/<assetName>").
  static std::string TemplatePath(std::string_view assetName);

 private:
  engine::Scene& _scene;
  engine::Resources& _resources;
  std::map<std::string, const engine::SceneObject*, std::less<>> _built;
  std::set<std::string, std::less<>> _missing;
};

}  // namespace kolo
