// One brivantel-test-client run as a child process of a test: steps go to
// its standard input, and the lines of JSON it prints are read back with a
// deadline, so a client that hangs fails the test instead of hanging it.
// The child dies with the object (killed when still running) and with the
// test process (the kernel's parent-death signal), so no client outlives a
// failed test.
#ifndef TESTS_INTEGRATION_TESTS_SUPPORT_CLIENT_PROCESS_H_
#define TESTS_INTEGRATION_TESTS_SUPPORT_CLIENT_PROCESS_H_

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/time.h"

namespace integration {

// The program beside the running test program's folder.
std::string TestClientProgramPath();

class ClientProcess {
 public:
  using Match = std::function<bool(const nlohmann::json& line)>;

  // `name` only labels the messages.
  explicit ClientProcess(std::string name);
  ClientProcess(const ClientProcess&) = delete;
  ClientProcess& operator=(const ClientProcess&) = delete;
  // Kills the child if it still runs and reaps it.
  ~ClientProcess();

  // Runs `program` in place of TestClientProgramPath() (set before Start).
  void SetProgram(std::string program) { program_ = std::move(program); }
  // Starts the program with `args` and waits for its "ready" line.
  bool Start(const std::vector<std::string>& args,
             base::TimeDelta timeout = base::TimeDelta::FromSeconds(30));
  // Writes one step line.
  bool Send(const nlohmann::json& step);
  // The first line printed that matches and that no earlier wait took, in
  // the order printed; nullopt when none comes before `timeout` or the
  // child ended.
  std::optional<nlohmann::json> WaitFor(
      const Match& match,
      base::TimeDelta timeout = base::TimeDelta::FromSeconds(30));
  // Sends `step` and waits for its answer; nullopt as above.
  std::optional<nlohmann::json> Step(
      const nlohmann::json& step,
      base::TimeDelta timeout = base::TimeDelta::FromSeconds(30));
  // Sends "quit" and waits for the exit; the exit status, or -1 when the
  // child did not end in time (it is killed then).
  int Quit(base::TimeDelta timeout = base::TimeDelta::FromSeconds(30));
  // Kills the child at once (SIGKILL), as a crash would, and reaps it.
  void Kill();

  const std::string& name() const { return name_; }
  // The child's process id, -1 before Start.
  pid_t pid() const { return pid_; }
  // Every line so far, for failure messages.
  std::string Transcript() const;
  // The lines so far that were not JSON, as printed.
  std::vector<std::string> TextLines() const;

 private:
  // Reads what the child printed until `deadline`; false at the deadline
  // or the end of its output.
  bool ReadMore(base::TimeTicks deadline);

  const std::string name_;
  std::string program_;
  pid_t pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
  std::string partial_;
  std::vector<nlohmann::json> lines_;
  std::vector<bool> taken_;
};

// Matches a line by its "event" and, when given, the fields it must hold
// with equal values.
ClientProcess::Match Event(const std::string& event,
                           nlohmann::json fields = nlohmann::json::object());

}  // namespace integration

#endif  // TESTS_INTEGRATION_TESTS_SUPPORT_CLIENT_PROCESS_H_
