// ChannelProxy: a channel for an owner on one thread (the listener thread)
// whose I/O runs on another (the IO thread, with an IO message loop).
//
// The proxy makes the channel, starts it on the IO thread and forwards
// Send there. What the channel reports comes back to the listener thread:
// the connection (once, before any message), messages, errors. On the IO
// thread, messages are first offered to filters; what no filter takes is
// posted to the listener. Close (or destruction) stops all deliveries to
// the listener at once and shuts the channel down on the IO thread.
#ifndef CORE_JIPC_IPC_CHANNEL_PROXY_H_
#define CORE_JIPC_IPC_CHANNEL_PROXY_H_

#include <stdint.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "base/lock.h"
#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "core/jipc/ipc_channel.h"
#include "core/jipc/ipc_channel_filter.h"
#include "core/jipc/ipc_filter_router.h"
#include "core/jipc/ipc_listener.h"
#include "core/jipc/ipc_sender.h"

namespace jipc {

class ChannelFactory;

class ChannelProxy : public MessageSender {
 public:
  // The half that lives on both threads, shared by counted references
  // between the proxy and every task posted for it.
  class Context : public base::RefCountedThreadSafe<Context>,
                  public ChannelListener {
   public:
    Context(ChannelListener* listener,
            scoped_refptr<base::SingleThreadTaskRunner> ipc_task_runner);

    // The peer's process id once connected, else 0. Any thread.
    int32_t peer_pid() const { return peer_pid_.load(); }
    const std::string& channel_name() const { return channel_name_; }
    base::SingleThreadTaskRunner* ipc_task_runner() const {
      return ipc_task_runner_.get();
    }
    base::SingleThreadTaskRunner* listener_task_runner() const {
      return listener_task_runner_.get();
    }

   protected:
    friend class base::RefCountedThreadSafe<Context>;
    friend class ChannelProxy;
    ~Context() override;

    // ChannelListener, called by the channel on the IO thread:
    bool OnMessageReceived(const Message& message) override;
    void OnChannelConnected(int32_t peer_pid) override;
    void OnChannelError() override;

    virtual void OnChannelStart();
    virtual void OnChannelShutdown();
    // Listener thread: nothing more reaches the listener.
    virtual void DropListener();

   private:
    void MakeChannel(std::unique_ptr<ChannelFactory> factory);
    void ClearIoTaskRunner() { ipc_task_runner_ = nullptr; }

    // IO thread.
    bool TryFilters(const Message& message);
    bool OnMessageReceivedNoFilter(const Message& message);
    void OnSendRequest(std::unique_ptr<Message> message);
    void InstallPendingFilters();
    void OnRemoveFilterRequest(scoped_refptr<ChannelFilter> filter);
    void AddFilter(scoped_refptr<ChannelFilter> filter);

    // Listener thread.
    void OnDispatchMessage(const Message& message);
    void NotifyConnected();
    void NotifyError();
    void NotifyBadMessage(const Message& message);

    scoped_refptr<base::SingleThreadTaskRunner> listener_task_runner_;
    ChannelListener* listener_;
    std::vector<scoped_refptr<ChannelFilter>> filters_;
    scoped_refptr<base::SingleThreadTaskRunner> ipc_task_runner_;
    std::unique_ptr<Channel> channel_;
    std::string channel_name_;
    bool connected_notified_ = false;
    // OnChannelStart holds a reference until OnChannelShutdown.
    bool holds_start_reference_ = false;
    FilterRouter router_;
    std::vector<scoped_refptr<ChannelFilter>> pending_filters_;
    base::Lock pending_filters_lock_;
    std::atomic<int32_t> peer_pid_{0};
  };

  // A proxy whose listener thread is the calling thread; the channel is
  // made at once (so a server's pipe exists on return) and started on the
  // IO thread.
  static std::unique_ptr<ChannelProxy> Create(
      const ChannelAddress& address,
      int mode,
      ChannelListener* listener,
      scoped_refptr<base::SingleThreadTaskRunner> ipc_task_runner);
  static std::unique_ptr<ChannelProxy> Create(
      std::unique_ptr<ChannelFactory> factory,
      ChannelListener* listener,
      scoped_refptr<base::SingleThreadTaskRunner> ipc_task_runner);

  ChannelProxy(const ChannelProxy&) = delete;
  ChannelProxy& operator=(const ChannelProxy&) = delete;
  ~ChannelProxy() override;

  void Init(const ChannelAddress& address, int mode, bool create_pipe_now);
  void Init(std::unique_ptr<ChannelFactory> factory, bool create_pipe_now);

  // Any thread; takes ownership; always true (a refused message shows up
  // as OnChannelError).
  bool Send(Message* message) override;
  void Close();
  void AddFilter(ChannelFilter* filter);
  void RemoveFilter(ChannelFilter* filter);
  // Afterwards Close posts nothing, and Send, AddFilter and RemoveFilter
  // must not be called.
  void ClearIoTaskRunner();

  Context* context() const { return context_.get(); }

 protected:
  ChannelProxy(ChannelListener* listener,
               scoped_refptr<base::SingleThreadTaskRunner> ipc_task_runner);

 private:
  const scoped_refptr<Context> context_;
};

}  // namespace jipc

#endif  // CORE_JIPC_IPC_CHANNEL_PROXY_H_
