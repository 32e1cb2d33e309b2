// The one callback list: order, copies, ids, and what handlers may do while called.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/callback_list.hpp"

namespace kolo {
namespace {

// Joins the three parts without separators, so Call("a", 7, "x") gives "a7x" and one string shows
// which handler ran and with what arguments.
std::string Call(const char* who, int n, const std::string& text) {
  std::string out(who);
  out += std::to_string(n);
  out += text;
  return out;
}

TEST(CallbackList, RaisesEveryHandlerInTheOrderAddedWithTheArguments) {
  CallbackList<int, const std::string&> list;
  std::vector<std::string> calls;
  list.Add([&](int n, const std::string& s) { calls.push_back(Call("a", n, s)); });
  list.Add([&](int n, const std::string& s) { calls.push_back(Call("b", n, s)); });
  EXPECT_EQ(list.size(), 2u);
  list.Raise(7, "x");
  list.Raise(8, "y");
  EXPECT_EQ(calls, (std::vector<std::string>{"a7x", "b7x", "a8y", "b8y"}));
}

struct Recorder {
  std::vector<int>* order;
  // The offset of 100 tells this handler's entries from those of the lambdas: Raise(1) notes 101.
  void Note(int v) { order->push_back(100 + v); }
};

TEST(CallbackList, MemberHandlersKeepTheirPlaceAmongOthersAndRemoveByTheirId) {
  CallbackList<int> list;
  std::vector<int> order;
  Recorder recorder{&order};
  list.Add([&](int v) { order.push_back(v); });
  const int member = list.Add<&Recorder::Note>(&recorder);
  EXPECT_NE(member, 0);
  list.Add([&](int v) { order.push_back(10 * v); });
  list.Raise(1);
  list.Remove(member);
  list.Raise(2);
  // Raise(1) gives 1, 101, 10 in the order added. With the member handler removed, Raise(2) gives
  // only 2 and 20.
  EXPECT_EQ(order, (std::vector<int>{1, 101, 10, 2, 20}));
}

TEST(CallbackList, ACopyHasNoHandlersAndAMoveTakesThem) {
  CallbackList<> list;
  int calls = 0;
  list.Add([&] { ++calls; });
  CallbackList<> copy(list);
  // The handler holds `calls` by reference, so a handler that had been copied along would raise
  // the same counter and fail the check below.
  EXPECT_TRUE(copy.empty());
  copy.Raise();
  EXPECT_EQ(calls, 0);
  CallbackList<> moved(std::move(list));
  moved.Raise();
  EXPECT_EQ(calls, 1);
}

TEST(CallbackList, AHandlerAddedDuringARaiseIsFirstCalledByTheNextRaise) {
  CallbackList<> list;
  std::vector<std::string> calls;
  list.Add([&] {
    calls.push_back("first");
    // Many additions: the list must not move under the handler that is running.
    for (int k = 0; k < 100; ++k)
      list.Add([&calls, k] {
        // Only one of the 100 new handlers records, so a single entry stands for the whole batch.
        if (k == 0) calls.push_back("added");
      });
  });
  list.Add([&] { calls.push_back("second"); });
  list.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  // The two original handlers and the 100 added by the first raise.
  EXPECT_EQ(list.size(), 102u);
  calls.clear();
  list.Raise();
  // This raise runs the first handler again, which adds another 100. Those wait in turn, so
  // "added" appears once and not twice.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "added"}));
}

TEST(CallbackList, HandlersMayRemoveThemselvesAndAddOthersWhileCalled) {
  CallbackList<int> list;
  std::vector<std::string> calls;
  int selfId = 0;
  // Captures enough to live outside std::function's small buffer, so a handler destroyed
  // while it runs would show under the sanitizers.
  std::string name(64, 'x');
  // `selfId` is captured by reference because its value is known only after Add has returned.
  // `name` is captured by value, so it lives inside the handler.
  selfId = list.Add([&, name](int v) {
    list.Remove(selfId);
    // Reads `name` after the handler has removed itself, so the captures must stay alive until the
    // call returns.
    calls.push_back("once:" + std::to_string(v) + ":" + std::to_string(name.size()));
    list.Add([&](int w) { calls.push_back("added:" + std::to_string(w)); });
  });
  list.Add([&](int v) { calls.push_back("steady:" + std::to_string(v)); });
  list.Raise(1);
  list.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"once:1:64", "steady:1", "steady:2", "added:2"}));
}

TEST(CallbackList, ARemovedHandlerIsNotCalledAgainAlsoByTheRunningAndNestedRaises) {
  CallbackList<int> list;
  std::vector<int> seen;
  int laterId = 0;
  list.Add([&](int v) {
    seen.push_back(v);
    // The guard ends the recursion: the nested raise passes 2, so it raises nothing further.
    if (v == 1) {
      list.Remove(laterId);
      list.Raise(2);
    }
  });
  laterId = list.Add([&](int v) { seen.push_back(100 + v); });
  list.Raise(1);
  // The later handler would have left 102 from the nested raise or 101 from the outer one.
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  list.Remove(12345);  // unknown ids are ignored
  EXPECT_EQ(list.size(), 1u);
}

TEST(CallbackList, ClearDuringARaiseStopsTheRestAndKeepsTheRunningHandlerAlive) {
  CallbackList<> list;
  std::vector<std::string> calls;
  auto captured = std::make_shared<std::string>("kept");
  list.Add([&, captured] {
    list.Clear();
    EXPECT_TRUE(list.empty());
    // The handler's own captures must survive its removal until it returns.
    calls.push_back(Call("clearing ", 1, *captured));
  });
  list.Add([&] { calls.push_back("second"); });
  // Leaves the handler's capture as the sole owner, so the string lives exactly as long as the
  // handler does.
  captured.reset();
  list.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"clearing 1kept"}));
  calls.clear();
  list.Raise();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(list.IsIdle());
}

TEST(CallbackList, AHandlerAddedAfterAClearDuringARaiseStays) {
  CallbackList<> list;
  int later = 0;
  list.Add([&] {
    list.Clear();
    list.Add([&] { ++later; });
  });
  list.Raise();
  EXPECT_EQ(list.size(), 1u);
  list.Raise();
  list.Raise();
  // The first raise swaps the clearing handler for the new one without calling it; the second and
  // third raises call it once each.
  EXPECT_EQ(later, 2);
}

TEST(CallbackList, RaisingDoesNotCopyHandlers) {
  // A handler that counts its copies: calling in place never copies it.
  struct Counted {
    int* copies;
    explicit Counted(int* c) : copies(c) {}
    // Declaring a copy constructor suppresses the implicit move, so a move is counted as a copy
    // too.
    Counted(const Counted& other) : copies(other.copies) { ++*copies; }
    void operator()() const {}
  };
  int copies = 0;
  CallbackList<> list;
  list.Add(Counted(&copies));
  // Storing the handler may copy it, so the count after Add is the baseline and only further
  // copies fail the test.
  const int afterAdd = copies;
  for (int k = 0; k < 10; ++k)
    list.Raise();
  EXPECT_EQ(copies, afterAdd);
}

TEST(CallbackList, AHandlerThatThrowsLeavesTheListUsable) {
  CallbackList<> list;
  int calls = 0;
  int added = 0;
  int removedCalls = 0;
  bool fail = true;
  int removedId = 0;
  list.Add([&] {
    ++calls;
    if (!fail) return;
    fail = false;
    list.Add([&] { ++added; });
    // The add and the removal both happen before the throw, so the list must settle both although
    // the raise ends by an exception.
    list.Remove(removedId);
    throw std::runtime_error("handler failed");
  });
  removedId = list.Add([&] { ++removedCalls; });
  EXPECT_THROW(list.Raise(), std::runtime_error);
  // The throwing handler and the one it added; the removed one no longer counts.
  EXPECT_EQ(list.size(), 2u);
  list.Raise();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(removedCalls, 0);
}

}  // namespace
}  // namespace kolo
