#pragma once
// Fills the process-wide outgoing links (rate us, more games, privacy) from its settings, for
// the store family the build is sold in.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/registry.h"

namespace corvane::game {

enum class StoreFamily : int32_t { Android = 0, Amazon = 1 };
constexpr auto enum_names(StoreFamily) {
  using enum StoreFamily;
  return std::to_array<EnumName<StoreFamily>>({{Android, "Android"}, {Amazon, "Amazon"}});
}

class Links : public Component {
  CORVANE_COMPONENT_AS(Links, "links")

 public:
  static void describe(ComponentDescriber<Links>& d);

  // Authored: content fields, in registration order.
  StoreFamily store_family = StoreFamily::Android;
  // App-store ids for an iOS build; there is none yet, so nothing reads them.
  std::string ios_rate_app;
  std::string ios_more_app;
  std::string android_rate_link = "market://details?id=com.corvane.game";
  std::string android_more_link = "market://search?q=pub:Corvane";
  std::string amazon_rate_link = "https://www.amazon.com/gp/mas/dl/android?p=com.corvane.game";
  std::string amazon_more_link =
      "https://www.amazon.com/gp/mas/dl/android?p=com.corvane.game&showAll=1";
  std::string privacy_page = "https://example.com/corvane/privacy";

  // The store page of an app package, or nullopt (with a log line) for a malformed id: ids
  // come from content and must not reshape the address.
  static std::optional<std::string> play_store_page(std::string_view package_id);
  // Opens a package's store page; false when refused.
  static bool open_play_store_page(std::string_view package_id);

 protected:
  void awake() override;
  void start() override;

 private:
  // The rate-us and more-games links; at creation also the second more-games link.
  void fill(bool at_creation);
};

}  // namespace corvane::game
