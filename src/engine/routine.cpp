/*
 * Runs coroutines that suspend themselves with a wake time and a wake frame, and resumes them once
 * both are reached. Start takes the handle out of its Routine and runs it to its first wait; Tick
 * later resumes those that are due against the clock given to SetClock. Ended entries only lose
 * their handle and are erased when _busy is zero, so indices held by outer calls stay valid.
 */
#include "engine/routine.hpp"

#include <limits>

#include "engine/scene_object.hpp"

namespace kolo::engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (_handle) _handle.destroy();
    _handle = std::exchange(other._handle, {});
  }
  return *this;
}

Routine::~Routine() {
  if (_handle) _handle.destroy();
}

// Both limits must pass: waiting 0.5 s at time 10.0 in frame 7 wakes at the first tick with frame
// 8 or later and time 10.5 or later. Zero seconds therefore still waits a frame.
void WaitSeconds::await_suspend(Routine::Handle handle) const noexcept {
  Routine::promise_type& promise = handle.promise();
  promise.wakeTime = promise.scheduler->time() + static_cast<double>(seconds);
  promise.wakeFrame = promise.scheduler->frame() + 1;
}

void NextFrame::await_suspend(Routine::Handle handle) const noexcept {
  Routine::promise_type& promise = handle.promise();
  // Minus infinity makes the time test in Tick pass at once, leaving only the frame to wait for.
  promise.wakeTime = -std::numeric_limits<double>::infinity();
  promise.wakeFrame = promise.scheduler->frame() + 1;
}

RoutineScheduler::~RoutineScheduler() {
  for (Entry& entry : _entries) {
    if (entry.handle) entry.handle.destroy();
  }
}

void RoutineScheduler::Start(SceneObject& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return;
  // Set before the first Resume, because await_suspend reads the clock through it.
  handle.promise().scheduler = this;
  _entries.push_back({owner.id(), handle, false, false});
  Resume(_entries.size() - 1);
  if (_busy == 0) Compact();
}

void RoutineScheduler::StopAll(std::uint64_t ownerId) {
  for (Entry& entry : _entries) {
    if (entry.ownerId != ownerId || !entry.handle) continue;
    if (entry.running) {
      entry.cancelled = true;  // its frame is on the stack; destroyed when it suspends
    } else {
      entry.handle.destroy();
      entry.handle = {};
    }
  }
  if (_busy == 0) Compact();
}

void RoutineScheduler::Resume(std::size_t index) {
  // Indices, not references: a resumed sequence may start others and grow the list.
  Routine::Handle handle = _entries[index].handle;
  _entries[index].running = true;
  ++_busy;
  handle.resume();
  --_busy;
  Entry& entry = _entries[index];
  entry.running = false;
  // Copied out first, since destroying the coroutine destroys the promise that holds it.
  std::exception_ptr failure = handle.promise().failure;
  if (handle.done() || entry.cancelled) {
    handle.destroy();
    entry.handle = {};
  }
  if (failure) std::rethrow_exception(failure);
}

void RoutineScheduler::SetClock(double time, std::uint64_t frame) {
  _time = time;
  _frame = frame;
}

void RoutineScheduler::Tick() {
  ++_busy;
  // Fixed before the loop: sequences started during this tick have already run to their first
  // wait.
  const std::size_t count = _entries.size();
  try {
    for (std::size_t i = 0; i < count; ++i) {
      Entry& entry = _entries[i];
      if (!entry.handle || entry.running) continue;
      const Routine::promise_type& promise = entry.handle.promise();
      if (_frame >= promise.wakeFrame && _time >= promise.wakeTime) Resume(i);
    }
  } catch (...) {
    // The exception ends this tick early; sequences not reached stay listed for the next one.
    --_busy;
    if (_busy == 0) Compact();
    throw;
  }
  --_busy;
  if (_busy == 0) Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(_entries, [](const Entry& entry) { return !entry.handle; });
}

std::size_t RoutineScheduler::runningCount() const {
  std::size_t count = 0;
  for (const Entry& entry : _entries)
    count += entry.handle ? 1 : 0;
  return count;
}

}  // namespace kolo::engine
