#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kolo {

/// A list of callbacks called together, in the order they were added: the one form every
/// event of the game takes (an engine widget's click, a group's entity-added notice, an
/// entity's destroyed notice).
///
/// Handlers are called in place, never copied, so raising allocates nothing. A handler may
/// add or remove handlers of the list it is called from (itself included), clear it, or
/// raise it again:
/// 1. A handler removed (by `Remove` or `Clear`) is not called again from that moment,
///    also by a raise already running; the handler that removes itself stays alive until
///    it returns.
/// 2. A handler added during a raise is first called by a raise that begins after the
///    outermost running one has ended.
/// 3. A raise begun inside a handler calls, in order, the handlers of the running raise
///    that are not removed.
/// 4. A handler that throws ends the raise; the list stays usable, with the additions and
///    removals made so far.
///
/// Copying a list gives an empty list: subscriptions belong to the object that made them,
/// so a copy of a template never calls the template's handlers. A list must not be moved
/// while it is raised.
template <class... Args>
class CallbackList {
 public:
  /// A handler given as a function (a lambda, a bound call).
  using Handler = std::function<void(Args...)>;

  CallbackList() = default;
  /// An empty list: the copy has none of `other`'s handlers.
  CallbackList(const CallbackList& /*other*/) {}
  /// Keeps this list's own handlers: `other`'s are not copied.
  CallbackList& operator=(const CallbackList& /*other*/) { return *this; }
  CallbackList(CallbackList&&) noexcept = default;
  CallbackList& operator=(CallbackList&&) noexcept = default;
  ~CallbackList() = default;

  /// Adds a handler (not empty); the returned id (never 0, never repeated by this list)
  /// removes it. Allocates: add at set-up, not every frame.
  int Add(Handler handler) {
    auto owned = std::make_unique<Handler>(std::move(handler));
    Handler* object = owned.get();
    return Insert(Slot{&CallFunction, object, std::move(owned), _nextId, true});
  }

  /// Adds `(object->*Method)(args...)` as a handler, called without going through a
  /// std::function. `object` must outlive its handler.
  template <auto Method, class T>
  int Add(T* object) {
    return Insert(Slot{&CallMember<T, Method>, object, nullptr, _nextId, true});
  }

  /// Removes the handler with this id (rule 1); an unknown id is ignored.
  void Remove(int id) {
    for (auto it = _pending.begin(); it != _pending.end(); ++it) {
      if (it->id == id) {
        _pending.erase(it);
        return;
      }
    }
    for (Slot& slot : _slots) {
      if (slot.id == id && slot.alive) {
        slot.alive = false;  // destroyed when settled: it may be the handler running now
        _unsettled = true;
        break;
      }
    }
    Settle();
  }

  /// Removes every handler (rule 1).
  void Clear() {
    if (_slots.empty() && _pending.empty()) return;
    _pending.clear();
    for (Slot& slot : _slots)
      slot.alive = false;
    _unsettled = true;
    Settle();
  }

  /// Number of handlers a raise beginning after the running ones would call.
  std::size_t size() const {
    std::size_t count = _pending.size();
    for (const Slot& slot : _slots)
      count += slot.alive ? 1 : 0;
    return count;
  }
  bool empty() const { return size() == 0; }

  /// True when no raise would call anyone: no handler, none waiting to be taken in, and
  /// none removed but not yet dropped. Cheap enough to ask before building the arguments.
  bool IsIdle() const { return _slots.empty() && _pending.empty(); }
  /// True outside every raise with nothing to drop or take in: the handlers are exactly
  /// those `size` counts, in place.
  bool IsSettled() const { return _depth == 0 && !_unsettled; }
  /// False when a raise would certainly call no one (the test Raise begins with).
  bool HasSlots() const { return !_slots.empty(); }

  /// Calls the handlers in order, as the rules above say.
  void Raise(Args... args) {
    // Outside a raise nothing waits in _pending, so an empty list has no one to call; most
    // lists are empty, so this test is kept small enough to inline.
    if (!_slots.empty()) RaiseAll(args...);
  }

 private:
  // One handler. Four words, so that walking and counting the slots needs no division.
  struct Slot {
    // The call, its object, the handler owned here, the id and whether it is still in.
    void (*call)(const Slot&, Args...);
    void* object;                    // what `call` calls: the member's object, or the handler
    std::unique_ptr<Handler> owned;  // the handler a std::function was given as, or nothing
    int id;
    bool alive;
  };

  static void CallFunction(const Slot& slot, Args... args) {
    (*static_cast<Handler*>(slot.object))(args...);
  }
  template <class T, auto Method>
  static void CallMember(const Slot& slot, Args... args) {
    (static_cast<T*>(slot.object)->*Method)(args...);
  }

  int Insert(Slot&& slot) {
    // While raising, the list must not move under the handler being called.
    if (_depth == 0) {
      _slots.push_back(std::move(slot));
    } else {
      _pending.push_back(std::move(slot));
      _unsettled = true;
    }
    return _nextId++;
  }

  // Counts a running raise and settles the list when the outermost one ends, also when a
  // handler throws.
  class DepthGuard {
   public:
    // Counts the raise in; the destructor counts it out and settles the list.
    explicit DepthGuard(CallbackList& list) : _list(list) { ++_list._depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    ~DepthGuard() {
      if (--_list._depth == 0 && _list._unsettled) _list.Settle();
    }

   private:
    CallbackList& _list;
  };

  void RaiseAll(Args... args) {
    const DepthGuard guard(*this);
    // By place: _slots does not grow during a raise, and its elements stay where they are.
    const std::size_t count = _slots.size();
    for (std::size_t i = 0; i < count; ++i) {
      const Slot& slot = _slots[i];
      if (slot.alive) slot.call(slot, args...);
    }
  }

  // Outside any raise: drop removed handlers and take in those added meanwhile.
  void Settle() {
    if (_depth != 0 || !_unsettled) return;
    std::erase_if(_slots, [](const Slot& slot) { return !slot.alive; });
    for (Slot& slot : _pending)
      _slots.push_back(std::move(slot));
    _pending.clear();
    _unsettled = false;
  }

  std::vector<Slot> _slots;
  std::vector<Slot> _pending;  // added during a raise
  int _nextId = 1;
  int _depth = 0;
  bool _unsettled = false;  // removed slots to drop or pending ones to take in
};

}  // namespace kolo
