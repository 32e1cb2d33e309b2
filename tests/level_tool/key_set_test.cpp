// KeySet, the search's set of likeness keys: it must answer as a set does through any mix
// of inserts and erases (the queue's pruning erases keys in any order), for any key value.

#include <gtest/gtest.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "solve/key_set.hpp"

namespace kolo::test {
namespace {

using level::KeySet;

TEST(KeySet, AnswersAsASetThroughInsertsAndErasesInAnyOrder) {
  // Keys from a small range, so that runs grow long and wrap around the table's end, and
  // the set grows through several sizes; 0 and the largest value among them.
  for (const uint64_t range : {uint64_t{40}, uint64_t{5000}, uint64_t{200000}}) {
    KeySet set;
    std::unordered_set<uint64_t> model;
    uint64_t r = range;
    for (int op = 0; op < 300000; ++op) {
      r = r * 6364136223846793005ull + 1442695040888963407ull;
      uint64_t key = (r >> 20) % range;
      if (key == 1) key = ~uint64_t{0};
      if ((r >> 60) < 10) {
        ASSERT_EQ(set.Insert(key), model.insert(key).second) << "insert " << key;
      } else if ((r >> 60) < 14) {
        set.Erase(key);
        model.erase(key);
      } else {
        ASSERT_EQ(set.Contains(key), model.count(key) == 1) << "contains " << key;
      }
      ASSERT_EQ(set.size(), model.size());
    }
    for (uint64_t key = 0; key < range; ++key)
      ASSERT_EQ(set.Contains(key), model.count(key) == 1) << key;
  }
}

}  // namespace
}  // namespace kolo::test
