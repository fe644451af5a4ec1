/*
 * Steps a zoom index held in the mission state from touches and keys, and draws the button in its
 * pressed or plain picture. Input and drawing share the same rectangle and the same visibility
 * test, so the touch area matches the picture and a hidden button takes no input.
 */
#include "game/weapons/zoom_button.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/runtime/world.h"
#include "engine/ui/gui.h"
#include "engine/ui/slider.h"
#include "game/core/game_state.h"
#include "game/core/input_keys.h"
#include "game/core/names.h"
#include "game/mission/mission_hud.h"

namespace corvane::game {

void ZoomButton::describe(ComponentDescriber<ZoomButton>& d) {
  d.field<&ZoomButton::position>("position")
      .field<&ZoomButton::size>("size")
      .field<&ZoomButton::active_picture>("imgActive")
      .field<&ZoomButton::simple_picture>("imgSimple")
      .field<&ZoomButton::button_type>("btnType")
      .field<&ZoomButton::zoom_slider>("zoom_slider");
  d.op<&ZoomButton::button_pressed_action>("ButtonPressedAction");
}

namespace {
constexpr float kReferenceHeight = 720;  // the HUD canvas's reference resolution
}  // namespace

void ZoomButton::start() {
  showing_active_ = false;
  if (GameObject* gui = world().find_with_tag(tags::ingamegui))
    hud_ = Ref<MissionHud>(gui->get_component<MissionHud>());
}

UiRect ZoomButton::rect() const {
  const MissionHud* hud = hud_.get();
  const float s = hud ? hud->ui_scale() : 1.0f;
  // The gap is measured up from the reference bottom edge, then scaled: a y of 600 leaves 120,
  // which at scale 1.5 on a 1080-pixel-high screen puts the top at 1080 - 180 = 900.
  const float bottom_gap = kReferenceHeight - position.y;
  return {position.x * s, Gui::screen_size().y - bottom_gap * s, size.x * s, size.y * s};
}

bool ZoomButton::on_screen() const {
  const MissionHud* hud = hud_.get();
  return !hud || hud->play_hud_shown();
}

void ZoomButton::update() {
  if (!on_screen()) {
    // Cleared while hidden, so a press cut off by the HUD going away does not show as active when
    // the button returns.
    showing_active_ = false;
    return;
  }
  for (int i = 0; i < Input::touch_count(); ++i) {
    const Touch t = Input::get_touch(i);
    if (!Gui::hit_test(rect(), t.position)) continue;
    if (t.phase == TouchPhase::Began) showing_active_ = true;
    if (t.phase == TouchPhase::Ended) {
      showing_active_ = false;
      button_pressed_action();
    }
  }
  // The keyboard steps as the buttons do, while they are on screen.
  const bool zoom_in = button_type == ZoomButtonType::ZoomIn;
  if (zoom_in ? zoom_in_key_pressed() : zoom_out_key_pressed()) button_pressed_action();
}

void ZoomButton::button_pressed_action() {
  int32_t& index = mission_state().zoom_index;
  Slider* slider = zoom_slider.get();
  // A dragged slider moves the zoom without the step: step from where the slider is.
  if (slider) index = static_cast<int32_t>(std::lround(slider->value * kTopStep));
  if (button_type == ZoomButtonType::ZoomIn) {
    // The two bounds keep a step within 0 to kTopStep; at either end the index stays put.
    if (index <= kTopStep - 1) index += 1;
  } else if (index > 0) {
    index -= 1;
  }
  // Runs even when the index did not change, so a dragged slider snaps to a step. From 0.6, 1.8
  // rounds to 2, a step in makes 3 and the slider goes to 1.0.
  if (slider) slider->set_value(static_cast<float>(index) / static_cast<float>(kTopStep));
}

void ZoomButton::on_gui() {
  if (!on_screen()) return;
  const AssetRef<Picture>& picture = showing_active_ ? active_picture : simple_picture;
  if (picture) Gui::draw_texture(rect(), picture);
}

CORVANE_REGISTER_COMPONENT(ZoomButton);

}  // namespace corvane::game
