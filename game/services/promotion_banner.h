#pragma once
// The promotion banner area: shows one of its banners at random, and another whenever the
// screen changes ("screen_change").
#include <string_view>
#include <vector>

#include "engine/runtime/registry.h"

namespace corvane::game {

class PromotionBanner : public Component {
  CORVANE_COMPONENT_AS(PromotionBanner, "custom_banner")

 public:
  static void describe(ComponentDescriber<PromotionBanner>& d);

  // Authored: content fields, in registration order.
  std::vector<Ref<GameObject>> banners;

  void screen_change();
  void close_banner();
  void open_more_games();
  // The package's store page, on the phone only.
  void open_link(std::string_view package_id);

  // The banner shown last, or -1.
  int32_t shown_index() const { return shown_; }

 protected:
  void start() override;

 private:
  int32_t shown_ = -1;
};

}  // namespace corvane::game
