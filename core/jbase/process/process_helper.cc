#include "core/jbase/process/process_helper.h"

#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace base {
namespace {

constexpr auto kKillWaitLimit = std::chrono::milliseconds(60000);
constexpr auto kKillPollInterval = std::chrono::milliseconds(10);

std::vector<ProcessId> ListProcesses() {
  std::vector<ProcessId> ids;
  DIR* proc = opendir("/proc");
  if (!proc)
    return ids;
  while (dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long id = std::strtol(entry->d_name, &end, 10);
    if (id > 0 && end && *end == '\0')
      ids.push_back(static_cast<ProcessId>(id));
  }
  closedir(proc);
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A zombie has ended; only its parent's wait is missing, and that wait (with
// the exit status) is left to the parent.
bool HasEnded(ProcessId id) {
  if (kill(id, 0) != 0 && errno == ESRCH)
    return true;
  std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
  std::string pid_text, command, state;
  if (!(stat >> pid_text))
    return true;
  // The command is in parentheses and may hold blanks.
  std::string rest((std::istreambuf_iterator<char>(stat)),
                   std::istreambuf_iterator<char>());
  const size_t close = rest.rfind(')');
  if (close == std::string::npos || close + 2 >= rest.size())
    return false;
  return rest[close + 2] == 'Z' || rest[close + 2] == 'X';
}

}  // namespace

bool RunElevatedIfNeeded(const std::string& program,
                         const std::string& arguments) {
  (void)program;
  (void)arguments;
  return true;
}

int GetTokenElevationType() {
  return geteuid() == 0 ? TOKEN_ELEVATION_FULL : TOKEN_ELEVATION_DEFAULT;
}

std::string GetProcessExecutablePath(ProcessId id) {
  char buffer[PATH_MAX];
  const std::string link = "/proc/" + std::to_string(id) + "/exe";
  const ssize_t length = readlink(link.c_str(), buffer, sizeof(buffer) - 1);
  if (length <= 0)
    return std::string();
  return std::string(buffer, static_cast<size_t>(length));
}

FindKillProcess::FindKillProcess(const std::string& executable_path)
    : executable_path_(executable_path) {}

FindKillProcess::~FindKillProcess() = default;

void FindKillProcess::Find(std::vector<ProcessId>* ids) const {
  for (ProcessId id : ListProcesses()) {
    if (GetProcessExecutablePath(id) == executable_path_)
      ids->push_back(id);
  }
}

bool FindKillProcess::Kill() const {
  const std::string name = FileNameOf(executable_path_);
  const FindKillProcessFilter filter(executable_path_);
  bool all_ended = true;
  for (ProcessId id : ListProcesses()) {
    if (FileNameOf(GetProcessExecutablePath(id)) != name ||
        !filter.Includes(id)) {
      continue;
    }
    if (!KillProcess(id, 0, false))
      all_ended = false;
  }
  return all_ended;
}

FindKillProcessFilter::FindKillProcessFilter(const std::string& executable_path)
    : executable_path_(executable_path) {}

bool FindKillProcessFilter::Includes(ProcessId id) const {
  const std::string path = GetProcessExecutablePath(id);
  return !path.empty() && path == executable_path_;
}

bool KillProcess(ProcessId process, int exit_code, bool wait) {
  (void)exit_code;
  if (process <= 0)
    return false;
  if (kill(process, SIGKILL) != 0)
    return false;
  if (wait) {
    const auto deadline = std::chrono::steady_clock::now() + kKillWaitLimit;
    while (!HasEnded(process) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(kKillPollInterval);
  }
  return true;
}

bool KillProcessById(ProcessId id, int exit_code, bool wait) {
  if (id <= 0 || kill(id, 0) != 0)
    return false;
  return KillProcess(id, exit_code, wait);
}

ProcessId FindProcessIdByName(const std::string& name) {
  if (name.empty())
    return 0;
  for (ProcessId id : ListProcesses()) {
    if (FileNameOf(GetProcessExecutablePath(id)) == name)
      return id;
  }
  return 0;
}

bool LaunchProcessAsDesktopUser(const std::string& program,
                                const std::string& arguments) {
  (void)program;
  (void)arguments;
  return false;
}

}  // namespace base
