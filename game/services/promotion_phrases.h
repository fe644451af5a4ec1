#pragma once
// A line of promotional phrases, one after another every 3 seconds, round and round. A phrase
// that is a key of the language table shows that key's text.
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/registry.h"

namespace corvane {
class Text;
}

namespace corvane::game {

class PromotionPhrases : public Component {
  CORVANE_COMPONENT_AS(PromotionPhrases, "custom_banner_timer")

 public:
  static void describe(ComponentDescriber<PromotionPhrases>& d);

  // Authored: content fields, in registration order.
  std::vector<std::string> phrases;
  Ref<Text> text_field;

  static constexpr float kPhraseSeconds = 3.0f;

  void close_banner();
  void open_more_games();
  // The package's store page, on every platform.
  void open_link(std::string_view package_id);

  // The phrase shown next.
  int32_t counter() const { return counter_; }

 protected:
  void start() override;

 private:
  static Routine rotate(Ref<PromotionPhrases> self);
  void show_next();
  void show(const std::string& phrase);

  int32_t counter_ = 0;
};

}  // namespace corvane::game
