#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace kolo::ecs {

/// A list of callbacks, called in the order they were added. Handlers may add or remove
/// handlers (of this list too, themselves included) while it is being dispatched: a
/// handler removed then is not called again, and one added then is first called by a
/// dispatch that begins after the outermost running one has ended. Handlers are called
/// in place, never copied, so dispatching allocates nothing.
template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  /// Adds a handler; the returned id removes it.
  int Add(Handler handler) {
    // While dispatching, the list must not move under the handler being called.
    (_depth == 0 ? _slots : _pending).push_back({_nextId, true, std::move(handler)});
    return _nextId++;
  }

  /// Removes the handler with this id; unknown ids are ignored.
  void Remove(int id) {
    std::erase_if(_pending, [id](const Slot& s) { return s.id == id; });
    for (auto& slot : _slots) {
      if (slot.id == id) {
        slot.alive = false;  // destroyed later: it may be the handler running now
        _dirty = true;
      }
    }
    Settle();
  }

  void Clear() {
    if (_slots.empty() && _pending.empty()) return;  // most lists, e.g. of a flag's entity
    _pending.clear();
    for (auto& slot : _slots)
      slot.alive = false;
    _dirty = true;
    Settle();
  }

  bool empty() const {
    if (!_pending.empty()) return false;
    for (const auto& slot : _slots)
      if (slot.alive) return false;
    return true;
  }

  /// True when a dispatch would call no one: no handler, and none waiting to be taken in.
  bool IsIdle() const { return _slots.empty() && _pending.empty(); }

  void Dispatch(Args... args) {
    // Outside a dispatch nothing waits in _pending, so an empty list has no one to call;
    // most lists are empty, so this test is kept small enough to inline.
    if (!_slots.empty()) CallAll(args...);
  }

 private:
  void CallAll(Args... args) {
    ++_depth;
    const std::size_t n = _slots.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (_slots[i].alive) _slots[i].fn(args...);
    }
    --_depth;
    Settle();
  }

  struct Slot {
    int id;
    bool alive;
    Handler fn;
  };

  // Outside any dispatch: drop removed handlers and take in those added meanwhile.
  void Settle() {
    if (_depth != 0) return;
    if (_dirty) {
      std::erase_if(_slots, [](const Slot& s) { return !s.alive; });
      _dirty = false;
    }
    if (!_pending.empty()) {
      for (Slot& slot : _pending)
        _slots.push_back(std::move(slot));
      _pending.clear();
    }
  }

  std::vector<Slot> _slots;
  std::vector<Slot> _pending;  // added during a dispatch
  int _nextId = 1;
  int _depth = 0;
  bool _dirty = false;
};

}  // namespace kolo::ecs
