/*
 * Starts dbus-daemon as a child process and learns its address through a pipe; a pipe that ends
 * without any text means the start failed.
 */
#include "widgets/tests/support/session_bus.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace widgets_testing {

SessionBus::SessionBus() {
  int fds[2];
  if (pipe(fds) != 0)
    return;
  const std::string print_address = "--print-address=" + std::to_string(fds[1]);
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile",
           print_address.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent's copy of the write end must go, or read() would never see the end of the pipe when
  // the child exits without printing.
  close(fds[1]);
  // The daemon prints its address once it accepts connections.
  std::string address;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n')
    address += c;
  close(fds[0]);
  if (address.empty())
    return;
  address_ = address;
  setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
}

SessionBus::~SessionBus() {
  Stop();
}

void SessionBus::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    // Makes a second Stop(), such as the destructor's, do nothing.
    pid_ = -1;
  }
}

}  // namespace widgets_testing
