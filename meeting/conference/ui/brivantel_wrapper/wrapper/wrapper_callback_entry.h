// One entry of a module's callback table as a wrapper binds it: the event's
// arguments go unchanged to one observer operation on every observer of the
// wrapper's list, and the entry does nothing once the wrapper is gone, so a
// module that still holds an old copy of the table cannot reach freed
// memory.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_WRAPPER_CALLBACK_ENTRY_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_WRAPPER_CALLBACK_ENTRY_H_

#include <utility>

#include "base/weak_ptr.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/wrapper_observer_list.h"

namespace conf {

// `observers` belongs to the wrapper that `wrapper` points to.
template <typename Wrapper, typename ObserverType, typename Method>
auto WrapperCallbackEntry(base::WeakPtr<Wrapper> wrapper,
                          WrapperObserverList<ObserverType>* observers,
                          Method method) {
  return
      [wrapper = std::move(wrapper), observers, method](const auto&... args) {
        if (wrapper)
          observers->Notify(method, args...);
      };
}

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_WRAPPER_CALLBACK_ENTRY_H_
