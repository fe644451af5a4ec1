#pragma once
// An on/off row of the desktop settings for one stored choice of the controls: "invert_y" (the
// mouse and the right stick look up when moved down) or "scope_toggle" (a click of the right
// button or the left trigger scopes and the next unscopes, instead of holding). The choice holds
// at once and from the next launch; a phone has no mouse to set, so the row hides itself there.
#include <cstdint>
#include <string>

#include "engine/runtime/registry.h"

namespace corvane::game {

class SettingSwitch : public Component {
  CORVANE_COMPONENT_AS(SettingSwitch, "SettingSwitch")
 public:
  static void describe(ComponentDescriber<SettingSwitch>& d);

  // Authored: content fields, in registration order.
  std::string key;  // "invert_y" or "scope_toggle"
  Ref<GameObject> lit_on;
  Ref<GameObject> lit_off;

  // The row's buttons pass 1 (on) or 0 (off).
  void set_value(int32_t value);
  // The stored choice (off when unset or not 1).
  bool on() const;

 protected:
  void awake() override;
  void update() override;

 private:
  bool known_ = false;
};

}  // namespace corvane::game
