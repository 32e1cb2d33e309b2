#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace kolo::ecs {

/// A list of callbacks, called in the order they were added. Handlers may add or remove
/// handlers (of this list too) while it is being dispatched: a handler added during a
/// dispatch is first called by the next one, a removed one is not called again.
/// Dispatch allocates nothing when the handlers fit std::function's small buffer
/// (a lambda capturing a pointer or two).
template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  /// Adds a handler; the returned id removes it.
  int Add(Handler handler) {
    _slots.push_back({_nextId, std::move(handler)});
    return _nextId++;
  }

  /// Removes the handler with this id; unknown ids are ignored.
  void Remove(int id) {
    for (auto& slot : _slots) {
      if (slot.id == id) {
        slot.fn = nullptr;
        _dirty = true;
      }
    }
    Compact();
  }

  void Clear() {
    for (auto& slot : _slots)
      slot.fn = nullptr;
    _dirty = true;
    Compact();
  }

  bool empty() const {
    for (const auto& slot : _slots)
      if (slot.fn) return false;
    return true;
  }

  void Dispatch(Args... args) {
    ++_depth;
    const std::size_t n = _slots.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (!_slots[i].fn) continue;
      // A copy, so that a handler that adds handlers (and so may move the list) is safe.
      Handler fn = _slots[i].fn;
      fn(args...);
    }
    --_depth;
    Compact();
  }

 private:
  struct Slot {
    int id;
    Handler fn;
  };

  void Compact() {
    if (_depth != 0 || !_dirty) return;
    std::erase_if(_slots, [](const Slot& s) { return !s.fn; });
    _dirty = false;
  }

  std::vector<Slot> _slots;
  int _nextId = 1;
  int _depth = 0;
  bool _dirty = false;
};

}  // namespace kolo::ecs
