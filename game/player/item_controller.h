#pragma once
// The mission's consumables: the air strikes and med kits the player carries, mirrored from the
// store, pushed to the HUD, and spent from the HUD's buttons.
#include <cstdint>

#include "engine/runtime/registry.h"
#include "engine/scenes/template.h"
#include "game/core/mission_items.h"

namespace corvane::game {

class MissionHud;

class ItemController : public Component, public MissionItems {
  CORVANE_COMPONENT_AS(ItemController, "store_item_controller")
 public:
  static void describe(ComponentDescriber<ItemController>& d);

  // Authored: content fields, in registration order.
  AssetRef<Template> jet;

  void calculate_variable_values() override;
  void set_gui_values();
  void call_air_strike() override;
  void consume_air_strike();
  void use_med_kit() override;

  // The stored counts, as last read.
  int32_t air_strike_count() const { return air_strike_count_; }
  int32_t med_kit_count() const { return med_kit_count_; }

 protected:
  void awake() override;
  void start() override;

 private:
  Ref<GameObject> player_;
  Ref<MissionHud> gui_;
  int32_t air_strike_count_ = 0;
  int32_t med_kit_count_ = 0;
  int32_t shield_count_ = 0;
};

}  // namespace corvane::game
