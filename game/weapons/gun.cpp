/*
 * Turns fire, zoom and reload requests into shots, ammo counts, effects and view changes. shoot()
 * casts a ray from the screen centre, draws the effects and hands the hit to resolve(), which
 * chooses between golden bullet, barrel, damage and miss. update() drives step_state(), where
 * cooling, bolt cycling and reloading advance, then writes sensitivity, field of view and sound
 * pitch, while fixed_update() sways the model. The zoom flag lives in mission_state(), outside the
 * gun, so update() compares it with what the panels last showed. start() has to run before the
 * clip counts and the view controller can be used.
 */
#include "game/weapons/gun.h"

#include <cmath>

#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_state.h"
#include "game/core/lookups.h"
#include "game/core/names.h"
#include "game/core/templates.h"
#include "game/core/ui_helpers.h"
#include "game/misc/spinner.h"
#include "game/mission/mission_manager.h"
#include "game/progression/weapon_loadout.h"
#include "game/weapons/character_motor.h"
#include "game/weapons/effect_burst.h"
#include "game/weapons/effect_pool.h"
#include "game/weapons/first_person_controller.h"
#include "game/weapons/golden_bullet_manager.h"

namespace corvane::game {

namespace {
// Shots pass through this layer.
constexpr int kShotPassLayer = 8;
constexpr float kRayLength = 1000;
constexpr float kRayMaxDistance = 1500;
constexpr float kBodyDamage = 30;
constexpr float kHeadDamage = 130;
// Replaces both the body and the head value while level_no is below 2.
constexpr float kEarlyLevelDamage = 150;

bool is_enemy_tag(Name tag) {
  return tag == tags::Enemy || tag == tags::enemy_soldier;
}

// A hit on the last living soldier becomes a golden bullet; a vehicle or a bird never does.
bool golden_bullet_wanted(World& world, const GameObject& target,
                          std::vector<GameObject*>& scratch) {
  if (target.tag() != tags::enemy_soldier || !is_soldier(target)) return false;
  if (GoldenBulletManager* manager = GoldenBulletManager::instance())
    return manager->should_golden_bullet();
  // Without a manager the count is made here, under the fixed enemy_soldier tag instead of the
  // manager's configurable one.
  return count_soldiers(world, tags::enemy_soldier, scratch) == 1;
}
// Where a tracer ends when the ray hits nothing, in units along the ray.
constexpr float kTracerMissLength = 120;

// The spinning barrel part: the first spinner in a subtree.
Spinner* find_spinner(GameObject& node) {
  // An inactive node rules out everything below it, so a spinner under a switched-off part is
  // never chosen.
  if (!node.active_in_hierarchy()) return nullptr;
  if (Spinner* s = node.get_component<Spinner>()) return s;
  for (GameObject* child : node.children())
    if (Spinner* s = find_spinner(*child)) return s;
  return nullptr;
}
}  // namespace

// The quoted names differ from the members in places: FireRate fills fire_interval, which is a gap
// in seconds, and muzzle_flashOut fills muzzle_point. reloding_end_event is registered with that
// spelling, so a call by name has to use it.
void Gun::describe(ComponentDescriber<Gun>& d) {
  d.field<&Gun::is_machine_gun>("is_machine_gun")
      .field<&Gun::muzzle>("muzzle")
      .field<&Gun::muzzle_point>("muzzle_flashOut")
      .field<&Gun::barrel>("barrel")
      .field<&Gun::barrel_tip>("barrel_tip")
      .field<&Gun::active>("Active")
      .field<&Gun::shell_template>("Shell")
      .field<&Gun::shell_spawn>("ShellSpawn")
      .field<&Gun::normal_camera>("NormalCamera")
      .field<&Gun::fire_interval>("FireRate")
      .field<&Gun::kick_power>("KickPower")
      .field<&Gun::zoom_fovs>("ZoomFOVLists")
      .field<&Gun::cooldown_seconds>("CooldownTime")
      .field<&Gun::bolt_seconds>("BoltTime")
      .field<&Gun::hide_gun_while_zooming>("HideGunWhileZooming")
      .field<&Gun::fire_sound>("SoundGunFire")
      .field<&Gun::bolt_end_sound>("SoundBoltEnd")
      .field<&Gun::bolt_start_sound>("SoundBoltStart")
      .field<&Gun::reload_start_sound>("SoundReloadStart")
      .field<&Gun::reload_end_sound>("SoundReloadEnd")
      .field<&Gun::empty_sound>("SoundEmpty")
      .field<&Gun::zoom_sound>("SoundZoom")
      .field<&Gun::select_sound>("SoundSelect")
      .field<&Gun::headshot_sound>("SoundHeadshot")
      .field<&Gun::look_sensitivity>("MouseSensitive")
      .field<&Gun::semi_auto>("SemiAuto")
      .field<&Gun::infinite_ammo>("InfinityAmmo")
      .field<&Gun::clip_size>("ClipSize")
      .field<&Gun::ammo_pack>("AmmoPack")
      .field<&Gun::zoomed_look_sensitivity>("MouseSensitiveZoom")
      .field<&Gun::shoot_clip>("ShootPose")
      .field<&Gun::reload_clip>("ReloadPose")
      .field<&Gun::bolt_clip>("BoltPose")
      .field<&Gun::zoom_panel>("zoom_panel")
      .field<&Gun::non_zoom_panel>("non_zoom_panel")
      .field<&Gun::golden_bullet_pos>("golden_bullet_pos")
      .field<&Gun::golden_bullet_template>("golden_bullet_obj")
      .field<&Gun::tracer>("tracer")
      .field<&Gun::impact_effect>("impact_effect")
      .field<&Gun::impact_wall_effect>("impact_wall_effect")
      .field<&Gun::impact_metal_effect>("impact_metal_effect")
      .field<&Gun::zoom_slider>("zoom_slider")
      .field<&Gun::clip_size_panel>("clip_size_panel")
      .field<&Gun::head_shot_obj>("head_shot_obj")
      .field<&Gun::cross_hair_anim>("cross_hair_anim")
      .field<&Gun::reload_anim>("reload_anim")
      .field<&Gun::cross_hair>("cross_hair")
      .field<&Gun::reloading>("reloading")
      .field<&Gun::shoot_button>("shoot_button")
      .field<&Gun::ingame_music>("ingame_music");
  d.op<&Gun::shoot>("Shoot")
      .op<&Gun::zoom>("Zoom")
      .op<&Gun::zoom_step>("ZoomDelta")
      .op<&Gun::reload>("Reload")
      .op<&Gun::set_gun_active>("SetActive")
      .op<&Gun::bullet_fired>("bullet_fired")
      .op<&Gun::reloading_start_event>("reloading_start_event")
      .op<&Gun::reloading_end_event>("reloding_end_event")
      .op<&Gun::alarm_enemies>("alarm_enemies");
}

Animation* Gun::anim() const {
  return animation_.get();
}

void Gun::awake() {
  // The rest pose is taken before fixed_update() starts to move the gun, since the sway is
  // computed around it.
  rest_rotation_ = transform().local_rotation();
  rest_position_ = transform().local_position();
  shots_missed_ = 0;
  animation_ = Ref<Animation>(game_object().get_component<Animation>());
}

void Gun::start() {
  mission_state().zoom_index = 0;
  // Searched from the root, so the controller may sit anywhere in the holder's hierarchy. Without
  // one, recoil, sway and sensitivity are skipped.
  view_controller_ = Ref<FirstPersonController>(
      game_object().root()->get_component_in_children<FirstPersonController>());
  mission_state().zooming = false;
  ui::set_shown(zoom_panel, false);
  if (auto* own = game_object().get_component<AudioSource>()) audio_source_ = Ref<AudioSource>(own);
  // The unzoomed field of view, to which update() eases back and which set_gun_active() restores
  // at once.
  if (Camera* cam = normal_camera.get()) base_fov_ = cam->field_of_view;
  if (chambered_rounds_ > 1) chambered_rounds_ = 1;
  const WeaponLoadout* data = WeaponLoadout::instance();
  const int32_t clip_level = data ? data->clip_size_level() : 1;
  // At clip level 2 a machine gun gets 60, another magazine gun 30 and a bolt gun 2. Without a
  // loadout the level is 1, which gives 30, 20 and 1.
  if (semi_auto && infinite_ammo)
    clip_size_bullets_ = is_machine_gun ? clip_level * 30 : clip_level * 10 + 10;
  else
    clip_size_bullets_ = clip_level;
  chambered_rounds_ = rounds_in_clip_ = clip_size_bullets_;
  const Vec2 screen = UiSystem::screen_size_of(world());
  screen_width_mid_ = static_cast<float>(static_cast<int>(screen.x) / 2);
  screen_height_mid_ = static_cast<float>(static_cast<int>(screen.y) / 2);
  if (is_machine_gun) {
    for (GameObject* child : game_object().children()) {
      if (Spinner* spinner = find_spinner(*child)) {
        spinning_barrel_ = Ref<Spinner>(spinner);
        break;
      }
    }
    gun_assign_speed_ = 500;
  }
  // Degrees taken off the zoomed view at a slider value of 1: level 1 gives 20 and level 3 gives
  // 30.
  zoom_threshold_ = static_cast<float>(data ? data->zoom_level() : 1) * 5 + 15;
}

bool Gun::has_clip(const std::string& name) const {
  const Animation* a = anim();
  if (!a) return false;
  if (a->clip && a->clip->name == name) return true;
  for (const auto& c : a->clips)
    if (c && c->name == name) return true;
  return false;
}

void Gun::play_sound(const AssetRef<AudioClip>& clip) {
  // A gun switched to before its first frame has not taken its source yet.
  if (!audio_source_ && clip)
    if (auto* own = game_object().get_component<AudioSource>())
      audio_source_ = Ref<AudioSource>(own);
  AudioSource* source = audio_source_.get();
  if (source && clip) source->play_one_shot(clip);
}

void Gun::set_spin(float speed) {
  if (Spinner* spinner = spinning_barrel_.get()) spinner->speed = speed;
}

// Kicks only while zoomed; the recoil of a shot does not pass through here, because shoot() calls
// stun() on the controller directly.
void Gun::kick_camera(const Vec3& offset, float stun) {
  FirstPersonController* look = view_controller_.get();
  if (!look || !mission_state().zooming) return;
  look->force_camera_rotation(offset);
  look->stun(stun);
}

void Gun::shoot() {
  if (!active) return;
  const float now = static_cast<float>(time().time());
  // Only a shot that goes off moves last_fire_time_, so pulling the trigger on an empty gun does
  // not restart the interval.
  if (!(now > last_fire_time_ + fire_interval)) return;
  if (muzzle) {
    if (const Transform* out = muzzle_point.get())
      pin_to_barrel(show_effect(muzzle, muzzle_pool_, out->position(), transform().rotation()));
  }
  if (state_ != GunState::Ready || chambered_rounds_ <= 0) {
    // The empty click sounds once until the next real shot clears the mark. A gun that is cooling
    // down or cycling its bolt refuses silently.
    if ((state_ == GunState::NeedsReload || state_ == GunState::Reloading) && !empty_clicked_) {
      empty_clicked_ = true;
      play_sound(empty_sound);
    }
    return;
  }
  empty_clicked_ = false;

  if (FirstPersonController* look = view_controller_.get()) look->stun(kick_power);
  play_sound(fire_sound);

  std::optional<RaycastHit> hit;
  if (const Camera* cam = Camera::main(world())) {
    const Ray ray = cam->screen_point_to_ray(Vec2{screen_width_mid_, screen_height_mid_});
    hit = raycast(world(), ray.origin, ray.direction * kRayLength, kRayMaxDistance,
                  ~layer_bit(kShotPassLayer));
    // Drawn before resolve(), because the effects read the tags of the hit object and its body,
    // and the messages sent by resolve() may change or remove them.
    show_shot_effects(ray, hit && hit->game_object ? &*hit : nullptr);
  } else if (!warned_no_camera_) {
    warned_no_camera_ = true;
    log("main camera is not found: shots hit nothing");
  }
  resolve(hit && hit->game_object ? &*hit : nullptr);

  if (is_machine_gun) {
    set_spin(lerp(0.0f, gun_assign_speed_, spin_up_));
    spin_up_ = move_towards(spin_up_, 1.0f, time().delta() * 50);
  }

  // Lets the next bolt cycle throw one shell again.
  bolt_out_ = false;
  if (Animation* a = anim()) {
    a->stop();
    a->play(shoot_clip);
  }
  last_fire_time_ = cooldown_start_time_ = now;

  // A magazine gun stays Ready and counts in rounds_in_clip_, with the chamber topped up after
  // each shot so that the bolt never cycles. The shot fired at a count of 0 still goes off and
  // then asks for a reload, so a count of 20 allows 21 shots.
  if (semi_auto) {
    if (shell_template && shell_spawn) eject_shell();
    if (rounds_in_clip_ <= 0) {
      state_ = GunState::NeedsReload;
    } else {
      chambered_rounds_ = clip_size_bullets_;
      bullet_fired();
      rounds_in_clip_ -= 1;
    }
  } else {
    // A bolt gun spends the chamber instead. step_state() returns it to Ready after the cooldown,
    // and cycles the bolt once the chamber is empty.
    state_ = GunState::CoolingDown;
    chambered_rounds_ -= 1;
  }
  if (Animation* cross = cross_hair_anim.get())
    cross->cross_fade("cross-hairAnimation", 0.1f);
  else
    log("cross_hair_animation_not_assined");
  bullet_fired();
}

// From the scene's pool of that effect when there is one (looked up once), else made afresh;
// either way the effect clears itself.
GameObject* Gun::show_effect(const AssetRef<Template>& effect, Ref<EffectPool>& pool,
                             const Vec3& at, const Quat& rotation) {
  if (!effect) return nullptr;
  if (!pool) pool = Ref<EffectPool>(EffectPool::find(world(), effect));
  if (EffectPool* p = pool.get()) return p->show(at, rotation);
  return instantiate_template(world(), effect, at, rotation);
}

// The muzzle point rides with the gun, not with its animated model, so the drawing of a shot's
// effects is moved onto the barrel as the model shows it; where the effect stands is unchanged.
void Gun::pin_to_barrel(GameObject* effect) const {
  GameObject* part = barrel.object().get();
  // Callers pass the result of a show call straight in, so a null effect has to be accepted.
  if (!effect || !part) return;
  if (auto* burst = effect->get_component<EffectBurst>()) burst->follow(*part, barrel_tip);
}

void Gun::show_shot_effects(const Ray& ray, const RaycastHit* hit) {
  const Transform* out = muzzle_point.get();
  const Vec3 end = hit ? hit->point : ray.origin + ray.direction * kTracerMissLength;
  // Unlike show_effect(), a tracer has no fallback to a fresh instance: without a pool for it none
  // is drawn.
  if (tracer && out) {
    if (!tracer_pool_) tracer_pool_ = Ref<EffectPool>(EffectPool::find(world(), tracer));
    if (EffectPool* p = tracer_pool_.get()) pin_to_barrel(p->show_between(out->position(), end));
  }
  // impact_effect also gates the metal and wall effects, so a gun without it shows no impact at
  // all.
  if (!hit || !impact_effect) return;
  const GameObject* target = hit->game_object.get();
  const GameObject* body = hit->root ? hit->root.get() : target;
  const bool vehicle = target->tag() == tags::Enemy || (body && body->tag() == tags::Enemy);
  if (vehicle && impact_metal_effect) {
    show_effect(impact_metal_effect, impact_metal_pool_, hit->point, Quat::identity());
    return;
  }
  // Soldiers get no impact effect. A vehicle ends here too when impact_metal_effect is not set.
  if (is_enemy_tag(target->tag()) || (body && is_enemy_tag(body->tag()))) return;
  // Steeper than about 45 degrees counts as a wall.
  if (impact_wall_effect && hit->normal.y < 0.7f) {
    show_effect(impact_wall_effect, impact_wall_pool_, hit->point, Quat::identity());
    return;
  }
  show_effect(impact_effect, impact_pool_, hit->point, Quat::identity());
}

// Settles one shot, and the order matters. A head is first replaced by its body so that the later
// tests see the body's tag; then come blocker, golden bullet, barrel and enemy, and whatever
// remains counts as a wasted shot. The pointer may be null, which is a miss.
void Gun::resolve(const RaycastHit* hit) {
  if (!hit) {
    shots_missed_ += 1;
    return;
  }
  GameObject* target = hit->game_object.get();
  float d = kBodyDamage;
  if (target->compare_tag(tags::head)) {
    GameObject* body = hit->root ? hit->root.get() : target->root();
    // Only a living soldier's (or vehicle's) head counts as a headshot.
    if (is_enemy_tag(body->tag())) {
      mission_state().headshots += 1;
      play_sound(headshot_sound);
      if (head_shot_obj) {
        ui::set_shown(head_shot_obj, true);
        send_to_tagged(world(), tags::interactive_sound, "play_head_shot"_n);
      } else {
        log("head shot blip is missing");
      }
    }
    // Happens for a body without an enemy tag as well: no headshot is counted, and the shot is
    // settled by whatever tag the body has now.
    target = body;
    d = kHeadDamage;
  }
  const Name tag = target->tag();
  if (tag == tags::blocker) {
    shots_missed_ += 1;
    return;
  }
  // Returns before damage_is is sent, since the golden bullet deals its own damage on arrival and
  // the soldier has to live until then.
  if (golden_bullet_wanted(world(), *target, tagged_) && start_golden_bullet(*target, hit->point))
    return;
  if (tag == tags::explosion_barrel) {
    world().send(*target, "explode_barrel"_n);
    return;
  }
  if (is_enemy_tag(tag)) {
    // At level 1 a body hit deals 150; from level 2 on it deals 30, and a head hit 130.
    const float damage = process_state().level_no < 2 ? kEarlyLevelDamage : d;
    world().send(*target, "damage_is"_n, Value(damage));
    // The first damaging hit from this gun raises the alarm; later hits skip the search for
    // soldiers.
    if (!enemies_alarmed_) {
      enemies_alarmed_ = true;
      alarm_enemies();
    }
    return;
  }
  shots_missed_ += 1;
  if (GameObject* voice = world().find_with_tag(tags::interactive_sound)) {
    // Misses into the air or a blocker raise the count without a word, so the certain reminder
    // comes only when this is the first wasted shot. Later ones depend on the draw.
    if (shots_missed_ == 1 || Random::range(0, 2) == 0)
      world().send(*voice, "play_dont_waste_bulet"_n);
  }
}

// False when the kill-cam cannot be made; the caller then resolves a normal hit.
bool Gun::start_golden_bullet(GameObject& target, const Vec3& point) {
  if (!golden_bullet_template) return false;
  const Transform* at = golden_bullet_pos.get();
  const Vec3 position = at ? at->position() : transform().position();
  // Taken as a reference before any message goes out, so a target removed by a handler is not
  // passed on as a dangling pointer.
  Ref<GameObject> aim(&target);
  std::vector<GameObject*> soldiers;
  world().find_all_with_tag(tags::enemy_soldier, soldiers);
  for (GameObject* soldier : soldiers) world().send(*soldier, "golden_shot_stop_navmesh_agent"_n);
  GameObject* bullet =
      instantiate_template(world(), golden_bullet_template, position, Quat::identity());
  if (!bullet) return false;
  // A bullet created while another kill-cam runs destroys itself in awake(), so it may be gone
  // already. The result is still true: that shot is absorbed and deals no normal damage.
  if (!bullet->destroyed()) world().send(*bullet, "set_final_target"_n, Value(point));
  if (!bullet->destroyed()) world().send(*bullet, "set_final_gb"_n, Value(aim));
  return true;
}

void Gun::eject_shell() {
  const Transform* spawn = shell_spawn.get();
  if (!shell_template || !spawn) return;
  GameObject* shell =
      instantiate_template(world(), shell_template, spawn->position(), spawn->rotation());
  if (!shell) return;
  // A shell without a Rigidbody simply stays where it appeared until the timed destroy removes it.
  if (auto* body = shell->get_component<Rigidbody>()) {
    body->add_force(spawn->right() * 2);
    const Quat spin = Quat::euler(Random::range(0.0f, 360.0f), Random::range(0.0f, 360.0f),
                                  Random::range(0.0f, 360.0f));
    body->add_torque(spin.euler_angles() * 10);
  }
  world().destroy(*shell, 5);
}

// The scope panel (slider and step buttons) shows while zoomed and the crosshair panel while
// not, so the zoom the slider sets can be reached.
void Gun::zoom() {
  mission_state().zooming = !mission_state().zooming;
  play_sound(zoom_sound);
  show_zoom_panels();
}

void Gun::show_zoom_panels() {
  // Remembers what the panels show, so update() notices when something other than zoom() changes
  // the flag, such as a reload.
  panels_zoomed_ = mission_state().zooming;
  ui::set_shown(zoom_panel, panels_zoomed_);
  ui::set_shown(non_zoom_panel, !panels_zoomed_);
}

void Gun::zoom_step(int32_t plus) {
  if (!active) return;
  const int32_t steps = static_cast<int32_t>(zoom_fovs.size());
  // The index stays between 0 and the last entry: with three entries it stops at 2, and with an
  // empty list it cannot rise. A step of 0 counts as a step down.
  if (plus > 0) {
    if (mission_state().zoom_index < steps - 1) mission_state().zoom_index += 1;
  } else if (mission_state().zoom_index > 0) {
    mission_state().zoom_index -= 1;
  }
}

void Gun::reload() {
  // Only a Ready gun accepts the request, so a cooldown or a bolt cycle is not cut short. The
  // reload itself begins in step_state().
  if (state_ == GunState::Ready) state_ = GunState::NeedsReload;
}

void Gun::set_gun_active(bool on) {
  // A reload cut short by a switch starts over when the gun comes back: the select clip stops
  // the reload clip it waits on. The HUD's fire control is shared, so it comes back now.
  if (!on && state_ == GunState::Reloading) {
    state_ = GunState::NeedsReload;
    reloading_end_event();
  }
  active = on;
  game_object().set_active(on);
  mission_state().zooming = false;
  ui::set_shown(zoom_panel, false);
  // A gun taken in hand while the last one was zoomed brings the crosshair panel back.
  if (on) show_zoom_panels();
  // The step and the slider start unzoomed together.
  mission_state().zoom_index = 0;
  if (Slider* slider = zoom_slider.get()) slider->set_value(0);
  // Set at once, because the easing in update() does not run for a gun that has been put away.
  if (Camera* cam = normal_camera.get()) cam->field_of_view = base_fov_;
  // A gun taken in hand is raised into view.
  if (Animation* a = anim(); on && a && has_clip(kSelectClip)) {
    a->stop();
    a->play(kSelectClip);
  }
  if (on) play_sound(select_sound);
}

int32_t Gun::magazine_rounds() const {
  if (state_ == GunState::NeedsReload || state_ == GunState::Reloading) return 0;
  // A semi-automatic gun fires once more after its count reaches 0; a bolt gun chambers
  // clip_size_bullets_ from each round of its clip, the one in the cycling bolt included.
  if (semi_auto) return rounds_in_clip_ + 1;
  const int32_t cycling = state_ == GunState::CyclingBolt ? 1 : 0;
  // With clip_size_bullets_ of 2, a full gun holds 2 + 2 * 2 = 6. After two shots the bolt cycles
  // with one round left in the clip, which gives 0 + (1 + 1) * 2 = 4.
  return chambered_rounds_ + (rounds_in_clip_ + cycling) * clip_size_bullets_;
}

// Also called when the bolt has refilled the chamber, so the panel shows the chambered count after
// either change.
void Gun::bullet_fired() {
  if (GameObject* panel = clip_size_panel.get())
    world().send(*panel, "set_bullet_active"_n, Value(chambered_rounds_));
}

// Every start needs its matching end event, or the fire button stays hidden. The end comes from
// step_state(), or from set_gun_active() when a switch interrupts the reload.
void Gun::reloading_start_event() {
  ui::set_shown(reloading, true);
  ui::set_shown(cross_hair, false);
  ui::set_shown(shoot_button, false);
  if (Animation* icon = reload_anim.get()) icon->cross_fade("reload_icon");
}

void Gun::reloading_end_event() {
  ui::set_shown(shoot_button, true);
  ui::set_shown(reloading, false);
  ui::set_shown(cross_hair, true);
}

void Gun::alarm_enemies() {
  std::vector<GameObject*> soldiers;
  world().find_all_with_tag(tags::enemy_soldier, soldiers);
  for (GameObject* soldier : soldiers) world().send(*soldier, "start_shooting"_n);
  if (GameObject* music = ingame_music.get())
    world().send(*music, "change_music"_n, Value(int32_t{2}));
}

// Advances the gun by at most one state per update. An emptied bolt gun goes from CoolingDown to
// Ready, CyclingBolt and Ready again until its clip is used up, then through NeedsReload and
// Reloading.
void Gun::step_state(float now) {
  Animation* a = anim();
  switch (state_) {
    case GunState::Ready:
      if (chambered_rounds_ > 0) break;
      if (rounds_in_clip_ <= 0) {
        state_ = GunState::NeedsReload;
        break;
      }
      default_clip_ = bolt_clip;
      a->cross_fade(bolt_clip, 0.5f);
      state_ = GunState::CyclingBolt;
      kick_camera(Vec3{0, 0, 20}, 0.2f);
      play_sound(bolt_start_sound);
      // Taken from the clip when the bolt starts to move, not when the round is chambered;
      // magazine_rounds() adds it back in between.
      rounds_in_clip_ -= 1;
      break;
    case GunState::CoolingDown:
      if (now >= cooldown_start_time_ + cooldown_seconds) state_ = GunState::Ready;
      break;
    case GunState::CyclingBolt: {
      const float t = a->normalized_time(bolt_clip);
      // A finished once-clip would start over on play(); past the end there is nothing to play.
      if (t < 0.9f) a->play(default_clip_);
      // Compared with normalized time, so bolt_seconds is a fraction of the clip here: 0.5 throws
      // the shell halfway through. It has to lie below 0.9, or the state may leave before the
      // shell is thrown.
      if (t > bolt_seconds && !bolt_out_) {
        eject_shell();
        bolt_out_ = true;
        kick_camera(Vec3{0, 0, -5}, 0.1f);
      }
      if (t > 0.9f) {
        state_ = GunState::Ready;
        chambered_rounds_ = clip_size_bullets_;
        bullet_fired();
        play_sound(bolt_end_sound);
      }
      break;
    }
    case GunState::NeedsReload:
      // Without the reload clip, or with no ammo_pack left, the gun stays in NeedsReload and
      // cannot fire. A gun with infinite ammo also needs ammo_pack above 0, though it never draws
      // from it.
      if (has_clip(reload_clip) && ammo_pack > 0) {
        default_clip_ = reload_clip;
        a->cross_fade(reload_clip, 0.5f);
        state_ = GunState::Reloading;
        // The panels change in the next update(), which compares the flag before it steps the
        // state.
        mission_state().zooming = false;
        reloading_start_event();
        play_sound(reload_start_sound);
      }
      break;
    case GunState::Reloading:
      if (a->normalized_time(reload_clip) > 0.9f) {
        // The chamber is not filled here: a bolt gun that ran dry becomes Ready with an empty
        // chamber and cycles its bolt on the next step.
        state_ = GunState::Ready;
        reloading_end_event();
        // A magazine gun refills to the clip it started with, so a bought clip upgrade lasts.
        const int32_t refill = semi_auto && infinite_ammo ? clip_size_bullets_ : clip_size;
        if (infinite_ammo) {
          rounds_in_clip_ = refill;
        } else {
          // A pack of 25 with a refill of 10 leaves 10 in the clip and 15 in the pack; a pack of 7
          // gives 7 and 0. Rounds still in the clip are replaced, not added to.
          rounds_in_clip_ = ammo_pack < refill ? ammo_pack : refill;
          ammo_pack = ammo_pack < refill ? 0 : ammo_pack - refill;
        }
        if (rounds_in_clip_ > 0) play_sound(reload_end_sound);
      }
      break;
    default:
      break;
  }
}

void Gun::update() {
  // A reload, a switch or the holder may clear the zoom: the panels follow.
  if (active && panels_zoomed_ != mission_state().zooming) show_zoom_panels();
  FirstPersonController* look = view_controller_.get();
  Camera* cam = normal_camera.get();
  if (hide_gun_while_zooming && look && cam && cam->is_active_and_enabled())
    look->hide_gun(!mission_state().zooming);
  // step_state() uses the animation without a check and relies on this return.
  if (!anim() || !active) return;
  const float dt = time().delta();
  if (is_machine_gun) {
    set_spin(500 * spin_up_);
    // While the key is held the spin reaches full speed in 0.02 s; after release it takes a whole
    // second to run down.
    spin_up_ = Input::get_key(Key::F) ? move_towards(spin_up_, 1.0f, dt * 50)
                                      : move_towards(spin_up_, 0.0f, dt);
  }
  step_state(static_cast<float>(time().time()));
  if (look) {
    look->sensitivity_x_mult = look->sensitivity_y_mult =
        mission_state().zooming ? zoomed_look_sensitivity : look_sensitivity;
    look->noise = mission_state().zooming;
  }
  if (cam) {
    float fov = cam->field_of_view;
    if (!mission_state().zooming) {
      // Closes a tenth of the gap on each update: from 20 towards 60 it goes to 24, then 27.6.
      fov += (base_fov_ - fov) / 10;
    } else if (!zoom_fovs.empty()) {
      const Slider* slider = zoom_slider.get();
      // The slider sets the zoom directly; zoom_fovs only has to be non-empty. With a threshold of
      // 20, a slider at 0.5 gives 30 degrees.
      fov = 40 - (slider ? slider->value : 0.0f) * zoom_threshold_;
    }
    cam->field_of_view = fov;
  }
  if (AudioSource* source = audio_source_.get()) {
    const float scale = time().time_scale();
    // The gun's sounds deepen in slow motion but stop at half pitch, so a time scale of 0.1 still
    // plays at 0.5.
    source->pitch = scale < 0.5f ? 0.5f : scale;
  }
}

void Gun::fixed_update() {
  FirstPersonController* look = view_controller_.get();
  if (!look || !active) return;
  const float s = clamp(look->body_speed() * 0.5f, 0.0f, 10.0f);
  // At rest a is 0, so the sine is 0 and the cosine 1: the gun settles 0.015 above its rest
  // position without bobbing. A body speed of 2 halves to 1 and selects the middle bob, and
  // anything above 4 the strongest.
  float a = 0, b = 0.05f;
  if (s > 2) {
    a = 1.4f;
    b = 0.2f;
  } else if (s >= 1) {
    a = 1;
    b = 0.1f;
  }
  const float dt = time().fixed_delta();
  const float t = static_cast<float>(time().time());
  // The vertical wave runs at twice the rate of the sideways one, so the gun dips twice in each
  // swing from side to side.
  const Vec3 target =
      rest_position_ + Vec3{b * 0.2f * std::sin(a * t * 5), b * 0.3f * std::cos(a * t * 10), 0};
  transform().set_local_position(lerp(transform().local_position(), target, dt * 4));
  // Turning the view tilts the gun by the look's last change, and a full sideways input of 1 rolls
  // it by 7 degrees.
  const Vec3 sway =
      rest_rotation_.euler_angles() +
      Vec3{look->rotation_delta().x, look->rotation_delta().y, look->direction().x * 7};
  transform().set_local_rotation(slerp(transform().local_rotation(), Quat::euler(sway), dt * 3));
}

void Gun::set_view_camera(const Ref<Camera>& camera) {
  Camera* cam = camera.get();
  if (!cam) return;
  normal_camera = camera;
  // The camera's current view becomes the unzoomed value, so it has to be handed over while not
  // zoomed. An empty reference keeps the old camera and value.
  base_fov_ = cam->field_of_view;
}

// Null until start() has found a controller.
FirstPersonController* Gun::view_controller() const {
  return view_controller_.get();
}

CORVANE_REGISTER_COMPONENT(Gun);

}  // namespace corvane::game
