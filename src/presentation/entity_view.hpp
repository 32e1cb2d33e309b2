#pragma once

namespace kolo {

class GameContext;
class GameEntity;

/// The scene view of one game entity. The two properties read as nullptr until the view
/// is linked.
class IEntityView {
 public:
  virtual ~IEntityView() = default;
  virtual GameContext* gameContext() const = 0;
  virtual GameEntity* gameEntity() const = 0;
  /// Remembers the entity, follows its destruction and links every listener of the view.
  virtual void LinkToEntity(GameContext& gameContext, GameEntity& gameEntity) = 0;
};

/// A component of a view (or of the display) that follows the view's entity.
class IEntityViewListener {
 public:
  virtual ~IEntityViewListener() = default;
  virtual void Link(IEntityView& view) = 0;
  virtual void Unlink() = 0;
};

}  // namespace kolo
