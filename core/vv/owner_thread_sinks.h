// Helpers of sources whose sinks come and go on any thread while the
// first arrival and the last departure are acted on by the owner thread.
#ifndef CORE_VV_OWNER_THREAD_SINKS_H_
#define CORE_VV_OWNER_THREAD_SINKS_H_

#include <algorithm>
#include <vector>

#include "base/callback.h"
#include "base/location.h"
#include "base/single_thread_task_runner.h"

namespace vv {

// Runs |task| at once when called on |owner|'s thread, else posts it there.
void RunOnOwnerThread(base::SingleThreadTaskRunner* owner,
                      const base::Location& from_here,
                      base::OnceClosure task);

// Adds |item| unless it is there; true when the list was empty before.
template <typename T>
bool AddFirstSink(std::vector<T*>* list, T* item) {
  if (std::find(list->begin(), list->end(), item) != list->end())
    return false;
  list->push_back(item);
  return list->size() == 1;
}

// Removes |item| if it is there; true when that emptied the list.
template <typename T>
bool RemoveLastSink(std::vector<T*>* list, T* item) {
  auto it = std::find(list->begin(), list->end(), item);
  if (it == list->end())
    return false;
  list->erase(it);
  return list->empty();
}

}  // namespace vv

#endif  // CORE_VV_OWNER_THREAD_SINKS_H_
