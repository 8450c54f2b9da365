// The engine's view of the machine's connectivity over the platform's
// network-change notifier: observer registrations pass through to it, and
// IsOffline answers the engine's own question (it gates session creation,
// speed tests and the drives' "internet disconnected" error).
//
// The platform allows one notifier per process while several engines may
// run at once, so the managers share one: the first manager in creates it
// (unless the application made one already, which is then used and left
// alone), the last one out deletes it. Creation and deletion run on a thread
// with a message loop: the calling thread when it has one, else the engine's
// worker thread, the caller waiting for it.
#ifndef CORE_AIO_STATUS_NETWORK_STATUS_MANAGER_H_
#define CORE_AIO_STATUS_NETWORK_STATUS_MANAGER_H_

#include "net/network_change_notifier.h"

class IoESharedData;

class NetWorkStatusManager {
 public:
  // `shared_data` supplies the options (monitoring switch, read at every
  // call) and the worker's task runner; it outlives the manager.
  explicit NetWorkStatusManager(IoESharedData* shared_data);
  NetWorkStatusManager(const NetWorkStatusManager&) = delete;
  NetWorkStatusManager& operator=(const NetWorkStatusManager&) = delete;
  ~NetWorkStatusManager();

  // Each acts only with a notifier, monitoring switched on and a task runner
  // on the calling thread; an observer is notified on the thread that added
  // it and must be removed there.
  void AddDNSObserver(net::NetworkChangeNotifier::DNSObserver* observer);
  void AddIPAddressObserver(
      net::NetworkChangeNotifier::IPAddressObserver* observer);
  void AddConnectionTypeObserver(
      net::NetworkChangeNotifier::ConnectionTypeObserver* observer);
  void AddObserver(net::NetworkChangeNotifier::NetworkChangeObserver* observer);
  void RemoveDNSObserver(net::NetworkChangeNotifier::DNSObserver* observer);
  void RemoveIPAddressObserver(
      net::NetworkChangeNotifier::IPAddressObserver* observer);
  void RemoveConnectionTypeObserver(
      net::NetworkChangeNotifier::ConnectionTypeObserver* observer);
  void RemoveObserver(
      net::NetworkChangeNotifier::NetworkChangeObserver* observer);

  // True only with a notifier and monitoring on, when the machine had a
  // connection at construction and has none now. A machine offline when the
  // engine starts counts as online for the manager's whole life.
  bool IsOffline() const;
  // The platform's current type, ungated; unknown (0) without a notifier.
  int GetConnectionType() const;
  // 2G, 3G and 4G (3, 4, 5).
  bool IsConnectionCellular(int type) const;

  bool has_notifier() const { return has_notifier_; }
  bool offline_at_start() const { return offline_at_start_; }

 private:
  bool Gate() const;
  bool MonitoringOn() const;
  // Runs `acquire` (true) or the release of the shared notifier on a thread
  // with a message loop.
  void RunOnLoopThread(bool acquire);

  IoESharedData* const shared_data_;
  bool has_notifier_ = false;
  bool offline_at_start_ = false;
  // Whether this manager holds a share of the process's notifier.
  bool holds_share_ = false;
};

#endif  // CORE_AIO_STATUS_NETWORK_STATUS_MANAGER_H_
