/*
 * Adds up frame time and switches the object's Text on from 0.5 and off at 1, where the count
 * restarts.
 */
#include "game/misc/blinking_text.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "engine/ui/text.h"

namespace corvane::game {

CORVANE_REGISTER_COMPONENT(BlinkingText);

void BlinkingText::show(bool shown) {
  if (auto* text = game_object().get_component<Text>()) text->set_enabled(shown);
}

void BlinkingText::on_enable() {
  timer_ = 0;
  show(false);
}

void BlinkingText::update() {
  timer_ += time().delta();
  if (timer_ >= 0.5f) show(true);
  // A long frame, say from 0.4 to 1.2, shows and hides the text within one update.
  if (timer_ >= 1) {
    show(false);
    timer_ = 0;
  }
}

}  // namespace corvane::game
