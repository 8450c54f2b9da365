// Tagged log files: each call names a tag and a rotation, and its line goes
// into that tag's file under "<program folder>/log", rotated by the hour,
// day, month or year:
//
//   LOGGING_TIME(logging::LOG_ERROR, loggingtime::ROTATION_MONTHLY,
//                "brivantel_") << "Init data error! code=" << code;
//
// Rotations (the folder is under the log root, dates are local time):
//   0 single file  <root>/log_<tag>.log            (log.log for no tag)
//   1 hourly       log_YYYY_MM/<tag>YYYY_MM_DD_HH.log
//   2 daily        log_YYYY_MM/<tag>YYYY_MM_DD.log
//   3 monthly      log_YYYY/<tag>YYYY_MM.log
//   4 yearly       <root>/log_<tag>YYYY.log         (logYYYY.log for no tag)
//   other values   as 0
// Each line begins "[MMDD/hhmmss.mmm:SEVERITY:file.cc(line)] " and also goes to
// the kit's ordinary log.
//
// Threads: any thread may log. A logging thread only appends its line to a
// queue under one lock (and, once per period of a tag, opens that tag's
// file). The writer thread "LogTimeHelper" swaps the queue out under the lock
// and writes the files outside it, every 5000 ms or at once when 100 lines
// wait, so no caller ever waits for a file write.
#ifndef CORE_JBASE_LOGGING_TIME_H_
#define CORE_JBASE_LOGGING_TIME_H_

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/file.h"
#include "base/file_path.h"
#include "base/lock.h"
#include "base/logging.h"
#include "base/thread.h"
#include "base/time.h"

namespace loggingtime {

enum Rotation {
  ROTATION_SINGLE = 0,
  ROTATION_HOURLY = 1,
  ROTATION_DAILY = 2,
  ROTATION_MONTHLY = 3,
  ROTATION_YEARLY = 4,
};

// One tagged line; lives for one statement.
class LogMessageProxy {
 public:
  class Observer {
   public:
    virtual void Output(int rotation,
                        const std::string& tag,
                        const std::string& text) = 0;
    virtual ~Observer() = default;
  };

  // Makes sure the tag's file is open for the current period, on the
  // calling thread, before the text exists. A null tag is the empty tag.
  LogMessageProxy(const char* file,
                  int line,
                  int severity,
                  int rotation,
                  const char* tag);
  // The kit's other message forms (a check's result text); they reach the
  // kit's ordinary log only.
  LogMessageProxy(const char* file,
                  int line,
                  int severity,
                  const std::string& result);
  LogMessageProxy(const char* file, int line, const std::string& result);
  LogMessageProxy(const LogMessageProxy&) = delete;
  LogMessageProxy& operator=(const LogMessageProxy&) = delete;
  // Hands the finished line (with "\n") to the writer, then to the kit's log.
  ~LogMessageProxy();

  std::ostream& stream() { return stream_; }

  // "[MMDD/hhmmss.mmm:SEVERITY:file(line)] " for a local time.
  static std::string MakePrefix(const base::Time::Exploded& local,
                                int severity,
                                const char* file,
                                int line);

 private:
  Observer* observer_ = nullptr;
  std::string tag_;
  int rotation_ = ROTATION_SINGLE;
  const char* file_;
  int line_;
  int severity_;
  std::ostringstream stream_;
  size_t message_start_ = 0;
};

// Writes "Function Begin" and "Function End" lines with run counts and
// times for the enclosing scope.
class FunctionTimer {
 public:
  // Lines go to the kit's ordinary log.
  FunctionTimer(const char* file, int line, const char* function);
  // Lines go to the tagged log; a rotation outside 0..4 writes nothing.
  FunctionTimer(const char* file,
                int line,
                const char* function,
                int rotation,
                const char* tag);
  FunctionTimer(const FunctionTimer&) = delete;
  FunctionTimer& operator=(const FunctionTimer&) = delete;
  ~FunctionTimer();

 private:
  void WriteLine(const std::string& text);

  const char* file_;
  int line_;
  std::string function_;
  std::string site_;
  bool tagged_;
  int rotation_;
  std::string tag_;
  base::TimeTicks start_;
};

}  // namespace loggingtime

namespace internal {

// The writer of the tagged log files: one per process (GetInstance), or made
// directly with a log root, a clock and a write interval (tests).
class LogTimeHelper : public loggingtime::LogMessageProxy::Observer,
                      public base::Thread {
 public:
  static constexpr int kWriteIntervalMs = 5000;
  // More queued lines than this are written at once.
  static constexpr size_t kMaxQueuedLines = 99;

  // The process-wide writer: log root "<program folder>/log", the system
  // clock. Made on first use; at process exit it writes what is queued and
  // closes its files (lines logged after that are written at once).
  static LogTimeHelper* GetInstance();

  // `clock` must outlive the helper; null means the system clock.
  LogTimeHelper(const base::FilePath& log_root,
                const base::Clock* clock,
                base::TimeDelta write_interval);
  ~LogTimeHelper() override;

  // Opens the tag's file, or reopens it when the current time lies in
  // another period than the one it was opened in.
  void OpenLogFile(int rotation, const std::string& tag);
  // Queues one line.
  void Output(int rotation,
              const std::string& tag,
              const std::string& text) override;
  // Writer thread: writes and clears the queue; with `repost`, comes back
  // after the write interval.
  void WriteLogInThread(bool repost);
  // The file for a line of that tag and rotation at `local`; creates the
  // dated folder.
  base::FilePath GetLogFilePath(int rotation,
                                const std::string& tag,
                                const base::Time::Exploded& local);
  // Stops the writer thread, writes what is queued and closes every file.
  // Lines that come later are written at once on the logging thread.
  void Shutdown();

  // The path of a log file relative to the root (no folders created).
  static base::FilePath RelativeLogPath(int rotation,
                                        const std::string& tag,
                                        const base::Time::Exploded& local);

  const base::FilePath& log_root() const { return log_root_; }
  // Writes that failed, and lines dropped because their tag had no file.
  int64_t write_errors() const;
  int64_t dropped_lines() const;
  size_t queued_lines() const;
  // Posts a write to the writer thread and waits until it is done.
  void FlushForTesting();

 private:
  struct OpenFile {
    base::Time open_time;
    std::shared_ptr<base::File> file;
    base::FilePath path;
  };
  // A queued line and the file its tag had open when it was logged (null
  // when none: the line is dropped and counted).
  struct Pending {
    std::string text;
    std::shared_ptr<base::File> file;
    base::FilePath path;
  };

  base::Time Now() const;
  static bool NeedsReopen(int rotation,
                          const base::Time::Exploded& opened,
                          const base::Time::Exploded& now);
  void WriteBatch(std::vector<Pending> batch);

  const base::FilePath log_root_;
  const base::Clock* const clock_;
  const base::TimeDelta write_interval_;

  mutable base::Lock lock_;
  std::map<std::string, OpenFile> files_;
  std::vector<Pending> queue_;
  bool shut_down_ = false;
  int64_t write_errors_ = 0;
  int64_t dropped_lines_ = 0;
  bool write_error_reported_ = false;
};

}  // namespace internal

// Streams one tagged line when the kit logs messages of that severity.
#define LOGGING_TIME(severity, rotation, tag)                              \
  LAZY_STREAM(::loggingtime::LogMessageProxy(__FILE__, __LINE__, severity, \
                                             rotation, tag)                \
                  .stream(),                                               \
              ::logging::ShouldCreateLogMessage(severity))

#endif  // CORE_JBASE_LOGGING_TIME_H_
