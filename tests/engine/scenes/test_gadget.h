#pragma once
// A component with a field of every kind content can set.
#include <string>
#include <vector>

#include "engine/runtime/registry.h"
#include "engine/scenes/template.h"
#include "test_marker.h"

namespace corvane::testing {

// Values out of order, with a gap and a negative one, as game codes have.
enum class GadgetMode : int32_t { Idle = 0, Spin = 3, Reverse = -1 };
constexpr auto enum_names(GadgetMode) {
  using enum GadgetMode;
  return std::to_array<EnumName<GadgetMode>>(
      {{Idle, "Idle"}, {Spin, "Spin"}, {Reverse, "Reverse"}});
}

class TestGadget : public Component {
  CORVANE_COMPONENT(TestGadget)
 public:
  static void describe(ComponentDescriber<TestGadget>& d);

  int32_t count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  Vec2 size{};
  Vec3 offset{};
  Color tint = Color::white();
  Curve curve;
  Ref<GameObject> target;
  TransformRef anchor;
  Ref<TestMarker> marker;
  Ref<Component> any;
  AssetRef<Template> prefab;
  Binding on_click;
  std::vector<int32_t> numbers;
  std::vector<Ref<GameObject>> targets;
  std::vector<Ref<TestMarker>> markers;
  GadgetMode mode = GadgetMode::Idle;
  std::vector<GadgetMode> modes;

  // Counts the calls to poke. It is not among the described fields, so it is not offered to
  // content.
  int pokes = 0;
  void poke() { ++pokes; }
};

}  // namespace corvane::testing
