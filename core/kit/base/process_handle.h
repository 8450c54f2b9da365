// Process ids and handles of this platform.
#ifndef BASE_PROCESS_HANDLE_H_
#define BASE_PROCESS_HANDLE_H_

#include <sys/types.h>

namespace base {

using ProcessHandle = pid_t;
using ProcessId = pid_t;
constexpr ProcessHandle kNullProcessHandle = 0;
constexpr ProcessId kNullProcessId = 0;

ProcessId GetCurrentProcId();
ProcessHandle GetCurrentProcessHandle();
// On this platform a handle is the id.
ProcessId GetProcId(ProcessHandle process);
// The parent of `process`, or -1 when it cannot be read.
ProcessId GetParentProcessId(ProcessHandle process);

}  // namespace base

#endif  // BASE_PROCESS_HANDLE_H_
