/*
 * Tracks the player's condition as damage that rises toward 100, with armour as a negative
 * starting value. A hit that lands passes through make_damage, which updates the total, reports it
 * to the HUD and opens a grace period that the healed routine closes. can_damage_ marks that
 * period and also drives the overlay's fade in update. Death is one-way: once is_player_dead_ is
 * set, hits, kits and near-miss sounds are refused. kill_the_player reaches the same end through a
 * timed sequence.
 */
#include "game/player/player_health.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/runtime/log.h"
#include "engine/runtime/mathf.h"
#include "engine/runtime/world.h"
#include "engine/store/saturating.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "game/core/game_state.h"
#include "game/core/lookups.h"
#include "game/core/names.h"
#include "game/core/prefs.h"
#include "game/core/templates.h"
#include "game/core/ui_helpers.h"
#include "game/mission/level_layout.h"
#include "game/mission/mission_manager.h"

namespace corvane::game {

namespace {
constexpr std::string_view kArmourSelected = "armour_selected";
// A hit this heavy cuts the grace period short and always lands.
constexpr float kHeavyHit = 12.0f;
// Both marks are on the damage scale, so 70 here means 30 health left.
constexpr float kDeathMark = 100.0f;
constexpr float kLowHealthMark = 70.0f;
constexpr double kCrackGapSeconds = 0.5;
// Armour kinds 0 to 4 exist; a stored number past them is a corrupt save, and would otherwise
// make the player all but unkillable (1000 gives 20,100 points of armour).
constexpr int32_t kArmourKinds = 5;

void show_image(const Ref<Image>& image, bool shown) {
  if (Image* i = image.get()) i->set_enabled(shown);
}
}  // namespace

void PlayerHealth::describe(ComponentDescriber<PlayerHealth>& d) {
  d.field<&PlayerHealth::gui_obj>("gui_obj")
      .field<&PlayerHealth::damage_shower_texture>("damage_shower_texture")
      .field<&PlayerHealth::scratches>("scraths")
      .field<&PlayerHealth::ingame_panel>("ingame_panel")
      .field<&PlayerHealth::ragdoll_player>("ragdol_player")
      .field<&PlayerHealth::hurt_sound>("hurt_sound")
      .field<&PlayerHealth::med_kit_sound>("med_kit_sound")
      .field<&PlayerHealth::heartbeat_sound>("heartbeat_sound")
      .field<&PlayerHealth::near_miss_sound>("near_miss_sound");
  d.op<&PlayerHealth::make_damage>("make_damage")
      .op<&PlayerHealth::use_med_kit>("use_medic_kit")
      .op<&PlayerHealth::kill_the_player>("kill_the_player")
      .op<&PlayerHealth::healed>("healed")
      .op<&PlayerHealth::show_damage>("show_damage")
      .op<&PlayerHealth::bullet_passed>("bullet_passed");
}

void PlayerHealth::start() {
  if (auto* own = game_object().get_component<AudioSource>()) audio_ = Ref<AudioSource>(own);
  int32_t a = Prefs::get_int(kArmourSelected, 0);
  // -1 means no armour. Anything else outside 0 to 4 is saved back as -1, so the bad number is
  // dealt with once.
  if (a != -1 && (a < 0 || a >= kArmourKinds)) {
    log("armour_selected " + std::to_string(a) + " is no armour kind (0 to " +
        std::to_string(kArmourKinds - 1) + "); the mission starts without armour");
    Prefs::set_int(kArmourSelected, -1);
    a = -1;
  }
  if (a != -1) {
    // Armour is damage the player has yet to work off. Kind 2 starts at -(40 + 100) = -140, so it
    // takes 240 points to reach the death mark instead of 100.
    overall_damage_ = -(20.0f * static_cast<float>(a) + 100.0f);
    const std::string shield = "shield_" + std::to_string(a);
    const int32_t owned = Prefs::get_int(shield, 0);
    // Spending the shield and clearing the selection belong together: the armour serves one
    // mission and has to be chosen again. An owned count of 0 stays 0.
    StoreTransaction use_armour(Prefs::store());
    Prefs::set_int(shield, std::max(saturating_sub(owned, 1), 0));
    Prefs::set_int(kArmourSelected, -1);
  } else {
    overall_damage_ = 0;
  }
  can_damage_ = true;
  // The authored colour is kept because hide_overlay_and_reset restores it after each fade; alpha
  // is not kept and goes back to 1.
  if (Image* overlay = damage_shower_texture.get()) {
    overlay->set_enabled(false);
    r_ = overlay->color.r;
    g_ = overlay->color.g;
    b_ = overlay->color.b;
  }
  gui_obj = Ref<GameObject>(world().find_with_tag(tags::ingamegui));
  level_no_ = process_state().level_no;
  // The grace period shrinks with the level: 1.15 s on level 1, 0.7 s on level 10, and 0.3 s from
  // level 18 on.
  healed_time_ = clamp(1.2f - 0.05f * static_cast<float>(level_no_), 0.3f, 1.2f);
  show_damage();
}

void PlayerHealth::hide_overlay_and_reset() {
  if (Image* overlay = damage_shower_texture.get()) {
    overlay->set_enabled(false);
    overlay->color = Color{r_, g_, b_, 1};
  }
}

void PlayerHealth::play_sound(const AssetRef<AudioClip>& clip) {
  if (AudioSource* source = audio_.get(); source && clip) source->play_one_shot(clip);
}

// The heart is heard from 30 health down, and stops with the kit or with death.
void PlayerHealth::follow_heartbeat() {
  AudioSource* source = audio_.get();
  if (!source || !heartbeat_sound) return;
  // The wanted state is compared with what the source is really playing, so repeated calls neither
  // restart the loop nor stop another clip.
  const bool low = !is_player_dead_ && overall_damage_ >= kLowHealthMark;
  const bool beating = source->clip == heartbeat_sound && source->is_playing();
  if (low == beating) return;
  if (!low) {
    source->stop();
    return;
  }
  source->set_clip(heartbeat_sound);
  source->loop = true;
  source->play();
}

void PlayerHealth::make_damage(float current_damage) {
  // The pending healed routine must be stopped, or it would end the new hit's grace period early.
  // During a grace period a hit of 5 is ignored, while one of 15 lands and starts a fresh period.
  if (current_damage >= kHeavyHit) {
    stop_routine(healing_);
    healing_ = {};
    can_damage_ = true;
    hide_overlay_and_reset();
  }
  if (!can_damage_ || is_player_dead_) return;
  can_damage_ = false;
  overall_damage_ += current_damage;
  play_sound(hurt_sound);
  if (overall_damage_ >= kDeathMark) {
    // Set before follow_heartbeat runs, which needs it to silence the heart.
    is_player_dead_ = true;
    send_to_tagged(world(), tags::ingamegui, "player_dead"_n);
    send_to_main_camera(world(), "play_player_killed_sound"_n);
  }
  follow_heartbeat();
  show_image(damage_shower_texture, true);
  show_damage();
  // The routine's first step runs before start_routine returns, so the handle is stored after.
  RoutineHandle started = start_routine(healed(), "healed"_n);
  healing_ = started;
}

Routine PlayerHealth::healed() {
  co_await wait_seconds(healed_time_);
  can_damage_ = true;
  hide_overlay_and_reset();
}

void PlayerHealth::show_damage() {
  // The HUD receives damage, not health, and a negative number while armour lasts. The clamp keeps
  // the value within int32_t, since converting a larger float would be undefined.
  if (GameObject* gui = gui_obj.get())
    world().send(*gui, "health_changes"_n,
                 Value(static_cast<int32_t>(std::clamp(std::trunc(overall_damage_), -2e9f, 2e9f))));
}

// Bursts pass in bunches; one crack per half second reads as fire, more as noise.
void PlayerHealth::bullet_passed() {
  // Unscaled time keeps the gap at half a real second whatever the time scale. After a crack at
  // 10.0, the next can sound from 10.5.
  const double now = time().unscaled_time();
  if (is_player_dead_ || now < next_crack_at_) return;
  next_crack_at_ = now + kCrackGapSeconds;
  play_sound(near_miss_sound);
}

void PlayerHealth::use_med_kit() {
  // A dead player stays dead; the kit is refused so the caller can keep it.
  if (is_player_dead_) return;
  // The heartbeat and the HUD both read this total, so it is reset before either is updated.
  overall_damage_ = 0;
  play_sound(med_kit_sound);
  follow_heartbeat();
  show_damage();
}

void PlayerHealth::kill_the_player() {
  if (kill_started_) return;
  kill_started_ = true;
  ui::set_shown(scratches, true);
  ui::set_shown(ingame_panel, false);
  start_routine(scripted_death(), "kill_the_player"_n);
}

Routine PlayerHealth::scripted_death() {
  co_await wait_seconds(0.25f);
  const LevelLayout* layout = nullptr;
  if (GameObject* env = world().find_with_tag(tags::env))
    layout = env->get_component<LevelLayout>();
  // The ragdoll appears at the level's start position but takes the player's present rotation.
  // Without that position the death still goes ahead.
  const Transform* stand = layout ? layout->player_start_pos.get() : nullptr;
  if (!stand) {
    log("player_start_pos is missing: no ragdoll");
  } else {
    instantiate_template(world(), ragdoll_player, stand->position(), transform().rotation());
  }
  co_await wait_seconds(1.2f);
  // Large enough to pass the grace period and any armour: the strongest kind starts at -180, which
  // leaves 820, well over the death mark.
  make_damage(1000.0f);
}

void PlayerHealth::update() {
  Image* overlay = damage_shower_texture.get();
  if (!overlay) return;
  // While time is all but stopped, the overlay is made transparent so that it does not cover the
  // screen.
  if (time().time_scale() < 0.1f && overlay->color.a > 0) overlay->color = Color{r_, g_, b_, 0};
  // Each frame of the grace period keeps 95% of the alpha: 1, 0.95, 0.9025, and about half after
  // 14 frames.
  if (!can_damage_ && !is_player_dead_) overlay->color.a += (0 - overlay->color.a) * 0.05f;
}

CORVANE_REGISTER_COMPONENT(PlayerHealth);

}  // namespace corvane::game
