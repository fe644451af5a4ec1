#pragma once
// One of a set of switchable panels. It hides its panel when the scene starts; choosing a panel
// hides every listed panel and whitens its button marker, then shows the chosen one and
// reddens this component's marker.
#include <vector>

#include "engine/runtime/registry.h"

namespace corvane {
class Image;
}

namespace corvane::game {

class PropsShower : public Component {
  CORVANE_COMPONENT_AS(PropsShower, "props_shower")
 public:
  static void describe(ComponentDescriber<PropsShower>& d);

  static constexpr Color kChosen = Color::red();
  static constexpr Color kIdle = Color::white();

  // Authored: content fields, in registration order.
  // The panels switched together, each carrying its own props_shower.
  std::vector<Ref<GameObject>> objs;
  Ref<GameObject> my_obj;
  // The marker of this panel's button.
  Ref<Image> parent;

  void disable_objs(Ref<GameObject> panel);

 protected:
  void start() override;
};

}  // namespace corvane::game
