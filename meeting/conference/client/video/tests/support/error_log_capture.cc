/*
 * Collects logged error texts in one process-wide list through a log handler that is installed
 * while an ErrorLogCapture lives.
 */
#include "meeting/conference/client/video/tests/support/error_log_capture.h"

#include <mutex>

namespace conf {

namespace {

std::mutex& CapturedLock() {
  // Allocated and never freed, so a line logged while the process exits still finds a live mutex.
  static std::mutex* lock = new std::mutex;
  return *lock;
}

std::vector<std::string>& Captured() {
  static std::vector<std::string>* lines = new std::vector<std::string>;
  return *lines;
}

bool KeepErrorLine(logging::LogSeverity severity,
                   const char*,
                   int,
                   size_t message_start,
                   const std::string& line) {
  if (severity >= logging::LOG_ERROR) {
    std::lock_guard<std::mutex> hold(CapturedLock());
    Captured().push_back(line.substr(message_start));
  }
  // False lets the logger go on to write the line itself.
  return false;
}

}  // namespace

ErrorLogCapture::ErrorLogCapture()
    : previous_(logging::GetLogMessageHandler()) {
  {
    // Drops lines left by an earlier capture, since the list outlives each object.
    std::lock_guard<std::mutex> hold(CapturedLock());
    Captured().clear();
  }
  logging::SetLogMessageHandler(&KeepErrorLine);
}

ErrorLogCapture::~ErrorLogCapture() {
  logging::SetLogMessageHandler(previous_);
}

std::vector<std::string> ErrorLogCapture::lines() const {
  std::lock_guard<std::mutex> hold(CapturedLock());
  return Captured();
}

}  // namespace conf
