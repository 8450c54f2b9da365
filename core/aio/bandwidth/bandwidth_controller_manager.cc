#include "core/aio/bandwidth/bandwidth_controller_manager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/bind.h"
#include "base/default_tick_clock.h"
#include "base/location.h"
#include "base/logging.h"
#include "core/jbase/rate_limiter.h"

namespace aio {

BandwidthClient::BandwidthClient() = default;
BandwidthClient::BandwidthClient(const BandwidthClient&) = default;
BandwidthClient& BandwidthClient::operator=(const BandwidthClient&) = default;
BandwidthClient::~BandwidthClient() = default;

}  // namespace aio

namespace {

constexpr int64_t kLimiterWindowMs = 1000;

// Kilobits of 1000 bits to bits per second, without overflowing the
// limiter's 32-bit maximum.
uint32_t ToBitsPerSecond(int32_t rate) {
  const int64_t bits = static_cast<int64_t>(rate) * 1000;
  return static_cast<uint32_t>(
      std::min<int64_t>(bits, std::numeric_limits<uint32_t>::max()));
}

uint32_t ByteCount(const aio::BandwidthSendRecord& record) {
  return record.buffer ? record.buffer->total_length() : 0;
}

uint32_t ByteCount(const aio::BandwidthRecvRecord& record) {
  return record.context && record.context->buffer
             ? record.context->buffer->length()
             : 0;
}

bool OfSession(const aio::BandwidthSendRecord& record,
               uint8_t service_id,
               uint32_t session_id,
               uint32_t serial) {
  return record.service_id == service_id && record.session_id == session_id &&
         record.session_serial == serial;
}

bool OfSession(const aio::BandwidthRecvRecord& record,
               uint8_t service_id,
               uint32_t session_id,
               uint32_t serial) {
  return record.service_id == service_id && record.context &&
         static_cast<uint32_t>(record.context->session_id) == session_id &&
         static_cast<uint32_t>(record.context->session_serial) == serial;
}

template <typename Queue, typename Predicate>
void EraseIf(Queue* queue, Predicate predicate) {
  queue->erase(std::remove_if(queue->begin(), queue->end(), predicate),
               queue->end());
}

template <typename Record, typename Queue>
std::vector<Record> TakeOf(Queue* queue, uint8_t service_id) {
  std::vector<Record> taken;
  Queue kept;
  for (Record& record : *queue) {
    if (record.service_id == service_id)
      taken.push_back(std::move(record));
    else
      kept.push_back(std::move(record));
  }
  queue->swap(kept);
  return taken;
}

}  // namespace

BandwidthControlManager::BandwidthControlManager(const base::TickClock* clock,
                                                 DelayedPoster poster)
    : poster_(std::move(poster)), thread_("BandwidthControlManager") {
  if (!clock)
    clock = base::DefaultTickClock::GetInstance();
  send_.limiter = std::make_unique<base::RateLimiter>(clock, kLimiterWindowMs);
  recv_.limiter = std::make_unique<base::RateLimiter>(clock, kLimiterWindowMs);
}

BandwidthControlManager::~BandwidthControlManager() {
  {
    base::AutoLock hold(lock_);
    worker_runner_ = nullptr;
  }
  base::AutoLock serialise(switch_lock_);
  if (thread_.IsRunning())
    thread_.Stop();
}

void BandwidthControlManager::RegClient(aio::BandwidthClient client) {
  base::AutoLock hold(lock_);
  const uint8_t id = client.service_id;
  if (clients_.count(id))
    return;
  LOG(INFO) << "BandwidthControlManager::RegClient service = "
            << static_cast<int>(id);
  clients_.emplace(id, std::move(client));
}

void BandwidthControlManager::UnregClient(uint8_t service_id) {
  base::AutoLock hold(lock_);
  auto it = clients_.find(service_id);
  if (it == clients_.end())
    return;
  LOG(INFO) << "BandwidthControlManager::UnregClient service = "
            << static_cast<int>(service_id);
  clients_.erase(it);
  EraseIf(&send_.queue, [service_id](const aio::BandwidthSendRecord& r) {
    return r.service_id == service_id;
  });
  EraseIf(&recv_.queue, [service_id](const aio::BandwidthRecvRecord& r) {
    return r.service_id == service_id;
  });
  // The head may have changed to a record that can pass now.
  if (send_.on)
    ProcessSendList();
  if (recv_.on)
    ProcessRecvList();
}

int32_t BandwidthControlManager::SetSendBandwidthControl(bool enable,
                                                         int32_t rate) {
  return Switch(true, enable, rate);
}

int32_t BandwidthControlManager::SetRecvBandwidthControl(bool enable,
                                                         int32_t rate) {
  return Switch(false, enable, rate);
}

int32_t BandwidthControlManager::Switch(bool send, bool enable, int32_t rate) {
  base::AutoLock serialise(switch_lock_);
  if (rate < 1)
    rate = kDefaultRate;
  const base::Location location =
      send ? base::Location("SetSendBandwidthControl", __FILE__, __LINE__)
           : base::Location("SetRecvBandwidthControl", __FILE__, __LINE__);
  if (enable) {
    // The thread runs before the direction goes on, so that every refusal
    // while on can schedule its retry.
    if (!thread_.IsRunning() && thread_.Start()) {
      base::AutoLock hold(lock_);
      worker_runner_ = thread_.task_runner();
    }
    base::AutoLock hold(lock_);
    bool& on = send ? send_.on : recv_.on;
    int32_t& stored = send ? send_.rate : recv_.rate;
    if (on && stored == rate)
      return 0;
    on = true;
    stored = rate;
    (send ? send_.limiter : recv_.limiter)->SetMaxRate(ToBitsPerSecond(rate));
    for (const auto& entry : clients_) {
      const aio::BandwidthClient& client = entry.second;
      const auto& callback = send ? client.on_send_state : client.on_recv_state;
      if (client.task_runner && callback)
        client.task_runner->PostTask(location, base::BindOnce(callback, true));
    }
    return 0;
  }

  bool stop = false;
  {
    base::AutoLock hold(lock_);
    bool& on = send ? send_.on : recv_.on;
    if (!on)
      return 0;
    on = false;
    for (const auto& entry : clients_) {
      const aio::BandwidthClient& client = entry.second;
      const auto& callback = send ? client.on_send_state : client.on_recv_state;
      if (client.task_runner && callback)
        client.task_runner->PostTask(location, base::BindOnce(callback, false));
    }
    if (!send_.on && !recv_.on) {
      worker_runner_ = nullptr;
      send_.retry_pending = false;
      recv_.retry_pending = false;
      stop = true;
    }
  }
  // Outside the lock: a retry waiting for it can finish, so the join
  // cannot deadlock. Retries still waiting on the thread are discarded.
  if (stop && thread_.IsRunning())
    thread_.Stop();
  return 0;
}

void BandwidthControlManager::PushSendRecord(aio::BandwidthSendRecord record) {
  base::AutoLock hold(lock_);
  send_.queue.push_back(std::move(record));
  ProcessSendList();
}

void BandwidthControlManager::PushRecvRecord(aio::BandwidthRecvRecord record) {
  base::AutoLock hold(lock_);
  recv_.queue.push_back(std::move(record));
  ProcessRecvList();
}

std::vector<aio::BandwidthSendRecord> BandwidthControlManager::TakeSendList(
    uint8_t service_id) {
  base::AutoLock hold(lock_);
  return TakeOf<aio::BandwidthSendRecord>(&send_.queue, service_id);
}

std::vector<aio::BandwidthRecvRecord> BandwidthControlManager::TakeRecvList(
    uint8_t service_id) {
  base::AutoLock hold(lock_);
  return TakeOf<aio::BandwidthRecvRecord>(&recv_.queue, service_id);
}

void BandwidthControlManager::RemoveSessionRecords(uint8_t service_id,
                                                   uint32_t session_id,
                                                   uint32_t session_serial) {
  base::AutoLock hold(lock_);
  EraseIf(&send_.queue, [&](const aio::BandwidthSendRecord& r) {
    return OfSession(r, service_id, session_id, session_serial);
  });
  EraseIf(&recv_.queue, [&](const aio::BandwidthRecvRecord& r) {
    return OfSession(r, service_id, session_id, session_serial);
  });
}

// A record pushed while its direction is off (between a switch-off and the
// moment the service's state callback runs on its thread) stays queued: the
// service takes it back in order when that callback runs.
void BandwidthControlManager::ProcessSendList() {
  lock_.AssertAcquired();
  while (send_.on && !send_.queue.empty()) {
    aio::BandwidthSendRecord& head = send_.queue.front();
    if (!send_.limiter->TryUseRate(ByteCount(head))) {
      if (!send_.retry_pending && worker_runner_) {
        send_.retry_pending = true;
        PostRetry(base::Location("ProcessSendList", __FILE__, __LINE__),
                  base::BindOnce(&BandwidthControlManager::RetrySend,
                                 base::Unretained(this)));
      }
      return;
    }
    aio::BandwidthSendRecord record = std::move(head);
    send_.queue.pop_front();
    auto it = clients_.find(record.service_id);
    if (it == clients_.end() || !it->second.task_runner ||
        !it->second.on_send_record) {
      continue;
    }
    it->second.task_runner->PostTask(
        base::Location("ProcessSendList", __FILE__, __LINE__),
        base::BindOnce(it->second.on_send_record, record.session_id,
                       record.session_serial, std::move(record.buffer),
                       static_cast<uint16_t>(record.command), record.options));
  }
}

void BandwidthControlManager::ProcessRecvList() {
  lock_.AssertAcquired();
  while (recv_.on && !recv_.queue.empty()) {
    aio::BandwidthRecvRecord& head = recv_.queue.front();
    if (!recv_.limiter->TryUseRate(ByteCount(head))) {
      if (!recv_.retry_pending && worker_runner_) {
        recv_.retry_pending = true;
        PostRetry(base::Location("ProcessRecvList", __FILE__, __LINE__),
                  base::BindOnce(&BandwidthControlManager::RetryRecv,
                                 base::Unretained(this)));
      }
      return;
    }
    aio::BandwidthRecvRecord record = std::move(head);
    recv_.queue.pop_front();
    auto it = clients_.find(record.service_id);
    if (it == clients_.end() || !it->second.task_runner ||
        !it->second.on_recv_record) {
      continue;
    }
    it->second.task_runner->PostTask(
        base::Location("ProcessRecvList", __FILE__, __LINE__),
        base::BindOnce(it->second.on_recv_record, std::move(record.context)));
  }
}

void BandwidthControlManager::PostRetry(const base::Location& from_here,
                                        base::OnceClosure retry) {
  lock_.AssertAcquired();
  if (poster_)
    poster_.Run(worker_runner_, from_here, std::move(retry), kRetryDelay);
  else
    worker_runner_->PostDelayedTask(from_here, std::move(retry), kRetryDelay);
}

void BandwidthControlManager::RetrySend() {
  base::AutoLock hold(lock_);
  send_.retry_pending = false;
  if (send_.on)
    ProcessSendList();
}

void BandwidthControlManager::RetryRecv() {
  base::AutoLock hold(lock_);
  recv_.retry_pending = false;
  if (recv_.on)
    ProcessRecvList();
}

bool BandwidthControlManager::IsSendControlOn() {
  base::AutoLock hold(lock_);
  return send_.on;
}

bool BandwidthControlManager::IsRecvControlOn() {
  base::AutoLock hold(lock_);
  return recv_.on;
}

size_t BandwidthControlManager::QueuedSendCount() {
  base::AutoLock hold(lock_);
  return send_.queue.size();
}

size_t BandwidthControlManager::QueuedRecvCount() {
  base::AutoLock hold(lock_);
  return recv_.queue.size();
}

bool BandwidthControlManager::IsThreadRunning() {
  base::AutoLock hold(switch_lock_);
  return thread_.IsRunning();
}
