// The registry of an engine's services: one service object per one-byte id,
// each on its own thread "aioService:<id>" or on the thread that registered
// it, initialised and destroyed on that thread. It also carries a live
// session from one service to another.
#ifndef CORE_AIO_SERVICE_FACTORY_H_
#define CORE_AIO_SERVICE_FACTORY_H_

#include <cstdint>
#include <list>
#include <memory>

#include "base/lock.h"
#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/thread_annotations.h"

class IoESharedData;

namespace base {
class Thread;
}

namespace aio {

class Handler;
class ServiceClock;
class ServiceImpl;
struct MigratedSession;

class ServiceFactory {
 public:
  // `shared_data` is the engine that owns the registry; every service made
  // here belongs to it.
  explicit ServiceFactory(IoESharedData* shared_data);
  ServiceFactory(const ServiceFactory&) = delete;
  ServiceFactory& operator=(const ServiceFactory&) = delete;
  // Services still registered are removed as by DeRegisterAllModule.
  ~ServiceFactory();

  // False, creating nothing, when `id` is registered already. The handler's
  // OnInitialize has run on the service thread when this returns. Without
  // a thread of its own the calling thread must run a message loop.
  bool RegisterHandler(Handler* handler,
                       uint8_t id,
                       bool own_thread,
                       uint32_t max_sessions);
  // False when no service has `id`. A service on its own thread is
  // destroyed there and its thread is gone when this returns.
  bool DeRegisterHandler(uint8_t id);
  // Removes every service, in registration order.
  void DeRegisterAllModule();
  // Hands `migrated` to the service `id` and waits until it took it over
  // (true) or refused it. False, destroying the record, for an unknown id.
  bool MigrateSession(uint8_t id, std::unique_ptr<MigratedSession> migrated);

  bool IsRegistered(uint8_t id) const;
  size_t size() const;

  // Services registered here from now on follow `clock` (not owned; it must
  // outlive them) instead of the engine's; null returns to the engine's.
  // Lets a test drive one module's timers by hand while the engine's own
  // services (the speed test among them) keep the monotonic clock.
  void SetServiceClockForTesting(ServiceClock* clock);

 private:
  struct ServiceEntry {
    ServiceEntry();
    ServiceEntry(ServiceEntry&&);
    ServiceEntry& operator=(ServiceEntry&&);
    ~ServiceEntry();

    std::unique_ptr<ServiceImpl> service;
    std::unique_ptr<base::Thread> thread;
    scoped_refptr<base::SingleThreadTaskRunner> task_runner;
  };

  std::list<ServiceEntry>::iterator Find(uint8_t id)
      EXCLUSIVE_LOCKS_REQUIRED(lock_);
  static void DestroyService(ServiceEntry entry);

  IoESharedData* const shared_data_;
  mutable base::Lock lock_;
  ServiceClock* clock_ GUARDED_BY(lock_) = nullptr;
  std::list<ServiceEntry> entries_ GUARDED_BY(lock_);
};

}  // namespace aio

#endif  // CORE_AIO_SERVICE_FACTORY_H_
