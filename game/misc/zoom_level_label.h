#pragma once
// Shows the weapon's zoom level ("20X"), and opens the two more-games links from buttons.
#include "engine/runtime/registry.h"
#include "engine/ui/text.h"

namespace corvane::game {

class ZoomLevelLabel : public Component {
  CORVANE_COMPONENT_AS(ZoomLevelLabel, "test")
 public:
  static void describe(ComponentDescriber<ZoomLevelLabel>& d);

  // Authored: content fields, in registration order.
  Ref<Text> zoom_level_text;

  void open_more_games();
  void open_more_games_second();

 protected:
  void start() override;
};

}  // namespace corvane::game
