// Callback lists of the engine: order, copies, and changes made while they are raised.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/event.hpp"

namespace kolo::engine {
namespace {

// Joins its parts into one entry that shows which handler ran and what it was given: Call("a", 7,
// "x") gives "a7x".
std::string Call(const char* who, int n, const std::string& text) {
  std::string out(who);
  out += std::to_string(n);
  out += text;
  return out;
}

TEST(Event, RaisesEveryHandlerInTheOrderAddedWithTheArguments) {
  Event<int, const std::string&> event;
  std::vector<std::string> calls;
  event.Add([&](int n, const std::string& s) { calls.push_back(Call("a", n, s)); });
  event.Add([&](int n, const std::string& s) { calls.push_back(Call("b", n, s)); });
  EXPECT_EQ(event.size(), 2u);
  event.Raise(7, "x");
  event.Raise(8, "y");
  EXPECT_EQ(calls, (std::vector<std::string>{"a7x", "b7x", "a8y", "b8y"}));
}

TEST(Event, ACopyHasNoHandlersAndAMoveTakesThem) {
  Event<> event;
  int calls = 0;
  event.Add([&] { ++calls; });
  // The copy starts with an empty list, so raising it leaves calls at 0. The move carries the
  // handler over, and one raise brings calls to 1.
  Event<> copy(event);
  EXPECT_TRUE(copy.empty());
  copy.Raise();
  EXPECT_EQ(calls, 0);
  Event<> moved(std::move(event));
  moved.Raise();
  EXPECT_EQ(calls, 1);
}

TEST(Event, AHandlerAddedDuringARaiseIsFirstCalledByTheNextRaise) {
  Event<> event;
  std::vector<std::string> calls;
  event.Add([&] {
    calls.push_back("first");
    // Many additions: the list must not move under the handler that is running.
    for (int k = 0; k < 100; ++k)
      event.Add([&calls, k] {
        // One of the hundred records itself, which keeps the expected list short; size() accounts
        // for the others.
        if (k == 0) calls.push_back("added");
      });
  });
  event.Add([&] { calls.push_back("second"); });
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  // The two original handlers plus 100 added ones. The next raise adds another 100, which again
  // wait for a later raise.
  EXPECT_EQ(event.size(), 102u);
  calls.clear();
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "added"}));
}

TEST(Event, ClearDuringARaiseTakesEffectFromTheNextRaiseAndKeepsTheRunningHandlerAlive) {
  Event<> event;
  std::vector<std::string> calls;
  auto captured = std::make_shared<std::string>("kept");
  event.Add([&, captured] {
    event.Clear();
    EXPECT_TRUE(event.empty());
    // The handler's own captures must survive its removal until it returns.
    calls.push_back(Call("clearing ", 1, *captured));
  });
  event.Add([&] { calls.push_back("second"); });
  // From here the handler's capture keeps the string alive, so destroying the handler inside Clear
  // would free the text before the handler reads it.
  captured.reset();
  event.Raise();
  // The raise under way still reaches the second handler, although empty() was already true inside
  // the first.
  EXPECT_EQ(calls, (std::vector<std::string>{"clearing 1kept", "second"}));
  calls.clear();
  event.Raise();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(event.empty());
}

TEST(Event, AHandlerAddedAfterAClearDuringARaiseStays) {
  Event<> event;
  int later = 0;
  event.Add([&] {
    // The handler replaces itself with the counter during the first raise, so one handler remains
    // and the two later raises bring the count to 2.
    event.Clear();
    event.Add([&] { ++later; });
  });
  event.Raise();
  EXPECT_EQ(event.size(), 1u);
  event.Raise();
  event.Raise();
  EXPECT_EQ(later, 2);
}

TEST(Event, RaisingDoesNotCopyHandlers) {
  // A handler that counts its copies: calling in place never copies it.
  struct Counted {
    int* copies;
    explicit Counted(int* c) : copies(c) {}
    Counted(const Counted& other) : copies(other.copies) { ++*copies; }
    void operator()() const {}
  };
  int copies = 0;
  Event<> event;
  event.Add(Counted(&copies));
  // Storing the handler may copy it, so the count after Add is the baseline and just the copies
  // made by the ten raises can fail the test.
  const int afterAdd = copies;
  for (int k = 0; k < 10; ++k)
    event.Raise();
  EXPECT_EQ(copies, afterAdd);
}

TEST(Event, AHandlerThatThrowsLeavesTheEventUsable) {
  Event<> event;
  int calls = 0;
  int added = 0;
  bool fail = true;
  event.Add([&] {
    ++calls;
    if (!fail) return;
    fail = false;
    // Added before the throw, this handler must survive the failed raise, giving a size of 2. The
    // next raise calls both, so calls ends at 2 and added at 1.
    event.Add([&] { ++added; });
    throw std::runtime_error("handler failed");
  });
  EXPECT_THROW(event.Raise(), std::runtime_error);
  EXPECT_EQ(event.size(), 2u);
  event.Raise();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(added, 1);
}

}  // namespace
}  // namespace kolo::engine
