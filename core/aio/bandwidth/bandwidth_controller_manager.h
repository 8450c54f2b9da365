// The engine-wide bandwidth control. While a direction is limited, every
// service parks its stream sends (or completed stream receives) here: one
// queue per direction for all services, admitted strictly in arrival order
// through one rate limiter, each admitted record handed back to the thread
// of the service that parked it. Datagram traffic is never held.
//
// Every operation may be called from any thread. Hand-backs and state
// changes are always posted to the client's task runner, never run under
// the manager's lock. A thread "BandwidthControlManager" exists only while
// a direction is limited and runs nothing but the delayed retries.
#ifndef CORE_AIO_BANDWIDTH_BANDWIDTH_CONTROLLER_MANAGER_H_
#define CORE_AIO_BANDWIDTH_BANDWIDTH_CONTROLLER_MANAGER_H_

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/callback.h"
#include "base/circular_deque.h"
#include "base/lock.h"
#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/thread.h"
#include "base/time.h"
#include "core/aio/io_context.h"
#include "core/aio/packet_buffer.h"

namespace base {
class RateLimiter;
class TickClock;
}  // namespace base

namespace aio {

// A parked stream send.
struct BandwidthSendRecord {
  uint32_t session_id = 0;
  uint32_t session_serial = 0;
  // A 16-bit command id, passed back unchanged.
  uint32_t command = 0;
  int32_t options = 0;
  uint8_t service_id = 0;
  // The message; its total length is the record's byte count.
  scoped_refptr<BufferData> buffer;
};

// A parked completed stream receive: the context carries the session's id
// and serial; the bytes received into its block are the record's count.
struct BandwidthRecvRecord {
  uint8_t service_id = 0;
  scoped_refptr<IoEContext> context;
};

// One service's registration. Every callback is posted to `task_runner`;
// services bind them to their weak pointer.
struct BandwidthClient {
  BandwidthClient();
  BandwidthClient(const BandwidthClient&);
  BandwidthClient& operator=(const BandwidthClient&);
  ~BandwidthClient();

  // (session id, serial, buffer, command, options) of an admitted send.
  base::RepeatingCallback<
      void(uint32_t, uint32_t, scoped_refptr<BufferData>, uint16_t, int32_t)>
      on_send_record;
  base::RepeatingCallback<void(scoped_refptr<IoEContext>)> on_recv_record;
  // True: hold the direction's stream traffic here; false: take it back.
  base::RepeatingCallback<void(bool)> on_send_state;
  base::RepeatingCallback<void(bool)> on_recv_state;
  uint8_t service_id = 0;
  scoped_refptr<base::SingleThreadTaskRunner> task_runner;
};

}  // namespace aio

class BandwidthControlManager {
 public:
  // Delay of a retry after the head record was refused.
  static constexpr base::TimeDelta kRetryDelay =
      base::TimeDelta::FromMilliseconds(20);
  // A rate below 1 kilobit per second becomes this.
  static constexpr int32_t kDefaultRate = 64;

  // Posts `task` to `runner` once `delay` has passed.
  using DelayedPoster =
      base::RepeatingCallback<void(scoped_refptr<base::SingleThreadTaskRunner>,
                                   const base::Location&,
                                   base::OnceClosure,
                                   base::TimeDelta)>;

  // `clock` (not owned, null for the default tick clock) times both
  // limiters and must outlive the manager. The retries go through
  // `poster` (null: delayed tasks of the manager's thread), which must
  // follow the same clock, so that a refused record waits for time to pass
  // on that clock.
  explicit BandwidthControlManager(const base::TickClock* clock = nullptr,
                                   DelayedPoster poster = DelayedPoster());
  BandwidthControlManager(const BandwidthControlManager&) = delete;
  BandwidthControlManager& operator=(const BandwidthControlManager&) = delete;
  // Stops the thread; queued records are released without a hand-back.
  ~BandwidthControlManager();

  // A second registration of an id keeps the first. A new client is not
  // told the current state.
  void RegClient(aio::BandwidthClient client);
  // Also drops the service's queued records without handing them back.
  void UnregClient(uint8_t service_id);

  // Rates in kilobits (1000 bits) per second; both always answer 0.
  int32_t SetSendBandwidthControl(bool enable, int32_t rate);
  int32_t SetRecvBandwidthControl(bool enable, int32_t rate);

  void PushSendRecord(aio::BandwidthSendRecord record);
  void PushRecvRecord(aio::BandwidthRecvRecord record);
  // Every queued record of the service, in queue order.
  std::vector<aio::BandwidthSendRecord> TakeSendList(uint8_t service_id);
  std::vector<aio::BandwidthRecvRecord> TakeRecvList(uint8_t service_id);
  void RemoveSessionRecords(uint8_t service_id,
                            uint32_t session_id,
                            uint32_t session_serial);

  // For tests and diagnostics.
  bool IsSendControlOn();
  bool IsRecvControlOn();
  size_t QueuedSendCount();
  size_t QueuedRecvCount();
  bool IsThreadRunning();

 private:
  template <typename Record>
  struct Control {
    int32_t rate = 0;
    std::unique_ptr<base::RateLimiter> limiter;
    base::circular_deque<Record> queue;
    bool on = false;
    // A retry is waiting on the thread; one is enough, it runs the whole
    // queue.
    bool retry_pending = false;
  };
  using SendControl = Control<aio::BandwidthSendRecord>;
  using RecvControl = Control<aio::BandwidthRecvRecord>;

  // Both switch on or off one direction. `send` picks the direction.
  int32_t Switch(bool send, bool enable, int32_t rate);
  void ProcessSendList();  // lock held
  void ProcessRecvList();  // lock held
  void RetrySend();
  void RetryRecv();
  // Posts a retry to the thread (lock held).
  void PostRetry(const base::Location& from_here, base::OnceClosure retry);

  const DelayedPoster poster_;
  base::Lock lock_;
  // Serialises the switch operations, so that starting and stopping the
  // thread never race; never taken by the queue paths.
  base::Lock switch_lock_;
  base::Thread thread_;
  // The thread's runner while it runs, under `lock_`.
  scoped_refptr<base::SingleThreadTaskRunner> worker_runner_;
  SendControl send_;
  RecvControl recv_;
  std::unordered_map<uint8_t, aio::BandwidthClient> clients_;
};

#endif  // CORE_AIO_BANDWIDTH_BANDWIDTH_CONTROLLER_MANAGER_H_
