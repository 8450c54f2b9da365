#include "tests/integration/tests/support/client_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace integration {

std::string TestClientProgramPath() {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
  if (n <= 0)
    return std::string();
  const std::string path(self, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/')) + "/program/brivantel-test-client";
}

ClientProcess::ClientProcess(std::string name) : name_(std::move(name)) {}

ClientProcess::~ClientProcess() {
  Kill();
  if (to_child_ >= 0)
    close(to_child_);
  if (from_child_ >= 0)
    close(from_child_);
}

bool ClientProcess::Start(const std::vector<std::string>& args,
                          base::TimeDelta timeout) {
  // A child that ended must fail a write, not kill the test.
  signal(SIGPIPE, SIG_IGN);
  int in[2];
  int out[2];
  if (pipe2(in, O_CLOEXEC) != 0)
    return false;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return false;
  }
  const std::string program =
      program_.empty() ? TestClientProgramPath() : program_;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // Dies with the test, even when the test is killed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
      _exit(127);
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  to_child_ = in[1];
  from_child_ = out[0];
  if (pid_ < 0)
    return false;
  return WaitFor(Event("ready"), timeout).has_value();
}

bool ClientProcess::Send(const nlohmann::json& step) {
  if (to_child_ < 0)
    return false;
  const std::string line = step.dump() + "\n";
  size_t written = 0;
  while (written < line.size()) {
    const ssize_t n =
        write(to_child_, line.data() + written, line.size() - written);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

bool ClientProcess::ReadMore(base::TimeTicks deadline) {
  if (from_child_ < 0)
    return false;
  const base::TimeDelta left = deadline - base::TimeTicks::Now();
  if (left <= base::TimeDelta())
    return false;
  pollfd poll_fd = {from_child_, POLLIN, 0};
  const int ready =
      poll(&poll_fd, 1, static_cast<int>(left.InMillisecondsRoundedUp()));
  if (ready < 0 && errno == EINTR)
    return true;
  if (ready <= 0)
    return false;
  char buffer[4096];
  const ssize_t n = read(from_child_, buffer, sizeof(buffer));
  if (n <= 0)
    return false;
  partial_.append(buffer, static_cast<size_t>(n));
  size_t end;
  while ((end = partial_.find('\n')) != std::string::npos) {
    const std::string line = partial_.substr(0, end);
    partial_.erase(0, end + 1);
    nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
    // A line that is not JSON is kept as text so the transcript shows it.
    lines_.push_back(parsed.is_discarded() ? nlohmann::json(line) : parsed);
    taken_.push_back(false);
  }
  return true;
}

std::optional<nlohmann::json> ClientProcess::WaitFor(const Match& match,
                                                     base::TimeDelta timeout) {
  const base::TimeTicks deadline = base::TimeTicks::Now() + timeout;
  size_t next = 0;
  for (;;) {
    for (; next < lines_.size(); ++next) {
      if (!taken_[next] && lines_[next].is_object() && match(lines_[next])) {
        taken_[next] = true;
        return lines_[next];
      }
    }
    if (!ReadMore(deadline))
      return std::nullopt;
  }
}

std::optional<nlohmann::json> ClientProcess::Step(const nlohmann::json& step,
                                                  base::TimeDelta timeout) {
  if (!Send(step))
    return std::nullopt;
  const std::string op = step.value("op", std::string());
  return WaitFor(
      [op](const nlohmann::json& line) {
        return line.value("op", std::string()) == op &&
               (line.value("event", std::string()) == "step" ||
                line.value("event", std::string()) == "error");
      },
      timeout);
}

int ClientProcess::Quit(base::TimeDelta timeout) {
  if (pid_ <= 0)
    return -1;
  Send({{"op", "quit"}});
  close(to_child_);
  to_child_ = -1;
  // The end of its output says it is gone.
  const base::TimeTicks deadline = base::TimeTicks::Now() + timeout;
  while (ReadMore(deadline)) {
  }
  if (base::TimeTicks::Now() >= deadline) {
    Kill();
    return -1;
  }
  int status = 0;
  if (waitpid(pid_, &status, 0) != pid_)
    return -1;
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> ClientProcess::TextLines() const {
  std::vector<std::string> text;
  for (const nlohmann::json& line : lines_) {
    if (line.is_string())
      text.push_back(line.get<std::string>());
  }
  return text;
}

std::string ClientProcess::Transcript() const {
  std::string text = name_ + ":\n";
  for (const nlohmann::json& line : lines_)
    text += "  " + line.dump() + "\n";
  return text;
}

void ClientProcess::Kill() {
  if (pid_ <= 0)
    return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

ClientProcess::Match Event(const std::string& event, nlohmann::json fields) {
  return [event, fields = std::move(fields)](const nlohmann::json& line) {
    if (line.value("event", std::string()) != event)
      return false;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      const auto found = line.find(it.key());
      if (found == line.end() || *found != it.value())
        return false;
    }
    return true;
  };
}

}  // namespace integration
