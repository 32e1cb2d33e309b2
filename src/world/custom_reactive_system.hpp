#pragma once

#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "world/ecs/group.hpp"
#include "world/ecs/systems.hpp"
#include "world/game_context.hpp"
#include "world/game_matcher.hpp"

namespace kolo {

/// Base of systems whose pending work is a trigger component on the entities themselves.
///
/// While active, every entity that enters the observed group gets the trigger component
/// TC at that moment (a destroyed entity gets none). On its turn in the execute phase
/// the system processes a snapshot of the entities holding TC, then takes TC from each of
/// them that still holds it, so its own changes to the snapshot do not trigger it again.
/// The snapshot's entities are retained for the turn, so one destroyed meanwhile is not
/// recycled into an entity made during the turn.
///
/// C++ cannot call a subclass override from a base constructor, so the observed group
/// and the observer event are handed to the constructor instead of being asked for.
template <class TEntity, class TC>
class CustomReactiveSystem : public ecs::IInitializeSystem,
                             public ecs::IReactiveSystem,
                             public ecs::ITearDownSystem {
 public:
  /// Which moves of the observed group give an entity the trigger: entering it, leaving
  /// it, or both.
  enum class ObserverEvent { Added = 0, Removed = 1, AddedAndRemoved = 2 };

  /// Raised when the trigger component has no single-component matcher.
  class NotFoundEventGroupExeption : public std::exception {};

  ~CustomReactiveSystem() override {
    _observableGroup.OnEntityAdded.Remove(_addedId);
    _observableGroup.OnEntityRemoved.Remove(_removedId);
  }

  /// Whether entering the observed group gives the trigger; true from construction until
  /// Deactivate. An inactive system still executes the triggers already given.
  bool IsActive() const { return _isActive; }

  void Initialize() override {}
  void Deactivate() override { _isActive = false; }
  void Activate() override { _isActive = true; }
  void Clear() override {}
  void TearDown() override {}
  /// True makes Execute do nothing at all (the triggers stay for a later turn); false
  /// here, for a subclass to decide.
  virtual bool SkipExecute() const { return false; }

  /// Execute does nothing while no entity holds the trigger.
  const ecs::WorkList* IdleWhileEmpty() const override { return &_triggerEventGroup->work(); }

  void Execute() override {
    if (SkipExecute()) return;
    if (_triggerEventGroup == nullptr || _triggerEventGroup->count() < 1) return;
    _triggerEventGroup->GetEntities(_snapshot);
    // Held for the turn: an entity destroyed during it must not be recycled into a new
    // one, whose fresh trigger the clean-up below would then take away.
    for (TEntity* e : _snapshot)
      e->RetainCounted();  // the snapshot holds distinct entities, each once
    struct ReleaseOnExit {
      CustomReactiveSystem* self;
      ~ReleaseOnExit() {
        for (TEntity* e : self->_snapshot)
          e->ReleaseCounted();
      }
    } release{this};
    Execute(std::span<TEntity* const>(_snapshot));
    for (TEntity* e : _snapshot)
      if (e->HasComponent(_cIndex)) e->RemoveComponent(_cIndex);
  }

  /// `source` cut at the last occurrence of `value` when it ends with it, else unchanged.
  static std::string TrimEnd(std::string_view source, std::string_view value) {
    if (source.size() >= value.size() && source.substr(source.size() - value.size()) == value) {
      return std::string(source.substr(0, source.rfind(value)));
    }
    return std::string(source);
  }

 protected:
  CustomReactiveSystem(GameContext& context, ecs::Group& observedGroup,
                       ObserverEvent observerEvent = ObserverEvent::Added)
      : _context(context),
        _cIndex(IndexOfTrigger(context)),
        _observerEvent(observerEvent),
        _observableGroup(observedGroup),
        _triggerEventGroup(GetTriggerEventGroup()) {
    if (_triggerEventGroup == nullptr) throw NotFoundEventGroupExeption();
    _addedId = _observableGroup.OnEntityAdded.Add(
        [this](ecs::Group& g, ecs::Entity& e, int i, ecs::IComponent* c) {
          OnObserverGroupItemAdded(g, e, i, c);
        });
    _removedId = _observableGroup.OnEntityRemoved.Add(
        [this](ecs::Group& g, ecs::Entity& e, int i, ecs::IComponent* c) {
          OnObserverGroupItemRemoved(g, e, i, c);
        });
  }

  /// The system's work on the entities holding TC, a snapshot taken at its turn.
  virtual void Execute(std::span<TEntity* const> entities) = 0;

  /// The group of all entities holding TC, found by the matcher named after TC's type
  /// without its "Component" ending; nullptr when there is none.
  ecs::Group* GetTriggerEventGroup() {
    if (_context.contextInfo().name + "Matcher" != "GameMatcher") return nullptr;
    const ecs::Matcher* matcher = GameMatcher::FindByName(TrimEnd(TC::kName, "Component"));
    return matcher == nullptr ? nullptr : &_context.GetGroup(*matcher);
  }

  GameContext& _context;

 private:
  static int IndexOfTrigger(GameContext& context) {
    const auto& types = context.contextInfo().componentTypes;
    for (std::size_t i = 0; i < types.size(); ++i)
      if (types[i] == std::type_index(typeid(TC))) return static_cast<int>(i);
    throw NotFoundEventGroupExeption();
  }

  void OnObserverGroupItemAdded(ecs::Group&, ecs::Entity& entity, int, ecs::IComponent* c) {
    if (_isActive && _observerEvent != ObserverEvent::Removed) AddTriggerComponent(entity, c);
  }

  void OnObserverGroupItemRemoved(ecs::Group&, ecs::Entity& entity, int, ecs::IComponent* c) {
    if (_isActive && _observerEvent != ObserverEvent::Added) AddTriggerComponent(entity, c);
  }

  void AddTriggerComponent(ecs::Entity& entity, ecs::IComponent* /*component*/) {
    if (!entity.isEnabled()) return;
    entity.ReplaceComponent(_cIndex, entity.CreateComponent<TC>(_cIndex));
  }

  bool _isActive = true;
  int _cIndex;
  ObserverEvent _observerEvent;
  ecs::Group& _observableGroup;
  ecs::Group* _triggerEventGroup;
  std::vector<TEntity*> _snapshot;
  int _addedId = 0;
  int _removedId = 0;
};

}  // namespace kolo
