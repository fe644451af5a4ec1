#pragma once
// A player made of code. It plays through the input layer only, as a person would: it walks the
// menus (the tutorial's first screen, play, a mission, a level, the weapon panel's next), taps
// the start button, drags the view toward the nearest enemy in sight, holds the fire button while
// the crosshair is on one, reloads when the clip display runs dry, and taps the med kit and air
// strike buttons when they help, and after the result goes on to the next level (or home after a
// loss). It never calls the game's operations. A target in sight that takes no hit for a while is
// aimed at afresh, then given up for another (AimWatch). With a skill (skill.h) it plays with a
// person's reaction, swing and tremor; without one, as it always did.
//
// Fingers: 0 holds fire, 1 drags the view, 2 taps buttons.
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "app/autopilot/aim_watch.h"
#include "app/autopilot/eyes.h"
#include "app/autopilot/skill.h"
#include "engine/runtime/handle.h"
#include "engine/runtime/world.h"
#include "engine/ui/button.h"
#include "game/tutorial/ingame_tutorial.h"

namespace corvane {
class Camera;
class InputSystem;
}  // namespace corvane

namespace corvane::game {
class EnemyBullet;
}

namespace corvane::app {

struct MissionView;

class Autopilot {
 public:
  static constexpr int kFireFinger = 0;
  static constexpr int kLookFinger = 1;
  static constexpr int kTapFinger = 2;

  // `level`: the level to walk to in the menus; without one, the highest open level. `seed`
  // shakes the hand of a skilled player (the standard one has none).
  explicit Autopilot(World& world, std::optional<int> level = std::nullopt,
                     Skill skill = Skill::Standard, uint64_t seed = 0);

  // Between frames, before the world steps by dt.
  void feed(float dt);

  // For tests and tuning.
  const Ref<GameObject>& target() const { return target_; }
  bool firing() const { return fire_down_; }
  int64_t taps() const { return taps_; }
  int64_t re_aims() const { return re_aims_; }
  int64_t targets_given_up() const { return targets_given_up_; }
  int64_t store_visits() const { return store_visits_; }
  Skill skill() const { return skill_; }
  // Seconds in play when the fire button first went down, and when the first air strike was
  // called; none yet.
  std::optional<float> first_shot_at() const { return first_shot_at_; }
  std::optional<float> first_air_strike_at() const { return first_air_strike_at_; }
  // The reaction times drawn so far, one per target turned to.
  int64_t reactions() const { return reactions_; }
  float reaction_seconds_total() const { return reaction_total_; }
  // Targets that fell while aimed at, and the game seconds from the first shot at each to its
  // fall.
  int64_t kills_timed() const { return kills_timed_; }
  float shot_to_kill_total() const { return shot_to_kill_total_; }
  // Times the scope was raised to a far target.
  int64_t scope_raises() const { return scope_raises_; }
  // Targets shot at, and the game seconds from turning to each to the first shot at it.
  int64_t engagements_fired() const { return engagements_fired_; }
  float engage_to_fire_total() const { return engage_to_fire_total_; }

 private:
  struct Axis {
    static constexpr float kFirstDegreesPerPixel = 0.1f;
    float previous = 0;                            // the view angle last frame
    float commanded = 0;                           // pixels dragged since the last estimate
    float observed = 0;                            // degrees turned since the last estimate
    float degrees_per_px = kFirstDegreesPerPixel;  // learnt from how the view answers
  };

  void scan_controls();
  // Menus (autopilot_menus.cpp): one tap at most per call.
  void walk_menus();
  bool tap_button(GameObject* button);
  void leave_result(const MissionView& mission, float dt);
  void tap(Vec2 at);
  void release_play_fingers();
  // Aiming (autopilot_aim.cpp).
  void aim(const Camera& camera, float dt);
  void choose_target(const Camera& camera);
  // Whether aiming started over this frame.
  bool watch_aim(const Camera& camera, const SeenEnemy* seen, float game_dt);
  void re_aim();
  void drag_view(float dx, float dy);
  void learn(Axis& axis, float angle_now);
  void fire(const Camera& camera, float dt);
  // A skilled player's hand (aim.cpp): the pause before turning, the swing past and back, the
  // shake; and the scope.
  bool skilled() const { return skill_ != Skill::Standard; }
  bool reacting() const { return skilled() && reaction_left_ > 0; }
  // Still reacting, or still in the first, fast move of the swing: no shot yet.
  bool holding_fire() const {
    return reacting() || (skilled() && swinging_ && swing_time_ < kFirstMoveShare * swing_seconds_);
  }
  void engage(const Camera& camera, float yaw, float pitch, float dt);
  // One tap on the scope button when it should go up or down; whether it tapped.
  bool use_scope();
  // The seen enemy a tracer in flight comes from, or null; `rocket` when it was a rocket.
  GameObject* spot_shooter(bool& rocket);
  // Reloading and items (autopilot_items.cpp).
  void reload();
  void use_items(float dt);
  // The HUD's store, in a mission (autopilot_store.cpp).
  enum class StoreVisit { None, Opening, Bought };
  bool step_tutorial(float dt);
  bool open_store_for_air_strikes();
  void visit_store(float dt);
  bool on_crosshair(const Camera& camera, const GameObject& object);
  bool barrel_in_sight(const Camera& camera, const Ref<GameObject>& barrel);
  Ref<GameObject> find_barrel(const Camera& camera);
  std::optional<Vec2> look_anchor();

  World& world_;
  InputSystem& input_;
  Skill skill_;
  const SkillProfile& profile_;
  SkillDice dice_;
  Eyes eyes_;
  int64_t frame_ = 0;
  int64_t taps_ = 0;

  // Controls, found by what they do and refreshed now and then.
  Ref<GameObject> start_button_, fire_button_, medkit_button_, air_strike_button_, reload_button_,
      clip_display_;
  int64_t next_scan_ = 0;
  std::vector<Button*> scan_buttons_;  // gathered by each scan, kept for its storage

  std::optional<Vec2> tap_up_;  // the tap finger lifts at the next frame
  float tap_cooldown_ = 0;

  bool fire_down_ = false;
  Vec2 fire_at_;
  float off_target_ = 0;

  bool look_down_ = false;
  Vec2 look_at_, look_anchor_;
  float jiggle_ = 0.02f;
  Axis yaw_, pitch_;
  bool have_previous_ = false;
  float learn_timer_ = 0;
  bool window_fired_ = false;  // the fire button was held in this learning window
  float play_time_ = 0;        // unscaled seconds in play; the view swings by itself at first

  // The in-mission walk-through (autopilot_tutorial.cpp).
  Ref<game::IngameTutorial> tutorial_;
  bool tutorial_done_ = false;
  float tutorial_panel_up_ = 0;
  int64_t next_tutorial_look_ = 0;
  std::vector<Button*> tutorial_buttons_;

  // Menus.
  std::optional<int> wanted_level_;
  int32_t chosen_mission_ = -1;
  int mission_pages_ = 0;
  std::set<int32_t> empty_missions_;
  bool unlock_tried_ = false;
  float result_seen_ = 0;
  // Shopping on the weapon panel before each mission (autopilot_menus.cpp).
  bool shop();
  bool store_done_ = false;
  bool upgrades_done_ = false;
  std::optional<int> cheapest_upgrade_;  // the lowest upgrade price seen so far

  Ref<GameObject> target_;
  int aim_choice_ = 0;  // which of the target's aim points in sight; moves on with each re-aim
  AimWatch watch_;
  int64_t re_aims_ = 0;
  int64_t targets_given_up_ = 0;
  float sweep_direction_ = 1;
  float sweep_timer_ = 0;
  float sweep_from_yaw_ = 0;
  float unseen_ = 0;  // game seconds with no enemy in sight
  StoreVisit store_visit_ = StoreVisit::None;
  float store_wait_ = 0;
  int strikes_before_ = 0;  // air strikes the store showed before the purchase
  int64_t store_visits_ = 0;

  float reload_cooldown_ = 0;
  float medkit_cooldown_ = 0;
  float air_strike_cooldown_ = 0;
  float rocket_cooldown_ = 0;
  Ref<GameObject> rocket_button_, zoom_button_;
  Ref<GameObject> barrel_;
  std::vector<GameObject*> soldiers_, barrels_;

  // The skilled hand.
  Ref<GameObject> engaged_;  // the target the reaction and the swing below belong to
  float reaction_left_ = 0;
  bool swinging_ = false;
  float swing_time_ = 0, swing_seconds_ = 0;
  float turn_yaw_ = 0, turn_pitch_ = 0, past_ = 0;  // the turn the swing makes, and how far past
  float tremor_yaw_ = 0, tremor_pitch_ = 0, tremor_goal_yaw_ = 0, tremor_goal_pitch_ = 0;
  float tremor_timer_ = 0;
  float zoom_cooldown_ = 0;
  std::vector<game::EnemyBullet*> bullets_;
  std::optional<float> first_shot_at_, first_air_strike_at_;
  int64_t reactions_ = 0;
  float reaction_total_ = 0;
  float engaged_for_ = 0;
  bool engaged_fired_ = false;
  int64_t engagements_fired_ = 0;
  int64_t scope_raises_ = 0;
  float last_fov_ = 0;
  float engaged_first_shot_ = 0;
  int64_t kills_timed_ = 0;
  float shot_to_kill_total_ = 0;  // the view's field of view last frame
  float engage_to_fire_total_ = 0;
};

}  // namespace corvane::app
