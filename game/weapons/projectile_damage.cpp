/*
 * Turns contacts, a timer or a direct call into one detonation. contact judges what was touched
 * and deals a plain round's damage; update watches the timer of rounds that do not act on contact;
 * both can end in active, which deals the blast, shows the effect and removes the object. The
 * flags detonated_, effect_shown_ and blast_sent_ keep these steps from repeating, so callers need
 * not check.
 */
#include "game/weapons/projectile_damage.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "game/core/names.h"
#include "game/core/templates.h"
#include "game/weapons/effect_pool.h"
#include "game/weapons/hit_points.h"

namespace corvane::game {

namespace {
const Name kParticleTag{"Particle"};
const Name kWallTag{"wall"};
const Name kBuildingBlockerTag{"building_blocker"};
}  // namespace

void ProjectileDamage::describe(ComponentDescriber<ProjectileDamage>& d) {
  d.field<&ProjectileDamage::effect>("Effect")
      .field<&ProjectileDamage::owner>("Owner")
      .field<&ProjectileDamage::damage>("Damage")
      .field<&ProjectileDamage::target_tags>("TargetTag")
      .field<&ProjectileDamage::explosive>("Explosive")
      .field<&ProjectileDamage::explosion_radius>("ExplosionRadius")
      .field<&ProjectileDamage::explosion_force>("ExplosionForce")
      .field<&ProjectileDamage::acts_on_contact>("HitedActive")
      .field<&ProjectileDamage::time_active>("TimeActive")
      .field<&ProjectileDamage::is_rocket>("is_rocket");
  d.op<&ProjectileDamage::active>("Active").op<&ProjectileDamage::show_explosion>("show_explosion");
}

void ProjectileDamage::start() {
  armed_at_ = static_cast<float>(time().time());
}

void ProjectileDamage::update() {
  if (!acts_on_contact && !detonated_ && time().time() >= armed_at_ + time_active) active();
}

void ProjectileDamage::active() {
  if (detonated_) return;
  // Set before the blast, so a call that comes back while damage is being dealt returns at once.
  detonated_ = true;
  if (explosive) explosion_damage();
  // A blast is seen where it happens; a plain round shows its puff only against cover.
  if (explosive || should_show_effect_) show_explosion();
  world().destroy(game_object());
}

void ProjectileDamage::show_explosion() {
  if (effect_shown_ || !effect) return;
  effect_shown_ = true;
  // A pool for this effect is preferred; only without one is a new instance made, which then needs
  // its own timed removal.
  if (EffectPool* pool = EffectPool::find(world(), effect)) {
    pool->show(transform().position(), transform().rotation());
    return;
  }
  if (GameObject* fx =
          instantiate_template(world(), effect, transform().position(), transform().rotation()))
    world().destroy(*fx, kEffectLifetime);
}

void ProjectileDamage::explosion_damage() {
  const Vec3 at = transform().position();
  world().system<PhysicsWorld>().overlap_sphere(at, explosion_radius, overlaps_);
  // One hit and one push per object, however many of its colliders the sphere meets.
  struck_.clear();
  for (Collider* c : overlaps_) {
    if (!c) continue;
    GameObject& o = c->game_object();
    if (std::find(struck_.begin(), struck_.end(), &o) != struck_.end()) continue;
    struck_.push_back(&o);
  }
  for (GameObject* o : struck_) {
    // Damage to an earlier object may have destroyed this one, and its own damage may do so before
    // the push, hence two checks.
    if (o->destroyed()) continue;
    if (auto* pool = o->get_component<HitPoints>()) pool->apply_damage(damage);
    if (o->destroyed()) continue;
    if (auto* body = o->get_component<Rigidbody>())
      body->add_explosion_force(explosion_force, at, explosion_radius, kUpwardsModifier);
  }
}

bool ProjectileDamage::from_owner(const GameObject& other) const {
  const GameObject* own = owner.get();
  if (!own) return false;
  // Climbs from the touched object to the root, so a child part of the owner counts as the owner.
  for (const GameObject* o = &other; o; o = o->parent())
    if (o == own) return true;
  return false;
}

void ProjectileDamage::on_trigger_enter(Collider& other) {
  // A trigger projectile (the enemy rocket) is steered by its own mover; its contacts are
  // the mover's to judge, and it detonates through "Active".
  (void)other;
}

void ProjectileDamage::on_collision_enter(const Collision& collision) {
  if (GameObject* other = collision.game_object.get()) contact(*other);
}

void ProjectileDamage::contact(GameObject& other) {
  // Nothing hits the weapon that fired it; contacts after the blast are the wreck's echo.
  if (detonated_ || from_owner(other)) return;
  // Held as a Ref because the damage below may destroy the object; its tag is read now for the
  // same reason.
  Ref<GameObject> target(&other);
  const Name tag = other.tag();
  const Vec3 at = transform().position();
  // Must come before active, which reads the flag to decide on the puff.
  if (tag == kWallTag || tag == tags::blocker) should_show_effect_ = true;
  if (acts_on_contact && tag != kParticleTag && tag != game_object().tag()) {
    // An explosive round leaves the damage to explosion_damage, so the touched object is not hit
    // twice.
    if (!explosive)
      if (auto* pool = other.get_component<HitPoints>()) pool->apply_damage(damage);
    active();
  }
  GameObject* hit = target.get();
  if (hit && tag == tags::Enemy) world().send(*hit, "explode"_n);
  // Serves rounds that do not act on contact; after a detonation above it does nothing.
  if (tag == kBuildingBlockerTag) active();
  // A damage of 80 does not qualify, 81 does. blast_sent_ matters for a round that survives its
  // contact and touches something again.
  if (damage > kHeavyRound && !blast_sent_) {
    blast_sent_ = true;
    world().find_all_with_tag(tags::enemy_soldier, soldiers_);
    for (GameObject* soldier : soldiers_)
      if (!soldier->destroyed()) world().send(*soldier, "explode"_n, Value(at));
  }
}

CORVANE_REGISTER_COMPONENT(ProjectileDamage);

}  // namespace corvane::game
