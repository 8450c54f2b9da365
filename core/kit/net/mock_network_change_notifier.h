// A notifier whose connection type the caller sets, for tests of code that
// watches the network. Install it with NetworkChangeNotifier::SetFactory or
// construct it directly (then it is the process's notifier while it lives).
#ifndef NET_MOCK_NETWORK_CHANGE_NOTIFIER_H_
#define NET_MOCK_NETWORK_CHANGE_NOTIFIER_H_

#include <atomic>

#include "net/network_change_notifier.h"

namespace net {
namespace test {

class MockNetworkChangeNotifier : public NetworkChangeNotifier {
 public:
  // No settling delays: network-change observers hear about a change as
  // soon as the creating thread runs its posted tasks.
  MockNetworkChangeNotifier();
  explicit MockNetworkChangeNotifier(
      const NetworkChangeCalculatorParams& params);
  ~MockNetworkChangeNotifier() override;

  ConnectionType GetCurrentConnectionType() const override;

  void SetConnectionType(ConnectionType type);
  // Sets the type and tells the connection-type (and network-change)
  // observers, as the platform would.
  void SetConnectionTypeAndNotifyObservers(ConnectionType type);

 private:
  std::atomic<int> connection_type_;
};

}  // namespace test
}  // namespace net

#endif  // NET_MOCK_NETWORK_CHANGE_NOTIFIER_H_
