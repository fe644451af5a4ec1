/*
 * Records what the engine calls on a component, so tests can compare the order as a list of
 * strings. Probe writes its label and the hook's name to one shared journal, then runs the test's
 * callback if there is one. Tests clear the journal between phases, or filter it by prefix when
 * other entries would get in the way.
 */
#include "probe.h"

namespace corvane::testing {

std::vector<std::string>& journal() {
  static std::vector<std::string> entries;
  return entries;
}

// The strings are the message names that sends and bindings use to reach these methods.
void Probe::describe(ComponentDescriber<Probe>& d) {
  d.field<&Probe::label>("label");
  d.op<&Probe::ping>("ping").op<&Probe::hit>("hit").op<&Probe::say>("say");
  d.op<&Probe::count>("count").op<&Probe::wave>("wave");
}

Routine Probe::wave() {
  journal().push_back(label + ".wave begin");
  co_await next_frame();
  journal().push_back(label + ".wave end");
}

void Probe::awake() {
  journal().push_back(label + ".awake");
  // The entry is written before the callback, so whatever the callback triggers is journaled after
  // it.
  if (on_awake) on_awake(*this);
}

void Probe::start() {
  journal().push_back(label + ".start");
  if (on_start) on_start(*this);
}

void Probe::update() {
  journal().push_back(label + ".update");
  if (on_update) on_update(*this);
}

// The label is set before add_component, which may run awake at once and journal it.
Probe& make_probe(World& world, const std::string& label, GameObject* parent) {
  GameObject& o = world.create_object(label, parent);
  auto p = std::make_unique<Probe>();
  p->label = label;
  return *static_cast<Probe*>(o.add_component(std::move(p)));
}

// A plain prefix match: "p" would also pick up entries of a probe labelled "parent".
std::vector<std::string> journal_with(std::string_view prefix) {
  std::vector<std::string> out;
  for (const auto& e : journal())
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}

CORVANE_REGISTER_COMPONENT(Probe);

}  // namespace corvane::testing
