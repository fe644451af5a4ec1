#pragma once
// Writes its life-cycle calls into a journal shared by the scene tests.
#include <string>
#include <vector>

#include "engine/runtime/registry.h"

namespace corvane::testing {

std::vector<std::string>& scene_journal();

class TestRecorder : public Component {
  CORVANE_COMPONENT(TestRecorder)
 public:
  static void describe(ComponentDescriber<TestRecorder>& d) {
    d.field<&TestRecorder::label>("label").field<&TestRecorder::peer>("peer");
  }
  std::string label = "r";
  Ref<GameObject> peer;  // awake writes its name, to show references are bound before awake

 protected:
  void awake() override;
  void on_enable() override { scene_journal().push_back(label + ".enable"); }
  void start() override { scene_journal().push_back(label + ".start"); }
};

}  // namespace corvane::testing
