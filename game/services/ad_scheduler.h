#pragma once
// Interstitial ads on the object tagged "ads_obj": each request walks a formation of ad
// networks, asking one network after another by message until one shows an ad. A network
// with nothing to show passes the turn back with "rotate_ads".
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/registry.h"

namespace corvane::game {

class AdScheduler : public Component {
  CORVANE_COMPONENT_AS(AdScheduler, "ads_calling")

 public:
  static void describe(ComponentDescriber<AdScheduler>& d);

  // Authored: content fields, in registration order.
  // Gate of the double-coins reward: an object tagged "double_coins". Unset, the pressing
  // button stands in (see show_reward).
  Ref<GameObject> double_coins_gate;

  static constexpr int32_t kMaxFormations = 3;
  static constexpr size_t kNetworksPerFormation = 5;
  using Formation = std::array<Name, kNetworksPerFormation>;

  // The network messages, in the order each formation asks them.
  static const Formation& default_formation();

  // Messages.
  void start_ad();
  // The post-release request ("start_ad_dev"): one network, outside the rotation.
  void start_release_ad();
  void rotate_ads();

  bool is_reward_avail() const { return true; }
  // Offers the rewarded video; its completion grants the double coins once for this press.
  void show_reward(Ref<GameObject> pressed);
  void grant_reward(GameObject* pressed);
  // Asks the next network of the first formation alone, cycling through them.
  void debug_rotate_ad();

  // 1..kMaxFormations once a request has run, 0 before.
  int32_t formation_counter() const { return formation_counter_; }
  int32_t ad_counter() const { return ad_counter_; }
  const std::vector<Name>& selected_formation() const { return selected_formation_; }
  const std::string& debugging_text() const { return debugging_text_; }

 protected:
  void start() override;

 private:
  // Sends the network at ad_counter_; false when nobody on the object answers.
  bool ask_network();

  std::array<Formation, kMaxFormations> formations_{default_formation(), default_formation(),
                                                    default_formation()};
  std::vector<Name> selected_formation_;
  int32_t formation_counter_ = 0;
  int32_t ad_counter_ = 0;
  std::string debugging_text_;
  int32_t debug_rotate_cursor_ = 0;
  // One grant per press: a completion carries the press it belongs to.
  int32_t presses_ = 0;
  int32_t granted_press_ = 0;
};

}  // namespace corvane::game
