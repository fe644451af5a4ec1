// Loading content: field values, references, templates and the life-cycle order they start in.
#include <gtest/gtest.h>

#include "engine/scenes/scene_loader.h"
#include "engine/scenes/scene_manager.h"
#include "support/test_world.h"
#include "test_gadget.h"
#include "test_marker.h"
#include "test_recorder.h"

namespace corvane::testing {
namespace {

// Gives each test its own world. The journal is shared by all TestRecorder objects and outlives a
// test, so it is cleared before each one; otherwise entries from an earlier test would break the
// exact comparisons.
class Loader : public ::testing::Test {
 protected:
  void SetUp() override { scene_journal().clear(); }
  TestWorld w;
};

// Sets each field that TestGadget describes in one go and checks what arrived. The same string
// "eye" is used for several reference types: the type of the field decides whether it binds the
// object, its transform or a component on it.
TEST_F(Loader, EveryFieldKindLoads) {
  // Added before the spawn so that the "prefab" field has a template to find.
  w.add_template("crate", R"({"name": "crate"})");
  GameObject& root = w.spawn(R"({
    "name": "root", "tag": "Player", "layer": 5, "active": true,
    "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
    "components": [{
      "type": "TestGadget", "count": -7, "speed": 2.5, "flag": true, "label": "hi",
      "size": [3, 4], "offset": [1, 0, -1], "tint": "#ff000080",
      "curve": {"keys": [[0, 0], [1, 10, 0, 0]]},
      "target": "eye", "anchor": "eye", "marker": "eye", "any": {"object": "eye", "type": "TestMarker"},
      "prefab": "crate", "on_click": {"target": ".", "operation": "poke", "argument": 3},
      "numbers": [1, 2, 3], "targets": ["eye", "."], "markers": ["eye"],
      "mode": 3, "modes": [-1, 0, 3]
    }],
    "children": [{"name": "eye", "components": [{"type": "TestMarker", "id": 4}]}]
  })");
  auto* g = root.get_component<TestGadget>();
  ASSERT_NE(g, nullptr);
  GameObject* eye = root.find_child("eye");
  ASSERT_NE(eye, nullptr);
  EXPECT_EQ(root.tag(), Name("Player"));
  EXPECT_EQ(root.layer(), 5);
  EXPECT_EQ(root.transform().local_position(), Vec3(1, 2, 3));
  EXPECT_NEAR(root.transform().local_euler_angles().y, 90, 1e-3);
  EXPECT_EQ(root.transform().local_scale(), Vec3(2, 2, 2));
  EXPECT_EQ(g->count, -7);
  EXPECT_FLOAT_EQ(g->speed, 2.5f);
  EXPECT_TRUE(g->flag);
  EXPECT_EQ(g->label, "hi");
  EXPECT_EQ(g->size, Vec2(3, 4));
  EXPECT_EQ(g->offset, Vec3(1, 0, -1));
  EXPECT_FLOAT_EQ(g->tint.r, 1);
  EXPECT_FLOAT_EQ(g->tint.g, 0);
  // The last two hex digits are the alpha: 0x80 is 128, so 128 / 255, about 0.502.
  EXPECT_NEAR(g->tint.a, 128 / 255.0f, 1e-6);
  // The first key is written with two numbers and the second with four, so this also covers both
  // lengths. At time 1 the curve has to give the value of the second key, 10.
  EXPECT_FLOAT_EQ(g->curve.evaluate(1), 10);
  EXPECT_EQ(g->target.get(), eye);
  EXPECT_EQ(g->anchor.get(), &eye->transform());
  EXPECT_EQ(g->marker.get(), eye->get_component<TestMarker>());
  // The field is a Ref<Component>, which does not say which component is meant. That is why the
  // content gives an object and a type here instead of a plain path.
  EXPECT_EQ(g->any.get(), eye->get_component<TestMarker>());
  ASSERT_TRUE(g->prefab);
  EXPECT_EQ(g->prefab->asset_name(), "crate");
  // The path "." stands for the object that holds the component, here the root.
  EXPECT_EQ(g->on_click.target.get(), &root);
  EXPECT_EQ(g->on_click.argument.type, ValueType::Int);
  // Firing goes through the "poke" operation registered in TestGadget::describe. The counter is
  // not a described field, so it can reach 1 only by the call.
  EXPECT_TRUE(g->on_click.fire());
  EXPECT_EQ(g->pokes, 1);
  EXPECT_EQ(g->numbers, (std::vector<int32_t>{1, 2, 3}));
  // Fatal, because the lines below index into the vector.
  ASSERT_EQ(g->targets.size(), 2u);
  EXPECT_EQ(g->targets[0].get(), eye);
  EXPECT_EQ(g->targets[1].get(), &root);
  ASSERT_EQ(g->markers.size(), 1u);
  EXPECT_EQ(g->markers[0]->id, 4);
  // Content writes the number of the enumerator, not its position: 3 is Spin, though Spin is
  // listed second.
  EXPECT_EQ(g->mode, GadgetMode::Spin);
  EXPECT_EQ(g->modes,
            (std::vector<GadgetMode>{GadgetMode::Reverse, GadgetMode::Idle, GadgetMode::Spin}));
}

TEST_F(Loader, ColourFormsAgree) {
  GameObject& a =
      w.spawn(R"({"name": "a", "components": [{"type": "TestGadget", "tint": [1, 0.5, 0]}]})");
  GameObject& b =
      w.spawn(R"({"name": "b", "components": [{"type": "TestGadget", "tint": "#ff8000"}]})");
  Color ca = a.get_component<TestGadget>()->tint, cb = b.get_component<TestGadget>()->tint;
  EXPECT_FLOAT_EQ(ca.a, 1);
  EXPECT_FLOAT_EQ(cb.a, 1);
  // 0x80 / 255 is about 0.50196 and the list form says 0.5, so the two differ by about 0.002. One
  // step of 1/255, about 0.004, is as close as a two-digit hex channel can promise.
  EXPECT_NEAR(ca.g, cb.g, 1.0f / 255);
  EXPECT_FLOAT_EQ(ca.r, cb.r);
}

// "early" names objects that come after it in the file, and "late" names one that comes before.
// The forward references can be bound only once the later objects exist, so binding cannot happen
// while each object is being read.
TEST_F(Loader, ReferencesPointForwardAndBack) {
  SceneBuild built = w.load_scene_json(R"({"objects": [
    {"name": "early", "components": [{"type": "TestGadget", "target": "late/inner", "marker": "late"}]},
    {"name": "late", "components": [{"type": "TestMarker", "id": 2}, {"type": "TestGadget", "target": "early"}],
     "children": [{"name": "inner"}]}
  ]})");
  // The streamed text is evaluated only when the assertion fails, so the error is not dereferenced
  // after a successful load.
  ASSERT_TRUE(built.ok()) << built.error->text();
  GameObject* early = w->find("early");
  GameObject* late = w->find("late");
  ASSERT_TRUE(early && late);
  EXPECT_EQ(early->get_component<TestGadget>()->target.get(), late->find_child("inner"));
  EXPECT_EQ(early->get_component<TestGadget>()->marker->id, 2);
  EXPECT_EQ(late->get_component<TestGadget>()->target.get(), early);
}

// Order matters within one object too: a1 has two recorders, and the first is awake and enabled
// before the second wakes. Children follow their parent's components, and a whole subtree is done
// before the next root.
TEST_F(Loader, SceneLoadRunsAwakeAndEnableInFileOrderDepthFirstThenStart) {
  SceneBuild built = w.load_scene_json(R"({"objects": [
    {"name": "a", "components": [{"type": "TestRecorder", "label": "a", "peer": "b"}],
     "children": [
       {"name": "a1", "components": [{"type": "TestRecorder", "label": "a1"}, {"type": "TestRecorder", "label": "a1x"}],
        "children": [{"name": "a11", "components": [{"type": "TestRecorder", "label": "a11"}]}]},
       {"name": "a2", "components": [{"type": "TestRecorder", "label": "a2"}]}]},
    {"name": "off", "active": false, "components": [{"type": "TestRecorder", "label": "off"}]},
    {"name": "b", "components": [{"type": "TestRecorder", "label": "b"}]}
  ]})");
  ASSERT_TRUE(built.ok()) << built.error->text();
  // The inactive object counts as a root although none of its life-cycle calls run.
  EXPECT_EQ(built.roots.size(), 3u);
  // The "peer=b" in the first entry shows that references are bound before any awake, because b
  // itself wakes last. "off" does not appear at all.
  const std::vector<std::string> woken = {"a.awake peer=b", "a.enable",   "a1.awake",  "a1.enable",
                                          "a1x.awake",      "a1x.enable", "a11.awake", "a11.enable",
                                          "a2.awake",       "a2.enable",  "b.awake",   "b.enable"};
  EXPECT_EQ(scene_journal(), woken);
  // No start is in the journal before this step. The first step runs them in the same order as the
  // awakes.
  w.step();
  std::vector<std::string> all = woken;
  for (const char* l : {"a", "a1", "a1x", "a11", "a2", "b"})
    all.push_back(std::string(l) + ".start");
  EXPECT_EQ(scene_journal(), all);
}

// Follows one value through three layers. The gun says speed 1, the soldier overrides it with 2,
// and the scene sets 3 for enemy_1 only, so enemy_2 keeps 2. Keys that an outer layer does not
// mention, such as the label, keep the value from the layer below.
TEST_F(Loader, NestedTemplatesTakeOverridesOutermostLast) {
  w.add_template("gun", R"({"name": "gun",
    "components": [{"type": "TestGadget", "speed": 1, "label": "base"}],
    "children": [{"name": "muzzle", "components": [{"type": "TestMarker", "id": 1}]}]})");
  // Override keys are paths from the root of the template they apply to. The empty key is the
  // gun's root itself and "muzzle" is its child.
  w.add_template("soldier", R"({"name": "soldier",
    "components": [{"type": "TestGadget", "target": "gun/muzzle", "marker": "gun/muzzle"}],
    "children": [{"template": "gun", "overrides": {
      "": {"TestGadget": {"speed": 2, "label": "soldier's"}},
      "muzzle": {"TestMarker": {"id": 7}}}}]})");
  // Here the path is "gun", because the overrides start from the soldier's root and the gun is a
  // child of it.
  SceneBuild built = w.load_scene_json(R"({"objects": [
    {"name": "player"},
    {"template": "soldier", "name": "enemy_1", "transform": {"position": [5, 0, 0]},
     "overrides": {"gun": {"TestGadget": {"speed": 3, "target": "player"}}}},
    {"template": "soldier", "name": "enemy_2"}
  ]})");
  ASSERT_TRUE(built.ok()) << built.error->text();
  GameObject* e1 = w->find("enemy_1");
  GameObject* e2 = w->find("enemy_2");
  ASSERT_TRUE(e1 && e2);
  EXPECT_EQ(e1->transform().position(), Vec3(5, 0, 0));
  auto* gun1 = e1->find_child("gun")->get_component<TestGadget>();
  auto* gun2 = e2->find_child("gun")->get_component<TestGadget>();
  EXPECT_FLOAT_EQ(gun1->speed, 3);  // the scene's override wins
  EXPECT_EQ(gun1->label, "soldier's");
  EXPECT_EQ(gun1->target.get(), w->find("player"));  // resolved in the scene that wrote it
  EXPECT_FLOAT_EQ(gun2->speed, 2);
  // The target was set for enemy_1 alone, so an override on one instance must not leak into the
  // other.
  EXPECT_FALSE(gun2->target);
  // References inside a template stay inside each instance.
  GameObject* muzzle1 = e1->find_child("gun/muzzle");
  EXPECT_EQ(e1->get_component<TestGadget>()->target.get(), muzzle1);
  EXPECT_EQ(e2->get_component<TestGadget>()->target.get(), e2->find_child("gun/muzzle"));
  // The soldier's override replaced the id 1 from the gun template, and the reference leads to
  // that same overridden marker.
  EXPECT_EQ(e1->get_component<TestGadget>()->marker->id, 7);
}

TEST_F(Loader, InstantiateReturnsAFullyAwakeObjectThatStartsLater) {
  w.add_template("unit", R"({"name": "unit",
    "components": [{"type": "TestRecorder", "label": "unit"}],
    "children": [{"name": "part", "components": [{"type": "TestRecorder", "label": "part"}]}]})");
  GameObject& holder = w->create_object("holder");
  // The parent is moved away from the origin so that world and local positions differ. If the
  // given position were taken as local, the object would end up at (11, 2, 3) and not at (1, 2,
  // 3).
  holder.transform().set_position({10, 0, 0});
  GameObject* made = instantiate(w.world(), "unit", Vec3{1, 2, 3}, Quat::euler(0, 90, 0), &holder);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->parent(), &holder);
  EXPECT_TRUE(made->active_in_hierarchy());
  EXPECT_NEAR(distance(made->transform().position(), Vec3(1, 2, 3)), 0, 1e-4);
  EXPECT_NEAR(made->transform().euler_angles().y, 90, 1e-3);
  // Awake and enable have run for the whole tree by the time instantiate returns, but no start
  // has.
  EXPECT_EQ(scene_journal(),
            (std::vector<std::string>{"unit.awake", "unit.enable", "part.awake", "part.enable"}));
  // The step adds one start for each of the two recorders, so four entries become six, with the
  // child last.
  w.step();
  EXPECT_EQ(scene_journal().back(), "part.start");
  EXPECT_EQ(scene_journal().size(), 6u);
}

// A missing template is no fatal error for the caller: the result is null, and the log names both
// the template and the path where it was looked for.
TEST_F(Loader, InstantiateOfAMissingTemplateLogsAndGivesNull) {
  EXPECT_EQ(instantiate(w.world(), "no_such_template", Vec3{}, Quat{}), nullptr);
  EXPECT_TRUE(
      w.log().contains("[scenes] cannot instantiate: missing asset template 'no_such_template' "
                       "(templates/no_such_template.json)"));
}

// The fault sits in a child, while the root above it is fine and has a recorder. The empty journal
// shows that nothing woke before the fault was found, and the object count shows that the part
// already good was not left in the world.
TEST_F(Loader, InstantiateOfABrokenTemplateLeavesNothing) {
  w.add_template("bad", R"({"name": "bad", "components": [{"type": "TestRecorder", "label": "bad"}],
    "children": [{"name": "kid", "components": [{"type": "TestGadget", "speed": "x"}]}]})");
  size_t before = w->object_count();
  EXPECT_EQ(instantiate(w.world(), "bad", Vec3{}, Quat{}), nullptr);
  EXPECT_EQ(w->object_count(), before);
  EXPECT_TRUE(scene_journal().empty());
  EXPECT_TRUE(w.log().contains(
      "[scenes] templates/bad.json: /children/0/components/0/speed: expected float, got string"));
}

// The flag belongs to the component while its object stays active, so awake still runs. An
// inactive object, as in the scene order test above, gets neither call.
TEST_F(Loader, DisabledComponentAwakesButDoesNotEnable) {
  w.spawn(
      R"({"name": "x", "components": [{"type": "TestRecorder", "label": "x", "enabled": false}]})");
  EXPECT_EQ(scene_journal(), (std::vector<std::string>{"x.awake"}));
}

}  // namespace
}  // namespace corvane::testing
