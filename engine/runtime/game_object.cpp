/*
 * Keeps an object's tag, active flag, parent links and component list in step with its World.
 * Setters change the object's own fields and then have the world recompute activation or attach
 * the component, steps put off while constructing_ is set. Parent and child links are raw pointers
 * that set_parent changes at both ends, and structural edits bump the shared epoch that caches
 * compare against.
 */
#include "engine/runtime/game_object.h"

#include <algorithm>

#include "engine/runtime/registry.h"
#include "engine/runtime/world.h"

namespace corvane {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), tag_("Untagged"_n) {}

GameObject::~GameObject() = default;

void GameObject::set_tag(Name tag) {
  if (tag == tag_) return;
  if (destroyed_) {
    tag_ = tag;
    return;
  }
  // The index is left under the old tag and rejoined under the new one, so tag_ must change
  // between the two calls.
  world_->tag_index_remove(*this);
  tag_ = tag;
  world_->tag_index_add(*this);
}

void GameObject::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  structure_changed();
  if (destroyed_ || constructing_) return;
  // A root has no parent to hold it inactive, so it passes true.
  world_->refresh_activation(*this, parent_ ? parent_->active_in_hierarchy_ : true);
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

void GameObject::set_parent(GameObject* parent, bool keep_world_pose) {
  if (parent == parent_ || parent == this || destroyed_) return;
  // Climbs from the new parent: if B is a child of A, A.set_parent(B) meets A above B and changes
  // nothing.
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before relinking, because these values are written back under the new parent.
  Vec3 position = transform_.position();
  Quat rotation = transform_.rotation();
  Vec3 scale = transform_.lossy_scale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  structure_changed();
  if (keep_world_pose) {
    transform_.set_position(position);
    transform_.set_rotation(rotation);
    Vec3 ps = parent_ ? parent_->transform_.lossy_scale() : Vec3{1, 1, 1};
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    // World scale 6 under a parent scale of 2 gives local 3; a zero parent axis leaves the value
    // undivided.
    transform_.set_local_scale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
  } else {
    transform_.set_local_position(transform_.local_position());  // marks the change
  }
  if (!constructing_)
    world_->refresh_activation(*this, parent_ ? parent_->active_in_hierarchy_ : true);
}

GameObject* GameObject::find_child(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    // "a/b" yields part "a" and leaves "b"; the last name leaves an empty path, which ends the
    // loop.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const GameObject* next = nullptr;
    for (const GameObject* child : at->children_)
      if (!child->destroyed_ && child->name_ == part) {
        next = child;
        break;
      }
    at = next;
  }
  // An empty path never moves off this object and gives null.
  return const_cast<GameObject*>(at == this ? nullptr : at);
}

std::string GameObject::path() const {
  std::string out = name_;
  for (const GameObject* p = parent_; p; p = p->parent_) out = p->name_ + "/" + out;
  return out;
}

Component* GameObject::add_component(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  Component* c = component.get();
  c->owner_ = this;
  components_.push_back(std::move(component));
  // The cached receivers were worked out without the new component.
  forget_receivers();
  structure_changed();
  if (!destroyed_ && !constructing_) world_->attach_component(*this, *c);
  return c;
}

Component* GameObject::get_component(std::string_view type_name) const {
  for (const auto& c : components_)
    if (c && !c->destroyed() && c->type().name == type_name) return c.get();
  return nullptr;
}

}  // namespace corvane
