#pragma once
// An object in the world: name, tag, layer, activation, hierarchy, transform and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/handle.h"
#include "engine/runtime/name.h"
#include "engine/runtime/transform.h"

namespace corvane {

class World;
class DispatchLayout;
struct OperationInfo;
class Value;
enum class CallResult : uint8_t;

class GameObject : public Handled {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  World& world() const { return *world_; }
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  Name tag() const { return tag_; }
  bool compare_tag(Name tag) const { return tag_ == tag; }
  void set_tag(Name tag);
  void set_tag(std::string_view tag) { set_tag(Name(tag)); }
  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Activation: its own flag, and whether it and all its ancestors are active.
  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool active);

  bool destroyed() const { return destroyed_; }
  bool keeps_across_scenes() const { return keep_on_load_; }
  void set_keep_across_scenes(bool keep) { keep_on_load_ = keep; }
  uint64_t serial() const { return serial_; }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  GameObject* root();
  void set_parent(GameObject* parent, bool keep_world_pose = true);
  // Child by name, or a path of names separated by '/'.
  GameObject* find_child(std::string_view path) const;
  // Path from the root, e.g. "HUD/play_panel/fire".
  std::string path() const;

  // Components, in order. Entries of destroyed components read null until the frame ends.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* add_component(std::unique_ptr<Component> component);
  template <class T, class... Args>
  T* add_component(Args&&... args) {
    return static_cast<T*>(add_component(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  template <class T>
  T* get_component() const {
    for (const auto& c : components_)
      if (c && !c->destroyed())
        if (auto* t = component_cast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void get_components(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (c && !c->destroyed())
        if (auto* t = component_cast<T>(c.get())) out.push_back(t);
  }
  // Searches this object, then its descendants depth first; skips inactive ones unless asked.
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (auto* t = get_component<T>()) return t;
    for (auto* child : children_)
      if (auto* t = child->get_component_in_children<T>(include_inactive)) return t;
    return nullptr;
  }
  template <class T>
  void get_components_in_children(std::vector<T*>& out, bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    get_components<T>(out);
    for (auto* child : children_) child->get_components_in_children<T>(out, include_inactive);
  }
  template <class T>
  T* get_component_in_parent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->get_component<T>()) return t;
    return nullptr;
  }
  Component* get_component(std::string_view type_name) const;

  // Counts changes to what is attached where and what is live: a component added, enabled,
  // disabled or destroyed; an object made, (de)activated, re-parented or destroyed. A cache of
  // such answers (the rigidbody a collider belongs to) holds while this stays the same.
  static uint64_t structure_epoch() { return structure_epoch_; }

 private:
  friend class World;
  friend class Component;

  static void structure_changed() { ++structure_epoch_; }
  static inline uint64_t structure_epoch_ = 1;

  World* world_;
  std::string name_;
  Name tag_;
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;  // set when the world activates it
  bool destroyed_ = false;
  bool keep_on_load_ = false;
  bool constructing_ = false;  // built by a loader; life-cycle deferred to its end
  uint64_t serial_ = 0;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // Who answers which message here, shared with objects of the same make; null after the
  // components change, found again on the next send.
  DispatchLayout* layout_ = nullptr;
  // The last message sent here that at most one component answers, and who: a repeated
  // message skips the shared record. Only good while layout_ is.
  Name hot_message_;
  Component* hot_receiver_ = nullptr;
  const OperationInfo* hot_op_ = nullptr;
  CallResult (*hot_call_)(Component&, const Value&, Name) = nullptr;  // hot_op_'s, one load nearer
  void forget_receivers() {
    layout_ = nullptr;
    hot_message_ = {};
  }
  Transform transform_{*this};
};

}  // namespace corvane
