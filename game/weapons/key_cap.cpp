#include "game/weapons/key_cap.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"

namespace corvane::game {

std::string key_cap_text(DesktopControl c) {
  static constexpr const char* kMouse[] = {"LMB", "RMB", "MMB", "M4", "M5"};
  if (c.kind == DesktopControl::Kind::Mouse)
    return c.code >= 0 && c.code < 5 ? kMouse[c.code] : "?";
  if (c.kind == DesktopControl::Kind::None) return "-";
  switch (static_cast<Key>(c.code)) {
    case Key::Escape:
      return "Esc";
    case Key::Return:
      return "Enter";
    case Key::LeftShift:
      return "Shift";
    case Key::LeftAlt:
      return "Alt";
    case Key::Delete:
      return "Del";
    case Key::Plus:
      return "+";
    case Key::Minus:
      return "-";
    default:
      return std::string(key_name(static_cast<Key>(c.code)));
  }
}

void KeyCap::describe(ComponentDescriber<KeyCap>& d) {
  d.field<&KeyCap::action>("action");
}

void KeyCap::awake() {
  if (AppServices::on_android()) game_object().set_active(false);
  for (int i = 0; i < kActionCount; ++i)
    if (action_name(static_cast<Action>(i)) == action) action_ = static_cast<Action>(i);
  if (!action.empty() && !action_)
    log("key_cap on " + game_object().name() + ": unknown action \"" + action +
        "\"; its label stays as authored");
}

// Left out of the picture rather than deactivated: the cap stays laid out, and this keeps
// running to bring it back at the next key or click. The label is written only on a change.
void KeyCap::update() {
  if (action_) {
    const DesktopControl bound = process_state().bindings.desktop(*action_);
    if (labelled_ != bound) {
      labelled_ = bound;
      const std::string caption = key_cap_text(bound);
      if (GameObject* label = game_object().find_child("label"))
        if (auto* text = label->get_component<Text>()) text->set_text(caption);
      // Wide enough for a longer name ("MMB", "Enter"); never narrower than authored.
      if (auto* rect = game_object().get_component<RectTransform>()) {
        if (authored_width_ < 0) authored_width_ = rect->size_delta.x;
        const float fit = 16.0f + 12.0f * static_cast<float>(caption.size());
        rect->size_delta.x = std::max(authored_width_, fit);
      }
    }
  }
  const bool show = !Input::last_input_touch();
  if (show == shown_) return;
  shown_ = show;
  if (UiSystem* ui = world().find_system<UiSystem>()) ui->set_painted(game_object(), show);
}

CORVANE_REGISTER_COMPONENT(KeyCap);

}  // namespace corvane::game
