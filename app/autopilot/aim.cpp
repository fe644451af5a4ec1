// The autopilot's aim: which target, how far to drag toward it, learning how the view answers a
// drag, and starting over when aiming lands no hits.
#include <cmath>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/ui_controls.h"
#include "app/autopilot/util.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "game/core/names.h"
#include "game/enemies/enemy_bullet.h"
#include "game/weapons/scope_sight.h"

namespace corvane::app {

using namespace autopilot_util;

namespace {
// How far behind the drag the view settles; the view is steered where it is going.
constexpr float kViewLagSeconds = 0.2f;
constexpr float kGain = 0.3f;
constexpr float kMaxDragPerFrame = 60;
constexpr float kSweepPixels = 8;
constexpr float kRestPitch = -3;  // look slightly down while searching
// A sweep that turned less than this over a check has met a limit: back the other way.
constexpr float kSweepCheckSeconds = 1.0f;
constexpr float kSweepLeastTurn = 2.0f;
constexpr float kLearnWindow = 0.5f;
constexpr float kSwingSeconds = 2.0f;
// A skilled hand: the reaction never drops below what a nerve can do; the shake drifts toward a
// new offset this often; a soldier's chest is about this wide.
constexpr float kFastestReaction = 0.1f;
constexpr float kTremorEvery = 0.25f;
constexpr float kTargetWidth = 0.5f;
// A tracer passing this close to an enemy, behind the bullet, came from it.
constexpr float kShooterReach = 2.0f;
// The scope comes off below this share of the distance it goes on at, or after this long with
// nobody in sight.
constexpr float kScopeOffShare = 0.7f;
constexpr float kScopeOffUnseen = 1.5f;
constexpr float kScopeCooldown = 1.0f;

// Minimum-jerk progress, 0 to 1: how a hand's quick move runs.
float minimum_jerk(float p) {
  p = clamp(p, 0.0f, 1.0f);
  return p * p * p * (10 + p * (-15 + 6 * p));
}

// The share of the turn still to go at `p` (0 to 1) through the swing: the first move runs past
// the target by `past`, the correction brings it back (the two moves of a quick aimed movement).
float swing_left(float p, float past) {
  if (p < kFirstMoveShare) return 1 - (1 + past) * minimum_jerk(p / kFirstMoveShare);
  return -past * (1 - minimum_jerk((p - kFirstMoveShare) / (1 - kFirstMoveShare)));
}
}  // namespace

void Autopilot::learn(Axis& axis, float angle_now) {
  axis.observed += wrap_degrees(angle_now - axis.previous);
  if (learn_timer_ < kLearnWindow) return;
  // A window with shots in it measures the recoil as much as the drag, and a view that turned
  // against the drag was pushed by something else (a kick, a limit): neither teaches anything.
  if (!window_fired_ && std::fabs(axis.commanded) > 30 && std::fabs(axis.observed) > 0.5f) {
    const float ratio = axis.observed / axis.commanded;
    if ((ratio > 0) == (axis.degrees_per_px > 0)) {
      const float est = 0.6f * axis.degrees_per_px + 0.4f * ratio;
      const float sign = est < 0 ? -1.0f : 1.0f;
      axis.degrees_per_px = sign * clamp(std::fabs(est), 0.005f, 2.0f);
    }
  }
  axis.commanded = axis.observed = 0;
}

void Autopilot::choose_target(const Camera& camera) {
  // Stay on the enemy in sight; else the nearest one not given up, and only then one that was.
  bool keep = target_ && eyes_.find(*target_) && !watch_.given_up(*target_);
  // A skilled player turns to whoever shoots at him; a rocket draws him off anyone.
  bool rocket = false;
  GameObject* shooter = skilled() ? spot_shooter(rocket) : nullptr;
  if (shooter && watch_.given_up(*shooter)) shooter = nullptr;
  if (shooter && keep && rocket && target_.get() != shooter) keep = false;
  if (!keep) {
    Ref<GameObject> next;
    if (shooter) next = Ref<GameObject>(shooter);
    if (!next)
      for (const SeenEnemy& s : eyes_.seen())
        if (s.object && !watch_.given_up(*s.object)) {
          next = s.object;
          break;
        }
    if (!next && !eyes_.seen().empty()) next = eyes_.seen().front().object;
    if (!next.same_target(target_)) aim_choice_ = 0;
    target_ = next;
  }
  // A barrel beside a soldier comes first.
  if (!barrel_in_sight(camera, barrel_) || watch_.given_up(*barrel_)) barrel_ = find_barrel(camera);
}

bool Autopilot::watch_aim(const Camera& camera, const SeenEnemy* seen, float game_dt) {
  if (!barrel_ && !seen) {
    watch_.idle(game_dt);
    return false;
  }
  AimWatch::Sight sight;
  const Ref<GameObject>& watched = barrel_ ? barrel_ : target_;
  if (barrel_) {
    sight.on_crosshair = on_crosshair(camera, *barrel_);
  } else {
    sight.shown_health = seen->shown_health;
    sight.on_crosshair = eyes_.under_crosshair(camera) == target_.get();
  }
  switch (watch_.watch(watched, sight, game_dt)) {
    case AimWatch::Verdict::Keep:
      return false;
    case AimWatch::Verdict::ReAim:
      re_aim();
      return true;
    case AimWatch::Verdict::GiveUp:
      ++targets_given_up_;
      re_aim();
      target_.reset();
      barrel_.reset();
      aim_choice_ = 0;
      return true;
  }
  return false;
}

// Start over as on the first drag: a learnt view speed gone wrong (a kick read as a turn) is the
// usual reason a view stays off a target in plain sight. Then try another part of the target.
void Autopilot::re_aim() {
  ++re_aims_;
  yaw_ = Axis{};
  pitch_ = Axis{};
  have_previous_ = false;
  learn_timer_ = 0;
  window_fired_ = false;
  if (look_down_) input_.touch_up(kLookFinger, look_at_);
  look_down_ = false;
  ++aim_choice_;
}

void Autopilot::aim(const Camera& camera, float dt) {
  const Vec3 forward = camera.transform().forward();
  const float yaw = yaw_of(forward), pitch = pitch_of(forward);
  if (!have_previous_) {
    yaw_.previous = yaw;
    pitch_.previous = pitch;
    have_previous_ = true;
  }
  play_time_ += dt;
  if (play_time_ < kSwingSeconds) {
    // The opening swing turns the view on its own; learning from it would mislead.
    yaw_.commanded = yaw_.observed = pitch_.commanded = pitch_.observed = 0;
  } else {
    learn_timer_ += dt;
    if (fire_down_) window_fired_ = true;
    learn(yaw_, yaw);
    learn(pitch_, pitch);
    if (learn_timer_ >= kLearnWindow) {
      learn_timer_ = 0;
      window_fired_ = false;
    }
  }
  const float yaw_speed = wrap_degrees(yaw - yaw_.previous);
  const float pitch_speed = pitch - pitch_.previous;
  yaw_.previous = yaw;
  pitch_.previous = pitch;

  choose_target(camera);
  const SeenEnemy* seen = target_ ? eyes_.find(*target_) : nullptr;
  // Slow motion stretches how long a player waits for a hit.
  const float game_dt = dt * world_.time().time_scale();
  unseen_ = seen ? 0 : unseen_ + game_dt;
  if (watch_aim(camera, seen, game_dt)) return;  // the finger lands afresh next frame

  const float lag_frames = kViewLagSeconds / (dt > 0 ? dt : 1.0f / 60);
  float dx = 0, dy = 0;
  if (skilled()) {
    // Through the scope a drag turns the view less: scale what was learnt as the view narrows.
    const float fov = camera.field_of_view;
    if (last_fov_ > 0 && fov > 0 && fov != last_fov_) {
      yaw_.degrees_per_px *= fov / last_fov_;
      pitch_.degrees_per_px *= fov / last_fov_;
    }
    last_fov_ = fov;
    engage(camera, yaw, pitch, dt);
  }
  if (reacting() && seen && !barrel_) {
    // Seen, not yet acted on: the hand rests.
    sweep_timer_ = 0;
    sweep_from_yaw_ = yaw;
  } else if (barrel_ || seen) {
    Vec3 aim_at = barrel_ ? barrel_->transform().position() : seen->aim_point;
    if (!barrel_ && aim_choice_ > 0)
      aim_at = eyes_.aim_point(*target_, aim_choice_).value_or(aim_at);
    const Vec3 to = aim_at - camera.transform().position();
    float yaw_off = 0, pitch_off = 0;
    if (skilled()) {
      // Where the hand is along its swing, as an offset from the target; the shake throughout.
      const float left = swinging_ ? swing_left(swing_time_ / swing_seconds_, past_) : 0.0f;
      yaw_off = -turn_yaw_ * left + tremor_yaw_;
      pitch_off = -turn_pitch_ * left + tremor_pitch_;
    }
    const float yaw_error = wrap_degrees(yaw_of(to) - yaw) + yaw_off - yaw_speed * lag_frames;
    const float pitch_error = (pitch_of(to) - pitch) + pitch_off - pitch_speed * lag_frames;
    dx = yaw_error * kGain / yaw_.degrees_per_px;
    dy = pitch_error * kGain / pitch_.degrees_per_px;
    sweep_timer_ = 0;
    sweep_from_yaw_ = yaw;
  } else {
    // Nobody in sight: turn and look, back the other way once the view stops turning.
    dx = kSweepPixels * sweep_direction_;
    dy = ((kRestPitch - pitch) - pitch_speed * lag_frames) * kGain / pitch_.degrees_per_px;
    sweep_timer_ += dt;
    if (sweep_timer_ >= kSweepCheckSeconds) {
      if (std::fabs(wrap_degrees(yaw - sweep_from_yaw_)) < kSweepLeastTurn)
        sweep_direction_ = -sweep_direction_;
      sweep_timer_ = 0;
      sweep_from_yaw_ = yaw;
    }
  }
  dx = clamp(dx, -kMaxDragPerFrame, kMaxDragPerFrame);
  dy = clamp(dy, -kMaxDragPerFrame, kMaxDragPerFrame);
  drag_view(dx, dy);
}

// A new target: a reaction time drawn first; then a swing timed by Fitts's law that goes past the
// target by the skill's share of the turn. The shake runs all the time.
void Autopilot::engage(const Camera& camera, float yaw, float pitch, float dt) {
  const float game_dt = dt * world_.time().time_scale();
  engaged_for_ += game_dt;
  if (!target_.same_target(engaged_)) {
    // Left because it fell: how long it took from the first shot at it.
    const GameObject* old = engaged_.get();
    const bool fell =
        !old || !old->active_in_hierarchy() ||
        !(old->compare_tag(game::tags::enemy_soldier) || old->compare_tag(game::tags::Enemy));
    if (engaged_fired_ && fell) {
      ++kills_timed_;
      shot_to_kill_total_ += engaged_for_ - engaged_first_shot_;
    }
    engaged_ = target_;
    engaged_for_ = 0;
    engaged_fired_ = false;
    swinging_ = false;
    reaction_left_ = 0;
    if (target_) {
      reaction_left_ = std::fmax(
          kFastestReaction, profile_.reaction_seconds + profile_.reaction_spread * dice_.normal());
      ++reactions_;
      reaction_total_ += reaction_left_;
    }
  } else if (reaction_left_ > 0) {
    reaction_left_ -= game_dt;
    if (reaction_left_ <= 0 && target_) {
      reaction_left_ = 0;
      const SeenEnemy* seen = eyes_.find(*target_);
      const Vec3 at = seen ? seen->aim_point : target_->transform().position();
      const Vec3 to = at - camera.transform().position();
      const float yaw_error = wrap_degrees(yaw_of(to) - yaw);
      const float pitch_error = pitch_of(to) - pitch;
      const float turn = std::sqrt(yaw_error * yaw_error + pitch_error * pitch_error);
      const float distance = std::fmax(to.length(), 1.0f);
      const float width = 2 * std::atan(kTargetWidth / (2 * distance)) * kRad2Deg;
      swing_seconds_ = std::fmax(
          0.05f, profile_.fitts_intercept + profile_.fitts_slope * std::log2(turn / width + 1));
      past_ = std::fmax(0.0f, profile_.overshoot * (1 + 0.3f * dice_.normal()));
      turn_yaw_ = yaw_error;
      turn_pitch_ = pitch_error;
      swing_time_ = 0;
      swinging_ = true;
    }
  } else if (swinging_) {
    swing_time_ += game_dt;
    if (swing_time_ >= swing_seconds_) swinging_ = false;
  }
  tremor_timer_ -= game_dt;
  if (tremor_timer_ <= 0) {
    tremor_timer_ = kTremorEvery;
    tremor_goal_yaw_ = profile_.tremor_degrees * dice_.normal();
    tremor_goal_pitch_ = profile_.tremor_degrees * dice_.normal();
  }
  const float follow = clamp(game_dt / kTremorEvery, 0.0f, 1.0f);
  tremor_yaw_ += (tremor_goal_yaw_ - tremor_yaw_) * follow;
  tremor_pitch_ += (tremor_goal_pitch_ - tremor_pitch_) * follow;
}

// Far targets through the scope (its HUD button), near ones and empty views without. Whether
// the scope is up is read off the screen: its sight picture shows.
bool Autopilot::use_scope() {
  if (profile_.scope_beyond <= 0 || zoom_cooldown_ > 0 || !usable(zoom_button_)) return false;
  const SeenEnemy* seen = target_ ? eyes_.find(*target_) : nullptr;
  const bool scoped = world_.find_object_of_type<game::ScopeSight>() != nullptr;
  // Raised while the target is taken in, so the swing is made through it.
  const bool far = seen && reacting() && seen->distance > profile_.scope_beyond;
  const bool near = seen && seen->distance < profile_.scope_beyond * kScopeOffShare;
  if (scoped ? !(near || unseen_ > kScopeOffUnseen) : !far) return false;
  auto at = visible_centre(world_, *zoom_button_);
  if (!at) return false;
  tap(*at);
  if (!scoped) ++scope_raises_;
  zoom_cooldown_ = kScopeCooldown;
  return true;
}

// What a player sees of incoming fire: the tracer's line, followed back to whoever is on it.
GameObject* Autopilot::spot_shooter(bool& rocket) {
  rocket = false;
  bullets_.clear();
  world_.find_objects_of_type<game::EnemyBullet>(bullets_);
  GameObject* best = nullptr;
  float best_distance = 0;
  for (const game::EnemyBullet* b : bullets_) {
    const Vec3 from = b->transform().position();
    Vec3 back = from - b->target();
    const float length = back.length();
    if (length < 1e-3f) continue;
    back = back * (1 / length);
    for (const SeenEnemy& s : eyes_.seen()) {
      // A tracer from off the screen is heard, not followed.
      if (!s.object || !s.on_screen) continue;
      const Vec3 v = s.object->transform().position() - from;
      const float along = dot(v, back);
      if (along <= 0) continue;
      if ((v - back * along).length() > kShooterReach) continue;
      // A rocket outranks a bullet; among equals the nearer to the player.
      const bool is_rocket = b->is_rocket;
      if (best && rocket && !is_rocket) continue;
      if (!best || (is_rocket && !rocket) || s.distance < best_distance) {
        best = s.object.get();
        best_distance = s.distance;
        rocket = is_rocket;
      }
    }
  }
  return best;
}

void Autopilot::drag_view(float dx, float dy) {
  if (!look_down_) {
    // A thumb never lands on a control: the spot found earlier may be under one by now.
    std::optional<Vec2> anchor;
    if (look_anchor_.x > 0 && !world_.system<UiSystem>().raycast(look_anchor_))
      anchor = look_anchor_;
    if (!anchor) anchor = look_anchor();
    if (!anchor) return;
    look_anchor_ = *anchor;
    look_at_ = look_anchor_;
    input_.touch_down(kLookFinger, look_at_);
    look_down_ = true;
    return;
  }
  // The view only settles while the finger moves, so it never stands quite still.
  if (std::fabs(dx) < 0.05f && std::fabs(dy) < 0.05f) {
    dx = jiggle_;
    jiggle_ = -jiggle_;
  }
  const Vec2 screen = UiSystem::screen_size_of(world_);
  const float reach = 0.25f * std::fmin(screen.x, screen.y);
  const Vec2 next{look_at_.x + dx, look_at_.y + dy};
  if (std::fabs(next.x - look_anchor_.x) > reach || std::fabs(next.y - look_anchor_.y) > reach) {
    // Out of room: lift and put the finger down again, as a thumb does.
    input_.touch_up(kLookFinger, look_at_);
    look_down_ = false;
    return;
  }
  input_.touch_move(kLookFinger, next);
  look_at_ = next;
  yaw_.commanded += dx;
  pitch_.commanded += dy;
}

}  // namespace corvane::app
