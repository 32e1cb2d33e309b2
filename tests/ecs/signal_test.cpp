/*
 * Checks what a Signal does when its handlers change the list or dispatch again in the middle of a
 * Dispatch. Handlers append to a local vector, and the whole sequence is compared at the end, so a
 * missing, extra or misplaced call shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/ecs/signal.hpp"

namespace kolo::ecs {
namespace {

TEST(Signal, HandlersMayRemoveThemselvesAndAddOthersWhileCalled) {
  Signal<int> signal;
  std::vector<std::string> calls;
  int selfId = 0;
  // Captures enough to live outside std::function's small buffer, so a handler destroyed
  // while it runs would show under the sanitizers.
  std::string name(64, 'x');
  selfId = signal.Add([&, name](int v) {
    calls.push_back("once:" + std::to_string(v) + ":" + std::to_string(name.size()));
    signal.Remove(selfId);
    // Added during Dispatch(1), so it is first called by Dispatch(2), behind the steady handler.
    signal.Add([&](int w) { calls.push_back("added:" + std::to_string(w)); });
  });
  signal.Add([&](int v) { calls.push_back("steady:" + std::to_string(v)); });
  signal.Dispatch(1);
  signal.Dispatch(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"once:1:64", "steady:1", "steady:2", "added:2"}));
}

TEST(Signal, NestedDispatchCallsEachLiveHandlerAndRemovalStopsLaterCalls) {
  Signal<int> signal;
  std::vector<int> seen;
  int laterId = 0;
  signal.Add([&](int v) {
    seen.push_back(v);
    if (v == 1) {
      // Removed before the outer dispatch reaches it, so neither 101 nor 102 is recorded.
      signal.Remove(laterId);
      signal.Dispatch(2);
    }
  });
  laterId = signal.Add([&](int v) { seen.push_back(100 + v); });
  signal.Dispatch(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  signal.Clear();
  EXPECT_TRUE(signal.empty());
}

}  // namespace
}  // namespace kolo::ecs
