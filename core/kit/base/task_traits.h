// TaskTraits: how a task posted to the worker pool (post_task.h) should be
// treated, given as a brace list of traits in any order:
//   base::PostTaskWithTraits(FROM_HERE, {base::MayBlock(),
//                            base::TaskPriority::BACKGROUND}, task);
#ifndef BASE_TASK_TRAITS_H_
#define BASE_TASK_TRAITS_H_

#include <type_traits>

namespace base {

enum class TaskPriority {
  LOWEST = 0,
  BACKGROUND = LOWEST,
  USER_VISIBLE,
  USER_BLOCKING,
  HIGHEST = USER_BLOCKING,
};

// The pool lives until the process ends and is never shut down, so every
// behaviour currently acts as CONTINUE_ON_SHUTDOWN; the value is kept for
// the callers that state it.
enum class TaskShutdownBehavior {
  CONTINUE_ON_SHUTDOWN,
  SKIP_ON_SHUTDOWN,
  BLOCK_SHUTDOWN,
};

// The task may block (file or network I/O, waits).
struct MayBlock {};
// The task may wait on WaitableEvents and condition variables.
struct WithBaseSyncPrimitives {};

namespace internal {

template <typename T>
inline constexpr bool kIsTaskTrait =
    std::is_same_v<T, TaskPriority> ||
    std::is_same_v<T, TaskShutdownBehavior> || std::is_same_v<T, MayBlock> ||
    std::is_same_v<T, WithBaseSyncPrimitives>;

}  // namespace internal

class TaskTraits {
 public:
  constexpr TaskTraits() = default;

  template <typename... Args>
  requires(sizeof...(Args) > 0 && (internal::kIsTaskTrait<std::decay_t<Args>> &&
                                   ...)) constexpr TaskTraits(Args... args) {
    (Apply(args), ...);
  }

  constexpr TaskPriority priority() const { return priority_; }
  constexpr bool priority_set_explicitly() const {
    return priority_set_explicitly_;
  }
  constexpr TaskShutdownBehavior shutdown_behavior() const {
    return shutdown_behavior_;
  }
  constexpr bool may_block() const { return may_block_; }
  constexpr bool with_base_sync_primitives() const {
    return with_base_sync_primitives_;
  }

 private:
  constexpr void Apply(TaskPriority priority) {
    priority_ = priority;
    priority_set_explicitly_ = true;
  }
  constexpr void Apply(TaskShutdownBehavior behavior) {
    shutdown_behavior_ = behavior;
  }
  constexpr void Apply(MayBlock) { may_block_ = true; }
  constexpr void Apply(WithBaseSyncPrimitives) {
    with_base_sync_primitives_ = true;
  }

  TaskPriority priority_ = TaskPriority::USER_VISIBLE;
  bool priority_set_explicitly_ = false;
  TaskShutdownBehavior shutdown_behavior_ =
      TaskShutdownBehavior::SKIP_ON_SHUTDOWN;
  bool may_block_ = false;
  bool with_base_sync_primitives_ = false;
};

}  // namespace base

#endif  // BASE_TASK_TRAITS_H_
