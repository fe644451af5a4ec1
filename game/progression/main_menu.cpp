/*
 * Drives the menu by showing and hiding panels, with an op for each button that content can press.
 * The usual path runs from the main panel through mission and level to weapon selection, and the
 * chosen mission and level are kept in process_state() for other code to read. start() creates and
 * loads the saved settings before it picks the first panel. Screen changes are reported to the
 * host, and button presses may also be passed to the menu tutorial.
 */
#include "game/progression/main_menu.h"

#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "engine/store/saturating.h"
#include "engine/ui/text.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"
#include "game/core/lookups.h"
#include "game/core/names.h"
#include "game/core/prefs.h"
#include "game/core/ui_helpers.h"
#include "game/progression/progress_keys.h"
#include "game/services/host_gateway.h"
#include "game/services/reward_controller.h"
#include "game/services/screen_state.h"
#include "game/services/share.h"

namespace corvane::game {

namespace {
constexpr std::string_view kFreeCoinReward = "FreeCoinReward";
constexpr std::string_view kLevelLockedTip = "该关卡尚未解锁！";

// Returns a reference, so assigning to mission_no() changes the shared state.
int32_t& mission_no() {
  return process_state().mission_no;
}

// Without a RewardController the report is logged and dropped, and the menu carries on.
void report_menu_screen(HostScreen screen) {
  if (RewardController* controller = RewardController::instance.get())
    controller->change_panel_state(static_cast<int32_t>(screen), kFreeCoinReward);
  else
    log("no RewardController instance: changeState skipped");
}

void report_main_menu() {
  report_menu_screen(HostScreen::MainMenu);
}

// The saved look sensitivity and music switch hold from the menu on, not only once settings
// has been opened.
void apply_saved_settings() {
  // With no saved sensitivity, the value already in process_state() stands.
  if (Prefs::has_key(progress_keys::sen_value))
    process_state().look_sensitivity = Prefs::get_float(progress_keys::sen_value);
  // These two switches are on only for a stored 1; a missing key turns them off.
  process_state().invert_look_y = Prefs::get_int(progress_keys::invert_y) == 1;
  process_state().scope_toggle = Prefs::get_int(progress_keys::scope_toggle) == 1;
  process_state().bindings.load();
  if (!Prefs::has_key(progress_keys::music)) return;
  const int32_t music = Prefs::get_int(progress_keys::music);
  // Values other than 0 and 1 leave the listener's volume as it was.
  if (music == 1) AudioListener::set_volume(1);
  if (music == 0) AudioListener::set_volume(0);
}
}  // namespace

void MainMenu::describe(ComponentDescriber<MainMenu>& d) {
  d.field<&MainMenu::main_menu_panel>("main_menu_panel")
      .field<&MainMenu::setting_menu_panel>("setting_menu_panel")
      .field<&MainMenu::mission_selection_panel>("mission_selection_panel")
      .field<&MainMenu::level_selection_panel>("level_selection_panel")
      .field<&MainMenu::weapon_selection>("Weapon_Selection")
      .field<&MainMenu::store_panel>("store_panel")
      .field<&MainMenu::store_panel_play>("store_panel_play")
      .field<&MainMenu::adv_panel>("adv_panel")
      .field<&MainMenu::not_enough_coin_panel>("not_enough_coin_panel")
      .field<&MainMenu::tutorials>("tutorials")
      .field<&MainMenu::coin_text>("coinText")
      .field<&MainMenu::level_add>("levelAdd")
      .field<&MainMenu::rate_us_panel>("rate_us_panel");
  // Content calls the methods by these strings, which often differ from the method names, as in
  // "play_btn_presssed". Changing a spelling here would break the buttons that use it.
  d.op<&MainMenu::play_pressed>("play_btn_presssed")
      .op<&MainMenu::settings_pressed>("setting_btn_pressed")
      .op<&MainMenu::back_of_settings_pressed>("back_of_setting_pressed")
      .op<&MainMenu::mission_pressed>("mission_btn_pressed")
      .op<&MainMenu::back_of_mission_pressed>("back_of_mission_pressed")
      .op<&MainMenu::level_pressed>("level_btn_pressed")
      .op<&MainMenu::back_of_level_selection_pressed>("back_of_level_selection_pressed")
      .op<&MainMenu::open_store_panel>("open_store_panel")
      .op<&MainMenu::open_store_panel_play>("open_store_panel_play")
      .op<&MainMenu::back_not_enough_coin>("back_not_enough_coin")
      .op<&MainMenu::exit>("exit")
      .op<&MainMenu::rate_us_pressed>("rate_us_btn_pressed")
      .op<&MainMenu::more_games_pressed>("more_game_pressed")
      .op<&MainMenu::open_more_games1>("open_more_games1")
      .op<&MainMenu::privacy_pressed>("privacy_btn")
      .op<&MainMenu::add_coins>("AddCoins")
      .op<&MainMenu::unlock_all_levels>("levelAddForAD")
      .op<&MainMenu::share_game>("share_game")
      .op<&MainMenu::show_ads>("show_ads")
      .op<&MainMenu::show_ads_dev>("show_ads_dev")
      .op<&MainMenu::show_coin>("showCoin")
      .op<&MainMenu::fb>("fb");
}

void MainMenu::start() {
  // Has to come first: the reads below rely on the keys it creates.
  progress_keys::create_first_run_keys();
  ui::set_shown(tutorials, true);
  process_state().music_volume = Prefs::get_float(progress_keys::music_value);
  process_state().sound_volume = Prefs::get_float(progress_keys::sound_value);
  apply_saved_settings();
  levels_unlocked_ = Prefs::get_int(progress_keys::levels_unlocked, 1);
  // The flag works once. It is cleared on use, so a later visit to the menu opens on the main
  // panel.
  if (process_state().open_weapon_selection) {
    // Back from a won mission's "next": straight to the levels of the mission that holds the
    // next level. The chosen mission is kept, so level button k still plays mission x 10 + k.
    process_state().open_weapon_selection = false;
    const int32_t next = process_state().level_no;
    // Keeps the chosen mission while the next level lies inside it. With mission 1, levels 11 to
    // 20 keep it, while 21 is past the upper bound and the mission is worked out from the level.
    // This must happen before the level panel is shown, because LevelSelection reads the mission
    // when it is enabled.
    if (next > level_number(mission_no(), kLevelsInMission) ||
        next <= level_number(mission_no(), 0))
      mission_no() = mission_of(next);
    ui::set_shown(main_menu_panel, false);
    ui::set_shown(level_selection_panel, true);
  } else {
    mission_no() = 0;
    ui::set_shown(adv_panel, true);
  }
  if (GameObject* ads = world().find_with_tag(tags::ads_obj)) ads_obj_ = Ref<GameObject>(ads);
  AppServices::flags().never_sleep = true;
  AppServices::flags().orientation = ScreenOrientation::LandscapeLeft;
  // Comes after the panels are set, so the report names the screen the player really sees.
  report_menu_screen(showing_screen());
}

// Checks the panels from the deepest step back towards the main menu, and the first one showing
// wins. A panel under a hidden parent does not count as showing, and with none showing the answer
// is the main menu.
HostScreen MainMenu::showing_screen() const {
  const auto showing = [](const Ref<GameObject>& panel) {
    const GameObject* p = panel.get();
    return p && p->active_in_hierarchy();
  };
  if (showing(weapon_selection)) return HostScreen::WeaponSelection;
  if (showing(level_selection_panel)) return HostScreen::LevelSelection;
  if (showing(mission_selection_panel)) return HostScreen::MissionSelection;
  if (showing(setting_menu_panel)) return HostScreen::Settings;
  return HostScreen::MainMenu;
}

// Polls the stored balance each frame, so coins gained or spent elsewhere appear without a call to
// this class. The text is left alone while the number is unchanged.
void MainMenu::update() {
  const int32_t coins = Prefs::get_int(progress_keys::total_coins);
  if (coins == coins_shown_ && coin_text) return;
  coins_shown_ = coins;
  ui::set_text(coin_text, std::to_string(coins));
}

void MainMenu::click() {
  send_to_main_camera(world(), "Click"_n);
}

// Sends nothing unless the menu tutorial is running. The message names are the receiver's and need
// not match the ops registered above.
void MainMenu::tell_tutorial(Name message) {
  if (process_state().menu_tutorial_running)
    send_to_tagged(world(), tags::tut_manager_for_main_menu, message);
}

void MainMenu::play_pressed() {
  tell_tutorial("play_btn_pressed"_n);
  ui::set_shown(main_menu_panel, false);
  ui::set_shown(adv_panel, false);
  ui::set_shown(mission_selection_panel, true);
  click();
  report_screen_state(HostScreen::MissionSelection);
}

void MainMenu::settings_pressed() {
  tell_tutorial("Setting_Btn_Menu"_n);
  ui::set_shown(main_menu_panel, false);
  ui::set_shown(setting_menu_panel, true);
  // In a dev_release run, opening the settings also asks for the dev ad.
  if (process_state().dev_release) show_ads_dev();
  click();
  report_screen_state(HostScreen::Settings);
}

void MainMenu::back_of_settings_pressed() {
  tell_tutorial("back_btn_of_setting"_n);
  ui::set_shown(setting_menu_panel, false);
  ui::set_shown(main_menu_panel, true);
  click();
  // Goes through the RewardController, while the forward steps use report_screen_state().
  report_main_menu();
}

void MainMenu::mission_pressed(int32_t mission) {
  // Set before the level panel is shown: LevelSelection works out its locks and captions from this
  // value as it is enabled.
  mission_no() = mission;
  ui::set_shown(mission_selection_panel, false);
  ui::set_shown(level_selection_panel, true);
  click();
  report_screen_state(HostScreen::LevelSelection);
}

void MainMenu::back_of_mission_pressed() {
  ui::set_shown(main_menu_panel, true);
  // play_pressed() hid this panel, so the way back has to show it again.
  ui::set_shown(adv_panel, true);
  ui::set_shown(mission_selection_panel, false);
  click();
  report_main_menu();
}

void MainMenu::level_pressed(int32_t level_in_mission) {
  tell_tutorial("level_btn_pressed"_n);
  // Turns a button's place into a game-wide level: button 3 of mission 2 is level 23. The result
  // goes into process_state() before weapon selection opens.
  level_no_ = level_number(mission_no(), level_in_mission);
  process_state().level_no = level_no_;
  ui::set_shown(level_selection_panel, false);
  ui::set_shown(weapon_selection, true);
  click();
  report_screen_state(HostScreen::WeaponSelection);
}

void MainMenu::back_of_level_selection_pressed() {
  ui::set_shown(level_selection_panel, false);
  ui::set_shown(mission_selection_panel, true);
  report_screen_state(HostScreen::MissionSelection);
}

// Shows the given store and tells the object tagged as the store which panels were up behind it.
// Those panels are not hidden here. Without a tagged object the store still opens, but no message
// is sent.
void MainMenu::open_store(const Ref<GameObject>& store) {
  ui::set_shown(adv_panel, false);
  ui::set_shown(store, true);
  GameObject* receiver = world().find_with_tag(tags::store);
  for (const Ref<GameObject>* panel :
       {&main_menu_panel, &setting_menu_panel, &weapon_selection, &level_selection_panel}) {
    GameObject* p = panel->get();
    // Sends one message per visible panel, so the receiver may get several or none.
    if (receiver && p && p->active_in_hierarchy())
      send(*receiver, "prev_panel_rec"_n, Value(*panel));
  }
  click();
}

void MainMenu::open_store_panel() {
  open_store(store_panel);
}

// Differs from open_store_panel() in its panel and in reporting the Store screen to the host.
void MainMenu::open_store_panel_play() {
  report_screen_state(HostScreen::Store);
  open_store(store_panel_play);
}

void MainMenu::back_not_enough_coin() {
  tell_tutorial("not_enough_ok_pressed"_n);
  ui::set_shown(not_enough_coin_panel, false);
  click();
}

// Quits only once the player has opened the rating page; until then the rate-us panel comes up
// and offers the way out.
void MainMenu::exit() {
  // A missing or zero key brings up the rate-us panel instead of quitting.
  if (Prefs::get_int(progress_keys::rate_us_pressed) != 0) {
    if (process_state().dev_release) show_ads_dev();
    AppServices::quit();
  } else {
    ui::set_shown(rate_us_panel, true);
  }
  click();
}

void MainMenu::rate_us_pressed() {
  AppServices::open_url(process_state().links.rate_us);
  click();
}

void MainMenu::more_games_pressed() {
  AppServices::open_url(process_state().links.more_games);
  click();
}

void MainMenu::open_more_games1() {
  AppServices::open_url(process_state().links.more_games_alt);
}

void MainMenu::privacy_pressed() {
  click();
  AppServices::open_url(process_state().links.privacy);
}

// Coins are added in the callback handed to open_video(), not when the button is pressed. The
// balance is read there too, so coins gained while the video plays are kept. The callback captures
// nothing and so does not need the menu to be alive.
void MainMenu::add_coins() {
  HostGateway* bridge = HostGateway::reach("getReward");
  if (!bridge || !bridge->get_reward()) return;
  bridge->open_video([] {
    // The purse may already hold the most coins: add without wrapping.
    Prefs::set_int(progress_keys::total_coins,
                   saturating_add(Prefs::get_int(progress_keys::total_coins), kCoinVideoReward));
  });
}

// Offers the unlock for a video, or shows the level-locked tip when get_reward() says no. The
// callback holds a Ref and checks it, so the panel is refreshed only if the menu still exists.
void MainMenu::unlock_all_levels() {
  HostGateway* bridge = HostGateway::reach("getReward");
  if (!bridge) return;
  if (!bridge->get_reward()) {
    bridge->show_tip(kLevelLockedTip);
    return;
  }
  // The unlock is saved even when the menu is gone by the time the video completes.
  Ref<MainMenu> self(this);
  bridge->open_video([self] {
    Prefs::set_int(progress_keys::levels_unlocked, kAllLevels);
    if (MainMenu* menu = self.get()) menu->refresh_level_panel();
  });
}

// Turning the panel off and on makes LevelSelection::on_enable() run, and that is where the stored
// level count is read. The new count must therefore be saved before this is called.
void MainMenu::refresh_level_panel() {
  levels_unlocked_ = Prefs::get_int(progress_keys::levels_unlocked, 1);
  ui::set_shown(level_add, false);
  // Hidden and shown again, so the level locks are worked out afresh.
  ui::set_shown(level_selection_panel, false);
  ui::set_shown(level_selection_panel, true);
}

void MainMenu::share_game() {
  if (Share* share = world().find_object_of_type<Share>())
    share->share_game();
  else
    log("main_menu_1: no Share in the scene");
}

// Does nothing when start() found no object with the ads tag or that object is gone.
void MainMenu::show_ads() {
  if (GameObject* ads = ads_obj_.get()) send(*ads, "start_ad"_n);
}

void MainMenu::show_ads_dev() {
  if (GameObject* ads = ads_obj_.get()) send(*ads, "start_ad_dev"_n);
}

// Writes the balance to a child named "Text" of this object, separately from coin_text, which
// update() keeps current. A missing child or Text is ignored.
void MainMenu::show_coin() {
  if (GameObject* child = game_object().find_child("Text"))
    if (Text* text = child->get_component<Text>())
      text->set_text(std::to_string(Prefs::get_int(progress_keys::total_coins)));
}

void MainMenu::fb() {}

CORVANE_REGISTER_COMPONENT(MainMenu);

}  // namespace corvane::game
