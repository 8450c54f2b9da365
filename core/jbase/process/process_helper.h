// Process-level helpers: the elevation check of the start-up, finding and
// ending processes by executable, and starting a process for the desktop
// user.
//
// On Linux "elevated" means running with effective user id 0. The program
// never restarts itself with other rights, so RunElevatedIfNeeded always lets
// the process go on.
#ifndef CORE_JBASE_PROCESS_PROCESS_HELPER_H_
#define CORE_JBASE_PROCESS_PROCESS_HELPER_H_

#include <sys/types.h>

#include <string>
#include <vector>

namespace base {

using ProcessId = pid_t;

// Elevation types of the own process.
enum TokenElevationType {
  TOKEN_ELEVATION_UNKNOWN = 0,
  TOKEN_ELEVATION_DEFAULT = 1,  // an ordinary user
  TOKEN_ELEVATION_FULL = 2,     // effective user id 0
  TOKEN_ELEVATION_LIMITED = 3,
};

// True: this process goes on. Never starts an elevated copy.
bool RunElevatedIfNeeded(const std::string& program,
                         const std::string& arguments);
// TOKEN_ELEVATION_FULL for effective user id 0, else TOKEN_ELEVATION_DEFAULT.
int GetTokenElevationType();

// Finds and ends the processes running one executable (by its full path).
class FindKillProcess {
 public:
  explicit FindKillProcess(const std::string& executable_path);
  virtual ~FindKillProcess();

  // Appends the id of every running process whose executable's full path
  // equals the held path.
  void Find(std::vector<ProcessId>* ids) const;
  // Ends every process whose executable has the held path's file name and
  // passes FindKillProcessFilter; true when all of them could be ended.
  bool Kill() const;

  const std::string& executable_path() const { return executable_path_; }

 private:
  std::string executable_path_;
};

// The include test used by FindKillProcess::Kill.
class FindKillProcessFilter {
 public:
  explicit FindKillProcessFilter(const std::string& executable_path);
  // True when the process's executable full path can be read, is not empty
  // and equals the held path exactly.
  bool Includes(ProcessId id) const;

 private:
  std::string executable_path_;
};

// Ends the process at once (SIGKILL; Linux cannot hand another process an
// exit code, so `exit_code` is not used). With `wait`, then waits up to
// 60000 ms for it to be gone. True when the signal was delivered.
bool KillProcess(ProcessId process, int exit_code, bool wait);
// As KillProcess; false when no such process exists.
bool KillProcessById(ProcessId id, int exit_code, bool wait);
// The lowest id of a process whose executable file name equals `name`
// exactly, or 0.
ProcessId FindProcessIdByName(const std::string& name);
// Starting a process as the interactive desktop's user has no Linux
// counterpart here (there is no desktop shell process to borrow the user
// from): returns false, as any failure to start it does, so callers take
// their usual failure path.
bool LaunchProcessAsDesktopUser(const std::string& program,
                                const std::string& arguments);

// The full path of a process's executable, or empty.
std::string GetProcessExecutablePath(ProcessId id);

}  // namespace base

#endif  // CORE_JBASE_PROCESS_PROCESS_HELPER_H_
