// The autopilot's reloads and items, each through the HUD control a player taps.
#include "app/autopilot/autopilot.h"
#include "app/autopilot/ui_controls.h"
#include "app/autopilot/util.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "game/core/names.h"
#include "game/mission/mission_hud.h"
#include "game/weapons/clip_display.h"

namespace corvane::app {

using namespace autopilot_util;

namespace {
constexpr float kRocketCooldown = 4;
constexpr float kMedKitBelowHealth = 0.5f;
constexpr float kMedKitCooldown = 3;
// Enough soldiers in sight at once to call in the jet, or a fight going badly.
constexpr size_t kCrowdForAirStrike = 4;
constexpr float kAirStrikeBelowHealth = 0.25f;
// Enemies still on the field that nobody has seen for this long hide where no shot reaches.
constexpr float kUnseenForAirStrike = 30;
constexpr float kAirStrikeCooldown = 8;
}  // namespace

void Autopilot::reload() {
  if (reload_cooldown_ > 0 || !usable(clip_display_)) return;
  const auto* clip = clip_display_->get_component<game::ClipDisplay>();
  if (!clip) return;
  int lit = 0;
  for (size_t i = 1; i < clip->bullets.size(); ++i)
    if (clip->bullets[i] && clip->bullets[i]->active_in_hierarchy()) ++lit;
  if (clip->bullets.size() < 2) return;
  // A skilled player also tops up a low clip while nobody is in sight.
  const bool lull = skilled() && profile_.lull_reload_below > 0 &&
                    unseen_ >= profile_.lull_seconds &&
                    static_cast<float>(lit) <
                        profile_.lull_reload_below * static_cast<float>(clip->bullets.size() - 1);
  if (lit > 0 && !lull) return;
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

void Autopilot::use_items(float dt) {
  (void)dt;
  const auto* gui = world_.find_object_of_type<game::MissionHud>();
  if (!gui) return;
  const Image* bar = gui->health_img.get();
  const float health = bar ? bar->fill_amount : 1.0f;
  const float med_kit_below = skilled() ? profile_.med_kit_below_health : kMedKitBelowHealth;
  if (medkit_cooldown_ <= 0 && health < med_kit_below && usable(medkit_button_) &&
      shown_count(gui->med_kit_count) > 0) {
    if (auto at = visible_centre(world_, *medkit_button_)) {
      tap(*at);
      medkit_cooldown_ = kMedKitCooldown;
      return;
    }
  }
  if (rocket_cooldown_ <= 0 && usable(rocket_button_)) {
    const Camera* camera = Camera::main(world_);
    GameObject* aimed = camera ? eyes_.under_crosshair(*camera) : nullptr;
    const bool worth_it =
        aimed && (aimed->compare_tag(game::tags::Enemy) || eyes_.sees_at_least(3));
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
  // The crowd is counted last, and only when it could call a strike: it takes a sight line per
  // soldier.
  const bool hidden = unseen_ >= kUnseenForAirStrike;
  if (air_strike_cooldown_ > 0 || !usable(air_strike_button_)) return;
  // A player first takes in the field before calling the jet.
  if (skilled() && play_time_ < profile_.air_strike_not_before) return;
  const bool owned = shown_count(gui->air_strike_count) > 0;
  if (!owned && !hidden) return;
  const float strike_below = skilled() ? profile_.air_strike_below_health : kAirStrikeBelowHealth;
  const size_t crowd = skilled() ? profile_.crowd_for_air_strike : kCrowdForAirStrike;
  if (!hidden && !(health < strike_below) && !eyes_.sees_at_least(crowd, game::tags::enemy_soldier))
    return;
  if (owned) {
    if (auto at = visible_centre(world_, *air_strike_button_)) {
      tap(*at);
      if (!first_air_strike_at_) first_air_strike_at_ = play_time_;
      air_strike_cooldown_ = kAirStrikeCooldown;
      unseen_ = 0;
    }
  } else if (hidden) {
    // Only a strike reaches them: see whether the store has one to spare.
    open_store_for_air_strikes();
  }
}

}  // namespace corvane::app
