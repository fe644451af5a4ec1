#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_system.h"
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

bool shown(const Component* c) {
  return c && !c->destroyed() && c->enabled();
}

// Exact-type checks: cheaper than casts on the per-frame walk.
const Image* as_image(const Component& c) {
  static const ComponentType* const t = &type_of<Image>();
  return &c.type() == t ? static_cast<const Image*>(&c) : nullptr;
}
const Text* as_text(const Component& c) {
  static const ComponentType* const t = &type_of<Text>();
  return &c.type() == t ? static_cast<const Text*>(&c) : nullptr;
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world), input_(world.system<InputSystem>()) {
  roots_.reserve(64);
  canvases_.reserve(16);
  found_canvases_.reserve(16);
  hidden_.reserve(16);
  hits_.reserve(128);
  presses_.reserve(16);
  gui_.reserve(64);
  gui_text_.reserve(1024);
}

void UiSystem::set_screen_size(Vec2 size) {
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
  canvases_.assign(found_canvases_.begin(), found_canvases_.end());
  // Sort orders are fields, so the sort runs every time.
  // Insertion sort: stable, and no scratch buffer.
  for (size_t i = 1; i < canvases_.size(); ++i)
    for (size_t j = i; j > 0 && canvases_[j - 1]->sort_order > canvases_[j]->sort_order; --j)
      std::swap(canvases_[j - 1], canvases_[j]);
}

bool UiSystem::hidden(const GameObject* obj) const {
  return std::find(hidden_.begin(), hidden_.end(), obj) != hidden_.end();
}

void UiSystem::set_painted(GameObject& object, bool on) {
  std::erase_if(unpainted_, [&](const Ref<GameObject>& o) { return !o || o.get() == &object; });
  if (!on) unpainted_.emplace_back(&object);
  dirty_ = true;
}

bool UiSystem::painted(const GameObject& object) const {
  for (const Ref<GameObject>& o : unpainted_)
    if (o.get() == &object) return false;
  return true;
}

template <class Visit>
void UiSystem::walk(GameObject& node, const UiParts& parts, const UiSpace& space, Visit& visit) {
  const bool was_unpainted = unpainted_now_;
  if (!unpainted_.empty() && !painted(node)) unpainted_now_ = true;
  if (const Toggle* t = parts.toggle; t && t->enabled() && !t->is_on)
    if (const GameObject* g = t->graphic.get()) hidden_.push_back(g);
  if (!hidden(&node)) visit(node, parts, space);
  for (GameObject* child : node.children()) {
    if (!child->active_in_hierarchy() || child->destroyed()) continue;
    const UiParts child_parts = ui_parts(*child);
    if (child_parts.canvas) continue;  // painted in its own turn
    walk(*child, child_parts, child_space(space, child_parts.rect), visit);
  }
  unpainted_now_ = was_unpainted;
}

template <class Visit>
void UiSystem::layout(Visit& visit) {
  collect_canvases();
  hidden_.clear();
  for (Canvas* c : canvases_) {
    GameObject& o = c->game_object();
    walk(o, ui_parts(o), space_of(o, screen_size_), visit);
  }
}

void UiSystem::ensure_hit_targets() {
  const int64_t frame = world_.time().frame_count();
  if (hits_frame_ == frame) return;
  hits_frame_ = frame;
  hits_.clear();
  auto visit = [this](GameObject& obj, const UiParts&, const UiSpace& space) {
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
  std::erase_if(presses_, [](const Press& p) { return p.released; });
  hits_frame_ = -1;  // this frame's first raycast lays out afresh
  const std::span<const Touch> touches = input_.frame_touches();
  for (size_t i = 0; i < touches.size(); ++i) {
    const Touch t = touches[i];  // a copy: handlers run game code
    switch (t.phase) {
      case TouchPhase::Began: {
        Selectable* c = control_of(raycast(t.position));
        if (c && !c->is_interactable()) c = nullptr;
        presses_.push_back({t.finger_id, Ref<Selectable>(c), t.position, t.position, false, false});
        selected_ = c ? Ref<GameObject>(&c->game_object()) : Ref<GameObject>();
        if (c) c->pointer_down(t.position);
        break;
      }
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (Press* p = press_of(t.finger_id)) {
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
          p->released = true;
          p->canceled = t.phase == TouchPhase::Canceled;
          Selectable* c = p->control.get();
          if (!p->canceled && c && c->is_interactable() && control_of(raycast(t.position)) == c)
            c->pointer_click();
        }
        break;
    }
  }
  // A press whose touch vanished unseen (the system came late) is over.
  for (Press& p : presses_)
    if (!p.released && !input_.find_touch(p.finger)) p.released = p.canceled = true;
}

bool UiSystem::is_pointer_over_ui(int finger) {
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
  c.offset = static_cast<uint32_t>(gui_text_.size());
  c.length = static_cast<uint32_t>(text.size());
  c.font_size = static_cast<float>(style.font_size);
  c.alignment = style.alignment;
  gui_text_.append(text);
  gui_.push_back(std::move(c));
  dirty_ = true;
}

bool UiSystem::gui_clicked(const UiRect& rect) const {
  for (const Press& p : presses_)
    if (p.released && !p.canceled && rect.contains(p.start) && rect.contains(p.end)) return true;
  return false;
}

bool UiSystem::gui_held(const UiRect& rect) const {
  for (const Press& p : presses_)
    if (!p.released && rect.contains(p.start) && rect.contains(p.end)) return true;
  return false;
}

// ---- frame --------------------------------------------------------------------------------------

void UiSystem::post_update(World&) {
  gui_.clear();
  gui_text_.clear();
  dirty_ = true;
}

void UiSystem::emit(GameObject& obj, const UiParts& parts, const UiSpace& space) {
  if (unpainted_now_) return;
  const UiRect rect = space.screen();
  for (const auto& c : obj.components()) {
    if (!shown(c.get())) continue;
    if (const Image* img = as_image(*c)) {
      Color color = img->color;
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
      const float size = static_cast<float>(txt->font_size) * std::fabs(space.scale.y);
      draw_list_.add_text(txt->text, size, txt->color, rect, txt->alignment);
    }
  }
}

const DrawList& UiSystem::build_draw_list() {
  const int64_t frame = world_.time().frame_count();
  if (!dirty_ && built_frame_ == frame) return draw_list_;
  built_frame_ = frame;
  dirty_ = false;
  ++draw_lists_built_;
  draw_list_.clear(screen_size_);
  auto visit = [this](GameObject& obj, const UiParts& parts, const UiSpace& space) {
    emit(obj, parts, space);
  };
  layout(visit);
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
  presses_.clear();
  hits_.clear();
  hits_frame_ = -1;
  selected_.reset();
  canvases_.clear();
  found_canvases_.clear();
  unpainted_.clear();
  canvases_epoch_ = 0;
  roots_.clear();
  hidden_.clear();
  dirty_ = true;
}

}  // namespace corvane
