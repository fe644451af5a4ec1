// Objects: destruction, handles, lookups, tags, hierarchy and transforms.
#include <gtest/gtest.h>

#include "engine/runtime/handle.h"
#include "probe.h"
#include "support/test_world.h"

namespace corvane::testing {
namespace {

using Strings = std::vector<std::string>;

class Objects : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }
  TestWorld tw;
  World& w = tw.world();
};

// No step runs between the destroy and the checks, so everything here must hold within the same
// frame. The child goes with its parent, and the journal shows the parent's disable and destroy
// before the child's.
TEST_F(Objects, DestroyedObjectIsGoneForLookupsMessagesAndHandlesAtOnce) {
  Probe& p = make_probe(w, "soldier");
  GameObject& o = p.game_object();
  make_probe(w, "head", &o);
  o.set_tag("enemy_soldier");
  Ref<GameObject> handle(&o);
  Ref<Probe> probe_handle(&p);
  ASSERT_EQ(w.count_with_tag("enemy_soldier"_n), 1);
  journal().clear();

  w.destroy(o);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(probe_handle);
  EXPECT_EQ(w.find("soldier"), nullptr);
  EXPECT_EQ(w.find("soldier/head"), nullptr);
  EXPECT_EQ(w.find_with_tag("enemy_soldier"_n), nullptr);
  EXPECT_EQ(w.count_with_tag("enemy_soldier"_n), 0);
  EXPECT_EQ(w.find_object_of_type<Probe>(), nullptr);
  EXPECT_EQ(w.send(o, "ping"_n), 0);
  EXPECT_EQ(journal(),
            (Strings{"soldier.disable", "soldier.destroy", "head.disable", "head.destroy"}));

  journal().clear();
  w.destroy(o);  // twice does nothing
  EXPECT_TRUE(journal().empty());
  tw.step(1);
  // Read after the step, when the frame in which both objects were destroyed has ended.
  EXPECT_EQ(w.object_count(), 0u);
}

TEST_F(Objects, DestroyingItselfInsideUpdateLetsTheCallFinish) {
  Probe& p = make_probe(w, "p");
  bool finished = false;
  // The flag is set last, after the destroy and the write to the label, so it proves that the hook
  // ran to its end on an object already destroyed.
  p.on_update = [&](Probe& self) {
    self.world().destroy(self.game_object());
    self.label = "still here";  // memory lives until the end of the frame
    finished = true;
  };
  tw.step(2);
  EXPECT_TRUE(finished);
  EXPECT_EQ(journal_with("p.update").size(), 1u);
}

// The handle and the typed lookup lose the component at once, while the component list is checked
// only after the frame ends. The object itself stays and can still be found.
TEST_F(Objects, DestroyingAComponentLeavesTheObject) {
  Probe& p = make_probe(w, "p");
  GameObject& o = p.game_object();
  Ref<Component> c(&p);
  p.destroy();
  EXPECT_FALSE(c);
  EXPECT_EQ(o.get_component<Probe>(), nullptr);
  tw.step(1);
  EXPECT_TRUE(o.components().empty());
  EXPECT_EQ(w.find("p"), &o);
}

TEST_F(Objects, LookupsSeeActiveObjectsOnlyAndTagsKeepCreationOrder) {
  GameObject& a = w.create_object("a");
  GameObject& b = w.create_object("b");
  GameObject& c = w.create_object("c");
  // Tagged in the order c, a, b on purpose: the result below comes in creation order, a, b, c, and
  // not in the order of tagging.
  c.set_tag("enemy_soldier");
  a.set_tag("enemy_soldier");
  b.set_tag("enemy_soldier");
  std::vector<GameObject*> found;
  w.find_all_with_tag("enemy_soldier"_n, found);
  EXPECT_EQ(found, (std::vector<GameObject*>{&a, &b, &c}));
  b.set_active(false);
  // The same vector is passed again and ends up with two entries, so the call replaces old
  // contents and does not append to them.
  w.find_all_with_tag("enemy_soldier"_n, found);
  EXPECT_EQ(found, (std::vector<GameObject*>{&a, &c}));
  EXPECT_EQ(w.find("b"), nullptr);
  a.set_tag("dead_soldier");
  // a has left this tag and b is inactive, so c is the first one remaining.
  EXPECT_EQ(w.find_with_tag("enemy_soldier"_n), &c);
  EXPECT_EQ(w.count_with_tag("dead_soldier"_n), 1);
}

TEST_F(Objects, FindTakesNamesAndPaths) {
  GameObject& hud = w.create_object("HUD");
  GameObject& panel = w.create_object("play_panel", &hud);
  GameObject& fire = w.create_object("fire", &panel);
  GameObject& other = w.create_object("fire");
  // A leading slash ties the path to a root object, so "/fire" skips the nested one and
  // "/play_panel" finds nothing. Without the slash the first name may match at any depth. Each
  // further name must be a direct child, so "HUD/fire" fails although fire lies deeper under HUD.
  struct Case {
    const char* query;
    GameObject* expected;
  } cases[] = {
      {"HUD/play_panel/fire", &fire},
      {"play_panel/fire", &fire},
      {"/HUD/play_panel", &panel},
      {"/play_panel", nullptr},
      {"fire", &fire},
      {"/fire", &other},
      {"HUD/fire", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(w.find(c.query), c.expected) << c.query;
  // Here the path starts below hud, so its own name is not part of it.
  EXPECT_EQ(hud.find_child("play_panel/fire"), &fire);
  EXPECT_EQ(fire.path(), "HUD/play_panel/fire");
}

TEST_F(Objects, ComponentLookupsOnChildrenAndParents) {
  Probe& root = make_probe(w, "root");
  GameObject& mid = w.create_object("mid", &root.game_object());
  Probe& leaf = make_probe(w, "leaf", &mid);
  // mid has no Probe of its own, so each search has to leave it: down to leaf, or up to root.
  EXPECT_EQ(mid.get_component_in_children<Probe>(), &leaf);
  EXPECT_EQ(mid.get_component_in_parent<Probe>(), &root);
  mid.set_active(false);
  // The search includes the object it starts from, so root still finds its own probe although the
  // branch below is inactive.
  EXPECT_EQ(root.game_object().get_component_in_children<Probe>(), &root);
  std::vector<Probe*> all;
  root.game_object().get_components_in_children<Probe>(all);
  EXPECT_EQ(all.size(), 1u);
  all.clear();
  // The extra true lets inactive objects in, which brings leaf back beside root.
  root.game_object().get_components_in_children<Probe>(all, true);
  EXPECT_EQ(all.size(), 2u);
}

TEST_F(Objects, ParentingKeepsWorldPoseAndRefusesCycles) {
  GameObject& parent = w.create_object("parent");
  parent.transform().set_position({10, 0, 0});
  parent.transform().set_euler_angles({0, 90, 0});
  GameObject& child = w.create_object("child");
  child.transform().set_position({10, 0, 5});
  // The child sits 5 along world Z from the parent. Keeping that pose under a parent turned by 90
  // degrees means a new local position, with x at -5.
  child.set_parent(&parent);
  Vec3 p = child.transform().position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, 5, 1e-4);
  EXPECT_NEAR(child.transform().local_position().x, -5, 1e-4) << "+Z maps to local -X at yaw 90";
  // child already hangs under parent, so this would close a loop. The call changes nothing and
  // parent stays a root.
  parent.set_parent(&child);
  EXPECT_EQ(parent.parent(), nullptr);
}

TEST_F(Objects, VersionMovesWithEveryChangeOnTheWayUpAndOnlyThen) {
  GameObject& root = w.create_object("root");
  GameObject& mid = w.create_object("mid");
  GameObject& leaf = w.create_object("leaf");
  mid.set_parent(&root);
  leaf.set_parent(&mid);
  GameObject& other = w.create_object("other");
  const Transform& t = leaf.transform();
  // The version is read again after each change that must move it, so every check compares with
  // the state just before.
  uint64_t v = t.version();
  EXPECT_EQ(t.version(), v) << "nothing changed";
  other.transform().set_position({1, 0, 0});
  EXPECT_EQ(t.version(), v) << "a change elsewhere is not this one's";
  root.transform().set_position({0, 1, 0});
  EXPECT_GT(t.version(), v);
  v = t.version();
  mid.transform().set_local_scale({2, 2, 2});
  EXPECT_GT(t.version(), v);
  v = t.version();
  EXPECT_NEAR(t.lossy_scale().x, 2, 1e-6);
  // mid had scale 2 and other has 1, so keeping the world scale at 2 leaves that factor on the
  // leaf itself.
  leaf.set_parent(&other);
  EXPECT_GT(t.version(), v);
  EXPECT_NEAR(t.lossy_scale().x, 2, 1e-6) << "the world pose is kept";
  v = t.version();
  mid.transform().set_local_scale({3, 3, 3});
  EXPECT_EQ(t.version(), v) << "the old parent no longer counts";
  // The leaf's kept factor 2 times 0.5 gives the 1 checked below.
  other.transform().set_local_scale({0.5f, 0.5f, 0.5f});
  EXPECT_GT(t.version(), v);
  EXPECT_NEAR(t.lossy_scale().x, 1, 1e-6);
}

TEST_F(Objects, ObjectsKeptAcrossSceneClearSurvive) {
  GameObject& keep = w.create_object("keep");
  keep.set_keep_across_scenes(true);
  w.create_object("go");
  w.clear_scene();
  // Checked without a step in between: the cleared object is out of lookups at once.
  EXPECT_EQ(w.find("go"), nullptr);
  EXPECT_EQ(w.find("keep"), &keep);
}

TEST_F(Objects, HandleSlotsAreReusedWithoutResurrectingOldHandles) {
  Ref<GameObject> old(&w.create_object("old"));
  w.destroy(*old.get());
  // The slot can be taken again only after the old object is really gone, so the frame has to end
  // before the new one is made.
  tw.step(1);
  GameObject& fresh = w.create_object("fresh");
  EXPECT_FALSE(old);
  // Even if the new object took over the slot, the old handle must not lead to it.
  EXPECT_NE(old.get(), &fresh);
}

}  // namespace
}  // namespace corvane::testing
