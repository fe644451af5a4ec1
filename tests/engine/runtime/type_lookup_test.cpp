// Lookups by C++ type read each component type's table of the classes it is (kinship.h), and
// systems are cached per class: the answers must be exactly what dynamic_cast would give,
// including bases, interfaces beside Component, and systems added after a miss.
#include <gtest/gtest.h>

#include "engine/runtime/registry.h"
#include "engine/runtime/world.h"
#include "engine/runtime/world_digest.h"

namespace corvane {
namespace {

class Shootable {  // an interface beside Component
 public:
  virtual ~Shootable() = default;
  virtual int armour() const = 0;
};

class Vehicle : public Component {
  CORVANE_COMPONENT(Vehicle)
};
class Helicopter : public Vehicle, public Shootable {
  CORVANE_COMPONENT(Helicopter)
 public:
  int armour() const override { return 3; }
};
class Crate : public Component {
  CORVANE_COMPONENT(Crate)
};

TEST(TypeLookup, QueriesByExactTypeBaseAndInterfaceAgreeWithTheCast) {
  World w;
  GameObject& o = w.create_object("heli");
  o.add_component<Crate>();
  Helicopter* heli = o.add_component<Helicopter>();
  // Asked twice each: the first answer is learnt, the second read from the table.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(o.get_component<Helicopter>(), heli);
    EXPECT_EQ(o.get_component<Vehicle>(), heli);
    Shootable* s = o.get_component<Shootable>();
    ASSERT_EQ(s, static_cast<Shootable*>(heli));  // the cross cast adjusts the pointer
    EXPECT_EQ(s->armour(), 3);
    EXPECT_NE(o.get_component<Crate>(), nullptr);
    EXPECT_EQ(component_cast<Crate>(static_cast<Component*>(heli)), nullptr);
    EXPECT_EQ(component_cast<Helicopter>(o.get_component<Crate>()), nullptr);
  }
  std::vector<Vehicle*> vehicles;
  o.get_components<Vehicle>(vehicles);
  EXPECT_EQ(vehicles, std::vector<Vehicle*>{heli});

  // Ref::as goes the same way, and reads null for the wrong type.
  Ref<Component> any(heli);
  EXPECT_EQ(any.as<Vehicle>().get(), heli);
  EXPECT_FALSE(any.as<Crate>());
  EXPECT_EQ(w.find_object_of_type<Vehicle>(), heli);
}

struct Radar : WorldSystem {
  explicit Radar(World&) {}
};
struct Sonar : WorldSystem {
  explicit Sonar(World&) {}
};

TEST(TypeLookup, SystemLookupsAreCachedButSeeSystemsAddedLater) {
  World w;
  EXPECT_EQ(w.find_system<Radar>(), nullptr);
  EXPECT_EQ(w.find_system<Radar>(), nullptr);  // a cached miss
  Radar& radar = w.system<Radar>();
  EXPECT_EQ(w.find_system<Radar>(), &radar);  // the miss did not stick
  EXPECT_EQ(&w.system<Radar>(), &radar);      // no second one made
  EXPECT_EQ(w.find_system<Sonar>(), nullptr);
  w.add_system(std::make_unique<Sonar>(w));
  EXPECT_NE(w.find_system<Sonar>(), nullptr);
  EXPECT_EQ(w.find_system<Radar>(), &radar);
}

std::string digest_of(const World& w) {
  Digest d;
  add_world_state(d, w);
  return std::to_string(d.value());
}

TEST(WorldDigest, FollowsWhatAPlayerCouldSeeAndIgnoresFloatNoise) {
  World w;
  GameObject& root = w.create_object("root");
  GameObject& child = w.create_object("child", &root);
  child.transform().set_local_position({1, 2, 3});
  const std::string start = digest_of(w);
  EXPECT_EQ(digest_of(w), start);

  child.transform().set_local_position({1.00001f, 2, 3});  // below the rounding
  EXPECT_EQ(digest_of(w), start);
  child.transform().set_local_position({1.01f, 2, 3});
  EXPECT_NE(digest_of(w), start);
  child.transform().set_local_position({1, 2, 3});
  EXPECT_EQ(digest_of(w), start);

  child.set_active(false);
  EXPECT_NE(digest_of(w), start);
  child.set_active(true);
  child.set_name("renamed");
  EXPECT_NE(digest_of(w), start);
  child.set_name("child");
  child.transform().set_local_euler_angles({0, 90, 0});
  EXPECT_NE(digest_of(w), start);
  child.transform().set_local_euler_angles({0, 0, 0});
  EXPECT_EQ(digest_of(w), start);

  w.destroy(child);  // gone at once, for the digest too
  EXPECT_NE(digest_of(w), start);
}

}  // namespace
}  // namespace corvane
