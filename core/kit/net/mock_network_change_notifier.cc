/*
 * Reports whatever connection type was last set, starting from CONNECTION_UNKNOWN. The value is
 * atomic, so one thread may set it while another reads it.
 */
#include "net/mock_network_change_notifier.h"

namespace net {
namespace test {

MockNetworkChangeNotifier::MockNetworkChangeNotifier()
    : MockNetworkChangeNotifier(NetworkChangeCalculatorParams()) {}

MockNetworkChangeNotifier::MockNetworkChangeNotifier(
    const NetworkChangeCalculatorParams& params)
    : NetworkChangeNotifier(params), connection_type_(CONNECTION_UNKNOWN) {}

MockNetworkChangeNotifier::~MockNetworkChangeNotifier() = default;

NetworkChangeNotifier::ConnectionType
MockNetworkChangeNotifier::GetCurrentConnectionType() const {
  return static_cast<ConnectionType>(connection_type_.load());
}

// Changes the reported type silently; observers are not told.
void MockNetworkChangeNotifier::SetConnectionType(ConnectionType type) {
  connection_type_.store(type);
}

void MockNetworkChangeNotifier::SetConnectionTypeAndNotifyObservers(
    ConnectionType type) {
  // Stored before notifying, so an observer that queries the type sees the new one.
  SetConnectionType(type);
  NotifyObserversOfConnectionTypeChange();
}

}  // namespace test
}  // namespace net
