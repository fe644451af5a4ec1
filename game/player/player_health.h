#pragma once
// The player's health, kept as accumulated damage: 0 is full, 100 or more is dead, negative
// values are armour bought before the mission.
#include <cstdint>

#include "engine/runtime/registry.h"
#include "engine/scenes/template.h"

namespace corvane {
class Image;
}

namespace corvane::game {

class PlayerHealth : public Component {
  CORVANE_COMPONENT_AS(PlayerHealth, "player_damage_controller")
 public:
  static void describe(ComponentDescriber<PlayerHealth>& d);

  float overall_damage = 0;
  bool can_damage = true;
  bool is_player_dead = false;
  float r = 1, g = 1, b = 1;
  Ref<GameObject> gui_obj;
  int32_t level_no = 0;
  float healed_time = 1.2f;
  Ref<Image> damage_shower_texture;
  Ref<GameObject> scratches;
  Ref<GameObject> ingame_panel;
  AssetRef<Template> ragdoll_player;

  void make_damage(float current_damage);
  void use_medic_kit();
  void kill_the_player();
  Routine healed();
  void show_damage();

 protected:
  void start() override;
  void update() override;

 private:
  Routine scripted_death();
  void hide_overlay_and_reset();

  RoutineHandle healing_;
  bool kill_started_ = false;
};

}  // namespace corvane::game
