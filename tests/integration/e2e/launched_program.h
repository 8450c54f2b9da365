// One program started by an end-to-end test as a child process, with
// variables added to the test's own environment: what it prints (standard
// output and standard error, as lines) is collected by a reader thread, so
// a chatty program never blocks on a full pipe while the test looks at the
// X server, and its end is waited for on a process file descriptor under a
// deadline, never by sleeping. The child dies with the object (killed when
// still running) and with the test process (the kernel's parent-death
// signal).
#ifndef TESTS_INTEGRATION_E2E_LAUNCHED_PROGRAM_H_
#define TESTS_INTEGRATION_E2E_LAUNCHED_PROGRAM_H_

#include <sys/types.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/time.h"

namespace integration {

class LaunchedProgram {
 public:
  // `name` only labels the messages.
  explicit LaunchedProgram(std::string name);
  LaunchedProgram(const LaunchedProgram&) = delete;
  LaunchedProgram& operator=(const LaunchedProgram&) = delete;
  // Kills the child if it still runs and reaps it.
  ~LaunchedProgram();

  // Starts `program` with `args`; each of `environment` is NAME=VALUE, set
  // or replaced in the child. False (with the reason in `error`) when the
  // process could not be made.
  bool Start(const std::string& program,
             const std::vector<std::string>& args,
             const std::vector<std::string>& environment,
             std::string* error);

  // The first line printed from line `*from` on (0 = the first line) that
  // `match` takes, with `*from` moved past it; nullopt when none comes
  // before `timeout` or the output ended.
  std::optional<std::string> WaitForLine(
      const std::function<bool(const std::string&)>& match,
      size_t* from,
      base::TimeDelta timeout);

  // The exit status (or 128 + the signal that ended it) once the child has
  // ended; nullopt when it still runs after `timeout`.
  std::optional<int> WaitForExit(base::TimeDelta timeout);

  pid_t pid() const { return pid_; }
  const std::string& name() const { return name_; }
  // Everything printed so far, each line labelled with the name.
  std::string Output() const;
  // The last `count` lines of it, for failure messages.
  std::string OutputTail(size_t count) const;

 private:
  void ReadOutput(int fd);
  void Kill();

  const std::string name_;
  pid_t pid_ = -1;
  int pidfd_ = -1;
  std::optional<int> status_;
  std::thread reader_;

  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
  bool output_ended_ = false;
};

}  // namespace integration

#endif  // TESTS_INTEGRATION_E2E_LAUNCHED_PROGRAM_H_
