/*
 * Runs the mission's interface: health and kill displays, pausing, the result panels and the
 * buttons that lead out of the mission. Other components reach it through named operations, and it
 * reaches the store, camera, ads and loading screen by name in turn. Results flow from
 * GameManager's static counters through game_is_ended into calculate_scores, which credits coins
 * and unlocks levels in Prefs. Mode is 0 in play, 1 when paused and 2 once the mission is over.
 * Pausing stops game time, so each way back to play or out to another scene sets the time scale to
 * 1.
 */
#include "game/mission/InGameGUI.h"

#include <charconv>
#include <string>

#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/app_services.h"
#include "game/core/lookups.h"
#include "game/core/names.h"
#include "game/core/prefs.h"
#include "game/core/shared_values.h"
#include "game/core/ui_helpers.h"
#include "game/mission/GameManager.h"
#include "game/mission/GameManager1.h"
#include "game/services/Constant.h"
#include "game/services/Share.h"

namespace corvane::game {

namespace {
constexpr std::string_view kTotalCoins = "total_coins";
constexpr std::string_view kLevelsUnlocked = "levels_unlocked";
constexpr std::string_view kAirStrikes = "air_strike_count";
constexpr std::string_view kMedicPacks = "medic_pack_count";
constexpr std::string_view kSavedMissiles = "saved_missiles";
constexpr std::string_view kVideoWatched = "video_watched";

// A key that was never stored counts as 0, so the first credit also creates it.
void add_to(std::string_view key, int32_t amount) {
  Prefs::set_int(key, Prefs::get_int(key, 0) + amount);
}

// A whole decimal integer, surrounding blanks allowed; nothing else.
bool parse_int(std::string_view text, int32_t& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // Blank text is refused here, before parsing.
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // Both checks are needed: "12 coins" parses as 12 but stops before the end, and a number too
  // large for 32 bits sets an error. A leading minus is accepted, a leading plus is not.
  return ec == std::errc() && ptr == end;
}
}  // namespace

void InGameGUI::describe(ComponentDescriber<InGameGUI>& d) {
  d.field<&InGameGUI::health_img>("health_img")
      .field<&InGameGUI::blue_health>("blue_health")
      .field<&InGameGUI::is_game_ended>("is_game_ended")
      .field<&InGameGUI::game_status>("game_status")
      .field<&InGameGUI::soldier_killed>("soldier_killed")
      .field<&InGameGUI::infantry_units_killed>("infantry_units_killed")
      .field<&InGameGUI::heli_destroyed>("heli_destroyed")
      .field<&InGameGUI::total_coins>("total_coins")
      .field<&InGameGUI::player_health>("player_health")
      .field<&InGameGUI::level_no>("level_no")
      .field<&InGameGUI::total_air_strikes>("total_air_strikes")
      .field<&InGameGUI::total_shields>("total_shields")
      .field<&InGameGUI::total_medic_packs>("total_medic_packs")
      .field<&InGameGUI::store_controller>("store_controller")
      .field<&InGameGUI::shield_value>("shield_value")
      .field<&InGameGUI::last_saved_missile_count>("last_saved_missile_count")
      .field<&InGameGUI::ads_obj>("ads_obj")
      .field<&InGameGUI::killed_count>("killed_count")
      .field<&InGameGUI::adv_obj>("adv_obj")
      .field<&InGameGUI::rocket_launcher_obj>("rocket_launcher_obj")
      .field<&InGameGUI::total_level_rockets>("total_level_rockets")
      .field<&InGameGUI::Mode>("Mode")
      .field<&InGameGUI::rocket_remaining>("rocket_remaining")
      .field<&InGameGUI::should_show_crosshair>("should_show_crosshair")
      .field<&InGameGUI::red_cross_hair>("red_cross_hair")
      .field<&InGameGUI::can_fire>("can_fire")
      .field<&InGameGUI::loading_obj>("loading_obj")
      .field<&InGameGUI::store_panel>("store_panel")
      .field<&InGameGUI::ingame_penel>("ingame_penel")
      .field<&InGameGUI::pause_panel>("pause_panel")
      .field<&InGameGUI::level_success_panel>("level_success_panel")
      .field<&InGameGUI::level_fail_panel>("level_fail_panel")
      .field<&InGameGUI::scrath_panel>("scrath_panel")
      .field<&InGameGUI::not_enough_coin_panel>("not_enough_coin_panel")
      .field<&InGameGUI::air_strike_count>("air_strike_count")
      .field<&InGameGUI::medi_kit_count>("medi_kit_count")
      .field<&InGameGUI::enemies_killed_count>("enemies_killed_count")
      .field<&InGameGUI::game_end_total_coins>("game_end_total_coins")
      .field<&InGameGUI::game_end_enimies_killed_count>("game_end_enimies_killed_count")
      .field<&InGameGUI::game_end_headshots_count>("game_end_headshots_count")
      .field<&InGameGUI::doubled_panel>("doubled_panel")
      .field<&InGameGUI::double_coins_text>("double_coins_text")
      .field<&InGameGUI::level_failed_total_coins>("level_failed_total_coins")
      .field<&InGameGUI::level_failed_enimies_killed_count>("level_failed_enimies_killed_count")
      .field<&InGameGUI::level_failed_headshots_count>("level_failed_headshots_count")
      .field<&InGameGUI::rewardCoin>("rewardCoin");
  // These names are the link for callers that use strings: the invoke calls below look for
  // "make_game_end_mode" and "check_is_heyzap_avail", so a rename has to be made in both places.
  d.op<&InGameGUI::permit_to_fire>("permit_to_fire")
      .op<&InGameGUI::update_soldier_killed>("update_soldier_killed")
      .op<&InGameGUI::reward_video_add_coins>("reward_video_add_coins")
      .op<&InGameGUI::health_changes>("health_changes")
      .op<&InGameGUI::game_is_ended>("game_is_ended")
      .op<&InGameGUI::refresh_values>("refresh_values")
      .op<&InGameGUI::start_play>("start_play")
      .op<&InGameGUI::make_game_end_mode>("make_game_end_mode")
      .op<&InGameGUI::check_is_heyzap_avail>("check_is_heyzap_avail")
      .op<&InGameGUI::paused_btn_pressed>("paused_btn_pressed")
      .op<&InGameGUI::resume_pressed>("resume_pressed")
      .op<&InGameGUI::restart_btn_pressed>("restart_btn_pressed")
      .op<&InGameGUI::home_btn_pressed>("home_btn_pressed")
      .op<&InGameGUI::next_button_pressed>("next_button_pressed")
      .op<&InGameGUI::rewardRestart>("rewardRestart")
      .op<&InGameGUI::doubleCoin>("doubleCoin")
      .op<&InGameGUI::rate_us_pressed>("rate_us_pressed")
      .op<&InGameGUI::buy_button_pressed>("buy_button_pressed")
      .op<&InGameGUI::air_strike_pressed>("air_strike_pressed")
      .op<&InGameGUI::medi_kit_pressed>("medi_kit_pressed")
      .op<&InGameGUI::back_not_enough_coin>("back_not_enough_coin")
      .op<&InGameGUI::close_doubled_panel>("close_doubled_panel")
      .op<&InGameGUI::share_game_simple>("share_game_simple")
      .op<&InGameGUI::exit>("exit")
      .op<&InGameGUI::fb>("fb")
      .op<&InGameGUI::check_for_rockets>("check_for_rockets")
      .op<&InGameGUI::show_ads>("show_ads")
      .op<&InGameGUI::calculate_scores>("calculate_scores");
}

// Sets the state that must hold before start: in play, full health, screen kept awake and
// landscape.
void InGameGUI::awake() {
  Mode = 0;
  player_health = 100;
  AppServices::flags().never_sleep = true;
  AppServices::flags().orientation = ScreenOrientation::LandscapeLeft;
}

// Gathers what the mission needs from outside: the level number and rocket limit from shared
// values, and the store and ads objects by tag. It ends by drawing the kill count and a full
// health bar.
void InGameGUI::start() {
  level_no = GameManager::level_no;
  total_level_rockets = shared::enemy_spawner::max_rockets;
  GameObject* store_object = world().find_with_tag(tags::store_item_controller);
  // A missing store leaves a null handle, which the store calls below check for and log.
  store_controller =
      Ref<Component>(store_object ? store_object->get_component("store_item_controller") : nullptr);
  last_saved_missile_count = Prefs::get_int(kSavedMissiles, 0);
  // Firing stays locked until permit_to_fire has run its delay.
  can_fire = false;
  red_cross_hair = false;
  // An ads object found by tag replaces the authored one; if none is found, the authored reference
  // stays.
  if (GameObject* ads = world().find_with_tag(tags::ads_obj)) ads_obj = Ref<GameObject>(ads);
  if (!Prefs::has_key(kVideoWatched)) Prefs::set_int(kVideoWatched, 0);
  update_soldier_killed();
  health_changes(0);
}

Routine InGameGUI::permit_to_fire() {
  return permit_to_fire_for(Ref<InGameGUI>(this));
}

// Works through a handle because the scene may unload during the 0.3 s wait, in which case nothing
// is changed.
Routine InGameGUI::permit_to_fire_for(Ref<InGameGUI> gui) {
  co_await wait_seconds(0.3f);
  if (InGameGUI* g = gui.get()) g->can_fire = true;
}

void InGameGUI::update_soldier_killed() {
  std::string count = std::to_string(GameManager::soldier_killed);
  ui::set_text(enemies_killed_count, count);
  // Copied from the label set just above, so that label has to be set first.
  ui::set_text(game_end_enimies_killed_count, ui::text_of(enemies_killed_count));
  ui::set_text(killed_count, count);
}

// Stores the counts as well as showing them, because the air strike and med kit buttons test the
// stored totals. The shield count has no label here.
void InGameGUI::set_items_gui_values(int32_t air_strike_value, int32_t medic_pack_value,
                                     int32_t shield_count_value) {
  total_air_strikes = air_strike_value;
  total_medic_packs = medic_pack_value;
  total_shields = shield_count_value;
  ui::set_text(air_strike_count, std::to_string(air_strike_value));
  ui::set_text(medi_kit_count, std::to_string(medic_pack_value));
}

// Takes the total damage against a base of 100, not a change since the last call. A d of 30 gives
// health 70 and a bar at 0.7; a d of -50 gives 150, which is split into health 100 and shield 50;
// a d of 130 ends at health 0.
void InGameGUI::health_changes(int32_t d) {
  shield_value = 0;
  player_health = 100 - d;
  // Clamped because d may be negative or above 100, while the fill runs from 0 to 1.
  float f = clamp01(static_cast<float>(100 - d) / 100.0f);
  // The low-health look stays for the rest of the mission, even after healing.
  if (f <= 0.2f) ui::copy_picture(health_img, blue_health);
  ui::set_fill(health_img, f);
  if (player_health > 100) {
    shield_value = player_health - 100;
    player_health = 100;
  }
  if (player_health < 0) player_health = 0;
}

// The first result stands: later calls return at once, so a win cannot turn into a loss and the
// coins are not credited again by this path.
void InGameGUI::game_is_ended(bool status) {
  if (is_game_ended) return;
  is_game_ended = true;
  // Must be set before calculate_scores, which chooses the win or loss branch by it.
  game_status = status;
  calculate_scores();
  // Mode changes a second after the panels do.
  invoke("make_game_end_mode"_n, 1.0f);
  ui::set_shown(adv_obj, true);
}

// With k = 4, 12 soldiers, 1 helicopter and 2 humvees this is 10 * (48 + 1) + 5 * 2 = 500. Only
// the soldier part is multiplied by k.
int32_t InGameGUI::coins_for(int32_t k, int32_t soldiers, int32_t helis, int32_t humvees) {
  return 10 * (k * soldiers + helis) + 5 * humvees;
}

// Turns the mission's counters into coins, saves them and shows the matching result panel. Each
// call draws a new k and credits again, so repeated calls add up; game_is_ended guards its own
// call.
void InGameGUI::calculate_scores() {
  soldier_killed = GameManager::soldier_killed;
  infantry_units_killed = GameManager::humvee_destroyed;
  heli_destroyed = GameManager::heli_destroyed;
  int32_t k = Random::range(3, 6);
  total_coins = coins_for(k, soldier_killed, heli_destroyed, infantry_units_killed);
  // Credited on a loss as well as on a win.
  add_to(kTotalCoins, total_coins);
  if (game_status) {
    int32_t c = Prefs::get_int(kLevelsUnlocked, 0);
    // Only a win at or beyond the unlocked count moves it, and by one step. With c = 3, winning
    // level 3 stores 4, while winning level 1 again changes nothing.
    if (level_no >= c) {
      // The bonus comes once, with the win that takes the count from 9 to 10.
      if (c == 9) add_to(kAirStrikes, 3);
      Prefs::set_int(kLevelsUnlocked, c + 1);
    }
    send_to_main_camera(world(), "play_mission_accomplish_sound"_n);
    ui::set_shown(ingame_penel, false);
    ui::set_shown(pause_panel, false);
    ui::set_shown(scrath_panel, false);
    ui::set_shown(level_success_panel, true);
    ui::set_text(game_end_total_coins, std::to_string(total_coins));
    ui::set_text(game_end_headshots_count, std::to_string(GameManager::headshots));
    // After a win the ad request waits 0.25 s; the loss branch makes it at once.
    invoke("check_is_heyzap_avail"_n, 0.25f);
  } else {
    ui::set_text(level_failed_total_coins, std::to_string(total_coins));
    ui::set_text(level_failed_headshots_count, std::to_string(GameManager::headshots));
    ui::set_text(level_failed_enimies_killed_count, std::to_string(GameManager::soldier_killed));
    show_ads();
    ui::set_shown(ingame_penel, false);
    ui::set_shown(pause_panel, false);
    ui::set_shown(scrath_panel, false);
    ui::set_shown(level_fail_panel, true);
  }
}

void InGameGUI::make_game_end_mode() {
  Mode = 2;
}

void InGameGUI::check_is_heyzap_avail() {
  show_ads();
}

// The single route to the ads object; with none present the request is dropped.
void InGameGUI::show_ads() {
  if (GameObject* ads = ads_obj.get()) send(*ads, "start_ad"_n);
}

// Each completion credits the mission's coins once more and doubles them.
void InGameGUI::reward_video_add_coins() {
  // calculate_scores has already credited total_coins once, so adding the same amount makes the
  // saved gain match the doubled figure. With 500 earned, 500 more is saved and 1000 is shown. The
  // credit must come before the doubling below.
  add_to(kTotalCoins, total_coins);
  ui::set_shown(doubled_panel, true);
  total_coins = 2 * total_coins;
  ui::set_text(double_coins_text, std::to_string(total_coins));
  ui::set_text(game_end_total_coins, std::to_string(total_coins));
}

// Asks the store to recalculate through a named operation, so this class does not depend on the
// store's type.
void InGameGUI::refresh_values() {
  if (Component* store = store_controller.get())
    call_operation(*store, "calculate_variable_values"_n);
  else
    log("InGameGUI: no store_item_controller to refresh");
}

// Starts the mission again by loading the active scene by name, without the loading screen that
// restart_btn_pressed uses.
void InGameGUI::start_play() {
  world().time().set_time_scale(1);
  SceneManager& scenes = world().system<SceneManager>();
  scenes.load_scene(scenes.active_scene_name());
}

void InGameGUI::paused_btn_pressed() {
  ui::set_shown(ingame_penel, false);
  ui::set_shown(pause_panel, true);
  // Delays measured in game time stand still from here until a time scale above 0 is set.
  world().time().set_time_scale(0);
  Mode = 1;
  ui::set_shown(adv_obj, true);
  show_ads();
  send_to_main_camera(world(), "play_click_sound"_n);
  if (Constant* bridge = Constant::reach("changeState")) bridge->changeState(10);
}

// Undoes what pausing did: time scale, Mode, the two panels and adv_obj. A change to one of the
// two methods usually needs its counterpart in the other.
void InGameGUI::resume_pressed() {
  world().time().set_time_scale(1);
  Mode = 0;
  ui::set_shown(adv_obj, false);
  ui::set_shown(ingame_penel, true);
  ui::set_shown(pause_panel, false);
  send_to_main_camera(world(), "play_click_sound"_n);
  if (Constant* bridge = Constant::reach("changeState")) bridge->changeState(9);
}

// Shared by restart and home. The kill count is static and outlives the scene, so it is cleared
// here or the next mission would begin with the old number.
void InGameGUI::leave_mission() {
  GameManager::soldier_killed = 0;
  world().time().set_time_scale(1);
  ui::set_shown(loading_obj, true);
}

void InGameGUI::restart_btn_pressed() {
  leave_mission();
  if (GameObject* loading = loading_obj.get()) send(*loading, "start_loading_loaded"_n);
  send_to_main_camera(world(), "play_click_sound"_n);
  if (Constant* bridge = Constant::reach("changeState")) bridge->changeState(8);
}

// Uses the same loading object as a restart, but names the main menu as the scene to load.
void InGameGUI::home_btn_pressed() {
  leave_mission();
  if (GameObject* loading = loading_obj.get())
    send(*loading, "start_loading"_n, Value(scene_names::main_menu));
  send_to_main_camera(world(), "play_click_sound"_n);
}

void InGameGUI::next_button_pressed() {
  GameManager::soldier_killed = 0;
  world().time().set_time_scale(1);
  level_no = level_no + 1;
  // The member goes away with this scene; the static copy carries the new number to the next
  // mission, where start reads it.
  GameManager::level_no = level_no;
  // Also static, so that it is still set when the menu scene comes up.
  GameManager1::make_weapon_selection = true;
  ui::set_shown(loading_obj, true);
  if (GameObject* loading = loading_obj.get())
    send(*loading, "start_loading"_n, Value(scene_names::main_menu));
  send_to_main_camera(world(), "play_click_sound"_n);
  if (Constant* bridge = Constant::reach("changeState")) bridge->changeState(4);
}

// The extra items go into Prefs before the restart begins, so the new scene can find them there.
void InGameGUI::rewardRestart() {
  add_to(kAirStrikes, 1);
  add_to(kMedicPacks, 1);
  restart_btn_pressed();
}

// Adds the number shown in rewardCoin to the saved coins, gives one air strike and one medic pack,
// and moves on as the next button does.
void InGameGUI::doubleCoin() {
  int32_t c = Prefs::get_int(kTotalCoins, 0);
  int32_t b = 0;
  // Parsed before anything is granted, so unreadable text leaves the saved values and the scene
  // untouched.
  if (!parse_int(ui::text_of(rewardCoin), b)) {
    log("doubleCoin: rewardCoin does not show a whole number");
    return;
  }
  add_to(kAirStrikes, 1);
  add_to(kMedicPacks, 1);
  next_button_pressed();
  // Writes the total read at the top plus the reward: 1200 saved and "500" shown gives 1700. A
  // coin credit added between the read and this line would be overwritten.
  Prefs::set_int(kTotalCoins, c + b);
}

void InGameGUI::rate_us_pressed() {
  AppServices::open_url(shared::links::rate_us_link);
  send_to_main_camera(world(), "play_click_sound"_n);
}

void InGameGUI::buy_button_pressed() {
  ui::set_shown(store_panel, true);
  // Tells the store which panel it was opened from, here the loss panel; open_store_from_play
  // passes the in-game panel instead.
  if (GameObject* store = store_panel.get())
    send(*store, "set_prev_panel"_n, Value(level_fail_panel));
  send_to_main_camera(world(), "play_click_sound"_n);
}

void InGameGUI::open_store_from_play() {
  ui::set_shown(store_panel, true);
  if (GameObject* store = store_panel.get()) send(*store, "set_prev_panel"_n, Value(ingame_penel));
  if (Constant* bridge = Constant::reach("changeState")) bridge->changeState(7);
}

// With none left, the button opens the store instead. The count is not lowered here;
// total_air_strikes changes when set_items_gui_values is called.
void InGameGUI::air_strike_pressed() {
  if (total_air_strikes <= 0) {
    open_store_from_play();
    return;
  }
  if (Component* store = store_controller.get())
    call_operation(*store, "bombard_enemies"_n);
  else
    log("InGameGUI: no store_item_controller for the air strike");
  send_to_main_camera(world(), "play_request_air_strike"_n);
  if (Constant* bridge = Constant::reach("wuchu")) bridge->wuchu();
}

// Follows the air strike's pattern: use one through the store if the count is above zero,
// otherwise open the store.
void InGameGUI::medi_kit_pressed() {
  if (total_medic_packs > 0) {
    if (Component* store = store_controller.get())
      call_operation(*store, "use_medic_kit"_n);
    else
      log("InGameGUI: no store_item_controller for the med kit");
    if (Constant* bridge = Constant::reach("wuchu")) bridge->wuchu();
    return;
  }
  open_store_from_play();
}

void InGameGUI::back_not_enough_coin() {
  ui::set_shown(not_enough_coin_panel, false);
  send_to_main_camera(world(), "Click"_n);
}

void InGameGUI::close_doubled_panel() {
  ui::set_shown(doubled_panel, false);
}

void InGameGUI::share_game_simple() {
  if (Share* share = world().find_object_of_type<Share>())
    share->share_game();
  else
    log("InGameGUI: no Share in the scene");
}

void InGameGUI::exit() {
  AppServices::quit();
}

void InGameGUI::fb() {}

// Lowers the saved missile count to what is left and never raises it: 5 saved with 3 remaining
// stores 3, while 5 saved with 8 remaining stays 5.
void InGameGUI::check_for_rockets() {
  int32_t saved = Prefs::get_int(kSavedMissiles, 0);
  Prefs::set_int(kSavedMissiles, std::min(saved, rocket_remaining));
}

CORVANE_REGISTER_COMPONENT(InGameGUI);

}  // namespace corvane::game
