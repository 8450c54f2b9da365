#include "core/jbase/process/mini_dump_handler.h"

#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "base/file_util.h"

namespace base {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL,
                            SIGABRT, SIGTRAP, SIGSYS};
static_assert(sizeof(kSignals) / sizeof(kSignals[0]) <= 8,
              "previous_ holds one entry per signal");

}  // namespace

// static
MiniDumpHandler* MiniDumpHandler::GetInstance() {
  return Singleton<MiniDumpHandler>::get();
}

MiniDumpHandler::MiniDumpHandler() = default;

MiniDumpHandler::~MiniDumpHandler() {
  Restore();
}

bool MiniDumpHandler::Init(const FilePath& folder, Observer* observer) {
  std::string path = folder.value();
  if (path.empty()) {
    char program[PATH_MAX];
    if (!internal::GetProgramFolder(program, sizeof(program)))
      return false;
    path = std::string(program) + "/log/dmp";
  }
  if (path.size() + 1 > sizeof(folder_) || !CreateDirectory(FilePath(path)))
    return false;
  std::snprintf(folder_, sizeof(folder_), "%s", path.c_str());
  observer_ = observer;
  if (!installed_) {
    // The first backtrace() loads the unwinder, which allocates: do it here,
    // not inside the signal handler.
    void* frames[2];
    backtrace(frames, 2);
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = &MiniDumpHandler::OnSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i)
      sigaction(kSignals[i], &action, &previous_[i]);
    installed_ = true;
  }
  return true;
}

void MiniDumpHandler::Restore() {
  observer_ = nullptr;
  if (!installed_)
    return;
  for (size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i)
    sigaction(kSignals[i], &previous_[i], nullptr);
  installed_ = false;
}

int MiniDumpHandler::WriteMinidump(const ExceptionPointers* pointers) {
  if (pointers)
    return WriteDumpFile(pointers, false);
  ucontext_t context;
  siginfo_t info;
  std::memset(&info, 0, sizeof(info));
  ExceptionPointers own{&info, getcontext(&context) == 0 ? &context : nullptr};
  return WriteDumpFile(&own, false);
}

int MiniDumpHandler::WriteDumpFile(const ExceptionPointers* pointers,
                                   bool in_signal_handler) {
  if (!folder_[0])
    return -1;
  const internal::DumpTime when = internal::LocalDumpTime(in_signal_handler);
  char path[PATH_MAX];
  int fd = -1;
  for (int attempt = 0; attempt < internal::kMaxDumpNameAttempts && fd < 0;
       ++attempt) {
    // snprintf of integers and strings does not allocate.
    const int length = std::snprintf(
        path, sizeof(path), "%s/%04d-%02d-%02d %02d%02d%02d %04x.dmp", folder_,
        when.year, when.month, when.day, when.hour, when.minute, when.second,
        static_cast<unsigned>(internal::DumpRandomBits()));
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(path))
      return -1;
    fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST)
      return -1;
  }
  if (fd < 0)
    return -1;
  const bool written =
      internal::WriteDumpRecord(fd, pointers, "MiniDump", when);
  close(fd);
  if (written && observer_)
    observer_->OnDumpWritten(path);
  return 0;
}

// static
void MiniDumpHandler::OnSignal(int signal, siginfo_t* info, void* context) {
  const int saved_errno = errno;
  MiniDumpHandler* handler = Singleton<MiniDumpHandler>::get();
  ExceptionPointers pointers{info, context};
  handler->WriteDumpFile(&pointers, true);
  handler->Restore();
  errno = saved_errno;
  // Delivered to the handlers put back as soon as this one returns.
  raise(signal);
}

}  // namespace base
