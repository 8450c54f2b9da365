// An event object of the event-select drive: a manual-reset event over an
// eventfd that a socket can be associated with, together with the set of
// network events (read, write, accept, connect, close) that the socket's
// readiness produced since the record was last taken.
//
// The object does not watch its socket by itself. While a wait of the
// object wait pool is armed on it, the pool polls the associated socket for
// the selected events, records what it finds here and sets the event; the
// drive then takes the record and resets the event in one step. A socket
// whose events are not waited for is not polled at all.
#ifndef CORE_AIO_DRIVE_NATIVE_NETWORK_EVENT_H_
#define CORE_AIO_DRIVE_NATIVE_NETWORK_EVENT_H_

#include <cstdint>

#include "base/lock.h"
#include "base/ref_counted.h"
#include "core/aio/io_context.h"

namespace aio {

// Network event bits of an association.
constexpr int32_t kFdRead = 1;
constexpr int32_t kFdWrite = 2;
constexpr int32_t kFdAccept = 8;
constexpr int32_t kFdConnect = 16;
constexpr int32_t kFdClose = 32;

// Indexes of the per-event error codes.
enum NetworkEventBit : int {
  kFdReadBit = 0,
  kFdWriteBit = 1,
  kFdOobBit = 2,
  kFdAcceptBit = 3,
  kFdConnectBit = 4,
  kFdCloseBit = 5,
  kFdMaxEvents = 10,
};

// What happened on a socket: the event bits and, per bit, the system error
// (errno) that came with it, 0 for none.
struct NetworkEvents {
  int32_t network_events = 0;
  int32_t error_code[kFdMaxEvents] = {};
};

class NetworkEvent : public base::RefCountedThreadSafe<NetworkEvent> {
 public:
  // A new, not signalled event; null when no eventfd could be made.
  static scoped_refptr<NetworkEvent> Create();

  NetworkEvent(const NetworkEvent&) = delete;
  NetworkEvent& operator=(const NetworkEvent&) = delete;

  // The eventfd, readable while the event is set.
  int fd() const { return fd_; }
  void Set();
  void Reset();
  bool IsSignaled() const;

  // Associates `socket` with the events of `mask` (0 ends the association)
  // and wakes the wait polling the object, so that the new events count at
  // once. Events recorded earlier stay in the record. A close is recorded
  // once per socket.
  void Select(SocketHandle socket, int32_t mask);
  // Takes the record and resets the event: 0, or the errno of a failed
  // reset (the record then stays).
  int Enumerate(NetworkEvents* events);

  // What a poll result of the associated socket meant.
  enum class PollOutcome {
    kRecorded,  // a selected network event: recorded, the event is set
    kNothing,   // nothing that was selected
    kStale,     // the association changed since the poll set was built
  };
  // For the wait pool. The socket and poll() events to watch for the
  // association, and the association's generation; false when there is
  // nothing to poll.
  bool GetPollInterest(int* fd, short* events, uint32_t* generation) const;
  // Records what poll() said of the socket of association `generation`.
  PollOutcome RecordPollResult(uint32_t generation, short revents);
  // The event that wakes the pool thread polling this object; null while
  // no wait is armed.
  void SetWakeup(scoped_refptr<NetworkEvent> wakeup);

 private:
  friend class base::RefCountedThreadSafe<NetworkEvent>;
  explicit NetworkEvent(int fd);
  ~NetworkEvent();

  const int fd_;
  mutable base::Lock lock_;
  SocketHandle socket_ = kInvalidSocket;
  int32_t mask_ = 0;
  uint32_t generation_ = 0;
  bool close_recorded_ = false;
  NetworkEvents record_;
  scoped_refptr<NetworkEvent> wakeup_;
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_NATIVE_NETWORK_EVENT_H_
