// The UI thread of the wrapper tests as the program has it: the task-runner
// kit's UI loop driven by Qt's event loop through the message-pump bridge,
// under the offscreen platform. Made once per test program and kept.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_TESTS_SUPPORT_UI_THREAD_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_TESTS_SUPPORT_UI_THREAD_H_

#include <functional>

#include "base/time.h"

namespace conf {

// Makes the UI loop and the Qt application on first use.
void EnsureUiThread();

// Runs Qt's event loop until `done` answers true (true) or `timeout`
// passes (false). Waits for events, never sleeps.
bool PumpUntil(const std::function<bool()>& done,
               base::TimeDelta timeout = base::TimeDelta::FromSeconds(30));

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_TESTS_SUPPORT_UI_THREAD_H_
