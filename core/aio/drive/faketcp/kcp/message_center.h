// Where reliable-UDP sockets report completed requests: the drive's
// completion sink. A socket makes one completion item per finished request
// (the request's I/O context with its result set) and hands it over; the
// drive's thread takes the queued items and completes them towards the
// services. Sockets hold a counted reference; references are compared by
// identity.
#ifndef CORE_AIO_DRIVE_FAKETCP_KCP_MESSAGE_CENTER_H_
#define CORE_AIO_DRIVE_FAKETCP_KCP_MESSAGE_CENTER_H_

#include <cstdint>
#include <deque>
#include <memory>

#include "base/lock.h"
#include "base/ref_counted.h"
#include "base/waitable_event.h"
#include "core/aio/io_context.h"

namespace aio {

struct IoECompletionItem {
  IoECompletionItem() = default;
  IoECompletionItem(int32_t socket_id,
                    uint32_t byte_count,
                    scoped_refptr<IoEContext> io_context)
      : socket(socket_id), bytes(byte_count), context(std::move(io_context)) {}

  int32_t socket = -1;
  uint32_t bytes = 0;
  scoped_refptr<IoEContext> context;
  // Monotonic milliseconds when a send was queued; 0 otherwise.
  int64_t queued_time = 0;
};

class IoEMessageCenter : public base::RefCountedThreadSafe<IoEMessageCenter> {
 public:
  IoEMessageCenter();
  IoEMessageCenter(const IoEMessageCenter&) = delete;
  IoEMessageCenter& operator=(const IoEMessageCenter&) = delete;

  // Takes the item; signals the event when the queue was empty. Any thread;
  // never calls back into the caller.
  void Post(std::unique_ptr<IoECompletionItem> item);
  // Moves every queued item to `out` (appended), oldest first.
  void TakeAll(std::deque<std::unique_ptr<IoECompletionItem>>* out);
  // Signalled when the first item arrives in an empty queue.
  base::WaitableEvent* event() { return &event_; }

 protected:
  friend class base::RefCountedThreadSafe<IoEMessageCenter>;
  virtual ~IoEMessageCenter();

 private:
  base::Lock lock_;
  std::deque<std::unique_ptr<IoECompletionItem>> queue_;
  base::WaitableEvent event_;
};

// Sets the item's socket id and its context's result, then posts it to
// `centre`; without a centre the item is dropped (its result still set).
void CompleteItem(IoEMessageCenter* centre,
                  std::unique_ptr<IoECompletionItem> item,
                  uint32_t socket_id,
                  int32_t result);

}  // namespace aio

#endif  // CORE_AIO_DRIVE_FAKETCP_KCP_MESSAGE_CENTER_H_
