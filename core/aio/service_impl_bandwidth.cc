// Bandwidth control of a service: its own rate-limited stream send and
// receive queues, and its side of the engine-wide manager, which holds the
// stream traffic of every service in one queue per direction and hands it
// back here in arrival order.
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/logging.h"
#include "base/message_loop.h"
#include "core/aio/bandwidth/bandwidth_controller_manager.h"
#include "core/aio/operation_result.h"
#include "core/aio/service_impl.h"
#include "core/aio/session.h"
#include "net/net_errors.h"

namespace aio {
namespace {

bool OfSession(const Session* session, int32_t id, int32_t serial) {
  return static_cast<uint32_t>(id) == session->id() &&
         static_cast<uint32_t>(serial) == session->serial();
}

// Sets a flag for one call and restores what it was.
class ScopedFlag {
 public:
  ScopedFlag(bool* flag, bool value) : flag_(flag), saved_(*flag) {
    *flag_ = value;
  }
  ~ScopedFlag() { *flag_ = saved_; }

 private:
  bool* const flag_;
  const bool saved_;
};

// Hides a queue from the data path for one call, so that what is handed
// over goes straight through instead of re-entering the queue.
template <typename Queue>
class ScopedHiddenQueue {
 public:
  explicit ScopedHiddenQueue(std::unique_ptr<Queue>* slot)
      : slot_(slot), hidden_(std::move(*slot)) {}
  ~ScopedHiddenQueue() { *slot_ = std::move(hidden_); }

 private:
  std::unique_ptr<Queue>* const slot_;
  std::unique_ptr<Queue> hidden_;
};

}  // namespace

void ServiceImpl::SetSendBandwidthControl(bool enable, int32_t kbps) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const int32_t rate = NormalizeBandwidthRate(kbps);
  std::unique_ptr<SendBandwidthQueue>& queue = bandwidth_.send_queue;
  if (enable) {
    if (!queue)
      queue = std::make_unique<SendBandwidthQueue>(rate, clock_);
    else if (queue->rate != rate)
      queue->SetRate(rate);
    return;
  }
  if (!queue)
    return;
  // Everything queued goes now, in order, without limit.
  std::unique_ptr<SendBandwidthQueue> draining = std::move(queue);
  ScopedFlag not_held(&bandwidth_.sends_held, false);
  while (!draining->items.empty()) {
    BandwidthSendItem item = std::move(draining->items.front());
    draining->items.pop_front();
    if (!IsSessionUsable(item.session.get()))
      continue;
    item.session->RemoveQueuedSend(item.buffer->total_length());
    PackAndSend(item.session, false, std::move(item.buffer), item.command,
                item.options, nullptr, base::TimeDelta());
  }
}

void ServiceImpl::SetRecvBandwidthControl(bool enable, int32_t kbps) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const int32_t rate = NormalizeBandwidthRate(kbps);
  std::unique_ptr<RecvBandwidthQueue>& queue = bandwidth_.recv_queue;
  if (enable) {
    if (!queue)
      queue = std::make_unique<RecvBandwidthQueue>(rate, clock_);
    else if (queue->rate != rate)
      queue->SetRate(rate);
    return;
  }
  if (!queue)
    return;
  std::unique_ptr<RecvBandwidthQueue> draining = std::move(queue);
  ScopedFlag not_held(&bandwidth_.receives_held, false);
  while (!draining->items.empty()) {
    scoped_refptr<IoEContext> context = std::move(draining->items.front());
    draining->items.pop_front();
    ProcessStreamReceive(std::move(context));
  }
}

void ServiceImpl::RegBandwidthClient() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  BandwidthControlManager* manager = bandwidth_.manager();
  if (!manager || !task_runner_)
    return;
  base::WeakPtr<ServiceImpl> weak = weak_factory_.GetWeakPtr();
  BandwidthClient client;
  client.service_id = service_id_;
  client.task_runner = task_runner_;
  client.on_send_record =
      base::BindRepeating(&ServiceImpl::OnBandwidthSendRecord, weak);
  client.on_recv_record =
      base::BindRepeating(&ServiceImpl::OnBandwidthRecvRecord, weak);
  client.on_send_state =
      base::BindRepeating(&ServiceImpl::OnSendBandwidthState, weak);
  client.on_recv_state =
      base::BindRepeating(&ServiceImpl::OnRecvBandwidthState, weak);
  manager->RegClient(std::move(client));
}

void ServiceImpl::UnregBandwidthClient() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (BandwidthControlManager* manager = bandwidth_.manager())
    manager->UnregClient(service_id_);
}

void ServiceImpl::OnSendBandwidthState(bool hold) {
  if (bandwidth_.sends_held == hold)
    return;
  bandwidth_.sends_held = hold;
  if (hold)
    return;
  BandwidthControlManager* manager = bandwidth_.manager();
  if (!manager)
    return;
  for (BandwidthSendRecord& record : manager->TakeSendList(service_id_)) {
    scoped_refptr<Session> session =
        LookupSession(record.session_id, record.session_serial);
    if (!IsSessionUsable(session.get()))
      continue;
    session->RemoveQueuedSend(record.buffer->total_length());
    InternalSendStream(session, std::move(record.buffer),
                       static_cast<uint16_t>(record.command), record.options);
  }
}

void ServiceImpl::OnRecvBandwidthState(bool hold) {
  if (bandwidth_.receives_held == hold)
    return;
  bandwidth_.receives_held = hold;
  if (hold)
    return;
  BandwidthControlManager* manager = bandwidth_.manager();
  if (!manager)
    return;
  for (BandwidthRecvRecord& record : manager->TakeRecvList(service_id_))
    OnRecvFromStreamChannel(std::move(record.context));
}

void ServiceImpl::OnBandwidthSendRecord(uint32_t session_id,
                                        uint32_t serial,
                                        scoped_refptr<BufferData> buffer,
                                        uint16_t command,
                                        int32_t options) {
  scoped_refptr<Session> session = LookupSession(session_id, serial);
  if (!IsSessionUsable(session.get()))
    return;
  session->RemoveQueuedSend(buffer->total_length());
  ScopedFlag not_held(&bandwidth_.sends_held, false);
  InternalSendStream(session, std::move(buffer), command, options);
}

void ServiceImpl::OnBandwidthRecvRecord(scoped_refptr<IoEContext> context) {
  if (!context)
    return;
  scoped_refptr<Session> session =
      LookupSession(static_cast<uint32_t>(context->session_id),
                    static_cast<uint32_t>(context->session_serial));
  if (!IsSessionUsable(session.get()))
    return;
  ScopedFlag not_held(&bandwidth_.receives_held, false);
  OnRecvFromStreamChannel(std::move(context));
}

void ServiceImpl::SendDataForBandwidthController() {
  ScopedFlag not_held(&bandwidth_.sends_held, false);
  while (bandwidth_.send_queue && !bandwidth_.send_queue->items.empty()) {
    SendBandwidthQueue* queue = bandwidth_.send_queue.get();
    BandwidthSendItem& front = queue->items.front();
    if (!IsSessionUsable(front.session.get())) {
      queue->items.pop_front();
      continue;
    }
    if (!queue->limiter->TryUseRate(front.buffer->total_length())) {
      ScheduleBandwidthRetry(true);
      return;
    }
    BandwidthSendItem item = std::move(front);
    queue->items.pop_front();
    // It leaves the held queue whether the socket takes it or refuses it.
    item.session->RemoveQueuedSend(item.buffer->total_length());
    {
      ScopedHiddenQueue<SendBandwidthQueue> hidden(&bandwidth_.send_queue);
      InternalSendStream(item.session, std::move(item.buffer), item.command,
                         item.options);
    }
  }
}

void ServiceImpl::RecvDataForBandwidthController() {
  ScopedFlag not_held(&bandwidth_.receives_held, false);
  while (bandwidth_.recv_queue && !bandwidth_.recv_queue->items.empty()) {
    RecvBandwidthQueue* queue = bandwidth_.recv_queue.get();
    const scoped_refptr<IoEContext>& front = queue->items.front();
    const uint32_t bytes = front->buffer ? front->buffer->length() : 0;
    if (!queue->limiter->TryUseRate(bytes)) {
      ScheduleBandwidthRetry(false);
      return;
    }
    scoped_refptr<IoEContext> context = std::move(queue->items.front());
    queue->items.pop_front();
    ScopedHiddenQueue<RecvBandwidthQueue> hidden(&bandwidth_.recv_queue);
    ProcessStreamReceive(std::move(context));
  }
}

void ServiceImpl::ScheduleBandwidthRetry(bool send) {
  bool& pending =
      send ? bandwidth_.send_retry_pending : bandwidth_.recv_retry_pending;
  // One retry drains the whole queue; more would only wake the thread.
  if (pending || !task_runner_)
    return;
  pending = true;
  base::MessageLoop* loop = base::MessageLoop::current();
  const base::TimeDelta delay =
      loop && loop->type() == base::MessageLoop::TYPE_UI
          ? kBandwidthUiRetryDelay
          : kBandwidthRetryDelay;
  // On the service's clock, which also times the limiters: a refused head
  // waits for their time to pass, however that time passes.
  if (send) {
    clock_->PostDelayedTask(
        task_runner_,
        base::Location("SendDataForBandwidthController", __FILE__, __LINE__),
        base::BindOnce(&ServiceImpl::RetrySendBandwidthDrain,
                       weak_factory_.GetWeakPtr()),
        delay);
  } else {
    clock_->PostDelayedTask(
        task_runner_,
        base::Location("RecvDataForBandwidthController", __FILE__, __LINE__),
        base::BindOnce(&ServiceImpl::RetryRecvBandwidthDrain,
                       weak_factory_.GetWeakPtr()),
        delay);
  }
}

void ServiceImpl::RetrySendBandwidthDrain() {
  bandwidth_.send_retry_pending = false;
  if (bandwidth_.send_queue)
    SendDataForBandwidthController();
}

void ServiceImpl::RetryRecvBandwidthDrain() {
  bandwidth_.recv_retry_pending = false;
  if (bandwidth_.recv_queue)
    RecvDataForBandwidthController();
}

void ServiceImpl::DropBandwidthRecords(Session* session) {
  if (SendBandwidthQueue* queue = bandwidth_.send_queue.get()) {
    auto& items = queue->items;
    for (auto it = items.begin(); it != items.end();) {
      if (it->session.get() == session)
        it = items.erase(it);
      else
        ++it;
    }
  }
  if (RecvBandwidthQueue* queue = bandwidth_.recv_queue.get()) {
    auto& items = queue->items;
    for (auto it = items.begin(); it != items.end();) {
      if (OfSession(session, (*it)->session_id, (*it)->session_serial))
        it = items.erase(it);
      else
        ++it;
    }
  }
  if (bandwidth_.sends_held || bandwidth_.receives_held) {
    if (BandwidthControlManager* manager = bandwidth_.manager())
      manager->RemoveSessionRecords(service_id_, session->id(),
                                    session->serial());
  }
}

}  // namespace aio
