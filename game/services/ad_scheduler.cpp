/*
 * Finds an ad for each request by sending message names to its own game object, one at a time.
 * start_ad picks the next formation, copies it and resets the position, and ask_network sends the
 * name at that position. The receiver drives the rest: it shows an ad, or sends rotate_ads, which
 * moves the position on and asks again. The rewarded path shares none of that state: show_reward
 * goes through the host gateway and ends in grant_reward.
 */
#include "game/services/ad_scheduler.h"

#include <algorithm>

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "game/core/names.h"
#include "game/core/video_reward.h"
#include "game/services/host_gateway.h"

namespace corvane::game {

namespace {
std::string position_text(int32_t index, size_t count) {
  return std::to_string(index + 1) + " of " + std::to_string(count);
}
}  // namespace

const AdScheduler::Formation& AdScheduler::default_formation() {
  // All three formations start as copies of this array and nothing here changes them, so the
  // formation counter alters the logged number but not the order asked.
  static const Formation formation = {Name("show_vendi_ad"), Name("PlayAd_adcolony"),
                                      Name("show_vungle_talvex"), Name("show_CB_ins"),
                                      Name("show_CB_home")};
  return formation;
}

void AdScheduler::describe(ComponentDescriber<AdScheduler>& d) {
  d.field<&AdScheduler::double_coins_gate>("is_double_coins");
  d.op<&AdScheduler::start_ad>("start_ad")
      .op<&AdScheduler::start_release_ad>("start_ad_dev")
      .op<&AdScheduler::rotate_ads>("rotate_ads")
      .op<&AdScheduler::show_reward>("show_reward")
      .op<&AdScheduler::debug_rotate_ad>("debug_rotate_ad");
}

void AdScheduler::start() {
  selected_formation_.clear();
}

void AdScheduler::start_ad() {
  // The counter wraps after kMaxFormations: 0 becomes 1 on the first request, and 3 becomes 4 and
  // then 1, which keeps the index below within 0 to 2.
  formation_counter_ = std::clamp(formation_counter_ + 1, 1, 100);
  if (formation_counter_ > kMaxFormations) formation_counter_ = 1;
  debugging_text_ = "start has been called";
  // Assigned whole: a shorter list left from before never mixes into the new formation.
  const Formation& chosen = formations_[static_cast<size_t>(formation_counter_ - 1)];
  selected_formation_.assign(chosen.begin(), chosen.end());
  ad_counter_ = 0;
  log("ads_calling: start_ad, formation " + std::to_string(formation_counter_));
  ask_network();
}

void AdScheduler::rotate_ads() {
  ++ad_counter_;
  // With five names, position 4 is the last one asked; the next pass makes it 5 and ends the walk.
  // Before the first start_ad the list is empty, so a pass ends here at once.
  if (ad_counter_ >= 0 && static_cast<size_t>(ad_counter_) < selected_formation_.size()) {
    ask_network();
    return;
  }
  ad_counter_ = 0;
  debugging_text_ = "done  ";
  log("ads_calling: rotate_ads, done: no network had an ad to show");
}

bool AdScheduler::ask_network() {
  if (selected_formation_.empty()) return false;
  const Name network = selected_formation_[static_cast<size_t>(ad_counter_)];
  log("ads_calling: asking " + std::string(network.str()) + " (" +
      position_text(ad_counter_, selected_formation_.size()) + ")");
  // The text is set before the network answers: its answer may start the next step.
  debugging_text_ = "call send successful   " + std::string(network.str());
  if (ad_counter_ > 0) debugging_text_ += "  " + std::to_string(ad_counter_);
  if (world().send(game_object(), network) > 0) return true;
  // Only a receiver can send rotate_ads, so a message that nobody takes stops the walk even if
  // names remain after it.
  log("ads_calling: nobody answers " + std::string(network.str()) + ", the rotation ends here");
  return false;
}

void AdScheduler::start_release_ad() {
  debugging_text_ = "dev ads start has been called";
  log("ads_calling: start_ad_dev");
  if (world().send(game_object(), "show_vendi_ad_dev"_n) == 0) {
    log("ads_calling: nobody answers show_vendi_ad_dev");
  }
}

void AdScheduler::debug_rotate_ad() {
  const Name network = formations_[0][static_cast<size_t>(debug_rotate_cursor_)];
  debug_rotate_cursor_ = (debug_rotate_cursor_ + 1) % 4;
  send(network);
}

void AdScheduler::show_reward(Ref<GameObject> pressed) {
  log("show_reward");
  // Numbering the presses makes a repeat detectable: the completion of press 3 sets granted_press_
  // to 3, and a second one finds 3 >= 3 and stops.
  const int32_t press = ++presses_;
  HostGateway* bridge = HostGateway::reach("show_reward");
  if (!bridge) return;
  // A declined video never completes, so nothing is granted. The host may repeat its
  // "RewardSuccess"; the press is rewarded once.
  bridge->open_video([self = Ref<AdScheduler>(this), pressed, press] {
    AdScheduler* s = self.get();
    if (!s) return;
    if (s->granted_press_ >= press) {
      log("show_reward: this press has been rewarded already");
      return;
    }
    // Recorded before the grant, so a press whose grant finds no gate or no VideoReward is spent
    // as well.
    s->granted_press_ = press;
    s->grant_reward(pressed.get());
  });
}

void AdScheduler::grant_reward(GameObject* pressed) {
  GameObject* gate = double_coins_gate.get();
  if (!gate) gate = pressed;
  if (!gate || !gate->compare_tag(tags::double_coins)) {
    log("double coins: no object tagged double_coins, nothing granted");
    return;
  }
  VideoReward* gui = world().find_object_of_type<VideoReward>();
  if (!gui) {
    log("double coins: no MissionHud in the scene, nothing granted");
    return;
  }
  gui->reward_video_add_coins();
}

CORVANE_REGISTER_COMPONENT(AdScheduler);

}  // namespace corvane::game
