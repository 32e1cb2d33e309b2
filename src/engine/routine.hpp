#pragma once

#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/coroutine.hpp"

namespace kolo::engine {

class RoutineScheduler;
class SceneObject;

/// A timed sequence: a C++20 coroutine returning Routine, started on a scene object with
/// SceneObject::StartRoutine. It runs at once up to its first co_await, then resumes from
/// the frame loop (after the Update callbacks) when its wait is over:
///
///     Routine Blink(SceneObject& lamp) {
///       co_await WaitSeconds{1.0f};  // game time, at least one frame
///       lamp.SetActive(false);
///       co_await NextFrame{};
///     }
///
/// It ends when its body returns, when StopAllRoutines is called on its object, or when
/// the object is destroyed. Take parameters by value or by reference to something that
/// outlives the sequence; a lambda coroutine's captures die with the lambda. An exception
/// leaving the body is rethrown from the frame loop.
class Routine {
 public:
  struct promise_type {
    double wakeTime = 0.0;
    std::uint64_t wakeFrame = 0;
    RoutineScheduler* scheduler = nullptr;
    std::exception_ptr failure;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { failure = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// Gives up ownership of the coroutine (to the scheduler).
  Handle Release() { return std::exchange(_handle, {}); }

 private:
  explicit Routine(Handle handle) : _handle(handle) {}
  Handle _handle;
};

/// co_await WaitSeconds{s}: resumes in the first frame whose game time is at least s
/// seconds after the wait began, and never in the same frame.
struct WaitSeconds {
  float seconds = 0.0f;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept;
  void await_resume() const noexcept {}
};

/// co_await NextFrame{}: resumes in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept;
  void await_resume() const noexcept {}
};

/// Runs the timed sequences of the scene; owned by the engine.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  /// Starts `routine` on `owner` and runs it up to its first wait.
  void Start(SceneObject& owner, Routine routine);
  /// Stops every sequence of the object with this id; a sequence stopping itself ends
  /// at its next wait.
  void StopAll(std::uint64_t ownerId);
  double time() const { return _time; }
  std::uint64_t frame() const { return _frame; }
  /// Sequences not yet ended.
  std::size_t runningCount() const;

 private:
  friend class Engine;

  // Frame steps. SetClock at the start of each frame: `time` is the game time in seconds
  // and `frame` the number of the frame now running; waits begun later in the frame count
  // from these. Tick resumes every sequence whose wait is over.
  void SetClock(double time, std::uint64_t frame);
  void Tick();

  struct Entry {
    std::uint64_t ownerId;
    Routine::Handle handle;
    bool running;
    bool cancelled;
  };

  void Resume(std::size_t index);
  void Compact();

  std::vector<Entry> _entries;
  double _time = 0.0;
  std::uint64_t _frame = 0;
  int _busy = 0;  // resumes and ticks in progress; the list is compacted only at zero
};

}  // namespace kolo::engine
