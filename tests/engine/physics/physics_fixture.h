/*
 * Gives each test a fresh world, since gtest builds a new fixture object per test, and helpers
 * that fill it. Tests place colliders with the shape helpers, optionally attach a rigidbody, then
 * advance time in fixed-length frames. A recorder added to an object collects its contacts during
 * those frames, to be checked afterwards.
 */
#pragma once
// Small scenes for physics tests: boxes, spheres and a recorder of contact callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "support/test_world.h"

namespace corvane::testing {

// Counts the callbacks its object receives, by the other object's name.
class ContactRecorder : public Component {
  CORVANE_COMPONENT(ContactRecorder)

 public:
  std::vector<std::string> triggers;
  std::vector<std::string> collisions;
  std::vector<Collision> collision_data;
  void on_trigger_enter(Collider& other) override {
    triggers.push_back(other.game_object().name());
  }
  void on_collision_enter(const Collision& c) override {
    // The placeholder keeps both collision lists the same length, so an index means the same
    // contact in each.
    collisions.push_back(c.game_object ? c.game_object->name() : "?");
    collision_data.push_back(c);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;  // one fixed step per frame

  World& world() { return tw_.world(); }
  PhysicsWorld& physics() { return world().system<PhysicsWorld>(); }
  void step(int frames = 1) { tw_.step(frames, kStep); }

  GameObject& box(const std::string& name, Vec3 position, Vec3 size, int layer = 0,
                  bool trigger = false, GameObject* parent = nullptr) {
    GameObject& o = world().create_object(name, parent);
    o.set_layer(layer);
    // Set after parenting and in world space, so a child lands here wherever its parent is. This
    // is the centre: y = -0.5 with height 1 puts the top at 0.
    o.transform().set_position(position);
    auto* c = o.add_component<BoxCollider>();
    c->size = size;
    c->is_trigger = trigger;
    return o;
  }
  GameObject& sphere(const std::string& name, Vec3 position, float radius, bool trigger = false) {
    GameObject& o = world().create_object(name);
    o.transform().set_position(position);
    auto* c = o.add_component<SphereCollider>();
    c->radius = radius;
    c->is_trigger = trigger;
    return o;
  }
  Rigidbody& body(GameObject& o, float mass = 1, bool gravity = true) {
    auto* rb = o.add_component<Rigidbody>();
    rb->mass = mass;
    rb->use_gravity = gravity;
    return *rb;
  }

  TestWorld tw_;
};

}  // namespace corvane::testing
