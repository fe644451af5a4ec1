#pragma once
// Base of every component: life-cycle hooks, messages, delayed calls and routines.
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/runtime/handle.h"
#include "engine/runtime/kinship.h"
#include "engine/runtime/name.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/value.h"

namespace corvane {

class GameObject;
class Transform;
class World;
class Time;
class Collider;
struct Collision;
struct ComponentType;

enum class SendMode : uint8_t { Optional, RequireReceiver };

// The frame passes, in World's order; bits of Component::frame_hooks.
enum class FrameHook : uint8_t { FixedUpdate, Update, LateUpdate, OnGui, Count };
inline constexpr uint8_t kAllFrameHooks = (1u << static_cast<int>(FrameHook::Count)) - 1;

class Component : public Handled {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& game_object() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  const Time& time() const;
  virtual const ComponentType& type() const = 0;
  // Which of the per-frame hooks (fixed_update, update, late_update, on_gui) the class
  // overrides, one FrameHook bit each, so the frame passes visit only those components.
  virtual uint8_t frame_hooks() const { return kAllFrameHooks; }
  // The same record, cached: dispatch reads it without a virtual call.
  const ComponentType& cached_type() const {
    if (!type_cache_) type_cache_ = &type();
    return *type_cache_;
  }
  // The classes this component's type is an instance of (see kinship.h).
  const Kinship& kinship() const {
    if (!kinship_cache_) kinship_cache_ = &kinship_of(cached_type());
    return *kinship_cache_;
  }

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool is_active_and_enabled() const;
  bool destroyed() const { return destroyed_; }

  // Physics callbacks.
  virtual void on_trigger_enter(Collider& other) { (void)other; }
  virtual void on_collision_enter(const Collision& collision) { (void)collision; }

  // Named messages to this component's object (or another).
  void send(Name message, const Value& arg = {}, SendMode mode = SendMode::Optional);
  void send(GameObject& target, Name message, const Value& arg = {},
            SendMode mode = SendMode::Optional);

  // Delayed calls of this component's own operations, in scaled time.
  void invoke(Name operation, float seconds);
  void invoke_repeating(Name operation, float seconds, float repeat_every);
  void cancel_invoke(Name operation);
  void cancel_invoke();
  bool is_invoking(Name operation) const;

  // Routines run until their first wait right away.
  RoutineHandle start_routine(Routine routine, Name name = {});
  void stop_routine(RoutineHandle handle);
  void stop_routine(Name name);
  void stop_all_routines();

  // Destroys this component (not its object).
  void destroy();

 protected:
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixed_update() {}
  virtual void late_update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}
  virtual void on_gui() {}

 private:
  friend class World;
  friend class GameObject;

  static const Kinship& kinship_of(const ComponentType& type);

  GameObject* owner_ = nullptr;
  mutable const ComponentType* type_cache_ = nullptr;
  mutable const Kinship* kinship_cache_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool start_queued_ = false;
  bool enable_in_effect_ = false;  // on_enable ran and on_disable has not
  bool destroyed_ = false;
};

// c as a T (a component class, or an interface a component also derives from), or null: a
// table read once the pair of type and class has been seen (kinship.h), no RTTI walk.
template <class T>
T* component_cast(Component* c) {
  if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
    return c;
  } else {
    if (!c) return nullptr;
    const Kinship& k = c->kinship();
    const uint32_t id = class_id<std::remove_cv_t<T>>();
    Kinship::Answer is = k.find(id);
    if (is == Kinship::Unknown)
      is = k.learn(id, dynamic_cast<T*>(c) != nullptr) ? Kinship::Yes : Kinship::No;
    if (is == Kinship::No) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(c);
    else
      return dynamic_cast<T*>(c);  // a cross cast to an interface beside Component
  }
}
template <class T>
const T* component_cast(const Component* c) {
  return component_cast<const T>(const_cast<Component*>(c));
}

template <class U, class From>
U* ref_cast(From* from) {
  if constexpr (std::is_base_of_v<Component, From>)
    return component_cast<U>(static_cast<Component*>(from));
  else
    return dynamic_cast<U*>(from);
}

// Declares the registry name of a component class; put it first in the class body.
#define CORVANE_COMPONENT(TypeName) CORVANE_COMPONENT_AS(TypeName, #TypeName)

// The same, for a class whose registry (content) name differs from its C++ name:
// CORVANE_COMPONENT_AS(GunHolder, "GunHanddle").
#define CORVANE_COMPONENT_AS(TypeName, ContentName)                            \
 public:                                                                       \
  static constexpr std::string_view kTypeName = ContentName;                   \
  const ::corvane::ComponentType& type() const override {                      \
    return ::corvane::type_of<TypeName>();                                     \
  }                                                                            \
  /* A hook the class (or a base below Component) declares has a  */           \
  /* member pointer type other than Component's.                  */           \
  uint8_t frame_hooks() const override {                                       \
    using Hook = void (::corvane::Component::*)();                             \
    return (std::is_same_v<decltype(&TypeName::fixed_update), Hook> ? 0 : 1) | \
           (std::is_same_v<decltype(&TypeName::update), Hook> ? 0 : 2) |       \
           (std::is_same_v<decltype(&TypeName::late_update), Hook> ? 0 : 4) |  \
           (std::is_same_v<decltype(&TypeName::on_gui), Hook> ? 0 : 8);        \
  }                                                                            \
                                                                               \
 private:

}  // namespace corvane
