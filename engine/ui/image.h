#pragma once
// A picture (or a plain colour when it has none) filling its RectTransform's rect, optionally
// cut by a fill (see FillMethod in draw_list.h).
#include "engine/runtime/registry.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/picture.h"

namespace corvane {

class Image : public Component {
  CORVANE_COMPONENT(Image)
 public:
  static void describe(ComponentDescriber<Image>& d);

  AssetRef<Picture> sprite;
  Color color = Color::white();
  int32_t fill_method = 0;  // FillMethod
  float fill_amount = 1;
  int32_t fill_origin = 0;
  bool fill_clockwise = true;
  bool raycast_target = true;

  void set_sprite(AssetRef<Picture> picture) { sprite = std::move(picture); }
  void set_fill_amount(float amount) { fill_amount = clamp01(amount); }
};

}  // namespace corvane
