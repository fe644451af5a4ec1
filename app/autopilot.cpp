/*
 * Plays missions by sending touches and key presses to the input system, guided by what the scene
 * and the HUD show. Each `feed` counts as one frame: it ages the cooldowns, lifts the last tap,
 * then lets the mission state pick one branch, so menus, results, the start panel and play do not
 * mix. In play, `aim` chooses the target and barrel before `fire` tests them. The look and fire
 * fingers stay down across frames, while a tap lasts from one `feed` to the next. Steering is a
 * feedback loop: `aim` turns an angle error into a drag, and `learn` measures how far the view
 * turned per pixel.
 */
#include "app/autopilot.h"

#include <cmath>
#include <cstdlib>

#include "app/mission_state.h"
#include "app/ui_controls.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/mission/mission_hud.h"
#include "game/weapons/clip_display.h"

namespace corvane::app {

namespace {
// Counted in calls to `feed`, so about half a second at 60 frames a second; a cached control can
// be that far out of date.
constexpr int64_t kScanEveryFrames = 30;
// How far behind the drag the view settles; the view is steered where it is going.
constexpr float kViewLagSeconds = 0.2f;
// Share of the angle error worked off per frame: 10 degrees at 0.1 degrees per pixel asks for 10 *
// 0.3 / 0.1 = 30 pixels.
constexpr float kGain = 0.3f;
// Pixels on each axis. With the slowest view speed `learn` allows, 0.005, a single degree of error
// already asks for 60.
constexpr float kMaxDragPerFrame = 60;
constexpr float kSweepPixels = 8;
constexpr float kRestPitch = -3;  // look slightly down while searching
// Seconds of drag and turn summed for one estimate. It is longer than the view lag, so much of the
// turn falls in the same window as the drag that caused it.
constexpr float kLearnWindow = 0.5f;
constexpr float kReleaseFireAfter = 0.2f;
constexpr float kSwingSeconds = 2.0f;
// A barrel is worth a shot when a soldier stands within its killing radius.
constexpr float kBarrelKillRadius = 5.5f;
// Left out of the sight-line queries, so colliders on this layer neither block a line nor answer
// it.
constexpr int kPlayerLayer = 8;
constexpr float kRocketCooldown = 4;

// Makes a difference of two headings go the short way round: from 170 to -170 is -340, which
// becomes 20.
float wrap_degrees(float a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}
// Heading in degrees around the vertical axis: 0 along +z, 90 along +x.
float yaw_of(const Vec3& v) {
  return std::atan2(v.x, v.z) * kRad2Deg;
}
// Elevation in degrees, positive upward. It stays within -90 to 90, so pitch differences need no
// wrapping.
float pitch_of(const Vec3& v) {
  return std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)) * kRad2Deg;
}
// A count as the HUD shows it; anything unreadable counts as none.
int shown_count(const Ref<Text>& text) {
  const Text* t = text.get();
  if (!t || !t->game_object().active_in_hierarchy()) return 0;
  char* end = nullptr;
  long n = std::strtol(t->text.c_str(), &end, 10);
  // `strtol` leaves `end` at the start when it finds no number: "12 left" gives 12, "x5" gives 0.
  return end == t->text.c_str() ? 0 : static_cast<int>(n);
}
bool usable(const Ref<GameObject>& o) {
  return o && o->active_in_hierarchy();
}
}  // namespace

Autopilot::Autopilot(World& world, std::optional<int> level)
    : world_(world), input_(world.system<InputSystem>()), eyes_(world), wanted_level_(level) {}

// Replaces each cached control whether or not a new one was found, so users must test the
// reference first. The look anchor is the exception: it keeps its old value when every spot is
// covered, and `drag_view` checks it again before landing.
void Autopilot::scan_controls() {
  next_scan_ = frame_ + kScanEveryFrames;
  start_button_ = Ref<GameObject>(find_button_calling(world_, Name("start_the_game")));
  GameObject* fire = find_object_with(world_, "continous_clicked");
  if (!fire) fire = find_button_calling(world_, Name("shoot_pressed"));
  fire_button_ = Ref<GameObject>(fire);
  medkit_button_ = Ref<GameObject>(find_button_calling(world_, Name("medi_kit_pressed")));
  air_strike_button_ = Ref<GameObject>(find_button_calling(world_, Name("air_strike_pressed")));
  reload_button_ = Ref<GameObject>(find_button_calling(world_, Name("Reload")));
  clip_display_ = Ref<GameObject>(find_object_with(world_, "clip_size_manager"));
  rocket_button_ = Ref<GameObject>(find_object_with(world_, "rocket_count_label"));
  if (auto anchor = look_anchor()) look_anchor_ = *anchor;
}

// Gives the first spot, in order of preference, where a UI raycast hits nothing. The spots are
// fractions of the screen, so they hold at any resolution.
std::optional<Vec2> Autopilot::look_anchor() {
  static constexpr Vec2 kSpots[] = {{0.5f, 0.3f}, {0.35f, 0.5f}, {0.65f, 0.5f},
                                    {0.5f, 0.7f}, {0.4f, 0.4f},  {0.6f, 0.6f}};
  UiSystem& ui = world_.system<UiSystem>();
  const Vec2 screen = ui.screen_size();
  for (Vec2 f : kSpots) {
    Vec2 p{screen.x * f.x, screen.y * f.y};
    if (!ui.raycast(p)) return p;
  }
  return std::nullopt;
}

// Only presses; the next `feed` lifts the finger at the point kept in `tap_up_`. A second tap
// before that would overwrite the pending release, so callers must know the finger is free.
void Autopilot::tap(Vec2 at) {
  input_.touch_down(kTapFinger, at);
  tap_up_ = at;
  ++taps_;
}

void Autopilot::release_play_fingers() {
  if (fire_down_) input_.touch_up(kFireFinger, fire_at_);
  if (look_down_) input_.touch_up(kLookFinger, look_at_);
  fire_down_ = look_down_ = false;
  // Makes the next `aim` start from the view as it then stands, so a turn made outside play is not
  // read as speed.
  have_previous_ = false;
}

void Autopilot::feed(float dt) {
  ++frame_;
  tap_cooldown_ -= dt;
  reload_cooldown_ -= dt;
  medkit_cooldown_ -= dt;
  air_strike_cooldown_ -= dt;
  rocket_cooldown_ -= dt;
  // Taken before the release below clears `tap_up_`. A frame that lifts the tap finger starts no
  // new tap, which keeps the up and the next down in separate frames.
  const bool tapping = tap_up_.has_value();
  if (tap_up_) {
    input_.touch_up(kTapFinger, *tap_up_);
    tap_up_.reset();
  }
  if (frame_ >= next_scan_) scan_controls();

  const MissionState mission = read_mission(world_);
  if (!mission.has_hud) {
    release_play_fingers();
    result_seen_ = 0;
    if (!tapping && tap_cooldown_ <= 0) walk_menus();
    return;
  }
  if (mission.ended()) {
    release_play_fingers();
    if (!tapping && tap_cooldown_ <= 0) leave_result(mission, dt);
    return;
  }
  if (mission.mode == game::HudMode::StartPanel) {
    release_play_fingers();
    // The button may have appeared since the last regular scan, so this scans every frame until it
    // is usable.
    if (!usable(start_button_)) scan_controls();
    if (tapping || tap_cooldown_ > 0 || !start_button_) return;
    if (auto at = visible_centre(world_, *start_button_)) {
      tap(*at);
      tap_cooldown_ = 0.5f;
    }
    return;
  }
  if (mission.mode != game::HudMode::Playing) {
    release_play_fingers();
    return;
  }
  const Camera* camera = Camera::main(world_);
  if (!camera) return;
  // The order matters: `aim` picks from what `look` has just seen, and `fire` uses the barrel that
  // `aim` has just checked.
  eyes_.look(*camera);
  aim(*camera, dt);
  fire(*camera, dt);
  if (!tapping && !tap_up_) reload(dt);
  // `tap_up_` is tested again because `reload` may have used the tap finger a moment ago.
  if (!tapping && !tap_up_) use_items(dt);
}

// Must run before `aim` overwrites `previous`, and for both axes before the timer is reset;
// otherwise a turn is lost or one axis misses its full window.
void Autopilot::learn(Axis& axis, float angle_now) {
  axis.observed += wrap_degrees(angle_now - axis.previous);
  if (learn_timer_ < kLearnWindow) return;
  if (std::fabs(axis.commanded) > 30 && std::fabs(axis.observed) > 0.5f) {
    float ratio = axis.observed / axis.commanded;
    // Blending keeps one odd window from throwing the estimate: from 0.1, a 100 pixel drag that
    // turned the view 20 degrees gives 0.06 + 0.08 = 0.14.
    float est = 0.6f * axis.degrees_per_px + 0.4f * ratio;
    const float sign = est < 0 ? -1.0f : 1.0f;
    // The sign says which way the angle goes as the finger moves, so only the size is clamped. The
    // floor keeps the divisions in `aim` away from zero.
    axis.degrees_per_px = sign * clamp(std::fabs(est), 0.005f, 2.0f);
  }
  axis.commanded = axis.observed = 0;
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
    learn(yaw_, yaw);
    learn(pitch_, pitch);
    if (learn_timer_ >= kLearnWindow) learn_timer_ = 0;
  }
  // Degrees per frame, not per second, which is why the lag below is counted in frames too.
  const float yaw_speed = wrap_degrees(yaw - yaw_.previous);
  const float pitch_speed = pitch - pitch_.previous;
  yaw_.previous = yaw;
  pitch_.previous = pitch;

  // Stay on the enemy in sight; else the nearest one. A barrel beside a soldier comes first.
  if (!target_ || !eyes_.find(*target_)) {
    target_.reset();
    if (!eyes_.seen().empty()) target_ = eyes_.seen().front().object;
  }
  // A barrel that still qualifies is kept, so the aim does not hop between two of them; the search
  // runs only once it fails.
  if (!barrel_in_sight(camera, barrel_)) barrel_ = find_barrel(camera);
  // At 60 frames a second this is 12 frames. A zero `dt` falls back to that rate instead of
  // dividing by zero.
  const float lag_frames = kViewLagSeconds / (dt > 0 ? dt : 1.0f / 60);
  float dx = 0, dy = 0;
  const SeenEnemy* seen = target_ ? eyes_.find(*target_) : nullptr;
  if (barrel_ || seen) {
    const Vec3 aim_at = barrel_ ? barrel_->transform().position() : seen->aim_point;
    const Vec3 to = aim_at - camera.transform().position();
    // Takes off the turn still to come from earlier drags. At 10 degrees off and 0.5 degrees per
    // frame, 10 - 6 = 4 remain; at 1 degree per frame it is -2, and the drag brakes.
    const float yaw_error = wrap_degrees(yaw_of(to) - yaw) - yaw_speed * lag_frames;
    const float pitch_error = (pitch_of(to) - pitch) - pitch_speed * lag_frames;
    dx = yaw_error * kGain / yaw_.degrees_per_px;
    dy = pitch_error * kGain / pitch_.degrees_per_px;
    sweep_stuck_ = 0;
  } else {
    // Nobody in sight: turn and look, back the other way once the view stops turning.
    dx = kSweepPixels * sweep_direction_;
    dy = ((kRestPitch - pitch) - pitch_speed * lag_frames) * kGain / pitch_.degrees_per_px;
    // Any visible turn clears the timer, so the direction flips only after more than a second of
    // unbroken standstill.
    sweep_stuck_ = std::fabs(yaw_speed) < 0.01f ? sweep_stuck_ + dt : 0;
    if (sweep_stuck_ > 1.0f) {
      sweep_direction_ = -sweep_direction_;
      sweep_stuck_ = 0;
    }
  }
  dx = clamp(dx, -kMaxDragPerFrame, kMaxDragPerFrame);
  dy = clamp(dy, -kMaxDragPerFrame, kMaxDragPerFrame);
  drag_view(dx, dy);
}

// Moves the look finger one step. A frame that lands or lifts the finger drops its drag and leaves
// `commanded` alone, so `learn` weighs the turn against pixels really sent.
void Autopilot::drag_view(float dx, float dy) {
  if (!look_down_) {
    // A thumb never lands on a control: the spot found earlier may be under one by now.
    std::optional<Vec2> anchor;
    // The preset spots all have a positive x, so this tells a found anchor from an unset one.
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
  // A quarter of the shorter side: on a 1920 by 1080 screen, 270 pixels either way from the
  // anchor.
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

void Autopilot::fire(const Camera& camera, float dt) {
  if (!usable(fire_button_)) {
    if (fire_down_) input_.touch_up(kFireFinger, fire_at_);
    fire_down_ = false;
    return;
  }
  // Anything the eyes report under the crosshair will do, not just `target_`.
  if (eyes_.under_crosshair(camera) || (barrel_ && on_crosshair(camera, *barrel_))) {
    off_target_ = 0;
    if (fire_down_) return;
    if (auto at = visible_centre(world_, *fire_button_)) {
      fire_at_ = *at;
      input_.touch_down(kFireFinger, fire_at_);
      fire_down_ = true;
    }
    return;
  }
  // Short gaps are ridden out: at 60 frames a second the finger stays down for about 12 frames off
  // target.
  off_target_ += dt;
  if (fire_down_ && off_target_ > kReleaseFireAfter) {
    input_.touch_up(kFireFinger, fire_at_);
    fire_down_ = false;
  }
}

void Autopilot::reload(float dt) {
  (void)dt;
  if (reload_cooldown_ > 0 || !usable(clip_display_)) return;
  const auto* clip = clip_display_->get_component<game::ClipDisplay>();
  if (!clip) return;
  int lit = 0;
  // Slot 0 is not counted, so a display with fewer than two slots has nothing to judge by and asks
  // for no reload.
  for (size_t i = 1; i < clip->bullets.size(); ++i)
    if (clip->bullets[i] && clip->bullets[i]->active_in_hierarchy()) ++lit;
  if (lit > 0 || clip->bullets.size() < 2) return;
  // Set before either way of reloading, so the request is not repeated while the clip still shows
  // empty.
  reload_cooldown_ = 1.5f;
  if (usable(reload_button_)) {
    if (auto at = visible_centre(world_, *reload_button_)) {
      tap(*at);
      return;
    }
  }
  // A key press and its release fed together are seen over two frames.
  input_.key_down(Key::R);
  input_.key_up(Key::R);
}

// Taps at most one item per call, as there is one tap finger: medkit first, then rocket, then air
// strike. A cooldown starts only once its button was tapped, so a failed attempt is tried again.
void Autopilot::use_items(float dt) {
  (void)dt;
  const auto* gui = world_.find_object_of_type<game::MissionHud>();
  if (!gui) return;
  const Image* bar = gui->health_img.get();
  // Without a bar, health counts as full and triggers nothing.
  const float health = bar ? bar->fill_amount : 1.0f;
  if (medkit_cooldown_ <= 0 && health < 0.4f && usable(medkit_button_) &&
      shown_count(gui->med_kit_count) > 0) {
    if (auto at = visible_centre(world_, *medkit_button_)) {
      tap(*at);
      medkit_cooldown_ = 3;
      return;
    }
  }
  if (rocket_cooldown_ <= 0 && usable(rocket_button_)) {
    const Camera* camera = Camera::main(world_);
    GameObject* aimed = camera ? eyes_.under_crosshair(*camera) : nullptr;
    const bool worth_it =
        aimed && (aimed->compare_tag(Name("Enemy")) || eyes_.seen().size() >= 3);
    const GameObject* label = rocket_button_->find_child("rocket_count");
    const Ref<Text> count(label ? label->get_component<Text>() : nullptr);
    if (worth_it && shown_count(count) > 0) {
      if (auto at = visible_centre(world_, *rocket_button_)) {
        tap(*at);
        rocket_cooldown_ = kRocketCooldown;
        return;
      }
    }
  }
  // At health 0.2 with a medkit ready, the medkit is tapped and the air strike waits for a later
  // frame.
  const bool crowded = eyes_.seen().size() >= 4;
  if (air_strike_cooldown_ <= 0 && (crowded || health < 0.25f) && usable(air_strike_button_) &&
      shown_count(gui->air_strike_count) > 0) {
    if (auto at = visible_centre(world_, *air_strike_button_)) {
      tap(*at);
      air_strike_cooldown_ = 8;
    }
  }
}

// The first thing hit must be this very object; a hit on another object, even a child of it, does
// not count.
bool Autopilot::on_crosshair(const Camera& camera, const GameObject& object) {
  const Ray ray = camera.screen_point_to_ray(UiSystem::screen_size_of(world_) * 0.5f);
  auto hit = raycast(world_, ray.origin, ray.direction * 1000, 1500, ~layer_bit(kPlayerLayer));
  return hit && hit->game_object.get() == &object;
}

// What the eyes see of a barrel: a clear sight line to it, and a live soldier close by.
bool Autopilot::barrel_in_sight(const Camera& camera, const Ref<GameObject>& barrel) {
  GameObject* b = barrel.get();
  if (!b || !b->active_in_hierarchy()) return false;
  const Vec3 from = camera.transform().position();
  const Vec3 at = b->transform().position();
  const Vec3 to = at - from;
  if (dot(to, camera.transform().forward()) <= 0) return false;
  auto hit = raycast(world_, from, to, to.length() + 1, ~layer_bit(kPlayerLayer));
  if (!hit || hit->game_object.get() != b) return false;
  world_.find_all_with_tag(Name("enemy_soldier"), soldiers_);
  for (GameObject* s : soldiers_)
    if ((s->transform().position() - at).length() < kBarrelKillRadius) return true;
  return false;
}

// Takes the first barrel that qualifies in search order, not the nearest. The check refills
// `soldiers_`, which is a separate list, so the loop over `barrels_` is not disturbed.
Ref<GameObject> Autopilot::find_barrel(const Camera& camera) {
  world_.find_all_with_tag(Name("explosion_barrel"), barrels_);
  for (GameObject* b : barrels_) {
    Ref<GameObject> ref(b);
    if (barrel_in_sight(camera, ref)) return ref;
  }
  return {};
}

}  // namespace corvane::app
