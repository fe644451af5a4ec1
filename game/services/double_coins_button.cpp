/*
 * Looks up the scheduler and settles visibility at start and again on the
 * "check_again_for_ad_avail" message. A press passes this object to the scheduler as the pressed
 * button, then hides it whether or not a scheduler was found.
 */
#include "game/services/double_coins_button.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "game/core/app_services.h"
#include "game/services/ad_scheduler.h"

namespace corvane::game {

void DoubleCoinsButton::describe(ComponentDescriber<DoubleCoinsButton>& d) {
  d.op<&DoubleCoinsButton::check_again_for_ad_available>("check_again_for_ad_avail")
      .op<&DoubleCoinsButton::double_coins_pressed>("double_coins_pressed");
}

void DoubleCoinsButton::start() {
  check_again_for_ad_available();
}

void DoubleCoinsButton::check_again_for_ad_available() {
  // Looked up afresh on each check; the press tests the ref, so a missing scheduler costs only a
  // log line.
  scheduler_ = Ref<AdScheduler>(world().find_object_of_type<AdScheduler>());
  game_object().set_active(AppServices::on_android());
}

void DoubleCoinsButton::double_coins_pressed() {
  if (AdScheduler* scheduler = scheduler_.get()) {
    scheduler->show_reward(Ref<GameObject>(&game_object()));
  } else {
    log("double_coins: no ads_calling in the scene, no video offered");
  }
  game_object().set_active(false);
}

CORVANE_REGISTER_COMPONENT(DoubleCoinsButton);

}  // namespace corvane::game
