#pragma once
// A drawn crosshair whose four arms open while the player fires and close when the fire stops.
// It hides its own object when created and is drawn while another component shows it. It turns
// red while the HUD says the aim is on an enemy.
#include "engine/runtime/registry.h"
#include "engine/ui/gui.h"
#include "game/weapons/fire_trigger.h"

namespace corvane::game {

class MissionHud;

class Crosshair : public Component {
  CORVANE_COMPONENT_AS(Crosshair, "Crosshair")
 public:
  static void describe(ComponentDescriber<Crosshair>& d);

  static constexpr float kRateFactor = 5;

  // Authored: content fields, in registration order.
  bool draw_crosshair = true;
  Color crosshair_color = Color::white();
  float width = 3;
  float height = 20;
  // The spread settings, in pixels and pixels per second.
  float spread = 20;  // current gap between the centre and each arm
  float max_spread = 60;
  float min_spread = 20;
  float spread_per_second = 30;    // opening rate while firing (applied x 5)
  float decrease_per_second = 25;  // closing rate otherwise (applied x 5)
  // The on-screen fire control it opens for; unset: the pointer's primary button.
  Ref<GameObject> fire_button;

  // Called on every frame the arms open; a hook for effects.
  void fire() {}
  // Fills the picture with the colour and draws with it.
  void set_color(Color color);

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void on_gui() override;

 private:
  GuiStyle line_style_;
  GuiStyle on_enemy_style_;
  Ref<MissionHud> hud_;
  FireTrigger trigger_;
};

}  // namespace corvane::game
