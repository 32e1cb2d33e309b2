// Groups and the context drop members in constant time by leaving holes that are
// compacted later; what a reader sees must be the members in entering order, however
// the removals fall.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "test_context.hpp"

namespace kolo::ecs {
namespace {

using namespace kolo::ecs::testing;

struct RemovalPattern {
  const char* name;
  bool (*removed)(int position, int total);
};

void PrintTo(const RemovalPattern& pattern, std::ostream* os) {
  *os << pattern.name;
}

const RemovalPattern kPatterns[] = {
    {"front half", [](int p, int n) { return p < n / 2; }},
    {"back half", [](int p, int n) { return p >= n / 2; }},
    {"every other", [](int p, int) { return p % 2 == 0; }},
    {"all but the last", [](int p, int n) { return p != n - 1; }},
    {"all but the first", [](int p, int) { return p != 0; }},
    {"all", [](int, int) { return true; }},
    {"two in three", [](int p, int) { return p % 3 != 1; }},
};

class MemberOrder : public ::testing::TestWithParam<RemovalPattern> {};

TEST_P(MemberOrder, GroupAndContextListWhatIsLeftInEnteringOrder) {
  constexpr int kTotal = 37;
  auto context = MakeContext();
  Group& group = context->GetGroup(Matcher::AllOf({kA}));
  std::vector<Entity*> made;
  for (int i = 0; i < kTotal; ++i) {
    made.push_back(context->CreateEntityBase());
    made.back()->AddComponent(kA, Make<A>(*made.back(), kA, i));
  }
  std::vector<Entity*> expected;
  for (int i = 0; i < kTotal; ++i) {
    if (!GetParam().removed(i, kTotal)) expected.push_back(made[static_cast<std::size_t>(i)]);
  }
  // Removed out of order, from the middle outwards, so holes appear anywhere.
  for (int k = 0; k < kTotal; ++k) {
    const int i = (k * 17 + kTotal / 2) % kTotal;
    if (GetParam().removed(i, kTotal)) made[static_cast<std::size_t>(i)]->RemoveComponent(kA);
  }

  std::vector<Entity*> walked(group.entities().begin(), group.entities().end());
  std::vector<Entity*> snapshot;
  group.GetEntities(snapshot);
  EXPECT_EQ(walked, expected);
  EXPECT_EQ(snapshot, expected);
  EXPECT_EQ(group.count(), static_cast<int>(expected.size()));
  for (Entity* e : made) {
    const bool kept = std::find(expected.begin(), expected.end(), e) != expected.end();
    EXPECT_EQ(group.ContainsEntity(*e), kept);
  }
  if (expected.size() <= 1) {
    EXPECT_EQ(group.GetSingleEntity(), expected.empty() ? nullptr : expected.front());
  }

  // A new member goes last; the context keeps its own creation order the same way.
  Entity* late = context->CreateEntityBase();
  late->AddComponent(kA, Make<A>(*late, kA));
  group.GetEntities(snapshot);
  ASSERT_FALSE(snapshot.empty());
  EXPECT_EQ(snapshot.back(), late);

  for (int i = 0; i < kTotal; ++i) {
    if (GetParam().removed(i, kTotal)) made[static_cast<std::size_t>(i)]->Destroy();
  }
  EXPECT_EQ(context->count(), static_cast<int>(expected.size()) + 1);
  Group& everyone = context->GetGroup(Matcher::AnyOf({kA, kB}));  // filled in context order
  std::vector<Entity*> inContextOrder(everyone.entities().begin(), everyone.entities().end());
  expected.push_back(late);
  EXPECT_EQ(inContextOrder, expected);
}

INSTANTIATE_TEST_SUITE_P(Removals, MemberOrder, ::testing::ValuesIn(kPatterns),
                         [](const ::testing::TestParamInfo<RemovalPattern>& param) {
                           std::string name = param.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

}  // namespace
}  // namespace kolo::ecs
