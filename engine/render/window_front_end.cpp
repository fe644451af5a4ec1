/*
 * Owns the desktop window, its OpenGL context and the renderer, and carries SDL events into the
 * world's input and UI systems. open builds everything in order, and the caller then alternates
 * pump, which drains the event queue, with render, which draws and swaps. In pump an event is
 * offered to window_event, then to forward_pad, then to the switch. The drawable size in width_
 * and height_ feeds pointer conversion, drawing and the UI alike, while placement_ remembers the
 * windowed rectangle to return to from full screen.
 */
#include "engine/render/window_front_end.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_keys.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "engine/ui/ui_system.h"

namespace corvane {
namespace {

// A variable that is set but empty counts as unset.
bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// SDL numbers the middle button 2 and the right one 3, while the game counts left, right, middle
// from 0. A result of -1 makes pump drop the event.
int mouse_index(uint8_t sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    case SDL_BUTTON_X1:
      return 3;
    case SDL_BUTTON_X2:
      return 4;
    default:
      return -1;
  }
}

}  // namespace

bool display_available(std::string& why) {
  // An explicit driver (x11, wayland, kmsdrm, offscreen...) is SDL's to judge.
  if (env_set("SDL_VIDEODRIVER")) return true;
  if (env_set("DISPLAY") || env_set("WAYLAND_DISPLAY")) return true;
  why = "no display found (DISPLAY is unset); running headless";
  return false;
}

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::open(const WindowOptions& options,
                                                     std::string& error) {
  if (!display_available(error)) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display found (SDL could not start video: ") + SDL_GetError() +
            "); running headless";
    return nullptr;
  }
  // From here on a failing step simply returns: the destructor releases whatever exists so far.
  // The object is created after video has started, so the destructor can shut video down
  // unconditionally.
  std::unique_ptr<WindowFrontEnd> w(new WindowFrontEnd());
  // A controller is welcome but not needed: without the subsystem the mouse and keys still play.
  w->pads_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!w->pads_) log_engine("render", std::string("no game controllers: ") + SDL_GetError());
  // SDL reads these attributes when the window and context are created, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  w->window_ = SDL_CreateWindow(options.title.c_str(),
                                options.x ? *options.x : static_cast<int>(SDL_WINDOWPOS_CENTERED),
                                options.y ? *options.y : static_cast<int>(SDL_WINDOWPOS_CENTERED),
                                options.width, options.height, flags);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError() + "; running headless";
    return nullptr;
  }
  w->set_icon(options);
  // The order matters: with the full-screen flag set, note_windowed_placement does nothing, and
  // the requested width and height stay as the size to return to. In windowed mode it replaces
  // them with what the window really got.
  w->placement_.fullscreen = options.fullscreen;
  w->placement_.width = options.width;
  w->placement_.height = options.height;
  w->note_windowed_placement();
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError() +
            "; running headless";
    return nullptr;
  }
  // The swap interval applies to the current context, and so do the GL calls that follow.
  SDL_GL_MakeCurrent(w->window_, w->context_);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  w->renderer_ = std::make_unique<Renderer>();
  std::string why;
  if (!w->renderer_->init(why)) {
    error = "the renderer cannot start: " + why + "; running headless";
    return nullptr;
  }
  // On a high-DPI screen the drawable is larger than the window: 1280x720 at scale 2 gives
  // 2560x1440.
  SDL_GL_GetDrawableSize(w->window_, &w->width_, &w->height_);
  AudioSystem::window_opened();
  log_engine("render", std::string("window ") + std::to_string(w->width_) + "x" +
                           std::to_string(w->height_) + ", " +
                           reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return w;
}

WindowFrontEnd::~WindowFrontEnd() {
  // The renderer goes first, while its context is still alive and current. Without a context there
  // is no renderer either, since open creates the context before it.
  if (context_) {
    SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
  if (controller_) SDL_GameControllerClose(controller_);
  if (pads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 WindowFrontEnd::size() const {
  return {static_cast<float>(width_), static_cast<float>(height_)};
}

Vec2 WindowFrontEnd::to_screen(float x, float y) const {
  // SDL gives window coordinates from the top left; the game reads drawable pixels from the
  // bottom left.
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  // A window of zero size falls back to scale 1 instead of dividing by zero. With an 800x600
  // window on a 1600x1200 drawable both factors are 2, so the top row, y 0, becomes 1199 and y 599
  // becomes 1.
  float kx = ww > 0 ? static_cast<float>(width_) / ww : 1,
        ky = wh > 0 ? static_cast<float>(height_) / wh : 1;
  return {x * kx, static_cast<float>(height_) - 1 - y * ky};
}

void WindowFrontEnd::sync_pointer_capture(const InputSystem& input) {
  const bool want = forwards_input_ && input.pointer_captured();
  // Runs at the start of each pump, but SDL is told only when the wanted state changes.
  if (want == relative_) return;
  relative_ = want;
  SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
}

bool WindowFrontEnd::forward_mouse(const SDL_Event& e, InputSystem& input) {
  if (!forwards_input_) return false;
  if (e.type == SDL_MOUSEWHEEL) {
    // Wheel and motion events that SDL synthesises from touches are refused, because the finger
    // events already report them.
    if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
    const float clicks = static_cast<float>(e.wheel.y);
    // With flipped ("natural") scrolling SDL reports the opposite sign; negating it gives both
    // settings the same meaning.
    input.mouse_wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -clicks : clicks);
    return true;
  }
  if (e.type != SDL_MOUSEMOTION || e.motion.which == SDL_TOUCH_MOUSEID) return false;
  if (relative_) {
    // Drawable pixels, y up, as touch movement is measured.
    const Vec2 a = to_screen(0, 0);
    // Converting the origin and the delta and then subtracting cancels the height offset and
    // leaves scale and flip: at scale 2, a motion of (3, 4) becomes (6, -8).
    const Vec2 b = to_screen(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
    input.mouse_motion(b - a);
  } else {
    input.mouse_move(to_screen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
  }
  return true;
}

// One controller is used at a time, the first that opens. Controller events of the kinds listed
// count as handled even when they are ignored, so pump looks no further at them.
bool WindowFrontEnd::forward_pad(const SDL_Event& e, InputSystem& input) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (!controller_) {
        // In an added event `which` is a device index, but in removal, button and axis events it
        // is an instance id. The instance id is therefore stored for the later comparisons.
        controller_ = SDL_GameControllerOpen(e.cdevice.which);
        if (controller_)
          controller_id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
        else
          log_engine("render", std::string("cannot open a game controller: ") + SDL_GetError());
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (controller_ && e.cdevice.which == controller_id_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        controller_id_ = -1;
        // A button held while the controller is unplugged may send no release, so held input is
        // let go here.
        if (forwards_input_) input.release_all();
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (forwards_input_ && e.cbutton.which == controller_id_)
        if (auto b = pad_button_from_sdl(e.cbutton.button))
          input.pad_button(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (forwards_input_ && e.caxis.which == controller_id_)
        if (auto a = pad_axis_from_sdl(e.caxis.axis))
          input.pad_axis(*a, pad_axis_value_from_sdl(*a, e.caxis.value));
      return true;
    default:
      return false;
  }
}

// Returns false once a quit event has been seen, but still drains the rest of the queue first.
bool WindowFrontEnd::pump(World& world) {
  InputSystem& input = world.system<InputSystem>();
  sync_pointer_capture(input);
  UiSystem& ui = world.system<UiSystem>();
  ui.set_drawing(true);
  world.system<AudioSystem>();
  // The UI needs a size before any resize event arrives. place clears the flag, so a restored
  // window sends its new size here on the next pump.
  if (!size_sent_) {
    ui.set_screen_size(size());
    size_sent_ = true;
  }
  bool running = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // window_event comes first so that the full-screen keys do not reach the game.
    if (window_event(e) || forward_pad(e, input)) continue;
    switch (e.type) {
      case SDL_QUIT:
        running = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // The event carries window units, so the drawable size is asked for again before the UI
          // hears of it.
          SDL_GL_GetDrawableSize(window_, &width_, &height_);
          ui.set_screen_size(size());
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && forwards_input_) {
          // Keys released while another window has the focus are not reported here and would
          // otherwise seem held.
          input.release_all();
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Auto-repeat is dropped, so a held key gives one key_down.
        if (e.key.repeat || !forwards_input_) break;
        if (auto key = key_from_sdl(e.key.keysym.sym)) {
          if (e.type == SDL_KEYDOWN)
            input.key_down(*key);
          else
            input.key_up(*key);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;  // real touches come as fingers
        if (!forwards_input_) break;
        int b = mouse_index(e.button.button);
        if (b >= 0)
          input.mouse_button(
              b, e.type == SDL_MOUSEBUTTONDOWN,
              to_screen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      }
      case SDL_MOUSEMOTION:
      case SDL_MOUSEWHEEL:
        forward_mouse(e, input);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (!forwards_input_) break;
        // Finger positions run from 0 to 1 from the top left. On a 1600x1200 drawable the centre
        // (0.5, 0.5) becomes (800, 599).
        Vec2 p{e.tfinger.x * static_cast<float>(width_),
               (1.0f - e.tfinger.y) * static_cast<float>(height_) - 1};
        int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
          // The game gets small numbers in place of SDL's 64-bit finger ids; after 1000 the count
          // starts again at 1.
          int ours = next_finger_++;
          if (next_finger_ > 1000) next_finger_ = 1;
          fingers_[id] = ours;
          input.touch_down(ours, p);
        } else if (auto it = fingers_.find(id); it != fingers_.end()) {
          if (e.type == SDL_FINGERMOTION) {
            input.touch_move(it->second, p);
          } else {
            input.touch_up(it->second, p);
            fingers_.erase(it);
          }
        }
        break;
      }
      default:
        break;
    }
  }
  return running;
}

void WindowFrontEnd::set_icon(const WindowOptions& options) {
  const size_t side = static_cast<size_t>(options.icon_size);
  // The icon is optional: without exactly side * side * 4 bytes (4096 for a side of 32) the window
  // keeps its default one.
  if (side == 0 || options.icon_rgba.size() != side * side * 4) return;
  // SDL only reads the pixels; the surface borrows them for this call.
  void* pixels = const_cast<uint8_t*>(options.icon_rgba.data());
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels, options.icon_size, options.icon_size, 32,
                                         options.icon_size * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) {
    log_engine("render", std::string("no window icon: ") + SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window_, icon);
  // SDL has made its own copy of the icon by now, so the surface can go.
  SDL_FreeSurface(icon);
}

// True means the event is used up and pump skips it. Repeats bypass the first branch, so holding
// F11 toggles once.
bool WindowFrontEnd::window_event(const SDL_Event& e) {
  if (e.type == SDL_KEYDOWN && !e.key.repeat) {
    const SDL_Keycode key = e.key.keysym.sym;
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
      set_fullscreen(!placement_.fullscreen);
      return true;
    }
    return false;
  }
  if (e.type == SDL_KEYUP) {
    const SDL_Keycode key = e.key.keysym.sym;
    // The release is swallowed as well, since the game did not see the press.
    return key == SDLK_F11 ||
           ((e.key.keysym.mod & KMOD_ALT) != 0 && (key == SDLK_RETURN || key == SDLK_KP_ENTER));
  }
  if (e.type != SDL_WINDOWEVENT) return false;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      note_windowed_placement();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A player who switched away must get the pointer back at once.
      SDL_SetRelativeMouseMode(SDL_FALSE);
      SDL_SetWindowGrab(window_, SDL_FALSE);
      SDL_ShowCursor(SDL_ENABLE);
      // Stays set until take_focus_lost collects it.
      focus_lost_ = true;
      break;
    default:
      break;
  }
  return false;  // the input side sees window events too
}

void WindowFrontEnd::note_windowed_placement() {
  if (!window_ || placement_.fullscreen) return;
  // A maximised or full-screen window reports the screen's rectangle, which would overwrite the
  // one worth restoring.
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) return;
  SDL_GetWindowPosition(window_, &placement_.x, &placement_.y);
  SDL_GetWindowSize(window_, &placement_.width, &placement_.height);
}

void WindowFrontEnd::set_fullscreen(bool on) {
  if (on == placement_.fullscreen) return;
  // The rectangle has to be read before the switch, while the window still has it.
  if (on) note_windowed_placement();
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log_engine("render", std::string("cannot switch full screen: ") + SDL_GetError());
    return;
  }
  // The flag changes only after SDL agreed, so a failed switch leaves it matching the window.
  placement_.fullscreen = on;
  if (!on) {
    SDL_SetWindowSize(window_, placement_.width, placement_.height);
    SDL_SetWindowPosition(window_, placement_.x, placement_.y);
  }
}

void WindowFrontEnd::place(const WindowPlacement& p) {
  // A smaller saved size is not applied; such a placement can still turn full screen on or off.
  if (p.width >= 160 && p.height >= 120) {
    // Cleared first so that set_fullscreen below compares against a windowed state and really
    // switches when p asks for full screen.
    placement_.fullscreen = false;
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, p.width, p.height);
    SDL_SetWindowPosition(window_, p.x, p.y);
    placement_.x = p.x, placement_.y = p.y, placement_.width = p.width,
    placement_.height = p.height;
  }
  set_fullscreen(p.fullscreen);
  // Read at once, so that a render before the next pump uses the new size.
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  size_sent_ = false;
}

void WindowFrontEnd::set_vsync(bool on) {
  // The swap interval belongs to the current context.
  SDL_GL_MakeCurrent(window_, context_);
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0)
    log_engine("render", std::string("cannot set vsync: ") + SDL_GetError());
}

bool WindowFrontEnd::take_focus_lost() {
  // Reading clears the flag, so several losses between two calls are reported as one.
  const bool lost = focus_lost_;
  focus_lost_ = false;
  return lost;
}

void WindowFrontEnd::render(World& world) {
  SDL_GL_MakeCurrent(window_, context_);
  // Draws at the drawable size that open, pump or place last recorded.
  renderer_->draw(world, width_, height_);
  SDL_GL_SwapWindow(window_);
}

bool WindowFrontEnd::set_clipboard_text(const std::string& text, std::string& error) {
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

bool WindowFrontEnd::save_screenshot(const std::filesystem::path& file, std::string& error) {
  SDL_GL_MakeCurrent(window_, context_);
  return renderer_->save_png(file, error);
}

bool WindowFrontEnd::screenshot_png(std::vector<uint8_t>& png, std::string& error) {
  SDL_GL_MakeCurrent(window_, context_);
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  // On failure `png` is left as it was; on success the pixels are encoded as three-channel RGB.
  if (!renderer_->read_pixels(rgb, w, h)) {
    error = "nothing has been drawn yet";
    return false;
  }
  png = encode_png(w, h, 3, rgb);
  return true;
}

// For callers with no use for the error text: it goes to the log instead.
bool WindowFrontEnd::save_screenshot(const std::filesystem::path& file) {
  std::string error;
  if (save_screenshot(file, error)) return true;
  log_engine("render", "screenshot failed: " + error);
  return false;
}

}  // namespace corvane
