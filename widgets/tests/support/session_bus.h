// A private D-Bus session bus (dbus-daemon) for the life of the object, with
// DBUS_SESSION_BUS_ADDRESS pointing at it. Set it up before anything in the
// process first asks Qt for the session bus: Qt keeps that connection.
#ifndef WIDGETS_TESTS_SUPPORT_SESSION_BUS_H_
#define WIDGETS_TESTS_SUPPORT_SESSION_BUS_H_

#include <sys/types.h>

#include <string>

namespace widgets_testing {

class SessionBus {
 public:
  SessionBus();
  ~SessionBus();

  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  bool ok() const { return pid_ > 0 && !address_.empty(); }
  const std::string& address() const { return address_; }

  // Ends the daemon now; every connection to it is dropped.
  void Stop();

 private:
  pid_t pid_ = -1;
  std::string address_;
};

}  // namespace widgets_testing

#endif  // WIDGETS_TESTS_SUPPORT_SESSION_BUS_H_
