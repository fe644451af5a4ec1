/*
 * Draws four bars around the screen centre whose gap follows the trigger. Each update polls the
 * trigger, widens or narrows spread and clamps it; on_gui reads that spread, scales it with the
 * HUD and picks the normal or the red style. The HUD is looked up once in start, and without it
 * the bars are still drawn, at scale 1.
 */
#include "game/weapons/crosshair.h"

#include "engine/input/input.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/mathf.h"
#include "engine/runtime/time.h"
#include "engine/runtime/world.h"
#include "game/core/names.h"
#include "game/mission/mission_hud.h"

namespace corvane::game {

void Crosshair::describe(ComponentDescriber<Crosshair>& d) {
  d.field<&Crosshair::draw_crosshair>("drawCrosshair")
      .field<&Crosshair::crosshair_color>("crosshairColor")
      .field<&Crosshair::width>("width")
      .field<&Crosshair::height>("height")
      .field<&Crosshair::spread>("spread")
      .field<&Crosshair::max_spread>("maxSpread")
      .field<&Crosshair::min_spread>("minSpread")
      .field<&Crosshair::spread_per_second>("spreadPerSecond")
      .field<&Crosshair::decrease_per_second>("decreasePerSecond")
      .field<&Crosshair::fire_button>("fire_button");
}

void Crosshair::awake() {
  game_object().set_active(false);
  set_color(crosshair_color);
  on_enemy_style_.background = AssetRef<Picture>(Picture::solid(1, 1, Color::red()));
  on_enemy_style_.background_color = Color::white();
}

void Crosshair::start() {
  if (GameObject* gui = world().find_with_tag(tags::ingamegui))
    hud_ = Ref<MissionHud>(gui->get_component<MissionHud>());
}

// The colour is baked into the picture here, so writing crosshair_color alone does not change what
// is drawn.
void Crosshair::set_color(Color color) {
  crosshair_color = color;
  line_style_.background = AssetRef<Picture>(Picture::solid(1, 1, color));
  line_style_.background_color = Color::white();
}

void Crosshair::update() {
  const float dt = time().delta();
  trigger_.poll(fire_button);
  if (trigger_.held() || Input::get_key(Key::W)) {
    // At the default rate of 30 the gap grows 30 x 5 = 150 pixels a second, so opening from 20 to
    // 60 takes about 0.27 s.
    spread += spread_per_second * dt * kRateFactor;
    fire();
  } else {
    spread -= decrease_per_second * dt * kRateFactor;
  }
  spread = clamp(spread, min_spread, max_spread);
}

void Crosshair::on_gui() {
  if (!draw_crosshair) return;
  const Vec2 screen = Gui::screen_size();
  // Integer halving keeps the centre on a whole pixel: a width of 1281 gives 640, not 640.5.
  const float cx = static_cast<float>(static_cast<int>(screen.x) / 2);
  const float cy = static_cast<float>(static_cast<int>(screen.y) / 2);
  const MissionHud* hud = hud_.get();
  if (hud && !hud->play_hud_shown()) return;
  const float k = hud ? hud->ui_scale() : 1.0f;
  const float s = spread * k, w = width * k, h = height * k;
  // The flag is kept up only while the player may fire (the launcher holder's rule).
  const bool on_enemy = hud && hud->mode() == HudMode::Playing && hud->can_fire() &&
                        hud->should_show_crosshair() && hud->red_cross_hair();
  const GuiStyle& style = on_enemy ? on_enemy_style_ : line_style_;
  Gui::box({cx - w / 2, cy - (h + s), w, h}, {}, style);  // top
  Gui::box({cx - w / 2, cy + s, w, h}, {}, style);        // bottom
  // The side arms swap w and h, so one width and height describe all four.
  Gui::box({cx + s, cy - w / 2, h, w}, {}, style);        // right
  Gui::box({cx - (h + s), cy - w / 2, h, w}, {}, style);  // left
}

CORVANE_REGISTER_COMPONENT(Crosshair);

}  // namespace corvane::game
