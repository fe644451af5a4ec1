/*
 * Runs the autopilot's frame and its fire finger. Each `feed` ages the timers, ends the last tap,
 * reads the mission and gives the frame to the menus, the result, the start panel, the tutorial,
 * the store or play. In play, `aim` settles the target, the barrel and the state of the
 * engagement, and `fire` then presses or lifts by them. A skilled profile makes firing wait for
 * that engagement, sets its own release delay and adds the scope. Taps share one finger, so a step
 * that taps runs only while no other tap is pending.
 */
#include "app/autopilot/autopilot.h"

#include <cmath>

#include "app/autopilot/mission_view.h"
#include "app/autopilot/ui_controls.h"
#include "app/autopilot/util.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "game/core/names.h"

namespace corvane::app {

using namespace autopilot_util;

namespace {
constexpr int64_t kScanEveryFrames = 30;
// Seconds off target before an unskilled player lets go; a skilled one takes the delay from the
// profile.
constexpr float kReleaseFireAfter = 0.2f;
// A barrel is worth a shot when a soldier stands within its killing radius.
constexpr float kBarrelKillRadius = 5.5f;
constexpr int kPlayerLayer = 8;
}  // namespace

// The dice seed mixes in the skill, so the same seed gives each skill its own rolls as long as
// skill values stay below 4: seed 5 with skill 2 gives 22.
Autopilot::Autopilot(World& world, std::optional<int> level, Skill skill, uint64_t seed)
    : world_(world),
      input_(world.system<InputSystem>()),
      skill_(skill),
      profile_(profile_of(skill)),
      dice_(seed * 4 + static_cast<uint64_t>(skill)),
      eyes_(world),
      wanted_level_(level) {}

// A control that was not found overwrites the old reference, so stale buttons do not linger;
// `look_anchor_` alone survives a failed search.
void Autopilot::scan_controls() {
  next_scan_ = frame_ + kScanEveryFrames;
  // One walk of the scene for all the buttons asked about.
  scan_buttons_.clear();
  world_.find_objects_of_type<Button>(scan_buttons_);
  start_button_ = Ref<GameObject>(find_button_calling(scan_buttons_, "start_the_game"_n));
  GameObject* fire = find_object_with(world_, "continous_clicked");
  if (!fire) fire = find_button_calling(scan_buttons_, "shoot_pressed"_n);
  fire_button_ = Ref<GameObject>(fire);
  medkit_button_ = Ref<GameObject>(find_button_calling(scan_buttons_, "medi_kit_pressed"_n));
  air_strike_button_ = Ref<GameObject>(find_button_calling(scan_buttons_, "air_strike_pressed"_n));
  reload_button_ = Ref<GameObject>(find_button_calling(scan_buttons_, "Reload"_n));
  clip_display_ = Ref<GameObject>(find_object_with(world_, "clip_size_manager"));
  rocket_button_ = Ref<GameObject>(find_object_with(world_, "rocket_count_label"));
  zoom_button_ = Ref<GameObject>(find_button_calling(scan_buttons_, "zoom_pressed"_n));
  if (auto anchor = look_anchor()) look_anchor_ = *anchor;
}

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

// The matching release is sent by the next `feed`, from `tap_up_`.
void Autopilot::tap(Vec2 at) {
  input_.touch_down(kTapFinger, at);
  tap_up_ = at;
  ++taps_;
}

void Autopilot::release_play_fingers() {
  if (fire_down_) input_.touch_up(kFireFinger, fire_at_);
  if (look_down_) input_.touch_up(kLookFinger, look_at_);
  fire_down_ = look_down_ = false;
  // The view may turn while play is suspended; the next `aim` then takes its starting angles anew.
  have_previous_ = false;
}

void Autopilot::feed(float dt) {
  ++frame_;
  eyes_.next_frame();
  tap_cooldown_ -= dt;
  reload_cooldown_ -= dt;
  medkit_cooldown_ -= dt;
  air_strike_cooldown_ -= dt;
  rocket_cooldown_ -= dt;
  zoom_cooldown_ -= dt;
  // Read before the release clears it, so one frame never both lifts the tap finger and presses it
  // again.
  const bool tapping = tap_up_.has_value();
  if (tap_up_) {
    input_.touch_up(kTapFinger, *tap_up_);
    tap_up_.reset();
  }
  if (frame_ >= next_scan_) scan_controls();

  const MissionView mission = read_mission(world_);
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
  // When the tutorial step reports true it has used the frame, and neither the store nor play gets
  // a turn.
  if (!tapping && tap_cooldown_ <= 0 && step_tutorial(dt)) return;
  if (store_visit_ != StoreVisit::None) {
    // The store stops the clock; play resumes once it is closed.
    release_play_fingers();
    if (!tapping && tap_cooldown_ <= 0) visit_store(dt);
    return;
  }
  const Camera* camera = Camera::main(world_);
  if (!camera) return;
  eyes_.look(*camera);
  aim(*camera, dt);
  fire(*camera, dt);
  // The three steps are ranked by order: a reload tap holds back the items, and an item tap holds
  // back the scope.
  if (!tapping && !tap_up_) reload();
  if (!tapping && !tap_up_) use_items(dt);
  if (skilled() && !tapping && !tap_up_) use_scope();
}

void Autopilot::fire(const Camera& camera, float dt) {
  if (!usable(fire_button_)) {
    if (fire_down_) input_.touch_up(kFireFinger, fire_at_);
    fire_down_ = false;
    return;
  }
  // A skilled player shoots at the target he has taken in, not at whatever crosses the crosshair.
  const bool ready = !skilled() || (target_ && !holding_fire()) || barrel_;
  // A barrel skips the wait for a target. When `ready` is false the code falls through to the
  // off-target clock, so a finger already down is still lifted after the delay.
  if (ready && (eyes_.under_crosshair(camera) || (barrel_ && on_crosshair(camera, *barrel_)))) {
    off_target_ = 0;
    if (fire_down_) return;
    if (auto at = visible_centre(world_, *fire_button_)) {
      fire_at_ = *at;
      input_.touch_down(kFireFinger, fire_at_);
      fire_down_ = true;
      if (!first_shot_at_) first_shot_at_ = play_time_;
      // Booked once per engagement, since `engage` clears the flag for a new target. The start
      // time kept here later gives the time to kill: first shot at 0.5 seconds, fallen at 2, makes
      // 1.5.
      if (skilled() && target_ && !engaged_fired_) {
        engaged_fired_ = true;
        engaged_first_shot_ = engaged_for_;
        ++engagements_fired_;
        engage_to_fire_total_ += engaged_for_;
      }
    }
    return;
  }
  off_target_ += dt;
  const float release_after = skilled() ? profile_.release_fire_after : kReleaseFireAfter;
  if (fire_down_ && off_target_ > release_after) {
    input_.touch_up(kFireFinger, fire_at_);
    fire_down_ = false;
  }
}

// Casts from the centre of the screen and accepts only a first hit on this exact object, so
// anything in front of it makes the answer false.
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
  // Zero or less means the barrel is level with the camera or behind it, where it cannot be in
  // view.
  if (dot(to, camera.transform().forward()) <= 0) return false;
  // The cheap test first; the sight line is only drawn for a barrel with a soldier beside it.
  // A query syncs the physics world first, and that sync still happens when the line is not
  // drawn, so the world steps from the same state either way.
  world_.find_all_with_tag(game::tags::enemy_soldier, soldiers_);
  bool soldier_near = false;
  // One soldier in range is enough, and the distance is taken from the barrel, not from the
  // player.
  for (GameObject* s : soldiers_)
    if ((s->transform().position() - at).length() < kBarrelKillRadius) {
      soldier_near = true;
      break;
    }
  if (!soldier_near) {
    world_.system<PhysicsWorld>().sync();
    return false;
  }
  auto hit = raycast(world_, from, to, to.length() + 1, ~layer_bit(kPlayerLayer));
  return hit && hit->game_object.get() == b;
}

Ref<GameObject> Autopilot::find_barrel(const Camera& camera) {
  world_.find_all_with_tag(game::tags::explosion_barrel, barrels_);
  for (GameObject* b : barrels_) {
    Ref<GameObject> ref(b);
    // Without the first test, a barrel that `watch_aim` has just given up would be chosen again on
    // the next frame.
    if (!watch_.given_up(*b) && barrel_in_sight(camera, ref)) return ref;
  }
  return {};
}

}  // namespace corvane::app
