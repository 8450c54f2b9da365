// The network engine's entry object and free entry functions. One
// reference-counted object implements eight interfaces; every Get function
// adds a reference that the caller drops through that interface's Release,
// and the last Release stops the engine and destroys it. The object owns the
// engine's shared state, which does the real work; the operations here are
// thin forwards that answer fixed values while the engine is not ready.
#ifndef CORE_AIO_AIO_ENGINE_H_
#define CORE_AIO_AIO_ENGINE_H_

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/time.h"
#include "core/aio/drive_model.h"
#include "core/aio/engine_options.h"
#include "core/aio/shared_data.h"
#include "core/aio/speed/test_speed_manager.h"
#include "core/aio/traffic_statistics.h"
#include "net/ip_endpoint.h"
#include "net/network_change_notifier.h"

namespace aio {

class Handler;

// What a service's handler gets for a speed request: (task id, results,
// best index or -1, user data, result code).
using TestResultCallback =
    base::RepeatingCallback<void(int32_t,
                                 const std::vector<TestResult>&,
                                 int32_t,
                                 const uint64_t&,
                                 int32_t)>;

// Main operations.
class IoEBase {
 public:
  // Drops one engine reference; answers the references left.
  virtual int Release() = 0;
  // False, changing nothing, when initialised already.
  virtual bool Init(const EngineOptions& options) = 0;
  virtual int Uninit() = 0;
  virtual void SetProxyOptions(const common::ProxyOptions& options) = 0;
  // False before Init and after Uninit.
  virtual bool RegisterHandler(Handler* handler,
                               uint8_t service_id,
                               bool own_thread,
                               int max_sessions) = 0;
  virtual bool DeRegisterHandler(uint8_t service_id) = 0;
  // An owned copy of the cached entry, or null.
  virtual std::unique_ptr<ResolvedHost> GetResolvedHost(
      const std::string& host) = 0;
  virtual void ClearResolvedHosts() = 0;

 protected:
  virtual ~IoEBase() = default;
};

class IoETestSpeed {
 public:
  virtual int Release() = 0;
  // The speed-test manager's requests (test_speed_manager.h); null while
  // the engine is not running, offline, or (tests) on a thread without a
  // task runner. Destroying the task cancels the request.
  virtual std::unique_ptr<TestTask> CreateTestTask(
      const TestCallback& callback,
      const std::vector<TestAddress>& addresses,
      int32_t rounds,
      int32_t size,
      int32_t protocol,
      uint64_t user_data) = 0;
  virtual std::unique_ptr<TestTask> CreatePingTask(
      const TestCallback& callback,
      const std::vector<TestAddress>& addresses,
      base::TimeDelta interval,
      int32_t protocol,
      uint64_t user_data) = 0;

 protected:
  virtual ~IoETestSpeed() = default;
};

class IoEBandwidth {
 public:
  virtual int Release() = 0;
  // Rates in kilobits per second; -1 while the engine is not running.
  virtual int SetSendBandwidthControl(bool enable, int rate) = 0;
  virtual int SetRecvBandwidthControl(bool enable, int rate) = 0;

 protected:
  virtual ~IoEBandwidth() = default;
};

class IoENetworkStatus {
 public:
  virtual int Release() = 0;
  virtual void AddDNSObserver(
      net::NetworkChangeNotifier::DNSObserver* observer) = 0;
  virtual void AddIPAddressObserver(
      net::NetworkChangeNotifier::IPAddressObserver* observer) = 0;
  virtual void AddConnectionTypeObserver(
      net::NetworkChangeNotifier::ConnectionTypeObserver* observer) = 0;
  virtual void AddNetworkChangeObserver(
      net::NetworkChangeNotifier::NetworkChangeObserver* observer) = 0;
  virtual void RemoveDNSObserver(
      net::NetworkChangeNotifier::DNSObserver* observer) = 0;
  virtual void RemoveIPAddressObserver(
      net::NetworkChangeNotifier::IPAddressObserver* observer) = 0;
  virtual void RemoveConnectionTypeObserver(
      net::NetworkChangeNotifier::ConnectionTypeObserver* observer) = 0;
  virtual void RemoveNetworkChangeObserver(
      net::NetworkChangeNotifier::NetworkChangeObserver* observer) = 0;
  virtual bool IsOffline() = 0;
  virtual int GetConnectionType() = 0;
  virtual bool IsConnectionCellular(int type) = 0;

 protected:
  virtual ~IoENetworkStatus() = default;
};

class IoEStatistics {
 public:
  virtual int Release() = 0;
  virtual TrafficRates GetTotalRates() = 0;
  // `unused` is not read.
  virtual TrafficRates GetRatesFor(uint32_t key, uint32_t unused) = 0;

 protected:
  virtual ~IoEStatistics() = default;
};

// Reserved tables without a meaning: every query answers false.
class IoEReservedA {
 public:
  virtual int Release() = 0;
  virtual bool Reserved1(intptr_t a) = 0;
  virtual void Reserved2(intptr_t a) = 0;
  virtual bool Reserved3(intptr_t a, intptr_t b) = 0;

 protected:
  virtual ~IoEReservedA() = default;
};

class IoEReservedB {
 public:
  virtual int Release() = 0;
  virtual bool Reserved1(intptr_t a) = 0;
  virtual void Reserved2(intptr_t a) = 0;
  virtual bool Reserved3(intptr_t a, intptr_t b) = 0;
  virtual bool Reserved4(intptr_t a) = 0;
  virtual bool Reserved5(intptr_t a) = 0;
  virtual bool Reserved6(intptr_t a) = 0;
  virtual bool Reserved7(intptr_t a) = 0;
  virtual bool Reserved8(intptr_t a, intptr_t b, intptr_t c) = 0;
  virtual bool Reserved9(intptr_t a, intptr_t b) = 0;
  virtual bool Reserved10(intptr_t a, intptr_t b) = 0;

 protected:
  virtual ~IoEReservedB() = default;
};

// The engine's identity as handed to its owner; no operations.
class IoEHandle {
 protected:
  virtual ~IoEHandle() = default;
};

class AioEngine : public IoEBase,
                  public IoETestSpeed,
                  public IoEBandwidth,
                  public IoENetworkStatus,
                  public IoEStatistics,
                  public IoEReservedA,
                  public IoEReservedB,
                  public IoEHandle {
 public:
  AioEngine(const AioEngine&) = delete;
  AioEngine& operator=(const AioEngine&) = delete;

  // The engine behind a handle.
  static AioEngine* FromHandle(IoEHandle* handle);

  void AddRef();
  int ReferenceCountForTesting() const { return ref_count_.load(); }
  IoESharedData* shared_data() const { return shared_data_.get(); }

  // Every table's Release.
  int Release() override;

  // IoEBase:
  bool Init(const EngineOptions& options) override;
  int Uninit() override;
  void SetProxyOptions(const common::ProxyOptions& options) override;
  bool RegisterHandler(Handler* handler,
                       uint8_t service_id,
                       bool own_thread,
                       int max_sessions) override;
  bool DeRegisterHandler(uint8_t service_id) override;
  std::unique_ptr<ResolvedHost> GetResolvedHost(
      const std::string& host) override;
  void ClearResolvedHosts() override;

  // IoETestSpeed:
  std::unique_ptr<TestTask> CreateTestTask(
      const TestCallback& callback,
      const std::vector<TestAddress>& addresses,
      int32_t rounds,
      int32_t size,
      int32_t protocol,
      uint64_t user_data) override;
  std::unique_ptr<TestTask> CreatePingTask(
      const TestCallback& callback,
      const std::vector<TestAddress>& addresses,
      base::TimeDelta interval,
      int32_t protocol,
      uint64_t user_data) override;

  // IoEBandwidth:
  int SetSendBandwidthControl(bool enable, int rate) override;
  int SetRecvBandwidthControl(bool enable, int rate) override;

  // IoENetworkStatus:
  void AddDNSObserver(
      net::NetworkChangeNotifier::DNSObserver* observer) override;
  void AddIPAddressObserver(
      net::NetworkChangeNotifier::IPAddressObserver* observer) override;
  void AddConnectionTypeObserver(
      net::NetworkChangeNotifier::ConnectionTypeObserver* observer) override;
  void AddNetworkChangeObserver(
      net::NetworkChangeNotifier::NetworkChangeObserver* observer) override;
  void RemoveDNSObserver(
      net::NetworkChangeNotifier::DNSObserver* observer) override;
  void RemoveIPAddressObserver(
      net::NetworkChangeNotifier::IPAddressObserver* observer) override;
  void RemoveConnectionTypeObserver(
      net::NetworkChangeNotifier::ConnectionTypeObserver* observer) override;
  void RemoveNetworkChangeObserver(
      net::NetworkChangeNotifier::NetworkChangeObserver* observer) override;
  bool IsOffline() override;
  int GetConnectionType() override;
  bool IsConnectionCellular(int type) override;

  // IoEStatistics:
  TrafficRates GetTotalRates() override;
  TrafficRates GetRatesFor(uint32_t key, uint32_t unused) override;

  // IoEReservedA and IoEReservedB (both tables share these stubs).
  bool Reserved1(intptr_t a) override;
  void Reserved2(intptr_t a) override;
  bool Reserved3(intptr_t a, intptr_t b) override;
  bool Reserved4(intptr_t a) override;
  bool Reserved5(intptr_t a) override;
  bool Reserved6(intptr_t a) override;
  bool Reserved7(intptr_t a) override;
  bool Reserved8(intptr_t a, intptr_t b, intptr_t c) override;
  bool Reserved9(intptr_t a, intptr_t b) override;
  bool Reserved10(intptr_t a, intptr_t b) override;

 private:
  friend IoEHandle* CreateAioEngine();

  // Count 0; CreateAioEngine takes the first reference.
  AioEngine();
  ~AioEngine() override;

  const std::unique_ptr<IoESharedData> shared_data_;
  std::atomic<int32_t> ref_count_{0};
};

// A new engine holding one reference.
IoEHandle* CreateAioEngine();
// Releases the engine behind `*holder` and clears the holder; true exactly
// when that release destroyed the engine. False for an empty holder.
bool ReleaseAioEngine(IoEHandle** holder);

// Each adds a reference (null, taking none, for a null handle).
IoEBase* GetIoEBase(IoEHandle* handle);
IoETestSpeed* GetIoETestSpeed(IoEHandle* handle);
IoEBandwidth* GetIoEBandwidth(IoEHandle* handle);
IoENetworkStatus* GetIoENetworkStatus(IoEHandle* handle);
IoEStatistics* GetIoEStatistics(IoEHandle* handle);
IoEReservedA* GetIoEReservedA(IoEHandle* handle);
IoEReservedB* GetIoEReservedB(IoEHandle* handle);

// Process-wide switches, set before engines are created. The drive model's
// setter and getter are in drive_model.h.
void SetAioLoopbackFlag(bool flag);
bool GetAioLoopbackFlag();
void SetAioIPv6Enabled(bool enabled);
bool GetAioIPv6Enabled();

// "2018.5.1.1.0.0".
std::string GetAioVersionString();
// 962: the largest total length a datagram send of a packet buffer takes.
int GetAioMaxDatagramSize();

}  // namespace aio

#endif  // CORE_AIO_AIO_ENGINE_H_
