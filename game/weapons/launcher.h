#pragma once
// A launcher weapon: fires physical projectiles at a fixed period from its muzzle points in
// turn, with spread, a muzzle flash every third shot and a case every fourth, counts its
// magazine and reloads. The rocket launcher draws on the mission's rocket allowance and keeps
// the HUD's count; another launcher may fire straight player bullets at the point under the
// screen centre.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/runtime/quaternion.h"
#include "engine/runtime/registry.h"
#include "engine/runtime/transform_ref.h"
#include "engine/scenes/template.h"
#include "engine/ui/picture.h"

namespace corvane {
class AudioSource;
}

namespace corvane::game {

class MissionHud;

class Launcher : public Component {
  CORVANE_COMPONENT_AS(Launcher, "WeaponLauncher")
 public:
  static void describe(ComponentDescriber<Launcher>& d);

  static constexpr int kFlashEvery = 3;
  static constexpr int kCaseEvery = 4;
  static constexpr float kSkyAimDistance = 150;

  // Authored: content fields, in registration order.
  Ref<GameObject> owner;
  Ref<GameObject> target;  // a locked target (lock-on)
  std::vector<std::string> target_tags{"Enemy"};
  bool rigidbody_projectile = false;
  Vec3 torque_speed_axis;
  Ref<GameObject> torque_object;
  std::vector<TransformRef> muzzle_points;
  AssetRef<Template> missile;
  float fire_interval = 0.1f;
  float spread = 1;  // hundredths of the forward direction, per axis
  float force_shoot = 8000;
  int32_t projectiles_per_shot = 1;
  int32_t ammo = 10;
  int32_t ammo_max = 10;
  bool infinite_ammo = false;
  float reload_time = 1;
  bool show_hud = true;
  AssetRef<Picture> lock_on_texture, locked_texture;
  float distance_lock = 200;
  float time_to_lock = 2;
  float aim_direction = 0.8f;  // minimum cosine between the aim and a target
  bool seeker = false;
  AssetRef<Template> shell;
  float shell_lifetime = 4;
  std::vector<TransformRef> shell_points;
  int32_t shell_out_force = 300;
  AssetRef<Template> muzzle;
  float muzzle_lifetime = 0.02f;
  std::vector<AssetRef<AudioClip>> fire_sounds;
  AssetRef<AudioClip> reloading_sound, reloaded_sound;
  bool is_rocket_launcher = false;
  AssetRef<Template> player_bullet;

  void shoot();
  void unlock();
  void increase_rockets(int32_t count);

  int32_t rockets_remaining() const { return rockets_remaining_; }

 protected:
  void start() override;
  void update() override;

 private:
  bool playing() const;
  void take_allowance();
  void lock_on(float now);
  void reload(float now);
  void fire_one(const Transform* point, const Vec3& position, const Quat& rotation);
  void eject_case();
  void play_fire_sound();

  Ref<MissionHud> hud_;
  Ref<AudioSource> audio_;
  std::vector<Name> tag_names_;
  std::vector<GameObject*> candidates_;
  int32_t rockets_remaining_ = 0;
  bool allowance_taken_ = false;
  float lock_started_ = 0;
  float next_fire_time_ = 0;
  Vec3 torque_{};
  float reload_started_ = 0;
  bool reloading_ = false;
  float reloading_progress_ = 0;
  int muzzle_waiter_ = 0;
  int shell_waiter_ = 0;
  size_t current_point_ = 0;
};

}  // namespace corvane::game
