#include "engine/routine.hpp"

#include <limits>

#include "engine/scene_object.hpp"

namespace kolo::engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void WaitSeconds::await_suspend(Routine::Handle handle) const noexcept {
  Routine::promise_type& promise = handle.promise();
  promise.wakeTime = promise.scheduler->time() + static_cast<double>(seconds);
  promise.wakeFrame = promise.scheduler->frame() + 1;
}

void NextFrame::await_suspend(Routine::Handle handle) const noexcept {
  Routine::promise_type& promise = handle.promise();
  promise.wakeTime = -std::numeric_limits<double>::infinity();
  promise.wakeFrame = promise.scheduler->frame() + 1;
}

RoutineScheduler::~RoutineScheduler() {
  for (Entry& entry : entries_) {
    if (entry.handle) entry.handle.destroy();
  }
}

void RoutineScheduler::Start(SceneObject& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return;
  handle.promise().scheduler = this;
  entries_.push_back({owner.id(), handle, false, false});
  Resume(entries_.size() - 1);
  if (busy_ == 0) Compact();
}

void RoutineScheduler::StopAll(std::uint64_t ownerId) {
  for (Entry& entry : entries_) {
    if (entry.ownerId != ownerId || !entry.handle) continue;
    if (entry.running) {
      entry.cancelled = true;  // its frame is on the stack; destroyed when it suspends
    } else {
      entry.handle.destroy();
      entry.handle = {};
    }
  }
  if (busy_ == 0) Compact();
}

void RoutineScheduler::Resume(std::size_t index) {
  // Indices, not references: a resumed sequence may start others and grow the list.
  Routine::Handle handle = entries_[index].handle;
  entries_[index].running = true;
  ++busy_;
  handle.resume();
  --busy_;
  Entry& entry = entries_[index];
  entry.running = false;
  std::exception_ptr failure = handle.promise().failure;
  if (handle.done() || entry.cancelled) {
    handle.destroy();
    entry.handle = {};
  }
  if (failure) std::rethrow_exception(failure);
}

void RoutineScheduler::SetClock(double time, std::uint64_t frame) {
  time_ = time;
  frame_ = frame;
}

void RoutineScheduler::Tick() {
  ++busy_;
  const std::size_t count = entries_.size();
  try {
    for (std::size_t i = 0; i < count; ++i) {
      Entry& entry = entries_[i];
      if (!entry.handle || entry.running) continue;
      const Routine::promise_type& promise = entry.handle.promise();
      if (frame_ >= promise.wakeFrame && time_ >= promise.wakeTime) Resume(i);
    }
  } catch (...) {
    --busy_;
    if (busy_ == 0) Compact();
    throw;
  }
  --busy_;
  if (busy_ == 0) Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(entries_, [](const Entry& entry) { return !entry.handle; });
}

std::size_t RoutineScheduler::runningCount() const {
  std::size_t count = 0;
  for (const Entry& entry : entries_)
    count += entry.handle ? 1 : 0;
  return count;
}

}  // namespace kolo::engine
