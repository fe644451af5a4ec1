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
#include "game/core/lookups.h"
#include "game/core/names.h"
#include "game/core/templates.h"
#include "game/core/ui_helpers.h"
#include "game/mission/mission_manager.h"
#include "game/progression/weapon_loadout.h"
#include "game/weapons/character_motor.h"
#include "game/weapons/first_person_controller.h"

namespace corvane::game {

namespace {
// Shots pass through this layer.
constexpr int kShotPassLayer = 8;
constexpr float kRayLength = 1000;
constexpr float kRayMaxDistance = 1500;
constexpr float kBodyDamage = 30;
constexpr float kHeadDamage = 130;
constexpr float kEarlyLevelDamage = 150;

bool is_enemy_tag(Name tag) {
  return tag == tags::Enemy || tag == tags::enemy_soldier;
}

// Exactly one live soldier is left: the hit becomes a golden bullet.
bool golden_bullet_wanted(World& world) {
  return world.count_with_tag(tags::enemy_soldier) == 1;
}

// The spinning barrel part: the first "rotate" behaviour in a subtree.
Component* find_spinner(GameObject& node) {
  if (!node.active_in_hierarchy()) return nullptr;
  if (Component* c = node.get_component("rotate")) return c;
  for (GameObject* child : node.children())
    if (Component* c = find_spinner(*child)) return c;
  return nullptr;
}
}  // namespace

void Gun::describe(ComponentDescriber<Gun>& d) {
  d.field<&Gun::is_machine_gun>("is_machine_gun")
      .field<&Gun::muzzle>("muzzle")
      .field<&Gun::muzzle_flashOut>("muzzle_flashOut")
      .field<&Gun::Active>("Active")
      .field<&Gun::Shell>("Shell")
      .field<&Gun::ShellSpawn>("ShellSpawn")
      .field<&Gun::NormalCamera>("NormalCamera")
      .field<&Gun::FireRate>("FireRate")
      .field<&Gun::KickPower>("KickPower")
      .field<&Gun::ZoomFOVLists>("ZoomFOVLists")
      .field<&Gun::CooldownTime>("CooldownTime")
      .field<&Gun::BoltTime>("BoltTime")
      .field<&Gun::HideGunWhileZooming>("HideGunWhileZooming")
      .field<&Gun::SoundGunFire>("SoundGunFire")
      .field<&Gun::SoundBoltEnd>("SoundBoltEnd")
      .field<&Gun::SoundBoltStart>("SoundBoltStart")
      .field<&Gun::SoundReloadStart>("SoundReloadStart")
      .field<&Gun::SoundReloadEnd>("SoundReloadEnd")
      .field<&Gun::MouseSensitive>("MouseSensitive")
      .field<&Gun::SemiAuto>("SemiAuto")
      .field<&Gun::InfinityAmmo>("InfinityAmmo")
      .field<&Gun::Clip>("Clip")
      .field<&Gun::ClipSize>("ClipSize")
      .field<&Gun::AmmoIn>("AmmoIn")
      .field<&Gun::AmmoPack>("AmmoPack")
      .field<&Gun::MouseSensitiveZoom>("MouseSensitiveZoom")
      .field<&Gun::boltout>("boltout")
      .field<&Gun::timefire>("timefire")
      .field<&Gun::gunState>("gunState")
      .field<&Gun::audiosource>("audiosource")
      .field<&Gun::fovTemp>("fovTemp")
      .field<&Gun::cooldowntime>("cooldowntime")
      .field<&Gun::positionTemp>("positionTemp")
      .field<&Gun::ShootPose>("ShootPose")
      .field<&Gun::ReloadPose>("ReloadPose")
      .field<&Gun::BoltPose>("BoltPose")
      .field<&Gun::FPSmotor>("FPSmotor")
      .field<&Gun::zoom_panel>("zoom_panel")
      .field<&Gun::non_zoom_panel>("non_zoom_panel")
      .field<&Gun::screen_width_mid>("screen_width_mid")
      .field<&Gun::screen_height_mid>("screen_height_mid")
      .field<&Gun::bullet_missed>("bullet_missed")
      .field<&Gun::flag_alarmed>("flag_alarmed")
      .field<&Gun::gun_assign_speed>("gun_assign_speed")
      .field<&Gun::rot>("rot")
      .field<&Gun::lerper>("lerper")
      .field<&Gun::golden_bullet_pos>("golden_bullet_pos")
      .field<&Gun::golden_bullet_obj>("golden_bullet_obj")
      .field<&Gun::zoom_slider>("zoom_slider")
      .field<&Gun::zoom_threshold>("zoom_threshold")
      .field<&Gun::clip_size_bullets>("clip_size_bullets")
      .field<&Gun::clip_size_panel>("clip_size_panel")
      .field<&Gun::head_shot_obj>("head_shot_obj")
      .field<&Gun::cross_hair_anim>("cross_hair_anim")
      .field<&Gun::reload_anim>("reload_anim")
      .field<&Gun::cross_hair>("cross_hair")
      .field<&Gun::reloading>("reloading")
      .field<&Gun::shoot_button>("shoot_button")
      .field<&Gun::ingame_music>("ingame_music");
  d.op<&Gun::Shoot>("Shoot")
      .op<&Gun::Zoom>("Zoom")
      .op<&Gun::ZoomDelta>("ZoomDelta")
      .op<&Gun::Reload>("Reload")
      .op<&Gun::SetActive>("SetActive")
      .op<&Gun::bullet_fired>("bullet_fired")
      .op<&Gun::reloading_start_event>("reloading_start_event")
      .op<&Gun::reloding_end_event>("reloding_end_event")
      .op<&Gun::alarm_enemies>("alarm_enemies");
}

Animation* Gun::anim() const {
  return animation_.get();
}

void Gun::awake() {
  rotationTemp = transform().local_rotation();
  positionTemp = transform().local_position();
  bullet_missed = 0;
  animation_ = Ref<Animation>(game_object().get_component<Animation>());
}

void Gun::start() {
  IndexZoom = 0;
  FPSmotor = Ref<FirstPersonController>(game_object().root()->get_component_in_children<FirstPersonController>());
  Zooming = false;
  ui::set_shown(zoom_panel, false);
  if (auto* own = game_object().get_component<AudioSource>()) audiosource = Ref<AudioSource>(own);
  if (Camera* cam = NormalCamera.get()) fovTemp = field_of_view(*cam);
  if (AmmoIn > 1) AmmoIn = 1;
  const WeaponLoadout* data = WeaponLoadout::Instance();
  const int32_t clip_level = data ? data->ist_clip_size : 1;
  if (SemiAuto && InfinityAmmo)
    clip_size_bullets = is_machine_gun ? clip_level * 30 : clip_level * 10 + 10;
  else
    clip_size_bullets = clip_level;
  AmmoIn = Clip = clip_size_bullets;
  const Vec2 screen = screen_size(world());
  screen_width_mid = static_cast<float>(static_cast<int>(screen.x) / 2);
  screen_height_mid = static_cast<float>(static_cast<int>(screen.y) / 2);
  if (is_machine_gun) {
    for (GameObject* child : game_object().children()) {
      if (Component* spinner = find_spinner(*child)) {
        rot = Ref<Component>(spinner);
        break;
      }
    }
    gun_assign_speed = 500;
  }
  if (Component* spinner = rot.get()) rot_speed_ = spinner->type().find_field("speed");
  zoom_threshold = static_cast<float>(data ? data->zoom : 1) * 5 + 15;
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
  AudioSource* source = audiosource.get();
  if (source && clip) source->play_one_shot(clip);
}

void Gun::set_spin(float speed) {
  Component* spinner = rot.get();
  if (!spinner || !rot_speed_ || rot_speed_->kind != FieldKind::Float) return;
  *static_cast<float*>(rot_speed_->address(*spinner)) = speed;
}

void Gun::kick_camera(const Vec3& offset, float stun) {
  FirstPersonController* look = FPSmotor.get();
  if (!look || !Zooming) return;
  look->localCameraRotationOffset = offset;
  look->stunY = stun;
}

void Gun::Shoot() {
  if (!Active) return;
  const float now = static_cast<float>(time().time());
  if (!(now > timefire + FireRate)) return;
  if (muzzle) {
    if (const Transform* out = muzzle_flashOut.get())
      instantiate_template(world(), muzzle, out->position(), transform().rotation());
  }
  if (gunState != 0 || AmmoIn <= 0) return;

  if (FirstPersonController* look = FPSmotor.get()) look->stunY = KickPower;
  play_sound(SoundGunFire);

  std::optional<RaycastHit> hit;
  if (const Camera* cam = main_camera(world())) {
    const Ray ray = camera_ray(*cam, Vec2{screen_width_mid, screen_height_mid});
    hit = raycast(world(), ray.origin, ray.direction * kRayLength, kRayMaxDistance,
                  ~layer_bit(kShotPassLayer));
  } else if (!warned_no_camera_) {
    warned_no_camera_ = true;
    log("main camera is not found: shots hit nothing");
  }
  resolve(hit && hit->game_object ? &*hit : nullptr);

  if (is_machine_gun) {
    set_spin(lerp(0.0f, gun_assign_speed, lerper));
    lerper = move_towards(lerper, 1.0f, time().delta() * 50);
  }

  boltout = false;
  if (Animation* a = anim()) {
    a->stop();
    a->play(ShootPose);
  }
  timefire = cooldowntime = now;

  if (SemiAuto) {
    if (Shell && ShellSpawn) eject_shell();
    if (Clip <= 0) {
      gunState = 3;
    } else {
      AmmoIn = clip_size_bullets;
      bullet_fired();
      Clip -= 1;
    }
  } else {
    gunState = 1;
    AmmoIn -= 1;
  }
  if (Animation* cross = cross_hair_anim.get())
    cross->cross_fade("cross-hairAnimation", 0.1f);
  else
    log("cross_hair_animation_not_assined");
  bullet_fired();
}

void Gun::resolve(const RaycastHit* hit) {
  if (!hit) {
    bullet_missed += 1;
    return;
  }
  GameObject* target = hit->game_object.get();
  float d = kBodyDamage;
  if (target->compare_tag(tags::head)) {
    GameObject* body = hit->root ? hit->root.get() : target->root();
    // Only a living soldier's (or vehicle's) head counts as a headshot.
    if (is_enemy_tag(body->tag())) {
      MissionManager::headshots += 1;
      if (head_shot_obj) {
        ui::set_shown(head_shot_obj, true);
        send_to_tagged(world(), tags::interactive_sound, "play_head_shot"_n);
      } else {
        log("head shot blip is missing");
      }
    }
    target = body;
    d = kHeadDamage;
  }
  const Name tag = target->tag();
  if (tag == tags::blocker) {
    bullet_missed += 1;
    return;
  }
  if (is_enemy_tag(tag) && golden_bullet_wanted(world()) &&
      start_golden_bullet(*target, hit->point))
    return;
  if (tag == tags::explosion_barrel) {
    world().send(*target, "explode_barrel"_n);
    return;
  }
  if (is_enemy_tag(tag)) {
    const float damage = MissionManager::level_no < 2 ? kEarlyLevelDamage : d;
    world().send(*target, "damage_is"_n, Value(damage));
    if (!flag_alarmed) {
      flag_alarmed = true;
      alarm_enemies();
    }
    return;
  }
  bullet_missed += 1;
  if (GameObject* voice = world().find_with_tag(tags::interactive_sound)) {
    if (bullet_missed == 1 || Random::range(0, 2) == 0)
      world().send(*voice, "play_dont_waste_bulet"_n);
  }
}

// False when the kill-cam cannot be made; the caller then resolves a normal hit.
bool Gun::start_golden_bullet(GameObject& target, const Vec3& point) {
  if (!golden_bullet_obj) return false;
  const Transform* at = golden_bullet_pos.get();
  const Vec3 position = at ? at->position() : transform().position();
  Ref<GameObject> aim(&target);
  std::vector<GameObject*> soldiers;
  world().find_all_with_tag(tags::enemy_soldier, soldiers);
  for (GameObject* soldier : soldiers) world().send(*soldier, "golden_shot_stop_navmesh_agent"_n);
  GameObject* bullet = instantiate_template(world(), golden_bullet_obj, position, Quat::identity());
  if (!bullet) return false;
  if (!bullet->destroyed()) world().send(*bullet, "set_final_target"_n, Value(point));
  if (!bullet->destroyed()) world().send(*bullet, "set_final_gb"_n, Value(aim));
  return true;
}

void Gun::eject_shell() {
  const Transform* spawn = ShellSpawn.get();
  if (!Shell || !spawn) return;
  GameObject* shell = instantiate_template(world(), Shell, spawn->position(), spawn->rotation());
  if (!shell) return;
  if (auto* body = shell->get_component<Rigidbody>()) {
    body->add_force(spawn->right() * 2);
    const Quat spin = Quat::euler(Random::range(0.0f, 360.0f), Random::range(0.0f, 360.0f),
                                  Random::range(0.0f, 360.0f));
    body->add_torque(spin.euler_angles() * 10);
  }
  world().destroy(*shell, 5);
}

void Gun::Zoom() {
  Zooming = !Zooming;
  ui::set_shown(zoom_panel, false);
  ui::set_shown(non_zoom_panel, true);
}

void Gun::ZoomDelta(int32_t plus) {
  if (!Active) return;
  const int32_t steps = static_cast<int32_t>(ZoomFOVLists.size());
  if (plus > 0) {
    if (IndexZoom < steps - 1) IndexZoom += 1;
  } else if (IndexZoom > 0) {
    IndexZoom -= 1;
  }
}

void Gun::Reload() {
  if (gunState == 0) gunState = 3;
}

void Gun::SetActive(bool active) {
  Active = active;
  game_object().set_active(active);
  Zooming = false;
  ui::set_shown(zoom_panel, false);
  IndexZoom = 0;
  if (Camera* cam = NormalCamera.get()) set_field_of_view(*cam, fovTemp);
}

void Gun::bullet_fired() {
  if (GameObject* panel = clip_size_panel.get())
    world().send(*panel, "set_bullet_active"_n, Value(AmmoIn));
}

void Gun::reloading_start_event() {
  ui::set_shown(reloading, true);
  ui::set_shown(cross_hair, false);
  ui::set_shown(shoot_button, false);
  if (Animation* icon = reload_anim.get()) icon->cross_fade("reload_icon");
}

void Gun::reloding_end_event() {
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

void Gun::step_state(float now) {
  Animation* a = anim();
  switch (gunState) {
    case 0:
      if (AmmoIn > 0) break;
      if (Clip <= 0) {
        gunState = 3;
        break;
      }
      default_clip_ = BoltPose;
      a->cross_fade(BoltPose, 0.5f);
      gunState = 2;
      kick_camera(Vec3{0, 0, 20}, 0.2f);
      play_sound(SoundBoltStart);
      Clip -= 1;
      break;
    case 1:
      if (now >= cooldowntime + CooldownTime) gunState = 0;
      break;
    case 2: {
      const float t = a->normalized_time(BoltPose);
      // A finished once-clip would start over on play(); past the end there is nothing to play.
      if (t < 0.9f) a->play(default_clip_);
      if (t > BoltTime && !boltout) {
        eject_shell();
        boltout = true;
        kick_camera(Vec3{0, 0, -5}, 0.1f);
      }
      if (t > 0.9f) {
        gunState = 0;
        AmmoIn = clip_size_bullets;
        bullet_fired();
        play_sound(SoundBoltEnd);
      }
      break;
    }
    case 3:
      if (has_clip(ReloadPose) && AmmoPack > 0) {
        default_clip_ = ReloadPose;
        a->cross_fade(ReloadPose, 0.5f);
        gunState = 4;
        Zooming = false;
        reloading_start_event();
        play_sound(SoundReloadStart);
      }
      break;
    case 4:
      if (a->normalized_time(ReloadPose) > 0.9f) {
        gunState = 0;
        reloding_end_event();
        if (InfinityAmmo) {
          Clip = ClipSize;
        } else {
          Clip = AmmoPack < ClipSize ? AmmoPack : ClipSize;
          AmmoPack = AmmoPack < ClipSize ? 0 : AmmoPack - ClipSize;
        }
        if (Clip > 0) play_sound(SoundReloadEnd);
      }
      break;
    default:
      break;
  }
}

void Gun::update() {
  FirstPersonController* look = FPSmotor.get();
  Camera* cam = NormalCamera.get();
  if (HideGunWhileZooming && look && cam && camera_enabled(*cam)) look->HideGun(!Zooming);
  if (!anim() || !Active) return;
  const float dt = time().delta();
  if (is_machine_gun) {
    set_spin(500 * lerper);
    lerper = Input::get_key(Key::F) ? move_towards(lerper, 1.0f, dt * 50)
                                    : move_towards(lerper, 0.0f, dt);
  }
  step_state(static_cast<float>(time().time()));
  if (look) {
    look->sensitivityXMult = look->sensitivityYMult = Zooming ? MouseSensitiveZoom : MouseSensitive;
    look->Noise = Zooming;
  }
  if (cam) {
    float fov = field_of_view(*cam);
    if (!Zooming) {
      fov += (fovTemp - fov) / 10;
    } else if (!ZoomFOVLists.empty()) {
      const Slider* slider = zoom_slider.get();
      fov = 40 - (slider ? slider->value : 0.0f) * zoom_threshold;
    }
    set_field_of_view(*cam, fov);
  }
  if (AudioSource* source = audiosource.get()) {
    const float scale = time().time_scale();
    source->pitch = scale < 0.5f ? 0.5f : scale;
  }
}

void Gun::fixed_update() {
  FirstPersonController* look = FPSmotor.get();
  if (!look || !Active) return;
  const float s = clamp(look->body_speed() * 0.5f, 0.0f, 10.0f);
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
  const Vec3 target =
      positionTemp + Vec3{b * 0.2f * std::sin(a * t * 5), b * 0.3f * std::cos(a * t * 10), 0};
  transform().set_local_position(lerp(transform().local_position(), target, dt * 4));
  const Vec3 sway = rotationTemp.euler_angles() +
                    Vec3{look->rotationDif.x, look->rotationDif.y, look->direction.x * 7};
  transform().set_local_rotation(slerp(transform().local_rotation(), Quat::euler(sway), dt * 3));
}

CORVANE_REGISTER_COMPONENT(Gun);

}  // namespace corvane::game
