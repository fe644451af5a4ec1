// Scene changes: build order, end-of-frame switches, background loads, survivors and hooks.
#include "engine/scenes/scene_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/test_world.h"
#include "test_recorder.h"

namespace corvane::testing {
namespace {

// Counts the runs for the whole test binary. It is not reset between tests, so a test compares it
// with the value it read beforehand.
int g_hook_runs = 0;
size_t g_objects_at_hook = 0;
// The object count is taken while the hook runs, because by the time a test can look, the scene
// has already been built.
void count_hook(World& world) {
  ++g_hook_runs;
  g_objects_at_hook = world.object_count();
  scene_journal().push_back("hook");
}
// The registration holds for the whole binary, so the hook may also write to the journal in tests
// that are not about hooks.
CORVANE_APPLICATION_LOAD_HOOK(scene_tests_hook, &count_hook);

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal is a static shared by the tests, while the world is a fixture member and is new
    // for each of them.
    scene_journal().clear();
    manager().set_content(
        std::make_shared<Content>(std::filesystem::path(CORVANE_SCENE_FIXTURES) / "game"));
  }
  SceneManager& manager() { return w->system<SceneManager>(); }
  bool has(const char* name) { return w->find(name) != nullptr; }
  TestWorld w;
};

// The third scene is named "1" yet has index 2, which keeps a lookup by name apart from a lookup
// by number.
TEST_F(Scenes, BuildOrderComesFromTheIndex) {
  EXPECT_EQ(manager().build_order(),
            (std::vector<std::string>{"health", "main_menu", "1", "broken"}));
  EXPECT_EQ(manager().build_index_of("1"), 2);
  EXPECT_EQ(manager().build_index_of("nope"), -1);
  EXPECT_FALSE(manager().build_order_error());
}

TEST_F(Scenes, LoadByNameOrIndexSwitchesAtTheEndOfTheFrame) {
  EXPECT_EQ(manager().active_scene_name(), "");
  EXPECT_EQ(manager().active_scene_index(), -1);
  // A false result means success here: load_scene_now returns something that tests true only on an
  // error. load_scene works the other way round and returns true when the request is accepted.
  ASSERT_FALSE(manager().load_scene_now("health"));
  EXPECT_TRUE(has("health_root"));

  struct Case {
    std::function<bool()> request;
    const char* root;
    const char* name;
    int index;
  };
  // The order matters, because each case starts from the scene the case before it left active:
  // health, then main_menu, then "1", then health again.
  const Case cases[] = {
      {[&] { return manager().load_scene("main_menu"); }, "main_menu_root", "main_menu", 1},
      {[&] { return manager().load_scene(2); }, "mission_root", "1", 2},
      {[&] { return manager().load_scene(0); }, "health_root", "health", 0},
  };
  for (const Case& c : cases) {
    std::string before = manager().active_scene_name();
    ASSERT_TRUE(c.request());
    EXPECT_EQ(manager().active_scene_name(), before) << "nothing changes before the frame ends";
    // Root objects are named after their scene with "_root" added, except in scene "1", whose root
    // is mission_root.
    EXPECT_TRUE(has((before == "1" ? std::string("mission") : before).append("_root").c_str()));
    w.step();
    EXPECT_EQ(manager().active_scene_name(), c.name);
    EXPECT_EQ(manager().active_scene_index(), c.index);
    EXPECT_TRUE(has(c.root));
    EXPECT_EQ(w->object_count(), 1u) << "the previous scene is gone";
  }
}

// A name or index outside the build order is refused at the call. A scene that is listed but
// cannot be built is accepted and fails only when the frame ends, and the active scene stays in
// place.
TEST_F(Scenes, UnknownOrBrokenScenesLogAndChangeNothing) {
  ASSERT_FALSE(manager().load_scene_now("main_menu"));
  EXPECT_FALSE(manager().load_scene("nope"));
  EXPECT_FALSE(manager().load_scene(9));
  EXPECT_TRUE(w.log().contains("[scenes] no scene named 'nope' in the build order"));
  EXPECT_TRUE(w.log().contains("[scenes] no scene at build index 9"));
  EXPECT_TRUE(manager().load_scene("broken"));
  w.step();
  EXPECT_TRUE(w.log().contains(
      "[scenes] cannot load scene 'broken': scenes/broken.json: /objects/0/components/1/type: "
      "unknown component type 'Nope'"));
  EXPECT_EQ(manager().active_scene_name(), "main_menu");
  EXPECT_TRUE(has("main_menu_root"));
  EXPECT_FALSE(has("x"));
  // Even an unknown name gives back an operation, already done and failed, so a caller can poll it
  // without testing for null.
  auto op = manager().load_scene_async("nope");
  ASSERT_NE(op, nullptr);
  EXPECT_TRUE(op->is_done());
  EXPECT_TRUE(op->failed());
}

TEST_F(Scenes, ObjectsKeptAcrossLoadsSurvive) {
  ASSERT_FALSE(manager().load_scene_now("health"));
  GameObject& keeper = w->create_object("keeper");
  w->create_object("keeper_child", &keeper);
  // Only the parent is marked. The child is expected to survive with it, still reachable under the
  // same path.
  keeper.set_keep_across_scenes(true);
  GameObject& loose = w->create_object("loose");
  // The reference is taken before the switch and must test false once its object has been
  // destroyed with the old scene.
  Ref<GameObject> loose_ref(&loose);
  manager().load_scene("main_menu");
  w.step();
  EXPECT_TRUE(has("keeper"));
  EXPECT_TRUE(has("keeper/keeper_child"));
  EXPECT_FALSE(loose_ref);
  EXPECT_FALSE(has("health_root"));
  EXPECT_TRUE(has("main_menu_root"));
}

TEST_F(Scenes, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
  ASSERT_FALSE(manager().load_scene_now("main_menu"));
  w.step();
  // Drops what the first load wrote, so that the journal shows only the background load from here
  // on.
  scene_journal().clear();
  auto op = manager().load_scene_async("1");
  // This has to be set before the next step, since a finished load switches scenes at the end of a
  // frame.
  op->allow_scene_activation = false;
  EXPECT_FLOAT_EQ(op->progress(), 0);
  // Waiting here takes the worker's speed out of the test: the read is over before the first step,
  // so each step must report 0.9.
  op->wait_for_background();
  for (int i = 0; i < 5; ++i) {
    w.step();
    EXPECT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->is_done());
    EXPECT_EQ(manager().active_scene_name(), "main_menu");
  }
  // No awake or enable was recorded while the load was held back, so the new scene has not started
  // to live.
  EXPECT_TRUE(scene_journal().empty());
  op->allow_scene_activation = true;
  w.step();
  EXPECT_TRUE(op->is_done());
  EXPECT_FALSE(op->failed());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(manager().active_scene_name(), "1");
  EXPECT_TRUE(has("mission_root"));
  EXPECT_FALSE(has("main_menu_root"));
  // The exact list also shows that start has not run by the end of the step that switches scenes.
  EXPECT_EQ(scene_journal(), (std::vector<std::string>{"mission.awake", "mission.enable"}));
}

// With fixed load frames the read is over at the end of the Nth frame after the request: not
// before, even when the worker is long done, and not after, even when it is slow (it is waited
// for). Held back, it stays at 0.9 as before.
TEST_F(Scenes, FixedLoadFramesFinishTheReadAtAFixedFrame) {
  // With 3, steps one and two must still report 0 and the third completes the load. With 1, the
  // inner loop does not run and the first step completes it.
  for (int frames : {1, 3}) {
    SCOPED_TRACE(frames);
    ASSERT_FALSE(manager().load_scene_now("main_menu"));
    manager().set_fixed_load_frames(frames);
    w.step();
    auto op = manager().load_scene_async("1");
    op->wait_for_background();  // long done; still not ready before its frame
    for (int i = 1; i < frames; ++i) {
      w.step();
      EXPECT_EQ(op->progress(), 0.0f) << "frame " << i;
      EXPECT_EQ(manager().active_scene_name(), "main_menu");
    }
    w.step();
    EXPECT_TRUE(op->is_done());
    EXPECT_EQ(manager().active_scene_name(), "1");

    auto held = manager().load_scene_async("main_menu");
    held->allow_scene_activation = false;
    // Runs the full number of load frames, so the read is over and only the activation flag holds
    // the switch back.
    w.step(frames);
    EXPECT_EQ(held->progress(), 0.9f);
    EXPECT_EQ(manager().active_scene_name(), "1");
    held->allow_scene_activation = true;
    w.step();
    EXPECT_EQ(manager().active_scene_name(), "main_menu");
    manager().set_fixed_load_frames(0);
  }
}

TEST_F(Scenes, HooksRunOnceBeforeTheFirstScene) {
  // Earlier tests in the same process may have run the hook already, so only the difference
  // counts: two loads in one world add one run.
  int runs_before = g_hook_runs;
  ASSERT_FALSE(manager().load_scene_now("health"));
  ASSERT_FALSE(manager().load_scene_now("main_menu"));
  EXPECT_EQ(g_hook_runs, runs_before + 1);
  // No object existed when the hook ran, so it came before the first scene was built, not merely
  // before its awake calls.
  EXPECT_EQ(g_objects_at_hook, 0u);
  ASSERT_GE(scene_journal().size(), 2u);
  EXPECT_EQ(scene_journal()[0], "hook");
  EXPECT_EQ(scene_journal()[1], "health.awake");
}

TEST_F(Scenes, ListenersHearEachLoadAfterAwakeAndBeforeStart) {
  std::vector<std::string> heard;
  uint64_t id = manager().add_scene_loaded_listener([&](const SceneInfo& info) {
    heard.push_back(info.name + "@" + std::to_string(info.build_index));
    scene_journal().push_back("loaded " + info.name);
  });
  ASSERT_FALSE(manager().load_scene_now("health"));
  // The listener is removed between the two loads, so main_menu must not appear in the list of
  // what was heard.
  manager().remove_scene_loaded_listener(id);
  ASSERT_FALSE(manager().load_scene_now("main_menu"));
  EXPECT_EQ(heard, (std::vector<std::string>{"health@0"}));
  auto& j = scene_journal();
  auto loaded = std::find(j.begin(), j.end(), "loaded health");
  ASSERT_NE(loaded, j.end());
  // The entry just before the listener's own is the enable call, so no start was written between
  // the two.
  EXPECT_EQ(*(loaded - 1), "health.enable");
}

}  // namespace
}  // namespace corvane::testing
