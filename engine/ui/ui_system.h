#pragma once
// Runs the UI of one world: pointer handling for controls, selection, the immediate-mode GUI's
// recording, and the draw list.
//
// Stages of a frame:
//   poll_input (right after InputSystem's, which this system makes sure is registered first):
//     lays out every canvas, hit-tests this frame's touches and dispatches control events:
//     a Began touch presses the control under it and selects it (or clears the selection when
//     it lands on no interactable control); a Moved touch drags the control it pressed
//     (sliders); an Ended touch over the control it pressed clicks it. So the effects of a click
//     and is_pressed are visible to this frame's fixed steps and update.
//   post_update: clears the GUI recording, ready for this frame's on_gui.
//   render: builds the draw list (canvases, then this frame's GUI on top), when a renderer is
//     attached (set_drawing); without one the list is built only when asked for.
// Focus: in menus (the pointer not captured) the arrow keys and the d-pad move a focus over the
// controls a press could reach (a press at their centre would land on them): to the nearest
// one that way for arrows, in reading order for Tab (Shift+Tab back). Enter, Space and the
// pad's A press it; Escape and the pad's B press the topmost reachable back or close button (one
// whose bindings' operations all begin "back" or "close"), and game code then no longer sees
// that back press. The focused control gets a ring on top of the canvases while keys lead; a touch
// or click hides it until the next navigation key. Touches are only read, never consumed: game code
// sees every touch through Input, including those that hit UI (ask is_pointer_over_ui to tell them
// apart).
//
// Hit testing: the topmost raycast target wins: canvases by sort_order (higher on top), then
// hierarchy order (later on top); only active objects, enabled graphics with raycast_target.
// The control for a hit is the first control (Button, Slider, Toggle) on the hit object or its
// ancestors; if it is
// not interactable the touch does nothing, but it is still over UI.
//
// Obtain with world.system<UiSystem>() when setting a world up, not from inside another
// system's hook (that would add a system while the world walks its list).
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/world.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_layout.h"

namespace corvane {

class Canvas;
class InputSystem;
class Selectable;
struct GuiStyle;

class UiSystem : public WorldSystem {
 public:
  static constexpr Vec2 kDefaultScreen{1280, 720};
  static constexpr Color kFocusRingColor{1.0f, 0.82f, 0.1f, 1.0f};

  explicit UiSystem(World& world);

  // The screen (window) size in pixels; front ends set it on start and on resize.
  void set_screen_size(Vec2 size);
  Vec2 screen_size() const { return screen_size_; }
  // The UiSystem's screen size if the world has one, else the default.
  static Vec2 screen_size_of(const World& world);

  // A renderer reads the draw list every frame (the window front end sets it). Off by default:
  // a headless world lays out for hit tests only and never builds draw lists.
  void set_drawing(bool drawing) { drawing_ = drawing; }
  bool drawing() const { return drawing_; }
  // How many draw lists were built so far.
  int64_t draw_lists_built() const { return draw_lists_built_; }

  // This frame's draw list, built on first call in a frame (render calls it too when drawing).
  const DrawList& build_draw_list();
  const DrawList& draw_list() { return build_draw_list(); }

  // The topmost raycast target's object at a screen point; null if the point is over no UI.
  // The hit layout is built at the first raycast of a frame and reused for the rest of it.
  GameObject* raycast(Vec2 screen_point);
  // Leaves an object and its children out of the picture while they stay live: laid out, hit
  // by touches and pressed as before (a kill-cam hides the HUD without changing play).
  void set_painted(GameObject& object, bool painted);
  bool painted(const GameObject& object) const;
  // The control that would take a press on that object.
  static Selectable* control_of(GameObject* hit);

  // The keyboard and controller focus; null until a navigation key is used.
  Ref<Selectable> focused() const;
  void set_focused(Selectable* control);
  // The ring is drawn (keys lead, nothing captures the pointer).
  bool focus_shown() const;
  // The ring's thickness for the screen size: readable from a phone to a 4K monitor.
  float focus_ring_width() const;

  Ref<GameObject> selected() const { return selected_; }
  void set_selected(Ref<GameObject> object) { selected_ = object; }
  // Whether the touch of that finger (or the mouse, for finger -1) is over a raycast target.
  bool is_pointer_over_ui(int finger);
  // Whether any finger pressed this control (or the control on this object) and still holds.
  bool is_pressed(const GameObject& object) const;
  bool is_pressed(const Selectable& control) const;

  // ---- immediate-mode GUI recording (see gui.h); rects are bottom-left screen pixels ----
  void gui_rect(const UiRect& rect, Color color, const std::shared_ptr<const Picture>& picture);
  void gui_text(const UiRect& rect, std::string_view text, const GuiStyle& style);
  // A press that began inside rect and has just been released inside it.
  bool gui_clicked(const UiRect& rect) const;
  // A live press that began inside rect and is inside it now.
  bool gui_held(const UiRect& rect) const;

  void poll_input(World& world) override;
  void post_update(World& world) override;
  void render(World& world) override;
  void scene_cleared(World& world) override;

 private:
  struct HitTarget {
    Ref<Component> graphic;
    Ref<GameObject> object;
    UiRect rect;
  };
  struct Press {
    int finger;
    Ref<Selectable> control;  // null when the press landed on no interactable control
    Vec2 start;
    Vec2 end;
    bool released = false;  // kept through the frame of its release, for Gui::button
    bool canceled = false;
  };
  struct FocusTarget {
    Ref<Selectable> control;
    UiRect rect;
  };
  enum class Nav : uint8_t { Up, Down, Left, Right, Next, Previous, Press, Back };
  struct GuiCommand {
    bool text;
    UiRect rect;
    Color color;
    std::shared_ptr<const Picture> picture;
    uint32_t offset = 0, length = 0;
    float font_size = 0;
    int alignment = 0;
  };

  void collect_canvases();
  template <class Visit>
  void walk(GameObject& node, const UiParts& parts, const UiSpace& space, Visit& visit);
  template <class Visit>
  void layout(Visit& visit);
  bool hidden(const GameObject* obj) const;
  void ensure_hit_targets();
  void emit(GameObject& obj, const UiParts& parts, const UiSpace& space);
  Press* press_of(int finger);
  void navigate();
  void apply_nav(Nav nav);
  // Controls a press could reach now, with their rects (rebuilt by the hit layout).
  bool reachable(const FocusTarget& t);
  const FocusTarget* focus_target();
  void paint_focus_ring();

  World& world_;
  InputSystem& input_;
  Vec2 screen_size_ = kDefaultScreen;
  Ref<GameObject> selected_;
  std::vector<GameObject*> roots_;
  std::vector<Canvas*> canvases_;          // sorted by sort_order, rebuilt every layout
  std::vector<Canvas*> found_canvases_;    // tree order, found again when the structure changes
  uint64_t canvases_epoch_ = 0;            // GameObject::structure_epoch of found_canvases_
  std::vector<const GameObject*> hidden_;  // toggle check marks that are off, this walk
  std::vector<Ref<GameObject>> unpainted_;
  bool unpainted_now_ = false;  // the walk is inside an unpainted object
  std::vector<HitTarget> hits_;
  int64_t hits_frame_ = -1;
  std::vector<Press> presses_;
  std::vector<FocusTarget> controls_;  // this frame's interactable controls, hit order
  Ref<Selectable> focused_;
  bool focus_shown_ = false;
  std::vector<GuiCommand> gui_;
  std::string gui_text_;
  DrawList draw_list_;
  int64_t built_frame_ = -1;
  bool dirty_ = true;
  bool drawing_ = false;
  int64_t draw_lists_built_ = 0;
};

}  // namespace corvane
