#include "base/process_handle.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace base {

ProcessId GetCurrentProcId() {
  return getpid();
}

ProcessHandle GetCurrentProcessHandle() {
  return GetCurrentProcId();
}

ProcessId GetProcId(ProcessHandle process) {
  return process;
}

ProcessId GetParentProcessId(ProcessHandle process) {
  if (process == GetCurrentProcId())
    return getppid();
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("PPid:", 0) == 0)
      return static_cast<ProcessId>(strtol(line.c_str() + 5, nullptr, 10));
  }
  return -1;
}

}  // namespace base
