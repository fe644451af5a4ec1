// Trigger and collision callbacks, raised inside fixed steps.
#include "physics_fixture.h"

namespace corvane::testing {
namespace {

using CallbacksTest = PhysicsTest;

// A bullet moved by its transform in fixed_update, as projectile movers do.
class TransformMover : public Component {
  CORVANE_COMPONENT(TransformMover)

 public:
  Vec3 velocity;

 protected:
  void fixed_update() override { transform().translate(velocity * time().delta(), Space::World); }
};

TEST_F(CallbacksTest, FastKinematicTriggerEntersAThinWallOnce) {
  GameObject& wall = box("wall", {0, 0, 10}, {4, 4, 0.1f});
  auto* wall_rec = wall.add_component<ContactRecorder>();
  GameObject& bullet = sphere("bullet", {0, 0, 0}, 0.05f, true);
  body(bullet).is_kinematic = true;
  auto* bullet_rec = bullet.add_component<ContactRecorder>();
  bullet.add_component<TransformMover>()->velocity = {0, 0, 150};  // 3 units a step
  step(10);                                                        // well past the wall
  ASSERT_GT(bullet.transform().position().z, 20.0f);
  EXPECT_EQ(bullet_rec->triggers, std::vector<std::string>{"wall"});
  EXPECT_EQ(wall_rec->triggers, std::vector<std::string>{"bullet"});
}

TEST_F(CallbacksTest, TriggerFiresOncePerOverlapAndAgainAfterLeaving) {
  GameObject& zone = box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
  auto* zone_rec = zone.add_component<ContactRecorder>();
  GameObject& visitor = sphere("visitor", {10, 0, 0}, 0.5f);
  body(visitor, 1, false).is_kinematic = true;
  step(2);
  EXPECT_TRUE(zone_rec->triggers.empty());
  visitor.transform().set_position({0.5f, 0, 0});
  step(5);  // stays inside
  EXPECT_EQ(zone_rec->triggers.size(), 1u);
  visitor.transform().set_position({10, 0, 0});
  step(2);
  visitor.transform().set_position({0, 0, 0});
  step(2);
  EXPECT_EQ(zone_rec->triggers, (std::vector<std::string>{"visitor", "visitor"}));
  // Disabling the trigger ends the overlap; enabling it again begins a new one.
  zone.get_component<BoxCollider>()->set_enabled(false);
  step();
  zone.get_component<BoxCollider>()->set_enabled(true);
  step();
  EXPECT_EQ(zone_rec->triggers.size(), 3u);
}

TEST_F(CallbacksTest, TriggerAgainstStaticColliderAndTimeScaleZero) {
  box("floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject& zone = box("zone", {0, 5, 0}, {1, 1, 1}, 0, true);
  auto* rec = zone.add_component<ContactRecorder>();
  step();
  world().time().set_time_scale(0);
  zone.transform().set_position({0, 0, 0});
  step(5);  // no fixed steps: nothing fires
  EXPECT_TRUE(rec->triggers.empty());
  world().time().set_time_scale(1);
  step();
  EXPECT_EQ(rec->triggers, std::vector<std::string>{"floor"});
}

// Removes whatever touches it, and itself, from inside the callback.
class Destroyer : public Component {
  CORVANE_COMPONENT(Destroyer)

 public:
  static inline int calls = 0;  // outlives the component, which the callback removes
  void on_trigger_enter(Collider& other) override {
    ++calls;
    world().destroy(other.game_object());
    world().destroy(game_object());
  }
};

TEST_F(CallbacksTest, CallbackThatDestroysObjectsIsSafe) {
  GameObject& mine = box("mine", {0, 0, 0}, {2, 2, 2}, 0, true);
  Destroyer::calls = 0;
  mine.add_component<Destroyer>();
  // Three visitors arrive in the same step; the first callback removes the mine.
  std::vector<ContactRecorder*> recs;
  for (int i = 0; i < 3; ++i) {
    GameObject& v = sphere("v" + std::to_string(i), {0.3f * i, 0, 0}, 0.4f);
    body(v, 1, false).is_kinematic = true;
    recs.push_back(v.add_component<ContactRecorder>());
  }
  step();
  EXPECT_EQ(Destroyer::calls, 1);
  step();
  EXPECT_EQ(physics().collider_count(), 2);
}

TEST_F(CallbacksTest, CollisionEnterFiresOnceWhenABodyLands) {
  GameObject& ground = box("ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* ground_rec = ground.add_component<ContactRecorder>();
  GameObject& ball = sphere("ball", {0, 2, 0}, 0.5f);
  body(ball, 2);
  auto* ball_rec = ball.add_component<ContactRecorder>();
  step(100);  // falls, lands, rests
  EXPECT_EQ(ball_rec->collisions, std::vector<std::string>{"ground"});
  EXPECT_EQ(ground_rec->collisions, std::vector<std::string>{"ball"});
  ASSERT_EQ(ball_rec->collision_data.size(), 1u);
  const Collision& c = ball_rec->collision_data[0];
  ASSERT_GT(c.contact_count, 0);
  EXPECT_GT(c.contacts[0].normal.y, 0.9f);  // from the ground toward the ball
  EXPECT_GT(c.relative_velocity.y, 3.0f);   // the ground rises toward the falling ball
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
  EXPECT_TRUE(ball_rec->triggers.empty());
}

}  // namespace
}  // namespace corvane::testing
