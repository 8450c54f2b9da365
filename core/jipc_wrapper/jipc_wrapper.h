// JipcWrapper: the base of an owner that keeps one channel to another
// process open. The channel's I/O runs on the process-wide "IPCIOThread";
// its events come back to the thread that opened it, where the wrapper
// turns them into two hooks (connect result, connection lost) and, when
// asked to, reopens a failed channel every 4 seconds (reconnect_delay())
// until it connects.
// The subclass handles messages and sends through channel().
#ifndef CORE_JIPC_WRAPPER_JIPC_WRAPPER_H_
#define CORE_JIPC_WRAPPER_JIPC_WRAPPER_H_

#include <stdint.h>

#include <memory>

#include "base/single_thread_task_runner.h"
#include "base/thread.h"
#include "base/time.h"
#include "base/weak_ptr.h"
#include "core/jipc/ipc_channel.h"
#include "core/jipc/ipc_channel_proxy.h"
#include "core/jipc/ipc_listener.h"

namespace jipc {

class JipcWrapper : public ChannelListener {
 public:
  // The one IO thread of every wrapper in the process: "IPCIOThread" with
  // an IO message loop. Made and started on first use; stopped when the
  // process's AtExitManager runs (without one it lives until exit).
  class IOThread : public base::Thread {
   public:
    static IOThread* Get();
    ~IOThread() override;

   protected:
   private:
    friend struct IOThreadHolder;
    IOThread();
  };

  static constexpr int kReconnectDelaySeconds = 4;

  JipcWrapper();
  JipcWrapper(const JipcWrapper&) = delete;
  JipcWrapper& operator=(const JipcWrapper&) = delete;
  ~JipcWrapper() override;

  // Opens the channel. False when the calling thread has no task runner,
  // when a channel is open already, or when no channel results.
  bool Init(const ChannelAddress& address, int mode, bool reconnect);

  ChannelProxy* channel() const { return channel_.get(); }
  bool connected() const { return connected_; }

  // How long a failed channel waits before it is reopened.
  base::TimeDelta reconnect_delay() const { return reconnect_delay_; }
  // Tests shorten the wait so that a reconnect happens in a fraction of a
  // second; the behaviour around it stays the same.
  void set_reconnect_delay_for_testing(base::TimeDelta delay) {
    reconnect_delay_ = delay;
  }

  // ChannelListener:
  void OnChannelConnected(int32_t peer_pid) override;
  void OnChannelError() override;

 protected:
  // 0: connected; -1: the channel failed before it ever connected and
  // will not be reopened.
  virtual void OnConnectResult(int /*status*/) {}
  // A channel that had connected failed.
  virtual void OnConnectionLost() {}

 private:
  void Reconnect();

  bool connected_ = false;
  bool reconnect_ = true;
  int mode_ = kModeClient;
  base::TimeDelta reconnect_delay_ =
      base::TimeDelta::FromSeconds(kReconnectDelaySeconds);
  ChannelAddress address_;
  std::unique_ptr<ChannelProxy> channel_;
  base::WeakPtrFactory<JipcWrapper> weak_factory_{this};
};

}  // namespace jipc

#endif  // CORE_JIPC_WRAPPER_JIPC_WRAPPER_H_
