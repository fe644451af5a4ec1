// Named messages and delayed calls.
#include <algorithm>
#include <string>

#include "engine/runtime/log.h"
#include "engine/runtime/registry.h"
#include "engine/runtime/world.h"

namespace corvane {

namespace {
[[gnu::noinline]] void log_mismatch(const GameObject& target, const Component& c,
                                    const OperationInfo& op, const Value& arg) {
  log_engine("runtime", "\"" + std::string(op.name.str()) + "\" on " + target.path() + ": " +
                            std::string(c.type().name) + " takes " +
                            std::string(value_type_name(op.arg_type)) + ", got " +
                            std::string(value_type_name(arg.type())) + "; handler skipped");
}
// Out of line, so a send that needs no text keeps a small frame.
[[gnu::noinline]] void log_no_receiver(const GameObject& target, Name message) {
  log_engine("runtime",
             "message \"" + std::string(message.str()) + "\" has no receiver on " + target.path());
}
}  // namespace

// Finds or makes the DispatchLayout shared by objects of this world whose components have the same
// types in the same order; order matters because a handler's index is a position in components_.
// The map owns layouts through unique_ptr, so the raw pointer left in layout_ stays good while the
// map grows.
DispatchLayout& World::new_layout(GameObject& object) {
  std::vector<const ComponentType*> types;
  types.reserve(object.components_.size());
  for (const auto& c : object.components_) types.push_back(&c->cached_type());
  // The object's own world keeps the record, which outlives the object.
  auto& slot = object.world_->layouts_[types];
  // The map copied the type list as its key on lookup, so the local one is free to be moved from
  // here.
  if (!slot) slot = std::make_unique<DispatchLayout>(std::move(types));
  object.layout_ = slot.get();
  return *slot;
}

// The fast path's mismatch exit. It counts as zero handled but not as "no receiver", the same
// result the full loop gives for a single handler that refuses its argument.
int World::hot_mismatch(const GameObject& target, const Value& arg) {
  log_mismatch(target, *target.hot_receiver_, *target.hot_op_, arg);
  return 0;
}

// Returns how many handlers accepted the argument. With two handlers of which one refuses it, the
// result is 1 and one mismatch is logged. The last message that had at most one handler is
// remembered on the object, so repeating it skips the layout lookup.
int World::dispatch(GameObject& target, Name message, const Value& arg, SendMode mode) {
  if (target.destroyed_ || !target.active_in_hierarchy_) return 0;
  if (observer_) observer_(target, message, arg);
  // An empty name never takes this path, even though the slow path below may have stored one.
  if (message == target.hot_message_ && !message.empty()) {
    Component* c = target.hot_receiver_;
    // A null receiver is a remembered answer too: nothing on this object handles the message. A
    // destroyed receiver is treated the same way.
    if (c && !c->destroyed_) {
      if (target.hot_call_(*c, arg, message) != CallResult::ArgMismatch) return 1;
      return hot_mismatch(target, arg);
    }
    if (mode == SendMode::RequireReceiver) log_no_receiver(target, message);
    return 0;
  }
  int handled = 0;
  bool found = false;
  // Components added by a handler sit after the ones the layout lists: like the
  // per-component walk this replaces, this dispatch does not reach them.
  DispatchLayout& layout = target.layout_ ? *target.layout_ : new_layout(target);
  const DispatchLayout::Range range = layout.find(message);
  // A message with two or more handlers leaves the remembered entry alone. Sending A (one
  // handler), B (three handlers), then A again still finds A on the fast path.
  if (range.count <= 1) {
    // Before any handler runs: one that changes the components forgets this again.
    target.hot_message_ = message;
    target.hot_receiver_ = nullptr;
    if (range.count == 1) {
      const DispatchHandler& h = layout.handler(range.first);
      target.hot_receiver_ = target.components_[h.index].get();
      target.hot_op_ = h.op;
      target.hot_call_ = h.op->call;
    }
  }
  // The range was fixed before the first handler ran, while the component is looked up again on
  // each turn because a handler may have changed the list.
  for (uint32_t k = 0; k < range.count; ++k) {
    const DispatchHandler h = layout.handler(range.first + k);  // a copy: handlers may add more
    Component* c = target.components_[h.index].get();
    if (!c || c->destroyed_) continue;
    // Set before the argument is checked, so a refused argument is logged as a mismatch and not
    // also as a missing receiver.
    found = true;
    if (h.op->call(*c, arg, message) == CallResult::ArgMismatch)
      log_mismatch(target, *c, *h.op, arg);
    else
      ++handled;
    // A handler that destroys or deactivates the target ends the dispatch. The object's memory
    // lives until the end of the frame, so its flags can be read here.
    if (target.destroyed_ || !target.active_in_hierarchy_) break;
  }
  if (!found && mode == SendMode::RequireReceiver) log_no_receiver(target, message);
  return handled;
}

// Sends to the target first, then down each child's subtree, and returns the sum: 1 on the target
// plus 2 and 0 under two children gives 3. Inner sends are Optional so that only the outermost
// call can complain, and only if the whole tree handled nothing.
int World::broadcast(GameObject& target, Name message, const Value& arg, SendMode mode) {
  if (target.destroyed_ || !target.active_in_hierarchy_) return 0;
  Ref<GameObject> guard(&target);
  int handled = send(target, message, arg, SendMode::Optional);
  // Copied after the target's own handlers ran, so children they added are included. Refs are used
  // because handlers further down may destroy or move siblings still to be visited.
  std::vector<Ref<GameObject>> children(target.children_.begin(), target.children_.end());
  for (auto& child : children)
    if (GameObject* c = child.get()) handled += broadcast(*c, message, arg, SendMode::Optional);
  if (handled == 0 && mode == SendMode::RequireReceiver && guard)
    log_engine("runtime", "message \"" + std::string(message.str()) + "\" has no receiver under " +
                              target.path());
  return handled;
}

// Runs one operation on one component. Unlike dispatch it does not look at the active flag, so a
// delayed call still reaches a component on an inactive object.
bool World::call(Component& target, Name operation, const Value& arg) {
  if (target.destroyed_) return false;
  const OperationInfo* op = target.cached_type().find_operation(operation);
  if (!op) {
    log_engine("runtime", std::string(target.type().name) + " has no operation \"" +
                              std::string(operation.str()) + "\"");
    return false;
  }
  if (op->call(target, arg, operation) == CallResult::ArgMismatch) {
    log_mismatch(target.game_object(), target, *op, arg);
    return false;
  }
  return true;
}

// ---- delayed calls -----------------------------------------------------------------------------

namespace {
// The standard heap puts the greatest element first, so the comparison is reversed to bring the
// earliest due time to the front. Equal times go by seq, in the order queued: (due 2.0, seq 5),
// (2.0, 3), (1.5, 9) come out as seq 9, 3, 5.
struct Later {
  template <class C>
  bool operator()(const C& a, const C& b) const {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
  }
};
}  // namespace

void World::push_call(DelayedCall call) {
  calls_.push_back(call);
  std::push_heap(calls_.begin(), calls_.end(), Later{});
}

// A negative delay counts as zero. A negative repeat_every means a single call; zero repeats once
// per pass.
void World::invoke(Component& target, Name operation, float seconds, float repeat_every) {
  if (target.destroyed_) return;
  push_call({time_.time_ + std::max(0.0f, seconds), call_seq_++, Ref<Component>(&target), operation,
             repeat_every, false});
}

// Entries are only marked. Erasing from the middle would break the heap order, so
// run_delayed_calls drops them when they reach the front.
void World::cancel_invoke(const Component& target, Name operation) {
  for (auto& c : calls_)
    if (c.operation == operation && c.target.get() == &target) c.cancelled = true;
}

void World::cancel_all_invokes(const Component& target) {
  for (auto& c : calls_)
    if (c.target.get() == &target) c.cancelled = true;
}

bool World::is_invoking(const Component& target, Name operation) const {
  for (const auto& c : calls_)
    if (!c.cancelled && c.operation == operation && c.target.get() == &target) return true;
  return false;
}

// Runs what is due, earliest first. If call_seq_ is 10 at the start, entries numbered 10 or more
// are set aside in deferred_calls_ and pushed back after the loop; otherwise a zero-delay call
// that queues itself would keep the loop going forever.
void World::run_delayed_calls() {
  const double now = time_.time_;
  const uint64_t pass_limit = call_seq_;  // calls made during this pass wait for the next one
  while (!calls_.empty() && calls_.front().due <= now) {
    std::pop_heap(calls_.begin(), calls_.end(), Later{});
    DelayedCall call = calls_.back();
    calls_.pop_back();
    if (call.cancelled || call.seq >= pass_limit) {
      if (!call.cancelled) deferred_calls_.push_back(call);
      continue;
    }
    Component* target = call.target.get();
    if (!target) continue;
    if (call.repeat >= 0) {
      // The repeat is queued before the call runs, so the operation can cancel its own repetition.
      DelayedCall again = call;
      again.due = call.due + call.repeat;
      // Missed repeats are not made up. Due at 1.0 every 0.5 with now at 3.2, the next would be
      // 1.5, so it becomes 3.7. Due at 3.0, the next is 3.5 and keeps its rhythm.
      if (again.due < now && call.repeat > 0) again.due = now + call.repeat;
      again.seq = call_seq_++;
      push_call(again);
    }
    this->call(*target, call.operation);
  }
  for (const auto& d : deferred_calls_) push_call(d);
  deferred_calls_.clear();
}

}  // namespace corvane
