#pragma once
// The animation-list soldier: plays clips by role from `animations`, stands where it was placed
// or drops in on a parachute, faces the player, fires once each time its firing clip ends, and
// answers the damage protocol with its own health and death.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/runtime/registry.h"
#include "game/core/templates.h"

namespace corvane {
class Animation;
class Rigidbody;
}  // namespace corvane

namespace corvane::game {

class MissionHud;

class ClipSoldier : public Component {
  CORVANE_COMPONENT_AS(ClipSoldier, "enemy_controller")
 public:
  static void describe(ComponentDescriber<ClipSoldier>& d);

  // Clip roles in `animations`.
  static constexpr size_t kDeathClip = 4, kFiringClip = 5, kBlownUpClip = 6, kIdleClip = 7;

  // Authored: content fields, in registration order.
  std::vector<std::string> animations;
  Ref<Animation> anim;
  TemplateRef bullet_prefab;
  TransformRef bullet_fire_pos;
  TemplateRef blood_prefab;
  TransformRef blood_ins_pos;
  TemplateRef air_strike_explosion;
  Ref<GameObject> arrow_ptr;
  Ref<GameObject> health_bar_object;
  bool is_paratrooper = false;
  Ref<GameObject> parachute_obj;
  AssetRef<AudioClip> death_sound;  // from the soldier's own audio source as he falls

  void damage(int32_t ignored);
  void damage_is(float amount);
  void die_with_air_strike();
  void explode(Vec3 at);
  void start_shooting();
  void my_spawn_id(int32_t id) { my_pos_id_ = id; }
  void landed();

  void on_trigger_enter(Collider& other) override;

  const Vec3& player_pos() const { return player_pos_; }
  const TransformRef& cam_transform() const { return cam_transform_; }
  bool is_running() const { return is_running_; }
  bool is_dead() const { return is_dead_; }
  const Vec3& target_point() const { return target_point_; }
  int32_t counter() const { return counter_; }
  int32_t health_value() const { return health_value_; }
  bool is_soldier_dead() const { return is_soldier_dead_; }
  int32_t bullet_count() const { return bullet_count_; }
  int32_t my_pos_id() const { return my_pos_id_; }

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  const std::string* clip(size_t role);
  void cross_fade(const std::string& name, float fade);
  void hit(int32_t amount, bool air_strike);
  void bleed();
  void die();
  void face_player();
  void fire();

  Ref<MissionHud> gui_;
  Ref<Rigidbody> body_;
  bool landing_ = false;
  bool short_list_logged_ = false;

  Vec3 player_pos_{};
  TransformRef cam_transform_;
  bool is_running_ = false;
  std::string current_animation_;
  bool is_dead_ = false;
  Vec3 target_point_{};
  int32_t counter_ = 0;
  int32_t health_value_ = 100;
  bool is_soldier_dead_ = false;
  int32_t bullet_count_ = 0;
  int32_t my_pos_id_ = -1;
};

}  // namespace corvane::game
