#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

#include "world/ecs/context.hpp"
#include "world/ecs/exceptions.hpp"
#include "world/ecs/group.hpp"

namespace kolo::ecs {

/// Finds the one entity of a group that has a given key. Indexes the group's present
/// and future members; the key getter gets the entity and the component of the change
/// (on a removal, the component removed, so the old key is found). Each indexed entity is
/// retained until it leaves the group or the index goes. Two members with one key are a
/// programming error: the second throws EntityIndexException from inside the change
/// that made it a member (which has then happened: the group holds it, the index not).
/// The group must outlive the index.
template <class TKey>
class PrimaryEntityIndex final : public IEntityIndex {
 public:
  /// The key of an entity: the component is the one of the change, or nullptr when the
  /// index takes in the group's members at its construction (read the entity then).
  using KeyGetter = std::function<TKey(Entity&, IComponent*)>;

  /// Indexes `group` under `name`; throws EntityIndexException when two present members
  /// share a key.
  PrimaryEntityIndex(std::string name, Group& group, KeyGetter getKey)
      : _name(std::move(name)), _group(group), _getKey(std::move(getKey)) {
    _addedId =
        _group.OnEntityAdded.Add([this](Group&, Entity& e, int, IComponent* c) { Add(e, c); });
    _removedId =
        _group.OnEntityRemoved.Add([this](Group&, Entity& e, int, IComponent* c) { Remove(e, c); });
    for (Entity* e : _group.entities())
      Add(*e, nullptr);
  }

  /// Stops listening and releases every indexed entity.
  ~PrimaryEntityIndex() override {
    _group.OnEntityAdded.Remove(_addedId);
    _group.OnEntityRemoved.Remove(_removedId);
    for (auto& [key, entity] : _index)
      entity->Release(this);
  }

  const std::string& name() const override { return _name; }

  /// The member with this key, or nullptr; a hash look-up.
  Entity* GetEntity(const TKey& key) const {
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : it->second;
  }

 private:
  void Add(Entity& entity, IComponent* component) {
    TKey key = _getKey(entity, component);
    if (_index.contains(key)) {
      throw EntityIndexException(
          "Entity for key '" + ToText(key) + "' already exists in index '" + _name + "'!",
          "Only one entity for a primary key is allowed.");
    }
    _index.emplace(key, &entity);
    entity.Retain(this);
  }

  void Remove(Entity& entity, IComponent* component) {
    auto it = _index.find(_getKey(entity, component));
    if (it == _index.end() || it->second != &entity) return;
    _index.erase(it);
    entity.Release(this);
  }

  static std::string ToText(const TKey& key) {
    if constexpr (std::is_arithmetic_v<TKey>) {
      return std::to_string(key);
    } else {
      return std::string(key);
    }
  }

  std::string _name;
  Group& _group;
  KeyGetter _getKey;
  std::unordered_map<TKey, Entity*> _index;
  int _addedId = 0;
  int _removedId = 0;
};

}  // namespace kolo::ecs
