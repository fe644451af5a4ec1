#pragma once
// Health and death of a navigation soldier, and its answers to the damage protocol.
#include <cstdint>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/runtime/registry.h"
#include "engine/scenes/template.h"

namespace corvane::game {

class SoldierHealth : public Component {
  CORVANE_COMPONENT_AS(SoldierHealth, "enemy_damage")
 public:
  static void describe(ComponentDescriber<SoldierHealth>& d);

  // Authored: content fields, in registration order.
  int32_t health_value = 100;
  Ref<NavMeshAgent> navmesh;
  AssetRef<Template> blood_prefab;
  AssetRef<Template> explosion_prefab;
  Ref<GameObject> health_bar_object;
  Ref<Animator> animator;
  AssetRef<Template> barrel_explosion;
  // Heard from the soldier's own audio source as he falls.
  AssetRef<AudioClip> death_sound;

  void damage_is(float amount);
  void die_with_air_strike();
  void die_with_barrel_explosion();
  // A heavy rocket's blast point: a soldier this close dies as in a barrel blast.
  static constexpr float kRocketBlastRadius = 15;
  void explode(Vec3 at);
  void golden_shot_stop_navmesh_agent();
  void start_shooting();
  void my_spawn_id(int32_t) {}
  // The skin the soldier wears, kept for its ragdoll.
  void note_skin(int32_t index) { skin_no_ = index; }

  bool is_dead() const { return is_dead_; }
  int32_t skin_no() const { return skin_no_; }

 protected:
  // References are bound at creation: the spawner alerts a soldier before its first frame.
  void awake() override;
  void start() override;

 private:
  void bind_references();
  void hit(float amount);
  void die();
  void spawn_effect(const AssetRef<Template>& effect);

  bool is_dead_ = false;
  int32_t skin_no_ = -1;
};

}  // namespace corvane::game
