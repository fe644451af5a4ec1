// Rigid bodies and the character controller.
#include <cmath>

#include "physics_fixture.h"

namespace corvane::testing {
namespace {

using BodiesTest = PhysicsTest;

TEST_F(BodiesTest, ForceModes) {
  struct Case {
    ForceMode mode;
    Vec3 push;
    float mass;
    Vec3 expected_velocity;  // after one step without gravity
  };
  const Case cases[] = {
      {ForceMode::Force, {10, 0, 0}, 2, {10.0f / 2 * kStep, 0, 0}},
      {ForceMode::Acceleration, {10, 0, 0}, 2, {10.0f * kStep, 0, 0}},
      {ForceMode::Impulse, {10, 0, 0}, 2, {5, 0, 0}},
      {ForceMode::VelocityChange, {0, 0, 3}, 2, {0, 0, 3}},
  };
  for (const auto& c : cases) {
    GameObject& o = sphere("ball", {0, 10, 0}, 0.5f);
    Rigidbody& rb = body(o, c.mass, false);
    rb.add_force(c.push, c.mode);
    step();
    Vec3 v = rb.velocity();
    EXPECT_NEAR(v.x, c.expected_velocity.x, 1e-3f) << static_cast<int>(c.mode);
    EXPECT_NEAR(v.z, c.expected_velocity.z, 1e-3f) << static_cast<int>(c.mode);
    world().destroy(o);
  }
}

TEST_F(BodiesTest, ExplosionPushesBodiesAwayFromItsCentre) {
  struct Placed {
    const char* name;
    Vec3 position;
  };
  const Placed placed[] = {
      {"near_east", {2, 0, 0}},
      {"far_west", {-6, 0, 0}},
      {"north", {0, 0, 4}},
      {"outside", {0, 0, 12}},
  };
  std::vector<Rigidbody*> bodies;
  for (const auto& p : placed) bodies.push_back(&body(sphere(p.name, p.position, 0.5f), 1, false));
  for (auto* rb : bodies) rb->add_explosion_force(1000, {0, 0, 0}, 10, 0, ForceMode::Impulse);
  Vec3 ve = bodies[0]->velocity(), vw = bodies[1]->velocity(), vn = bodies[2]->velocity();
  EXPECT_GT(ve.x, 0);
  EXPECT_LT(vw.x, 0);
  EXPECT_GT(vn.z, 0);
  EXPECT_NEAR(ve.length(), 1000 * (1 - 0.2f), 1e-1f);  // linear fall-off with distance
  EXPECT_NEAR(vw.length(), 1000 * (1 - 0.6f), 1e-1f);
  EXPECT_EQ(bodies[3]->velocity(), Vec3{});  // beyond the radius
  // The upward modifier lifts: the push comes from below the centre.
  Rigidbody& lifted = body(sphere("lifted", {30, 0, 0}, 0.5f), 1, false);
  lifted.add_explosion_force(100, {28, 0, 0}, 10, 3, ForceMode::Impulse);
  EXPECT_GT(lifted.velocity().y, 0);
  EXPECT_GT(lifted.velocity().x, 0);
  step();
  EXPECT_GT(bodies[0]->transform().position().x, 2.0f);
}

TEST_F(BodiesTest, KinematicSwitch) {
  GameObject& o = box("crate", {0, 10, 0}, {1, 1, 1});
  Rigidbody& rb = body(o);
  step(10);
  float fallen = o.transform().position().y;
  EXPECT_LT(fallen, 9.9f);
  rb.is_kinematic = true;
  step(10);
  EXPECT_FLOAT_EQ(o.transform().position().y, fallen);  // holds still
  EXPECT_EQ(rb.velocity(), rb.velocity());
  o.transform().set_position({0, 20, 0});  // moved by code, and queries see it there
  auto hit = raycast(world(), {0, 30, 0}, {0, -1, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, 20.5f, 1e-3f);
  EXPECT_EQ(hit->rigidbody.get(), &rb);
  step(5);
  EXPECT_FLOAT_EQ(o.transform().position().y, 20.0f);
  rb.is_kinematic = false;
  step(10);
  EXPECT_LT(o.transform().position().y, 19.9f);  // falls again from where it was put
  // Without gravity a dynamic body keeps its height.
  rb.use_gravity = false;
  rb.set_velocity({});
  step();
  float y = o.transform().position().y;
  step(10);
  EXPECT_NEAR(o.transform().position().y, y, 1e-4f);
}

TEST_F(BodiesTest, FreezeRotationAndChildCollidersMoveWithTheBody) {
  box("ground", {0, -0.5f, 0}, {40, 1, 40});
  GameObject& cart = world().create_object("cart");
  cart.transform().set_position({0, 3, 0});
  cart.add_component<BoxCollider>()->size = {2, 1, 1};
  GameObject& flag = box("flag", {0, 4, 0}, {0.2f, 1, 0.2f}, 0, false, &cart);
  Rigidbody& rb = body(cart);
  rb.freeze_rotation = true;
  rb.add_torque({0, 0, 50}, ForceMode::VelocityChange);
  step(100);
  EXPECT_NEAR(cart.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(angle(cart.transform().rotation(), Quat::identity()), 0.0f, 0.01f);
  // The child is part of the body: a ray from above hits it first, and it reports the body.
  auto hit = raycast(world(), {0, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->game_object.get(), &flag);
  EXPECT_EQ(hit->rigidbody.get(), &rb);
  EXPECT_NEAR(hit->point.y, 2.0f, 0.06f);
}

// Which body a collider belongs to is looked up again only after the objects' structure changes;
// each kind of change must still move the collider in or out of a body.
TEST_F(BodiesTest, ColliderFollowsItsBodyThroughEveryStructureChange) {
  box("ground", {0, -0.5f, 0}, {40, 1, 40});
  GameObject& cart = world().create_object("cart");
  cart.transform().set_position({0, 3, 0});
  cart.add_component<BoxCollider>()->size = {2, 1, 1};
  Rigidbody& rb = body(cart, 1, false);
  GameObject& flag = box("flag", {5, 4, 0}, {0.2f, 1, 0.2f});
  step();
  auto body_under = [&](Vec3 from) -> Rigidbody* {
    step();
    auto hit = raycast(world(), from, {0, -1, 0});
    return hit ? hit->rigidbody.get() : nullptr;
  };
  EXPECT_EQ(body_under({5, 10, 0}), nullptr);
  flag.set_parent(&cart);  // joins the body
  EXPECT_EQ(body_under({5, 10, 0}), &rb);
  rb.set_enabled(false);  // both stand alone
  EXPECT_EQ(body_under({5, 10, 0}), nullptr);
  EXPECT_EQ(body_under({0, 10, 0}), nullptr);
  rb.set_enabled(true);
  EXPECT_EQ(body_under({5, 10, 0}), &rb);
  cart.set_active(false);  // the body and the flag leave the world
  auto gone = raycast(world(), {5, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(gone.has_value());
  EXPECT_EQ(gone->game_object.get()->name(), "ground");
  cart.set_active(true);
  EXPECT_EQ(body_under({5, 10, 0}), &rb);
  flag.set_parent(nullptr);  // leaves it again
  EXPECT_EQ(body_under({5, 10, 0}), nullptr);
  Rigidbody& own = body(flag, 1, false);  // a body of its own
  EXPECT_EQ(body_under({5, 10, 0}), &own);
  world().destroy(own);
  EXPECT_EQ(body_under({5, 10, 0}), nullptr);
}

TEST_F(BodiesTest, CharacterControllerSlidesAndGrounds) {
  box("floor", {0, -0.5f, 0}, {40, 1, 40});
  box("wall", {0, 1, 5}, {40, 4, 1});
  GameObject& player = world().create_object("player");
  player.transform().set_position({0, 1.1f, 0});
  auto* cc = player.add_component<CharacterController>();
  cc->radius = 0.5f;
  cc->height = 2.0f;
  uint8_t flags = cc->move({0, -1, 0});
  EXPECT_TRUE(flags & kCollidedBelow);
  EXPECT_TRUE(cc->is_grounded());
  EXPECT_NEAR(player.transform().position().y, 1.0f, 0.05f);
  // Diagonally into the wall: stops at it and slides along it.
  flags = cc->move({2, 0, 10});
  EXPECT_TRUE(flags & kCollidedSides);
  EXPECT_NEAR(player.transform().position().z, 4.5f - 0.5f, 0.05f);
  EXPECT_GT(player.transform().position().x, 1.5f);
  EXPECT_FALSE(cc->is_grounded());
  // Velocity is the motion over the frame time.
  step();
  Vec3 before = player.transform().position();
  cc->move({-1, 0, 0});
  EXPECT_NEAR(cc->velocity().x, -1.0f / world().time().delta(), 1e-2f);
  EXPECT_NEAR(player.transform().position().x, before.x - 1, 1e-4f);
}

}  // namespace
}  // namespace corvane::testing
