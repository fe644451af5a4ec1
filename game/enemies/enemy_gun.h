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

  // Authored: content fields, in registration order.
  float simple_fire_rate = 0;
  float rocket_fire_rate = 3;
  float fire_rate = 0.04f;
  float min_distance = 0;
  AssetRef<Template> bullet_prefab;
  TransformRef bullet_pos;
  bool has_rocket = false;
  AssetRef<Template> rocket_prefab;

  void start_firing() { can_fire_ = true; }
  void shoot();
  void can_fire_change(int32_t max);

  const TransformRef& player() const { return player_; }
  const Vec3& player_pos() const { return player_pos_; }
  int32_t counter() const { return counter_; }
  bool can_fire() const { return can_fire_; }
  float next_fire_time() const { return next_fire_time_; }
  bool fire_rocket_on() const { return fire_rocket_on_; }
  int32_t number_of_fire() const { return number_of_fire_; }
  const Ref<MissionHud>& gui_script() const { return gui_script_; }

 protected:
  void start() override;
  void update() override;

 private:
  void draw_mode();
  bool due() const;
  Vec3 aim_point() const;
  GameObject* fire(const AssetRef<Template>& prefab, const Vec3& aim);

  bool missing_logged_ = false;

  TransformRef player_;
  Vec3 player_pos_{};
  int32_t counter_ = 0;
  bool can_fire_ = false;
  float next_fire_time_ = 0;
  bool fire_rocket_on_ = false;
  int32_t number_of_fire_ = 0;
  Ref<MissionHud> gui_script_;
  int32_t bullet_counter_ = 0;
};

}  // namespace corvane::game
