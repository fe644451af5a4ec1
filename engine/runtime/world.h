#pragma once
// The world: owns objects, runs the frame loop, dispatches messages, delayed calls and routines.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/dispatch_layout.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/name.h"
#include "engine/runtime/registry.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/time.h"
#include "engine/runtime/value.h"

namespace corvane {

// Engine modules (physics, input, render...) hook into the frame through systems.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void poll_input(World&) {}
  // Once per fixed step, after fixed_update; callbacks fire inside it.
  virtual void physics_step(World&, float dt) { (void)dt; }
  virtual void post_update(World&) {}
  virtual void render(World&) {}
  virtual void end_frame(World&) {}
  // Every object is about to go (scene change or world teardown).
  virtual void scene_cleared(World&) {}
};

using MessageObserver =
    std::function<void(const GameObject& target, Name message, const Value& arg)>;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world game code runs in (the latest one made current).
  static World* current();
  void make_current();

  Time& time() { return time_; }
  const Time& time() const { return time_; }

  // ---- objects ----
  // A live object at the root; with a parent it becomes its child.
  GameObject& create_object(std::string name, GameObject* parent = nullptr);
  // Loaders build whole hierarchies inside a construction; life-cycles run when it ends,
  // for each root in order, parents before children, component by component.
  class Construction {
   public:
    explicit Construction(World& w);
    ~Construction();
    GameObject& create(std::string name, GameObject* parent = nullptr);
    // Runs awake/on_enable now instead of at destruction of the scope.
    void finish();

   private:
    World& world_;
    std::vector<GameObject*> roots_;
    bool finished_ = false;
  };

  void destroy(GameObject& object);
  void destroy(GameObject& object, float seconds);
  void destroy(Component& component);
  // Every object except those kept across scene loads.
  void clear_scene();

  // ---- lookups (active objects only) ----
  GameObject* find(std::string_view name_or_path) const;
  GameObject* find_with_tag(Name tag) const;
  // Clears and fills out with a snapshot, in creation order.
  void find_all_with_tag(Name tag, std::vector<GameObject*>& out) const;
  std::vector<GameObject*> find_all_with_tag(Name tag) const;
  int count_with_tag(Name tag) const;
  template <class T>
  T* find_object_of_type() const {
    for (const auto& o : objects_)
      if (o && !o->destroyed_ && o->active_in_hierarchy_)
        if (auto* t = o->get_component<T>()) return t;
    return nullptr;
  }
  template <class T>
  void find_objects_of_type(std::vector<T*>& out) const {
    for (const auto& o : objects_)
      if (o && !o->destroyed_ && o->active_in_hierarchy_) o->get_components<T>(out);
  }
  // Root objects in creation order (including inactive).
  void roots(std::vector<GameObject*>& out) const;
  size_t object_count() const { return live_objects_; }

  // ---- messages ----
  // Calls every component of target with an operation of that name, in order. Returns how
  // many handlers ran.
  int send(GameObject& target, Name message, const Value& arg = {},
           SendMode mode = SendMode::Optional) {
    // A repeat of the object's last message, with one receiver and nobody watching: answered
    // here, inline, without the shared record.
    if (message == target.hot_message_ && !message.empty() && !observer_ && !target.destroyed_ &&
        target.active_in_hierarchy_) {
      Component* c = target.hot_receiver_;
      if (c && !c->destroyed_)
        return target.hot_call_(*c, arg, message) == CallResult::Called ? 1
                                                                        : hot_mismatch(target, arg);
    }
    return dispatch(target, message, arg, mode);
  }
  // The target and all its active descendants.
  int broadcast(GameObject& target, Name message, const Value& arg = {},
                SendMode mode = SendMode::Optional);
  // Calls one operation on one component (button bindings, delayed calls).
  bool call(Component& target, Name operation, const Value& arg = {});
  void set_message_observer(MessageObserver observer) { observer_ = std::move(observer); }

  // ---- delayed calls ----
  void invoke(Component& target, Name operation, float seconds, float repeat_every = -1);
  void cancel_invoke(const Component& target, Name operation);
  void cancel_all_invokes(const Component& target);
  bool is_invoking(const Component& target, Name operation) const;

  // ---- routines ----
  RoutineHandle start_routine(Component& owner, Routine routine, Name name);
  void stop_routine(RoutineHandle handle);
  void stop_routines(const Component& owner, Name name);
  void stop_routines(const Component& owner);
  bool is_running(RoutineHandle handle) const;

  // ---- frame ----
  // One frame of unscaled_dt seconds.
  void step(float unscaled_dt);
  void step_frames(int frames, float unscaled_dt);
  // Run after this frame's destructions (scene changes use it).
  void at_end_of_frame(std::function<void()> action);
  int max_fixed_steps_per_frame = 8;

  // ---- systems ----
  template <class S>
  S& system() {
    if (S* found = find_system<S>()) return *found;
    auto owned = std::make_unique<S>(*this);
    S& ref = *owned;
    add_system(std::move(owned));
    return ref;
  }
  // Cached per class: a scan (with casts) only the first time a class is asked for, or after a
  // system was added.
  template <class S>
  S* find_system() const {
    const uint32_t id = class_id<S>();
    if (id < system_cache_.size()) {
      const SystemCacheEntry& e = system_cache_[id];
      if (e.system || e.version == systems_version_) return static_cast<S*>(e.system);
    }
    WorldSystem* found = nullptr;
    for (auto& s : systems_)
      if (dynamic_cast<S*>(s.get())) {
        found = s.get();
        break;
      }
    if (id >= system_cache_.size()) system_cache_.resize(id + 1);
    system_cache_[id] = {found, systems_version_};
    return static_cast<S*>(found);
  }
  // Safe from inside another system's hook: the frame loop indexes, so the new one joins at once.
  void add_system(std::unique_ptr<WorldSystem> system) {
    systems_.push_back(std::move(system));
    ++systems_version_;
  }

 private:
  friend class GameObject;
  friend class Component;

  struct DelayedCall {
    double due;
    uint64_t seq;
    Ref<Component> target;
    Name operation;
    float repeat;  // < 0: once
    bool cancelled;
  };
  struct RoutineSlot {
    Routine::Handle handle;
    Ref<Component> owner;
    const Component* key = nullptr;  // identity for stop; never dereferenced
    Name name;
    uint64_t id = 0;
    uint64_t suspend_serial = 0;
    bool running = false;
    bool stop_requested = false;
  };

  GameObject& new_object(std::string name, GameObject* parent, bool constructing);
  void attach_component(GameObject& object, Component& c);
  void mark_tree_built(GameObject& root, std::vector<GameObject*>& order);
  void wake_in_order(const std::vector<GameObject*>& order);
  void refresh_activation(GameObject& object, bool parent_active);
  void enable_component(Component& c);
  void disable_component(Component& c);
  void queue_start(Component& c);
  void run_pending_starts();
  void destroy_tree(GameObject& object);
  void destroy_component_now(Component& c);
  void tag_index_add(GameObject& o);
  void tag_index_remove(GameObject& o);
  void add_behaviour(Component& c);
  void run_update_pass(FrameHook pass);
  void run_routines(bool fixed_step);
  void resume(size_t slot_index);
  void run_delayed_calls();
  void run_delayed_destroys();
  void end_frame();
  void push_call(DelayedCall call);

  int dispatch(GameObject& target, Name message, const Value& arg, SendMode mode);
  [[gnu::noinline]] int hot_mismatch(const GameObject& target, const Value& arg);
  // Finds (or makes) the shared record for the object's components as they are now.
  [[gnu::noinline]] DispatchLayout& new_layout(GameObject& object);

  Time time_;
  double fixed_accumulator_ = 0;
  // Before the objects: their last components may still send messages while going.
  std::map<std::vector<const ComponentType*>, std::unique_ptr<DispatchLayout>> layouts_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null once freed
  size_t live_objects_ = 0;
  uint64_t next_serial_ = 1;
  bool objects_need_compaction_ = false;
  // Awoken components, creation order, one list a frame pass: only those whose class overrides
  // the pass's hook.
  std::array<std::vector<Component*>, static_cast<size_t>(FrameHook::Count)> behaviours_;
  bool behaviours_need_compaction_ = false;
  std::vector<Ref<Component>> pending_starts_;
  std::unordered_map<uint32_t, std::vector<GameObject*>> tags_;  // by Name id
  std::vector<DelayedCall> calls_;                               // min-heap on (due, seq)
  std::vector<DelayedCall> deferred_calls_;
  uint64_t call_seq_ = 0;
  std::vector<RoutineSlot> routines_;
  std::vector<uint32_t> free_routine_slots_;
  uint64_t next_routine_id_ = 1;
  uint64_t suspend_serial_ = 0;
  std::vector<std::pair<double, Ref<GameObject>>> delayed_destroys_;
  std::vector<std::function<void()>> end_of_frame_actions_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  struct SystemCacheEntry {
    WorldSystem* system = nullptr;
    uint32_t version = 0;  // for a null entry: the systems_version_ it was looked up at
  };
  mutable std::vector<SystemCacheEntry> system_cache_;  // by class_id
  uint32_t systems_version_ = 1;
  MessageObserver observer_;
  int construction_depth_ = 0;
};

}  // namespace corvane
