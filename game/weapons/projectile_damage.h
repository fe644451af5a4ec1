#pragma once
// What a projectile does when it touches something: one hit on a hit-point pool, or a blast over
// a radius; "explode" to a vehicle it touches and, for a heavy round, to every soldier; then the
// projectile is removed. It detonates once, however many contacts or requests arrive.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/registry.h"
#include "engine/scenes/template.h"

namespace corvane {
class Collider;
struct Collision;
}  // namespace corvane

namespace corvane::game {

class ProjectileDamage : public Component {
  CORVANE_COMPONENT_AS(ProjectileDamage, "Damage")
 public:
  static void describe(ComponentDescriber<ProjectileDamage>& d);

  // A heavier round than this also sends its blast point to every live soldier.
  static constexpr int32_t kHeavyRound = 80;
  static constexpr float kEffectLifetime = 3;
  static constexpr float kUpwardsModifier = 3;

  // Authored: content fields, in registration order.
  AssetRef<Template> effect;
  Ref<GameObject> owner;
  int32_t damage = 20;
  std::vector<std::string> target_tags{"Enemy"};
  bool explosive = false;
  float explosion_radius = 20;
  float explosion_force = 1000;
  // True: acts on contact; false: detonates time_active seconds after start.
  bool acts_on_contact = true;
  float time_active = 0;
  bool is_rocket = false;

  // Detonates: the blast if explosive, the effect, and removal. Only the first call acts.
  void active();
  // The explosion effect at the projectile, removed after 3 s; shown once.
  void show_explosion();
  void explosion_damage();

  bool detonated() const { return detonated_; }

  void on_trigger_enter(Collider& other) override;
  void on_collision_enter(const Collision& collision) override;

 protected:
  void start() override;
  void update() override;

 private:
  void contact(GameObject& other);
  bool from_owner(const GameObject& other) const;

  float armed_at_ = 0;
  bool detonated_ = false;
  bool effect_shown_ = false;
  // Set by a contact with cover or a wall: the detonation shows its effect.
  bool should_show_effect_ = false;
  bool blast_sent_ = false;
  std::vector<Collider*> overlaps_;
  std::vector<GameObject*> struck_;
  std::vector<GameObject*> soldiers_;
};

}  // namespace corvane::game
