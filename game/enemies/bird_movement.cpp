/*
 * Flies a bird by three flags: is_moving_ runs cruise, attack_mode_ runs dive and kill_the_player_
 * runs strike. start_shooting turns a cruise into a dive, the dive ends itself close to its
 * target, and start_killing_player begins the strike from wherever the bird then is. update moves
 * the bird first, then keeps the clip chosen by animation_number_ playing, and runs the strike
 * last. Cruise and dive share frame_counter_, which limits their distance checks to every fifth
 * frame.
 */
#include "game/enemies/bird_movement.h"

#include <algorithm>

#include "engine/animation/animation.h"
#include "engine/render/camera.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "game/core/game_state.h"
#include "game/core/names.h"
#include "game/mission/level_layout.h"

namespace corvane::game {

namespace {
constexpr int32_t kCheckEvery = 5;
constexpr float kWaypointReached = 3.3f;
constexpr float kEffectDistance = 2;
constexpr float kStrikeDistance = 0.5f;
constexpr float kStrikeClipRate = 1.5f;
constexpr float kClipFade = 0.01f;

void collect_active(GameObject& o, std::vector<TransformRef>& out) {
  for (GameObject* child : o.children()) {
    // An inactive child is skipped together with everything below it, so switching off a branch
    // removes all its waypoints.
    if (!child->active_in_hierarchy()) continue;
    out.emplace_back(Ref<GameObject>(child));
    collect_active(*child, out);
  }
}
}  // namespace

void BirdMovement::describe(ComponentDescriber<BirdMovement>& d) {
  d.field<&BirdMovement::animations>("animations")
      .field<&BirdMovement::anim>("anim")
      .field<&BirdMovement::damping>("damping");
  d.op<&BirdMovement::start_shooting>("start_shooting")
      .op<&BirdMovement::start_killing_player>("start_killing_player");
}

// Returns null for a role the list is too short for, and logs that once per bird; callers must
// check the result.
const std::string* BirdMovement::clip(size_t role) {
  if (role < animations.size()) return &animations[role];
  if (!short_list_logged_) {
    short_list_logged_ = true;
    log("bird_movement_1: animations has " + std::to_string(animations.size()) + " entries, role " +
        std::to_string(role) + " is missing on " + game_object().path());
  }
  return nullptr;
}

void BirdMovement::start() {
  const Animation* a = anim.get();
  if (const std::string* striking = clip(kStrikingClip); a && striking) {
    const float length = a->length(*striking);
    // A clip of 0.9 seconds gives a strike of 0.6. A missing or zero-length clip leaves the
    // default of 0.5, so strike does not divide by zero.
    if (length > 0) kill_duration_ = length / kStrikeClipRate;
  }
  if (GameObject* p = world().find_with_tag(tags::Player)) player_ = Ref<GameObject>(p);
  const GameObject* env = world().find_with_tag(tags::env);
  const LevelLayout* layout = env ? env->get_component<LevelLayout>() : nullptr;
  // Without a layout both speeds keep their starting value of 4.
  if (layout) {
    speed_ = Random::range(layout->speed_of_bird.x, layout->speed_of_bird.y);
    chasing_speed_ = layout->speed_of_chasing;
  } else {
    log("Bird_Movement_1 ::: Not able to get env");
  }
  way_points_.clear();
  if (GameObject* container = world().find_with_tag(tags::bird_moving_container)) {
    way_points_.emplace_back(Ref<GameObject>(container));
    collect_active(*container, way_points_);
  } else {
    log("Birds Flying Container Could not found");
  }
  choose_next_waypoint();
}

// Entry 0 is the container. With a single waypoint the bird keeps it, with none it holds still,
// so the draw never loops for ever.
void BirdMovement::choose_next_waypoint() {
  const auto n = static_cast<int32_t>(way_points_.size());
  animation_number_ = kFlyingClip;
  if (n < 2) {
    is_moving_ = false;
    if (!no_waypoint_logged_) {
      no_waypoint_logged_ = true;
      log("bird_movement_1: no waypoints below the bird container; holding still on " +
          game_object().path());
    }
    return;
  }
  int32_t i = 1;
  if (n > 2) {
    do {
      i = Random::range(1, n);
      if (i >= n) i = 0;
    } while (i == current_pt_);
  }
  current_pt_ = i;
  // The position is copied, so a waypoint that moves later is not followed, and one that is gone
  // leaves the previous target in place.
  if (const Transform* t = way_points_[i].get()) current_target_ = t->position();
  is_moving_ = true;
}

// The bird moves along its own forward direction while turning only part of the way each frame, so
// it flies curves. With damping 0.9 at 60 frames a second, a frame covers 0.015 of the remaining
// turn.
void BirdMovement::cruise(float dt) {
  const Vec3 to_target = current_target_ - transform().position();
  if (to_target.sqr_length() > 1e-8f)
    transform().set_rotation(
        slerp(transform().rotation(), Quat::look_rotation(to_target), dt * damping));
  transform().set_position(transform().position() + transform().forward() * (speed_ * dt));
  frame_counter_ += 1;
  if (frame_counter_ >= kCheckEvery) {
    frame_counter_ = 0;
    // A curved path can pass beside the point, so coming within 3.3 units counts as arrival.
    if (!player_killed_ && distance(transform().position(), current_target_) < kWaypointReached)
      choose_next_waypoint();
  } else if (transform().position() == current_target_) {
    choose_next_waypoint();
  }
}

void BirdMovement::request_effect() {
  GameObject* controller = world().find_with_tag(tags::enemy_effect_controller);
  Animation* a = anim.get();
  if (!controller || !a) {
    log("bird_movement_1: no enemy_effect_controller or clip player for the strike");
    return;
  }
  // Set only once there is someone to ask; on_destroy relies on it to know whether this bird has a
  // slowdown to undo.
  slowed_time_ = true;
  send(*controller, "start_the_effect"_n, Value(Ref<Component>(a)));
}

// Unlike cruise, the dive turns at once and heads straight for the fixed point taken by
// start_shooting.
void BirdMovement::dive(float dt) {
  const Vec3 to_target = final_target_ - transform().position();
  if (to_target.sqr_length() > 1e-8f) transform().set_rotation(Quat::look_rotation(to_target));
  transform().set_position(
      move_towards(transform().position(), final_target_, chasing_speed_ * dt));
  // At speed 4 and 60 frames a second, five frames cover about 0.33 units, less than the strike
  // distance of 0.5.
  if (++frame_counter_ < kCheckEvery) return;
  frame_counter_ = 0;
  const float left = distance(transform().position(), final_target_);
  // The flag keeps this request from being repeated at each later check while the bird is between
  // 2 and 0.5 units away.
  if (left < kEffectDistance && !is_effect_called_) {
    is_effect_called_ = true;
    request_effect();
  }
  if (left < kStrikeDistance) {
    // Ends the dive; the bird then stays where it is until start_killing_player sets the strike
    // going.
    attack_mode_ = false;
    request_effect();
  }
}

void BirdMovement::strike(float dt) {
  // Progress is a fraction of the strike: with a duration of 0.5, a frame of 0.1 seconds adds 0.2.
  // The clamp below makes a last step past 1 end exactly on final_target_.
  killing_progress_ += dt / kill_duration_;
  transform().set_position(
      lerp(start_killing_pos_, final_target_, std::min(killing_progress_, 1.0f)));
  if (killing_progress_ < 1) return;
  player_killed_ = true;
  kill_the_player_ = false;
  animation_number_ = kAfterKillClip;
  if (Animation* a = anim.get()) {
    a->stop();
    if (const std::string* after = clip(kAfterKillClip)) a->cross_fade(*after, kClipFade);
  }
  world().time().set_time_scale(1);
  // Cleared with the time scale restored, so destroying the bird later does not write the time
  // scale again.
  slowed_time_ = false;
  if (GameObject* p = player_.get()) send(*p, "kill_the_player"_n, {}, SendMode::RequireReceiver);
}

void BirdMovement::update() {
  if (mission_state().golden_bullet_running) return;
  const float dt = time().delta();
  if (is_moving_)
    cruise(dt);
  else if (attack_mode_)
    dive(dt);
  if (Animation* a = anim.get()) {
    const std::string* current =
        animation_number_ < animations.size() ? &animations[animation_number_] : nullptr;
    if (current && !current->empty() && !a->is_playing(*current)) {
      // The end of the after-kill clip is the signal to fly on: choosing a waypoint also switches
      // animation_number_ to the flying clip, which is why current is looked up again.
      if (animation_number_ == kAfterKillClip) {
        choose_next_waypoint();
        current = clip(animation_number_);
      }
      if (current) a->cross_fade(*current, kClipFade);
    }
  }
  if (kill_the_player_) strike(dt);
}

void BirdMovement::start_shooting() {
  // A repeated alert during the dive must not move the target, which is a snapshot of the
  // viewpoint and does not follow the player.
  if (attack_mode_) return;
  is_moving_ = false;
  attack_mode_ = true;
  animation_number_ = kDivingClip;
  if (const Camera* camera = Camera::main(world()))
    final_target_ = camera->transform().position();
  else if (const GameObject* p = player_.get())
    final_target_ = p->transform().position();
}

void BirdMovement::start_killing_player() {
  kill_the_player_ = true;
  start_killing_pos_ = transform().position();
  // With the player stopped, update finds the striking clip not playing and fades it in.
  if (Animation* a = anim.get()) a->stop();
  animation_number_ = kStrikingClip;
}

// Shot down mid-strike: the slow motion it asked for ends with it.
void BirdMovement::on_destroy() {
  // A bird that never asked for slow motion leaves the time scale alone.
  if (slowed_time_) world().time().set_time_scale(1);
}

CORVANE_REGISTER_COMPONENT(BirdMovement);

}  // namespace corvane::game
