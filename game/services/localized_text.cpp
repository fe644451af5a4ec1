#include "game/services/localized_text.h"

#include "engine/input/input.h"
#include "engine/runtime/game_object.h"
#include "engine/ui/text.h"
#include "game/services/localization_manager.h"

namespace corvane::game {

void LocalizedText::describe(ComponentDescriber<LocalizedText>& d) {
  d.field<&LocalizedText::key>("key");
}

void LocalizedText::awake() {
  text_ = game_object().get_component<Text>();
  desktop_key_ = key + "_desktop";
}

// A panel shown mid-frame is drawn before this component's start: its text must be right then.
// At scene load the manager is left to be made where it always was, after the channel is known.
void LocalizedText::on_enable() {
  if (LocalizationManager::made()) apply();
}

void LocalizedText::start() {
  apply();
}

void LocalizedText::update() {
  apply();
}

// Compares before it writes, so a steady frame neither allocates nor touches the text.
void LocalizedText::apply() {
  if (!text_) return;
  const LocalizationManager& table = LocalizationManager::instance();
  const std::string* value = Input::last_input_desktop() ? table.value(desktop_key_) : nullptr;
  if (!value) value = table.value(key);
  if (value && text_->text != *value) text_->set_text(*value);
}

CORVANE_REGISTER_COMPONENT(LocalizedText);

}  // namespace corvane::game
