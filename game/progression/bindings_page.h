#pragma once
// The controls page of the desktop settings: a row per action with its key or mouse button and
// its controller button. Pressing either starts a capture: the next key, mouse button or
// controller button pressed is bound to that action, a clash is refused with the other action
// named, and each change is stored at once. Reset brings back the game's controls. It lives on
// the settings card's "controls" button, which stays active under the page; the page's rows are
// named row_<action> with key_button and pad_button children.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/registry.h"
#include "game/core/control_bindings.h"

namespace corvane::game {

class BindingsPage : public Component {
  CORVANE_COMPONENT_AS(BindingsPage, "BindingsPage")
 public:
  static void describe(ComponentDescriber<BindingsPage>& d);

  // Authored: content fields, in registration order.
  Ref<GameObject> page;
  Ref<GameObject> message;  // a Text: what to press, or why a choice was refused

  void open();
  void back_of_bindings();
  // The row's buttons pass the action's number.
  void capture_key(int32_t action);
  void capture_pad(int32_t action);
  void reset_bindings();

  // The action waiting for a key or button, and which kind.
  std::optional<Action> capturing() const { return capturing_; }
  bool capturing_pad() const { return capturing_pad_; }

 protected:
  void awake() override;
  void update() override;

 private:
  void capture(int32_t action, bool pad);
  void take_capture();
  void finish_desktop(DesktopControl control);
  // `holder` is the action that had the control before.
  void finish(const std::string& refusal, std::optional<Action> holder);
  void refresh_captions();
  // The message in the player's language; "%s" in it becomes `a`.
  void say(std::string_view key, std::string_view fallback, std::string_view a = {});

  std::optional<Action> capturing_;
  bool capturing_pad_ = false;
  int64_t capture_frame_ = -1;
  bool captions_fresh_ = false;
};

}  // namespace corvane::game
