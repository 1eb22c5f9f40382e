/*
 * Seeds the shared generator before the sampling loops, so every run checks the same draws for
 * repeatability and range limits.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace engine {
namespace {

TEST(Random, SameSeedSameSequence) {
  random::Seed(42);
  std::vector<float> first;
  for (int i = 0; i < 5; ++i) first.push_back(random::Value());
  random::Seed(42);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(random::Value(), first[i]);
}

TEST(Random, IntRangeExcludesTheUpperEnd) {
  random::Seed(1);
  std::set<int> seen;
  // With four possible values, 2000 draws make a missing one a sign of wrong bounds, not of bad
  // luck.
  for (int i = 0; i < 2000; ++i) {
    int v = random::Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(random::Range(5, 5), 5);
  EXPECT_EQ(random::Range(5, 2), 5);
}

TEST(Random, FloatRangeIncludesBothEnds) {
  random::Seed(3);
  for (int i = 0; i < 2000; ++i) {
    float v = random::Range(-1.0f, 1.0f);
    ASSERT_GE(v, -1.0f);
    ASSERT_LE(v, 1.0f);
  }
  EXPECT_EQ(random::Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
}  // namespace engine
