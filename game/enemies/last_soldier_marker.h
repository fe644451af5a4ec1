#pragma once
// Points the player to the last soldier of a mission: once a single soldier is left and he has
// been off the screen for `delay` seconds of game time, the marker shows at the screen's edge on
// his side. Display only: it
// reads positions and the camera, and changes nothing the game plays by.
#include <cstdint>
#include <vector>

#include "engine/runtime/registry.h"

namespace corvane::game {

class LastSoldierMarker : public Component {
  CORVANE_COMPONENT_AS(LastSoldierMarker, "last_soldier_marker")
 public:
  static void describe(ComponentDescriber<LastSoldierMarker>& d);

  // Authored: content fields, in registration order.
  Ref<GameObject> marker;  // a UI object on the HUD's canvas, shown and moved by this
  float delay = 4.0f;      // seconds off the screen before the marker shows
  float margin = 36.0f;    // canvas units kept between the marker and the screen's edge

  bool shown() const { return shown_; }
  float unseen_for() const { return unseen_for_; }

 protected:
  void start() override;
  void update() override;

 private:
  // The single living soldier, or null when none or more than one is left.
  GameObject* last_soldier();
  void show(bool on);

  std::vector<GameObject*> soldiers_;  // reused: no allocation once it has grown
  Ref<GameObject> last_;
  float unseen_for_ = 0;
  bool shown_ = false;
};

// Where on a screen of that size the marker goes for a point that projects to `projected` (x, y
// in pixels, z its distance in front of the camera): the point itself when it is on the screen,
// otherwise the edge, inset by `inset` pixels, on the point's side of the screen's centre.
Vec2 edge_point(const Vec3& projected, Vec2 screen, float inset);
bool on_screen(const Vec3& projected, Vec2 screen);

}  // namespace corvane::game
