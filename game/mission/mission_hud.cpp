/*
 * Runs the mission's screens, from play through pause to the result and the way out. mode_ is the
 * central state: update() picks the keys it listens to by it and frees or captures the pointer to
 * match. Kill counts come from the mission state, while coins, unlocks and items are saved through
 * Prefs. game_is_ended() pays out and shows the result once, and the mode follows a second later.
 * The buttons that leave set the clock running again and then hand a scene name, or a reload, to
 * the loading panel.
 */
#include "game/mission/mission_hud.h"

#include <charconv>
#include <string>

#include "engine/input/input.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "engine/scenes/scene_manager.h"
#include "engine/store/saturating.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"
#include "game/core/input_keys.h"
#include "game/core/lookups.h"
#include "game/core/mission_items.h"
#include "game/core/names.h"
#include "game/core/prefs.h"
#include "game/core/ui_helpers.h"
#include "game/mission/mission_manager.h"
#include "game/services/host_gateway.h"
#include "game/services/share.h"

namespace corvane::game {

namespace {
constexpr std::string_view kTotalCoins = "total_coins";
constexpr std::string_view kLevelsUnlocked = "levels_unlocked";
constexpr std::string_view kAirStrikes = "air_strike_count";
constexpr std::string_view kMedKits = "medic_pack_count";
constexpr std::string_view kSavedMissiles = "saved_missiles";
constexpr std::string_view kVideoWatched = "video_watched";

// A missing key counts as 0, and the sum stops at the int32 limit, so a huge balance can't wrap to
// a negative one.
void add_to(std::string_view key, int32_t amount) {
  Prefs::set_int(key, saturating_add(Prefs::get_int(key, 0), amount));
}

// A whole decimal integer, surrounding blanks allowed; nothing else.
bool parse_int(std::string_view text, int32_t& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  // from_chars stops at the first character it can't use, so "250x" yields 250 but leaves ptr
  // short of end and is refused. A number too large for int32 comes back as an error in ec.
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// The store is kept as a plain Component and cast back to its items interface at each use. Callers
// must test the result for null.
MissionItems* items_of(const Ref<Component>& store) {
  return component_cast<MissionItems>(store.get());
}
}  // namespace

void MissionHud::describe(ComponentDescriber<MissionHud>& d) {
  d.field<&MissionHud::health_img>("health_img")
      .field<&MissionHud::blue_health>("blue_health")
      .field<&MissionHud::killed_count>("killed_count")
      .field<&MissionHud::adv_obj>("adv_obj")
      .field<&MissionHud::rocket_launcher_obj>("rocket_launcher_obj")
      .field<&MissionHud::loading_obj>("loading_obj")
      .field<&MissionHud::store_panel>("store_panel")
      .field<&MissionHud::ingame_panel>("ingame_penel")
      .field<&MissionHud::pause_panel>("pause_panel")
      .field<&MissionHud::level_success_panel>("level_success_panel")
      .field<&MissionHud::level_fail_panel>("level_fail_panel")
      .field<&MissionHud::scratch_panel>("scrath_panel")
      .field<&MissionHud::not_enough_coin_panel>("not_enough_coin_panel")
      .field<&MissionHud::air_strike_count>("air_strike_count")
      .field<&MissionHud::med_kit_count>("medi_kit_count")
      .field<&MissionHud::enemies_killed_count>("enemies_killed_count")
      .field<&MissionHud::game_end_total_coins>("game_end_total_coins")
      .field<&MissionHud::game_end_enemies_killed_count>("game_end_enimies_killed_count")
      .field<&MissionHud::game_end_headshots_count>("game_end_headshots_count")
      .field<&MissionHud::doubled_panel>("doubled_panel")
      .field<&MissionHud::double_coins_text>("double_coins_text")
      .field<&MissionHud::level_failed_total_coins>("level_failed_total_coins")
      .field<&MissionHud::level_failed_enemies_killed_count>("level_failed_enimies_killed_count")
      .field<&MissionHud::level_failed_headshots_count>("level_failed_headshots_count")
      .field<&MissionHud::reward_coin_text>("rewardCoin")
      .field<&MissionHud::campaign_complete_panel>("campaign_complete_panel");
  // These names are looked up at run time, odd spellings included. Two of them, make_game_end_mode
  // and check_is_heyzap_avail, are also invoked by name further down, so the strings must change
  // together.
  d.op<&MissionHud::permit_to_fire>("permit_to_fire")
      .op<&MissionHud::update_soldier_killed>("update_soldier_killed")
      .op<&MissionHud::reward_video_add_coins>("reward_video_add_coins")
      .op<&MissionHud::health_changes>("health_changes")
      .op<&MissionHud::game_is_ended>("game_is_ended")
      .op<&MissionHud::refresh_values>("refresh_values")
      .op<&MissionHud::start_play>("start_play")
      .op<&MissionHud::make_game_end_mode>("make_game_end_mode")
      .op<&MissionHud::check_video_available>("check_is_heyzap_avail")
      .op<&MissionHud::paused_btn_pressed>("paused_btn_pressed")
      .op<&MissionHud::resume_pressed>("resume_pressed")
      .op<&MissionHud::restart_btn_pressed>("restart_btn_pressed")
      .op<&MissionHud::home_btn_pressed>("home_btn_pressed")
      .op<&MissionHud::next_button_pressed>("next_button_pressed")
      .op<&MissionHud::reward_restart>("rewardRestart")
      .op<&MissionHud::double_coins>("doubleCoin")
      .op<&MissionHud::rate_us_pressed>("rate_us_pressed")
      .op<&MissionHud::buy_button_pressed>("buy_button_pressed")
      .op<&MissionHud::air_strike_pressed>("air_strike_pressed")
      .op<&MissionHud::med_kit_pressed>("medi_kit_pressed")
      .op<&MissionHud::back_not_enough_coin>("back_not_enough_coin")
      .op<&MissionHud::close_doubled_panel>("close_doubled_panel")
      .op<&MissionHud::share_game_simple>("share_game_simple")
      .op<&MissionHud::exit>("exit")
      .op<&MissionHud::fb>("fb")
      .op<&MissionHud::check_for_rockets>("check_for_rockets")
      .op<&MissionHud::show_ads>("show_ads")
      .op<&MissionHud::calculate_scores>("calculate_scores");
}

void MissionHud::awake() {
  // The HUD counts as playing from the outset; a start panel has to claim the mode through
  // show_start_panel().
  mode_ = HudMode::Playing;
  player_health_ = 100;
  AppServices::flags().never_sleep = true;
  AppServices::flags().orientation = ScreenOrientation::LandscapeLeft;
}

void MissionHud::start() {
  process_state().bindings.load();  // a mission started without the menu still plays as set
  // The level is copied here once. next_button_pressed() writes the raised number back to the
  // process state, which is how the next mission's HUD learns it.
  level_no_ = process_state().level_no;
  total_level_rockets_ = mission_state().max_rockets;
  GameObject* store_object = world().find_with_tag(tags::store_item_controller);
  MissionItems* items = store_object ? store_object->get_component<MissionItems>() : nullptr;
  // The interface pointer is cross-cast to the Component that implements it. dynamic_cast passes
  // null through, so a scene without the tagged object leads to the logged branches below.
  store_controller_ = Ref<Component>(dynamic_cast<Component*>(items));
  last_saved_missile_count_ = Prefs::get_int(kSavedMissiles, 0);
  can_fire_ = false;
  red_cross_hair_ = false;
  if (GameObject* ads = world().find_with_tag(tags::ads_obj)) ads_obj_ = Ref<GameObject>(ads);
  if (!Prefs::has_key(kVideoWatched)) Prefs::set_int(kVideoWatched, 0);
  // These two calls paint the opening state: the current kill count and, with zero damage, a full
  // health bar.
  update_soldier_killed();
  health_changes(0);
}

Routine MissionHud::permit_to_fire() {
  return permit_to_fire_for(Ref<MissionHud>(this));
}

// Static, and holding a Ref, because the HUD may be gone when the 0.3 seconds are over; firing is
// then simply not enabled.
Routine MissionHud::permit_to_fire_for(Ref<MissionHud> gui) {
  co_await wait_seconds(0.3f);
  if (MissionHud* g = gui.get()) g->can_fire_ = true;
}

void MissionHud::update_soldier_killed() {
  std::string count = std::to_string(mission_state().soldier_killed);
  ui::set_text(enemies_killed_count, count);
  // The result label copies the text of the label written just above, so that line has to come
  // first.
  ui::set_text(game_end_enemies_killed_count, ui::text_of(enemies_killed_count));
  ui::set_text(killed_count, count);
}

// The counts are cached as well as shown: the air strike and med kit buttons decide by these
// copies whether to act or to open the store. The shield count has no label here.
void MissionHud::set_items_gui_values(int32_t air_strike_value, int32_t med_kit_value,
                                      int32_t shield_count_value) {
  total_air_strikes_ = air_strike_value;
  total_med_kits_ = med_kit_value;
  total_shields_ = shield_count_value;
  ui::set_text(air_strike_count, std::to_string(air_strike_value));
  ui::set_text(med_kit_count, std::to_string(med_kit_value));
}

// d is the total damage measured from 100, not a step from the present health. With d = 30 health
// is 70 and the bar 0.7. With d = -50 the sum is 150, which becomes health 100 and shield 50. With
// d = 130 the sum is -30, and health ends at 0.
void MissionHud::health_changes(int32_t d) {
  shield_value_ = 0;
  // d may be any int32 (armour is negative damage), so the sum saturates.
  player_health_ = saturating_sub(100, d);
  // The fraction is taken before the surplus is split off and is clamped, so a shield shows as a
  // full bar and overkill as an empty one. Damage of 80 gives 0.2, which already counts as low.
  float f = clamp01(static_cast<float>(player_health_) / 100.0f);
  // The low-health look stays for the rest of the mission, even after healing.
  if (f <= 0.2f) ui::copy_picture(health_img, blue_health);
  ui::set_fill(health_img, f);
  if (player_health_ > 100) {
    shield_value_ = player_health_ - 100;
    player_health_ = 100;
  }
  if (player_health_ < 0) player_health_ = 0;
}

void MissionHud::game_is_ended(bool status) {
  // The first result stands. Later calls return here, so they can neither pay the mission again
  // nor turn a loss into a win.
  if (is_game_ended_) return;
  is_game_ended_ = true;
  // This must be set before calculate_scores(), which reads it to choose between the win and loss
  // paths.
  game_status_ = status;
  calculate_scores();
  // The payout and the panel come at once, but the mode stays as it is for another second. Code
  // that needs to know the mission is over can't rely on the mode alone during that time.
  invoke("make_game_end_mode"_n, 1.0f);
  ui::set_shown(adv_obj, true);
}

// Ten coins for each of k times the soldiers plus the helicopters, and five for each humvee. With
// k = 4, 12 soldiers, 1 helicopter and 2 humvees that is 10 * (48 + 1) + 5 * 2 = 500. Every step
// saturates, so large counts can't overflow.
int32_t MissionHud::coins_for(int32_t k, int32_t soldiers, int32_t helis, int32_t humvees) {
  return saturating_add(saturating_mul(10, saturating_add(saturating_mul(k, soldiers), helis)),
                        saturating_mul(5, humvees));
}

void MissionHud::calculate_scores() {
  soldier_killed_ = mission_state().soldier_killed;
  // Despite its name this member holds the destroyed humvees, and it is passed below as the humvee
  // count.
  infantry_units_killed_ = mission_state().humvee_destroyed;
  heli_destroyed_ = mission_state().heli_destroyed;
  // The soldier multiplier is drawn anew for each result, so equal kills can pay differently.
  int32_t k = Random::range(3, 6);
  total_coins_ = coins_for(k, soldier_killed_, heli_destroyed_, infantry_units_killed_);
  {
    // Coins, unlock and milestone items are saved together or not at all.
    StoreTransaction reward(Prefs::store());
    // Credited on a loss as well as on a win.
    add_to(kTotalCoins, total_coins_);
    if (game_status_) {
      // Only a win at or beyond the saved count moves it, and by one step. With c = 9, winning
      // level 9 saves 10, while replaying level 5 pays coins and unlocks nothing.
      int32_t c = Prefs::get_int(kLevelsUnlocked, 0);
      // Never past the last level: there is no level 31 to open.
      if (level_no_ >= c && c < kLevelCount) {
        // The test uses the count from before the raise, so the three air strikes come with the
        // step from 9 to 10 and not again on a replay.
        if (c == 9) add_to(kAirStrikes, 3);
        Prefs::set_int(kLevelsUnlocked, saturating_add(c, 1));
      }
    }
  }
  if (game_status_) {
    send_to_main_camera(world(), "play_mission_accomplish_sound"_n);
    ui::set_shown(ingame_panel, false);
    ui::set_shown(pause_panel, false);
    ui::set_shown(scratch_panel, false);
    ui::set_shown(level_success_panel, true);
    ui::set_text(game_end_total_coins, std::to_string(total_coins_));
    ui::set_text(game_end_headshots_count, std::to_string(mission_state().headshots));
    // After a win the ad request waits a quarter of a second, through check_video_available(); the
    // loss path below asks at once.
    invoke("check_is_heyzap_avail"_n, 0.25f);
  } else {
    ui::set_text(level_failed_total_coins, std::to_string(total_coins_));
    ui::set_text(level_failed_headshots_count, std::to_string(mission_state().headshots));
    ui::set_text(level_failed_enemies_killed_count, std::to_string(mission_state().soldier_killed));
    show_ads();
    ui::set_shown(ingame_panel, false);
    ui::set_shown(pause_panel, false);
    ui::set_shown(scratch_panel, false);
    ui::set_shown(level_fail_panel, true);
  }
}

// Sets the mode only. Until begin_play() is called, update() ignores the shortcut keys and leaves
// the pointer free.
void MissionHud::show_start_panel() {
  mode_ = HudMode::StartPanel;
}

void MissionHud::begin_play() {
  mode_ = HudMode::Playing;
}

// Replaces the allowance that start() took from the mission state, so a call made before start()
// would be overwritten.
void MissionHud::set_level_rocket_allowance(int32_t rockets) {
  total_level_rockets_ = rockets;
}

// Keeps the number for check_for_rockets(), which uses it to limit the saved missiles.
void MissionHud::show_rockets_remaining(int32_t rockets) {
  rocket_remaining_ = rockets;
}

void MissionHud::show_crosshair(bool shown) {
  should_show_crosshair_ = shown;
}

void MissionHud::mark_enemy_in_sight(bool on_enemy) {
  red_cross_hair_ = on_enemy;
}

// Reached by its registered name from the delayed call in game_is_ended().
void MissionHud::make_game_end_mode() {
  mode_ = HudMode::Ended;
}

void MissionHud::check_video_available() {
  show_ads();
}

void MissionHud::show_ads() {
  // A scene without the tagged ads object skips the request silently.
  if (GameObject* ads = ads_obj_.get()) send(*ads, "start_ad"_n);
}

// Each completion credits the mission's coins once more and doubles them.
void MissionHud::reward_video_add_coins() {
  // The credit must come before the doubling. After a 500-coin mission the first video adds 500
  // and shows 1000, and a second adds 1000 and shows 2000, so the figure shown equals what the
  // mission has paid so far, short of saturation.
  add_to(kTotalCoins, total_coins_);
  ui::set_shown(doubled_panel, true);
  total_coins_ = saturating_mul(2, total_coins_);
  ui::set_text(double_coins_text, std::to_string(total_coins_));
  ui::set_text(game_end_total_coins, std::to_string(total_coins_));
}

void MissionHud::refresh_values() {
  if (MissionItems* items = items_of(store_controller_))
    items->calculate_variable_values();
  else
    log("InGameGUI: no store_item_controller to refresh");
}

void MissionHud::start_play() {
  // Pausing stops the clock, so it is set running before the reload. This path loads the active
  // scene directly, without the loading panel.
  world().time().set_time_scale(1);
  SceneManager& scenes = world().system<SceneManager>();
  scenes.load_scene(scenes.active_scene_name());
}

// Desktop keys beside the touch buttons: Esc pauses and resumes, E calls the air strike, H uses
// the med kit. In play the pointer is captured, so the mouse looks and fires; anywhere else it
// is free to press buttons.
void MissionHud::update() {
  // At most one shortcut acts in a frame, and back wins over the others. The mode is tested once,
  // before any handler changes it, so a single back press can't pause and resume in the same
  // frame.
  if (mode_ == HudMode::Playing) {
    if (Input::back_pressed())
      paused_btn_pressed();
    else if (air_strike_key_pressed())
      air_strike_pressed();
    else if (med_kit_key_pressed())
      med_kit_pressed();
  } else if (mode_ == HudMode::Paused && Input::back_pressed()) {
    resume_pressed();
  }
  // This comes after the keys so that it sees the new mode: a pause frees the pointer in the same
  // frame.
  Input::set_pointer_captured(mode_ == HudMode::Playing && !AppServices::on_android());
  paint_play_panel();
}

void MissionHud::on_disable() {
  // A disabled HUD gets no update() to free the pointer, so it is released here.
  Input::set_pointer_captured(false);
}

void MissionHud::paused_btn_pressed() {
  ui::set_shown(ingame_panel, false);
  ui::set_shown(pause_panel, true);
  // The clock stops here, so every way out of the pause has to set it to 1 again, as
  // resume_pressed(), leave_mission(), next_button_pressed() and start_play() do.
  world().time().set_time_scale(0);
  mode_ = HudMode::Paused;
  ui::set_shown(adv_obj, true);
  show_ads();
  send_to_main_camera(world(), "play_click_sound"_n);
  // The host is optional: if none is reached the report is skipped and the pause still holds.
  if (HostGateway* bridge = HostGateway::reach("changeState"))
    bridge->report_screen(HostScreen::MissionPaused);
}

void MissionHud::resume_pressed() {
  world().time().set_time_scale(1);
  mode_ = HudMode::Playing;
  ui::set_shown(adv_obj, false);
  ui::set_shown(ingame_panel, true);
  ui::set_shown(pause_panel, false);
  send_to_main_camera(world(), "play_click_sound"_n);
  if (HostGateway* bridge = HostGateway::reach("changeState"))
    bridge->report_screen(HostScreen::MissionRunning);
}

// The part shared by restart and home. The loading panel is shown here, before the callers send it
// their request, so that it is already active when the load starts.
void MissionHud::leave_mission() {
  mission_state().soldier_killed = 0;
  world().time().set_time_scale(1);
  ui::set_shown(loading_obj, true);
}

void MissionHud::restart_btn_pressed() {
  leave_mission();
  // The loading panel reloads the scene that is active now, and the level number in the process
  // state is left alone, so the same level comes back.
  if (GameObject* loading = loading_obj.get()) send(*loading, "start_loading_loaded"_n);
  send_to_main_camera(world(), "play_click_sound"_n);
  if (HostGateway* bridge = HostGateway::reach("changeState"))
    bridge->report_screen(HostScreen::MissionLoading);
}

void MissionHud::home_btn_pressed() {
  leave_mission();
  if (GameObject* loading = loading_obj.get())
    send(*loading, "start_loading"_n, Value(scene_names::main_menu));
  send_to_main_camera(world(), "play_click_sound"_n);
}

void MissionHud::next_button_pressed() {
  if (level_no_ >= kLevelCount) {
    // The last level is won: the campaign is over, and its panel leads home.
    send_to_main_camera(world(), "play_click_sound"_n);
    // Without an authored campaign panel the player would have no way on from here, so the button
    // acts as home.
    if (!campaign_complete_panel) {
      home_btn_pressed();
      return;
    }
    ui::set_shown(level_success_panel, false);
    ui::set_shown(campaign_complete_panel, true);
    return;
  }
  mission_state().soldier_killed = 0;
  world().time().set_time_scale(1);
  level_no_ = level_no_ + 1;
  // The new number must be stored outside the HUD, because this object goes with its scene. After
  // level 7 the process state says 8, and the flag below asks the menu for weapon selection.
  process_state().level_no = level_no_;
  process_state().open_weapon_selection = true;
  ui::set_shown(loading_obj, true);
  // The next level is reached through the main menu, not loaded from here.
  if (GameObject* loading = loading_obj.get())
    send(*loading, "start_loading"_n, Value(scene_names::main_menu));
  send_to_main_camera(world(), "play_click_sound"_n);
  if (HostGateway* bridge = HostGateway::reach("changeState"))
    bridge->report_screen(HostScreen::LevelSelection);
}

void MissionHud::reward_restart() {
  {
    // The block ends the transaction before the restart begins, so both items are settled before
    // any loading starts.
    StoreTransaction reward(Prefs::store());
    add_to(kAirStrikes, 1);
    add_to(kMedKits, 1);
  }
  restart_btn_pressed();
}

void MissionHud::double_coins() {
  // The balance is read up front and written back as c + b at the end, so nothing between the two
  // may change the saved coins, or that change would be lost.
  int32_t c = Prefs::get_int(kTotalCoins, 0);
  int32_t b = 0;
  // The reward is taken from the label's text, so the label must hold a bare number: "200" works,
  // while "1,200" is refused and grants neither coins nor items.
  if (!parse_int(ui::text_of(reward_coin_text), b)) {
    log("doubleCoin: rewardCoin does not show a whole number");
    return;
  }
  StoreTransaction reward(Prefs::store());
  add_to(kAirStrikes, 1);
  add_to(kMedKits, 1);
  next_button_pressed();
  Prefs::set_int(kTotalCoins, saturating_add(c, b));
}

void MissionHud::rate_us_pressed() {
  AppServices::open_url(process_state().links.rate_us);
  send_to_main_camera(world(), "play_click_sound"_n);
}

void MissionHud::buy_button_pressed() {
  ui::set_shown(store_panel, true);
  // The store is handed the panel it was opened from, here the fail panel; open_store_from_play()
  // passes the play panel instead.
  if (GameObject* store = store_panel.get())
    send(*store, "set_prev_panel"_n, Value(level_fail_panel));
  send_to_main_camera(world(), "play_click_sound"_n);
}

// The kill-cam shows the flight alone, and the store is read without the play controls behind
// it; the play panel stays live underneath (a held fire control stays held), only not drawn.
void MissionHud::paint_play_panel() {
  const GameObject* store = store_panel.get();
  const bool painted =
      !mission_state().golden_bullet_running && !(store && store->active_in_hierarchy());
  // update() calls this every frame, so the UI system is only told when the answer changes.
  if (painted == panel_painted_) return;
  GameObject* panel = ingame_panel.get();
  // This return comes before the new state is recorded, so a panel that is missing now is tried
  // again next frame.
  if (!panel) return;
  panel_painted_ = painted;
  if (UiSystem* ui = world().find_system<UiSystem>()) ui->set_painted(*panel, painted);
}

// The mode alone is not enough: it still says Playing for a second after the mission ends, and
// opening the store doesn't change it. So each panel that can cover play is checked for being
// active; unset ones are passed over.
bool MissionHud::play_hud_shown() const {
  if (mode_ != HudMode::Playing || mission_state().golden_bullet_running) return false;
  for (const Ref<GameObject>* panel :
       {&store_panel, &loading_obj, &pause_panel, &level_success_panel, &level_fail_panel,
        &campaign_complete_panel})
    if (const GameObject* o = panel->get(); o && o->active_in_hierarchy()) return false;
  return true;
}

float MissionHud::ui_scale() const {
  // Only a Canvas on the HUD's own object counts; without one the scale is 1.
  const Canvas* canvas = game_object().get_component<Canvas>();
  return canvas ? canvas->scale_factor() : 1.0f;
}

// Used when an item button is pressed with none left. mode_ is not touched, which is why the
// drawing checks above look at the store panel itself.
void MissionHud::open_store_from_play() {
  ui::set_shown(store_panel, true);
  if (GameObject* store = store_panel.get()) send(*store, "set_prev_panel"_n, Value(ingame_panel));
  if (HostGateway* bridge = HostGateway::reach("changeState"))
    bridge->report_screen(HostScreen::Store);
}

void MissionHud::air_strike_pressed() {
  // The decision rests on the cached count from set_items_gui_values(). Nothing here lowers it, so
  // the items code has to report the new count after a strike.
  if (total_air_strikes_ <= 0) {
    open_store_from_play();
    return;
  }
  if (MissionItems* items = items_of(store_controller_))
    items->call_air_strike();
  else
    log("InGameGUI: no store_item_controller for the air strike");
  send_to_main_camera(world(), "play_request_air_strike"_n);
  if (HostGateway* bridge = HostGateway::reach("wuchu")) bridge->wuchu();
}

void MissionHud::med_kit_pressed() {
  // The same rule as for air strikes with the branches swapped: a kit in stock is used, and zero
  // or less opens the store.
  if (total_med_kits_ > 0) {
    if (MissionItems* items = items_of(store_controller_))
      items->use_med_kit();
    else
      log("InGameGUI: no store_item_controller for the med kit");
    if (HostGateway* bridge = HostGateway::reach("wuchu")) bridge->wuchu();
    return;
  }
  open_store_from_play();
}

void MissionHud::back_not_enough_coin() {
  ui::set_shown(not_enough_coin_panel, false);
  send_to_main_camera(world(), "Click"_n);
}

void MissionHud::close_doubled_panel() {
  ui::set_shown(doubled_panel, false);
}

void MissionHud::share_game_simple() {
  // The Share object is looked up at each press, so it may appear or go during the mission without
  // leaving a stale reference here.
  if (Share* share = world().find_object_of_type<Share>())
    share->share_game();
  else
    log("InGameGUI: no Share in the scene");
}

void MissionHud::exit() {
  AppServices::quit();
}

// Empty, but still registered, so a button wired to this name finds an operation.
void MissionHud::fb() {}

void MissionHud::check_for_rockets() {
  int32_t saved = Prefs::get_int(kSavedMissiles, 0);
  // The saved stock can only shrink here: 5 saved with 3 left becomes 3, while 2 saved with 6 left
  // stays 2. The number left is the last one given to show_rockets_remaining().
  Prefs::set_int(kSavedMissiles, std::min(saved, rocket_remaining_));
}

CORVANE_REGISTER_COMPONENT(MissionHud);

}  // namespace corvane::game
