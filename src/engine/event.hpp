#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace kolo::engine {

/// A list of callbacks raised together, in the order they were added.
///
/// Copying an event gives an empty list: subscriptions belong to the object that made
/// them, so a copy of a template never calls the template's handlers.
///
/// Handlers are called in place, never copied, so raising allocates nothing. Handlers may
/// add handlers or clear the list while it is raised:
/// 1. A raise calls every handler present when it began, a handler cleared meanwhile
///    included: the clearing takes effect from the next raise, and the handler that
///    cleared stays alive until it returns.
/// 2. A handler added during a raise is first called by a raise that begins after the
///    outermost running one has ended.
/// 3. A raise begun inside a handler calls the handlers of rule 1 that are not cleared.
/// 4. A handler that throws ends the raise; the list stays usable, with the additions
///    and the clearing made so far.
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  /// Adds a handler; it is called on every later Raise.
  void Add(Handler handler) {
    // While raising, the list must not move under the handler being called.
    (_depth == 0 ? _slots : _pending).push_back({std::move(handler), true});
  }
  /// Removes every handler (see the rules above for a clear during a raise).
  void Clear() {
    _pending.clear();
    for (Slot& slot : _slots)
      slot.alive = false;
    Settle();
  }
  bool empty() const { return size() == 0; }
  /// Number of handlers a raise beginning after the running ones would call.
  std::size_t size() const {
    std::size_t count = _pending.size();
    for (const Slot& slot : _slots)
      count += slot.alive ? 1 : 0;
    return count;
  }

  /// Calls the handlers in order, as the rules above say.
  void Raise(Args... args) {
    if (_slots.empty()) return;
    const bool outermost = _depth == 0;
    const DepthGuard guard(*this);
    const std::size_t count = _slots.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (outermost || _slots[i].alive) _slots[i].fn(args...);
    }
  }

 private:
  struct Slot {
    Handler fn;
    bool alive;
  };

  /// Counts a running raise and settles the list when the outermost one ends, also when a
  /// handler throws.
  class DepthGuard {
   public:
    explicit DepthGuard(Event& event) : _event(event) { ++_event._depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    ~DepthGuard() {
      --_event._depth;
      _event.Settle();
    }

   private:
    Event& _event;
  };

  // Outside any raise: drop cleared handlers and take in those added meanwhile.
  void Settle() {
    if (_depth != 0) return;
    std::erase_if(_slots, [](const Slot& slot) { return !slot.alive; });
    for (Slot& slot : _pending)
      _slots.push_back(std::move(slot));
    _pending.clear();
  }

  std::vector<Slot> _slots;
  std::vector<Slot> _pending;  // added during a raise
  int _depth = 0;
};

}  // namespace kolo::engine
