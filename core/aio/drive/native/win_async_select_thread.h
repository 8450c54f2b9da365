// The process-wide connect watcher, thread "WinAsyncSelect Thread": the
// completion-port drive starts no connects of its own; a stream socket of
// that drive hands its fresh non-blocking handle here, the thread connects
// it, waits until the handle becomes writable (or fails) and posts the
// outcome as a kOperConnect context into the drive's completion port, where
// the drive thread binds the handle and raises OnConnect.
//
// Several engines may live in one process: every completion-port drive holds
// the thread while it runs (Acquire/Release); the first holder starts it and
// the last one stops it, dropping connects still in flight without outcome.
#ifndef CORE_AIO_DRIVE_NATIVE_WIN_ASYNC_SELECT_THREAD_H_
#define CORE_AIO_DRIVE_NATIVE_WIN_ASYNC_SELECT_THREAD_H_

#include <cstdint>
#include <list>
#include <memory>

#include "base/message_loop.h"
#include "base/thread.h"
#include "core/aio/io_context.h"
#include "net/ip_endpoint.h"

namespace aio {

class CompletionPort;

class WinAsyncSelectThread : public base::Thread {
 public:
  // The running thread, or null when no completion-port drive holds it.
  static WinAsyncSelectThread* Get();
  // Holders: the completion-port drives, from Start to Terminate.
  static void Acquire();
  static void Release();

  // Any thread; returns at once. The outcome (a kOperConnect context with
  // `result` = the mapped connect result, `socket` = `socket`) goes into
  // `port`. `port` is the drive's GetCompletionPort() value.
  void AsyncConnect(SocketHandle socket,
                    uint8_t service_id,
                    int session_id,
                    int session_serial,
                    intptr_t port,
                    const net::IPEndPoint& endpoint);
  // Any thread: forgets the oldest pending connect of `socket`; no outcome
  // is posted and the handle is not closed.
  void CancelConnect(SocketHandle socket);
  // Any thread but this one: forgets every connect bound for `port` and
  // returns when none can reach it any more (a drive stopping its port).
  void CancelConnectsForPort(intptr_t port);

  // Connects waiting for their outcome; this thread only (tests use it via
  // a posted task).
  size_t PendingCountForTesting() const { return pending_.size(); }

 private:
  class PendingConnect;

  WinAsyncSelectThread();
  ~WinAsyncSelectThread() override;

  // base::Thread:
  void CleanUp() override;

  void DoConnect(SocketHandle socket,
                 uint8_t service_id,
                 int session_id,
                 int session_serial,
                 intptr_t port,
                 net::IPEndPoint endpoint);
  void DoCancelConnect(SocketHandle socket);
  void DoCancelConnectsForPort(intptr_t port);
  // The watcher of `record` saw the handle writable (or failed).
  void OnConnectSignaled(PendingConnect* record);
  static void PostOutcome(const PendingConnect& record, int result);

  std::list<std::unique_ptr<PendingConnect>> pending_;
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_NATIVE_WIN_ASYNC_SELECT_THREAD_H_
