#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace kolo::engine {

/// A list of callbacks raised together, in the order they were added.
///
/// Copying an event gives an empty list: subscriptions belong to the object that made
/// them, so a copy of a template never calls the template's handlers.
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
  void Add(Handler handler) { handlers_.push_back(std::move(handler)); }
  /// Removes every handler.
  void Clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }
  std::size_t size() const { return handlers_.size(); }

  /// Calls every handler present when the raise began. Handlers may add or clear
  /// handlers; those changes take effect from the next raise.
  void Raise(Args... args) {
    if (handlers_.empty()) return;
    scratch_ = handlers_;
    auto running = std::move(scratch_);
    for (auto& handler : running)
      handler(args...);
    scratch_ = std::move(running);
    scratch_.clear();
  }

 private:
  std::vector<Handler> handlers_;
  std::vector<Handler> scratch_;
};

}  // namespace kolo::engine
