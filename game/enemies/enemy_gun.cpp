/*
 * Runs a gun that turns to the spot where the player stood at start and fires at a fixed interval.
 * Firing begins through start_firing or when update finds the player in range, and nothing here
 * switches it off again. A gun with rockets alternates at random between a bullet mode and a
 * rocket mode, redrawn after a set number of shots.
 */
#include "game/enemies/enemy_gun.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "game/core/game_state.h"
#include "game/core/lookups.h"
#include "game/core/names.h"
#include "game/core/templates.h"
#include "game/enemies/enemy_bullet.h"
#include "game/enemies/enemy_links.h"

namespace corvane::game {

namespace {
constexpr float kRocketRate = 3.0f;
constexpr int kBulletsPerMode = 50;
constexpr int kRocketsPerMode = 1;
}  // namespace

void EnemyGun::describe(ComponentDescriber<EnemyGun>& d) {
  d.field<&EnemyGun::simple_fire_rate>("simple_fire_rate")
      .field<&EnemyGun::rocket_fire_rate>("rocket_fire_rate")
      .field<&EnemyGun::fire_rate>("fire_rate")
      .field<&EnemyGun::min_distance>("min_distance")
      .field<&EnemyGun::bullet_prefab>("bullet_prefab")
      .field<&EnemyGun::bullet_pos>("bullet_pos")
      .field<&EnemyGun::has_rocket>("has_rocket")
      .field<&EnemyGun::rocket_prefab>("rocket_prefab");
  d.op<&EnemyGun::start_firing>("start_firing")
      .op<&EnemyGun::shoot>("shoot")
      .op<&EnemyGun::can_fire_change>("can_fire_change");
}

void EnemyGun::start() {
  if (GameObject* p = world().find_with_tag(tags::Player)) {
    player_ = TransformRef(Ref<GameObject>(p));
    player_pos_ = p->transform().position();
  } else {
    log("enemy_weapon_controller: no object tagged Player");
  }
  if (has_rocket) {
    // With rockets the authored fire_rate becomes the bullet interval, and the authored
    // simple_fire_rate and rocket_fire_rate are overwritten. This must come before draw_mode,
    // which overwrites fire_rate.
    simple_fire_rate = fire_rate;
    rocket_fire_rate = kRocketRate;
    draw_mode();
  }
  gui_script_ = Ref<MissionHud>(enemy_links::find_hud(world()));
}

void EnemyGun::draw_mode() {
  if (Random::range(0, 2) == 0) {
    fire_rate = simple_fire_rate;
    fire_rocket_on_ = false;
  } else {
    fire_rate = rocket_fire_rate;
    fire_rocket_on_ = true;
  }
}

void EnemyGun::update() {
  if (enemy_links::hud_mode(gui_script_.get()) != HudMode::Playing) return;
  if (mission_state().golden_bullet_running) return;
  Vec3 to_player = player_pos_ - transform().position();
  if (to_player.sqr_length() > 1e-10f) transform().set_rotation(Quat::look_rotation(to_player));
  if (can_fire_) {
    shoot();
    return;
  }
  // The range is tested on every fifth frame while the gun is idle. It uses the player's present
  // position, unlike the aim, and measures from the root object rather than from the gun.
  if (++counter_ >= 5) {
    counter_ = 0;
    Transform* p = player_.get();
    GameObject* top = game_object().root();
    if (p && top && distance(p->position(), top->transform().position()) < min_distance)
      can_fire_ = true;
  }
}

// Despite its name next_fire_time_ holds the time of the last shot, and fire_rate is the seconds
// between shots: after a shot at 10 with a rate of 3, the next comes after 13.
bool EnemyGun::due() const {
  return time().time() > static_cast<double>(next_fire_time_) + fire_rate;
}

// Scatters the shot by 0 to 3 whole units along world x and y, so never below or to the negative
// side of the stored position.
Vec3 EnemyGun::aim_point() const {
  const float a = static_cast<float>(Random::range(0, 4));
  const float b = static_cast<float>(Random::range(0, 4));
  return player_pos_ + Vec3{a, b, 0};
}

GameObject* EnemyGun::fire(const AssetRef<Template>& prefab, const Vec3& aim) {
  const Transform* muzzle = bullet_pos.get();
  const Vec3 from = muzzle ? muzzle->position() : transform().position();
  GameObject* shot =
      prefab ? instantiate_template(world(), prefab, from, Quat::identity()) : nullptr;
  auto* mover = shot ? shot->get_component<EnemyBullet>() : nullptr;
  if (!mover) {
    if (!missing_logged_) {
      missing_logged_ = true;
      log("enemy_weapon_controller: no bullet template with enemy_bullet_mover on " +
          game_object().path());
    }
    // The object is returned even without a mover, so a rocket made that way is still turned by
    // shoot.
    return shot;
  }
  mover->set_target(aim);
  return shot;
}

void EnemyGun::shoot() {
  if (!due()) return;
  next_fire_time_ = static_cast<float>(time().time());
  const Vec3 aim = aim_point();
  if (!has_rocket) {
    fire(bullet_prefab, aim);
    return;
  }
  if (fire_rocket_on_) {
    if (GameObject* rocket = fire(rocket_prefab, aim)) {
      // set_target only stores the point, so the rocket is turned here.
      Vec3 d = aim - rocket->transform().position();
      if (d.sqr_length() > 1e-10f) rocket->transform().set_rotation(Quat::look_rotation(d));
    }
    number_of_fire_ += 1;
    can_fire_change(kRocketsPerMode);
    return;
  }
  fire(bullet_prefab, aim);
  number_of_fire_ += 1;
  // The redraw may pick the same mode again, and any new interval applies from the next shot.
  can_fire_change(kBulletsPerMode);
  bullet_counter_ += 1;
  // Sent for the first bullet only, and only by guns that have rockets.
  if (bullet_counter_ == 1) send_to_main_camera(world(), "play_under_heavy_fire"_n);
}

void EnemyGun::can_fire_change(int32_t max) {
  if (number_of_fire_ < max) return;
  number_of_fire_ = 0;
  draw_mode();
}

CORVANE_REGISTER_COMPONENT(EnemyGun);

}  // namespace corvane::game
