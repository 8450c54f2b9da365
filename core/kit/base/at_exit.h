// AtExitManager: callbacks to run at a well-defined point of shutdown (when
// the manager, normally created at the top of main(), is destroyed), in the
// reverse order of registration. Lazy instances and singletons register
// their destruction here.
#ifndef BASE_AT_EXIT_H_
#define BASE_AT_EXIT_H_

#include <mutex>
#include <vector>

#include "base/callback.h"

namespace base {

class AtExitManager {
 public:
  using AtExitCallbackType = void (*)(void*);

  AtExitManager();
  AtExitManager(const AtExitManager&) = delete;
  AtExitManager& operator=(const AtExitManager&) = delete;
  // Runs every callback still registered with this manager.
  ~AtExitManager();

  // Register with the innermost live manager. Without one, the callback is
  // dropped: what it would have destroyed lives until the process ends.
  static void RegisterCallback(AtExitCallbackType func, void* param);
  static void RegisterTask(OnceClosure task);

  // Runs (and forgets) the callbacks registered so far, last first. Callbacks
  // registered while they run are run too.
  static void ProcessCallbacksNow();

  // True while some manager is alive.
  static bool IsActive();

 protected:
  // A shadowing manager stacks on top of the current one (for tests); the
  // outer one is current again after it is gone.
  explicit AtExitManager(bool shadow);

 private:
  std::mutex lock_;
  std::vector<OnceClosure> stack_;
  AtExitManager* next_manager_;
};

// For tests: an AtExitManager in front of the one main() made, so that
// what a test registers is destroyed at the end of that test.
class ShadowingAtExitManager : public AtExitManager {
 public:
  ShadowingAtExitManager() : AtExitManager(true) {}
};

}  // namespace base

#endif  // BASE_AT_EXIT_H_
