#include "core/jipc_wrapper/jipc_wrapper.h"

#include <mutex>

#include "base/bind.h"
#include "base/lazy_instance.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/message_loop.h"
#include "base/thread_task_runner_handle.h"

namespace jipc {

struct IOThreadHolder {
  IOThreadHolder() : thread(new JipcWrapper::IOThread()) {
    CHECK(thread->StartWithOptions(
        base::Thread::Options(base::MessageLoop::TYPE_IO, 0)));
  }
  ~IOThreadHolder() { thread->Stop(); }

  std::unique_ptr<JipcWrapper::IOThread> thread;
};

namespace {

base::LazyInstance<IOThreadHolder>::DestructorAtExit g_io_thread =
    LAZY_INSTANCE_INITIALIZER;

}  // namespace

// JipcWrapper::IOThread ------------------------------------------------------

JipcWrapper::IOThread::IOThread() : base::Thread("IPCIOThread") {}

JipcWrapper::IOThread::~IOThread() {
  Stop();
}

// static
JipcWrapper::IOThread* JipcWrapper::IOThread::Get() {
  return g_io_thread.Get().thread.get();
}

// JipcWrapper ----------------------------------------------------------------

JipcWrapper::JipcWrapper() = default;

JipcWrapper::~JipcWrapper() {
  // A pending reconnect must find nothing to do.
  weak_factory_.InvalidateWeakPtrs();
  channel_.reset();
}

bool JipcWrapper::Init(const ChannelAddress& address,
                       int mode,
                       bool reconnect) {
  if (!base::ThreadTaskRunnerHandle::IsSet())
    return false;
  if (channel_)
    return false;
  mode_ = mode;
  address_ = address;
  reconnect_ = reconnect;
  scoped_refptr<base::SingleThreadTaskRunner> io_task_runner =
      IOThread::Get()->task_runner();
  channel_ = ChannelProxy::Create(address_, mode_, this, io_task_runner);
  return channel_ != nullptr;
}

void JipcWrapper::OnChannelConnected(int32_t /*peer_pid*/) {
  if (connected_)
    return;
  connected_ = true;
  OnConnectResult(0);
}

void JipcWrapper::OnChannelError() {
  connected_ = false;
  const int32_t peer_pid = channel_ ? channel_->context()->peer_pid() : 0;
  channel_.reset();
  if (reconnect_) {
    base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
        FROM_HERE,
        base::BindOnce(&JipcWrapper::Reconnect, weak_factory_.GetWeakPtr()),
        reconnect_delay_);
  }
  if (peer_pid > 0)
    OnConnectionLost();
  else if (!reconnect_)
    OnConnectResult(-1);
}

void JipcWrapper::Reconnect() {
  if (connected_)
    return;
  channel_.reset();
  Init(address_, mode_, reconnect_);
}

}  // namespace jipc
