#pragma once
// Requests the game makes of the application window; the front end applies them.
namespace corvane {

enum class ScreenOrientation {
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,
  LandscapeRight,
  AutoRotation
};
enum class CursorLock { None, Locked, Confined };

struct AppFlags {
  ScreenOrientation orientation = ScreenOrientation::AutoRotation;
  // Keep the display awake (the front end disables the screen saver).
  bool never_sleep = false;
  CursorLock cursor_lock = CursorLock::None;
  bool cursor_visible = true;
  // Frames wait for the display's refresh (the player's setting; on unless turned off).
  bool vsync = true;
};

}  // namespace corvane
