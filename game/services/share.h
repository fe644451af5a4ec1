#pragma once
// Passes a share request to the host's separate tool class on Android. A desktop has no share
// sheet: the share text goes to the clipboard, and a note on screen says so.
#include <string>

#include "engine/runtime/registry.h"

namespace corvane::game {

class Share : public Component {
  CORVANE_COMPONENT(Share)
 public:
  static void describe(ComponentDescriber<Share>& d);

  // Authored: content fields, in registration order.
  // Not used by the share call; kept for the scene.
  std::string title;
  std::string content;

  void share_game();
  void call_share();

  // The text shared: an invitation and the game's store page (its web page on a desktop).
  static std::string share_text();
  // Whether the clipboard note is on screen now.
  bool showing_copied_note() const;

 protected:
  void start() override;
  void on_destroy() override;
  void on_gui() override;

 private:
  static Routine go_to_portrait(Ref<Share> self);
  void copy_to_clipboard();

  std::string copied_note_;  // the note in the language shown when it was copied
  double note_until_ = -1;   // unscaled time; the note shows while paused too
};

}  // namespace corvane::game
