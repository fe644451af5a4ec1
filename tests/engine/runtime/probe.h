#pragma once
// A component that writes every life-cycle call and message it gets into a shared journal.
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/registry.h"
#include "engine/runtime/world.h"

namespace corvane::testing {

std::vector<std::string>& journal();

class Probe : public Component {
  CORVANE_COMPONENT(Probe)
 public:
  static void describe(ComponentDescriber<Probe>& d);

  std::string label = "p";
  // Optional hooks to run extra code at a given stage.
  std::function<void(Probe&)> on_awake, on_start, on_update;

  void ping() { journal().push_back(label + ".ping"); }
  void hit(float amount) { journal().push_back(label + ".hit " + std::to_string(int(amount))); }
  void say(std::string_view text) { journal().push_back(label + ".say " + std::string(text)); }
  void count(int32_t n) { journal().push_back(label + ".count " + std::to_string(n)); }
  Routine wave();

 protected:
  void awake() override;
  void on_enable() override { journal().push_back(label + ".enable"); }
  void start() override;
  void update() override;
  void fixed_update() override { journal().push_back(label + ".fixed"); }
  void on_disable() override { journal().push_back(label + ".disable"); }
  void on_destroy() override { journal().push_back(label + ".destroy"); }
};

// Builds a live object with a Probe labelled `label`.
Probe& make_probe(World& world, const std::string& label, GameObject* parent = nullptr);

// Entries of the journal that start with the prefix, in order.
std::vector<std::string> journal_with(std::string_view prefix);

}  // namespace corvane::testing
