#include "core/aio/drive/faketcp/multiplexer_factory.h"

#include <sys/socket.h>

#include <atomic>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "core/aio/aio_callback.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/drive/faketcp/multiplexer_async.h"
#include "core/aio/drive/faketcp/multiplexer_block.h"
#include "core/aio/shared_data.h"
#include "core/jbase/waitable_task_runner_event.h"

namespace aio {

namespace {

std::atomic<MultiplexerFactory*> g_instance{nullptr};

// The drives the factory registers with, in this order.
constexpr int kRegisteredDrives[] = {kDriveProxy, kDriveNative, kDriveSelect,
                                     kDriveIpc};

net::IPEndPoint AnyEndPoint(int family) {
  return net::IPEndPoint(family == AF_INET ? net::IPAddress::IPv4AllZeros()
                                           : net::IPAddress::IPv6AllZeros(),
                         0);
}

}  // namespace

MultiplexerFactory::FactoryThread::FactoryThread(MultiplexerFactory* owner)
    : base::Thread("MultiplexerFactory"), owner_(owner) {}

MultiplexerFactory::FactoryThread::~FactoryThread() {
  Stop();
}

void MultiplexerFactory::FactoryThread::Init() {
  owner_->StartUp();
}

void MultiplexerFactory::FactoryThread::CleanUp() {
  owner_->CleanUp();
}

MultiplexerFactory::MultiplexerFactory(KcpUnitedSink* kcp_united,
                                       SharedUdpUnitedSink* shared_udp_united,
                                       IoESharedData* shared_data)
    : kcp_united_(kcp_united),
      shared_udp_united_(shared_udp_united),
      shared_data_(shared_data),
      thread_(this) {
  g_instance.store(this);
}

MultiplexerFactory::~MultiplexerFactory() {
  TerminateAll();
  MultiplexerFactory* self = this;
  g_instance.compare_exchange_strong(self, nullptr);
}

// static
MultiplexerFactory* MultiplexerFactory::GetInstance() {
  return g_instance.load();
}

bool MultiplexerFactory::Start() {
  if (!thread_.Start())
    return false;
  // The thread registers with the drives in its start-up. Wait for it, so
  // that no multiplexer's connect or first receive can reach a drive
  // before this factory is its client there (the event would be dropped
  // and the multiplexer never receive).
  if (scoped_refptr<base::SingleThreadTaskRunner> runner =
          thread_.task_runner()) {
    base::WaitableTaskRunnerEvent(runner.get()).Wait();
  }
  return true;
}

void MultiplexerFactory::TerminateAll() {
  thread_.Stop();
  // Terminating waits for each multiplexer's thread, whose receivers may
  // ask this factory for multiplexers: take the table out under the lock
  // and terminate without it.
  std::unordered_map<int32_t, scoped_refptr<Multiplexer>> table;
  {
    base::AutoLock hold(lock_);
    table.swap(table_);
  }
  for (auto& entry : table)
    entry.second->Terminate();
}

scoped_refptr<base::SingleThreadTaskRunner> MultiplexerFactory::task_runner()
    const {
  return thread_.IsRunning() ? thread_.task_runner() : nullptr;
}

void MultiplexerFactory::ForceAsyncForTesting(bool on) {
  base::AutoLock hold(lock_);
  force_async_ = on;
}

scoped_refptr<Multiplexer> MultiplexerFactory::CreateMultiplexer(
    const net::IPEndPoint& local,
    uint32_t flags,
    bool listen) {
  lock_.AssertAcquired();
  const int32_t id = ++id_counter_;
  bool async;
  if (force_async_ || (flags & kMultiplexerIpc))
    async = true;
  else if (flags & kMultiplexerDirect)
    async = false;
  else
    async = shared_data_ != nullptr && shared_data_->IsProxyConfigured();
  scoped_refptr<Multiplexer> multiplexer;
  if (async) {
    multiplexer = base::MakeRefCounted<MultiplexerAsync>(this, shared_data_, id,
                                                         local, flags, listen);
  } else {
    const bool network_status =
        shared_data_ != nullptr && shared_data_->GetOptions().network_status;
    multiplexer = base::MakeRefCounted<MultiplexerBlock>(
        this, id, local, flags, listen, network_status);
  }
  if (!multiplexer->Initializ()) {
    LOG(WARNING) << "MultiplexerFactory could not open multiplexer " << id
                 << " on " << local.ToString();
    return nullptr;
  }
  return multiplexer;
}

scoped_refptr<Multiplexer> MultiplexerFactory::FindOrCreate(
    const net::IPEndPoint& wanted,
    uint32_t flags,
    bool listen,
    Receiver receiver) {
  base::AutoLock hold(lock_);
  auto link = [&](Multiplexer* multiplexer) {
    return receiver == Receiver::kKcp
               ? multiplexer->InitKcpUnited(kcp_united_)
               : multiplexer->InitSharedUdpUnited(shared_udp_united_);
  };
  for (auto& entry : table_) {
    Multiplexer* multiplexer = entry.second.get();
    if (multiplexer->IsLocalEndPoint(wanted) &&
        multiplexer->GetFlags() == flags) {
      return link(multiplexer) ? entry.second : nullptr;
    }
  }
  scoped_refptr<Multiplexer> created = CreateMultiplexer(wanted, flags, listen);
  if (!created)
    return nullptr;
  if (!link(created.get())) {
    created->Terminate();
    return nullptr;
  }
  table_[created->GetId()] = created;
  return created;
}

scoped_refptr<Multiplexer> MultiplexerFactory::GetKcpMultiplexer(
    int family,
    uint32_t flags) {
  if (kcp_united_ == nullptr)
    return nullptr;
  return FindOrCreate(AnyEndPoint(family), flags, false, Receiver::kKcp);
}

scoped_refptr<Multiplexer> MultiplexerFactory::GetListenMultiplexer(
    const net::IPEndPoint& endpoint,
    uint32_t flags) {
  if (kcp_united_ == nullptr)
    return nullptr;
  return FindOrCreate(endpoint, flags, true, Receiver::kKcp);
}

scoped_refptr<Multiplexer> MultiplexerFactory::GetSharedUdpMultiplexer(
    int family,
    uint32_t flags) {
  if (shared_udp_united_ == nullptr)
    return nullptr;
  return FindOrCreate(AnyEndPoint(family), flags, false, Receiver::kSharedUdp);
}

size_t MultiplexerFactory::GetMultiplexerCount() {
  base::AutoLock hold(lock_);
  return table_.size();
}

scoped_refptr<Multiplexer> MultiplexerFactory::FindMultiplexerForTesting(
    int32_t id) {
  return Lookup(id);
}

scoped_refptr<Multiplexer> MultiplexerFactory::Lookup(int32_t id) {
  base::AutoLock hold(lock_);
  auto it = table_.find(id);
  return it == table_.end() ? nullptr : it->second;
}

void MultiplexerFactory::StartUp() {
  IoEDriveClient record;
  record.client_id = kMultiplexerServiceId;
  base::WeakPtr<MultiplexerFactory> weak = weak_factory_.GetWeakPtr();
  record.OnError = base::BindRepeating(&MultiplexerFactory::OnDriveError, weak);
  record.OnConnect =
      base::BindRepeating(&MultiplexerFactory::OnDriveConnect, weak);
  record.OnRecvFromDatagramChannel =
      base::BindRepeating(&MultiplexerFactory::OnDriveRecvFrom, weak);
  record.OnSendFromDatagramChannel =
      base::BindRepeating(&MultiplexerFactory::OnDriveSendTo, weak);
  proxy_ = base::MakeRefCounted<AioCallback>(record, thread_.task_runner());
  if (shared_data_ == nullptr)
    return;
  for (int slot : kRegisteredDrives) {
    if (IoEDrive* drive = shared_data_->GetDrive(slot))
      drive->RegClient(proxy_->MakeClient());
  }
}

void MultiplexerFactory::CleanUp() {
  if (shared_data_ != nullptr) {
    for (int slot : kRegisteredDrives) {
      if (IoEDrive* drive = shared_data_->GetDrive(slot))
        drive->UnregClient(kMultiplexerServiceId);
    }
  }
  proxy_ = nullptr;
  weak_factory_.InvalidateWeakPtrs();
}

void MultiplexerFactory::OnDriveError(int error,
                                      scoped_refptr<IoEContext> context) {
  if (!context)
    return;
  LOG(WARNING) << "MultiplexerFactory socket error=" << error << " multiplexer "
               << context->session_id;
  DoMultiplexerError(context->session_id);
}

void MultiplexerFactory::OnDriveConnect(int result, int key, int second_key) {
  if (scoped_refptr<Multiplexer> multiplexer = Lookup(key))
    multiplexer->OnConnect(result, key, second_key);
}

void MultiplexerFactory::OnDriveRecvFrom(scoped_refptr<IoEContext> context) {
  if (!context)
    return;
  if (scoped_refptr<Multiplexer> multiplexer = Lookup(context->session_id))
    multiplexer->OnRecvFromDatagramChannel(std::move(context));
}

void MultiplexerFactory::OnDriveSendTo(scoped_refptr<IoEContext> context) {
  if (!context)
    return;
  if (scoped_refptr<Multiplexer> multiplexer = Lookup(context->session_id))
    multiplexer->OnSendFromDatagramChannel(std::move(context));
}

void MultiplexerFactory::OnMultiplexerError(int32_t id) {
  scoped_refptr<base::SingleThreadTaskRunner> runner = task_runner();
  if (!runner) {
    LOG(WARNING) << "MultiplexerFactory stopped; error of multiplexer " << id
                 << " not handled";
    return;
  }
  runner->PostTask(FROM_HERE,
                   base::BindOnce(&MultiplexerFactory::DoMultiplexerError,
                                  base::Unretained(this), id));
}

void MultiplexerFactory::OnMultiplexerFactoryError() {
  scoped_refptr<base::SingleThreadTaskRunner> runner = task_runner();
  if (!runner)
    return;
  runner->PostTask(
      FROM_HERE, base::BindOnce(&MultiplexerFactory::DoMultiplexerFactoryError,
                                base::Unretained(this)));
}

void MultiplexerFactory::DoMultiplexerError(int32_t id) {
  scoped_refptr<Multiplexer> multiplexer;
  {
    base::AutoLock hold(lock_);
    auto it = table_.find(id);
    if (it == table_.end())
      return;
    multiplexer = std::move(it->second);
    table_.erase(it);
  }
  DropMultiplexer(std::move(multiplexer));
}

void MultiplexerFactory::DoMultiplexerFactoryError() {
  std::vector<scoped_refptr<Multiplexer>> all;
  {
    base::AutoLock hold(lock_);
    for (auto& entry : table_)
      all.push_back(std::move(entry.second));
    table_.clear();
  }
  for (auto& multiplexer : all)
    DropMultiplexer(std::move(multiplexer));
}

void MultiplexerFactory::DropMultiplexer(
    scoped_refptr<Multiplexer> multiplexer) {
  if (kcp_united_ != nullptr)
    kcp_united_->MultiplexerError(multiplexer);
  if (shared_udp_united_ != nullptr)
    shared_udp_united_->MultiplexerError(multiplexer);
  multiplexer->Terminate();
}

}  // namespace aio
