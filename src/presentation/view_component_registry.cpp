// The component types a view template may name, and how each reads its fields.

#include "engine/scene_object.hpp"
#include "engine/sprite_renderer.hpp"
#include "presentation/ball_death_listener.hpp"
#include "presentation/ball_form_listener.hpp"
#include "presentation/exit_point_listener.hpp"
#include "presentation/game_over_listener.hpp"
#include "presentation/life_pickup_listener.hpp"
#include "presentation/local_player_listener.hpp"
#include "presentation/position_listener.hpp"
#include "presentation/revival_point_listener.hpp"
#include "presentation/ring_listener.hpp"
#include "presentation/scene_entity_view.hpp"
#include "presentation/view_template_fields.hpp"

namespace kolo {

using engine::SceneObject;
using nlohmann::json;

namespace {

// The key check comes first, so a misspelt field fails before any component is added. A missing
// "sprite" hands the renderer an empty optional, a missing "order" gives 0 and a missing "enabled"
// gives true; only a field that is present but malformed is a fault.
void AddSpriteRenderer(SceneObject& target, const json& entry, ViewTemplateFields& f) {
  ViewTemplateFields::OnlyKeys(entry, {"sprite", "order", "color", "enabled"});
  auto& renderer = target.AddComponent<engine::SpriteRenderer>();
  renderer.sprite(f.Sprite(entry, "sprite"));
  renderer.order(ViewTemplateFields::Int(entry, "order", 0));
  renderer.enabled(ViewTemplateFields::Bool(entry, "enabled", true));
  if (entry.contains("color")) {
    // Channels are written on a 0 to 255 scale, alpha included, and all four are required: [255,
    // 51, 0, 255] becomes (1.0, 0.2, 0.0, 1.0). Without the key the renderer keeps the colour it
    // was created with.
    const std::vector<float> c = ViewTemplateFields::Floats(entry, "color", 4);
    renderer.color({c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f});
  }
}

// A listener without fields of its own.
template <class T>
void AddPlain(SceneObject& target, const json& entry, ViewTemplateFields&) {
  // The empty list leaves "type" as the only key accepted, so giving a field to one of these
  // components fails the template instead of being silently ignored.
  ViewTemplateFields::OnlyKeys(entry, {});
  target.AddComponent<T>();
}

// Sprites are read at once, but the renderer is bound later, because it may sit on a child that is
// not built yet. The lambda holds the component by reference past the end of this function, so the
// component must stay where it is until ResolveReferences has run.
void AddBallForm(SceneObject& target, const json& entry, ViewTemplateFields& f) {
  ViewTemplateFields::OnlyKeys(entry, {"_renderer", "smallBallSprite", "bigBallSprite"});
  auto& c = target.AddComponent<BallFormListener>();
  c.smallBallSprite = f.Sprite(entry, "smallBallSprite");
  c.bigBallSprite = f.Sprite(entry, "bigBallSprite");
  f.RendererRef(entry, "_renderer", [&c](engine::SpriteRenderer& r) { c.renderer(&r); });
}

// "_renderer" names an object by its path, not a component; an empty path means the template's
// root, even when this listener sits on a child.
void AddBallDeath(SceneObject& target, const json& entry, ViewTemplateFields& f) {
  ViewTemplateFields::OnlyKeys(entry, {"_renderer", "_deathSprite", "_popSound"});
  auto& c = target.AddComponent<BallDeathListener>();
  c.deathSprite(f.Sprite(entry, "_deathSprite"));
  c.popSound(f.Clip(entry, "_popSound"));
  f.RendererRef(entry, "_renderer", [&c](engine::SpriteRenderer& r) { c.renderer(&r); });
}

// "_on" and "_off" bind whole objects, not renderers, so their targets need no sprite renderer.
// Leaving one out means its setter is never called.
void AddRing(SceneObject& target, const json& entry, ViewTemplateFields& f) {
  ViewTemplateFields::OnlyKeys(entry, {"_on", "_off", "_collectSound"});
  auto& c = target.AddComponent<RingListener>();
  c.collectSound(f.Clip(entry, "_collectSound"));
  f.ObjectRef(entry, "_on", [&c](SceneObject& o) { c.on(&o); });
  f.ObjectRef(entry, "_off", [&c](SceneObject& o) { c.off(&o); });
}

// The sound is looked up immediately, so a missing clip is reported with the component's type in
// front, while a bad "_renderer" path shows up only once the tree is complete.
void AddLifePickup(SceneObject& target, const json& entry, ViewTemplateFields& f) {
  ViewTemplateFields::OnlyKeys(entry, {"_renderer", "_collectSound"});
  auto& c = target.AddComponent<LifePickupListener>();
  c.collectSound(f.Clip(entry, "_collectSound"));
  f.RendererRef(entry, "_renderer", [&c](engine::SpriteRenderer& r) { c.renderer(&r); });
}

// The two sprites are independent and either may be absent, in which case the listener is given an
// empty optional for that state.
void AddRevivalPoint(SceneObject& target, const json& entry, ViewTemplateFields& f) {
  ViewTemplateFields::OnlyKeys(entry,
                               {"_renderer", "_normalSprite", "_collectedSprite", "_collectSound"});
  auto& c = target.AddComponent<RevivalPointListener>();
  c.normalSprite(f.Sprite(entry, "_normalSprite"));
  c.collectedSprite(f.Sprite(entry, "_collectedSprite"));
  c.collectSound(f.Clip(entry, "_collectSound"));
  f.RendererRef(entry, "_renderer", [&c](engine::SpriteRenderer& r) { c.renderer(&r); });
}

// The block is an ordinary renderer elsewhere in the same template, reached by path like the other
// references.
void AddExitPoint(SceneObject& target, const json& entry, ViewTemplateFields& f) {
  ViewTemplateFields::OnlyKeys(entry, {"_block"});
  auto& c = target.AddComponent<ExitPointListener>();
  f.RendererRef(entry, "_block", [&c](engine::SpriteRenderer& r) { c.block(&r); });
}

}  // namespace

// The map is built on the first call and shared from then on. Its keys are the "type" strings
// written in template files, so renaming one makes the files that use it fail as an unknown
// component type.
const std::map<std::string, ViewComponentBuilder, std::less<>>& ViewComponentRegistry() {
  static const std::map<std::string, ViewComponentBuilder, std::less<>> registry{
      {"SpriteRenderer", AddSpriteRenderer},
      {"SceneEntityView", AddPlain<SceneEntityView>},
      {"PositionListener", AddPlain<PositionListener>},
      {"BallFormListener", AddBallForm},
      {"BallDeathListener", AddBallDeath},
      {"GameOverListener", AddPlain<GameOverListener>},
      {"LocalPlayerListener", AddPlain<LocalPlayerListener>},
      {"RingListener", AddRing},
      {"LifePickupListener", AddLifePickup},
      {"RevivalPointListener", AddRevivalPoint},
      {"ExitPointListener", AddExitPoint},
  };
  return registry;
}

}  // namespace kolo
