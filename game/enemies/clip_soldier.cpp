/*
 * Runs a soldier whose behaviour hangs on the name in current_animation_: update restarts that
 * clip whenever it is not playing, and each start of the firing clip releases a bullet.
 * is_running_ covers the time before he fights, until start_shooting or, for a paratrooper, landed
 * clears it. Damage arrives by message or by a projectile's trigger, is taken from health_value_,
 * and ends in die, which does the bookkeeping common to all deaths. Each path sets is_dead_, which
 * stops update, before die sets is_soldier_dead_, which keeps a death from being counted twice.
 */
#include "game/enemies/clip_soldier.h"

#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "game/core/game_state.h"
#include "game/core/names.h"
#include "game/enemies/enemy_bullet.h"
#include "game/enemies/enemy_links.h"
#include "game/enemies/facing.h"
#include "game/mission/mission_hud.h"
#include "game/weapons/projectile_damage.h"

namespace corvane::game {

namespace {
constexpr float kDropHeight = 50;
constexpr float kLandBelow = 0.3f;
constexpr float kDescentSpeed = 45;  // per second, on every fifth frame
constexpr float kLanded = 0.2f;
constexpr float kLandingPause = 0.5f;
constexpr float kBlastRange = 15;
constexpr int32_t kMessageHit = 200;
constexpr int32_t kAirStrikeHit = 1000;
constexpr int32_t kBlastHit = 100;
constexpr int32_t kUnknownProjectileHit = 50;
constexpr int32_t kHeavyProjectile = 80;
constexpr int32_t kPlayerShotEvery = 5;
constexpr int32_t kLastArrowLevel = 9;
constexpr float kRemoveAfter = 4;
const Name kBullet{"Bullet"};
}  // namespace

void ClipSoldier::describe(ComponentDescriber<ClipSoldier>& d) {
  // Content binds by these strings, which can differ from the member: health_bar_object is stored
  // as "health_dis_contrl".
  d.field<&ClipSoldier::animations>("animations")
      .field<&ClipSoldier::anim>("anim")
      .field<&ClipSoldier::bullet_prefab>("bullet_prefab")
      .field<&ClipSoldier::bullet_fire_pos>("bullet_fire_pos")
      .field<&ClipSoldier::blood_prefab>("blood_prefab")
      .field<&ClipSoldier::blood_ins_pos>("blood_ins_pos")
      .field<&ClipSoldier::air_strike_explosion>("air_strike_explosion")
      .field<&ClipSoldier::arrow_ptr>("arrow_ptr")
      .field<&ClipSoldier::health_bar_object>("health_dis_contrl")
      .field<&ClipSoldier::is_paratrooper>("is_paratrooper")
      .field<&ClipSoldier::parachute_obj>("parachute_obj")
      .field<&ClipSoldier::death_sound>("death_sound");
  // landed is listed among the operations because update invokes it by name after a delay.
  d.op<&ClipSoldier::damage>("damage")
      .op<&ClipSoldier::damage_is>("damage_is")
      .op<&ClipSoldier::die_with_air_strike>("die_with_air_strike")
      .op<&ClipSoldier::explode>("explode")
      .op<&ClipSoldier::start_shooting>("start_shooting")
      .op<&ClipSoldier::my_spawn_id>("my_spawn_id")
      .op<&ClipSoldier::landed>("landed");
}

void ClipSoldier::awake() {
  // The authored position is the landing place: one placed at height 10 aims for 9.7 and starts
  // from 60. This has to happen before the first update, which already moves him down.
  if (is_paratrooper) {
    target_point_ = transform().position() - Vec3{0, kLandBelow, 0};
    transform().set_position(transform().position() + Vec3{0, kDropHeight, 0});
  }
  gui_ = Ref<MissionHud>(enemy_links::find_hud(world()));
  body_ = Ref<Rigidbody>(game_object().get_component<Rigidbody>());
}

void ClipSoldier::start() {
  // Read once, so turning and aiming use the place where the player stood at this moment.
  if (GameObject* p = world().find_with_tag(tags::Player)) player_pos_ = p->transform().position();
  if (const Camera* camera = Camera::main(world()))
    cam_transform_ = TransformRef(Ref<GameObject>(&camera->game_object()));
  is_running_ = true;
  if (!is_paratrooper) target_point_ = {};
  if (const std::string* idle = clip(kIdleClip)) {
    cross_fade(*idle, 0.01f);
    current_animation_ = *idle;
  }
  // A second try, for a HUD that awake could not find.
  if (!gui_) gui_ = Ref<MissionHud>(enemy_links::find_hud(world()));
  if (process_state().level_no <= kLastArrowLevel)
    if (GameObject* arrow = arrow_ptr.get()) arrow->set_active(true);
  transform().set_rotation(Quat::euler(0, static_cast<float>(Random::range(0, 360)), 0));
}

// Gives null for a role beyond the end of the list and logs it once per soldier, so callers have
// to test the result.
const std::string* ClipSoldier::clip(size_t role) {
  if (role < animations.size()) return &animations[role];
  if (!short_list_logged_) {
    short_list_logged_ = true;
    log("enemy_controller: animations has " + std::to_string(animations.size()) +
        " entries, role " + std::to_string(role) + " is missing on " + game_object().path());
  }
  return nullptr;
}

void ClipSoldier::cross_fade(const std::string& name, float fade) {
  if (Animation* a = anim.get()) a->cross_fade(name, fade);
}

void ClipSoldier::update() {
  const bool playing = enemy_links::hud_mode(gui_.get()) == HudMode::Playing;
  // Leaving here when dead also keeps the death clip from being restarted after it ends.
  if (is_dead_ || !playing) {
    if (is_dead_ && is_paratrooper) {
      if (GameObject* chute = parachute_obj.get(); chute && chute->active_self())
        chute->set_active(false);
      // A paratrooper killed in the air has to fall, so his body is handed to physics; testing
      // use_gravity makes this happen once.
      if (Rigidbody* b = body_.get(); b && !b->use_gravity) {
        b->is_kinematic = false;
        b->use_gravity = true;
      }
    }
    return;
  }
  // The kill-cam holds it: no descent, no turning, no shot.
  if (mission_state().golden_bullet_running) return;
  if (is_running_) {
    // The descent steps on every fifth frame but uses the time of one frame. At 60 frames a second
    // a step is 45 / 60 = 0.75 units, so the 50.3 units down take 67 steps, about 5.6 seconds.
    if (++counter_ > 4) {
      counter_ = 0;
      if (is_paratrooper) {
        const Vec3 p =
            move_towards(transform().position(), target_point_, kDescentSpeed * time().delta());
        transform().set_position(p);
        const float left = distance(p, target_point_);
        face_player();
        if (left <= kLanded) {
          // is_running_ stays true during the half-second pause, so this branch is reached again;
          // the flag keeps landed from being scheduled more than once.
          if (!landing_) {
            landing_ = true;
            invoke("landed"_n, kLandingPause);
          }
          if (GameObject* chute = parachute_obj.get()) chute->set_active(false);
        }
      }
    }
  } else {
    face_player();
  }
  Animation* a = anim.get();
  if (!a || current_animation_.empty()) return;
  // Nothing more happens while the clip plays, so the clip's length sets the rate of fire. The
  // first shot goes out as soon as the firing clip is started.
  if (a->is_playing(current_animation_)) return;
  cross_fade(current_animation_, 0.01f);
  const std::string* firing = animations.size() > kFiringClip ? &animations[kFiringClip] : nullptr;
  if (firing && current_animation_ == *firing) fire();
}

void ClipSoldier::landed() {
  // He can be killed during the pause after touchdown, and the death clip must then stay the
  // current one.
  if (is_dead_) return;
  is_running_ = false;
  if (const std::string* firing = clip(kFiringClip)) current_animation_ = *firing;
}

void ClipSoldier::start_shooting() {
  // An alert must not make a paratrooper fight in mid-air; he gets to the firing clip through
  // landed.
  if (is_paratrooper) return;
  is_running_ = false;
  if (const std::string* firing = clip(kFiringClip)) current_animation_ = *firing;
}

void ClipSoldier::face_player() {
  facing::turn_to(transform(), player_pos_);
}

void ClipSoldier::fire() {
  EnemyBullet* mover =
      spawn_enemy_bullet(world(), bullet_prefab, bullet_fire_pos, transform().position());
  if (!mover) return;
  bullet_count_ += 1;
  // Shots 5, 10, 15 and so on go to the recorded player position, the others to a random point
  // near the camera. A bullet that failed to spawn is not counted.
  if (bullet_count_ % kPlayerShotEvery == 0) {
    mover->set_target(player_pos_);
    return;
  }
  const Transform* cam = cam_transform_.get();
  const Vec3 c = cam ? cam->position() : player_pos_;
  const float a = static_cast<float>(Random::range(-2, 2));
  const float b = Random::range(-1.5f, 0.5f);
  mover->set_target({c.x + a, c.y + b, c.z});
}

// Call it after health_value_ has been lowered, since the bar is sent the current value.
void ClipSoldier::bleed() {
  if (GameObject* bar = health_bar_object.get())
    send(*bar, "change_health"_n, Value(health_value_));
  const Transform* at = blood_ins_pos.get();
  enemy_links::spawn_effect(world(), blood_prefab, at ? at->position() : transform().position());
}

void ClipSoldier::die() {
  // Set before anything else here; hit and explode test it and ignore a soldier who is already
  // dead.
  is_soldier_dead_ = true;
  // With the new tag he no longer turns up in searches for living soldiers, such as the one in
  // on_trigger_enter.
  game_object().set_tag(tags::dead_soldier);
  if (death_sound)
    if (auto* voice = game_object().get_component<AudioSource>()) voice->play_one_shot(death_sound);
  enemy_links::count_soldier_killed(world());
  // The body stays for four seconds, which leaves time for the death clip and for the sound from
  // its own audio source.
  world().destroy(game_object(), kRemoveAfter);
}

void ClipSoldier::hit(int32_t amount, bool air_strike) {
  if (is_soldier_dead_) return;
  // Health starts at 100 and is never raised, so hits of 30 leave 70, 40, 10 and then -20: the
  // fourth one kills, as does a single hit of 130.
  health_value_ -= amount;
  bleed();
  if (health_value_ > 0) return;
  is_dead_ = true;
  if (const std::string* death = clip(kDeathClip)) {
    cross_fade(*death, 0.01f);
    current_animation_ = *death;
  }
  if (air_strike) enemy_links::spawn_effect(world(), air_strike_explosion, transform().position());
  die();
}

void ClipSoldier::damage(int32_t ignored) {
  (void)ignored;
  // The amount in the message is not used; 200 exceeds full health, so this hit is fatal.
  hit(kMessageHit, false);
}

void ClipSoldier::damage_is(float amount) {
  // The fraction is cut off, so 30.9 counts as 30.
  hit(static_cast<int32_t>(amount), false);
}

void ClipSoldier::die_with_air_strike() {
  hit(kAirStrikeHit, true);
}

void ClipSoldier::explode(Vec3 at) {
  // Each soldier measures his own distance, so the sender can message all of them without choosing
  // who is near.
  if (is_soldier_dead_ || distance(transform().position(), at) > kBlastRange) return;
  if (Rigidbody* b = body_.get()) {
    b->is_kinematic = false;
    b->use_gravity = true;
  }
  // Even from full health this leaves 0, and 0 counts as dead.
  health_value_ -= kBlastHit;
  bleed();
  if (health_value_ > 0) return;
  is_dead_ = true;
  if (const std::string* blown = clip(kBlownUpClip)) {
    if (Animation* a = anim.get()) a->set_speed(*blown, 0.8f);
    cross_fade(*blown, 0.01f);
    current_animation_ = *blown;
  }
  die();
}

// A projectile of the launchers hurts by its own damage value.
void ClipSoldier::on_trigger_enter(Collider& other) {
  GameObject& projectile = other.game_object();
  if (!projectile.compare_tag(kBullet)) return;
  // A bullet without a damage component takes 50, so two of them kill a soldier at full health.
  int32_t amount = kUnknownProjectileHit;
  if (const ProjectileDamage* d = projectile.get_component<ProjectileDamage>()) amount = d->damage;
  health_value_ -= amount;
  if (GameObject* bar = health_bar_object.get())
    send(*bar, "change_health"_n, Value(health_value_));
  // Only damage above 80 spreads to other soldiers; exactly 80 hurts just this one.
  if (amount > kHeavyProjectile) {
    const Vec3 here = transform().position();
    std::vector<GameObject*> soldiers;
    // The list is complete before the first message goes out, because a soldier who dies from the
    // blast changes his tag. This soldier still carries the tag himself and is left out, having
    // taken the direct hit.
    world().find_all_with_tag(tags::enemy_soldier, soldiers);
    for (GameObject* s : soldiers)
      if (s != &game_object()) send(*s, "explode"_n, Value(here));
  }
  const Transform* at = blood_ins_pos.get();
  enemy_links::spawn_effect(world(), blood_prefab, at ? at->position() : transform().position());
  // A projectile can still strike the body before it is removed; it then bleeds again, but the
  // death is not repeated.
  if (health_value_ <= 0 && !is_soldier_dead_) {
    is_dead_ = true;
    if (Animation* a = anim.get()) a->stop();
    if (const std::string* death = clip(kDeathClip)) {
      cross_fade(*death, 0.1f);
      current_animation_ = *death;
    }
    die();
    send(projectile, "Active"_n);
  }
}

CORVANE_REGISTER_COMPONENT(ClipSoldier);

}  // namespace corvane::game
