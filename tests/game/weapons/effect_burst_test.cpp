// Effects pinned to a moving part: the parts are drawn on the part's point while the effect
// lives, the object stays where it was shown, and a restart draws it where it stands again.
#include "game/weapons/effect_burst.h"

#include <gtest/gtest.h>

#include "engine/render/primitive_renderer.h"
#include "weapons_fixture.h"

namespace corvane::game::testing {
namespace {

class EffectBurstTest : public WeaponsFixture {};

// Where the part is drawn: its object's space, then its own offset.
Vec3 drawn_at(const PrimitiveRenderer& r) {
  // The offset is in the object's own space, so rotation and scale apply to it. In the stretched
  // case an offset of 0.06 along z lands 0.06 * 40 = 2.4 units away.
  return r.game_object().transform().transform_point(r.offset);
}

TEST_F(EffectBurstTest, APinnedEffectIsDrawnOnItsAnchorAsTheAnchorMoves) {
  struct Case {
    const char* what;
    Vec3 rotation, scale;  // the effect's pose: a flash turned with its gun, a stretched tracer
  };
  // The turned and stretched poses catch an effect that adds a world-space shift straight to its
  // offsets, which would come out right only in the plain case.
  const Case cases[] = {{"plain", {0, 0, 0}, {1, 1, 1}},
                        {"turned", {10, 150, 5}, {1, 1, 1}},
                        {"stretched", {0, 90, 0}, {1, 1, 40}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& anchor = spawn(
        {{"name", "barrel"}, {"transform", {{"position", {1, 2, 3}}, {"scale", {0.6, 0.6, 0.6}}}}});
    GameObject& fx =
        spawn({{"name", "flash"},
               {"transform",
                {{"position", {1, 1.9, 3.2}},
                 {"rotation", {c.rotation.x, c.rotation.y, c.rotation.z}},
                 {"scale", {c.scale.x, c.scale.y, c.scale.z}}}},
               {"components",
                {{{"type", "effect_burst"}, {"life", 1.0}},
                 {{"type", "PrimitiveRenderer"}, {"shape", "sphere"}},
                 {{"type", "PrimitiveRenderer"}, {"shape", "box"}, {"offset", {0, 0, 0.06}}}}}});
    auto* burst = fx.get_component<EffectBurst>();
    std::vector<PrimitiveRenderer*> parts;
    fx.get_components<PrimitiveRenderer>(parts);
    ASSERT_EQ(parts.size(), 2u);
    const Vec3 shown_at = fx.transform().position();
    // Taken before pinning, this is the world-space gap between the two parts that has to survive
    // the pinning.
    const Vec3 box_from_core = drawn_at(*parts[1]) - drawn_at(*parts[0]);

    const Vec3 tip{0, 0.02f, 0.75f};
    burst->follow(anchor, tip);
    for (int frame = 0; frame < 3; ++frame) {
      // The anchor moves before each step, so the offsets have to be worked out again every frame
      // and not just once in follow.
      anchor.transform().set_position(anchor.transform().position() + Vec3{0.01f, 0.05f, -0.02f});
      w.step(1);
      // The anchor's 0.6 scale applies to the tip as well. In the first frame the anchor is at
      // (1.01, 2.05, 2.98), which puts the target at (1.01, 2.062, 3.43).
      const Vec3 want = anchor.transform().transform_point(tip);
      EXPECT_LT((drawn_at(*parts[0]) - want).length(), 1e-4f) << "frame " << frame;
      EXPECT_LT((drawn_at(*parts[1]) - drawn_at(*parts[0]) - box_from_core).length(), 1e-4f)
          << "the parts keep their shape, frame " << frame;
    }
    EXPECT_EQ(fx.transform().position(), shown_at) << "only the drawing moves";

    burst->restart();
    // Checked without a step, so restart must put the offsets back itself. The first part was
    // spawned without an offset and is therefore drawn exactly at the object's position.
    EXPECT_LT((drawn_at(*parts[0]) - shown_at).length(), 1e-5f) << "a restart is unpinned";
    // A far jump of the anchor would show at once if the effect were still tied to it.
    anchor.transform().set_position(Vec3{5, 5, 5});
    w.step(1);
    EXPECT_LT((drawn_at(*parts[0]) - shown_at).length(), 1e-5f);
    w->destroy(anchor);
    w->destroy(fx);
    w.step(1);
  }
}

TEST_F(EffectBurstTest, AGoneAnchorLeavesTheEffectWhereItWasLastDrawn) {
  GameObject& anchor = spawn({{"name", "barrel"}, {"transform", {{"position", {0, 1, 0}}}}});
  GameObject& fx = spawn({{"name", "flash"},
                          {"components",
                           {{{"type", "effect_burst"}, {"life", 1.0}},
                            {{"type", "PrimitiveRenderer"}, {"shape", "sphere"}}}}});
  fx.get_component<EffectBurst>()->follow(anchor, Vec3{0, 0, 1});
  w.step(1);
  const auto* part = fx.get_component<PrimitiveRenderer>();
  const Vec3 last = drawn_at(*part);
  // The anchor at (0, 1, 0) plus the tip (0, 0, 1) gives (0, 1, 1), away from the effect's own
  // place at the origin.
  EXPECT_LT((last - Vec3{0, 1, 1}).length(), 1e-5f);
  w->destroy(anchor);
  // Only a few frames of the one-second life have passed, so the effect is still alive while its
  // anchor is gone.
  w.step(2);
  EXPECT_LT((drawn_at(*part) - last).length(), 1e-5f);
}

}  // namespace
}  // namespace corvane::game::testing
