#include "base/logging.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

namespace logging {
namespace {

std::atomic<LogSeverity> g_min_log_level{LOG_INFO};
std::atomic<LogMessageHandlerFunction> g_handler{nullptr};

const char* const kSeverityNames[LOG_NUM_SEVERITIES] = {"INFO", "WARNING",
                                                        "ERROR", "FATAL"};

std::mutex& StderrMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

void SetMinLogLevel(LogSeverity level) {
  g_min_log_level = level > LOG_FATAL ? LOG_FATAL : level;
}

LogSeverity GetMinLogLevel() {
  return g_min_log_level;
}

bool ShouldCreateLogMessage(LogSeverity severity) {
  return severity >= g_min_log_level || severity >= LOG_FATAL;
}

void SetLogMessageHandler(LogMessageHandlerFunction handler) {
  g_handler = handler;
}

LogMessageHandlerFunction GetLogMessageHandler() {
  return g_handler;
}

const char* LogSeverityName(LogSeverity severity) {
  if (severity >= 0 && severity < LOG_NUM_SEVERITIES)
    return kSeverityNames[severity];
  return "VERBOSE";
}

int GetLastSystemErrorCode() {
  return errno;
}

LogMessage::LogMessage(const char* file, int line, LogSeverity severity)
    : severity_(severity), file_(file), line_(line) {
  Init(file, line);
}

LogMessage::LogMessage(const char* file, int line, const char* condition)
    : severity_(LOG_FATAL), file_(file), line_(line) {
  Init(file, line);
  stream_ << "Check failed: " << condition << ". ";
}

void LogMessage::Init(const char* file, int line) {
  const char* base_name = std::strrchr(file, '/');
  base_name = base_name ? base_name + 1 : file;

  timeval tv;
  gettimeofday(&tv, nullptr);
  tm local;
  localtime_r(&tv.tv_sec, &local);
  char prefix[96];
  std::snprintf(prefix, sizeof(prefix),
                "[%d:%ld:%02d%02d/%02d%02d%02d.%06ld:%s:", getpid(),
                static_cast<long>(syscall(SYS_gettid)), local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<long>(tv.tv_usec), LogSeverityName(severity_));
  stream_ << prefix << base_name << "(" << line << ")] ";
  message_start_ = stream_.tellp();
}

void LogMessage::AppendErrno(int err) {
  stream_ << ": " << std::strerror(err) << " (" << err << ")";
}

LogMessage::~LogMessage() {
  stream_ << '\n';
  const std::string str = stream_.str();
  LogMessageHandlerFunction handler = g_handler;
  bool handled =
      handler && handler(severity_, file_, line_, message_start_, str);
  if (!handled || severity_ >= LOG_FATAL) {
    std::lock_guard<std::mutex> lock(StderrMutex());
    std::fwrite(str.data(), 1, str.size(), stderr);
    std::fflush(stderr);
  }
  if (severity_ >= LOG_FATAL)
    std::abort();
}

ErrnoLogMessage::ErrnoLogMessage(const char* file,
                                 int line,
                                 LogSeverity severity,
                                 int err)
    : LogMessage(file, line, severity), err_(err) {}

ErrnoLogMessage::~ErrnoLogMessage() {
  AppendErrno(err_);
}

}  // namespace logging
