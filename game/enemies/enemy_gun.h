#pragma once
// The turret-like enemy gun of vehicles: aims at the player's starting point and fires bullets,
// and rockets when it has them, once switched on or once the player is within range.
#include <cstdint>

#include "engine/runtime/registry.h"
#include "engine/scenes/template.h"
#include "game/mission/mission_hud.h"

namespace corvane::game {

class EnemyGun : public Component {
  CORVANE_COMPONENT_AS(EnemyGun, "enemy_weapon_controller")
 public:
  static void describe(ComponentDescriber<EnemyGun>& d);

  TransformRef player;
  Vec3 player_pos{};
  int32_t counter = 0;
  bool can_fire = false;
  float next_fire_time = 0;
  float simple_fire_rate = 0;
  float rocket_fire_rate = 3;
  bool fire_rocket_on = false;
  int32_t number_of_fire = 0;
  Ref<MissionHud> gui_script;
  int32_t bullet_counter = 0;
  float fire_rate = 0.04f;
  float min_distance = 0;
  AssetRef<Template> bullet_prefab;
  TransformRef bullet_pos;
  bool has_rocket = false;
  AssetRef<Template> rocket_prefab;

  void start_firing() { can_fire = true; }
  void shoot();
  void can_fire_change(int32_t max);

 protected:
  void start() override;
  void update() override;

 private:
  void draw_mode();
  bool due() const;
  Vec3 aim_point() const;
  GameObject* fire(const AssetRef<Template>& prefab, const Vec3& aim);

  bool missing_logged_ = false;
};

}  // namespace corvane::game
