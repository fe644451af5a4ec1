#pragma once
// The scope picture shown while zoomed: its rect kept a square as tall as the window, whatever
// the window's shape (black masks either side fill the rest), and the HUD pieces it lists put
// out of view while it shows, so the sight has the screen to itself.
#include <vector>

#include "engine/runtime/registry.h"

namespace corvane::game {

class MissionHud;

class ScopeSight : public Component {
  CORVANE_COMPONENT_AS(ScopeSight, "scope_sight")
 public:
  static void describe(ComponentDescriber<ScopeSight>& d);

  // Authored: content fields, in registration order.
  std::vector<Ref<GameObject>> hidden_while_shown;

 protected:
  void on_enable() override;
  void on_disable() override;
  void update() override;

 private:
  void fit();

  Ref<MissionHud> hud_;
  // The listed pieces this sight hid, shown again when it goes.
  std::vector<Ref<GameObject>> hid_;
};

}  // namespace corvane::game
