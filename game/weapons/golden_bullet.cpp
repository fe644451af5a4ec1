/*
 * Carries the bullet from where it spawned to the hit point in slow motion, then deals the damage,
 * restores normal time and lets the camera go. awake() claims the shared golden_bullet_running
 * flag, start() fixes the flight time and start point, and update() does nothing until
 * start_moving() has been called. The target point and target object have to be set before the
 * flight ends. arrive() ends the flight once, and the flag is cleared here only when there is no
 * camera to send back.
 */
#include "game/weapons/golden_bullet.h"

#include <algorithm>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "game/core/game_state.h"
#include "game/core/lookups.h"
#include "game/core/names.h"
#include "game/weapons/golden_bullet_manager.h"

namespace corvane::game {

void GoldenBullet::describe(ComponentDescriber<GoldenBullet>& d) {
  d.field<&GoldenBullet::cam_object>("cam_object")
      .field<&GoldenBullet::bullet_damage_value>("bullet_damage_value");
  d.op<&GoldenBullet::set_final_target>("set_final_target")
      .op<&GoldenBullet::set_final_gb>("set_final_gb")
      .op<&GoldenBullet::start_moving>("start_moving")
      .op<&GoldenBullet::stop_all_enemies>("stop_all_enemies")
      .op<&GoldenBullet::start_cam_animation>("start_cam_animation")
      .op<&GoldenBullet::stop_cam_nullparent>("stop_cam_nullparent")
      .op<&GoldenBullet::manipulate_final_effect>("manipulate_final_effect");
}

void GoldenBullet::awake() {
  // A shot fired while a kill-cam runs is absorbed: one golden bullet at a time.
  if (mission_state().golden_bullet_running) {
    // start() tests this mark, so a bullet already given up makes no sound and leaves the camera
    // clip alone even if its start() still runs.
    redundant_ = true;
    world().destroy(game_object());
    return;
  }
  stop_all_enemies();
  world().time().set_time_scale(kStartTimeScale);
  mission_state().golden_bullet_running = true;
  if (GameObject* panel = world().find_with_tag(tags::zoom_panel)) {
    // Kept as a reference so arrive() can show the same panel again without looking it up by tag.
    zoom_panel_ = Ref<GameObject>(panel);
    panel->set_active(false);
  }
}

void GoldenBullet::start() {
  if (redundant_) return;
  send_to_tagged(world(), tags::interactive_sound, "play_golden_shot"_n);
  Animation* cam = camera_animation();
  const float length = cam ? cam->length(kCameraClip) : 0.0f;
  if (length > 0) {
    // A clip of 2.9 s gives a flight of 0.2 s, counted in scaled time. Without the clip the
    // default kDefaultFlight stays.
    time_of_lerper_ = length / kClipToFlight;
    cam->set_speed(kCameraClip, kCameraClipSpeed);
  } else {
    log("golden bullet: the kill-cam camera has no clip \"cam_anim1\"; the flight takes 0.25 s");
  }
  start_position_ = transform().position();
}

Animation* GoldenBullet::camera_animation() const {
  GameObject* cam = cam_object.get();
  return cam ? cam->get_component<Animation>() : nullptr;
}

void GoldenBullet::set_final_target(Vec3 point) {
  final_target_ = point;
  const Vec3 to = point - transform().position();
  // A point closer than 0.00001 units gives no usable direction, so the bullet keeps its rotation.
  if (to.sqr_length() > 1e-10f) transform().set_rotation(Quat::look_rotation(to));
}

void GoldenBullet::set_final_gb(Ref<GameObject> target) {
  if (target) final_gb_ = target;
}

void GoldenBullet::stop_all_enemies() {
  std::vector<GameObject*> soldiers;
  world().find_all_with_tag(tags::enemy_soldier, soldiers);
  // Stopping one soldier may destroy another that is already in the list, hence the check before
  // each send.
  for (GameObject* s : soldiers)
    if (!s->destroyed()) world().send(*s, "golden_shot_stop_navmesh_agent"_n);
}

void GoldenBullet::start_moving() {
  start_movement_ = true;
  send("fade_out"_n);
  world().time().set_time_scale(kStartTimeScale);
  start_cam_animation();
}

void GoldenBullet::start_cam_animation() {
  if (Animation* cam = camera_animation()) cam->cross_fade(kCameraClip, 0.01f);
}

void GoldenBullet::update() {
  Time& t = world().time();
  if (!(t.time_scale() > 0) || !start_movement_ || arrived_) return;
  const float dt = t.delta();
  // With a 0.25 s flight, a frame of 0.01 s adds 0.04. A flight time of 0 completes in one step
  // instead of dividing by zero.
  speed_lerper_ += time_of_lerper_ > 0 ? dt / time_of_lerper_ : 1.0f;
  // The scale drops by 0.5 per scaled second, so a 0.25 s flight that starts at 0.5 ends near
  // 0.375; reaching 0.1 takes 0.8 s.
  t.set_time_scale(move_towards(t.time_scale(), kDeepTimeScale, dt * kTimeScaleEasing));
  transform().set_position(lerp(start_position_, final_target_, std::min(speed_lerper_, 1.0f)));
  if (speed_lerper_ < 1) return;
  // A target removed in flight takes no damage, but the kill-cam still ends as it should.
  if (final_gb_)
    manipulate_final_effect();
  else
    arrive(false);
}

void GoldenBullet::manipulate_final_effect() {
  arrive(true);
}

void GoldenBullet::arrive(bool deal_damage) {
  if (arrived_) return;
  // Set before any message goes out, so a handler that calls manipulate_final_effect() again
  // cannot deal the damage twice.
  arrived_ = true;
  Ref<GameObject> self(&game_object());
  if (GameObject* target = final_gb_.get();
      deal_damage && target && target->compare_tag(tags::enemy_soldier)) {
    if (GoldenBulletManager* manager = GoldenBulletManager::instance())
      bullet_damage_value = manager->bullet_damage_capacity;
    world().send(*target, "damage_is"_n, Value(kKillDamage));
  }
  // Comes before the first early return, so the game does not stay slow if the damage message led
  // to the bullet's own removal.
  world().time().set_time_scale(1);
  if (!self) return;
  send("play_hit_sound"_n);
  if (!self) return;
  // Has to precede the destroy below: the camera is a child of the bullet and must outlive it to
  // fly back.
  stop_cam_nullparent();
  if (GameObject* panel = zoom_panel_.get()) panel->set_active(true);
  if (GameObject* o = self.get()) world().destroy(*o);
}

void GoldenBullet::stop_cam_nullparent() {
  GameObject* cam = cam_object.get();
  if (!cam) {
    // No camera to fly back: the kill-cam is over now.
    mission_state().golden_bullet_running = false;
    return;
  }
  cam->set_parent(nullptr);
  if (auto* a = cam->get_component<Animation>()) a->stop();
  world().send(*cam, "start_backing"_n, Value(Ref<GameObject>(&game_object())));
}

CORVANE_REGISTER_COMPONENT(GoldenBullet);

}  // namespace corvane::game
