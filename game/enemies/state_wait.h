#pragma once
// Following an animation state by name: await it, notice when it has started, then when it has
// ended. The soldier components act at the end.
#include "engine/animation/animator.h"
#include "engine/runtime/name.h"

namespace corvane::game {

class StateWait {
 public:
  void await(Name state) {
    name_ = state;
    waiting_ = true;
    before_start_ = true;
  }
  void clear() { waiting_ = false; }
  bool waiting() const { return waiting_; }
  Name name() const { return name_; }

  enum class Step { Nothing, Started, Ended };
  // Once per frame.
  Step follow(const Animator* animator) {
    if (!waiting_ || !animator) return Step::Nothing;
    const bool in_state = animator->current_state(0).is_name(name_);
    if (before_start_) {
      if (!in_state) return Step::Nothing;
      before_start_ = false;
      return Step::Started;
    }
    if (in_state) return Step::Nothing;
    waiting_ = false;
    return Step::Ended;
  }

 private:
  Name name_;
  bool waiting_ = false;
  bool before_start_ = false;
};

}  // namespace corvane::game
