// Binds a module wrapper's handler into a module's callback table for
// modules that may run their callbacks on any thread. On the thread that
// made the binding (the UI thread) the handler runs at once; from another
// thread the call, with copies of its arguments, is posted there. Either
// way a call that finds the wrapper gone is dropped, so the module may keep
// or still be running its copy of the table after the wrapper went.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_WRAPPER_THREAD_BINDING_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_WRAPPER_THREAD_BINDING_H_

#include <type_traits>
#include <utility>

#include "base/bind.h"
#include "base/callback.h"
#include "base/location.h"
#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/thread_task_runner_handle.h"
#include "base/weak_ptr.h"

namespace conf {

template <typename Wrapper, typename... Params>
base::RepeatingCallback<void(Params...)> BindToWrapperThread(
    void (Wrapper::*handler)(Params...),
    base::WeakPtr<Wrapper> wrapper) {
  return base::BindRepeating(
      [](const scoped_refptr<base::SingleThreadTaskRunner>& runner,
         void (Wrapper::*method)(Params...),
         const base::WeakPtr<Wrapper>& target, Params... args) {
        if (runner->BelongsToCurrentThread()) {
          if (Wrapper* self = target.get())
            (self->*method)(args...);
          return;
        }
        runner->PostTask(
            FROM_HERE,
            base::BindOnce(method, target, std::decay_t<Params>(args)...));
      },
      base::ThreadTaskRunnerHandle::Get(), handler, std::move(wrapper));
}

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_WRAPPER_THREAD_BINDING_H_
