#pragma once
// A drawn touch button that steps the zoom index up or down when a touch that began on it ends
// on it, or when its key goes down (Plus steps in, Minus out). The index moves the zoom slider to
// its step, so the view follows.
#include <cstdint>

#include "engine/runtime/registry.h"
#include "engine/ui/picture.h"
#include "engine/ui/ui_rect.h"

namespace corvane {
class Slider;
}

namespace corvane::game {

class MissionHud;

enum class ZoomButtonType : int32_t { ZoomIn = 0, ZoomOut = 1 };
constexpr auto enum_names(ZoomButtonType) {
  using enum ZoomButtonType;
  return std::to_array<EnumName<ZoomButtonType>>({{ZoomIn, "ZoomIn"}, {ZoomOut, "ZoomOut"}});
}

class ZoomButton : public Component {
  CORVANE_COMPONENT_AS(ZoomButton, "ZoomInOut")
 public:
  static void describe(ComponentDescriber<ZoomButton>& d);

  static constexpr int32_t kTopStep = 3;

  // Authored: content fields, in registration order.
  Vec2 position;  // top-left corner, immediate-mode pixels
  Vec2 size{64, 64};
  AssetRef<Picture> active_picture, simple_picture;
  ZoomButtonType button_type = ZoomButtonType::ZoomIn;
  Ref<Slider> zoom_slider;  // shows the step; unset: the index alone

  void button_pressed_action();
  bool showing_active() const { return showing_active_; }
  // On screen: the authored rect is in the HUD's reference pixels, kept at its distance from
  // the bottom-left corner (where the zoom slider sits) at the HUD's scale.
  UiRect rect() const;

 protected:
  void start() override;
  void update() override;
  void on_gui() override;

 private:
  bool on_screen() const;

  bool showing_active_ = false;
  Ref<MissionHud> hud_;
};

}  // namespace corvane::game
