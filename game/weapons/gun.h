#pragma once
// One weapon: a trigger pull is an instant ray from the screen centre; the hit's tag decides
// between headshot, blocked shot, barrel, golden bullet, enemy hit and a wasted shot. The gun
// also cycles its bolt and reloads (state), zooms, and bobs and sways its model.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/render/camera.h"
#include "engine/runtime/quaternion.h"
#include "engine/runtime/registry.h"
#include "engine/scenes/template.h"
#include "game/core/game_state.h"
#include "game/weapons/gun_state.h"

namespace corvane {
class Animation;
class AudioSource;
class Slider;
struct RaycastHit;
}  // namespace corvane

namespace corvane::game {

class EffectPool;
class FirstPersonController;
class Spinner;

class Gun : public Component {
  CORVANE_COMPONENT(Gun)
 public:
  static void describe(ComponentDescriber<Gun>& d);

  // Authored: content fields, in registration order.
  bool is_machine_gun = false;
  AssetRef<Template> muzzle;
  TransformRef muzzle_point;
  // The model part that holds the barrel, and the barrel's tip in its space: the flash and the
  // tracer are drawn from there, as the animated model shows it. Unset, from the muzzle point.
  TransformRef barrel;
  Vec3 barrel_tip;
  bool active = true;
  AssetRef<Template> shell_template;
  TransformRef shell_spawn;
  Ref<Camera> normal_camera;
  float fire_interval = 0.2f;
  float kick_power = 10;
  std::vector<float> zoom_fovs;
  float cooldown_seconds = 0.8f;
  float bolt_seconds = 0.35f;
  bool hide_gun_while_zooming = true;
  AssetRef<AudioClip> fire_sound, bolt_end_sound, bolt_start_sound, reload_start_sound,
      reload_end_sound;
  // A trigger pull on an empty clip, the scope, and the gun taken in hand.
  AssetRef<AudioClip> empty_sound, zoom_sound, select_sound;
  AssetRef<AudioClip> headshot_sound;  // the blip that goes with the headshot badge
  float look_sensitivity = 1.0f;
  bool semi_auto = false;
  bool infinite_ammo = true;
  int32_t clip_size = 30;
  int32_t ammo_pack = 90;
  float zoomed_look_sensitivity = 0.5f;
  std::string shoot_clip = "Shoot";
  std::string reload_clip = "Reload";
  std::string bolt_clip = "Bolt";
  Ref<GameObject> zoom_panel, non_zoom_panel;
  TransformRef golden_bullet_pos;
  AssetRef<Template> golden_bullet_template;
  // Shot effects, from their pools when the scene has them: a tracer from the muzzle and a
  // puff where the shot lands on anything but an enemy (soldiers bleed on their own).
  AssetRef<Template> tracer, impact_effect;
  // The impact on upright surfaces and on vehicles; unset, the ground puff serves.
  AssetRef<Template> impact_wall_effect, impact_metal_effect;
  Ref<Slider> zoom_slider;
  Ref<GameObject> clip_size_panel;
  Ref<GameObject> head_shot_obj;
  Ref<Animation> cross_hair_anim, reload_anim;
  Ref<GameObject> cross_hair, reloading, shoot_button;
  Ref<GameObject> ingame_music;

  static constexpr const char* kSelectClip = "Select";

  void shoot();
  void zoom();
  void zoom_step(int32_t plus);
  void reload();
  void set_gun_active(bool active);
  void bullet_fired();
  void reloading_start_event();
  void reloading_end_event();
  void alarm_enemies();
  // The holder's view camera becomes this gun's, and its field of view the unzoomed one.
  void set_view_camera(const Ref<Camera>& camera);

  int32_t rounds_in_clip() const { return rounds_in_clip_; }
  int32_t clip_size_bullets() const { return clip_size_bullets_; }
  int32_t shots_missed() const { return shots_missed_; }
  // What the ammo label shows: the shots left before a reload, and the rounds behind them
  // (negative: without end).
  int32_t magazine_rounds() const;
  int32_t reserve_rounds() const { return infinite_ammo ? -1 : ammo_pack; }
  GunState state() const { return state_; }
  FirstPersonController* view_controller() const;

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void fixed_update() override;

 private:
  void resolve(const RaycastHit* hit);
  bool start_golden_bullet(GameObject& target, const Vec3& point);
  void eject_shell();
  void step_state(float now);
  void kick_camera(const Vec3& offset, float stun);
  void play_sound(const AssetRef<AudioClip>& clip);
  void set_spin(float speed);
  bool has_clip(const std::string& name) const;
  Animation* anim() const;

  GameObject* show_effect(const AssetRef<Template>& effect, Ref<EffectPool>& pool, const Vec3& at,
                          const Quat& rotation);
  void pin_to_barrel(GameObject* effect) const;
  void show_shot_effects(const Ray& ray, const RaycastHit* hit);
  void show_zoom_panels();

  int32_t rounds_in_clip_ = 30;
  int32_t chambered_rounds_ = 1;
  bool bolt_out_ = false;
  float last_fire_time_ = 0;
  GunState state_ = GunState::Ready;
  Ref<AudioSource> audio_source_;
  float base_fov_ = 60;
  float cooldown_start_time_ = 0;
  Quat rest_rotation_{};
  Vec3 rest_position_{};
  Ref<FirstPersonController> view_controller_;
  float screen_width_mid_ = 0, screen_height_mid_ = 0;
  int32_t shots_missed_ = 0;
  bool enemies_alarmed_ = false;
  float gun_assign_speed_ = 0;
  // The spinning barrel part; its speed follows the trigger.
  Ref<Spinner> spinning_barrel_;
  float spin_up_ = 0;
  float zoom_threshold_ = 20;
  int32_t clip_size_bullets_ = 1;
  Ref<Animation> animation_;
  Ref<EffectPool> muzzle_pool_, tracer_pool_, impact_pool_, impact_wall_pool_, impact_metal_pool_;
  bool empty_clicked_ = false;  // once per empty clip, not every refused frame
  std::string default_clip_;
  bool warned_no_camera_ = false;
  bool panels_zoomed_ = false;
  std::vector<GameObject*> tagged_;  // reused when counting the soldiers left
};

}  // namespace corvane::game
