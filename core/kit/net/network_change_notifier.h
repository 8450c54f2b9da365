// Tells interested code when the machine's network changes: an address came
// or went, the connection type changed, the resolver configuration changed.
//
// One notifier exists per process (made with Create(), owned by its maker);
// the static functions reach it from any thread and do nothing when there is
// none. Each observer is called on the thread that added it, which must have
// a task runner, and must be removed on that same thread.
#ifndef NET_NETWORK_CHANGE_NOTIFIER_H_
#define NET_NETWORK_CHANGE_NOTIFIER_H_

#include <memory>
#include <vector>

#include "base/time.h"

namespace net {

struct NetworkInterface;
using NetworkInterfaceList = std::vector<NetworkInterface>;
class NetworkChangeNotifierFactory;

class NetworkChangeNotifier {
 public:
  // The numbers are fixed: callers store and compare them.
  enum ConnectionType {
    CONNECTION_UNKNOWN = 0,  // A connection exists, of unknown type.
    CONNECTION_ETHERNET = 1,
    CONNECTION_WIFI = 2,
    CONNECTION_2G = 3,
    CONNECTION_3G = 4,
    CONNECTION_4G = 5,
    CONNECTION_NONE = 6,  // No connection.
    CONNECTION_BLUETOOTH = 7,
    CONNECTION_LAST = CONNECTION_BLUETOOTH
  };

  class IPAddressObserver {
   public:
    // An address of this machine was added, removed or changed.
    virtual void OnIPAddressChanged() = 0;

   protected:
    IPAddressObserver() = default;
    virtual ~IPAddressObserver() = default;
  };

  class ConnectionTypeObserver {
   public:
    virtual void OnConnectionTypeChanged(ConnectionType type) = 0;

   protected:
    ConnectionTypeObserver() = default;
    virtual ~ConnectionTypeObserver() = default;
  };

  class DNSObserver {
   public:
    // The resolver configuration (resolv.conf, hosts) changed.
    virtual void OnDNSChanged() = 0;
    virtual void OnInitialDNSConfigRead() {}

   protected:
    DNSObserver() = default;
    virtual ~DNSObserver() = default;
  };

  // A settled view of address and connection-type changes: after the
  // changes have been quiet for a moment, OnNetworkChanged(CONNECTION_NONE)
  // and then, unless the machine is now offline, OnNetworkChanged(new type).
  class NetworkChangeObserver {
   public:
    virtual void OnNetworkChanged(ConnectionType type) = 0;

   protected:
    NetworkChangeObserver() = default;
    virtual ~NetworkChangeObserver() = default;
  };

  // How long the change calculator waits for things to settle.
  struct NetworkChangeCalculatorParams {
    base::TimeDelta ip_address_offline_delay;
    base::TimeDelta ip_address_online_delay;
    base::TimeDelta connection_type_offline_delay;
    base::TimeDelta connection_type_online_delay;
  };

  // While one of these lives, a second notifier may be created (the first
  // is hidden from the static functions); for tests.
  class DisableForTest {
   public:
    DisableForTest();
    DisableForTest(const DisableForTest&) = delete;
    DisableForTest& operator=(const DisableForTest&) = delete;
    ~DisableForTest();

   private:
    NetworkChangeNotifier* network_change_notifier_;
  };

  NetworkChangeNotifier(const NetworkChangeNotifier&) = delete;
  NetworkChangeNotifier& operator=(const NetworkChangeNotifier&) = delete;
  virtual ~NetworkChangeNotifier();

  // The connection type as this notifier sees it now.
  virtual ConnectionType GetCurrentConnectionType() const = 0;

  // Replaces the platform notifier made by Create() (not owned; null resets).
  static void SetFactory(NetworkChangeNotifierFactory* factory);

  // The installed factory's notifier, or the netlink-based one. The caller
  // owns the result (hold it in a std::unique_ptr) and destroys it on the
  // thread that created it.
  static NetworkChangeNotifier* Create();

  static bool HasNetworkChangeNotifier();

  // CONNECTION_UNKNOWN when there is no notifier.
  static ConnectionType GetConnectionType();
  static bool IsOffline() { return GetConnectionType() == CONNECTION_NONE; }
  // 2G, 3G and 4G.
  static bool IsConnectionCellular(ConnectionType type);
  // "CONNECTION_ETHERNET" and so on.
  static const char* ConnectionTypeToString(ConnectionType type);

  // CONNECTION_NONE for an empty list, the common type when all interfaces
  // agree, CONNECTION_UNKNOWN otherwise. VMware host interfaces are ignored.
  static ConnectionType ConnectionTypeFromInterfaceList(
      const NetworkInterfaceList& interfaces);
  // The same over the machine's current interfaces.
  static ConnectionType ConnectionTypeFromInterfaces();

  static void AddIPAddressObserver(IPAddressObserver* observer);
  static void AddConnectionTypeObserver(ConnectionTypeObserver* observer);
  static void AddDNSObserver(DNSObserver* observer);
  static void AddNetworkChangeObserver(NetworkChangeObserver* observer);
  static void RemoveIPAddressObserver(IPAddressObserver* observer);
  static void RemoveConnectionTypeObserver(ConnectionTypeObserver* observer);
  static void RemoveDNSObserver(DNSObserver* observer);
  static void RemoveNetworkChangeObserver(NetworkChangeObserver* observer);

  // Act as if the platform had reported the change.
  static void NotifyObserversOfIPAddressChangeForTests();
  static void NotifyObserversOfConnectionTypeChangeForTests(
      ConnectionType type);
  static void NotifyObserversOfDNSChangeForTests();
  static void NotifyObserversOfNetworkChangeForTests(ConnectionType type);

 protected:
  // Registers itself as the process's notifier. Network-change observers
  // are fed by a calculator that runs on the constructing thread's task
  // runner (or, without one, reports at once).
  explicit NetworkChangeNotifier(const NetworkChangeCalculatorParams& params =
                                     NetworkChangeCalculatorParams());

  // For subclasses: report what the platform saw. Any thread.
  static void NotifyObserversOfIPAddressChange();
  // Reads the type from GetCurrentConnectionType().
  static void NotifyObserversOfConnectionTypeChange();
  static void NotifyObserversOfDNSChange();
  static void NotifyObserversOfNetworkChange(ConnectionType type);

 private:
  class NetworkChangeCalculator;
  struct ObserverLists;

  void NotifyIPAddressChangeImpl();
  void NotifyConnectionTypeChangeImpl(ConnectionType type);
  void NotifyDNSChangeImpl();
  void NotifyNetworkChangeImpl(ConnectionType type);

  std::unique_ptr<ObserverLists> lists_;
  std::unique_ptr<NetworkChangeCalculator> calculator_;
};

class NetworkChangeNotifierFactory {
 public:
  NetworkChangeNotifierFactory() = default;
  virtual ~NetworkChangeNotifierFactory() = default;
  // A new notifier, owned by the caller.
  virtual NetworkChangeNotifier* CreateInstance() = 0;
};

}  // namespace net

#endif  // NET_NETWORK_CHANGE_NOTIFIER_H_
