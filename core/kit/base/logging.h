// Logging and checks: LOG, DLOG, PLOG, CHECK, DCHECK, NOTREACHED.
//
// A message goes to the installed handler (the tagged log installs one) and,
// unless the handler takes it, to standard error. LOG(FATAL) and a failed CHECK
// end the process after writing the message; a failed CHECK reads
// "Check failed: <condition>. <message>".
#ifndef BASE_LOGGING_H_
#define BASE_LOGGING_H_

#include <sstream>
#include <string>

namespace logging {

using LogSeverity = int;
constexpr LogSeverity LOG_VERBOSE = -1;
constexpr LogSeverity LOG_INFO = 0;
constexpr LogSeverity LOG_WARNING = 1;
constexpr LogSeverity LOG_ERROR = 2;
constexpr LogSeverity LOG_FATAL = 3;
constexpr LogSeverity LOG_NUM_SEVERITIES = 4;
#if defined(NDEBUG)
constexpr LogSeverity LOG_DFATAL = LOG_ERROR;
#else
constexpr LogSeverity LOG_DFATAL = LOG_FATAL;
#endif

#if defined(NDEBUG)
#define DCHECK_IS_ON() 0
#else
#define DCHECK_IS_ON() 1
#endif

// Messages below this severity are dropped. Default: LOG_INFO.
void SetMinLogLevel(LogSeverity level);
LogSeverity GetMinLogLevel();
bool ShouldCreateLogMessage(LogSeverity severity);

// A handler sees every message; returning true stops it from reaching stderr.
// `message_start` is the offset of the text after the "[...]" prefix.
using LogMessageHandlerFunction = bool (*)(LogSeverity severity,
                                           const char* file,
                                           int line,
                                           size_t message_start,
                                           const std::string& str);
void SetLogMessageHandler(LogMessageHandlerFunction handler);
LogMessageHandlerFunction GetLogMessageHandler();

const char* LogSeverityName(LogSeverity severity);

class LogMessage {
 public:
  LogMessage(const char* file, int line, LogSeverity severity);
  // Used by CHECK: the message starts with "Check failed: <condition>. ".
  LogMessage(const char* file, int line, const char* condition);
  LogMessage(const LogMessage&) = delete;
  LogMessage& operator=(const LogMessage&) = delete;
  ~LogMessage();

  std::ostream& stream() { return stream_; }
  LogSeverity severity() const { return severity_; }

 protected:
  // Appends the text of the current errno; used by PLOG.
  void AppendErrno(int err);

 private:
  void Init(const char* file, int line);

  LogSeverity severity_;
  std::ostringstream stream_;
  size_t message_start_ = 0;
  const char* file_;
  int line_;
};

// PLOG: the message ends with ": <strerror(errno)> (<errno>)".
class ErrnoLogMessage : public LogMessage {
 public:
  ErrnoLogMessage(const char* file, int line, LogSeverity severity, int err);
  ~ErrnoLogMessage();

 private:
  int err_;
};

// Turns "stream << ..." into a void expression so it fits into "?:".
class LogMessageVoidify {
 public:
  void operator&(std::ostream&) {}
  // Disabled statements stream into a temporary NullStream.
  void operator&(std::ostream&&) {}
};

// A stream that swallows everything, for disabled logging statements.
class NullStream : public std::ostream {
 public:
  NullStream() : std::ostream(nullptr) {}
};

int GetLastSystemErrorCode();

}  // namespace logging

#define LOG_SEVERITY_INFO ::logging::LOG_INFO
#define LOG_SEVERITY_WARNING ::logging::LOG_WARNING
#define LOG_SEVERITY_ERROR ::logging::LOG_ERROR
#define LOG_SEVERITY_FATAL ::logging::LOG_FATAL
#define LOG_SEVERITY_DFATAL ::logging::LOG_DFATAL
#define LOG_SEVERITY_VERBOSE ::logging::LOG_VERBOSE

#define LOG_IS_ON(severity) \
  (::logging::ShouldCreateLogMessage(LOG_SEVERITY_##severity))

#define LAZY_STREAM(stream, condition) \
  !(condition) ? (void)0 : ::logging::LogMessageVoidify() & (stream)

#define LOG_STREAM(severity) \
  ::logging::LogMessage(__FILE__, __LINE__, LOG_SEVERITY_##severity).stream()

#define LOG(severity) LAZY_STREAM(LOG_STREAM(severity), LOG_IS_ON(severity))
#define LOG_IF(severity, condition) \
  LAZY_STREAM(LOG_STREAM(severity), LOG_IS_ON(severity) && (condition))

#define PLOG(severity)                                                        \
  LAZY_STREAM(                                                                \
      ::logging::ErrnoLogMessage(__FILE__, __LINE__, LOG_SEVERITY_##severity, \
                                 ::logging::GetLastSystemErrorCode())         \
          .stream(),                                                          \
      LOG_IS_ON(severity))

#define VLOG(level) LAZY_STREAM(::logging::NullStream(), false)

#if DCHECK_IS_ON()
#define DLOG(severity) LOG(severity)
#define DLOG_IF(severity, condition) LOG_IF(severity, condition)
#define DPLOG(severity) PLOG(severity)
#else
#define DLOG(severity) LAZY_STREAM(::logging::NullStream(), false)
#define DLOG_IF(severity, condition) LAZY_STREAM(::logging::NullStream(), false)
#define DPLOG(severity) LAZY_STREAM(::logging::NullStream(), false)
#endif
#define DVLOG(level) VLOG(level)

#define CHECK(condition)                                                      \
  LAZY_STREAM(::logging::LogMessage(__FILE__, __LINE__, #condition).stream(), \
              !(condition))

#define PCHECK(condition)                                                  \
  LAZY_STREAM(                                                             \
      ::logging::ErrnoLogMessage(__FILE__, __LINE__, ::logging::LOG_FATAL, \
                                 ::logging::GetLastSystemErrorCode())      \
              .stream()                                                    \
          << "Check failed: " #condition ". ",                             \
      !(condition))

#define CHECK_OP(name, op, a, b) CHECK((a)op(b))
#define CHECK_EQ(a, b) CHECK_OP(EQ, ==, a, b)
#define CHECK_NE(a, b) CHECK_OP(NE, !=, a, b)
#define CHECK_LE(a, b) CHECK_OP(LE, <=, a, b)
#define CHECK_LT(a, b) CHECK_OP(LT, <, a, b)
#define CHECK_GE(a, b) CHECK_OP(GE, >=, a, b)
#define CHECK_GT(a, b) CHECK_OP(GT, >, a, b)

#if DCHECK_IS_ON()
#define DCHECK(condition) CHECK(condition)
#define DPCHECK(condition) PCHECK(condition)
#else
// The condition stays compiled (so it cannot rot) but is never evaluated.
#define DCHECK(condition) \
  LAZY_STREAM(::logging::NullStream(), false && (condition))
#define DPCHECK(condition) DCHECK(condition)
#endif

#define DCHECK_EQ(a, b) DCHECK((a) == (b))
#define DCHECK_NE(a, b) DCHECK((a) != (b))
#define DCHECK_LE(a, b) DCHECK((a) <= (b))
#define DCHECK_LT(a, b) DCHECK((a) < (b))
#define DCHECK_GE(a, b) DCHECK((a) >= (b))
#define DCHECK_GT(a, b) DCHECK((a) > (b))

#define NOTREACHED() DCHECK(false)
#define NOTIMPLEMENTED() LOG(ERROR) << "Not implemented reached in " << __func__

#endif  // BASE_LOGGING_H_
