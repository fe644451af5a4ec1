/*
 * Turns keys and buttons into weapon animation flags, and the flags into Animator parameters, once
 * a frame. update() runs the timers, polls the trigger, lets input_rules() edit flags_ and ends
 * with mirror(), which writes the parameters. The animations answer through the callbacks
 * registered in describe(): these move the flags on to the next state, count rounds in clip_ and
 * start sounds. clip_ and ammo_reserve steer the reload and firing rules here, while the ammo
 * label reads its figures from the Gun. deactivation() closes a put-away by resetting the flags
 * and hiding the object.
 */
#include "game/weapons/weapon_animation_controller.h"

#include <charconv>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "engine/ui/gui.h"
#include "game/core/input_keys.h"
#include "game/core/names.h"
#include "game/mission/mission_hud.h"
#include "game/weapons/gun.h"

namespace corvane::game {

namespace {
using F = WeaponFlag;

// These are the Animator's parameter names, paired with WeaponFlag by position in awake(). A new
// flag needs its name at the same place: a swapped pair would drive the wrong parameter, and a
// missing last name would leave a null pointer.
constexpr const char* kFlagNames[kWeaponFlagCount] = {
    "Idle",        "Move",       "Reload",    "Fire",         "EmptyReload",
    "FastMove",    "ZoomIdle",   "ZoomMove",  "ZoomFire",     "MeleeAttack",
    "Select",      "PutAway",    "DryFire",   "AltToAndFrom", "AltFire",
    "AltZoomFire", "ReloadLoop", "EndReload", "AlternateTo",  "AlternateFrom"};

bool move_key_held() {
  return Input::get_key(Key::W) || Input::get_key(Key::A) || Input::get_key(Key::S) ||
         Input::get_key(Key::D);
}
bool move_key_pressed() {
  return Input::get_key_down(Key::W) || Input::get_key_down(Key::A) ||
         Input::get_key_down(Key::S) || Input::get_key_down(Key::D);
}
// True when any one of the four goes up, even if another is still held; rules that care about the
// rest ask move_key_held() too.
bool move_key_released() {
  return Input::get_key_up(Key::W) || Input::get_key_up(Key::A) || Input::get_key_up(Key::S) ||
         Input::get_key_up(Key::D);
}
// Stopping first makes a repeated call start the sound from its beginning. An unset source is
// passed over.
void play(const Ref<AudioSource>& source) {
  if (AudioSource* s = source.get()) {
    s->stop();
    s->play();
  }
}
}  // namespace

void WeaponAnimationController::describe(ComponentDescriber<WeaponAnimationController>& d) {
  using C = WeaponAnimationController;
  d.field<&C::animator>("animator")
      .field<&C::ammo_quantity>("AmmoQuantity")
      .field<&C::ammo_reserve>("AmmoReserve")
      .field<&C::has_alternate_fire_mode>("HasAlternateFireMode")
      .field<&C::is_shotgun>("IsShotgun")
      .field<&C::muzzle_flash1>("MuzzleFlash1")
      .field<&C::muzzle_flash2>("MuzzleFlash2")
      .field<&C::muzzle_flash_light>("MuzzleFlashLight")
      .field<&C::shell_ejecting>("ShellEjecting")
      .field<&C::crosshair>("Crosshair")
      .field<&C::collimator>("Collimator")
      .field<&C::ammo_icon1>("AmmoIcon1")
      .field<&C::ammo_icon2>("AmmoIcon2")
      .field<&C::fire_button>("fire_button")
      .field<&C::fire_sound>("FireSound")
      .field<&C::dry_fire_sound>("DryFireSound")
      .field<&C::reload_part1_sound>("ReloadPart1Sound")
      .field<&C::reload_part2_sound>("ReloadPart2Sound")
      .field<&C::reload_part3_sound>("ReloadPart3Sound")
      .field<&C::reload_part4_sound>("ReloadPart4Sound")
      .field<&C::reload_part5_sound>("ReloadPart5Sound")
      .field<&C::reload_part6_sound>("ReloadPart6Sound")
      .field<&C::reload_part7_sound>("ReloadPart7Sound")
      .field<&C::reload_part8_sound>("ReloadPart8Sound")
      .field<&C::cock_sound>("CockSound")
      .field<&C::retrieve_sound>("RetrieveSound")
      .field<&C::putaway_sound>("PutawaySound")
      .field<&C::zoom_sound>("ZoomSound")
      .field<&C::melee_sound>("MeleeSound")
      .field<&C::switch_sound>("SwitchSound")
      .field<&C::bolt_part1_sound>("BoltPart1Sound")
      .field<&C::bolt_part2_sound>("BoltPart2Sound")
      .field<&C::flap_part1_sound>("FlapPart1Sound")
      .field<&C::flap_part2_sound>("FlapPart2Sound")
      .field<&C::slide_sound>("SlideSound");
  // Animations reach the callbacks by these strings, so a renamed method must keep its string. The
  // dry-fire and zoom sounds have no entry because input_rules() plays them itself.
  d.op<&C::play_sound<&C::fire_sound>>("PlayFireSound")
      .op<&C::play_sound<&C::reload_part1_sound>>("PlayReloadPart1Sound")
      .op<&C::play_sound<&C::reload_part2_sound>>("PlayReloadPart2Sound")
      .op<&C::play_sound<&C::reload_part3_sound>>("PlayReloadPart3Sound")
      .op<&C::play_sound<&C::reload_part4_sound>>("PlayReloadPart4Sound")
      .op<&C::play_sound<&C::reload_part5_sound>>("PlayReloadPart5Sound")
      .op<&C::play_sound<&C::reload_part6_sound>>("PlayReloadPart6Sound")
      .op<&C::play_sound<&C::reload_part7_sound>>("PlayReloadPart7Sound")
      .op<&C::play_sound<&C::reload_part8_sound>>("PlayReloadPart8Sound")
      .op<&C::play_sound<&C::cock_sound>>("PlayCockSound")
      .op<&C::play_sound<&C::melee_sound>>("PlayMeleeSound")
      .op<&C::play_sound<&C::putaway_sound>>("PlayPutawaySound")
      .op<&C::play_sound<&C::retrieve_sound>>("PlayRetrieveSound")
      .op<&C::play_sound<&C::switch_sound>>("PlaySwitchSound")
      .op<&C::play_sound<&C::bolt_part1_sound>>("PlayBoltPart1Sound")
      .op<&C::play_sound<&C::bolt_part2_sound>>("PlayBoltPart2Sound")
      .op<&C::play_sound<&C::flap_part1_sound>>("PlayFlapPart1Sound")
      .op<&C::play_sound<&C::flap_part2_sound>>("PlayFlapPart2Sound")
      .op<&C::play_sound<&C::slide_sound>>("PlaySlideSound")
      .op<&C::disable_select_anim>("DisableSelectAnim")
      .op<&C::alt_fire_to_idle>("AltFireToIdle")
      .op<&C::alt_zoom_fire_to_idle>("AltZoomFireToIdle")
      .op<&C::reload_to_idle>("ReloadToIdle")
      .op<&C::play_reload_loop>("PlayReloadLoop")
      .op<&C::end_reload_to_idle>("EndReloadToIdle")
      .op<&C::alt_to_change_layer_weight>("AltToChangeLayerWeight")
      .op<&C::alt_from_change_layer_weight>("AltFromChangeLayerWeight")
      .op<&C::show_collimator>("ShowCollimator")
      .op<&C::hide_collimator>("HideCollimator")
      .op<&C::single_fire_ammo_counter>("SingleFireAmmoCounter")
      .op<&C::auto_fire_ammo_counter>("AutoFireAmmoCounter")
      .op<&C::add_shotgun_ammo>("AddShotgunAmmo")
      .op<&C::add_ammo>("AddAmmo")
      .op<&C::deactivation>("Deactivation");
}

// The body can stay in this file because describe() instantiates the versions it registers here. A
// version for another member, first used from a different source file, would not link.
template <Ref<AudioSource> WeaponAnimationController::*Source>
void WeaponAnimationController::play_sound() {
  play(this->*Source);
}

void WeaponAnimationController::shown(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->set_active(on);
}

// Flags in neither list keep their value, so several can be set at once. Clearing comes first, so
// a flag named in both lists would end up set.
void WeaponAnimationController::set(std::initializer_list<WeaponFlag> on,
                                    std::initializer_list<WeaponFlag> off) {
  for (WeaponFlag f : off) set_flag(f, false);
  for (WeaponFlag f : on) set_flag(f, true);
}

void WeaponAnimationController::awake() {
  for (size_t i = 0; i < kWeaponFlagCount; ++i) names_[i] = Name(kFlagNames[i]);
}

void WeaponAnimationController::start() {
  gun_ = Ref<Gun>(game_object().get_component_in_parent<Gun>());
  ammo_style_.text_color = Color::white();
  ammo_style_.alignment = static_cast<int>(TextAlignment::MiddleCenter);
  // A dark plate keeps the white figures readable over a bright sky.
  ammo_style_.background = AssetRef<Picture>(Picture::solid(1, 1, Color{0, 0, 0, 0.6f}));
  ammo_style_.background_color = Color::white();
  // The turn is relative to the present rotation, so it must be made just once; a second run would
  // turn the model back.
  transform().rotate(Vec3{0, -180, 0});
  shown(collimator, false);
  shown(ammo_icon1, true);
  shown(ammo_icon2, false);
  shown(muzzle_flash_light, false);
  shown(shell_ejecting, false);
  clip_ = ammo_quantity;
  // It waits, hidden, for its weapon slot to show it.
  game_object().set_active(false);
}

// The order matters. Rounds that arrive from a timer are in clip_ before the rules test it, the
// trigger's edges are fresh when the rules read them, and mirror() comes last so the Animator gets
// this frame's flags.
void WeaponAnimationController::update() {
  run_timers();
  trigger_.poll(fire_button);
  input_rules();
  mirror();
}

// The rules run from top to bottom on the same flags, so a later rule overrules an earlier one.
// With both buttons held, 12 rounds in the magazine and the main mode, the firing rule sets Fire,
// then the aiming rule clears it and sets ZoomFire. Moving a rule changes which state wins.
void WeaponAnimationController::input_rules() {
  const bool b0 = trigger_.held(), b0_down = trigger_.pressed(), b0_up = trigger_.released();
  const bool b1 = Input::get_mouse_button(1), b1_down = Input::get_mouse_button_down(1),
             b1_up = Input::get_mouse_button_up(1);
  const bool x_down = Input::get_key_down(Key::X);
  // 1, 2: the alternate fire mode.
  if (has_alternate_fire_mode == 1 && is_shotgun == 0 && x_down) {
    set({F::AltToAndFrom, F::Idle}, {F::Select});
    // No animation callback ends AltToAndFrom by itself, so this routine clears it after
    // kModeSwitchSeconds.
    start_routine(alt_to_and_from_delay(), "AltToAndFromDelay"_n);
    const bool was = switch_to_alt1_;
    switch_to_alt1_ = !switch_to_alt1_;
    if (was) shown(ammo_icon1, true);
    if (!was) shown(ammo_icon2, true);
  }
  // The shotgun changes mode only when it is not moving, firing or reloading. The firing rules
  // below look at switch_to_alt1_ alone; the shotgun's mode shows through its icons and the
  // Animator layer that the two layer-weight callbacks set.
  if (has_alternate_fire_mode == 1 && is_shotgun == 1 && x_down && !flag(F::Move) &&
      !flag(F::Fire) && !flag(F::FastMove) && !flag(F::Reload) && !flag(F::EmptyReload)) {
    start_routine(alt_to_and_from_delay(), "AltToAndFromDelay"_n);
    if (switch_to_alt2_) {
      set({F::Idle, F::AlternateFrom}, {F::Select, F::AlternateTo});
      switch_to_alt2_ = false;
      shown(ammo_icon1, true);
      shown(ammo_icon2, false);
    } else {
      set({F::AlternateTo, F::Idle}, {F::AlternateFrom, F::Select});
      switch_to_alt2_ = true;
      shown(ammo_icon1, false);
      shown(ammo_icon2, true);
    }
  }
  // 3: another weapon is chosen; the weapon slots call put_away(), so a locked slot's digit
  // leaves this weapon in hand.
  // 4: walking.
  if (move_key_pressed())
    set({F::Move}, {F::Fire, F::AltFire, F::FastMove, F::Idle, F::Select});
  else if (move_key_released())
    set({F::Idle}, {F::Fire, F::AltFire, F::Move, F::FastMove});
  // 5, 6: reloading.
  // Nothing to reload: a full magazine, or no rounds in reserve.
  if ((reload_key_pressed() && clip_ == ammo_quantity) || ammo_reserve == 0) {
    set({F::Idle}, {F::Reload, F::EmptyReload});
  } else if (reload_key_pressed() && clip_ > 0) {
    set({F::Reload}, {F::Idle, F::Fire, F::AltFire});
  }
  // 7 to 12: firing.
  if (b0_up) set({F::Idle}, {F::DryFire, F::Fire, F::Move, F::AltFire});
  // Overrules the line above: letting go of the trigger while W is down goes back to walking, not
  // to Idle.
  if (b0_up && Input::get_key(Key::W)) set({F::Move}, {F::Fire, F::Idle, F::AltFire});
  // The walking rule has just cleared Fire and set Move for this key press. A trigger that is
  // already held puts firing back, in the selected mode.
  if (b0 && Input::get_key_down(Key::W)) {
    set({}, {F::Idle, F::Move, F::Select});
    set_flag(switch_to_alt1_ ? F::AltFire : F::Fire, true);
  }
  // An empty magazine with rounds in reserve reloads from the trigger. The reload key does not
  // start this case, since its rule asks for at least one round in the magazine.
  if (b0 && clip_ == 0 && ammo_reserve > 0) {
    stop_fire_sound_soon();
    set({F::EmptyReload}, {F::AltFire, F::Idle, F::Move, F::Fire, F::Select});
  } else if (b0 && clip_ > 0) {
    // The main mode sets Fire in each frame the trigger is held. The alternate mode acts on the
    // press alone, so here one pull sets AltFire once, until alt_fire_to_idle() or the release
    // clears it.
    if (!switch_to_alt1_)
      set({F::Fire}, {F::EmptyReload, F::Select});
    else if (b0_down)
      set({F::AltFire}, {F::EmptyReload, F::Select});
  }
  if (b0 && clip_ == 0 && ammo_reserve == 0) {
    stop_fire_sound_soon();
    set({F::DryFire}, {F::AltFire, F::Fire, F::EmptyReload, F::Idle, F::Move});
  } else if (b0_up) {
    set({F::Idle}, {F::EmptyReload});
  }
  // DryFire above lasts as long as the trigger is held, but the click belongs to the press: play()
  // restarts its source, so calling it each frame would keep cutting the sound off.
  if (b0_down && clip_ == 0 && ammo_reserve == 0) {
    if (AudioSource* s = fire_sound.get()) s->stop();
    play(dry_fire_sound);
  }
  // 13: sprinting.
  if (Input::get_key(Key::LeftShift) && move_key_held())
    set({F::FastMove}, {F::Idle, F::Move, F::Reload, F::Fire, F::AltFire, F::Select});
  else if (Input::get_key_up(Key::LeftShift) && move_key_held())
    set({F::Move}, {F::Idle, F::FastMove});
  // 14 to 21: aiming.
  const bool busy =
      flag(F::FastMove) || flag(F::MeleeAttack) || flag(F::Reload) || flag(F::EmptyReload);
  // These are edges. A press made while sprinting, in melee or reloading plays no zoom sound and
  // is not made up for when that state ends, though the held-button rules below can still set zoom
  // flags.
  if (b1_down && !busy) {
    set({F::ZoomIdle}, {F::Idle, F::Select});
    shown(crosshair, false);
    play(zoom_sound);
  } else if (b1_up && !busy) {
    set({F::Idle}, {F::ZoomIdle});
    shown(crosshair, true);
    play(zoom_sound);
  }
  const std::initializer_list<WeaponFlag> zoom_fire_off = {
      F::Fire, F::AltFire, F::ZoomIdle, F::ZoomMove, F::Idle, F::Move, F::Select};
  if (b0 && b1 && clip_ > 0) {
    if (!switch_to_alt1_) {
      set({F::ZoomFire}, {F::AltZoomFire});
      set({F::ZoomFire}, zoom_fire_off);
      shown(crosshair, false);
    } else if (b0_down) {
      set({F::AltZoomFire}, {F::ZoomFire});
      set({F::AltZoomFire}, zoom_fire_off);
      shown(crosshair, false);
    }
  } else if (b0_up && b1) {
    set({F::ZoomIdle}, {F::ZoomFire, F::AltZoomFire, F::Idle});
    shown(crosshair, false);
  }
  if (b0 && b1_up) {
    set({F::Idle}, {F::ZoomFire, F::AltZoomFire, F::ZoomIdle});
    shown(crosshair, false);
  }
  if (b0 && b1 && clip_ == 0 && ammo_reserve == 0) {
    stop_fire_sound_soon();
    set({F::ZoomIdle}, {F::Move, F::ZoomFire, F::AltZoomFire, F::EmptyReload});
  }
  if (b0_down && b1 && clip_ == 0 && ammo_reserve == 0) {
    if (AudioSource* s = fire_sound.get()) s->stop();
    play(dry_fire_sound);
  }
  if (b1 && move_key_held()) {
    set({F::ZoomMove}, {F::Fire, F::AltFire, F::ZoomFire, F::AltZoomFire, F::ZoomIdle, F::Idle,
                        F::Move, F::Reload, F::EmptyReload});
    shown(crosshair, false);
  } else if (b1 && move_key_released()) {
    set({F::ZoomIdle}, {F::ZoomMove, F::ZoomFire, F::AltZoomFire, F::Idle, F::Move});
    shown(crosshair, false);
  } else if (b1_up && move_key_held()) {
    set({F::Move}, {F::ZoomMove, F::ZoomFire, F::AltZoomFire, F::ZoomIdle, F::Idle});
    shown(crosshair, false);
  }
  // The aimed-walk rule above has just cleared ZoomFire, so a held trigger has to set it again
  // here.
  if (b1 && move_key_held() && b0) {
    set({F::ZoomFire}, {F::ZoomMove, F::ZoomIdle, F::Idle, F::Move});
    if (switch_to_alt1_) set_flag(F::AltZoomFire, true);
    shown(crosshair, false);
  }
  // Comes after the aimed-walk rule because that one clears EmptyReload. Without this repeat,
  // walking while aiming with the trigger held would drop the reload of an empty magazine.
  if (b0 && b1 && clip_ == 0 && ammo_reserve > 0) {
    stop_fire_sound_soon();
    set({F::EmptyReload}, {F::ZoomFire, F::AltZoomFire, F::Idle, F::Move});
  }
  // 22: melee, else the idle block.
  if (Input::get_key_down(Key::LeftAlt)) {
    set({F::MeleeAttack}, {F::Idle, F::Select});
    return;
  }
  if (Input::get_key_up(Key::LeftAlt)) {
    set({F::Idle}, {F::MeleeAttack});
    idle_block();
    return;
  }
  if (flag(F::Idle)) idle_block();
}

void WeaponAnimationController::param(WeaponFlag f, bool value) {
  if (Animator* a = animator.get()) a->set_bool(names_[static_cast<size_t>(f)], value);
}

// Idle has no row in mirror(), so this is where its parameter goes up. mirror() runs afterwards
// and raises the parameter of each other flag still set, often lowering Idle again. ZoomMove,
// ZoomFire, AltZoomFire and PutAway are left alone here; other rows lower those.
void WeaponAnimationController::idle_block() {
  param(F::Idle, true);
  for (WeaponFlag f : {F::AltToAndFrom, F::AlternateTo, F::AlternateFrom, F::Move, F::DryFire,
                       F::FastMove, F::Reload, F::ReloadLoop, F::EndReload, F::Fire, F::AltFire,
                       F::EmptyReload, F::ZoomIdle, F::MeleeAttack, F::Select})
    param(f, false);
}

// Rows run in order, and the last set flag to touch a parameter decides it. With Move and Fire
// both set, the Move row writes Move true and Fire false, then the Fire row writes the opposite,
// so firing shows.
void WeaponAnimationController::mirror() {
  auto row = [&](WeaponFlag f, std::initializer_list<WeaponFlag> on,
                 std::initializer_list<WeaponFlag> off) {
    // A cleared flag does not lower its own parameter. That happens in the row of another set
    // flag, in idle_block() or in deactivation(), so a new state has to be added to the off lists
    // of the states that follow it.
    if (!flag(f)) return;
    for (WeaponFlag o : off) param(o, false);
    for (WeaponFlag o : on) param(o, true);
  };
  if (flag(F::Move)) {
    shown(crosshair, true);
    shown(collimator, false);
  }
  row(F::Move, {F::Move},
      {F::Idle, F::FastMove, F::Reload, F::Fire, F::EmptyReload, F::MeleeAttack, F::ZoomMove,
       F::DryFire});
  row(F::Reload, {F::Reload},
      {F::Move, F::FastMove, F::Idle, F::Fire, F::EndReload, F::ReloadLoop, F::EmptyReload,
       F::MeleeAttack});
  row(F::Fire, {F::Fire},
      {F::Move, F::Idle, F::Select, F::FastMove, F::Reload, F::EmptyReload, F::MeleeAttack});
  row(F::EmptyReload, {F::EmptyReload},
      {F::Move, F::Idle, F::FastMove, F::EndReload, F::ReloadLoop, F::ZoomMove, F::ZoomIdle,
       F::Fire, F::Reload, F::MeleeAttack});
  row(F::FastMove, {F::FastMove},
      {F::EmptyReload, F::Move, F::Idle, F::Fire, F::Reload, F::MeleeAttack});
  row(F::ZoomIdle, {F::ZoomIdle}, {F::FastMove, F::Idle, F::ZoomFire, F::ZoomMove, F::AltZoomFire});
  row(F::ZoomFire, {F::ZoomFire}, {F::AltZoomFire, F::ZoomIdle, F::Idle, F::ZoomMove});
  row(F::ZoomMove, {F::ZoomMove}, {F::ZoomFire, F::AltZoomFire, F::ZoomIdle, F::Idle, F::Move});
  row(F::MeleeAttack, {F::MeleeAttack}, {F::Idle});
  row(F::Select, {F::Select}, {F::PutAway});
  row(F::PutAway, {F::PutAway}, {F::Fire, F::Idle, F::Select, F::FastMove});
  row(F::DryFire, {F::DryFire}, {F::Fire, F::ZoomFire, F::Idle, F::EmptyReload});
  row(F::AlternateTo, {F::AlternateTo, F::AlternateFrom}, {F::Idle});
  row(F::AlternateFrom, {F::AlternateFrom}, {F::AlternateTo, F::Idle});
  row(F::AltToAndFrom, {F::AltToAndFrom}, {F::Idle});
  row(F::ReloadLoop, {F::ReloadLoop}, {F::EndReload, F::Reload, F::Idle, F::Fire, F::Move});
  row(F::EndReload, {F::EndReload},
      {F::Reload, F::Move, F::FastMove, F::Idle, F::Fire, F::ReloadLoop, F::EmptyReload,
       F::MeleeAttack});
  row(F::AltFire, {F::AltFire},
      {F::Fire, F::Move, F::Idle, F::Select, F::FastMove, F::Reload, F::EmptyReload,
       F::MeleeAttack});
  row(F::AltZoomFire, {F::AltZoomFire}, {F::ZoomFire, F::ZoomIdle, F::Idle, F::ZoomMove});
}

void WeaponAnimationController::on_gui() {
  draw_ammo_label();
}

// Rounds in the magazine / rounds in reserve of the gun in hand, at the HUD's scale, and only
// while play's HUD is up.
void WeaponAnimationController::draw_ammo_label() {
  const Gun* gun = gun_.get();
  if (!gun) return;
  // The HUD is looked up until one is found, as it may not exist on the first draw. Without a HUD
  // the label is still drawn, at scale 1.
  if (!hud_)
    if (GameObject* gui = world().find_with_tag(tags::ingamegui))
      hud_ = Ref<MissionHud>(gui->get_component<MissionHud>());
  const MissionHud* hud = hud_.get();
  if (hud && !hud->play_hud_shown()) return;
  const float s = hud ? hud->ui_scale() : 1.0f;
  char text[32];
  // The first number may take 14 characters, which leaves one for the slash and 17 for the
  // reserve; a non-negative int32_t needs at most 10 and the infinity sign 3 bytes. to_chars
  // writes no terminator, so the text's length comes from p.
  char* p = std::to_chars(text, text + 14, gun->magazine_rounds()).ptr;
  *p++ = '/';
  if (const int32_t reserve = gun->reserve_rounds(); reserve >= 0) {
    p = std::to_chars(p, text + sizeof text, reserve).ptr;
  } else {
    for (const char c : std::string_view("\xE2\x88\x9E")) *p++ = c;  // infinity
  }
  // At scale 1.5 the font is 36 and the plate 180 by 60, set 30 from the left with its y at the
  // screen height less 84.
  ammo_style_.font_size = static_cast<int>(std::lround(24 * s));
  Gui::label({20 * s, Gui::screen_size().y - 56 * s, 120 * s, 40 * s},
             std::string_view(text, static_cast<size_t>(p - text)), ammo_style_);
}

// ---- animation callbacks ------------------------------------------------------------------------

void WeaponAnimationController::disable_select_anim() {
  set({F::Idle}, {F::Select, F::PutAway});
  shown(crosshair, true);
}
// AltFire is set on the press, not refreshed while the trigger is held, so the animation's end has
// to clear it. The aimed version below returns to ZoomIdle instead, which keeps the aim.
void WeaponAnimationController::alt_fire_to_idle() {
  set({F::Idle}, {F::AltFire, F::Fire});
}
void WeaponAnimationController::alt_zoom_fire_to_idle() {
  set({F::ZoomIdle}, {F::AltZoomFire});
}
void WeaponAnimationController::reload_to_idle() {
  set({F::Idle}, {F::Reload});
}
// The round-by-round reload passes through Reload, ReloadLoop, EndReload and Idle. This callback
// enters the loop, add_shotgun_ammo() leaves it at a full magazine, and end_reload_to_idle()
// closes it.
void WeaponAnimationController::play_reload_loop() {
  set({F::ReloadLoop}, {F::Reload});
}
void WeaponAnimationController::end_reload_to_idle() {
  set({F::Idle}, {F::EndReload});
}
// Full weight on layer 1 lets the alternate mode's poses take effect;
// alt_from_change_layer_weight() sets it back to 0.
void WeaponAnimationController::alt_to_change_layer_weight() {
  if (Animator* a = animator.get()) a->set_layer_weight(1, 1);
  set({F::Idle}, {F::AlternateTo});
}
void WeaponAnimationController::alt_from_change_layer_weight() {
  if (Animator* a = animator.get()) a->set_layer_weight(1, 0);
  set({F::Idle}, {F::AlternateFrom});
}
void WeaponAnimationController::show_collimator() {
  shown(collimator, true);
}
void WeaponAnimationController::hide_collimator() {
  shown(collimator, false);
}

// Changes flags alone. The object stays active and update() goes on until the animation calls
// deactivation().
void WeaponAnimationController::put_away() {
  set({F::PutAway}, {F::Idle, F::Select, F::Fire, F::AltFire});
}

// Counts at the callback, not at the press: one that arrives after the trigger is let go takes no
// round. The test on clip_ keeps the count from going below zero.
void WeaponAnimationController::single_fire_ammo_counter() {
  if (trigger_.held() && clip_ > 0) clip_ -= 1;
}

void WeaponAnimationController::auto_fire_ammo_counter() {
  if (!trigger_.held() || clip_ < 1) return;
  // With kCounterSpeed at 2 the first callback takes the counter to 1 and the second to 0, which
  // costs a round: four callbacks bring 30 rounds to 28. The counter keeps its place between
  // bursts. The compare with 0 needs kCounterSpeed to be a positive whole number.
  counter_speed_ -= 1;
  if (counter_speed_ == 0) {
    clip_ -= 1;
    counter_speed_ = kCounterSpeed;
  }
}

void WeaponAnimationController::add_shotgun_ammo() {
  clip_ += 1;
  if (clip_ == ammo_quantity) set({F::EndReload}, {F::ReloadLoop});
}

void WeaponAnimationController::add_ammo() {
  // Whether the reserve can fill the magazine is settled now, and run_timers() moves the rounds
  // after the wait. When the two sums are equal the other branch runs, with the same outcome: 10
  // rounds and 20 in reserve become 30 and 0.
  transfer_fills_ = ammo_quantity < clip_ + ammo_reserve;
  transfer_in_ = kTransferSeconds;
}

// The waits are timers, not routines: the empty-magazine rules ask for the fire sound's stop
// every frame the trigger is held, and a steady frame must not allocate.
void WeaponAnimationController::stop_fire_sound_soon() {
  // A stop already pending is left to run. Restarting it on each call would push it back every
  // frame of a held trigger, and the sound would not stop.
  if (fire_sound_stop_in_ < 0) fire_sound_stop_in_ = kStopFireSoundSeconds;
}

void WeaponAnimationController::run_timers() {
  const float dt = time().delta();
  // A timer counts down from its wait and acts once on reaching zero or less: 0.1 s at 0.04 s a
  // frame acts in the third frame. Setting it to -1 marks it idle, since a value left at exactly 0
  // would act again.
  if (fire_sound_stop_in_ >= 0 && (fire_sound_stop_in_ -= dt) <= 0) {
    fire_sound_stop_in_ = -1;
    if (AudioSource* s = fire_sound.get()) s->stop();
  }
  if (transfer_in_ >= 0 && (transfer_in_ -= dt) <= 0) {
    transfer_in_ = -1;
    // The reserve fills the magazine when it can; otherwise everything left goes in.
    if (transfer_fills_) {
      // For a capacity of 30 with 5 in the magazine, a reserve of 90 gives 25 and keeps 65. A
      // reserve of 20 takes the other branch and leaves 25 in the magazine and none in reserve.
      ammo_reserve -= ammo_quantity - clip_;
      clip_ = ammo_quantity;
    } else {
      clip_ += ammo_reserve;
      ammo_reserve = 0;
    }
  }
}

Routine WeaponAnimationController::alt_to_and_from_delay() {
  co_await wait_seconds(kModeSwitchSeconds);
  set_flag(F::AltToAndFrom, false);
}

// Resets what belongs to the animation, so the weapon comes back in its main mode with no state
// left over. clip_ and ammo_reserve are not touched, so its rounds are kept, but a reload still
// waiting on its timer is dropped and adds nothing. Hiding the object comes last, after the
// parameters are cleared.
void WeaponAnimationController::deactivation() {
  shown(ammo_icon1, true);
  shown(ammo_icon2, false);
  flags_.fill(false);
  fire_sound_stop_in_ = transfer_in_ = -1;  // as routines, they would end with the object
  // The parameters too: shown again, the machine leaves its put-away for the select.
  for (size_t i = 0; i < kWeaponFlagCount; ++i) param(static_cast<WeaponFlag>(i), false);
  switch_to_alt1_ = switch_to_alt2_ = false;
  shown(crosshair, false);
  game_object().set_active(false);
}

CORVANE_REGISTER_COMPONENT(WeaponAnimationController);

}  // namespace corvane::game
