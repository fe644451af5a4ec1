/*
 * Sets up a mission in stages that follow the component's life. awake clears the mission counters,
 * settles the level number and instantiates the environment with its first enemies; on_enable then
 * stops the clock, and start fills in the start card. Play waits for start_the_game, which
 * releases the clock, tells the HUD and disables this component. Video rewards run beside that
 * path: they write to Prefs first, then update the consumables and the card if the scene is still
 * there.
 */
#include "game/mission/mission_starter.h"

#include <string>

#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/transform.h"
#include "engine/runtime/world.h"
#include "engine/store/saturating.h"
#include "engine/ui/text.h"
#include "game/core/game_state.h"
#include "game/core/lookups.h"
#include "game/core/mission_items.h"
#include "game/core/names.h"
#include "game/core/prefs.h"
#include "game/core/ui_helpers.h"
#include "game/mission/level_layout.h"
#include "game/mission/mission_hud.h"
#include "game/mission/mission_manager.h"
#include "game/services/host_gateway.h"

namespace corvane::game {

namespace {
constexpr std::string_view kBadLevel = "level number is greater than what we have made";
constexpr std::string_view kBadEnemies = "see your input regarding generation of the enemies";
constexpr std::string_view kMedKits = "medic_pack_count";
constexpr std::string_view kAirStrikes = "air_strike_count";

std::string unlock_key(int32_t weapon) {
  return "weapons_unlocked_" + std::to_string(weapon);
}

// ItemController keeps its own copy of the counts and saves that copy minus one when an item is
// spent. If it held 2 while Prefs had just gone to 3, the next use would store 1 instead of 2, so
// it has to re-read after a reward.
void refresh_store_counts(World& world) {
  if (MissionItems* items = world.find_object_of_type<MissionItems>())
    items->calculate_variable_values();
  else
    log("game_starter: no store_item_controller to refresh");
}
}  // namespace

void MissionStarter::describe(ComponentDescriber<MissionStarter>& d) {
  d.field<&MissionStarter::play_it_is>("play_it_is")
      .field<&MissionStarter::prefabs_enemy_objs>("prefabs_enemy_objs")
      .field<&MissionStarter::env_array>("env_array")
      .field<&MissionStarter::env_array_pos>("env_array_pos")
      .field<&MissionStarter::level_show_text>("level_show_text")
      .field<&MissionStarter::start_panel>("start_panel")
      .field<&MissionStarter::start_objs>("start_objs")
      .field<&MissionStarter::tutorials>("tutorials")
      .field<&MissionStarter::med_kit_text>("medicText")
      .field<&MissionStarter::air_strike_text>("airText")
      .field<&MissionStarter::guns>("guns");
  d.op<&MissionStarter::start_the_game>("start_the_game")
      .op<&MissionStarter::on_med_kit_video_clicked>("OnClickMide")
      .op<&MissionStarter::on_air_strike_video_clicked>("OnClickAir")
      .op<&MissionStarter::on_unlock_weapon_clicked>("OnClickInGameUnlock")
      .op<&MissionStarter::show_ads>("show_ads");
}

void MissionStarter::awake() {
  if (play_it_is) return;
  // First in the mission scene: a new mission starts from fresh counters, before the level's
  // objects are made.
  reset_mission_state();
  build_level();
}

void MissionStarter::build_level() {
  level_no_ = process_state().level_no;
  // Entry 0 of the lists is never played, since 0 becomes 1 here. With 11 entries in both lists
  // the playable levels are 1 to 10, and a stored 11 falls back to 1.
  if (level_no_ == 0) level_no_ = 1;
  // Beyond either list (or negative) plays level 1, as a level past the last one does.
  int32_t levels = static_cast<int32_t>(std::min(env_array.size(), env_array_pos.size()));
  if (level_no_ < 0 || level_no_ >= levels) {
    log(kBadLevel);
    level_no_ = 1;
  }
  // Written back before anything is instantiated, because the vehicle quotas and the player's
  // grace period are worked out from process_state, not from level_no_.
  process_state().level_no = level_no_;
  // The fallback can itself be out of range: with one entry or none, level 1 does not exist and no
  // environment is made.
  if (level_no_ >= levels || !env_array[level_no_]) return;
  Transform* at = env_array_pos[level_no_].get();
  if (!at) {
    log("game_starter: env_array_pos " + std::to_string(level_no_) + " is not set");
    return;
  }
  GameObject* environment =
      instantiate_template(world(), env_array[level_no_], at->position(), at->rotation());
  if (environment) place_opening_enemies(*environment);
}

void MissionStarter::place_opening_enemies(GameObject& environment) {
  auto* layout = environment.get_component<LevelLayout>();
  if (!layout) {
    log("game_starter: the environment has no array_start_pos");
    return;
  }
  const auto& positions = layout->array_enemy_pos;
  int32_t count = static_cast<int32_t>(positions.size());
  // One random draw picks the first spot and the rest follow in turn. With 4 spots and a start of
  // 3, enemies go to 3, 0, 1, 2 and then 3 again, so spots are shared once there are more enemies
  // than spots.
  int32_t a = Random::range(0, count);
  if (count == 0) {
    if (!layout->level_elements.empty()) log(kBadEnemies);
    return;
  }
  int32_t kinds = static_cast<int32_t>(prefabs_enemy_objs.size());
  for (int32_t e : layout->level_elements) {
    if (e < 0 || e >= kinds || !prefabs_enemy_objs[e]) {
      log(kBadEnemies);
      continue;
    }
    Transform* spot = positions[a].get();
    if (!spot) {
      log(kBadEnemies);
      continue;
    }
    GameObject* enemy =
        instantiate_template(world(), prefabs_enemy_objs[e], spot->position(), Quat{});
    // Kind 0 alone is told which entry of array_enemy_pos it stands on, so this has to come before
    // a advances.
    if (enemy && e == 0) send(*enemy, "my_spawn_id"_n, Value(a));
    a = (a + 1) % count;
  }
}

// Overwrites gui_script_ even when nothing is found, so a false result leaves it empty. A HUD that
// is found is put into its start-panel state at once.
bool MissionStarter::find_hud() {
  GameObject* hud = world().find_with_tag(tags::ingamegui);
  gui_script_ = Ref<MissionHud>(hud ? hud->get_component<MissionHud>() : nullptr);
  if (MissionHud* gui = gui_script_.get()) {
    gui->show_start_panel();
    return true;
  }
  return false;
}

void MissionStarter::on_enable() {
  // During a scene load the HUD (later in the file) may not be up yet; start looks again.
  find_hud();
  // Freezes time on the first enable only. Enabling the component again after start_the_game has
  // disabled it must not stop the clock in mid-play.
  if (!is_game_started_) {
    is_game_started_ = true;
    world().time().set_time_scale(0);
  }
}

void MissionStarter::start() {
  if (GameObject* ads = world().find_with_tag(tags::ads_obj)) ads_obj_ = Ref<GameObject>(ads);
  // The HUD's own creation sets 0; whichever ran first, the start panel is up.
  if (MissionHud* gui = gui_script_.get())
    gui->show_start_panel();
  else if (!find_hud())
    log("game_starter: no InGameGUI on an object tagged ingamegui");
  for (const auto& o : start_objs) ui::set_shown(o, false);
  ui::set_text(level_show_text, std::to_string(level_no_));
  // The card shows what the player owns, before its first frame is drawn.
  ui::set_text(med_kit_text, std::to_string(Prefs::get_int(kMedKits, 0)));
  ui::set_text(air_strike_text, std::to_string(Prefs::get_int(kAirStrikes, 0)));
  if (process_state().dev_release && !once_called_) show_ads();
  // Entry i belongs to weapon i + 2: guns[0] is weapon 2 and guns[4] is weapon 6. The button of a
  // weapon already unlocked is hidden.
  for (int32_t i = 0; i < 5 && i < static_cast<int32_t>(guns.size()); ++i)
    if (Prefs::get_int(unlock_key(i + 2), 0) == 1) ui::set_shown(guns[i], false);
}

void MissionStarter::start_the_game() {
  ui::set_shown(tutorials, true);
  process_state().voice_overs_enabled = true;
  // The two steps above repeat on every call; the rest runs once, so a second press cannot start
  // the routine or the sounds again.
  if (once_called_) return;
  once_called_ = true;
  world().time().set_time_scale(1);
  if (MissionHud* gui = gui_script_.get()) gui->begin_play();
  send_to_tagged(world(), tags::tut_manager, "custom_start"_n);
  // On this component, so the press that started play cannot fire a shot.
  start_routine(MissionHud::permit_to_fire_for(gui_script_), "permit_to_fire"_n);
  if (GameObject* announcer = world().find_with_tag(tags::interactive_sound)) {
    if (Random::range(0, 2) == 0 || level_no_ == 1) send(*announcer, "play_kill_them_all"_n);
  }
  for (const auto& o : start_objs) ui::set_shown(o, true);
  ui::set_shown(start_panel, false);
  set_enabled(false);
  send_to_main_camera(world(), "play_click_sound"_n);
  if (HostGateway* bridge = HostGateway::reach("changeState"))
    bridge->report_screen(HostScreen::MissionRunning);
}

void MissionStarter::show_ads() {
  if (GameObject* ads = ads_obj_.get()) send(*ads, "start_ad_dev"_n);
}

// The reward is stored even when the scene has gone by the time the video completes; only the
// panel update needs this component.
void MissionStarter::reward_item(std::string_view key, Ref<Text> MissionStarter::*label) {
  HostGateway* bridge = HostGateway::reach("openVideo");
  if (!bridge) return;
  // label is a member pointer, not a Text, so the callback can resolve it on the component after
  // checking that it still exists. The key is copied into a string the callback owns until the
  // video completes.
  Ref<MissionStarter> self(this);
  std::string stored_key(key);
  bridge->open_video([self, stored_key, label] {
    // Reads the count when the video completes, not when it was requested, so items spent or
    // earned in between are kept.
    int32_t now = saturating_add(Prefs::get_int(stored_key, 0), 1);
    Prefs::set_int(stored_key, now);
    MissionStarter* me = self.get();
    if (!me) return;
    refresh_store_counts(me->world());
    ui::set_text(me->*label, std::to_string(Prefs::get_int(stored_key, 0)));
  });
}

void MissionStarter::on_med_kit_video_clicked() {
  reward_item(kMedKits, &MissionStarter::med_kit_text);
}

void MissionStarter::on_air_strike_video_clicked() {
  reward_item(kAirStrikes, &MissionStarter::air_strike_text);
}

void MissionStarter::on_unlock_weapon_clicked(int32_t weapon_no) {
  HostGateway* bridge = HostGateway::reach("openVideo");
  if (!bridge) return;
  Ref<MissionStarter> self(this);
  bridge->open_video([self, weapon_no] {
    // The unlock is saved for any weapon number; the range check below concerns the button alone.
    // Weapon 6 gives index 4, while weapon 1 gives -1 and touches no button.
    Prefs::set_int(unlock_key(weapon_no), 1);
    MissionStarter* me = self.get();
    if (!me) return;
    // The button of that weapon, whatever control happens to be selected now.
    int32_t index = weapon_no - 2;
    if (index >= 0 && index < 5 && index < static_cast<int32_t>(me->guns.size()))
      ui::set_shown(me->guns[index], false);
  });
}

CORVANE_REGISTER_COMPONENT(MissionStarter);

}  // namespace corvane::game
