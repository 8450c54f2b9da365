#include "tests/integration/e2e/launched_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

extern char** environ;

namespace integration {

namespace {

// The test's environment with `changes` (NAME=VALUE) set or replaced.
std::vector<std::string> ChildEnvironment(
    const std::vector<std::string>& changes) {
  std::vector<std::string> result;
  auto name_of = [](const std::string& entry) {
    return entry.substr(0, entry.find('='));
  };
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string text = *entry;
    const bool replaced = std::any_of(
        changes.begin(), changes.end(),
        [&](const std::string& c) { return name_of(c) == name_of(text); });
    if (!replaced)
      result.push_back(text);
  }
  result.insert(result.end(), changes.begin(), changes.end());
  return result;
}

}  // namespace

LaunchedProgram::LaunchedProgram(std::string name) : name_(std::move(name)) {}

LaunchedProgram::~LaunchedProgram() {
  Kill();
  if (reader_.joinable())
    reader_.join();
  if (pidfd_ >= 0)
    close(pidfd_);
}

bool LaunchedProgram::Start(const std::string& program,
                            const std::vector<std::string>& args,
                            const std::vector<std::string>& environment,
                            std::string* error) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    *error = std::string("pipe: ") + strerror(errno);
    return false;
  }
  // Everything the child needs is made before the fork: after it, only
  // calls that are safe in the child of a threaded process run.
  std::vector<std::string> argv_text = {program};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argv_text)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text = ChildEnvironment(environment);
  std::vector<char*> envp;
  for (std::string& entry : env_text)
    envp.push_back(entry.data());
  envp.push_back(nullptr);
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);

  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
      _exit(127);
    if (null >= 0)
      dup2(null, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(out[1], STDERR_FILENO);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  if (null >= 0)
    close(null);
  close(out[1]);
  if (pid_ < 0) {
    *error = std::string("fork: ") + strerror(errno);
    close(out[0]);
    return false;
  }
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  if (pidfd_ < 0) {
    *error = std::string("pidfd_open: ") + strerror(errno);
    close(out[0]);
    Kill();
    return false;
  }
  reader_ = std::thread(&LaunchedProgram::ReadOutput, this, out[0]);
  return true;
}

void LaunchedProgram::ReadOutput(int fd) {
  std::string partial;
  char buffer[8192];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    partial.append(buffer, static_cast<size_t>(n));
    std::vector<std::string> complete;
    size_t end;
    while ((end = partial.find('\n')) != std::string::npos) {
      complete.push_back(partial.substr(0, end));
      partial.erase(0, end + 1);
    }
    if (!complete.empty()) {
      std::lock_guard<std::mutex> hold(lock_);
      lines_.insert(lines_.end(), complete.begin(), complete.end());
      changed_.notify_all();
    }
  }
  close(fd);
  std::lock_guard<std::mutex> hold(lock_);
  if (!partial.empty())
    lines_.push_back(partial);
  output_ended_ = true;
  changed_.notify_all();
}

std::optional<std::string> LaunchedProgram::WaitForLine(
    const std::function<bool(const std::string&)>& match,
    size_t* from,
    base::TimeDelta timeout) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::microseconds(timeout.InMicroseconds());
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    for (; *from < lines_.size(); ++*from) {
      if (match(lines_[*from]))
        return lines_[(*from)++];
    }
    if (output_ended_)
      return std::nullopt;
    if (changed_.wait_until(hold, deadline) == std::cv_status::timeout &&
        *from == lines_.size()) {
      return std::nullopt;
    }
  }
}

std::optional<int> LaunchedProgram::WaitForExit(base::TimeDelta timeout) {
  if (status_)
    return status_;
  if (pid_ <= 0 || pidfd_ < 0)
    return std::nullopt;
  const base::TimeTicks deadline = base::TimeTicks::Now() + timeout;
  for (;;) {
    const base::TimeDelta left = deadline - base::TimeTicks::Now();
    pollfd fd = {pidfd_, POLLIN, 0};
    const int ready = poll(
        &fd, 1,
        std::max<int>(0, static_cast<int>(left.InMillisecondsRoundedUp())));
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready <= 0)
      return std::nullopt;
    break;
  }
  int status = 0;
  if (waitpid(pid_, &status, 0) != pid_)
    return std::nullopt;
  status_ = WIFEXITED(status)     ? WEXITSTATUS(status)
            : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                  : -1;
  return status_;
}

std::string LaunchedProgram::Output() const {
  std::lock_guard<std::mutex> hold(lock_);
  std::string text;
  for (const std::string& line : lines_)
    text += name_ + "> " + line + "\n";
  return text;
}

std::string LaunchedProgram::OutputTail(size_t count) const {
  std::lock_guard<std::mutex> hold(lock_);
  std::string text;
  for (size_t i = lines_.size() > count ? lines_.size() - count : 0;
       i < lines_.size(); ++i) {
    text += name_ + "> " + lines_[i] + "\n";
  }
  return text;
}

void LaunchedProgram::Kill() {
  if (pid_ <= 0 || status_)
    return;
  kill(pid_, SIGKILL);
  WaitForExit(base::TimeDelta::FromSeconds(30));
}

}  // namespace integration
