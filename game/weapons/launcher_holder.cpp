/*
 * Drives the launcher slots from one index, current_weapon_, which picks the entry in the models,
 * the launcher objects and the button pictures alike. start() sets it to slot 1 and looks up the
 * HUD, and update() does nothing until that HUD is in Playing mode and allows fire. A frame that
 * passes first tells the HUD whether an enemy is under the screen centre, then turns touches and
 * keys into launch_weapon() or switch_weapon(). The shot itself is left to the Launcher on the
 * selected object.
 */
#include "game/weapons/launcher_holder.h"

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/names.h"
#include "game/mission/mission_hud.h"
#include "game/weapons/launcher.h"

namespace corvane::game {

namespace {
constexpr float kRayLength = 1000;
constexpr float kRayMaxDistance = 1500;
constexpr int kIgnoreRaycastLayer = 2;
constexpr int kSlots = 2;
}  // namespace

void LauncherHolder::describe(ComponentDescriber<LauncherHolder>& d) {
  d.field<&LauncherHolder::weapon_models>("weapon_models")
      .field<&LauncherHolder::weapon_lists>("WeaponLists")
      .field<&LauncherHolder::fire_button>("fire_btn")
      .field<&LauncherHolder::change_weapon>("change_weapon")
      .field<&LauncherHolder::change_button_pictures>("change_btn_texs");
  d.op<&LauncherHolder::launch_weapon>("LaunchWeapon")
      .op<&LauncherHolder::finish_delay>("finish_delay")
      .op<&LauncherHolder::switch_weapon>("switch_weapon");
}

void LauncherHolder::start() {
  if (!fire_button) fire_button = Ref<GameObject>(world().find("fire_btn"));
  current_weapon_ = 1;
  show_only_current();
  play_anim_ = false;
  if (GameObject* gui = world().find_with_tag(tags::ingamegui))
    hud_ = Ref<MissionHud>(gui->get_component<MissionHud>());
  if (MissionHud* gui = hud_.get(); gui && current_weapon_ == kCrosshairSlot)
    gui->show_crosshair(true);
  delay_in_start_ = true;
}

// Compares each position with current_weapon_, so an index outside the list hides every model. A
// null entry is skipped but still takes up its position.
void LauncherHolder::show_only_current() {
  for (size_t i = 0; i < weapon_models.size(); ++i)
    if (GameObject* m = weapon_models[i].get())
      m->set_active(static_cast<int32_t>(i) == current_weapon_);
}

void LauncherHolder::launch_weapon() {
  // launch_weapon_at() stores its index unchecked, so the range is tested here, before the cast to
  // size_t. An index outside the list, an empty slot or an object without a Launcher fires
  // nothing.
  if (current_weapon_ < 0 || current_weapon_ >= static_cast<int32_t>(weapon_lists.size())) return;
  GameObject* slot = weapon_lists[static_cast<size_t>(current_weapon_)].get();
  if (!slot) return;
  if (auto* launcher = slot->get_component<Launcher>()) launcher->shoot();
}

void LauncherHolder::launch_weapon_at(int32_t index) {
  current_weapon_ = index;
  launch_weapon();
}

void LauncherHolder::switch_weapon() {
  if (current_weapon_ >= 0 && current_weapon_ < static_cast<int32_t>(weapon_models.size()))
    if (GameObject* m = weapon_models[static_cast<size_t>(current_weapon_)].get())
      m->set_active(false);
  // Wraps within kSlots: from 1, 1 + 1 = 2 is not below 2 and gives 0; from 0 it gives 1. The
  // lists are still checked by size, since content may fill fewer entries.
  current_weapon_ = current_weapon_ + 1 >= kSlots ? 0 : current_weapon_ + 1;
  if (current_weapon_ < static_cast<int32_t>(weapon_models.size()))
    if (GameObject* m = weapon_models[static_cast<size_t>(current_weapon_)].get())
      m->set_active(true);
  if (GameObject* button = change_weapon.get()) {
    if (current_weapon_ < static_cast<int32_t>(change_button_pictures.size()))
      if (auto* image = button->get_component<Image>())
        image->set_sprite(change_button_pictures[static_cast<size_t>(current_weapon_)]);
  }
  if (MissionHud* gui = hud_.get()) gui->show_crosshair(current_weapon_ == kCrosshairSlot);
}

void LauncherHolder::update() {
  MissionHud* gui = hud_.get();
  if (!gui || gui->mode() != HudMode::Playing || !gui->can_fire()) return;
  if (current_weapon_ == kCrosshairSlot) {
    // Stays false without a camera, a drawn frame or a hit, so the HUD is told "no enemy" instead
    // of keeping an earlier answer.
    bool on_enemy = false;
    const Camera* cam = Camera::main(world());
    const UiSystem* ui = world().find_system<UiSystem>();
    if (cam && !(ui && ui->drawing())) {
      // Only the drawn crosshair reads the answer, so with nothing drawn the ray is left out.
      // The physics still catches up here as the ray would make it, which keeps a headless run
      // playing exactly as one in a window.
      world().system<PhysicsWorld>().sync();
    } else if (cam) {
      const Vec2 screen = UiSystem::screen_size_of(world());
      // The integer division lands on a whole pixel: a width of 1135 gives 567, not 567.5.
      const Vec2 mid{static_cast<float>(static_cast<int>(screen.x) / 2),
                     static_cast<float>(static_cast<int>(screen.y) / 2)};
      const Ray ray = cam->screen_point_to_ray(mid);
      // The mask leaves out layer 2, so an object there neither counts as the aim nor blocks what
      // stands behind it.
      if (auto hit = raycast(world(), ray.origin, ray.direction * kRayLength, kRayMaxDistance,
                             ~layer_bit(kIgnoreRaycastLayer))) {
        if (const Collider* c = hit->collider.get()) {
          const Name tag = c->game_object().tag();
          on_enemy = tag == tags::Enemy || tag == tags::enemy_soldier;
        }
      }
    }
    gui->mark_enemy_in_sight(on_enemy);
  }
  if (Input::touch_count() > 0 && !play_anim_) {
    const GameObject* button = fire_button.get();
    const auto* rect =
        button && button->active_in_hierarchy() ? button->get_component<RectTransform>() : nullptr;
    // An inactive button leaves rect null, so touches over its hidden area fire nothing. Otherwise
    // each touch inside the area makes its own launch_weapon() call.
    if (rect) {
      const UiRect area = rect->screen_rect();
      for (int i = 0; i < Input::touch_count(); ++i)
        if (area.contains(Input::get_touch(i).position)) launch_weapon();
    }
  }
  if (Input::get_key(Key::F)) launch_weapon();
  // G acts once per press, where F repeats while held; a held G would otherwise swap the slots
  // every frame.
  if (Input::get_key_down(Key::G)) switch_weapon();
}

CORVANE_REGISTER_COMPONENT(LauncherHolder);

}  // namespace corvane::game
