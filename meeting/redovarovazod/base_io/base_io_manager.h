// The engine holder of one cloud-platform client: it borrows the engine of
// the conference's client network gateway, or creates and initialises one
// of its own, and hands out one-byte service ids for handlers registered on
// it. No thread and no lock: it lives on its owner's thread.
#ifndef MEETING_REDOVAROVAZOD_BASE_IO_BASE_IO_MANAGER_H_
#define MEETING_REDOVAROVAZOD_BASE_IO_BASE_IO_MANAGER_H_

#include <cstdint>
#include <map>

#include "base/time.h"
#include "core/aio/aio_engine_handle.h"
#include "core/aio/engine_options.h"
#include "core/aio/handler.h"
#include "meeting/common/client_net_gateway_interface.h"

namespace base_io {

class BaseIoManager {
 public:
  BaseIoManager();
  // `provider` may be null: Init then makes an engine of its own.
  explicit BaseIoManager(common::ClientNetGatewayIntreface* provider);
  BaseIoManager(const BaseIoManager&) = delete;
  BaseIoManager& operator=(const BaseIoManager&) = delete;
  // Does not release an own engine; the owner calls Uninit first.
  virtual ~BaseIoManager();

  // Borrows the provider's engine (options unused), or creates one and
  // initialises it with `options` (null: the profile-1 defaults with the
  // IPC drive on and a reliable-UDP table of 65535). False when an engine
  // is set already, or creating or initialising the own engine failed (a
  // failed engine stays set until Uninit).
  bool Init(const aio::EngineOptions* options);
  // Deletes an own engine; afterwards neither engine nor provider is set.
  void Uninit();

  // Registers `handler` under the next service id; the service runs on its
  // own thread unless `same_thread`.
  bool RegisterHandler(aio::Handler* handler,
                       bool same_thread,
                       int max_sessions);
  // Deregisters a handler that RegisterHandler registered.
  void DeRegisterHandler(aio::Handler* handler);
  // The next id, wrapping at 256; the first is 0.
  uint8_t NextServiceId();

  common::AioEngineHandle* engine() const { return engine_; }
  common::ClientNetGatewayIntreface* provider() const { return provider_; }
  base::TimeTicks init_time() const { return init_time_; }
  uint8_t last_service_id() const { return last_service_id_; }
  void set_last_service_id(uint8_t id) { last_service_id_ = id; }

 private:
  common::ClientNetGatewayIntreface* provider_ = nullptr;
  common::AioEngineHandle* engine_ = nullptr;
  base::TimeTicks init_time_;
  uint8_t last_service_id_ = 255;
  std::map<aio::Handler*, uint8_t> registered_;
};

}  // namespace base_io

#endif  // MEETING_REDOVAROVAZOD_BASE_IO_BASE_IO_MANAGER_H_
