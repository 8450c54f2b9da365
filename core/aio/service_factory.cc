#include "core/aio/service_factory.h"

#include <string>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "base/message_loop.h"
#include "base/thread.h"
#include "base/thread_task_runner_handle.h"
#include "core/aio/service_impl.h"
#include "core/aio/service_session_table.h"
#include "core/jbase/waitable_task_runner_event.h"

namespace aio {
namespace {

void DeleteService(ServiceImpl* service) {
  delete service;
}

void AcceptOnTarget(ServiceImpl* target,
                    std::unique_ptr<MigratedSession> migrated,
                    bool* result) {
  target->AcceptMigratedSession(std::move(migrated), result);
}

}  // namespace

ServiceFactory::ServiceEntry::ServiceEntry() = default;
ServiceFactory::ServiceEntry::ServiceEntry(ServiceEntry&&) = default;
ServiceFactory::ServiceEntry& ServiceFactory::ServiceEntry::operator=(
    ServiceEntry&&) = default;
ServiceFactory::ServiceEntry::~ServiceEntry() = default;

ServiceFactory::ServiceFactory(IoESharedData* shared_data)
    : shared_data_(shared_data) {}

ServiceFactory::~ServiceFactory() {
  DeRegisterAllModule();
}

std::list<ServiceFactory::ServiceEntry>::iterator ServiceFactory::Find(
    uint8_t id) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->service->GetServiceId() == id)
      return it;
  }
  return entries_.end();
}

void ServiceFactory::SetServiceClockForTesting(ServiceClock* clock) {
  base::AutoLock lock(lock_);
  clock_ = clock;
}

bool ServiceFactory::IsRegistered(uint8_t id) const {
  base::AutoLock lock(lock_);
  for (const ServiceEntry& entry : entries_) {
    if (entry.service->GetServiceId() == id)
      return true;
  }
  return false;
}

size_t ServiceFactory::size() const {
  base::AutoLock lock(lock_);
  return entries_.size();
}

bool ServiceFactory::RegisterHandler(Handler* handler,
                                     uint8_t id,
                                     bool own_thread,
                                     uint32_t max_sessions) {
  ServiceClock* clock = nullptr;
  {
    base::AutoLock lock(lock_);
    if (Find(id) != entries_.end())
      return false;
    clock = clock_;
  }
  // A session id names its slot in 16 bits: a larger table could not be
  // addressed.
  if (max_sessions > ServiceSessionTable::kMaxCapacity) {
    LOG(ERROR) << "IoEServiceImpl: session capacity " << max_sessions
               << " above " << ServiceSessionTable::kMaxCapacity
               << " refused for service " << int{id};
    return false;
  }
  ServiceEntry entry;
  if (own_thread) {
    entry.thread =
        std::make_unique<base::Thread>("aioService:" + std::to_string(id));
    // An I/O loop sleeps in epoll and is woken by one eventfd write: a drive
    // thread's posted events reach the service with one thread switch, where
    // the default loop's condition variable, signalled under its lock, wakes
    // the service only for it to block on that lock once more.
    if (!entry.thread->StartWithOptions(
            base::Thread::Options(base::MessageLoop::TYPE_IO, 0))) {
      LOG(ERROR) << "IoEServiceImpl: no thread for service " << int{id};
      return false;
    }
    entry.task_runner = entry.thread->task_runner();
    entry.service = std::make_unique<ServiceImpl>(shared_data_, handler, id,
                                                  max_sessions, clock);
    entry.service->set_registry(this);
    entry.task_runner->PostTask(
        FROM_HERE, base::BindOnce(&ServiceImpl::Init,
                                  base::Unretained(entry.service.get())));
    base::WaitableTaskRunnerEvent(entry.task_runner.get()).Wait();
  } else {
    CHECK(base::MessageLoop::current());
    entry.task_runner = base::ThreadTaskRunnerHandle::Get();
    entry.service = std::make_unique<ServiceImpl>(shared_data_, handler, id,
                                                  max_sessions, clock);
    entry.service->set_registry(this);
    entry.service->Init();
  }
  {
    // The lock is not held while the service starts (its start may ask the
    // registry), so another thread may have registered the id meanwhile.
    base::AutoLock lock(lock_);
    if (Find(id) == entries_.end()) {
      entries_.push_back(std::move(entry));
      return true;
    }
  }
  LOG(ERROR) << "IoEServiceImpl: service " << int{id}
             << " registered twice at once; the later one is dropped";
  DestroyService(std::move(entry));
  return false;
}

// static
void ServiceFactory::DestroyService(ServiceEntry entry) {
  if (entry.task_runner->RunsTasksInCurrentSequence()) {
    entry.service.reset();
    return;
  }
  ServiceImpl* service = entry.service.release();
  if (!entry.task_runner->PostTask(
          FROM_HERE,
          base::BindOnce(&DeleteService, base::Unretained(service)))) {
    // The thread no longer runs tasks: nothing else can touch the service.
    delete service;
  }
  if (entry.thread)
    entry.thread->Stop();
  entry.thread.reset();
}

bool ServiceFactory::DeRegisterHandler(uint8_t id) {
  ServiceEntry entry;
  {
    base::AutoLock lock(lock_);
    auto it = Find(id);
    if (it == entries_.end())
      return false;
    entry = std::move(*it);
    entries_.erase(it);
  }
  DestroyService(std::move(entry));
  return true;
}

void ServiceFactory::DeRegisterAllModule() {
  std::list<ServiceEntry> moved;
  {
    base::AutoLock lock(lock_);
    moved.swap(entries_);
  }
  for (ServiceEntry& entry : moved)
    DestroyService(std::move(entry));
}

bool ServiceFactory::MigrateSession(uint8_t id,
                                    std::unique_ptr<MigratedSession> migrated) {
  bool result = false;
  scoped_refptr<base::SingleThreadTaskRunner> runner;
  {
    base::AutoLock lock(lock_);
    auto it = Find(id);
    if (it == entries_.end())
      return false;
    if (it->task_runner->RunsTasksInCurrentSequence()) {
      ServiceImpl* target = it->service.get();
      base::AutoUnlock unlock(lock_);
      target->AcceptMigratedSession(std::move(migrated), &result);
      return result;
    }
    // Posted under the lock, so a deregistration afterwards queues the
    // target's destruction behind the hand-over.
    runner = it->task_runner;
    if (!runner->PostTask(
            FROM_HERE,
            base::BindOnce(&AcceptOnTarget, base::Unretained(it->service.get()),
                           std::move(migrated), base::Unretained(&result)))) {
      return false;
    }
  }
  base::WaitableTaskRunnerEvent(runner.get()).Wait();
  return result;
}

}  // namespace aio
