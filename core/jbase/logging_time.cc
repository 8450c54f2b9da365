#include "core/jbase/logging_time.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "base/base_paths.h"
#include "base/bind.h"
#include "base/default_clock.h"
#include "base/file_util.h"
#include "base/location.h"
#include "base/path_service.h"
#include "base/waitable_event.h"

namespace loggingtime {
namespace {

const char* BaseName(const char* path) {
  const char* name = path;
  for (const char* p = path; *p; ++p) {
    if (*p == '/' || *p == '\\')
      name = p + 1;
  }
  return name;
}

struct FunctionStats {
  int64_t count = 0;
  base::TimeDelta total;
};

std::mutex& FunctionStatsLock() {
  static std::mutex* const lock = new std::mutex();
  return *lock;
}

std::map<std::string, FunctionStats>& AllFunctionStats() {
  static auto* const stats = new std::map<std::string, FunctionStats>();
  return *stats;
}

}  // namespace

// static
std::string LogMessageProxy::MakePrefix(const base::Time::Exploded& local,
                                        int severity,
                                        const char* file,
                                        int line) {
  char text[64];
  std::snprintf(text, sizeof(text),
                "[%02d%02d/%02d%02d%02d.%03d:%s:", local.month,
                local.day_of_month, local.hour, local.minute, local.second,
                local.millisecond, logging::LogSeverityName(severity));
  return std::string(text) + BaseName(file) + "(" + std::to_string(line) +
         ")] ";
}

LogMessageProxy::LogMessageProxy(const char* file,
                                 int line,
                                 int severity,
                                 int rotation,
                                 const char* tag)
    : observer_(internal::LogTimeHelper::GetInstance()),
      tag_(tag ? tag : ""),
      rotation_(rotation),
      file_(file),
      line_(line),
      severity_(severity) {
  base::Time::Exploded local;
  base::Time::Now().LocalExplode(&local);
  stream_ << MakePrefix(local, severity, file, line);
  message_start_ = static_cast<size_t>(stream_.tellp());
  if (observer_)
    static_cast<internal::LogTimeHelper*>(observer_)->OpenLogFile(rotation_,
                                                                  tag_);
}

LogMessageProxy::LogMessageProxy(const char* file,
                                 int line,
                                 int severity,
                                 const std::string& result)
    : file_(file), line_(line), severity_(severity) {
  stream_ << "Check failed: " << result;
  message_start_ = 0;
}

LogMessageProxy::LogMessageProxy(const char* file,
                                 int line,
                                 const std::string& result)
    : LogMessageProxy(file, line, logging::LOG_FATAL, result) {}

LogMessageProxy::~LogMessageProxy() {
  const std::string text = stream_.str();
  if (observer_)
    observer_->Output(rotation_, tag_, text + "\n");
  if (severity_ >= logging::LOG_FATAL && observer_) {
    // The kit's fatal message ends the process: write what is queued first.
    static_cast<internal::LogTimeHelper*>(observer_)->Shutdown();
  }
  logging::LogMessage(file_, line_, severity_).stream()
      << text.substr(message_start_);
}

FunctionTimer::FunctionTimer(const char* file, int line, const char* function)
    : FunctionTimer(file, line, function, -1, nullptr) {
  tagged_ = false;
}

FunctionTimer::FunctionTimer(const char* file,
                             int line,
                             const char* function,
                             int rotation,
                             const char* tag)
    : file_(file),
      line_(line),
      function_(function ? function : ""),
      tagged_(tag != nullptr),
      rotation_(rotation),
      tag_(tag ? tag : "") {
  site_ = std::string(BaseName(file)) + "(" + std::to_string(line) + ")" +
          function_;
  int64_t count;
  {
    std::lock_guard<std::mutex> hold(FunctionStatsLock());
    count = ++AllFunctionStats()[function_].count;
  }
  start_ = base::TimeTicks::Now();
  WriteLine(site_ + " Function Begin, Run Times=" + std::to_string(count) +
            ".");
}

FunctionTimer::~FunctionTimer() {
  int64_t count;
  base::TimeDelta total;
  const base::TimeDelta elapsed = base::TimeTicks::Now() - start_;
  {
    std::lock_guard<std::mutex> hold(FunctionStatsLock());
    FunctionStats& stats = AllFunctionStats()[function_];
    stats.total += elapsed;
    count = stats.count;
    total = stats.total;
  }
  const int64_t average = count ? total.InMicroseconds() / count : 0;
  WriteLine(site_ + " Function End, Run Time(us)=" +
            std::to_string(elapsed.InMicroseconds()) +
            " Run Times=" + std::to_string(count) +
            " Average Run Time(us)=" + std::to_string(average) + ".");
}

void FunctionTimer::WriteLine(const std::string& text) {
  if (!tagged_) {
    if (logging::ShouldCreateLogMessage(logging::LOG_INFO))
      logging::LogMessage(file_, line_, logging::LOG_INFO).stream() << text;
    return;
  }
  if (rotation_ < ROTATION_SINGLE || rotation_ > ROTATION_YEARLY ||
      !logging::ShouldCreateLogMessage(logging::LOG_INFO)) {
    return;
  }
  // The line carries the timed scope's source position.
  LogMessageProxy(file_, line_, logging::LOG_INFO, rotation_, tag_.c_str())
          .stream()
      << text;
}

}  // namespace loggingtime

namespace internal {
namespace {

LogTimeHelper* g_instance = nullptr;

void ShutdownInstanceAtExit() {
  if (g_instance)
    g_instance->Shutdown();
}

// Writes all of `text`; false on any error.
bool WriteAll(base::File* file, const std::string& text) {
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    const int chunk = left > (1u << 30) ? (1 << 30) : static_cast<int>(left);
    const int written = file->WriteAtCurrentPos(data, chunk);
    if (written <= 0)
      return false;
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

// static
LogTimeHelper* LogTimeHelper::GetInstance() {
  static LogTimeHelper* const instance = [] {
    base::FilePath folder;
    if (!base::PathService::Get(base::DIR_MODULE, &folder))
      folder = base::FilePath(".");
    // Never deleted: a thread may still log while the process ends; past
    // the exit handler its lines are written at once.
    auto* helper =
        new LogTimeHelper(folder.Append("log"), nullptr,
                          base::TimeDelta::FromMilliseconds(kWriteIntervalMs));
    g_instance = helper;
    std::atexit(ShutdownInstanceAtExit);
    return helper;
  }();
  return instance;
}

LogTimeHelper::LogTimeHelper(const base::FilePath& log_root,
                             const base::Clock* clock,
                             base::TimeDelta write_interval)
    : base::Thread("LogTimeHelper"),
      log_root_(log_root),
      clock_(clock ? clock : base::DefaultClock::GetInstance()),
      write_interval_(write_interval) {
  base::CreateDirectory(log_root_);
  Start();
  task_runner()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&LogTimeHelper::WriteLogInThread, base::Unretained(this),
                     true),
      write_interval_);
}

LogTimeHelper::~LogTimeHelper() {
  Shutdown();
}

base::Time LogTimeHelper::Now() const {
  return clock_->Now();
}

// static
bool LogTimeHelper::NeedsReopen(int rotation,
                                const base::Time::Exploded& opened,
                                const base::Time::Exploded& now) {
  const bool year = opened.year != now.year;
  const bool month = year || opened.month != now.month;
  const bool day = month || opened.day_of_month != now.day_of_month;
  switch (rotation) {
    case loggingtime::ROTATION_HOURLY:
      return day || opened.hour != now.hour;
    case loggingtime::ROTATION_DAILY:
      return day;
    case loggingtime::ROTATION_MONTHLY:
      return month;
    case loggingtime::ROTATION_YEARLY:
      return year;
    default:
      return false;
  }
}

void LogTimeHelper::OpenLogFile(int rotation, const std::string& tag) {
  const base::Time now = Now();
  base::Time::Exploded local;
  now.LocalExplode(&local);
  {
    base::AutoLock hold(lock_);
    auto it = files_.find(tag);
    if (it != files_.end()) {
      base::Time::Exploded opened;
      it->second.open_time.LocalExplode(&opened);
      if (!NeedsReopen(rotation, opened, local))
        return;
      // A batch being written keeps its own reference; the file closes when
      // the last one goes.
      files_.erase(it);
    }
  }
  // The file is opened outside the lock, so other threads keep logging.
  const base::FilePath path = GetLogFilePath(rotation, tag, local);
  auto file = std::make_shared<base::File>(
      path, base::File::FLAG_OPEN_ALWAYS | base::File::FLAG_APPEND);
  if (!file->IsValid())
    return;  // The tag's lines are dropped until a later line opens it.
  base::AutoLock hold(lock_);
  // Another thread may have opened it meanwhile; its file stays.
  files_.emplace(tag, OpenFile{now, std::move(file), path});
}

void LogTimeHelper::Output(int rotation,
                           const std::string& tag,
                           const std::string& text) {
  (void)rotation;
  bool write_now = false;
  bool post_write = false;
  std::vector<Pending> batch;
  {
    base::AutoLock hold(lock_);
    // The line belongs to the file its tag has open now, the file of the
    // line's own period, even when a later line rotates the tag before the
    // writer runs.
    auto it = files_.find(tag);
    if (it == files_.end())
      queue_.push_back(Pending{text, nullptr, {}});
    else
      queue_.push_back(Pending{text, it->second.file, it->second.path});
    if (shut_down_) {
      write_now = true;
      batch.swap(queue_);
    } else {
      post_write = queue_.size() == kMaxQueuedLines + 1;
    }
  }
  if (write_now) {
    WriteBatch(std::move(batch));
  } else if (post_write) {
    task_runner()->PostTask(FROM_HERE,
                            base::BindOnce(&LogTimeHelper::WriteLogInThread,
                                           base::Unretained(this), false));
  }
}

void LogTimeHelper::WriteBatch(std::vector<Pending> batch) {
  int64_t errors = 0;
  int64_t dropped = 0;
  std::vector<std::shared_ptr<base::File>> failed;
  std::string first_failed_path;
  for (Pending& pending : batch) {
    if (!pending.file) {
      ++dropped;
      continue;
    }
    bool already_failed = false;
    for (const auto& file : failed)
      already_failed |= file == pending.file;
    if (already_failed || !WriteAll(pending.file.get(), pending.text)) {
      ++errors;
      if (!already_failed) {
        failed.push_back(pending.file);
        if (first_failed_path.empty())
          first_failed_path = pending.path.AsUTF8Unsafe();
      }
    }
  }
  bool report = false;
  {
    base::AutoLock hold(lock_);
    write_errors_ += errors;
    dropped_lines_ += dropped;
    // A file that failed is given up, so the tag's next line opens it anew
    // (after a deleted folder or a full disk) instead of failing forever.
    for (auto it = files_.begin(); it != files_.end();) {
      bool is_failed = false;
      for (const auto& file : failed)
        is_failed |= file == it->second.file;
      it = is_failed ? files_.erase(it) : std::next(it);
    }
    if (errors && !write_error_reported_) {
      write_error_reported_ = true;
      report = true;
    }
  }
  if (report) {
    LOG(ERROR) << "Write log file fail=" << first_failed_path;
  }
}

void LogTimeHelper::WriteLogInThread(bool repost) {
  std::vector<Pending> batch;
  {
    base::AutoLock hold(lock_);
    batch.swap(queue_);
  }
  WriteBatch(std::move(batch));
  if (repost) {
    task_runner()->PostDelayedTask(
        FROM_HERE,
        base::BindOnce(&LogTimeHelper::WriteLogInThread, base::Unretained(this),
                       true),
        write_interval_);
  }
}

// static
base::FilePath LogTimeHelper::RelativeLogPath(
    int rotation,
    const std::string& tag,
    const base::Time::Exploded& local) {
  char folder[32] = "";
  char date[32] = "";
  switch (rotation) {
    case loggingtime::ROTATION_HOURLY:
      std::snprintf(folder, sizeof(folder), "log_%04u_%02u", local.year,
                    local.month);
      std::snprintf(date, sizeof(date), "%04u_%02u_%02u_%02u", local.year,
                    local.month, local.day_of_month, local.hour);
      return base::FilePath(folder).Append(tag + date + ".log");
    case loggingtime::ROTATION_DAILY:
      std::snprintf(folder, sizeof(folder), "log_%04u_%02u", local.year,
                    local.month);
      std::snprintf(date, sizeof(date), "%04u_%02u_%02u", local.year,
                    local.month, local.day_of_month);
      return base::FilePath(folder).Append(tag + date + ".log");
    case loggingtime::ROTATION_MONTHLY:
      std::snprintf(folder, sizeof(folder), "log_%04u", local.year);
      std::snprintf(date, sizeof(date), "%04u_%02u", local.year, local.month);
      return base::FilePath(folder).Append(tag + date + ".log");
    case loggingtime::ROTATION_YEARLY:
      std::snprintf(date, sizeof(date), "%04u", local.year);
      return base::FilePath((tag.empty() ? "log" : "log_" + tag) + date +
                            ".log");
    default:
      return base::FilePath((tag.empty() ? "log" : "log_" + tag) + ".log");
  }
}

base::FilePath LogTimeHelper::GetLogFilePath(
    int rotation,
    const std::string& tag,
    const base::Time::Exploded& local) {
  const base::FilePath path =
      log_root_.Append(RelativeLogPath(rotation, tag, local));
  base::CreateDirectory(path.DirName());
  return path;
}

void LogTimeHelper::Shutdown() {
  {
    base::AutoLock hold(lock_);
    if (shut_down_)
      return;
  }
  Stop();
  std::vector<Pending> batch;
  {
    base::AutoLock hold(lock_);
    shut_down_ = true;
    batch.swap(queue_);
  }
  WriteBatch(std::move(batch));
  std::map<std::string, OpenFile> files;
  {
    base::AutoLock hold(lock_);
    files.swap(files_);
  }
}

int64_t LogTimeHelper::write_errors() const {
  base::AutoLock hold(lock_);
  return write_errors_;
}

int64_t LogTimeHelper::dropped_lines() const {
  base::AutoLock hold(lock_);
  return dropped_lines_;
}

size_t LogTimeHelper::queued_lines() const {
  base::AutoLock hold(lock_);
  return queue_.size();
}

void LogTimeHelper::FlushForTesting() {
  base::WaitableEvent done;
  task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](LogTimeHelper* helper, base::WaitableEvent* done) {
                       helper->WriteLogInThread(false);
                       done->Signal();
                     },
                     base::Unretained(this), base::Unretained(&done)));
  done.Wait();
}

}  // namespace internal
