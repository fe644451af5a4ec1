#pragma once
// An object that exists only once the post-release gate is open: it hides itself at start
// and whenever it is shown while the gate is shut.
#include "engine/runtime/registry.h"

namespace corvane::game {

class ReleaseGatedObject : public Component {
 public:
  static constexpr std::string_view kTypeName = "can_enable";
  const ComponentType& type() const override { return type_of<ReleaseGatedObject>(); }

 protected:
  void on_enable() override;
  void start() override;

 private:
  void hide_unless_released();
};

}  // namespace corvane::game
