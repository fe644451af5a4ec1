/*
 * Fires missiles or player bullets from a set of muzzle points, with ammo, reload, target lock,
 * flashes, cases and sound. update() runs the timed parts: it takes the rocket allowance, fades
 * the spin, refreshes the lock and refills the clip. shoot() does the firing at once when called,
 * and the missiles it spawns receive the current target. The two meet in ammo, which shoot()
 * spends and reload() refills, and in torque_, which shoot() sets and update() fades.
 */
#include "game/weapons/launcher.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_state.h"
#include "game/core/names.h"
#include "game/core/templates.h"
#include "game/mission/mission_hud.h"
#include "game/weapons/missile_mover.h"
#include "game/weapons/player_bullet.h"
#include "game/weapons/projectile_damage.h"
#include "game/weapons/straight_mover.h"

namespace corvane::game {

namespace {
constexpr float kRayLength = 1000;
constexpr float kRayMaxDistance = 1500;
constexpr int kIgnoreRaycastLayer = 2;
}  // namespace

void Launcher::describe(ComponentDescriber<Launcher>& d) {
  d.field<&Launcher::owner>("Owner")
      .field<&Launcher::target>("Target")
      .field<&Launcher::target_tags>("TargetTag")
      .field<&Launcher::rigidbody_projectile>("RigidbodyProjectile")
      .field<&Launcher::torque_speed_axis>("TorqueSpeedAxis")
      .field<&Launcher::torque_object>("TorqueObject")
      .field<&Launcher::muzzle_points>("MissileOuter")
      .field<&Launcher::missile>("Missile")
      .field<&Launcher::fire_interval>("FireRate")
      .field<&Launcher::spread>("Spread")
      .field<&Launcher::force_shoot>("ForceShoot")
      .field<&Launcher::projectiles_per_shot>("NumBullet")
      .field<&Launcher::ammo>("Ammo")
      .field<&Launcher::ammo_max>("AmmoMax")
      .field<&Launcher::infinite_ammo>("InfinityAmmo")
      .field<&Launcher::reload_time>("ReloadTime")
      .field<&Launcher::show_hud>("ShowHUD")
      .field<&Launcher::lock_on_texture>("TargetLockOnTexture")
      .field<&Launcher::locked_texture>("TargetLockedTexture")
      .field<&Launcher::distance_lock>("DistanceLock")
      .field<&Launcher::time_to_lock>("TimeToLock")
      .field<&Launcher::aim_direction>("AimDirection")
      .field<&Launcher::seeker>("Seeker")
      .field<&Launcher::shell>("Shell")
      .field<&Launcher::shell_lifetime>("ShellLifeTime")
      .field<&Launcher::shell_points>("ShellOuter")
      .field<&Launcher::shell_out_force>("ShellOutForce")
      .field<&Launcher::muzzle>("Muzzle")
      .field<&Launcher::muzzle_lifetime>("MuzzleLifeTime")
      .field<&Launcher::fire_sounds>("SoundGun")
      .field<&Launcher::reloading_sound>("SoundReloading")
      .field<&Launcher::reloaded_sound>("SoundReloaded")
      .field<&Launcher::is_rocket_launcher>("is_rocket_launcher")
      .field<&Launcher::player_bullet>("player_bullet");
  d.op<&Launcher::shoot>("Shoot").op<&Launcher::unlock>("Unlock").op<&Launcher::increase_rockets>(
      "increase_rockets");
}

void Launcher::start() {
  if (!owner) owner = Ref<GameObject>(game_object().root());
  auto* source = game_object().get_component<AudioSource>();
  if (!source) source = game_object().add_component<AudioSource>();
  audio_ = Ref<AudioSource>(source);
  tag_names_.clear();
  for (const auto& t : target_tags) tag_names_.emplace_back(t);
  if (GameObject* gui = world().find_with_tag(tags::ingamegui))
    hud_ = Ref<MissionHud>(gui->get_component<MissionHud>());
  lock_started_ = static_cast<float>(time().time());
}

// With no HUD in the scene the launcher counts as playing, so it works there too.
bool Launcher::playing() const {
  const MissionHud* gui = hud_.get();
  return !gui || gui->mode() == HudMode::Playing;
}

// The wave spawner sets this mission's allowance when play begins, after this launcher has
// started; the first playing frame takes it, never a value left from an earlier mission.
void Launcher::take_allowance() {
  if (allowance_taken_ || !is_rocket_launcher) return;
  allowance_taken_ = true;
  rockets_remaining_ = mission_state().max_rockets;
  if (MissionHud* gui = hud_.get()) gui->show_rockets_remaining(rockets_remaining_);
}

// Restarts the wait as well, so the next lock again needs more than time_to_lock seconds.
void Launcher::unlock() {
  target = {};
  lock_started_ = static_cast<float>(time().time());
}

void Launcher::increase_rockets(int32_t count) {
  // The allowance must be taken first: with max_rockets 5 and 2 added the count is 7, whereas a
  // later take would overwrite it with 5.
  take_allowance();
  rockets_remaining_ += count;
  if (MissionHud* gui = hud_.get()) gui->show_rockets_remaining(rockets_remaining_);
}

void Launcher::update() {
  if (!playing()) return;
  take_allowance();
  const float now = static_cast<float>(time().time());
  const float dt = time().delta();
  if (GameObject* spinner = torque_object.get()) {
    spinner->transform().rotate(torque_ * dt);
    // The spin set by a shot dies away by a share dt per frame: at 0.02 s, each frame takes off 2%
    // of it.
    torque_ = lerp(torque_, Vec3{}, dt);
  }
  if (seeker) lock_on(now);
  reload(now);
}

// Picks a target among the tagged objects, then checks the one held. The cone test compares
// cosines, so an aim_direction of 0.8 admits objects up to about 37 degrees off the forward axis.
// When several qualify, the last one found wins.
void Launcher::lock_on(float now) {
  const Vec3 here = transform().position();
  const Vec3 forward = transform().forward();
  for (const Name& tag : tag_names_) {
    world().find_all_with_tag(tag, candidates_);
    for (GameObject* o : candidates_) {
      const Vec3 to = (o->transform().position() - here).normalized();
      if (dot(forward, to) >= aim_direction && now - lock_started_ > time_to_lock)
        target = Ref<GameObject>(o);
    }
  }
  if (GameObject* t = target.get()) {
    const Vec3 to = t->transform().position() - here;
    // Distance is tested only here, on whatever target is held; leaving the range or the cone
    // drops it and starts the wait anew.
    if (to.length() > distance_lock || dot(forward, to.normalized()) < aim_direction) unlock();
  }
}

// Starts a reload when the clip runs dry and ends it after reload_time. ammo is refilled only at
// the end, so shoot() refuses until then unless ammo is infinite.
void Launcher::reload(float now) {
  if (!reloading_ && ammo < 1) {
    reloading_ = true;
    reload_started_ = now;
    if (AudioSource* a = audio_.get(); a && reloading_sound) a->play_one_shot(reloading_sound);
  }
  if (!reloading_) return;
  // Runs from 1 down to 0: started at 10 with a reload_time of 2, it is 0.5 at 11. A reload_time
  // of zero skips the division and finishes in this same call.
  reloading_progress_ =
      reload_time > 0 ? (reload_started_ + reload_time - now) / reload_time : 0.0f;
  if (now >= reload_started_ + reload_time) {
    reloading_ = false;
    reloading_progress_ = 0;
    if (AudioSource* a = audio_.get(); a && reloaded_sound) a->play_one_shot(reloaded_sound);
    ammo = ammo_max;
  }
}

// One shot costs one ammo, and one rocket on a rocket launcher, however many projectiles leave.
// The rocket count is apart from the clip: a reload does not bring rockets back.
void Launcher::shoot() {
  take_allowance();
  if (is_rocket_launcher && rockets_remaining_ <= 0) return;
  // Set to 1 before each try, so the ammo check cannot stop the shot even while a reload runs.
  if (infinite_ammo)
    ammo = 1;
  else if (ammo < 1)
    return;
  const float now = static_cast<float>(time().time());
  if (!(now > next_fire_time_ + fire_interval)) return;
  if (is_rocket_launcher) {
    rockets_remaining_ -= 1;
    if (MissionHud* gui = hud_.get()) gui->show_rockets_remaining(rockets_remaining_);
  }
  next_fire_time_ = now;
  torque_ = torque_speed_axis;
  ammo -= 1;

  const Transform* point = nullptr;
  if (!muzzle_points.empty()) {
    // Shots take the muzzle points in turn: with three, 0, 1, 2, then 0 again. An empty entry
    // falls back to the launcher's own transform.
    point = muzzle_points[current_point_ % muzzle_points.size()].get();
    current_point_ = (current_point_ + 1) % muzzle_points.size();
  }
  const Transform& from = point ? *point : transform();
  const Vec3 position = from.position();
  const Quat rotation = from.rotation();

  if (muzzle && ++muzzle_waiter_ >= kFlashEvery) {
    muzzle_waiter_ = 0;
    if (GameObject* flash = instantiate_template(world(), muzzle, position, rotation)) {
      const Transform* holder =
          muzzle_points.empty() ? &transform() : muzzle_points[current_point_].get();
      flash->set_parent(holder ? &holder->game_object() : &game_object());
      world().destroy(*flash, muzzle_lifetime);
    }
  }
  // A missile template is needed even when fire_one() will spawn player_bullet; without one,
  // nothing flies.
  for (int32_t i = 0; i < projectiles_per_shot && missile; ++i) fire_one(point, position, rotation);
  if (shell && ++shell_waiter_ >= kCaseEvery) {
    shell_waiter_ = 0;
    eject_case();
  }
  play_fire_sound();
  next_fire_time_ += fire_interval;
}

void Launcher::fire_one(const Transform* point, const Vec3& position, const Quat& rotation) {
  (void)point;
  // spread is in hundredths of the forward vector: 5 shifts each axis by up to 0.05. Only missiles
  // use the result; a player bullet flies to its aim point.
  const Vec3 direction =
      transform().forward() + Vec3{Random::range(-spread, spread), Random::range(-spread, spread),
                                   Random::range(-spread, spread)} /
                                  100.0f;
  // The bullet is aimed at what lies under the screen centre, not along the muzzle, so it makes
  // for that point even when the muzzle sits beside the camera.
  if (!is_rocket_launcher && player_bullet) {
    Vec3 aim;
    const Camera* cam = Camera::main(world());
    bool hit = false;
    if (cam) {
      const Vec2 screen = UiSystem::screen_size_of(world());
      const Vec2 mid{static_cast<float>(static_cast<int>(screen.x) / 2),
                     static_cast<float>(static_cast<int>(screen.y) / 2)};
      const Ray ray = cam->screen_point_to_ray(mid);
      if (auto h = raycast(world(), ray.origin, ray.direction * kRayLength, kRayMaxDistance,
                           ~layer_bit(kIgnoreRaycastLayer))) {
        aim = h->point;
        hit = true;
      }
      if (!hit) aim = cam->transform().position() + transform().forward() * kSkyAimDistance;
    }
    if (GameObject* b = instantiate_template(world(), player_bullet, position, rotation))
      if (auto* mover = b->get_component<PlayerBullet>()) mover->fly_to(aim);
    return;
  }
  GameObject* m = instantiate_template(world(), missile, position, rotation);
  if (!m || m->destroyed()) return;
  if (auto* damage = m->get_component<ProjectileDamage>()) damage->owner = owner;
  if (auto* mover = m->get_component<MissileMover>()) {
    mover->owner = owner;
    mover->target = target;
  }
  if (auto* mover = m->get_component<StraightMover>()) {
    mover->owner = owner;
    mover->target = target;
  }
  // The missile was spawned with the muzzle's rotation and is turned here to its spread direction;
  // a near-zero vector gives no direction and is skipped.
  if (direction.sqr_length() > 1e-8f) m->transform().set_rotation(Quat::look_rotation(direction));
  if (rigidbody_projectile) {
    if (auto* body = m->get_component<Rigidbody>()) {
      // The owner's velocity is set before the push, so a missile fired from a moving body starts
      // with that body's motion.
      if (GameObject* own = owner.get())
        if (auto* carrier = own->get_component<Rigidbody>())
          body->set_velocity(carrier->velocity());
      body->add_force(direction * force_shoot);
    }
  }
}

void Launcher::eject_case() {
  const Transform* at = shell_points.empty()
                            ? &transform()
                            : shell_points[current_point_ % shell_points.size()].get();
  if (!at) at = &transform();
  // Only the case's look is random; the push below follows the outlet's forward.
  const Quat spin = Quat::euler(Random::range(0.0f, 360.0f), Random::range(0.0f, 360.0f),
                                Random::range(0.0f, 360.0f));
  GameObject* c = instantiate_template(world(), shell, at->position(), spin);
  if (!c) return;
  world().destroy(*c, shell_lifetime);
  if (auto* body = c->get_component<Rigidbody>())
    body->add_force(at->forward() * static_cast<float>(shell_out_force));
}

void Launcher::play_fire_sound() {
  AudioSource* a = audio_.get();
  // At zero volume no clip is picked at all; an empty entry in the list makes that shot silent.
  if (fire_sounds.empty() || !a || !(process_state().sound_volume > 0)) return;
  const auto& clip =
      fire_sounds[static_cast<size_t>(Random::range(0, static_cast<int32_t>(fire_sounds.size())))];
  if (clip) a->play_one_shot(clip);
}

CORVANE_REGISTER_COMPONENT(Launcher);

}  // namespace corvane::game
