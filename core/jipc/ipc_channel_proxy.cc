#include "core/jipc/ipc_channel_proxy.h"

#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/thread_task_runner_handle.h"
#include "core/jipc/ipc_channel_factory.h"
#include "core/jipc/ipc_message.h"

namespace jipc {

// ChannelProxy::Context ------------------------------------------------------

ChannelProxy::Context::Context(
    ChannelListener* listener,
    scoped_refptr<base::SingleThreadTaskRunner> ipc_task_runner)
    : listener_task_runner_(base::ThreadTaskRunnerHandle::Get()),
      listener_(listener),
      ipc_task_runner_(std::move(ipc_task_runner)) {}

ChannelProxy::Context::~Context() = default;

void ChannelProxy::Context::MakeChannel(
    std::unique_ptr<ChannelFactory> factory) {
  channel_name_ = factory->Name();
  channel_ = factory->NewChannel(this);
}

bool ChannelProxy::Context::TryFilters(const Message& message) {
  if (!router_.TryFilters(message))
    return false;
  if (message.dispatch_error()) {
    listener_task_runner_->PostTask(
        FROM_HERE, base::BindOnce(&Context::NotifyBadMessage,
                                  scoped_refptr<Context>(this), message));
  }
  return true;
}

bool ChannelProxy::Context::OnMessageReceived(const Message& message) {
  if (!TryFilters(message))
    OnMessageReceivedNoFilter(message);
  return true;
}

bool ChannelProxy::Context::OnMessageReceivedNoFilter(const Message& message) {
  // The channel's message is a view into its read buffer: post a copy.
  listener_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&Context::OnDispatchMessage,
                                scoped_refptr<Context>(this), message));
  return true;
}

void ChannelProxy::Context::OnChannelConnected(int32_t /*peer_pid*/) {
  if (channel_)
    peer_pid_.store(channel_->PeerProcessId());
  InstallPendingFilters();
  listener_task_runner_->PostTask(
      FROM_HERE,
      base::BindOnce(&Context::NotifyConnected, scoped_refptr<Context>(this)));
}

void ChannelProxy::Context::OnChannelError() {
  for (const auto& filter : filters_)
    filter->OnChannelError();
  listener_task_runner_->PostTask(
      FROM_HERE,
      base::BindOnce(&Context::NotifyError, scoped_refptr<Context>(this)));
}

void ChannelProxy::Context::OnChannelStart() {
  AddRef();
  holds_start_reference_ = true;
  if (!channel_ || !channel_->Connect()) {
    OnChannelError();
    return;
  }
  for (const auto& filter : filters_)
    filter->OnAttached(channel_.get());
}

void ChannelProxy::Context::OnChannelShutdown() {
  if (!channel_)
    return;
  for (const auto& filter : filters_) {
    filter->OnChannelClosing();
    filter->OnDetached();
  }
  router_.Clear();
  filters_.clear();
  {
    base::AutoLock lock(pending_filters_lock_);
    pending_filters_.clear();
  }
  channel_.reset();
  if (holds_start_reference_) {
    holds_start_reference_ = false;
    Release();  // May destroy this context: nothing may follow.
  }
}

void ChannelProxy::Context::DropListener() {
  listener_ = nullptr;
}

void ChannelProxy::Context::OnSendRequest(std::unique_ptr<Message> message) {
  if (!channel_) {
    OnChannelShutdown();
    return;  // The message is deleted here.
  }
  if (!channel_->Send(message.release()))
    OnChannelError();
}

void ChannelProxy::Context::AddFilter(scoped_refptr<ChannelFilter> filter) {
  base::AutoLock lock(pending_filters_lock_);
  pending_filters_.push_back(std::move(filter));
  if (ipc_task_runner_) {
    ipc_task_runner_->PostTask(FROM_HERE,
                               base::BindOnce(&Context::InstallPendingFilters,
                                              scoped_refptr<Context>(this)));
  }
}

void ChannelProxy::Context::InstallPendingFilters() {
  // Not connected yet: OnChannelConnected installs them.
  if (peer_pid_.load() == 0 || !channel_)
    return;
  std::vector<scoped_refptr<ChannelFilter>> filters;
  {
    base::AutoLock lock(pending_filters_lock_);
    filters.swap(pending_filters_);
  }
  for (auto& filter : filters) {
    filters_.push_back(filter);
    router_.AddFilter(filter.get());
    filter->OnAttached(channel_.get());
    filter->OnChannelConnected(peer_pid_.load());
  }
}

void ChannelProxy::Context::OnRemoveFilterRequest(
    scoped_refptr<ChannelFilter> filter) {
  if (peer_pid_.load() == 0) {
    base::AutoLock lock(pending_filters_lock_);
    auto it =
        std::find(pending_filters_.begin(), pending_filters_.end(), filter);
    if (it != pending_filters_.end()) {
      filter->OnDetached();
      pending_filters_.erase(it);
    }
    return;
  }
  if (!channel_)
    return;
  router_.RemoveFilter(filter.get());
  auto it = std::find(filters_.begin(), filters_.end(), filter);
  if (it != filters_.end()) {
    filter->OnDetached();
    filters_.erase(it);
  }
}

void ChannelProxy::Context::OnDispatchMessage(const Message& message) {
  if (!listener_)
    return;
  NotifyConnected();
  // The connection notice may have run the listener's Close.
  if (!listener_)
    return;
  listener_->OnMessageReceived(message);
  if (listener_ && message.dispatch_error())
    listener_->OnBadMessageReceived(message);
}

void ChannelProxy::Context::NotifyConnected() {
  if (connected_notified_)
    return;
  connected_notified_ = true;
  if (listener_)
    listener_->OnChannelConnected(peer_pid_.load());
}

void ChannelProxy::Context::NotifyError() {
  if (listener_)
    listener_->OnChannelError();
}

void ChannelProxy::Context::NotifyBadMessage(const Message& message) {
  if (listener_)
    listener_->OnBadMessageReceived(message);
}

// ChannelProxy ---------------------------------------------------------------

// static
std::unique_ptr<ChannelProxy> ChannelProxy::Create(
    const ChannelAddress& address,
    int mode,
    ChannelListener* listener,
    scoped_refptr<base::SingleThreadTaskRunner> ipc_task_runner) {
  std::unique_ptr<ChannelProxy> proxy(
      new ChannelProxy(listener, std::move(ipc_task_runner)));
  proxy->Init(address, mode, true);
  return proxy;
}

// static
std::unique_ptr<ChannelProxy> ChannelProxy::Create(
    std::unique_ptr<ChannelFactory> factory,
    ChannelListener* listener,
    scoped_refptr<base::SingleThreadTaskRunner> ipc_task_runner) {
  std::unique_ptr<ChannelProxy> proxy(
      new ChannelProxy(listener, std::move(ipc_task_runner)));
  proxy->Init(std::move(factory), true);
  return proxy;
}

ChannelProxy::ChannelProxy(
    ChannelListener* listener,
    scoped_refptr<base::SingleThreadTaskRunner> ipc_task_runner)
    : context_(base::MakeRefCounted<Context>(listener,
                                             std::move(ipc_task_runner))) {}

ChannelProxy::~ChannelProxy() {
  Close();
}

void ChannelProxy::Init(const ChannelAddress& address,
                        int mode,
                        bool create_pipe_now) {
  Init(std::make_unique<PipeChannelFactory>(address, mode), create_pipe_now);
}

void ChannelProxy::Init(std::unique_ptr<ChannelFactory> factory,
                        bool create_pipe_now) {
  base::SingleThreadTaskRunner* io = context_->ipc_task_runner();
  if (create_pipe_now) {
    context_->MakeChannel(std::move(factory));
  } else if (io) {
    io->PostTask(FROM_HERE, base::BindOnce(&Context::MakeChannel, context_,
                                           std::move(factory)));
  }
  if (io) {
    io->PostTask(FROM_HERE, base::BindOnce(&Context::OnChannelStart, context_));
  }
}

bool ChannelProxy::Send(Message* message) {
  std::unique_ptr<Message> owned(message);
  base::SingleThreadTaskRunner* io = context_->ipc_task_runner();
  if (!io)
    return false;
  // A refused post (the IO thread is gone) deletes the message with it.
  io->PostTask(FROM_HERE, base::BindOnce(&Context::OnSendRequest, context_,
                                         std::move(owned)));
  return true;
}

void ChannelProxy::Close() {
  // Deliveries already posted to this thread are dropped from now on.
  context_->DropListener();
  base::SingleThreadTaskRunner* io = context_->ipc_task_runner();
  if (!io)
    return;
  if (!io->PostTask(FROM_HERE,
                    base::BindOnce(&Context::OnChannelShutdown, context_))) {
    // The IO thread is gone (its loop has closed the channel already), so
    // nothing else touches the channel: shut it down here.
    context_->OnChannelShutdown();
  }
}

void ChannelProxy::AddFilter(ChannelFilter* filter) {
  context_->AddFilter(scoped_refptr<ChannelFilter>(filter));
}

void ChannelProxy::RemoveFilter(ChannelFilter* filter) {
  base::SingleThreadTaskRunner* io = context_->ipc_task_runner();
  if (!io)
    return;
  io->PostTask(FROM_HERE,
               base::BindOnce(&Context::OnRemoveFilterRequest, context_,
                              scoped_refptr<ChannelFilter>(filter)));
}

void ChannelProxy::ClearIoTaskRunner() {
  context_->ClearIoTaskRunner();
}

}  // namespace jipc
