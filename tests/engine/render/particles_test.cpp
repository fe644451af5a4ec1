// Pooled sprites and decals: when an effect object bursts, what a trail emits, that the pools
// never grow, how decals fade, and the quads handed to the renderer. No GL needed.
#include "engine/render/particles.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/particle_emitter.h"
#include "engine/render/primitive_renderer.h"
#include "engine/runtime/game_object.h"
#include "support/test_world.h"

namespace corvane {
namespace {

// The tests drive a ParticleSystem by hand through its three calls: emit() reads one emitter and
// adds sprites or a decal, step() ages them, and build() turns what is live into vertex lists for
// a given eye and light colour. Counts change with emit() and step(), but vertices only show the
// state at the last build(), so each check of vertices follows one. Cases that need a count from
// zero make their own ParticleSystem. The last test leaves that system out: it spawns emitters
// from JSON and checks how their decal and replacement names resolve and what gets logged.
struct Effect {
  GameObject* object;
  PrimitiveRenderer* part;
  ParticleEmitter* emitter;
};

// With the default rate of 0 only the burst adds sprites, so tests can expect exact counts. The
// part matters as much as the emitter: tests switch it off or tint it to make the effect hide,
// fade and show again.
Effect make_effect(World& world, int burst, float rate = 0) {
  GameObject& o = world.create_object("effect");
  auto* part = o.add_component<PrimitiveRenderer>();
  auto* e = o.add_component<ParticleEmitter>();
  e->burst = burst;
  e->rate = rate;
  e->life = 1;
  return {&o, part, e};
}

// Ten units back along -Z, a distance at which a soft sprite of size 1 still draws at its full
// alpha.
constexpr Vec3 kEye{0, 0, -10};

TEST(Particles, BurstsEachTimeAPooledEffectShowsAgain) {
  testing::TestWorld tw;
  ParticleSystem ps;
  Effect fx = make_effect(tw.world(), 5);
  const Name tint{"_TintColor"};
  struct Step {
    const char* what;
    bool part_on;
    float tint_alpha;
    // A running total: step() is never called, so no sprite dies and each burst adds 5. Rows
    // depend on those before them. Alpha dropping to 0.3 adds nothing, its return to 1 takes 5 to
    // 10, and switching the part back on takes 10 to 15.
    int live_after;
  } steps[] = {
      {"first seen", true, 1, 5},
      {"still showing", true, 1, 5},
      {"fading", true, 0.3f, 5},
      {"fade starts over", true, 1, 10},
      {"hidden by its pool", false, 1, 10},
      {"shown again", true, 1, 15},
  };
  for (const Step& s : steps) {
    fx.part->set_enabled(s.part_on);
    fx.part->set_color(tint, Color{1, 1, 1, s.tint_alpha});
    // Called on the hidden row too, which is how the system gets to see the part switched off.
    // Alpha stays 1 through the last three rows, so only that change can set off the final burst.
    ps.emit(*fx.emitter, kEye, 0.01f);
    EXPECT_EQ(ps.live_particles(), s.live_after) << s.what;
  }
}

TEST(Particles, RateEmitsOverTimeOnlyWhileShown) {
  testing::TestWorld tw;
  ParticleSystem ps;
  Effect trail = make_effect(tw.world(), 0, 30);
  trail.emitter->life = 10;
  // Each call is worth 30 * 0.05 = 1.5 sprites, so the fraction must carry over between calls:
  // dropping it would give 20 in all, rounding it up 40.
  for (int i = 0; i < 20; ++i) ps.emit(*trail.emitter, kEye, 0.05f);  // one second
  EXPECT_NEAR(ps.live_particles(), 30, 1);
  trail.part->set_enabled(false);
  const int before = ps.live_particles();
  for (int i = 0; i < 20; ++i) ps.emit(*trail.emitter, kEye, 0.05f);
  EXPECT_EQ(ps.live_particles(), before);
}

TEST(Particles, SpritesDieAtTheEndOfTheirLife) {
  testing::TestWorld tw;
  ParticleSystem ps;
  Effect fx = make_effect(tw.world(), 8);
  fx.emitter->life = 0.5f;
  ps.emit(*fx.emitter, kEye, 0.01f);
  // Well short of the 0.5 s life, so jitter must not have killed any sprite yet.
  ps.step(0.1f);
  EXPECT_EQ(ps.live_particles(), 8);
  ps.step(1.0f);  // past the longest jittered life
  EXPECT_EQ(ps.live_particles(), 0);
}

TEST(Particles, PoolsKeepTheirSizeWhenFlooded) {
  testing::TestWorld tw;
  ParticleSystem ps;
  Effect fx = make_effect(tw.world(), ParticleSystem::kMaxParticles / 3);
  fx.emitter->decal = "hole";
  ps.emit(*fx.emitter, kEye, 0.01f);
  ps.build(kEye, Color::white());
  // Taken while a third of the sprites and a single decal are live; equal capacities after the
  // flood show that room for full pools was there from the first build.
  const size_t soft_capacity = ps.soft_vertices().capacity();
  const size_t decal_capacity = ps.decal_vertices().capacity();
  for (int i = 0; i < 2 * ParticleSystem::kMaxDecals; ++i) {
    // Off on even passes and on at odd ones, so every second pass is a new showing. That makes
    // kMaxDecals more decals on top of the first, one beyond what the pool holds.
    fx.part->set_enabled(i % 2 == 1);
    ps.emit(*fx.emitter, kEye, 0.01f);
  }
  ps.build(kEye, Color::white());
  EXPECT_EQ(ps.live_particles(), ParticleSystem::kMaxParticles);
  EXPECT_EQ(ps.live_decals(), ParticleSystem::kMaxDecals);
  EXPECT_EQ(ps.soft_vertices().size(), static_cast<size_t>(ParticleSystem::kMaxParticles) * 6);
  EXPECT_EQ(ps.soft_vertices().capacity(), soft_capacity);
  EXPECT_EQ(ps.decal_vertices().capacity(), decal_capacity);
}

TEST(Particles, DecalsHoldThenFadeAndGo) {
  testing::TestWorld tw;
  ParticleSystem ps;
  // A burst of 0 still leaves its decal when the effect is first seen.
  Effect fx = make_effect(tw.world(), 0);
  fx.emitter->decal = "scorch";
  fx.emitter->decal_life = 9;
  ps.emit(*fx.emitter, kEye, 0.01f);
  // Steps add up to ages of 1, 5, 7.5 and 9.5 s against a life of 9. Half alpha at 7.5 s fits a
  // straight fade from 6 s to 9 s.
  struct Check {
    float step;
    float alpha;  // of the decal's vertices after the step
    int live;
  } checks[] = {{1, 1, 1}, {4, 1, 1}, {2.5f, 0.5f, 1}, {2, 0, 0}};
  for (const Check& c : checks) {
    ps.step(c.step);
    ps.build(kEye, Color::white());
    EXPECT_EQ(ps.live_decals(), c.live);
    if (c.live == 0) {
      EXPECT_TRUE(ps.decal_vertices().empty());
      continue;
    }
    ASSERT_EQ(ps.decal_vertices().size(), 6u);
    EXPECT_NEAR(ps.decal_vertices()[0].a, c.alpha, 1e-3f);
    // A scorch lies flat on the ground.
    for (const auto& v : ps.decal_vertices()) EXPECT_NEAR(v.y, 0.04f, 1e-4f);
  }
}

TEST(Particles, GlowsAndSoftSpritesGoToTheirOwnBatchesSoftOnesFarToNear) {
  testing::TestWorld tw;
  ParticleSystem ps;
  Effect smoke = make_effect(tw.world(), 40);
  // No speed and a wide radius scatter the puffs, giving the sort different distances to order.
  smoke.emitter->speed = 0;
  smoke.emitter->radius = 5;
  Effect fire = make_effect(tw.world(), 7);
  fire.emitter->additive = true;
  ps.emit(*smoke.emitter, kEye, 0.01f);
  ps.emit(*fire.emitter, kEye, 0.01f);
  ps.step(0.2f);
  ps.build(kEye, Color::white());
  EXPECT_EQ(ps.soft_vertices().size(), 40u * 6);
  EXPECT_EQ(ps.glow_vertices().size(), 7u * 6);
  // The two triangles share two opposite corners, which count twice; they balance about the
  // middle, so the mean of six vertices is still the centre.
  auto centre_distance = [&](size_t quad) {
    Vec3 c;
    for (size_t i = 0; i < 6; ++i) {
      const auto& v = ps.soft_vertices()[quad * 6 + i];
      c = c + Vec3{v.x, v.y, v.z} * (1.0f / 6);
    }
    return (c - kEye).length();
  };
  for (size_t q = 1; q < 40; ++q) EXPECT_GE(centre_distance(q - 1) + 1e-3f, centre_distance(q));
}

TEST(Particles, LitSpritesTakeTheLightGlowsDoNot) {
  testing::TestWorld tw;
  for (bool additive : {false, true}) {
    ParticleSystem ps;
    Effect fx = make_effect(tw.world(), 1);
    fx.emitter->additive = additive;
    // Equal start and end colours keep age out of the result, leaving the light as the one thing
    // that can change red.
    fx.emitter->start_color = fx.emitter->end_color = Color{1, 1, 1, 1};
    ps.emit(*fx.emitter, kEye, 0.01f);
    ps.step(0.5f);
    ps.build(kEye, Color{0.5f, 0.5f, 0.5f, 1});
    const auto& v = additive ? ps.glow_vertices() : ps.soft_vertices();
    ASSERT_EQ(v.size(), 6u) << additive;
    EXPECT_NEAR(v[0].r, additive ? 1.0f : 0.5f, 1e-4f) << additive;
  }
}

TEST(Particles, SoftSpritesFadeAsTheEyeEntersThemGlowsDoNot) {
  testing::TestWorld tw;
  struct Case {
    float eye_distance;  // from the puff's centre, its size being about 1
    bool additive;
    // A negative alpha_most selects the check for an empty batch.
    float alpha_most, alpha_least;  // of the sprite's own alpha; -1: not drawn at all
  } cases[] = {
      {10, false, 1.0f, 0.999f},    // far off: as emitted
      {1.6f, false, 0.95f, 0.05f},  // just beyond its edge: partly faded
      {0.3f, false, -1, -1},        // inside: gone
      {0.3f, true, 1.0f, 0.999f},   // a glow is small and bright: kept
  };
  for (const Case& c : cases) {
    ParticleSystem ps;
    Effect fx = make_effect(tw.world(), 1);
    fx.emitter->additive = c.additive;
    // Without speed or gravity the puff stays put during the step, so eye_distance remains its
    // true distance.
    fx.emitter->speed = 0;
    fx.emitter->start_size = fx.emitter->end_size = 1;
    fx.emitter->start_color = fx.emitter->end_color = Color{1, 1, 1, 1};
    fx.emitter->lit = false;
    fx.emitter->gravity = 0;
    // This eye sits at the origin, unlike the one given to build(), which is the one the fade must
    // follow.
    ps.emit(*fx.emitter, {0, 0, 0}, 0.01f);
    ps.step(0.5f);
    const Vec3 eye{0, 0, -c.eye_distance};
    ps.build(eye, Color::white());
    const auto& v = c.additive ? ps.glow_vertices() : ps.soft_vertices();
    if (c.alpha_most < 0) {
      EXPECT_TRUE(v.empty()) << c.eye_distance;
      continue;
    }
    ASSERT_EQ(v.size(), 6u) << c.eye_distance;
    EXPECT_LE(v[0].a, c.alpha_most) << c.eye_distance;
    EXPECT_GE(v[0].a, c.alpha_least) << c.eye_distance;
  }
}

TEST(ParticleEmitter, NamesItsDecalAndReplacementOrSaysWhatIsWrong) {
  testing::TestWorld tw;
  struct Case {
    const char* json;
    ParticleEmitter::DecalKind decal;
    ParticleEmitter::Replaces replaces;
    const char* logged;  // empty: nothing logged
  } cases[] = {
      {R"({"name": "a", "components": [{"type": "ParticleEmitter", "decal": "hole"}]})",
       ParticleEmitter::DecalKind::Hole, ParticleEmitter::Replaces::None, ""},
      {R"({"name": "b", "components": [{"type": "ParticleEmitter", "decal": "scorch",
           "replaces": "see_through_parts"}]})",
       ParticleEmitter::DecalKind::Scorch, ParticleEmitter::Replaces::SeeThroughParts, ""},
      {R"({"name": "c", "components": [{"type": "ParticleEmitter", "decal": "crater"}]})",
       ParticleEmitter::DecalKind::None, ParticleEmitter::Replaces::None,
       "[render] particle emitter on 'c': unknown decal 'crater' (hole or scorch); none drawn"},
      {R"({"name": "d", "components": [{"type": "ParticleEmitter", "replaces": "all"}]})",
       ParticleEmitter::DecalKind::None, ParticleEmitter::Replaces::Unknown,
       "[render] particle emitter on 'd': unknown replaces 'all' (parts or see_through_parts); "
       "the parts stay drawn"},
  };
  for (const Case& c : cases) {
    // Earlier cases' messages would otherwise break the check for an empty log.
    tw.log().clear();
    GameObject& o = tw.spawn(c.json);
    auto* e = o.get_component<ParticleEmitter>();
    ASSERT_NE(e, nullptr) << c.json;
    EXPECT_EQ(e->decal_kind(), c.decal) << c.json;
    // The two fallbacks differ: an unknown decal becomes None, while an unknown replacement keeps
    // its own Unknown value.
    EXPECT_EQ(e->replaces_kind(), c.replaces) << c.json;
    if (*c.logged)
      EXPECT_TRUE(tw.log().contains(c.logged)) << c.json;
    else
      EXPECT_TRUE(tw.log().lines().empty()) << c.json;
  }
}

}  // namespace
}  // namespace corvane
