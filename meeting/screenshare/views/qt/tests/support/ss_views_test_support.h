// Helpers of the viewer's tests: the UI thread as the program has it (the
// task-runner kit's UI loop driven by Qt's event loop), frames made and
// handed over from a thread of their own as the decoder does, and waits on
// the event loop.
#ifndef MEETING_SCREENSHARE_VIEWS_QT_TESTS_SUPPORT_SS_VIEWS_TEST_SUPPORT_H_
#define MEETING_SCREENSHARE_VIEWS_QT_TESTS_SUPPORT_SS_VIEWS_TEST_SUPPORT_H_

#include <cstdint>
#include <functional>
#include <memory>

#include "core/jbase/copy_on_write_buffer.h"
#include "meeting/screenshare/core/decoder_observer.h"

namespace ss {
namespace test {

// Makes the UI loop and the QApplication (on the platform QT_QPA_PLATFORM
// names) on first use; both live to the end of the process.
void EnsureUi();

// Runs the event loop until `done` answers true (true) or about
// `milliseconds` passed (false). Waits for events, never sleeps.
bool PumpUntil(const std::function<bool()>& done, int milliseconds = 15000);

// Runs every task and event posted so far (and those they post) to the UI
// thread.
void RunPostedTasks();

// `width` x `height` pixels of 0xAARRGGBB, the left `split` columns in
// `left` and the rest in `right`.
base::CopyOnWriteBuffer SplitFrame(int width,
                                   int height,
                                   int split,
                                   uint32_t left,
                                   uint32_t right);

// Hands the frame to the observer from a thread of its own, as the decoder
// does, and returns once the call has.
void DeliverFromThread(DecoderObserver* observer,
                       base::CopyOnWriteBuffer pixels,
                       int width,
                       int height);

}  // namespace test
}  // namespace ss

#endif  // MEETING_SCREENSHARE_VIEWS_QT_TESTS_SUPPORT_SS_VIEWS_TEST_SUPPORT_H_
