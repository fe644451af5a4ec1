#pragma once
// The loading panel: loads a scene in the background, animates a bar, a percentage and a
// caption, holds the ready scene back for 15 frames, shows "Done" and lets it take over.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/registry.h"

namespace corvane {
class Text;
class Image;
class SceneLoadOperation;
}  // namespace corvane

namespace corvane::game {

class LoadingPanel : public Component {
  CORVANE_COMPONENT_AS(LoadingPanel, "loading_text")
 public:
  static void describe(ComponentDescriber<LoadingPanel>& d);

  // Authored: content fields, in registration order.
  Ref<Text> loading_string;
  std::vector<Ref<GameObject>> objs;
  Ref<Text> percentage_loaded;
  Ref<Image> loading_bar;

  void start_loading(std::string_view scene);
  // Reloads the scene that is active now.
  void start_loading_loaded();

  // The load in progress, if any (tests wait on its background read).
  const SceneLoadOperation* operation() const { return operation_.get(); }
  // The ready scene has been let through.
  bool loaded() const { return loaded_; }

 protected:
  void on_enable() override;
  void update() override;

 private:
  // Waits frame by frame, so it runs at time scale 0 too.
  static Routine load_scene(Ref<LoadingPanel> self, std::string scene);
  RoutineHandle running_;
  std::shared_ptr<SceneLoadOperation> operation_;
  int32_t changer_ = 0;
  int32_t looper_ = 0;
  bool loaded_ = false;
  int32_t counter_ = 0;
};

}  // namespace corvane::game
