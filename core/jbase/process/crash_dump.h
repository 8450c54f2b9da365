// Dump files of the own process, written on a crash (a fatal signal) or on
// request into "<program folder>/log/dmp/<kind>/YYYY.MM.DD hh.mm.ss xxxx.dmp".
//
// A dump is a short text record: the signal, its code and faulting address,
// the registers of the thread that took it and a back trace of that thread.
// It holds no other process memory (no heap, no stack contents), so nothing
// the program keeps in memory (passwords, keys, conference data) can leak
// into a dump file. Files are created owner-only and never replace another
// dump: two dumps in the same second get different names.
//
// The writer is async-signal-safe: it formats into fixed buffers on the stack
// and uses only system calls, so it runs inside the signal handler of the
// faulting thread.
#ifndef CORE_JBASE_PROCESS_CRASH_DUMP_H_
#define CORE_JBASE_PROCESS_CRASH_DUMP_H_

#include <signal.h>

#include <cstddef>
#include <cstdint>

namespace base {

// The kind of a dump names its folder.
enum DumpKind {
  DUMP_KIND_GENERAL = 0,    // "General"
  DUMP_KIND_CRASH = 1,      // "Crash"
  DUMP_KIND_HIGH_CPU = 2,   // "HighCpu"
  DUMP_KIND_HANG = 3,       // "Hang"
  DUMP_KIND_EXCEPTION = 4,  // "Exception"
};

// What a signal handler receives: the signal's information and the
// interrupted thread's context (a ucontext_t). Either may be null.
struct ExceptionPointers {
  const siginfo_t* info = nullptr;
  const void* context = nullptr;
};

// The folder name of a kind ("General" ... "Exception"); null for others.
const char* DumpKindFolderName(int kind);

// The process-wide dump-type flags, 0 until set. They are recorded in each
// dump; the flags that ask for memory contents are deliberately not honoured.
void SetMiniDumpType(uint32_t flags);
uint32_t GetMiniDumpType();

// Makes the crash filter the handler of the fatal signals (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS), on an alternate stack for the
// installing thread. The filter writes one dump of kind Crash, restores the
// default handling of those signals and lets the signal end the process.
void InstallCrashHandler();
// Restores the default handling of those signals.
void UninstallCrashHandler();

// Writes one dump of `kind` for the given signal (or, with null, a dump that
// carries no signal). Failures end the dump silently.
void WriteDump(const ExceptionPointers* pointers, int kind);
// As WriteDump; without pointers the calling thread's own context is taken,
// with signal number 0, so the dump still shows where it was asked for.
void WriteDumpWithContext(const ExceptionPointers* pointers, int kind);
void WriteGeneralDump();
void WriteCrashDump();
void WriteHighCpuDump();
void WriteHangDump();
// For guarded code that catches a fault: writes a dump of kind Exception and
// returns 1 (handle it).
int ExceptionDumpFilter(const ExceptionPointers* pointers);

namespace internal {

// Local calendar time of a dump.
struct DumpTime {
  int year, month, day, hour, minute, second;
};

// The local time now; async-signal-safe when `in_signal_handler` is true.
DumpTime LocalDumpTime(bool in_signal_handler);
// 64 random bits, from a system call (async-signal-safe).
uint64_t DumpRandomBits();
// Attempts at a free file name before a dump gives up.
inline constexpr int kMaxDumpNameAttempts = 64;
// Writes the dump text of `pointers` into the open file `fd`, headed by
// `title` (the dump's kind). Async-signal-safe.
bool WriteDumpRecord(int fd,
                     const ExceptionPointers* pointers,
                     const char* title,
                     const DumpTime& when);

// Writes the dump into "<root>/log/dmp/<kind>/..." and copies the file's path
// into `path_out` (`path_size` bytes) when given. False when any step fails.
// Async-signal-safe when `in_signal_handler` is true (local time then comes
// from the UTC offset cached by InstallCrashHandler or an earlier dump).
bool WriteDumpUnder(const char* root,
                    const ExceptionPointers* pointers,
                    int kind,
                    bool in_signal_handler,
                    char* path_out,
                    size_t path_size);

// The folder of the running executable, written into `out`; false when it
// cannot be had or does not fit.
bool GetProgramFolder(char* out, size_t size);

}  // namespace internal
}  // namespace base

#endif  // CORE_JBASE_PROCESS_CRASH_DUMP_H_
