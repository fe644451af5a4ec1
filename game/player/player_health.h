#pragma once
// The player's health, kept as accumulated damage: 0 is full, 100 or more is dead, negative
// values are armour bought before the mission.
#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/runtime/registry.h"
#include "engine/scenes/template.h"

namespace corvane {
class AudioSource;
class Image;
}  // namespace corvane

namespace corvane::game {

class PlayerHealth : public Component {
  CORVANE_COMPONENT_AS(PlayerHealth, "player_damage_controller")
 public:
  static void describe(ComponentDescriber<PlayerHealth>& d);

  // Authored: content fields, in registration order.
  Ref<GameObject> gui_obj;
  Ref<Image> damage_shower_texture;
  Ref<GameObject> scratches;
  Ref<GameObject> ingame_panel;
  AssetRef<Template> ragdoll_player;
  // On the player's own audio source: each hit, the kit, and a loop while health is low.
  AssetRef<AudioClip> hurt_sound, med_kit_sound, heartbeat_sound;
  // An enemy bullet that ended its flight close by.
  AssetRef<AudioClip> near_miss_sound;

  void make_damage(float current_damage);
  void use_med_kit();
  void kill_the_player();
  Routine healed();
  void show_damage();
  void bullet_passed();

  // Damage taken so far; negative while armour lasts.
  float overall_damage() const { return overall_damage_; }
  // False during the grace period after a light hit.
  bool can_damage() const { return can_damage_; }
  bool is_player_dead() const { return is_player_dead_; }
  float healed_time() const { return healed_time_; }  // the grace period, by level

 protected:
  void start() override;
  void update() override;

 private:
  Routine scripted_death();
  void hide_overlay_and_reset();
  void play_sound(const AssetRef<AudioClip>& clip);
  void follow_heartbeat();

  float overall_damage_ = 0;
  bool can_damage_ = true;
  bool is_player_dead_ = false;
  float r_ = 1, g_ = 1, b_ = 1;  // the overlay's authored colour
  int32_t level_no_ = 0;
  float healed_time_ = 1.2f;
  RoutineHandle healing_;
  bool kill_started_ = false;
  Ref<AudioSource> audio_;
  double next_crack_at_ = 0;
};

}  // namespace corvane::game
