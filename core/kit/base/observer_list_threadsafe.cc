#include "base/observer_list_threadsafe.h"

namespace base {
namespace internal {

// static
const ObserverListThreadSafeBase::NotificationDataBase*&
ObserverListThreadSafeBase::CurrentNotification() {
  thread_local const NotificationDataBase* current = nullptr;
  return current;
}

}  // namespace internal
}  // namespace base
