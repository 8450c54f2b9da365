#include "core/aio/status/network_status_manager.h"

#include <memory>

#include "base/bind.h"
#include "base/lock.h"
#include "base/logging.h"
#include "base/message_loop.h"
#include "base/thread_task_runner_handle.h"
#include "core/aio/shared_data.h"
#include "core/jbase/waitable_task_runner_event.h"

namespace {

using Notifier = net::NetworkChangeNotifier;

// The process's notifier, shared by the engines' managers.
base::Lock& NotifierLock() {
  static base::Lock* lock = new base::Lock();
  return *lock;
}
int g_notifier_shares = 0;
Notifier* g_owned_notifier = nullptr;

// Answers whether a notifier exists once the share is taken.
bool AcquireNotifier() {
  base::AutoLock hold(NotifierLock());
  if (g_notifier_shares++ == 0 && !Notifier::HasNetworkChangeNotifier())
    g_owned_notifier = Notifier::Create();
  return Notifier::HasNetworkChangeNotifier();
}

void ReleaseNotifier() {
  base::AutoLock hold(NotifierLock());
  CHECK_GT(g_notifier_shares, 0);
  if (--g_notifier_shares == 0) {
    // Deleted under the lock so that a new first share cannot make a second
    // notifier while this one still exists.
    delete g_owned_notifier;
    g_owned_notifier = nullptr;
  }
}

}  // namespace

NetWorkStatusManager::NetWorkStatusManager(IoESharedData* shared_data)
    : shared_data_(shared_data) {
  RunOnLoopThread(true);
  if (has_notifier_ &&
      Notifier::GetConnectionType() == Notifier::CONNECTION_NONE) {
    offline_at_start_ = true;
  }
}

NetWorkStatusManager::~NetWorkStatusManager() {
  if (holds_share_)
    RunOnLoopThread(false);
}

void NetWorkStatusManager::RunOnLoopThread(bool acquire) {
  auto work = [](NetWorkStatusManager* self, bool acquire) {
    if (acquire) {
      self->has_notifier_ = AcquireNotifier();
      self->holds_share_ = true;
    } else {
      ReleaseNotifier();
      self->holds_share_ = false;
      self->has_notifier_ = false;
    }
  };
  if (base::MessageLoop::current()) {
    work(this, acquire);
    return;
  }
  scoped_refptr<base::SingleThreadTaskRunner> runner =
      shared_data_ ? shared_data_->GetTaskRunner() : nullptr;
  const char* from = acquire ? "NetWorkStatusManager" : "~NetWorkStatusManager";
  if (runner &&
      runner->PostTask(base::Location(from, __FILE__, __LINE__),
                       base::BindOnce(work, base::Unretained(this), acquire))) {
    base::WaitableTaskRunnerEvent(runner.get()).Wait();
    return;
  }
  // Nowhere to run it: without a notifier there is nothing to make, and a
  // share still held must not outlive the manager.
  if (!acquire)
    work(this, false);
}

bool NetWorkStatusManager::MonitoringOn() const {
  return shared_data_ && shared_data_->GetOptions().network_status != 0;
}

bool NetWorkStatusManager::Gate() const {
  return has_notifier_ && MonitoringOn() &&
         base::ThreadTaskRunnerHandle::IsSet();
}

void NetWorkStatusManager::AddDNSObserver(Notifier::DNSObserver* observer) {
  if (Gate())
    Notifier::AddDNSObserver(observer);
}

void NetWorkStatusManager::AddIPAddressObserver(
    Notifier::IPAddressObserver* observer) {
  if (Gate())
    Notifier::AddIPAddressObserver(observer);
}

void NetWorkStatusManager::AddConnectionTypeObserver(
    Notifier::ConnectionTypeObserver* observer) {
  if (Gate())
    Notifier::AddConnectionTypeObserver(observer);
}

void NetWorkStatusManager::AddObserver(
    Notifier::NetworkChangeObserver* observer) {
  if (Gate())
    Notifier::AddNetworkChangeObserver(observer);
}

void NetWorkStatusManager::RemoveDNSObserver(Notifier::DNSObserver* observer) {
  if (Gate())
    Notifier::RemoveDNSObserver(observer);
}

void NetWorkStatusManager::RemoveIPAddressObserver(
    Notifier::IPAddressObserver* observer) {
  if (Gate())
    Notifier::RemoveIPAddressObserver(observer);
}

void NetWorkStatusManager::RemoveConnectionTypeObserver(
    Notifier::ConnectionTypeObserver* observer) {
  if (Gate())
    Notifier::RemoveConnectionTypeObserver(observer);
}

void NetWorkStatusManager::RemoveObserver(
    Notifier::NetworkChangeObserver* observer) {
  if (Gate())
    Notifier::RemoveNetworkChangeObserver(observer);
}

bool NetWorkStatusManager::IsOffline() const {
  return has_notifier_ && MonitoringOn() && !offline_at_start_ &&
         Notifier::GetConnectionType() == Notifier::CONNECTION_NONE;
}

int NetWorkStatusManager::GetConnectionType() const {
  return Notifier::GetConnectionType();
}

bool NetWorkStatusManager::IsConnectionCellular(int type) const {
  return type >= Notifier::CONNECTION_2G && type <= Notifier::CONNECTION_4G;
}
