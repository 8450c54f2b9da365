// Byte counts and rates of the sessions whose statistics are switched on, per
// session (keyed by session id) and in total. Sockets count every send
// request and received block of a registered key; the application reads the
// figures through the engine's statistics interface. Every operation runs
// under one lock, from any thread.
#ifndef CORE_AIO_TRAFFIC_STATISTICS_H_
#define CORE_AIO_TRAFFIC_STATISTICS_H_

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "base/lock.h"
#include "base/tick_clock.h"
#include "base/time.h"

namespace aio {

// Rates are megabits per second of 2^20 bits (bytes / 131072 per second).
// A total query fills the total fields, a key query the key fields and the
// registration time; both report the engine's byte totals.
struct TrafficRates {
  // The key's registration, in milliseconds of the monotonic clock.
  int64_t registration_time_ms = 0;
  int64_t reserved1 = 0;
  int64_t reserved2 = 0;
  double key_current_send_rate = 0;
  double key_current_recv_rate = 0;
  double key_average_send_rate = 0;
  double key_average_recv_rate = 0;
  int64_t total_bytes_sent = 0;
  int64_t total_bytes_received = 0;
  double current_send_rate = 0;
  double current_recv_rate = 0;
  double average_send_rate = 0;
  double average_recv_rate = 0;
};

}  // namespace aio

class IoETrafficStatistics {
 public:
  // `clock` null: the monotonic clock. It must outlive the object.
  explicit IoETrafficStatistics(const base::TickClock* clock = nullptr);
  IoETrafficStatistics(const IoETrafficStatistics&) = delete;
  IoETrafficStatistics& operator=(const IoETrafficStatistics&) = delete;
  ~IoETrafficStatistics();

  // False, keeping the existing counts, when the key is registered already.
  bool Register(uint32_t key);
  // The key's bytes stay in the totals.
  void Unregister(uint32_t key);
  bool IsRegistered(uint32_t key);
  // Bytes of an unregistered key are counted nowhere.
  void AddSent(uint32_t key, uint32_t bytes);
  void AddReceived(uint32_t key, uint32_t bytes);

  // Each query is also a sampling step: its current rates cover the time
  // since the previous query of the same kind (totals share one sampling
  // point, each key has its own). A query within the same clock tick as the
  // previous one reports current rates of 0 rather than dividing by zero.
  aio::TrafficRates GetTotalRates();
  // Zeros for an unknown key.
  aio::TrafficRates GetRatesFor(uint32_t key);

  // Rate of `bytes` over `interval` in the unit above; 0 for an empty or
  // negative interval, and `bytes` below 0 count as 0.
  static double Rate(int64_t bytes, base::TimeDelta interval);

 private:
  struct KeyRecord {
    base::TimeTicks registered;
    base::TimeTicks recv_start;
    base::TimeTicks send_start;
    base::TimeTicks last_sample;
    int64_t sent_at_sample = 0;
    int64_t received_at_sample = 0;
    int64_t bytes_sent = 0;
    int64_t bytes_received = 0;
  };

  void Add(uint32_t key, uint32_t bytes, bool sent);

  const base::TickClock* const clock_;
  base::TimeTicks recv_start_;
  base::TimeTicks send_start_;
  base::TimeTicks last_total_sample_;
  int64_t sent_at_sample_ = 0;
  int64_t received_at_sample_ = 0;
  int64_t bytes_sent_ = 0;
  int64_t bytes_received_ = 0;
  int64_t bytes_sent_reported_ = 0;
  int64_t bytes_received_reported_ = 0;
  std::unordered_map<uint32_t, std::unique_ptr<KeyRecord>> keys_;
  base::Lock lock_;
};

#endif  // CORE_AIO_TRAFFIC_STATISTICS_H_
