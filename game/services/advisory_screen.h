#pragma once
// The start-up advisory screen every launch passes through: shown for 3 s before the menu, or
// skipped at once on the channels that have none. It also resets the stored language to the
// channel's language on every launch.
#include <memory>

#include "engine/runtime/registry.h"

namespace corvane {
class SceneLoadOperation;
}

namespace corvane::game {

class AdvisoryScreen : public Component {
  CORVANE_COMPONENT_AS(AdvisoryScreen, "Health")
 public:
  static void describe(ComponentDescriber<AdvisoryScreen>& d);

  // Authored: content fields, in registration order.
  // The advisory picture.
  Ref<GameObject> health;

  static constexpr float kShowSeconds = 3;

  // Whether the channel skips the advisory.
  static bool skips_advisory(std::string_view channel);

  void load_main_menu();

  // The menu's background load, once asked for (tests wait on its read).
  const SceneLoadOperation* operation() const { return loading_.get(); }

 protected:
  void start() override;

 private:
  std::shared_ptr<SceneLoadOperation> loading_;
};

}  // namespace corvane::game
