#include "core/aio/drive/faketcp/kcp/message_center.h"

#include <utility>

namespace aio {

IoEMessageCenter::IoEMessageCenter()
    : event_(base::WaitableEvent::ResetPolicy::AUTOMATIC,
             base::WaitableEvent::InitialState::NOT_SIGNALED) {}

IoEMessageCenter::~IoEMessageCenter() = default;

void IoEMessageCenter::Post(std::unique_ptr<IoECompletionItem> item) {
  if (!item)
    return;
  bool was_empty;
  {
    base::AutoLock lock(lock_);
    was_empty = queue_.empty();
    queue_.push_back(std::move(item));
  }
  if (was_empty)
    event_.Signal();
}

void IoEMessageCenter::TakeAll(
    std::deque<std::unique_ptr<IoECompletionItem>>* out) {
  base::AutoLock lock(lock_);
  while (!queue_.empty()) {
    out->push_back(std::move(queue_.front()));
    queue_.pop_front();
  }
}

void CompleteItem(IoEMessageCenter* centre,
                  std::unique_ptr<IoECompletionItem> item,
                  uint32_t socket_id,
                  int32_t result) {
  if (!item)
    return;
  item->socket = static_cast<int32_t>(socket_id);
  if (item->context)
    item->context->result = result;
  if (centre)
    centre->Post(std::move(item));
}

}  // namespace aio
