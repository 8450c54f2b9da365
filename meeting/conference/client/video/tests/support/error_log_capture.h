// Keeps the error lines the process logs while it lives (one at a time:
// the log handler is process-wide), so that a test can check what a
// refusal said. Lines still reach standard error.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_TESTS_SUPPORT_ERROR_LOG_CAPTURE_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_TESTS_SUPPORT_ERROR_LOG_CAPTURE_H_

#include <string>
#include <vector>

#include "base/logging.h"

namespace conf {

class ErrorLogCapture {
 public:
  ErrorLogCapture();
  ~ErrorLogCapture();
  ErrorLogCapture(const ErrorLogCapture&) = delete;
  ErrorLogCapture& operator=(const ErrorLogCapture&) = delete;

  // The texts after each line's prefix, in order.
  std::vector<std::string> lines() const;

 private:
  const logging::LogMessageHandlerFunction previous_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_TESTS_SUPPORT_ERROR_LOG_CAPTURE_H_
