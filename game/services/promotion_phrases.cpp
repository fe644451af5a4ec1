/*
 * Cycles phrases through one text field with a single endless routine, and forwards the banner's
 * buttons to its object, the app services and the store links. start() shows the front phrase and
 * launches rotate(), which wakes after each wait and calls show_next(). Both go through show(),
 * where the language lookup happens. counter_ holds the place in the list between turns.
 */
#include "game/services/promotion_phrases.h"

#include "engine/runtime/game_object.h"
#include "engine/ui/text.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"
#include "game/core/ui_helpers.h"
#include "game/services/links.h"
#include "game/services/localization_manager.h"

namespace corvane::game {

void PromotionPhrases::describe(ComponentDescriber<PromotionPhrases>& d) {
  d.field<&PromotionPhrases::phrases>("pharses").field<&PromotionPhrases::text_field>("text_field");
  d.op<&PromotionPhrases::close_banner>("close_btn_banner")
      .op<&PromotionPhrases::open_more_games>("more_game_pressed_1")
      .op<&PromotionPhrases::open_link>("open_link");
}

void PromotionPhrases::start() {
  if (phrases.empty()) return;
  // The line reads in the player's language from the first frame; the rotation still begins
  // with phrase 0 after its wait.
  show(phrases.front());
  start_routine(rotate(Ref<PromotionPhrases>(this)), "phrase_rotation"_n);
}

Routine PromotionPhrases::rotate(Ref<PromotionPhrases> self) {
  while (true) {
    co_await wait_seconds(kPhraseSeconds);
    // The component may be gone after the wait, so the reference is resolved again on each turn
    // and a null result ends the routine.
    PromotionPhrases* p = self.get();
    if (!p) co_return;
    p->show_next();
  }
}

void PromotionPhrases::show_next() {
  if (phrases.empty()) return;
  // With two phrases the calls show 0, 1, 0: after phrase 1 counter_ is 2, and it stays out of
  // range until the next call wraps it.
  if (counter_ < 0 || static_cast<size_t>(counter_) >= phrases.size()) counter_ = 0;
  show(phrases[static_cast<size_t>(counter_)]);
  ++counter_;
}

// A phrase that names a language key is shown in the player's language.
void PromotionPhrases::show(const std::string& phrase) {
  ui::set_text(text_field, LocalizationManager::instance().text_or(phrase, phrase));
}

void PromotionPhrases::close_banner() {
  game_object().set_active(false);
}

void PromotionPhrases::open_more_games() {
  AppServices::open_url(process_state().links.more_games_alt);
}

void PromotionPhrases::open_link(std::string_view package_id) {
  Links::open_play_store_page(package_id);
}

CORVANE_REGISTER_COMPONENT(PromotionPhrases);

}  // namespace corvane::game
