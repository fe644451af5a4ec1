/*
 * Turns a hierarchy of UI objects into two per-frame products: lists of what can be hit, and a
 * draw list for the renderer. Both come from one walk, layout(), which visits live canvases by
 * sort order and their objects parent first, so hit order equals paint order and a raycast reads
 * its list backwards. poll_input() drops last frame's finished presses, invalidates the hit lists,
 * turns touches into presses and control hooks, then lets keys and pad move the focus.
 * Immediate-mode commands queue up separately, are painted over the canvases and the focus ring,
 * and are discarded in post_update(). Changes mark the draw list dirty, and build_draw_list()
 * reuses it within a frame while it is not.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace corvane {

namespace {

Color multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Tests the component's own state only. Whether its object is active is settled by walk(), which
// does not descend into inactive or destroyed objects.
bool shown(const Component* c) {
  return c && !c->destroyed() && c->enabled();
}

// Exact-type checks: cheaper than casts on the per-frame walk.
const Image* as_image(const Component& c) {
  // Looked up once, then compared by address. The match is exact, so a class derived from Image
  // would be neither painted nor hit through this.
  static const ComponentType* const t = &type_of<Image>();
  return &c.type() == t ? static_cast<const Image*>(&c) : nullptr;
}
const Text* as_text(const Component& c) {
  static const ComponentType* const t = &type_of<Text>();
  return &c.type() == t ? static_cast<const Text*>(&c) : nullptr;
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world), input_(world.system<InputSystem>()) {
  // Starting capacities, not limits: they spare the first frames repeated growth of lists that are
  // cleared and refilled.
  roots_.reserve(64);
  canvases_.reserve(16);
  found_canvases_.reserve(16);
  hidden_.reserve(16);
  hits_.reserve(128);
  presses_.reserve(16);
  controls_.reserve(64);
  gui_.reserve(64);
  gui_text_.reserve(1024);
}

void UiSystem::set_screen_size(Vec2 size) {
  // A size with a zero or negative side, such as 0 by 720, is ignored whole and the previous size
  // stays.
  if (size.x > 0 && size.y > 0) screen_size_ = size;
  dirty_ = true;
}

Vec2 UiSystem::screen_size_of(const World& world) {
  const UiSystem* ui = world.find_system<UiSystem>();
  return ui ? ui->screen_size() : kDefaultScreen;
}

// ---- layout -------------------------------------------------------------------------------------

void UiSystem::collect_canvases() {
  // Which canvases are live only changes with the objects' structure; the walk over every
  // object (soldiers and props included) is skipped while it holds.
  const uint64_t epoch = GameObject::structure_epoch();
  if (epoch != canvases_epoch_) {
    // Objects that are inactive or destroyed end the descent, so canvases below them are not
    // found. A disabled canvas is left out, but the search goes on into its children.
    canvases_epoch_ = epoch;
    roots_.clear();
    found_canvases_.clear();
    world_.roots(roots_);
    auto visit = [this](auto& self, GameObject& o) -> void {
      if (!o.active_in_hierarchy() || o.destroyed()) return;
      if (Canvas* c = ui_parts(o).canvas; c && c->enabled()) found_canvases_.push_back(c);
      for (GameObject* child : o.children()) self(self, *child);
    };
    for (GameObject* root : roots_) visit(visit, *root);
  }
  // Starts again from hierarchy order rather than from the last sorted result, so canvases with
  // equal sort orders keep hierarchy order even after their orders have changed back and forth.
  canvases_.assign(found_canvases_.begin(), found_canvases_.end());
  // Sort orders are fields, so the sort runs every time.
  // Insertion sort: stable, and no scratch buffer.
  for (size_t i = 1; i < canvases_.size(); ++i)
    for (size_t j = i; j > 0 && canvases_[j - 1]->sort_order > canvases_[j]->sort_order; --j)
      std::swap(canvases_[j - 1], canvases_[j]);
}

// Looks for the object itself, not its ancestors.
bool UiSystem::hidden(const GameObject* obj) const {
  return std::find(hidden_.begin(), hidden_.end(), obj) != hidden_.end();
}

void UiSystem::set_painted(GameObject& object, bool on) {
  // Removes dead references along with any entry for this object, so repeated calls leave at most
  // one entry per object.
  std::erase_if(unpainted_, [&](const Ref<GameObject>& o) { return !o || o.get() == &object; });
  if (!on) unpainted_.emplace_back(&object);
  dirty_ = true;
}

// Answers for this object's own entry alone; walk() is what carries the state down to descendants.
bool UiSystem::painted(const GameObject& object) const {
  for (const Ref<GameObject>& o : unpainted_)
    if (o.get() == &object) return false;
  return true;
}

// Visits node and then its descendants, parent before child. Two different ways of not painting
// meet here: a node in hidden_ is not visited at all, so it is neither drawn nor hit, while an
// unpainted one is still visited and stays touchable, with emit() skipping it.
template <class Visit>
void UiSystem::walk(GameObject& node, const UiParts& parts, const UiSpace& space, Visit& visit) {
  // Saved so that the flag covers exactly this subtree; without the restore at the end, the
  // siblings that follow would go unpainted too.
  const bool was_unpainted = unpainted_now_;
  if (!unpainted_.empty() && !painted(node)) unpainted_now_ = true;
  // Noted before the children are walked, so a graphic below its toggle is already listed when its
  // turn comes. A graphic visited earlier than the toggle is not affected.
  if (const Toggle* t = parts.toggle; t && t->enabled() && !t->is_on)
    if (const GameObject* g = t->graphic.get()) hidden_.push_back(g);
  // Skips the node alone; its children are still walked.
  if (!hidden(&node)) visit(node, parts, space);
  for (GameObject* child : node.children()) {
    if (!child->active_in_hierarchy() || child->destroyed()) continue;
    const UiParts child_parts = ui_parts(*child);
    if (child_parts.canvas) continue;  // painted in its own turn
    walk(*child, child_parts, child_space(space, child_parts.rect), visit);
  }
  unpainted_now_ = was_unpainted;
}

// Runs one full pass. It shares hidden_ and unpainted_now_ with walk(), so a visitor must not
// start another layout from inside.
template <class Visit>
void UiSystem::layout(Visit& visit) {
  collect_canvases();
  hidden_.clear();
  for (Canvas* c : canvases_) {
    GameObject& o = c->game_object();
    // The starting space is worked out from the canvas's ancestors, because a nested canvas is not
    // reached through its parent's walk.
    walk(o, ui_parts(o), space_of(o, screen_size_), visit);
  }
}

// Fills hits_ and controls_ at most once per frame unless hits_frame_ is reset. Rects therefore
// stay as they were at the first query of the frame, even if a handler moves something afterwards.
void UiSystem::ensure_hit_targets() {
  const int64_t frame = world_.time().frame_count();
  if (hits_frame_ == frame) return;
  hits_frame_ = frame;
  hits_.clear();
  controls_.clear();
  auto visit = [this](GameObject& obj, const UiParts& parts, const UiSpace& space) {
    if (Selectable* s = parts.control; s && s->is_interactable())
      controls_.push_back({Ref<Selectable>(s), space.screen()});
    // An object with both an Image and a Text can add two entries, in component order. Controls
    // get no entry of their own: they are hit through the graphics on them or below them.
    for (const auto& c : obj.components()) {
      if (!shown(c.get())) continue;
      bool target = false;
      if (const Image* img = as_image(*c))
        target = img->raycast_target;
      else if (const Text* txt = as_text(*c))
        target = txt->raycast_target;
      if (target) hits_.push_back({Ref<Component>(c.get()), Ref<GameObject>(&obj), space.screen()});
    }
  };
  layout(visit);
}

// Returns the topmost object at p, or null. The list may be older than the latest handler, so each
// candidate is checked again for being alive, enabled and active.
GameObject* UiSystem::raycast(Vec2 p) {
  ensure_hit_targets();
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    if (!it->rect.contains(p)) continue;
    Component* g = it->graphic.get();
    GameObject* o = it->object.get();
    if (g && o && g->enabled() && o->active_in_hierarchy()) return o;
  }
  return nullptr;
}

// Stops at the nearest control whether or not it is interactable, so a disabled button blocks the
// touch instead of passing it to a control further up.
Selectable* UiSystem::control_of(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->parent())
    if (Selectable* s = ui_parts(*o).control) return s;
  return nullptr;
}

// ---- pointer ------------------------------------------------------------------------------------

UiSystem::Press* UiSystem::press_of(int finger) {
  for (Press& p : presses_)
    if (p.finger == finger && !p.released) return &p;
  return nullptr;
}

void UiSystem::poll_input(World&) {
  dirty_ = true;
  // Done at the start rather than on release, so that gui_clicked() can see a finished press for
  // the whole frame in between.
  std::erase_if(presses_, [](const Press& p) { return p.released; });
  hits_frame_ = -1;  // this frame's first raycast lays out afresh
  const std::span<const Touch> touches = input_.frame_touches();
  for (size_t i = 0; i < touches.size(); ++i) {
    const Touch t = touches[i];  // a copy: handlers run game code
    switch (t.phase) {
      case TouchPhase::Began: {
        Selectable* c = control_of(raycast(t.position));
        if (c && !c->is_interactable()) c = nullptr;
        // Recorded even without a control, since the immediate-mode queries work from positions
        // alone. It comes before pointer_down() so the hook already sees the control as pressed.
        presses_.push_back({t.finger_id, Ref<Selectable>(c), t.position, t.position, false, false});
        selected_ = c ? Ref<GameObject>(&c->game_object()) : Ref<GameObject>();
        if (c) c->pointer_down(t.position);
        break;
      }
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (Press* p = press_of(t.finger_id)) {
          // Updated for a stationary touch too; the drag hook runs only on real movement. The
          // control keeps receiving drags after the finger has left its rect.
          p->end = t.position;
          Selectable* c = p->control.get();
          if (t.phase == TouchPhase::Moved && c && c->is_interactable())
            c->pointer_drag(t.position);
        }
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (Press* p = press_of(t.finger_id)) {
          p->end = t.position;
          // Press state is written before the hook, which may run game code that changes presses_;
          // p is not used after it.
          p->released = true;
          p->canceled = t.phase == TouchPhase::Canceled;
          Selectable* c = p->control.get();
          // The release must land on the control that took the press. Sliding off and back before
          // letting go still counts as a click.
          if (!p->canceled && c && c->is_interactable() && control_of(raycast(t.position)) == c)
            c->pointer_click();
        }
        break;
    }
  }
  // A press whose touch vanished unseen (the system came late) is over.
  for (Press& p : presses_)
    if (!p.released && !input_.find_touch(p.finger)) p.released = p.canceled = true;
  navigate();
}

// ---- focus --------------------------------------------------------------------------------------

namespace {

// Indexed by the numeric value of Nav, so the table and the enum must agree on up, down, left,
// right. Other values give a zero vector.
Vec2 nav_direction(int nav) {
  static constexpr Vec2 kDirections[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
  return nav >= 0 && nav < 4 ? kDirections[nav] : Vec2{};
}

// Reading order: rows from the top (y is up), then left to right. Centres within a quarter of
// the shorter height share a row, so a row of slightly uneven buttons reads left to right.
bool reads_before(const UiRect& a, const UiRect& b) {
  // With two buttons 40 high the slack is 10: centres 8 apart share a row, centres 12 apart do
  // not. Sharing a row is not transitive, so this suits scanning for a first element but must not
  // be given to std::sort.
  const float slack = 0.25f * std::min(a.height, b.height);
  const float dy = a.center().y - b.center().y;
  if (dy > slack) return true;
  if (dy < -slack) return false;
  return a.center().x < b.center().x;
}

// A prefix test: naming an operation with either beginning makes its button eligible for the back
// key.
bool is_back_operation(std::string_view op) {
  return op.starts_with("back") || op.starts_with("close");
}

}  // namespace

Ref<Selectable> UiSystem::focused() const {
  return focused_;
}

bool UiSystem::focus_shown() const {
  return focus_shown_ && focused_.get() != nullptr;
}

void UiSystem::set_focused(Selectable* control) {
  focused_ = Ref<Selectable>(control);
  dirty_ = true;
}

float UiSystem::focus_ring_width() const {
  // On a 1920 by 1080 screen this is 1080 / 200 = 5.4, rounded to 5 pixels; small screens keep at
  // least 2.
  return std::max(2.0f, std::round(std::min(screen_size_.x, screen_size_.y) / 200.0f));
}

// Sends a raycast to the centre of the control, so one whose middle is covered, or has no raycast
// target there, cannot take the focus even if its edges are exposed.
bool UiSystem::reachable(const FocusTarget& t) {
  Selectable* c = t.control.get();
  return c && c->is_interactable() && control_of(raycast(t.rect.center())) == c;
}

// The result points into controls_ and is valid until that list is next rebuilt or cleared. Null
// also covers a focused control that is alive but cannot be reached.
const UiSystem::FocusTarget* UiSystem::focus_target() {
  ensure_hit_targets();
  const Selectable* f = focused_.get();
  if (!f) return nullptr;
  for (const FocusTarget& t : controls_)
    if (t.control.get() == f) return reachable(t) ? &t : nullptr;
  return nullptr;
}

void UiSystem::navigate() {
  // A new touch hides the ring but keeps focused_, so the next key brings it back at the same
  // control if that is still reachable.
  for (const Touch& t : input_.frame_touches())
    if (t.phase == TouchPhase::Began) focus_shown_ = false;
  if (input_.pointer_captured()) {
    focus_shown_ = false;
    return;
  }
  struct KeyNav {
    Key key;
    Nav nav;
  };
  struct PadNav {
    PadButton button;
    Nav nav;
  };
  static constexpr KeyNav kKeys[] = {{Key::Up, Nav::Up},       {Key::Down, Nav::Down},
                                     {Key::Left, Nav::Left},   {Key::Right, Nav::Right},
                                     {Key::Tab, Nav::Next},    {Key::Return, Nav::Press},
                                     {Key::Space, Nav::Press}, {Key::Escape, Nav::Back}};
  static constexpr PadNav kPad[] = {
      {PadButton::DpadUp, Nav::Up},     {PadButton::DpadDown, Nav::Down},
      {PadButton::DpadLeft, Nav::Left}, {PadButton::DpadRight, Nav::Right},
      {PadButton::A, Nav::Press},       {PadButton::B, Nav::Back}};
  // Keys pressed in the same frame act one after another in table order, each starting from the
  // focus the one before left.
  for (const KeyNav& k : kKeys) {
    if (!input_.get_key_down(k.key)) continue;
    const bool back = k.nav == Nav::Next && input_.get_key(Key::LeftShift);
    apply_nav(back ? Nav::Previous : k.nav);
  }
  for (const PadNav& p : kPad)
    if (input_.get_pad_button_down(p.button)) apply_nav(p.nav);
  // The focused control went behind a panel or away: the panel's first control takes over, so
  // the ring stays where the player is looking.
  if (focus_shown_ && !focus_target()) {
    const FocusTarget* first = nullptr;
    for (const FocusTarget& t : controls_)
      if (reachable(t) && (!first || reads_before(t.rect, first->rect))) first = &t;
    set_focused(first ? first->control.get() : nullptr);
  }
}

void UiSystem::apply_nav(Nav nav) {
  ensure_hit_targets();
  // Handled before the focus is looked at, so going back works with no ring shown and nothing
  // focused.
  if (nav == Nav::Back) {
    // Topmost first: hit order is paint order.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
      // Sliders, toggles and references that have died all come out null here.
      auto* button = dynamic_cast<Button*>(it->control.get());
      if (!button || !reachable(*it)) continue;
      // Only a button that does nothing but go back: a "rate now and close" is not a way out.
      const bool closes =
          !button->on_click.empty() &&
          std::all_of(button->on_click.begin(), button->on_click.end(),
                      [](const Binding& b) { return is_back_operation(b.operation.str()); });
      if (!closes) continue;
      input_.take_back();
      selected_ = Ref<GameObject>(&button->game_object());
      button->click();
      return;
    }
    return;
  }
  const FocusTarget* current = focus_target();
  if (!focus_shown_ || !current) {
    // The first key shows where the focus is (the first control in reading order when it has
    // none), so nothing is pressed unseen.
    focus_shown_ = true;
    if (!current) {
      const FocusTarget* first = nullptr;
      for (const FocusTarget& t : controls_)
        if (reachable(t) && (!first || reads_before(t.rect, first->rect))) first = &t;
      set_focused(first ? first->control.get() : nullptr);
    }
    dirty_ = true;
    return;
  }
  if (nav == Nav::Press) {
    Selectable* c = current->control.get();
    selected_ = Ref<GameObject>(&c->game_object());
    // Calls the click hook without a pointer_down(), so a Slider, which does not override
    // pointer_click(), does not react.
    c->pointer_click();
    return;
  }
  // A copy of the rect, used as the origin for every comparison below.
  const UiRect from = current->rect;
  const FocusTarget* best = nullptr;
  if (nav == Nav::Next || nav == Nav::Previous) {
    // The nearest in reading order that way, wrapping round at the ends.
    const bool fwd = nav == Nav::Next;
    // The first control in the direction of travel, wherever the focus is. With A, B and C in a
    // row and C focused, Next finds nothing ahead and takes A; Previous from A takes C.
    const FocusTarget* wrap = nullptr;
    for (const FocusTarget& t : controls_) {
      if (t.control == current->control || !reachable(t)) continue;
      const bool ahead = fwd ? reads_before(from, t.rect) : reads_before(t.rect, from);
      auto earlier = [fwd](const UiRect& a, const UiRect& b) {
        return fwd ? reads_before(a, b) : reads_before(b, a);
      };
      if (ahead && (!best || earlier(t.rect, best->rect))) best = &t;
      if (!wrap || earlier(t.rect, wrap->rect)) wrap = &t;
    }
    if (!best) best = wrap;
  } else {
    // The nearest that way, straight ahead counting more than off to the side.
    const Vec2 d = nav_direction(static_cast<int>(nav));
    float best_score = 0;
    for (const FocusTarget& t : controls_) {
      if (t.control == current->control || !reachable(t)) continue;
      const Vec2 v = t.rect.center() - from.center();
      // As d has length 1, along is the distance in the asked direction and side the distance
      // across it. For Right and an offset of (100, 30) they are 100 and 30.
      const float along = v.x * d.x + v.y * d.y;
      const float side = std::fabs(v.x * d.y - v.y * d.x);
      // Within about 63 degrees of the way asked: Right from the top corner does not land on a
      // button at the bottom.
      if (along < 1 || side > 2 * along) continue;
      // Lowest wins. Going Right, an offset of (100, 30) scores 160 and loses to (150, 0), which
      // scores 150, although it is closer.
      const float score = along + 2 * side;
      if (!best || score < best_score) {
        best = &t;
        best_score = score;
      }
    }
  }
  // With no candidate the focus stays where it is.
  if (best) set_focused(best->control.get());
}

// May run a layout of its own through focus_target(), so it must be called after the main one has
// ended.
void UiSystem::paint_focus_ring() {
  if (!focus_shown()) return;
  const FocusTarget* t = focus_target();
  if (!t || !painted(t->control->game_object())) return;
  const float w = focus_ring_width();
  // A bright band between two dark ones reads on light and dark buttons alike.
  auto frame = [this](const UiRect& r, float grow, float thick, Color c) {
    const UiRect o{r.x - grow, r.y - grow, r.width + 2 * grow, r.height + 2 * grow};
    draw_list_.add_rect(DrawRect{{o.x, o.y, o.width, thick}, c, nullptr});
    draw_list_.add_rect(DrawRect{{o.x, o.y + o.height - thick, o.width, thick}, c, nullptr});
    draw_list_.add_rect(DrawRect{{o.x, o.y + thick, thick, o.height - 2 * thick}, c, nullptr});
    draw_list_.add_rect(
        DrawRect{{o.x + o.width - thick, o.y + thick, thick, o.height - 2 * thick}, c, nullptr});
  };
  // With w = 5 the edge is 3: the outer dark band covers 5 to 8 pixels outside the control, the
  // bright one 0 to 5 outside, and the inner dark one 3 pixels inside.
  const float edge = std::max(1.0f, std::round(w / 2));
  const Color dark{0.05f, 0.05f, 0.08f, 0.9f};
  frame(t->rect, w + edge, edge, dark);
  frame(t->rect, w, w, kFocusRingColor);
  frame(t->rect, 0, edge, dark);
}

bool UiSystem::is_pointer_over_ui(int finger) {
  // A negative finger asks about the mouse position. An id with no current touch gives false.
  if (finger < 0) return raycast(input_.mouse_position()) != nullptr;
  const Touch* t = input_.find_touch(finger);
  return t && raycast(t->position) != nullptr;
}

bool UiSystem::is_pressed(const Selectable& control) const {
  if (!control.is_interactable()) return false;
  for (const Press& p : presses_)
    if (!p.released && p.control.get() == &control) return true;
  return false;
}

bool UiSystem::is_pressed(const GameObject& object) const {
  for (const Press& p : presses_) {
    const Selectable* c = p.control.get();
    if (!p.released && c && &c->game_object() == &object && c->is_interactable()) return true;
  }
  return false;
}

// ---- immediate-mode GUI -------------------------------------------------------------------------

void UiSystem::gui_rect(const UiRect& rect, Color color,
                        const std::shared_ptr<const Picture>& picture) {
  gui_.push_back({false, rect, color, picture});
  dirty_ = true;
}

void UiSystem::gui_text(const UiRect& rect, std::string_view text, const GuiStyle& style) {
  GuiCommand c{true, rect, style.text_color, nullptr};
  // Text is kept as offset and length because gui_text_ may move when it grows, which would leave
  // stored views dangling. The offset must be read before the append.
  c.offset = static_cast<uint32_t>(gui_text_.size());
  c.length = static_cast<uint32_t>(text.size());
  c.font_size = static_cast<float>(style.font_size);
  c.alignment = style.alignment;
  gui_text_.append(text);
  gui_.push_back(std::move(c));
  dirty_ = true;
}

// Both ends of the press must lie in rect. Only positions count, so a press that also went to a UI
// control can match.
bool UiSystem::gui_clicked(const UiRect& rect) const {
  for (const Press& p : presses_)
    if (p.released && !p.canceled && rect.contains(p.start) && rect.contains(p.end)) return true;
  return false;
}

// Follows the current position: sliding out of rect ends the hold, sliding back in resumes it.
bool UiSystem::gui_held(const UiRect& rect) const {
  for (const Press& p : presses_)
    if (!p.released && rect.contains(p.start) && rect.contains(p.end)) return true;
  return false;
}

// ---- frame --------------------------------------------------------------------------------------

void UiSystem::post_update(World&) {
  // Both are emptied together, since the commands hold offsets into the text.
  gui_.clear();
  gui_text_.clear();
  dirty_ = true;
}

void UiSystem::emit(GameObject& obj, const UiParts& parts, const UiSpace& space) {
  // Checked here and not in walk(), so unpainted objects still reach the hit lists.
  if (unpainted_now_) return;
  const UiRect rect = space.screen();
  for (const auto& c : obj.components()) {
    if (!shown(c.get())) continue;
    if (const Image* img = as_image(*c)) {
      Color color = img->color;
      // Tints every Image on the control's own object; Text there keeps its colour.
      if (const Selectable* s = parts.control) color = multiply(color, s->tint(is_pressed(*s)));
      DrawRect r{rect,
                 color,
                 img->sprite.shared(),
                 img->fill_method,
                 clamp01(img->fill_amount),
                 img->fill_origin,
                 img->fill_clockwise,
                 {std::fabs(space.scale.x), std::fabs(space.scale.y)}};
      draw_list_.add_rect(r);
    } else if (const Text* txt = as_text(*c)) {
      // Font size follows the vertical scale, so 14 units at scale 2 become 28 pixels. The
      // absolute value keeps a mirrored object's size positive.
      const float size = static_cast<float>(txt->font_size) * std::fabs(space.scale.y);
      draw_list_.add_text(txt->text, size, txt->color, rect, txt->alignment);
    }
  }
}

const DrawList& UiSystem::build_draw_list() {
  const int64_t frame = world_.time().frame_count();
  // Both conditions matter: a new frame rebuilds even when nothing was marked, and a change within
  // a frame rebuilds again. The returned list is reused, so its contents change with the next
  // build.
  if (!dirty_ && built_frame_ == frame) return draw_list_;
  built_frame_ = frame;
  dirty_ = false;
  ++draw_lists_built_;
  draw_list_.clear(screen_size_);
  auto visit = [this](GameObject& obj, const UiParts& parts, const UiSpace& space) {
    emit(obj, parts, space);
  };
  layout(visit);
  paint_focus_ring();
  for (const GuiCommand& g : gui_) {
    if (g.text)
      draw_list_.add_text(std::string_view(gui_text_).substr(g.offset, g.length), g.font_size,
                          g.color, g.rect, g.alignment);
    else
      draw_list_.add_rect(DrawRect{g.rect, g.color, g.picture});
  }
  draw_list_.finish();
  return draw_list_;
}

void UiSystem::render(World&) {
  // Headless, nobody reads the list: it is built on demand only.
  if (drawing_) build_draw_list();
}

void UiSystem::scene_cleared(World&) {
  // Several of these lists hold raw pointers to objects of the scene, so they are emptied before
  // anything can walk them again. Resetting the epoch keeps the emptied canvas list from passing
  // as current.
  presses_.clear();
  hits_.clear();
  hits_frame_ = -1;
  selected_.reset();
  focused_.reset();
  controls_.clear();
  canvases_.clear();
  found_canvases_.clear();
  unpainted_.clear();
  canvases_epoch_ = 0;
  roots_.clear();
  hidden_.clear();
  dirty_ = true;
}

}  // namespace corvane
