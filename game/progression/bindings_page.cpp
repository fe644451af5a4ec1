/*
 * Turns a button press on the page into a changed control. capture() arms capturing_ with an
 * action and a device kind, update() polls for the answer while the page is showing, and finish()
 * ends the capture and then saves the bindings or explains a refusal. The bindings live in
 * process_state(), so this page edits the shared table directly. Captions are redrawn lazily:
 * whatever may change a binding clears captions_fresh_, and the next update() rewrites the rows.
 */
#include "game/progression/bindings_page.h"

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "engine/ui/text.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"
#include "game/core/ui_helpers.h"
#include "game/services/localization_manager.h"

namespace corvane::game {

namespace {

// Gives null for a null root, a path that is not found or an object without a Text, so callers
// need one check.
Text* text_at(GameObject* root, std::string_view path) {
  GameObject* o = root ? root->find_child(path) : nullptr;
  return o ? o->get_component<Text>() : nullptr;
}

// Looks up "binding_label_" plus the action's name, and falls back to the bare name when there is
// no translation.
std::string action_label(Action a) {
  const std::string key = "binding_label_" + std::string(action_name(a));
  return std::string(LocalizationManager::instance().text_or(key, action_name(a)));
}

}  // namespace

void BindingsPage::describe(ComponentDescriber<BindingsPage>& d) {
  d.field<&BindingsPage::page>("page").field<&BindingsPage::message>("message");
  d.op<&BindingsPage::open>("open_bindings")
      .op<&BindingsPage::back_of_bindings>("back_of_bindings")
      .op<&BindingsPage::capture_key>("capture_key")
      .op<&BindingsPage::capture_pad>("capture_pad")
      .op<&BindingsPage::reset_bindings>("reset_bindings");
}

// A phone has no keys to bind: the button that opens the page hides itself there.
void BindingsPage::awake() {
  ui::set_shown(page, false);
  if (AppServices::on_android()) game_object().set_active(false);
}

// Loads the bindings again and marks the captions stale, so the rows show the loaded table on the
// next update().
void BindingsPage::open() {
  process_state().bindings.load();
  capturing_.reset();
  captions_fresh_ = false;
  ui::set_shown(page, true);
  say("bindings_hint", "Choose a control to change it.");
}

// Drops a waiting capture too, so capturing() is empty once the page is closed.
void BindingsPage::back_of_bindings() {
  capturing_.reset();
  ui::set_shown(page, false);
}

void BindingsPage::capture_key(int32_t action) {
  capture(action, false);
}
void BindingsPage::capture_pad(int32_t action) {
  capture(action, true);
}

void BindingsPage::capture(int32_t action, bool pad) {
  // The number comes from content, so it is checked before the cast; a bad one leaves an earlier
  // capture waiting.
  if (action < 0 || action >= kActionCount) return;
  capturing_ = static_cast<Action>(action);
  capturing_pad_ = pad;
  // The click that asked is not the answer: the capture starts with the next frame's input.
  capture_frame_ = world().time().frame_count();
  say(pad ? "bindings_press_pad" : "bindings_press_key",
      pad ? "Press a controller button for %s." : "Press a key or mouse button for %s.",
      action_label(*capturing_));
}

// Saves straight after the reset, so the defaults also replace the stored bindings.
void BindingsPage::reset_bindings() {
  capturing_.reset();
  process_state().bindings.reset();
  process_state().bindings.save();
  captions_fresh_ = false;
  say("bindings_reset", "The game's own controls are back.");
}

// Finds the holder before binding, because the bind may change the table being searched. The
// holder can be the capturing action itself when it already has this control.
void BindingsPage::finish_desktop(DesktopControl control) {
  ControlBindings& b = process_state().bindings;
  std::optional<Action> holder;
  for (int j = 0; j < kActionCount; ++j)
    if (b.desktop(static_cast<Action>(j)) == control) holder = static_cast<Action>(j);
  finish(b.bind_desktop(*capturing_, control), holder);
}

// Polls the armed device kind and takes the first match in index order, keys before mouse buttons.
// A capture asked for in frame 100 ignores frame 100 and reads input from frame 101.
void BindingsPage::take_capture() {
  if (!capturing_ || world().time().frame_count() <= capture_frame_) return;
  ControlBindings& b = process_state().bindings;
  const Action a = *capturing_;
  if (capturing_pad_) {
    for (int i = 0; i < kPadButtonCount; ++i)
      if (Input::get_pad_button_down(static_cast<PadButton>(i))) {
        const auto button = static_cast<PadButton>(i);
        std::optional<Action> holder;
        for (int j = 0; j < kActionCount; ++j)
          if (b.pad(static_cast<Action>(j)) == button) holder = static_cast<Action>(j);
        finish(b.bind_pad(a, button), holder);
        return;
      }
    // A controller capture stops here, so keys and mouse buttons cannot answer it.
    return;
  }
  for (int i = 0; i < kKeyCount; ++i)
    if (Input::get_key_down(static_cast<Key>(i))) {
      finish_desktop(DesktopControl::key(static_cast<Key>(i)));
      return;
    }
  for (int i = 0; i < InputSystem::kMouseButtons; ++i)
    if (Input::get_mouse_button_down(i)) {
      finish_desktop(DesktopControl::mouse(i));
      return;
    }
}

// A refusal also ends the capture, so the player has to press the row's button again. The action
// is copied first because reset() empties capturing_.
void BindingsPage::finish(const std::string& refusal, std::optional<Action> holder) {
  const Action a = *capturing_;
  capturing_.reset();
  captions_fresh_ = false;
  // The refusal text serves as a yes or no; the message shown is chosen from the holder.
  if (!refusal.empty()) {
    // Named in the game's own words: the action that has it, or the pause that keeps it.
    if (holder && *holder != Action::Pause)
      say("bindings_taken", "That is already bound to %s.", action_label(*holder));
    else
      say("bindings_kept", "That stays with the pause.");
    return;
  }
  process_state().bindings.save();
  say("bindings_done", "%s is set.", action_label(a));
}

void BindingsPage::say(std::string_view key, std::string_view fallback, std::string_view a) {
  Text* t = message ? message->get_component<Text>() : nullptr;
  if (!t) return;
  std::string s(LocalizationManager::instance().text_or(key, fallback));
  // Replaces the first "%s" alone; a translation without one is shown as it stands.
  if (const size_t at = s.find("%s"); at != std::string::npos) s.replace(at, 2, a);
  t->set_text(s);
}

// Sets the flag before the lookups, so a row missing from the page is not searched for again until
// the next change.
void BindingsPage::refresh_captions() {
  if (captions_fresh_) return;
  captions_fresh_ = true;
  GameObject* root = page.get();
  const ControlBindings& b = process_state().bindings;
  for (int i = 0; i < kActionCount; ++i) {
    const auto a = static_cast<Action>(i);
    const std::string row = "card/row_" + std::string(action_name(a));
    if (Text* t = text_at(root, row + "/label")) t->set_text(action_label(a));
    if (Text* t = text_at(root, row + "/key_button/caption"))
      t->set_text(desktop_control_name(b.desktop(a)));
    if (Text* t = text_at(root, row + "/pad_button/caption")) {
      const std::optional<PadButton> p = b.pad(a);
      t->set_text(p ? std::string(pad_button_name(*p)) : "-");
    }
  }
}

void BindingsPage::update() {
  const GameObject* p = page.get();
  if (!p || !p->active_self()) return;
  // Capturing comes first, so a new binding appears in its caption in the same frame.
  take_capture();
  refresh_captions();
}

CORVANE_REGISTER_COMPONENT(BindingsPage);

}  // namespace corvane::game
