// Collects the text of every kit log line while it lives (one at a time).
#ifndef MEETING_CONFERENCE_UI_INCLUDE_TESTS_LOG_CAPTURE_H_
#define MEETING_CONFERENCE_UI_INCLUDE_TESTS_LOG_CAPTURE_H_

#include <string>
#include <vector>

#include "base/logging.h"

namespace conf {

class LogCapture {
 public:
  LogCapture() : previous_(logging::GetLogMessageHandler()) {
    Lines().clear();
    logging::SetLogMessageHandler(&Handle);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  ~LogCapture() { logging::SetLogMessageHandler(previous_); }

  const std::vector<std::string>& lines() const { return Lines(); }
  void Clear() { Lines().clear(); }

  // The captured lines joined, for searching.
  std::string All() const {
    std::string all;
    for (const std::string& line : Lines())
      all += line;
    return all;
  }

  // Whether some line begins with `text`.
  bool HasLineStartingWith(const std::string& text) const {
    for (const std::string& line : Lines()) {
      if (line.rfind(text, 0) == 0)
        return true;
    }
    return false;
  }

 private:
  static std::vector<std::string>& Lines() {
    static std::vector<std::string>* lines = new std::vector<std::string>;
    return *lines;
  }
  static bool Handle(logging::LogSeverity,
                     const char*,
                     int,
                     size_t message_start,
                     const std::string& str) {
    Lines().push_back(str.substr(message_start));
    return true;
  }

  logging::LogMessageHandlerFunction previous_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_INCLUDE_TESTS_LOG_CAPTURE_H_
