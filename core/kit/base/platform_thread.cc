#include "base/platform_thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace base {

namespace {

std::string& CurrentThreadName() {
  thread_local std::string name;
  return name;
}

}  // namespace

PlatformThreadId PlatformThread::CurrentId() {
  thread_local const PlatformThreadId id =
      static_cast<PlatformThreadId>(syscall(SYS_gettid));
  return id;
}

void PlatformThread::YieldCurrentThread() {
  sched_yield();
}

void PlatformThread::Sleep(TimeDelta duration) {
  if (duration <= TimeDelta())
    return;
  timespec ts = duration.ToTimeSpec();
  while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
  }
}

std::string PlatformThread::KernelName(const std::string& name) {
  constexpr size_t kMax = 15;
  if (name.size() <= kMax)
    return name;
  size_t cut = kMax;
  // Do not split a UTF-8 sequence: back up over continuation bytes.
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
    --cut;
  return name.substr(0, cut);
}

void PlatformThread::SetName(const std::string& name) {
  CurrentThreadName() = name;
  // The main thread's kernel name is the process name seen by tools; leave
  // it alone.
  if (CurrentId() == getpid())
    return;
  pthread_setname_np(pthread_self(), KernelName(name).c_str());
}

const char* PlatformThread::GetName() {
  return CurrentThreadName().c_str();
}

}  // namespace base
