#include "core/aio/traffic_statistics.h"

#include "base/default_tick_clock.h"

namespace {

constexpr float kBytesPerMegabit = 131072.0f;

}  // namespace

IoETrafficStatistics::IoETrafficStatistics(const base::TickClock* clock)
    : clock_(clock ? clock : base::DefaultTickClock::GetInstance()) {}

IoETrafficStatistics::~IoETrafficStatistics() {
  base::AutoLock hold(lock_);
  keys_.clear();
}

double IoETrafficStatistics::Rate(int64_t bytes, base::TimeDelta interval) {
  if (interval <= base::TimeDelta())
    return 0;
  if (bytes < 0)
    bytes = 0;
  const float megabits =
      static_cast<float>(static_cast<double>(bytes)) / kBytesPerMegabit;
  return static_cast<double>(megabits) /
         (static_cast<double>(interval.InMicroseconds()) / 1000000.0);
}

bool IoETrafficStatistics::Register(uint32_t key) {
  base::AutoLock hold(lock_);
  if (keys_.count(key))
    return false;
  auto record = std::make_unique<KeyRecord>();
  const base::TimeTicks now = clock_->NowTicks();
  record->registered = now;
  record->recv_start = now;
  record->send_start = now;
  keys_[key] = std::move(record);
  return true;
}

void IoETrafficStatistics::Unregister(uint32_t key) {
  base::AutoLock hold(lock_);
  keys_.erase(key);
}

bool IoETrafficStatistics::IsRegistered(uint32_t key) {
  base::AutoLock hold(lock_);
  return keys_.count(key) != 0;
}

void IoETrafficStatistics::AddSent(uint32_t key, uint32_t bytes) {
  Add(key, bytes, true);
}

void IoETrafficStatistics::AddReceived(uint32_t key, uint32_t bytes) {
  Add(key, bytes, false);
}

void IoETrafficStatistics::Add(uint32_t key, uint32_t bytes, bool sent) {
  base::AutoLock hold(lock_);
  auto it = keys_.find(key);
  if (it == keys_.end())
    return;
  KeyRecord* record = it->second.get();
  int64_t& key_bytes = sent ? record->bytes_sent : record->bytes_received;
  int64_t& total = sent ? bytes_sent_ : bytes_received_;
  const base::TimeTicks now = clock_->NowTicks();
  // The average rates run from the first byte of each direction.
  if (key_bytes == 0)
    (sent ? record->send_start : record->recv_start) = now;
  if (total == 0)
    (sent ? send_start_ : recv_start_) = now;
  key_bytes += bytes;
  total += bytes;
  (sent ? bytes_sent_reported_ : bytes_received_reported_) += bytes;
}

aio::TrafficRates IoETrafficStatistics::GetTotalRates() {
  aio::TrafficRates rates;
  base::AutoLock hold(lock_);
  if (keys_.empty())
    return rates;
  const base::TimeTicks now = clock_->NowTicks();
  rates.average_send_rate = Rate(bytes_sent_, now - send_start_);
  rates.average_recv_rate = Rate(bytes_received_, now - recv_start_);
  if (!last_total_sample_.is_null()) {
    rates.current_send_rate =
        Rate(bytes_sent_ - sent_at_sample_, now - last_total_sample_);
    rates.current_recv_rate =
        Rate(bytes_received_ - received_at_sample_, now - last_total_sample_);
  } else {
    rates.current_send_rate = rates.average_send_rate;
    rates.current_recv_rate = rates.average_recv_rate;
  }
  rates.total_bytes_sent = bytes_sent_reported_;
  rates.total_bytes_received = bytes_received_reported_;
  sent_at_sample_ = bytes_sent_;
  received_at_sample_ = bytes_received_;
  last_total_sample_ = now;
  return rates;
}

aio::TrafficRates IoETrafficStatistics::GetRatesFor(uint32_t key) {
  aio::TrafficRates rates;
  base::AutoLock hold(lock_);
  auto it = keys_.find(key);
  if (it == keys_.end())
    return rates;
  KeyRecord* record = it->second.get();
  const base::TimeTicks now = clock_->NowTicks();
  rates.key_average_send_rate =
      Rate(record->bytes_sent, now - record->send_start);
  rates.key_average_recv_rate =
      Rate(record->bytes_received, now - record->recv_start);
  if (!record->last_sample.is_null()) {
    rates.key_current_send_rate = Rate(
        record->bytes_sent - record->sent_at_sample, now - record->last_sample);
    rates.key_current_recv_rate =
        Rate(record->bytes_received - record->received_at_sample,
             now - record->last_sample);
  } else {
    rates.key_current_send_rate = rates.key_average_send_rate;
    rates.key_current_recv_rate = rates.key_average_recv_rate;
  }
  rates.registration_time_ms =
      (record->registered - base::TimeTicks()).InMicroseconds() / 1000;
  rates.total_bytes_sent = bytes_sent_reported_;
  rates.total_bytes_received = bytes_received_reported_;
  record->sent_at_sample = record->bytes_sent;
  record->received_at_sample = record->bytes_received;
  record->last_sample = now;
  return rates;
}
