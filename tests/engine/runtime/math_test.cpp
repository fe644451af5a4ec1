// Math, random and curves.
#include <gtest/gtest.h>

#include <set>

#include "engine/runtime/curve.h"
#include "engine/runtime/mathf.h"
#include "engine/runtime/quaternion.h"
#include "engine/runtime/random.h"

namespace corvane {
namespace {

// Comparing whole sets checks both directions: no value outside the range turns up, and each
// allowed one does. With three candidates, 500 draws make a missed value practically impossible,
// and the fixed seed keeps the run repeatable. Equal or reversed bounds, such as 4..4 and 7..2,
// give the first bound.
TEST(Random, IntRangeExcludesTheTopAndCollapsesToTheBottom) {
  struct Case {
    int32_t a, b;
    std::set<int32_t> allowed;
  } cases[] = {{0, 3, {0, 1, 2}}, {5, 6, {5}}, {4, 4, {4}}, {7, 2, {7}}, {-2, 1, {-2, -1, 0}}};
  Random::seed(1);
  for (const auto& c : cases) {
    std::set<int32_t> seen;
    for (int i = 0; i < 500; ++i) seen.insert(Random::range(c.a, c.b));
    EXPECT_EQ(seen, c.allowed) << c.a << ".." << c.b;
  }
}

TEST(Random, FloatRangeStaysInsideBothEndsAndSeedsReproduce) {
  Random::seed(42);
  std::vector<float> first;
  for (int i = 0; i < 1000; ++i) {
    float v = Random::range(-1.5f, 2.5f);
    EXPECT_GE(v, -1.5f);
    EXPECT_LE(v, 2.5f);
    first.push_back(v);
  }
  Random::seed(42);
  // Exact comparison is intended: the same seed and the same calls must give identical floats, not
  // close ones.
  for (float expected : first) EXPECT_EQ(Random::range(-1.5f, 2.5f), expected);
  EXPECT_EQ(Random::range(3.0f, 3.0f), 3.0f);
}

// Exact equality holds only if the last, shorter step returns the target itself instead of adding
// a rounded remainder. The loop limit turns an overshoot that oscillates into a failure rather
// than a hang.
TEST(Mathf, MoveTowardsLandsExactlyOnItsTarget) {
  struct Case {
    float from, to, step;
  } cases[] = {{0, 1, 0.3f}, {10, -3.7f, 0.7f}, {0.1f, 0.3f, 0.1f}, {5, 5, 1}};
  for (const auto& c : cases) {
    float v = c.from;
    for (int i = 0; i < 1000 && v != c.to; ++i) v = move_towards(v, c.to, c.step);
    EXPECT_EQ(v, c.to) << c.from << "->" << c.to;
  }
  Vec3 p{0, 0, 0};
  // The distance is about 3.74, so 11 steps of 0.37 arrive; the remaining ones check that the
  // point stays put.
  for (int i = 0; i < 100; ++i) p = move_towards(p, Vec3{1, 2, 3}, 0.37f);
  EXPECT_EQ(p, (Vec3{1, 2, 3}));
}

TEST(Mathf, ClampChecksTheMinimumFirst) {
  EXPECT_EQ(clamp(5, 0, 10), 5);
  EXPECT_EQ(clamp(-1, 0, 10), 0);
  EXPECT_EQ(clamp(11, 0, 10), 10);
  // lo > hi: below lo gives lo, anything else gives hi.
  EXPECT_EQ(clamp(1, 5, 2), 5);
  EXPECT_EQ(clamp(3, 5, 2), 5);
  EXPECT_EQ(clamp(9, 5, 2), 2);
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
  // Pitch down 90 then yaw 90: forward first points down and stays down.
  Vec3 f = Quat::euler(90, 90, 0) * Vec3::forward();
  EXPECT_NEAR(f.y, -1, 1e-5);
  // Roll then yaw: the right axis rolls about Z, then turns with the yaw.
  Vec3 r = Quat::euler(0, 90, 90) * Vec3::right();
  EXPECT_NEAR(r.y, 1, 1e-5);
  Vec3 e = Quat::euler(30, 200, 10).euler_angles();
  EXPECT_NEAR(e.x, 30, 1e-3);
  // The yaw comes back as 200, not as the equivalent -160.
  EXPECT_NEAR(e.y, 200, 1e-3);
  EXPECT_NEAR(e.z, 10, 1e-3);
}

TEST(Quaternion, LookRotationAndSlerp) {
  // Forward is +Z, so looking along +X is a yaw of 90. Halfway by slerp is then 45, and
  // rotate_towards stops at its limit of 30 degrees.
  Quat q = Quat::look_rotation({1, 0, 0});
  Vec3 f = q * Vec3::forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(q.euler_angles().y, 90, 1e-3);
  Quat half = slerp(Quat::identity(), q, 0.5f);
  EXPECT_NEAR(half.euler_angles().y, 45, 1e-3);
  EXPECT_NEAR(angle(rotate_towards(Quat::identity(), q, 30), Quat::identity()), 30, 1e-2);
}

TEST(Curve, HermiteThroughKeysClampedOutside) {
  Curve linear = Curve::linear(0, 0, 2, 10);
  EXPECT_NEAR(linear.evaluate(1), 5, 1e-5);
  EXPECT_EQ(linear.evaluate(-1), 0);
  EXPECT_EQ(linear.evaluate(3), 10);
  // Zero tangents at both keys reduce the curve to 3t^2 - 2t^3; at 0.25 that is 0.1875 - 0.03125 =
  // 0.15625.
  Curve flat({{0, 0, 0, 0}, {1, 1, 0, 0}});
  EXPECT_NEAR(flat.evaluate(0.5f), 0.5f, 1e-5);  // smooth step midpoint
  EXPECT_NEAR(flat.evaluate(0.25f), 0.15625f, 1e-5);
  // A curve without keys evaluates to 0.
  EXPECT_EQ(Curve().evaluate(1), 0);
}

}  // namespace
}  // namespace corvane
