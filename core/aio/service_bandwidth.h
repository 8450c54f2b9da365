// What one service keeps for bandwidth control: the hold flags that the
// engine-wide manager sets, the service's own rate-limited send and receive
// queues, and its registration with the engine-wide manager, which ends
// with the service. Service thread only.
#ifndef CORE_AIO_SERVICE_BANDWIDTH_H_
#define CORE_AIO_SERVICE_BANDWIDTH_H_

#include <cstdint>
#include <memory>

#include "base/circular_deque.h"
#include "base/ref_counted.h"
#include "base/tick_clock.h"
#include "base/time.h"
#include "core/aio/io_context.h"
#include "core/aio/packet_buffer.h"
#include "core/jbase/rate_limiter.h"

class BandwidthControlManager;
class IoESharedData;

namespace aio {

class Session;

// Retry delays of a refused head: a service on its own thread, and one
// running on a UI loop.
constexpr base::TimeDelta kBandwidthRetryDelay =
    base::TimeDelta::FromMilliseconds(20);
constexpr base::TimeDelta kBandwidthUiRetryDelay =
    base::TimeDelta::FromMilliseconds(100);

// A stream send waiting in the service's own queue.
struct BandwidthSendItem {
  BandwidthSendItem();
  BandwidthSendItem(BandwidthSendItem&&);
  BandwidthSendItem& operator=(BandwidthSendItem&&);
  ~BandwidthSendItem();

  uint16_t command = 0;
  int options = 0;
  scoped_refptr<Session> session;
  scoped_refptr<BufferData> buffer;
};

// A rate in kilobits per second with its limiter (1000 ms window, timed by
// `clock`, which must outlive the queue) and the items waiting for it.
template <typename Item>
struct ServiceBandwidthQueue {
  ServiceBandwidthQueue(int32_t kbps, const base::TickClock* clock);
  void SetRate(int32_t kbps);

  int32_t rate = 0;
  std::unique_ptr<base::RateLimiter> limiter;
  base::circular_deque<Item> items;
};

using SendBandwidthQueue = ServiceBandwidthQueue<BandwidthSendItem>;
using RecvBandwidthQueue = ServiceBandwidthQueue<scoped_refptr<IoEContext>>;

class ServiceBandwidth {
 public:
  ServiceBandwidth(IoESharedData* shared_data, uint8_t service_id);
  ServiceBandwidth(const ServiceBandwidth&) = delete;
  ServiceBandwidth& operator=(const ServiceBandwidth&) = delete;
  // Leaves the engine-wide manager.
  ~ServiceBandwidth();

  // The engine's manager, or null while the engine is stopped.
  BandwidthControlManager* manager() const;

  // Set while the engine-wide manager holds this direction.
  bool sends_held = false;
  bool receives_held = false;
  // Present while the service limits the direction itself.
  std::unique_ptr<SendBandwidthQueue> send_queue;
  std::unique_ptr<RecvBandwidthQueue> recv_queue;
  // A drain retry is waiting on the service thread.
  bool send_retry_pending = false;
  bool recv_retry_pending = false;

 private:
  IoESharedData* const shared_data_;
  const uint8_t service_id_;
};

// A rate below 1 kilobit per second becomes 64; the limiter's maximum is
// the rate in bits per second, clamped to 32 bits.
int32_t NormalizeBandwidthRate(int32_t kbps);
uint32_t BandwidthRateToBits(int32_t kbps);

}  // namespace aio

#endif  // CORE_AIO_SERVICE_BANDWIDTH_H_
