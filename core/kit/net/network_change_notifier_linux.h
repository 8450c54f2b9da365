// The platform notifier: watches the kernel's routing socket for link and
// address changes and /etc for resolver configuration changes, on a thread
// of its own.
#ifndef NET_NETWORK_CHANGE_NOTIFIER_LINUX_H_
#define NET_NETWORK_CHANGE_NOTIFIER_LINUX_H_

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "net/network_change_notifier.h"

namespace net {

class NetworkChangeNotifierLinux : public NetworkChangeNotifier {
 public:
  // Starts the watch thread. Without a routing socket (no permission, no
  // netlink) the notifier still answers with the type found at start.
  NetworkChangeNotifierLinux();
  NetworkChangeNotifierLinux(const NetworkChangeNotifierLinux&) = delete;
  NetworkChangeNotifierLinux& operator=(const NetworkChangeNotifierLinux&) =
      delete;
  // Stops and joins the watch thread.
  ~NetworkChangeNotifierLinux() override;

  ConnectionType GetCurrentConnectionType() const override;

  // The delays the change calculator uses on Linux.
  static NetworkChangeCalculatorParams CalculatorParams();

 private:
  void Run();
  // Re-reads the interfaces; reports address and connection-type changes.
  void Refresh();
  // Reads everything queued on the routing socket; true when it said
  // something about links or addresses (or overflowed).
  bool DrainNetlink();
  // Reads queued inotify events; true when a resolver file changed.
  bool DrainInotify();

  std::atomic<int> connection_type_;
  std::set<std::string> addresses_;  // Watch thread only after start.
  int netlink_fd_ = -1;
  int inotify_fd_ = -1;
  int wakeup_fd_ = -1;
  std::thread thread_;
};

}  // namespace net

#endif  // NET_NETWORK_CHANGE_NOTIFIER_LINUX_H_
