#pragma once
// Drives a first-person weapon model's state machine from the keys and pointer buttons: a set of
// animation flags mirrored into boolean parameters of the same names, the magazine counted from
// the animations' callbacks, and the weapon's sounds played when the animations call for them.
// It fires no shots: hit resolution is the gun's.
#include <array>
#include <cstdint>

#include "engine/runtime/name.h"
#include "engine/runtime/registry.h"
#include "engine/runtime/routine.h"
#include "engine/ui/gui.h"
#include "game/weapons/fire_trigger.h"

namespace corvane {
class Animator;
class AudioSource;
}  // namespace corvane

namespace corvane::game {

class Gun;
class MissionHud;

// The animation flags, in the order the state machine's parameters are listed.
enum class WeaponFlag : uint8_t {
  Idle,
  Move,
  Reload,
  Fire,
  EmptyReload,
  FastMove,
  ZoomIdle,
  ZoomMove,
  ZoomFire,
  MeleeAttack,
  Select,
  PutAway,
  DryFire,
  AltToAndFrom,
  AltFire,
  AltZoomFire,
  ReloadLoop,
  EndReload,
  AlternateTo,
  AlternateFrom,
  Count
};
inline constexpr size_t kWeaponFlagCount = static_cast<size_t>(WeaponFlag::Count);

class WeaponAnimationController : public Component {
  CORVANE_COMPONENT_AS(WeaponAnimationController, "Gun_Controller")
 public:
  static void describe(ComponentDescriber<WeaponAnimationController>& d);

  static constexpr float kCounterSpeed = 2;  // automatic fire: callbacks per round
  static constexpr float kTransferSeconds = 0.1f;
  static constexpr float kStopFireSoundSeconds = 0.1f;
  static constexpr float kModeSwitchSeconds = 0.5f;

  // Authored: content fields, in registration order.
  Ref<Animator> animator;
  int32_t ammo_quantity = 30;  // magazine capacity
  int32_t ammo_reserve = 90;
  int32_t has_alternate_fire_mode = 0;
  int32_t is_shotgun = 0;
  Ref<GameObject> muzzle_flash1, muzzle_flash2, muzzle_flash_light, shell_ejecting;
  Ref<GameObject> crosshair, collimator, ammo_icon1, ammo_icon2;
  // The on-screen fire control the trigger follows; unset: the pointer's primary button.
  Ref<GameObject> fire_button;
  Ref<AudioSource> fire_sound, dry_fire_sound, reload_part1_sound, reload_part2_sound,
      reload_part3_sound, reload_part4_sound, reload_part5_sound, reload_part6_sound,
      reload_part7_sound, reload_part8_sound, cock_sound, retrieve_sound, putaway_sound, zoom_sound,
      melee_sound, switch_sound, bolt_part1_sound, bolt_part2_sound, flap_part1_sound,
      flap_part2_sound, slide_sound;

  bool flag(WeaponFlag f) const { return flags_[static_cast<size_t>(f)]; }
  int32_t clip() const { return clip_; }  // rounds in the magazine

  // Another weapon is taken in hand: the put-away runs, and its Deactivation callback hides
  // this weapon. The weapon slots call it only for a weapon that can be taken.
  void put_away();

  // Animation callbacks.
  template <Ref<AudioSource> WeaponAnimationController::*Source>
  void play_sound();
  void disable_select_anim();
  void alt_fire_to_idle();
  void alt_zoom_fire_to_idle();
  void reload_to_idle();
  void play_reload_loop();
  void end_reload_to_idle();
  void alt_to_change_layer_weight();
  void alt_from_change_layer_weight();
  void show_collimator();
  void hide_collimator();
  void single_fire_ammo_counter();
  void auto_fire_ammo_counter();
  void add_shotgun_ammo();
  void add_ammo();
  void deactivation();

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void on_gui() override;

 private:
  void input_rules();
  void idle_block();
  void mirror();
  void set(std::initializer_list<WeaponFlag> on, std::initializer_list<WeaponFlag> off);
  void set_flag(WeaponFlag f, bool on) { flags_[static_cast<size_t>(f)] = on; }
  void param(WeaponFlag f, bool value);
  void shown(const Ref<GameObject>& o, bool on);
  void stop_fire_sound_soon();
  void run_timers();
  Routine alt_to_and_from_delay();
  void draw_ammo_label();

  bool switch_to_alt1_ = false;  // rifle's alternate fire mode selected
  bool switch_to_alt2_ = false;  // shotgun's alternate mode selected
  int32_t clip_ = 0;
  float counter_speed_ = kCounterSpeed;
  FireTrigger trigger_;
  float fire_sound_stop_in_ = -1;  // seconds to the fire sound's stop; < 0: none pending
  float transfer_in_ = -1;         // seconds to the reload's rounds; < 0: none pending
  bool transfer_fills_ = false;    // the reserve fills the magazine
  std::array<bool, kWeaponFlagCount> flags_{};
  std::array<Name, kWeaponFlagCount> names_{};
  Ref<Gun> gun_;  // the gun this model shows; the ammo label tells its rounds
  Ref<MissionHud> hud_;
  GuiStyle ammo_style_;
};

}  // namespace corvane::game
