// Stands by a FIFO while a test reads the path it is at. A reader that
// still waits on it after a few seconds gets one byte and an end, so that
// the test fails instead of hanging; Finish() tells whether that happened.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_FIFO_RESCUER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_FIFO_RESCUER_H_

#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/file_path.h"

namespace conf {

class FifoRescuer {
 public:
  explicit FifoRescuer(const base::FilePath& fifo);
  ~FifoRescuer();
  FifoRescuer(const FifoRescuer&) = delete;
  FifoRescuer& operator=(const FifoRescuer&) = delete;

  // Stops standing by; true when a reader had to be let go.
  bool Finish();

 private:
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  bool rescued_ = false;
  std::thread thread_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_FIFO_RESCUER_H_
