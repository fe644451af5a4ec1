/*
 * Runs a background scene load behind a panel. A request starts one coroutine, which polls the
 * load operation each frame, paints the bar and percentage, and holds activation until its own
 * short countdown ends. Meanwhile update() turns the caption independently; the two meet only in
 * loaded_, which the coroutine raises and the caption reads.
 */
#include "game/mission/loading_panel.h"

#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/ui_helpers.h"
#include "game/services/localization_manager.h"

namespace corvane::game {

void LoadingPanel::describe(ComponentDescriber<LoadingPanel>& d) {
  d.field<&LoadingPanel::loading_string>("loading_string")
      .field<&LoadingPanel::objs>("objs")
      .field<&LoadingPanel::percentage_loaded>("percentage_loaded")
      .field<&LoadingPanel::loading_bar>("loading_bar");
  d.op<&LoadingPanel::start_loading>("start_loading")
      .op<&LoadingPanel::start_loading_loaded>("start_loading_loaded");
}

void LoadingPanel::on_enable() {
  loaded_ = false;
  for (const auto& o : objs) ui::set_shown(o, false);
}

void LoadingPanel::update() {
  // The caption changes on every eighth frame, counted in frames and not in seconds.
  if (++looper_ < 8) return;
  looper_ = 0;
  ++changer_;
  const LocalizationManager& texts = LocalizationManager::instance();
  if (loaded_) {
    ui::set_text(loading_string, texts.text_or("loading_completed", "Wait! Loading Completed"));
    return;
  }
  // Keys and fallback captions pair up by index. changer_ is raised before use, so the first
  // caption is index 1, and the dots then run one, two, three.
  static constexpr std::string_view kKeys[] = {"loading_0", "loading_1", "loading_2"};
  static constexpr std::string_view kCaptions[] = {"LOADING ...", "LOADING .", "LOADING .."};
  ui::set_text(loading_string, texts.text_or(kKeys[changer_ % 3], kCaptions[changer_ % 3]));
}

void LoadingPanel::start_loading(std::string_view scene) {
  // One load at a time: a second request would race the first for the scene change.
  if (world().is_running(running_)) return;
  running_ = start_routine(load_scene(Ref<LoadingPanel>(this), std::string(scene)));
}

void LoadingPanel::start_loading_loaded() {
  start_loading(world().system<SceneManager>().active_scene_name());
}

// Static, with a Ref to the panel, because the panel may be destroyed during a wait; self is
// tested again after each one.
Routine LoadingPanel::load_scene(Ref<LoadingPanel> self, std::string scene) {
  co_await next_frame();
  if (!self) co_return;
  std::shared_ptr<SceneLoadOperation> op =
      self->world().system<SceneManager>().load_scene_async(scene);
  // Held back before the frame ends, so the switch waits for the hold below.
  op->allow_scene_activation = false;
  self->operation_ = op;
  while (self && !op->is_done() && !self->loaded_) {
    LoadingPanel& me = *self;
    float p = op->progress();
    // Progress is scaled so that 0.9 counts as 100: 0.45 reads "50%", while the bar is filled with
    // the unscaled 0.45.
    int32_t percentage = static_cast<int32_t>(clamp01(p / 0.9f) * 100.0f);
    ui::set_fill(me.loading_bar, p);
    if (p != 0.9f) {
      ui::set_text(me.percentage_loaded, std::to_string(percentage) + "%");
    } else if (me.counter_ > 14) {
      me.loaded_ = true;
      ui::set_text(me.percentage_loaded,
                   LocalizationManager::instance().text_or("loading_done", "Done"));
      ui::set_fill(me.loading_bar, 1);
      op->allow_scene_activation = true;
    } else {
      ui::set_fill(me.loading_bar, 0.98f);
      ++me.counter_;
      ui::set_text(me.percentage_loaded, "99%");
    }
    co_await next_frame();
  }
  if (op->failed()) log("loading_text: scene \"" + scene + "\" could not be loaded");
}

CORVANE_REGISTER_COMPONENT(LoadingPanel);

}  // namespace corvane::game
