#pragma once
// The player's two launcher slots: shows the model of the slot in use, fires it while a finger
// is on the fire button (or F is held), switches slots with G, and tells the HUD whether the aim
// is on an enemy.
#include <cstdint>
#include <vector>

#include "engine/runtime/registry.h"
#include "engine/ui/picture.h"

namespace corvane::game {

class MissionHud;

class LauncherHolder : public Component {
  CORVANE_COMPONENT_AS(LauncherHolder, "WeaponController")
 public:
  static void describe(ComponentDescriber<LauncherHolder>& d);

  // The slot whose launcher shows the crosshair.
  static constexpr int32_t kCrosshairSlot = 1;

  // Authored: content fields, in registration order.
  std::vector<Ref<GameObject>> weapon_models;
  std::vector<Ref<GameObject>> weapon_lists;
  Ref<GameObject> fire_button;    // the object named "fire_btn" when unset
  Ref<GameObject> change_weapon;  // its Image shows the slot's picture
  std::vector<AssetRef<Picture>> change_button_pictures;

  void launch_weapon();
  void launch_weapon_at(int32_t index);
  void finish_delay() { delay_in_start_ = false; }
  void switch_weapon();

  int32_t current_weapon() const { return current_weapon_; }

 protected:
  void start() override;
  void update() override;

 private:
  void show_only_current();

  Ref<MissionHud> hud_;
  int32_t current_weapon_ = 1;
  bool delay_in_start_ = true;
  bool play_anim_ = false;
};

}  // namespace corvane::game
