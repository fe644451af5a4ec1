#pragma once
// One upgrade row: one stat of one weapon, its level markers and bar, and the buy and
// free-by-video buttons for the next level.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/registry.h"

namespace corvane {
class Image;
class Text;
}  // namespace corvane

namespace corvane::game {

class UpgradeRow : public Component {
  CORVANE_COMPONENT_AS(UpgradeRow, "inventory")
 public:
  static void describe(ComponentDescriber<UpgradeRow>& d);

  // Authored: content fields, in registration order.
  // "damage", "clipsize" or "stability".
  std::string inventory_name;
  int32_t weapon_number = 1;
  int32_t initial_value = 1;
  int32_t final_value = 3;
  // Entry k is the price of reaching level k.
  std::vector<int32_t> upgrade_prices;
  std::vector<Ref<GameObject>> blips;
  Ref<Image> bar_image;
  Ref<Text> upgrade_price_text;
  Ref<GameObject> upgrade_btn;
  Ref<GameObject> free_up;
  Ref<GameObject> prices_text;
  Ref<GameObject> upgraded_text;
  Ref<GameObject> not_enough_coinobj;

  void upgrade_pressed();
  void free_upgrade();
  void refresh();
  int32_t level() const;

 protected:
  void awake() override;
  void on_enable() override;

 private:
  void fill_bar(int32_t level);
  void light_blips(int32_t level);
  std::string price_of(int32_t level) const;

  // The stored key of this stat of this weapon, and the level the next purchase sets.
  std::string weapon_name_;
  int32_t next_invent_no_ = 1;
  // The video button a free upgrade hid, shown again when the panel next opens.
  Ref<GameObject> spent_video_button_;
};

}  // namespace corvane::game
