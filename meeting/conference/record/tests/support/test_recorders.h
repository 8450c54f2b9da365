// Conference recorders for the tests: on a tick clock of the test and a
// file thread of their own, with a wait for every file task posted so far.
#ifndef MEETING_CONFERENCE_RECORD_TESTS_SUPPORT_TEST_RECORDERS_H_
#define MEETING_CONFERENCE_RECORD_TESTS_SUPPORT_TEST_RECORDERS_H_

#include <cstdint>

#include "core/kit/base/simple_test_tick_clock.h"
#include "core/kit/base/thread.h"
#include "meeting/conference/record/client_record_module.h"
#include "meeting/conference/record/conf_record_impl.h"

namespace rec {
namespace test {

class TestRecorders {
 public:
  // Starts the file thread; the clock reads 10 seconds.
  TestRecorders();
  TestRecorders(const TestRecorders&) = delete;
  TestRecorders& operator=(const TestRecorders&) = delete;
  ~TestRecorders();

  // Makes recorders as Make does; it must outlive the factory's users.
  conf::ConfRecorderFactory Factory();
  scoped_refptr<IRecorder> Make();
  // Runs every file task posted so far; the last reference to a recorder
  // may go there.
  void Flush();

  base::SimpleTestTickClock& clock() { return clock_; }
  // How many recorders the factory made.
  int made() const { return made_; }

 private:
  base::Thread thread_{"RecordTest"};
  base::SimpleTestTickClock clock_;
  int made_ = 0;
};

// Start parameters of a media recording of the participant "bob" alone,
// 15 pictures a second and 48 kHz stereo sound.
conf::RecordParameters BobRecordParameters();

}  // namespace test
}  // namespace rec

#endif  // MEETING_CONFERENCE_RECORD_TESTS_SUPPORT_TEST_RECORDERS_H_
