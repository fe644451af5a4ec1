#pragma once
// One weapon: a trigger pull is an instant ray from the screen centre; the hit's tag decides
// between headshot, blocked shot, barrel, golden bullet, enemy hit and a wasted shot. The gun
// also cycles its bolt and reloads (gunState), zooms, and bobs and sways its model.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/runtime/quaternion.h"
#include "engine/runtime/registry.h"
#include "engine/scenes/template.h"
#include "game/core/shared_values.h"
#include "game/weapons/engine_links.h"

namespace corvane {
class Animation;
class AudioSource;
class Slider;
struct FieldInfo;
struct RaycastHit;
}  // namespace corvane

namespace corvane::game {

class FirstPersonController;

class Gun : public Component {
  CORVANE_COMPONENT(Gun)
 public:
  static void describe(ComponentDescriber<Gun>& d);

  // Process-wide, shared by every gun.
  static inline bool& Zooming = shared::Gun::Zooming;
  static inline int32_t& IndexZoom = shared::Gun::IndexZoom;

  bool is_machine_gun = false;
  AssetRef<Template> muzzle;
  TransformRef muzzle_flashOut;
  bool Active = true;
  AssetRef<Template> Shell;
  TransformRef ShellSpawn;
  Ref<Camera> NormalCamera;
  float FireRate = 0.2f;
  float KickPower = 10;
  std::vector<float> ZoomFOVLists;
  float CooldownTime = 0.8f;
  float BoltTime = 0.35f;
  bool HideGunWhileZooming = true;
  AssetRef<AudioClip> SoundGunFire, SoundBoltEnd, SoundBoltStart, SoundReloadStart, SoundReloadEnd;
  float MouseSensitive = 1.0f;
  bool SemiAuto = false;
  bool InfinityAmmo = true;
  int32_t Clip = 30;
  int32_t ClipSize = 30;
  int32_t AmmoIn = 1;
  int32_t AmmoPack = 90;
  float MouseSensitiveZoom = 0.5f;
  bool boltout = false;
  float timefire = 0;
  int32_t gunState = 0;
  Ref<AudioSource> audiosource;
  float fovTemp = 60;
  float cooldowntime = 0;
  Quat rotationTemp{};
  Vec3 positionTemp{};
  std::string ShootPose = "Shoot";
  std::string ReloadPose = "Reload";
  std::string BoltPose = "Bolt";
  Ref<FirstPersonController> FPSmotor;
  Ref<GameObject> zoom_panel, non_zoom_panel;
  float screen_width_mid = 0, screen_height_mid = 0;
  int32_t bullet_missed = 0;
  bool flag_alarmed = false;
  float gun_assign_speed = 0;
  // The spinning barrel part (the "rotate" behaviour); its speed field is written.
  Ref<Component> rot;
  float lerper = 0;
  TransformRef golden_bullet_pos;
  AssetRef<Template> golden_bullet_obj;
  Ref<Slider> zoom_slider;
  float zoom_threshold = 20;
  int32_t clip_size_bullets = 1;
  Ref<GameObject> clip_size_panel;
  Ref<GameObject> head_shot_obj;
  Ref<Animation> cross_hair_anim, reload_anim;
  Ref<GameObject> cross_hair, reloading, shoot_button;
  Ref<GameObject> ingame_music;

  void Shoot();
  void Zoom();
  void ZoomDelta(int32_t plus);
  void Reload();
  void SetActive(bool active);
  void bullet_fired();
  void reloading_start_event();
  void reloding_end_event();
  void alarm_enemies();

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

  Ref<Animation> animation_;
  std::string default_clip_;
  const FieldInfo* rot_speed_ = nullptr;
  bool warned_no_camera_ = false;
};

}  // namespace corvane::game
