#include "core/jbase/process/crash_dump.h"

#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <ctime>

namespace base {
namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL,
                                 SIGABRT, SIGTRAP, SIGSYS};
constexpr int kMaxFrames = 64;
constexpr size_t kAltStackSize = 64 * 1024;

std::atomic<uint32_t> g_dump_type{0};
std::atomic<long> g_utc_offset{0};
std::atomic<bool> g_crashing{false};
std::atomic<uint32_t> g_name_counter{0};
alignas(16) char g_alt_stack[kAltStackSize];

// Appends text and numbers to a fixed buffer; never allocates.
class FixedText {
 public:
  FixedText(char* buffer, size_t capacity)
      : buffer_(buffer), capacity_(capacity) {
    buffer_[0] = '\0';
  }

  FixedText& Str(const char* text) {
    while (*text)
      Put(*text++);
    return *this;
  }
  FixedText& Dec(uint64_t value, int min_digits = 1) {
    char digits[24];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value && n < 24);
    while (n < min_digits && n < 24)
      digits[n++] = '0';
    while (n)
      Put(digits[--n]);
    return *this;
  }
  FixedText& SignedDec(int64_t value) {
    if (value < 0) {
      Put('-');
      return Dec(static_cast<uint64_t>(-(value + 1)) + 1);
    }
    return Dec(static_cast<uint64_t>(value));
  }
  FixedText& Hex(uint64_t value, int min_digits) {
    char digits[16];
    int n = 0;
    do {
      digits[n++] = "0123456789abcdef"[value & 0xF];
      value >>= 4;
    } while (value && n < 16);
    while (n < min_digits && n < 16)
      digits[n++] = '0';
    while (n)
      Put(digits[--n]);
    return *this;
  }

  bool ok() const { return !overflow_; }
  const char* c_str() const { return buffer_; }
  size_t size() const { return size_; }

 private:
  void Put(char c) {
    if (size_ + 1 >= capacity_) {
      overflow_ = true;
      return;
    }
    buffer_[size_++] = c;
    buffer_[size_] = '\0';
  }

  char* buffer_;
  size_t capacity_;
  size_t size_ = 0;
  bool overflow_ = false;
};

using CivilTime = internal::DumpTime;

// Calendar fields of `seconds` since 1970 (already shifted to local time).
CivilTime BreakDown(int64_t seconds) {
  int64_t days = seconds / 86400;
  int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Days to civil date, proleptic Gregorian calendar.
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int>(year),
          static_cast<int>(month),
          static_cast<int>(day),
          static_cast<int>(rest / 3600),
          static_cast<int>(rest / 60 % 60),
          static_cast<int>(rest % 60)};
}

CivilTime LocalNow(bool in_signal_handler) {
  const time_t now = time(nullptr);
  if (!in_signal_handler) {
    tm local;
    if (localtime_r(&now, &local)) {
      g_utc_offset = local.tm_gmtoff;
      return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
              local.tm_hour,        local.tm_min,     local.tm_sec};
    }
  }
  return BreakDown(static_cast<int64_t>(now) + g_utc_offset.load());
}

uint64_t RandomBits() {
  uint64_t value = 0;
  if (syscall(SYS_getrandom, &value, sizeof(value), 1 /* GRND_NONBLOCK */) ==
      static_cast<long>(sizeof(value))) {
    return value;
  }
  // No entropy at hand: still distinct per thread and per attempt.
  return (static_cast<uint64_t>(syscall(SYS_gettid)) * 0x9E3779B97F4A7C15ull) ^
         (uint64_t{g_name_counter.fetch_add(1)} << 17);
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool WriteText(int fd, const FixedText& text) {
  return text.ok() && WriteAll(fd, text.c_str(), text.size());
}

// Creates every missing folder of `path` (which ends in '/').
bool CreateFolders(char* path) {
  for (char* p = path + 1; *p; ++p) {
    if (*p != '/')
      continue;
    *p = '\0';
    const bool made = mkdir(path, 0700) == 0 || errno == EEXIST;
    *p = '/';
    if (!made)
      return false;
  }
  return true;
}

const char* SignalName(int signal) {
  switch (signal) {
    case 0:
      return "none";
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    case SIGABRT:
      return "SIGABRT";
    case SIGTRAP:
      return "SIGTRAP";
    case SIGSYS:
      return "SIGSYS";
    default:
      return "other";
  }
}

bool WriteRegisters(int fd, const void* context) {
  char buffer[128];
  FixedText header(buffer, sizeof(buffer));
  header.Str("registers:\n");
  if (!WriteText(fd, header))
    return false;
  if (!context) {
    FixedText none(buffer, sizeof(buffer));
    none.Str("  unavailable\n");
    return WriteText(fd, none);
  }
  const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
  static const struct {
    const char* name;
    int index;
  } kRegisters[] = {
      {"rax", REG_RAX},       {"rbx", REG_RBX}, {"rcx", REG_RCX},
      {"rdx", REG_RDX},       {"rsi", REG_RSI}, {"rdi", REG_RDI},
      {"rbp", REG_RBP},       {"rsp", REG_RSP}, {"r8", REG_R8},
      {"r9", REG_R9},         {"r10", REG_R10}, {"r11", REG_R11},
      {"r12", REG_R12},       {"r13", REG_R13}, {"r14", REG_R14},
      {"r15", REG_R15},       {"rip", REG_RIP}, {"eflags", REG_EFL},
      {"trapno", REG_TRAPNO}, {"err", REG_ERR},
  };
  for (const auto& reg : kRegisters) {
    FixedText line(buffer, sizeof(buffer));
    line.Str("  ").Str(reg.name).Str(" 0x").Hex(
        static_cast<uint64_t>(uc->uc_mcontext.gregs[reg.index]), 16);
    line.Str("\n");
    if (!WriteText(fd, line))
      return false;
  }
#elif defined(__aarch64__)
  for (int i = 0; i < 31; ++i) {
    FixedText line(buffer, sizeof(buffer));
    line.Str("  x").Dec(static_cast<uint64_t>(i)).Str(" 0x");
    line.Hex(uc->uc_mcontext.regs[i], 16).Str("\n");
    if (!WriteText(fd, line))
      return false;
  }
  FixedText tail(buffer, sizeof(buffer));
  tail.Str("  sp 0x").Hex(uc->uc_mcontext.sp, 16).Str("\n  pc 0x");
  tail.Hex(uc->uc_mcontext.pc, 16).Str("\n");
  if (!WriteText(fd, tail))
    return false;
#else
  (void)uc;
#endif
  return true;
}

bool WriteDumpBody(int fd,
                   const ExceptionPointers* pointers,
                   const char* title,
                   const CivilTime& when) {
  const siginfo_t* info = pointers ? pointers->info : nullptr;
  const int signal = info ? info->si_signo : 0;
  char buffer[512];
  FixedText head(buffer, sizeof(buffer));
  head.Str("Brivantel dump\nkind: ").Str(title);
  head.Str("\ndump type: 0x").Hex(g_dump_type.load(), 4);
  head.Str("\ntime: ").Dec(static_cast<uint64_t>(when.year), 4).Str(".");
  head.Dec(static_cast<uint64_t>(when.month), 2).Str(".");
  head.Dec(static_cast<uint64_t>(when.day), 2).Str(" ");
  head.Dec(static_cast<uint64_t>(when.hour), 2).Str(":");
  head.Dec(static_cast<uint64_t>(when.minute), 2).Str(":");
  head.Dec(static_cast<uint64_t>(when.second), 2);
  head.Str("\npid: ").Dec(static_cast<uint64_t>(getpid()));
  head.Str("\nthread: ").Dec(static_cast<uint64_t>(syscall(SYS_gettid)));
  head.Str("\nsignal: ").SignedDec(signal).Str(" ").Str(SignalName(signal));
  head.Str("\ncode: ").SignedDec(info ? info->si_code : 0);
  head.Str("\naddress: 0x")
      .Hex(info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0, 16);
  head.Str("\n");
  if (!WriteText(fd, head) ||
      !WriteRegisters(fd, pointers ? pointers->context : nullptr)) {
    return false;
  }
  void* frames[kMaxFrames];
  const int count = backtrace(frames, kMaxFrames);
  FixedText trace(buffer, sizeof(buffer));
  trace.Str("backtrace:\n");
  if (!WriteText(fd, trace))
    return false;
  // Addresses first: they are all a symbolizer needs, even when the symbol
  // lines below cannot be produced.
  for (int i = 0; i < count; ++i) {
    FixedText line(buffer, sizeof(buffer));
    line.Str("  #").Dec(static_cast<uint64_t>(i)).Str(" 0x");
    line.Hex(reinterpret_cast<uintptr_t>(frames[i]), 16).Str("\n");
    if (!WriteText(fd, line))
      return false;
  }
  FixedText symbols(buffer, sizeof(buffer));
  symbols.Str("symbols:\n");
  if (!WriteText(fd, symbols))
    return false;
  backtrace_symbols_fd(frames, count, fd);
  return true;
}

void CrashFilter(int signal, siginfo_t* info, void* context) {
  const int saved_errno = errno;
  if (!g_crashing.exchange(true)) {
    ExceptionPointers pointers{info, context};
    char root[PATH_MAX];
    if (internal::GetProgramFolder(root, sizeof(root))) {
      internal::WriteDumpUnder(root, &pointers, DUMP_KIND_CRASH, true, nullptr,
                               0);
    }
  }
  UninstallCrashHandler();
  errno = saved_errno;
  // The signal is blocked while this runs: raised again, it is delivered with
  // the default action as soon as the handler returns (a fault would repeat
  // anyway; a signal sent by kill() would not).
  raise(signal);
}

}  // namespace

const char* DumpKindFolderName(int kind) {
  switch (kind) {
    case DUMP_KIND_GENERAL:
      return "General";
    case DUMP_KIND_CRASH:
      return "Crash";
    case DUMP_KIND_HIGH_CPU:
      return "HighCpu";
    case DUMP_KIND_HANG:
      return "Hang";
    case DUMP_KIND_EXCEPTION:
      return "Exception";
    default:
      return nullptr;
  }
}

void SetMiniDumpType(uint32_t flags) {
  g_dump_type = flags;
}

uint32_t GetMiniDumpType() {
  return g_dump_type;
}

void InstallCrashHandler() {
  // Loads the unwinder and caches the UTC offset now, outside any handler.
  void* frames[2];
  backtrace(frames, 2);
  LocalNow(false);
  g_crashing = false;

  stack_t alt_stack;
  std::memset(&alt_stack, 0, sizeof(alt_stack));
  alt_stack.ss_sp = g_alt_stack;
  alt_stack.ss_size = sizeof(g_alt_stack);
  sigaltstack(&alt_stack, nullptr);

  struct sigaction action;
  std::memset(&action, 0, sizeof(action));
  action.sa_sigaction = CrashFilter;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signal : kCrashSignals)
    sigaction(signal, &action, nullptr);
}

void UninstallCrashHandler() {
  struct sigaction action;
  std::memset(&action, 0, sizeof(action));
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signal : kCrashSignals)
    sigaction(signal, &action, nullptr);
}

void WriteDump(const ExceptionPointers* pointers, int kind) {
  char root[PATH_MAX];
  if (!internal::GetProgramFolder(root, sizeof(root)))
    return;
  internal::WriteDumpUnder(root, pointers, kind, false, nullptr, 0);
}

void WriteDumpWithContext(const ExceptionPointers* pointers, int kind) {
  if (pointers) {
    WriteDump(pointers, kind);
    return;
  }
  ucontext_t context;
  if (getcontext(&context) != 0) {
    WriteDump(nullptr, kind);
    return;
  }
  siginfo_t info;
  std::memset(&info, 0, sizeof(info));
  ExceptionPointers own{&info, &context};
  WriteDump(&own, kind);
}

void WriteGeneralDump() {
  WriteDumpWithContext(nullptr, DUMP_KIND_GENERAL);
}

void WriteCrashDump() {
  WriteDumpWithContext(nullptr, DUMP_KIND_CRASH);
}

void WriteHighCpuDump() {
  WriteDumpWithContext(nullptr, DUMP_KIND_HIGH_CPU);
}

void WriteHangDump() {
  WriteDumpWithContext(nullptr, DUMP_KIND_HANG);
}

int ExceptionDumpFilter(const ExceptionPointers* pointers) {
  WriteDump(pointers, DUMP_KIND_EXCEPTION);
  return 1;
}

namespace internal {

DumpTime LocalDumpTime(bool in_signal_handler) {
  return LocalNow(in_signal_handler);
}

uint64_t DumpRandomBits() {
  return RandomBits();
}

bool WriteDumpRecord(int fd,
                     const ExceptionPointers* pointers,
                     const char* title,
                     const DumpTime& when) {
  return WriteDumpBody(fd, pointers, title, when);
}

bool GetProgramFolder(char* out, size_t size) {
  if (size < 2)
    return false;
  const ssize_t length = readlink("/proc/self/exe", out, size - 1);
  if (length <= 0 || static_cast<size_t>(length) >= size - 1)
    return false;
  out[length] = '\0';
  char* slash = std::strrchr(out, '/');
  if (!slash)
    return false;
  *(slash == out ? slash + 1 : slash) = '\0';
  return true;
}

bool WriteDumpUnder(const char* root,
                    const ExceptionPointers* pointers,
                    int kind,
                    bool in_signal_handler,
                    char* path_out,
                    size_t path_size) {
  const char* kind_name = DumpKindFolderName(kind);
  if (!root || !*root || !kind_name)
    return false;
  char folder[PATH_MAX];
  FixedText folder_text(folder, sizeof(folder));
  folder_text.Str(root).Str("/log/dmp/").Str(kind_name).Str("/");
  if (!folder_text.ok() || !CreateFolders(folder))
    return false;

  const CivilTime when = LocalNow(in_signal_handler);
  const uint32_t seconds = static_cast<uint32_t>(time(nullptr));
  int fd = -1;
  char path[PATH_MAX];
  for (int attempt = 0; attempt < internal::kMaxDumpNameAttempts && fd < 0;
       ++attempt) {
    const uint32_t suffix =
        (static_cast<uint32_t>(RandomBits()) ^ seconds) & 0x7FFF;
    FixedText name(path, sizeof(path));
    name.Str(folder).Dec(static_cast<uint64_t>(when.year), 4).Str(".");
    name.Dec(static_cast<uint64_t>(when.month), 2).Str(".");
    name.Dec(static_cast<uint64_t>(when.day), 2).Str(" ");
    name.Dec(static_cast<uint64_t>(when.hour), 2).Str(".");
    name.Dec(static_cast<uint64_t>(when.minute), 2).Str(".");
    name.Dec(static_cast<uint64_t>(when.second), 2).Str(" ");
    name.Hex(suffix, 4).Str(".dmp");
    if (!name.ok())
      return false;
    // Never replaces another dump: a taken name means another suffix.
    fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST)
      return false;
  }
  if (fd < 0)
    return false;
  const bool written = WriteDumpBody(fd, pointers, kind_name, when);
  close(fd);
  if (written && path_out && path_size > 0) {
    FixedText out(path_out, path_size);
    out.Str(path);
  }
  return written;
}

}  // namespace internal
}  // namespace base
