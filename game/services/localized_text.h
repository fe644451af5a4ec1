#pragma once
// Puts the text of `key` in the language in use on the Text of its object, when it is shown
// (so a panel's first frame is already in that language) and again whenever the language
// changes. A missing key leaves the text as it was designed. While the last input came from a
// mouse or keyboard, `key` + "_desktop" is used where the table has it (help that says "click"
// rather than "tap").
#include <string>

#include "engine/runtime/registry.h"

namespace corvane {
class Text;
}

namespace corvane::game {

class LocalizedText : public Component {
  CORVANE_COMPONENT_AS(LocalizedText, "LocalizationText")
 public:
  static void describe(ComponentDescriber<LocalizedText>& d);

  // Authored: content fields, in registration order.
  std::string key = " ";

 protected:
  void awake() override;
  void on_enable() override;
  void start() override;
  void update() override;

 private:
  void apply();
  Text* text_ = nullptr;     // on the same object; lives as long as this component
  std::string desktop_key_;  // made once, so the frame builds no strings
};

}  // namespace corvane::game
