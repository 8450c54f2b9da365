// The event-select drive's record of one native socket: the event objects
// its network events are selected on, the watches armed on them and the
// I/O contexts waiting for readiness (one accept, or one read-side and one
// write-side context). Readiness goes to the drive's sink, which makes the
// actual socket call. Everything here runs on the drive thread.
#ifndef CORE_AIO_DRIVE_NATIVE_WSAEVENT_SOCKET_INFO_H_
#define CORE_AIO_DRIVE_NATIVE_WSAEVENT_SOCKET_INFO_H_

#include <cstdint>
#include <memory>

#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "core/aio/drive/native/network_event.h"
#include "core/aio/drive/native/object_watcher.h"
#include "core/aio/io_context.h"

namespace aio {

// Receives every readiness result of the socket records. `rearm` is false
// on entry; the sink sets it when the request still waits for readiness.
class NetworkEventSink {
 public:
  virtual void OnNetworkEvent(int result, IoEContext* context, bool* rearm) = 0;

 protected:
  virtual ~NetworkEventSink() = default;
};

class WSAEventSocketInfo : public ObjectWatcher::Delegate {
 public:
  WSAEventSocketInfo(NetworkEventSink* sink,
                     ObjectWaitPool* pool,
                     SocketHandle socket);
  WSAEventSocketInfo(const WSAEventSocketInfo&) = delete;
  WSAEventSocketInfo& operator=(const WSAEventSocketInfo&) = delete;
  // Drops the watches; the socket itself is closed only by Close.
  ~WSAEventSocketInfo() override;

  // An accepted or datagram socket: open at once, with its read/write
  // event. False when no event object could be made.
  bool OpenAtOnce();

  // Each returns ERR_IO_PENDING once the context waits for readiness, or a
  // net error.
  int RegisterAccept(scoped_refptr<IoEContext> context);
  int RegisterConnect(scoped_refptr<IoEContext> context);
  int RegisterRecv(scoped_refptr<IoEContext> context);
  int RegisterRecvFrom(scoped_refptr<IoEContext> context);
  int RegisterSend(scoped_refptr<IoEContext> context);
  int RegisterSendTo(scoped_refptr<IoEContext> context);

  // ObjectWatcher::Delegate:
  void OnObjectSignaled(NetworkEvent* event) override;

  // Shuts the sending side down, closes the socket and drops the watches
  // with their pending contexts (which complete no more).
  void Close();
  // After a failed registration: the watches and pending contexts go, the
  // record is no longer open, and the socket stays for its owner's close.
  void DropWatches();

  SocketHandle socket() const { return socket_; }
  bool is_open() const { return open_; }
  bool is_connecting() const { return connecting_; }

 private:
  struct AcceptWatch {
    explicit AcceptWatch(ObjectWaitPool* pool) : watcher(pool) {}
    ObjectWatcher watcher;
    scoped_refptr<NetworkEvent> event_;
    scoped_refptr<IoEContext> accept_context_;
  };
  struct ReadWriteWatch {
    explicit ReadWriteWatch(ObjectWaitPool* pool) : watcher(pool) {}
    ObjectWatcher watcher;
    scoped_refptr<NetworkEvent> event_;
    scoped_refptr<IoEContext> read_context_;
    scoped_refptr<IoEContext> write_context_;
  };

  // A new read/write part with its own event; false without an event.
  bool MakeReadWriteWatch();
  // Files a receive (`read`) or send and selects the events both pending
  // directions need.
  int RegisterReadWrite(scoped_refptr<IoEContext> context, bool read);
  // The events the pending contexts of `watch` need.
  static int32_t MaskFor(const ReadWriteWatch& watch);
  bool Arm(ObjectWatcher* watcher, const scoped_refptr<NetworkEvent>& event);
  void OnAcceptSignaled();
  void OnReadWriteSignaled();
  // Hands `result` with the context in `slot` to the sink and empties the
  // slot unless the sink asks to wait again.
  void Deliver(int result, scoped_refptr<IoEContext>* slot);

  NetworkEventSink* const sink_;
  ObjectWaitPool* const pool_;
  SocketHandle socket_;
  bool connecting_ = false;
  bool open_ = false;
  std::unique_ptr<AcceptWatch> accept_;
  std::unique_ptr<ReadWriteWatch> read_write_;
  // The drive thread, bound at the first checked call.
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_NATIVE_WSAEVENT_SOCKET_INFO_H_
