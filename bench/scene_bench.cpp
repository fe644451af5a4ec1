// Scene loading and template instantiation.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/runtime/registry.h"
#include "engine/scenes/content.h"
#include "engine/scenes/scene_loader.h"
#include "engine/scenes/template.h"

namespace corvane {
namespace {

// Has one field of each kind the scene data carries: a number, a vector, an object reference and a
// list.
class BenchMover : public Component {
  CORVANE_COMPONENT(BenchMover)
 public:
  // These names must match the keys mover() writes, and the registered class name must match its
  // "type" value.
  static void describe(ComponentDescriber<BenchMover>& d) {
    d.field<&BenchMover::speed>("speed")
        .field<&BenchMover::direction>("direction")
        .field<&BenchMover::target>("target")
        .field<&BenchMover::waypoints>("waypoints");
  }
  float speed = 0;
  Vec3 direction{};
  Ref<GameObject> target;
  std::vector<Vec3> waypoints;

 protected:
  // Gives the component an awake hook that reads a loaded field.
  void awake() override { benchmark::DoNotOptimize(speed); }
};
CORVANE_REGISTER_COMPONENT(BenchMover);

nlohmann::json mover(int i, const std::string& target) {
  return {{"type", "BenchMover"},
          {"speed", 1.5 + i},
          {"direction", {0, 0, 1}},
          {"target", target},
          {"waypoints", {{0, 0, 0}, {1, 0, i}, {2, 0, 0}}}};
}

// Roots of four objects each (a root and three children), every one with a component whose
// reference points at the previous root, so both passes do real work.
nlohmann::json scene_of(int objects) {
  nlohmann::json list = nlohmann::json::array();
  // Integer division: 200 objects make 50 roots and 500 make 125. A count that is not a multiple
  // of four would lose its remainder, and the item count in BM_LoadScene would then be too high.
  int roots = objects / 4;
  for (int r = 0; r < roots; ++r) {
    std::string name = "group_" + std::to_string(r);
    // The first root wraps round to the last: with 50 roots, group_0 refers to group_49/c1, which
    // comes later in the document, while the others refer backwards.
    std::string previous = "group_" + std::to_string(r > 0 ? r - 1 : roots - 1) + "/c1";
    nlohmann::json kids = nlohmann::json::array();
    for (int c = 0; c < 3; ++c)
      kids.push_back({{"name", "c" + std::to_string(c)},
                      {"transform", {{"position", {c, 0, 0}}}},
                      {"components", {mover(c, previous)}}});
    list.push_back({{"name", name},
                    {"tag", "enemy"},
                    {"transform", {{"position", {r, 0, 0}}, {"rotation", {0, 90, 0}}}},
                    {"components", {mover(r, previous)}},
                    {"children", kids}});
  }
  return {{"objects", list}};
}

void BM_LoadScene(benchmark::State& state) {
  World world;
  // The document is built in memory and names no templates, so the content root need not exist.
  Content content("/nonexistent");
  nlohmann::json doc = scene_of(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    SceneBuild built = load_scene_json(world, content, doc, "bench.json");
    if (!built.ok()) state.SkipWithError(built.error->text().c_str());
    // Clearing runs with the timer paused, so only loading is charged and objects do not pile up
    // from pass to pass.
    state.PauseTiming();
    world.clear_scene();
    world.step(0);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadScene)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

// Measures copies of a nested template: one soldier is 8 objects with 4 BenchMover components,
// counting the rifle and its two children.
void BM_InstantiateSoldier(benchmark::State& state) {
  World world;
  Content content("/nonexistent");
  // Added before the soldier is fetched, since the soldier names this template as one of its
  // children.
  content.add_json("template", "rifle",
                   {{"name", "rifle"},
                    {"components", {mover(0, "muzzle")}},
                    {"children", {{{"name", "muzzle"}}, {{"name", "magazine"}}}}});
  // One reference reaches into the nested rifle (rifle/muzzle), and the override raises the
  // rifle's speed from 1.5 to 9.
  content.add_json(
      "template", "soldier",
      {{"name", "soldier"},
       {"tag", "enemy_soldier"},
       {"components", {mover(1, "body/head"), mover(2, "rifle/muzzle")}},
       {"children",
        {{{"name", "body"}, {"children", {{{"name", "head"}}, {{"name", "legs"}}}}},
         {{"template", "rifle"}, {"overrides", {{"", {{"BenchMover", {{"speed", 9}}}}}}}},
         {{"name", "health_bar"}, {"components", {mover(3, "body")}}}}}});
  std::string error;
  // Fetched once, outside the loop, so the timing covers making instances and not preparing the
  // template.
  auto soldier = content.get<Template>("soldier", &error);
  if (!soldier) {
    state.SkipWithError(error.c_str());
    return;
  }
  int made = 0;
  for (auto _ : state) {
    Vec3 at{1, 0, 2};
    Quat facing{};
    Instantiated i = try_instantiate(world, content, *soldier, &at, &facing);
    if (!i.root) state.SkipWithError(i.error->text().c_str());
    // Clearing every 256 soldiers caps the world at about 2048 objects, while the cost of pausing
    // the timer is spread over many passes.
    if (++made % 256 == 0) {
      state.PauseTiming();
      world.clear_scene();
      world.step(0);
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantiateSoldier)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvane
