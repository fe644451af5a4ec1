#pragma once
// Keeps one instance across scenes: the first to be created survives scene changes, later ones
// remove themselves. The claim is a handle, so if the kept object is ever removed, the next
// one created takes its place instead of none ever again.
#include "engine/runtime/registry.h"

namespace corvane::game {

class KeepAcrossScenes : public Component {
  CORVANE_COMPONENT_AS(KeepAcrossScenes, "infinite_object")
 public:
  static void describe(ComponentDescriber<KeepAcrossScenes>&) {}

  // The kept object, null when none is kept.
  static GameObject* kept() { return kept_.get(); }

 protected:
  void awake() override;

 private:
  static inline Ref<GameObject> kept_;
};

}  // namespace corvane::game
