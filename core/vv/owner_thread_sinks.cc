/*
 * Gets a closure run on one thread, whichever thread asks.
 */
#include "core/vv/owner_thread_sinks.h"

#include <utility>

namespace vv {

void RunOnOwnerThread(base::SingleThreadTaskRunner* owner,
                      const base::Location& from_here,
                      base::OnceClosure task) {
  // An inline run overtakes tasks already queued on the owner.
  if (owner->BelongsToCurrentThread())
    std::move(task).Run();
  else
    owner->PostTask(from_here, std::move(task));
}

}  // namespace vv
