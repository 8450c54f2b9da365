#include "base/at_exit.h"

#include <atomic>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"

namespace base {
namespace {

// The innermost manager. Managers are created and destroyed on the main
// thread; registration may come from any thread and takes the manager's lock.
std::atomic<AtExitManager*> g_top_manager{nullptr};

}  // namespace

AtExitManager::AtExitManager() : AtExitManager(false) {}

AtExitManager::AtExitManager(bool shadow)
    : next_manager_(g_top_manager.load()) {
  CHECK(shadow || !next_manager_)
      << "a second AtExitManager needs to be a ShadowingAtExitManager";
  g_top_manager.store(this);
}

AtExitManager::~AtExitManager() {
  CHECK(g_top_manager.load() == this)
      << "AtExitManagers must be destroyed in the reverse order of creation";
  ProcessCallbacksNow();
  g_top_manager.store(next_manager_);
}

// static
void AtExitManager::RegisterCallback(AtExitCallbackType func, void* param) {
  DCHECK(func);
  RegisterTask(BindOnce(func, param));
}

// static
void AtExitManager::RegisterTask(OnceClosure task) {
  AtExitManager* manager = g_top_manager.load();
  if (!manager)
    return;
  std::lock_guard<std::mutex> lock(manager->lock_);
  manager->stack_.push_back(std::move(task));
}

// static
void AtExitManager::ProcessCallbacksNow() {
  AtExitManager* manager = g_top_manager.load();
  if (!manager)
    return;
  for (;;) {
    std::vector<OnceClosure> tasks;
    {
      std::lock_guard<std::mutex> lock(manager->lock_);
      tasks.swap(manager->stack_);
    }
    if (tasks.empty())
      return;
    // Run without the lock: a callback may register more.
    while (!tasks.empty()) {
      OnceClosure task = std::move(tasks.back());
      tasks.pop_back();
      std::move(task).Run();
    }
  }
}

// static
bool AtExitManager::IsActive() {
  return g_top_manager.load() != nullptr;
}

}  // namespace base
