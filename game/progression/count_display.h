#pragma once
// A counter text showing one stored count: coins, med kits, air strikes or rockets.
#include <cstdint>

#include "engine/runtime/registry.h"

namespace corvane {
class Text;
}

namespace corvane::game {

enum class CountKind : int32_t { Coins = 0, Stars = 1, MedKit = 2, AirStrike = 3, Rocket = 4 };
constexpr auto enum_names(CountKind) {
  using enum CountKind;
  return std::to_array<EnumName<CountKind>>({{Coins, "Coins"},
                                             {Stars, "Stars"},
                                             {MedKit, "MedKit"},
                                             {AirStrike, "AirStrike"},
                                             {Rocket, "Rocket"}});
}

class CountDisplay : public Component {
  CORVANE_COMPONENT_AS(CountDisplay, "show_values")
 public:
  static void describe(ComponentDescriber<CountDisplay>& d);

  // Authored: content fields, in registration order.
  // Content name "value_type": "type" names the component itself in scene files.
  CountKind kind = CountKind::Coins;
  Ref<Text> text;

  static inline Ref<CountDisplay> instance;
  // show() on every counter in the scene, after a purchase.
  static void refresh_all(World& world);

  void show();

 protected:
  void awake() override;
  void on_enable() override;
  void start() override;
};

}  // namespace corvane::game
