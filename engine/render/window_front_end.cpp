#include "engine/render/window_front_end.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_keys.h"
#include "engine/render/gl_renderer.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "engine/ui/ui_system.h"

namespace corvane {
namespace {

bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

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
  std::unique_ptr<WindowFrontEnd> w(new WindowFrontEnd());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError() + "; running headless";
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError() +
            "; running headless";
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  w->renderer_ = std::make_unique<Renderer>();
  std::string why;
  if (!w->renderer_->init(why)) {
    error = "the renderer cannot start: " + why + "; running headless";
    return nullptr;
  }
  SDL_GL_GetDrawableSize(w->window_, &w->width_, &w->height_);
  AudioSystem::window_opened();
  log_engine("render", std::string("window ") + std::to_string(w->width_) + "x" +
                           std::to_string(w->height_) + ", " +
                           reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return w;
}

WindowFrontEnd::~WindowFrontEnd() {
  if (context_) {
    SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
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
  float kx = ww > 0 ? static_cast<float>(width_) / ww : 1,
        ky = wh > 0 ? static_cast<float>(height_) / wh : 1;
  return {x * kx, static_cast<float>(height_) - 1 - y * ky};
}

void WindowFrontEnd::sync_pointer_capture(const InputSystem& input) {
  const bool want = forwards_input_ && input.pointer_captured();
  if (want == relative_) return;
  relative_ = want;
  SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
}

bool WindowFrontEnd::forward_mouse(const SDL_Event& e, InputSystem& input) {
  if (!forwards_input_) return false;
  if (e.type == SDL_MOUSEWHEEL) {
    if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
    const float clicks = static_cast<float>(e.wheel.y);
    input.mouse_wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -clicks : clicks);
    return true;
  }
  if (e.type != SDL_MOUSEMOTION || e.motion.which == SDL_TOUCH_MOUSEID) return false;
  if (relative_) {
    // Drawable pixels, y up, as touch movement is measured.
    const Vec2 a = to_screen(0, 0);
    const Vec2 b = to_screen(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
    input.mouse_motion(b - a);
  } else {
    input.mouse_move(to_screen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
  }
  return true;
}

bool WindowFrontEnd::pump(World& world) {
  InputSystem& input = world.system<InputSystem>();
  sync_pointer_capture(input);
  UiSystem& ui = world.system<UiSystem>();
  ui.set_drawing(true);
  world.system<AudioSystem>();
  if (!size_sent_) {
    ui.set_screen_size(size());
    size_sent_ = true;
  }
  bool running = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        running = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          SDL_GL_GetDrawableSize(window_, &width_, &height_);
          ui.set_screen_size(size());
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && forwards_input_) {
          input.release_all();
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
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
        Vec2 p{e.tfinger.x * static_cast<float>(width_),
               (1.0f - e.tfinger.y) * static_cast<float>(height_) - 1};
        int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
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

void WindowFrontEnd::render(World& world) {
  SDL_GL_MakeCurrent(window_, context_);
  renderer_->draw(world, width_, height_);
  SDL_GL_SwapWindow(window_);
}

bool WindowFrontEnd::save_screenshot(const std::filesystem::path& file, std::string& error) {
  SDL_GL_MakeCurrent(window_, context_);
  return renderer_->save_png(file, error);
}

bool WindowFrontEnd::save_screenshot(const std::filesystem::path& file) {
  std::string error;
  if (save_screenshot(file, error)) return true;
  log_engine("render", "screenshot failed: " + error);
  return false;
}

}  // namespace corvane
