/*
 * Keeps the mission's item counts in step between Prefs, this component and the HUD. awake makes
 * sure the stored keys exist, start reads them and finds the HUD and player, and later uses are
 * checked against the copies held here. Spending an item lowers the copy, saves it and then
 * redraws the HUD, so whoever changes Prefs directly must call calculate_variable_values
 * afterwards.
 */
#include "game/player/item_controller.h"

#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "engine/store/store.h"
#include "game/core/names.h"
#include "game/core/prefs.h"
#include "game/core/templates.h"
#include "game/mission/mission_hud.h"
#include "game/player/player_health.h"

namespace corvane::game {

namespace {
constexpr std::string_view kAirStrikes = "air_strike_count";
constexpr std::string_view kMedKits = "medic_pack_count";
constexpr std::string_view kShields = "shield_count";
// The jet starts behind and below the player, then lines itself up for its run.
const Vec3 kJetOffset{-10, -2, 0};
}  // namespace

void ItemController::describe(ComponentDescriber<ItemController>& d) {
  d.field<&ItemController::jet>("jet");
  d.op<&ItemController::calculate_variable_values>("calculate_variable_values")
      .op<&ItemController::set_gui_values>("set_gui_values")
      .op<&ItemController::call_air_strike>("bombard_enemies")
      .op<&ItemController::consume_air_strike>("consume_air_strike")
      .op<&ItemController::use_med_kit>("use_medic_kit");
}

void ItemController::awake() {
  // Each key on its own: a save holding one of them keeps it.
  if (!Prefs::has_key(kAirStrikes)) Prefs::set_int(kAirStrikes, 1);
  if (!Prefs::has_key(kMedKits)) Prefs::set_int(kMedKits, 1);
  if (!Prefs::has_key(kShields)) Prefs::set_int(kShields, 0);
}

void ItemController::start() {
  // gui_ is still empty here, so this first read pushes nothing; set_gui_values below does so once
  // the HUD has been looked up.
  calculate_variable_values();
  GameObject* hud = world().find_with_tag(tags::ingamegui);
  gui_ = Ref<MissionHud>(hud ? hud->get_component<MissionHud>() : nullptr);
  set_gui_values();
  player_ = Ref<GameObject>(world().find_with_tag(tags::Player));
}

void ItemController::calculate_variable_values() {
  air_strike_count_ = Prefs::get_int(kAirStrikes, 0);
  med_kit_count_ = Prefs::get_int(kMedKits, 0);
  shield_count_ = Prefs::get_int(kShields, 0);
  if (gui_) set_gui_values();
}

void ItemController::set_gui_values() {
  if (MissionHud* hud = gui_.get())
    hud->set_items_gui_values(air_strike_count_, med_kit_count_, shield_count_);
}

void ItemController::use_med_kit() {
  GameObject* p = player_.get();
  if (!p || med_kit_count_ <= 0) return;
  // A dead player cannot be healed: the kit is refused and kept.
  if (PlayerHealth* health = p->get_component<PlayerHealth>(); health && health->is_player_dead()) {
    log("med kit refused: the player is dead");
    return;
  }
  // The message brings back no answer, so a refusal by PlayerHealth would go unnoticed; that is
  // why death is checked before the count goes down.
  send(*p, "use_medic_kit"_n);
  med_kit_count_ -= 1;
  Prefs::set_int(kMedKits, med_kit_count_);
  set_gui_values();
}

void ItemController::call_air_strike() {
  if (air_strike_count_ <= 0) return;
  // Aims at the player, else the main camera, else the world origin. For a base of (0, 0, 0) the
  // jet appears at (-10, -2, 0) facing along (10, 2, 0); AirStrikeJet::start then moves it to its
  // run if it finds the player.
  Vec3 base{0, 0, 0};
  if (GameObject* p = world().find_with_tag(tags::Player)) {
    base = p->transform().position();
  } else if (GameObject* cam = world().find_with_tag(tags::MainCamera)) {
    base = cam->transform().position();
  }
  const Vec3 at = base + kJetOffset;
  if (GameObject* j = instantiate_template(world(), jet, at, Quat::identity()))
    j->transform().set_rotation(Quat::look_rotation(base - at));
  consume_air_strike();
}

void ItemController::consume_air_strike() {
  // This is also an operation callable by name, so it repeats the check to keep the count from
  // going below 0.
  if (air_strike_count_ > 0) {
    air_strike_count_ -= 1;
    Prefs::set_int(kAirStrikes, air_strike_count_);
  }
  set_gui_values();
}

CORVANE_REGISTER_COMPONENT(ItemController);

}  // namespace corvane::game
