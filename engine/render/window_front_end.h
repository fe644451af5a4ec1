#pragma once
// The desktop window: SDL2 events in, OpenGL frames out. The app opens it, then per frame calls
// pump (events to input, resizes to the UI) before stepping the world and render after.
//
// open() refuses when there is no display, with a clear reason ("no display found (DISPLAY is
// unset); running headless"), so the app can fall back to the headless front end.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/runtime/vector.h"

struct SDL_Window;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;
typedef void* SDL_GLContext;
union SDL_Event;

namespace corvane {

class World;
class Renderer;
class InputSystem;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  std::string title = "corvane";
  bool vsync = true;
  bool hidden = false;  // tests and benchmarks
  // Where the window opens; centred when unset.
  std::optional<int> x, y;
  // A square RGBA picture (8 bits a channel, rows from the top) for the window's icon.
  std::vector<uint8_t> icon_rgba;
  int icon_size = 0;
};

// The window as the player's settings keep it: the windowed size and position (kept while
// full screen, so leaving full screen gives them back) and whether it is full screen.
struct WindowPlacement {
  int x = 0, y = 0, width = 0, height = 0;
  bool fullscreen = false;
  bool operator==(const WindowPlacement&) const = default;
};

// Whether a window could be opened here; when not, `why` says what is missing.
bool display_available(std::string& why);

class WindowFrontEnd {
 public:
  static std::unique_ptr<WindowFrontEnd> open(const WindowOptions& options, std::string& error);
  ~WindowFrontEnd();
  WindowFrontEnd(const WindowFrontEnd&) = delete;
  WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

  // Drains SDL events into the world's InputSystem and UiSystem. False once the user closes the
  // window. Also makes sure the world has an AudioSystem (for the back end the app chose).
  bool pump(World& world);
  // Off: keys, mouse and touches are dropped (a demo the person only watches); closing the
  // window and resizes still count.
  void set_forwards_input(bool forwards) { forwards_input_ = forwards; }

  // Draws the world's current frame and shows it.
  void render(World& world);
  // The last rendered frame as a PNG.
  // Puts text on the system clipboard; false with SDL's reason when it cannot.
  static bool set_clipboard_text(const std::string& text, std::string& error);
  bool save_screenshot(const std::filesystem::path& file);
  bool save_screenshot(const std::filesystem::path& file, std::string& error);
  // The last rendered frame encoded as a PNG, for a caller that writes files its own way.
  bool screenshot_png(std::vector<uint8_t>& png, std::string& error);

  // Drawable size in pixels.
  Vec2 size() const;

  // F11 and Alt+Enter switch full screen from pump(); these do it for the app.
  void set_fullscreen(bool on);
  bool fullscreen() const { return placement_.fullscreen; }
  WindowPlacement placement() const { return placement_; }
  void place(const WindowPlacement& placement);
  void set_vsync(bool on);
  // True once after the window lost the keyboard focus (the pointer is released then).
  bool take_focus_lost();
  Renderer& renderer() { return *renderer_; }

 private:
  WindowFrontEnd() = default;
  Vec2 to_screen(float x, float y) const;
  // Full-screen keys, focus, moves and resizes; true when the event is the window's alone.
  bool window_event(const SDL_Event& e);
  void set_icon(const WindowOptions& options);
  void note_windowed_placement();
  // The pointer follows the game's wish to capture it (relative mode), while a person plays.
  void sync_pointer_capture(const InputSystem& input);
  // Mouse motion and the wheel; true when the event was taken.
  bool forward_mouse(const SDL_Event& e, InputSystem& input);
  // Controller buttons, axes and hot-plugging; true when the event was taken.
  bool forward_pad(const SDL_Event& e, InputSystem& input);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  int width_ = 0, height_ = 0;
  bool size_sent_ = false;
  bool forwards_input_ = true;
  bool relative_ = false;                     // SDL's relative mouse mode is on
  std::unordered_map<int64_t, int> fingers_;  // SDL finger id -> our finger id
  int next_finger_ = 1;                       // finger 0 is the mouse
  WindowPlacement placement_;
  bool focus_lost_ = false;
  bool pads_ = false;                         // the controller subsystem started
  SDL_GameController* controller_ = nullptr;  // the first one connected
  int32_t controller_id_ = -1;                // its joystick instance id
};

}  // namespace corvane
