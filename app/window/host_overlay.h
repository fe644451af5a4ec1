#pragma once
// Draws the window presenter's host flows on top of the game each frame. The window front end
// adds it to an object kept across scenes; it is never authored in content, so it is not
// registered for scenes.
#include <memory>

#include "app/window/presenter.h"
#include "engine/runtime/component.h"
#include "engine/runtime/registry.h"

namespace corvane::app {

class HostOverlay : public Component {
  CORVANE_COMPONENT(HostOverlay)
 public:
  std::shared_ptr<WindowPresenter> presenter;

 protected:
  void on_gui() override;
};

}  // namespace corvane::app
