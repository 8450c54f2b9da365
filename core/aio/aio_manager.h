// The base class through which an application component becomes one service
// of the engine without implementing Handler itself. The derived class fills
// one configuration record and calls Init; the base owns or borrows an
// engine, registers the handle-module dispatcher under the configured
// service id, keeps the listening sessions on the configured port open and
// turns the service's events into the hooks below. The derived class also
// answers, as the dispatcher's delegate, which handle module takes a PDU.
#ifndef CORE_AIO_AIO_MANAGER_H_
#define CORE_AIO_AIO_MANAGER_H_

#include <cstdint>
#include <memory>

#include "base/time.h"
#include "core/aio/aio_engine_handle.h"
#include "core/aio/engine_options.h"
#include "core/aio/handle_module.h"
#include "core/aio/listener_keeper.h"
#include "core/aio/service_facets.h"
#include "core/aio/service_handler_adapter.h"

namespace aio {

struct AioManagerConfig {
  AioManagerConfig();

  // 0: no listening sessions.
  int32_t listen_port = 0;
  // Time after the service's start before the listening sessions are first
  // opened; 0 opens them at once.
  base::TimeDelta listen_delay;
  // Period of the dispatcher's tick (service timer 0), which also re-opens
  // lost listening sessions.
  base::TimeDelta timer_interval = base::TimeDelta::FromSeconds(1);
  // Copied into the process-wide switches before an own engine is made.
  uint8_t ipv6_enabled = 1;
  uint8_t loopback = 1;
  // Handed to the reliable-UDP listening sessions.
  uint8_t listener_option = 0;
  uint8_t service_id = 0;
  // Non-zero: the service runs on a thread of its own; otherwise on the
  // thread that calls Init, which must run a message loop.
  int32_t own_thread = 1;
  int32_t max_sessions = 0xFFFF;
  // Borrowed; null makes Init create and own an engine.
  common::AioEngineHandle* engine = nullptr;
  EngineOptions engine_options;
};

using AioManagerOptions = AioManagerConfig;

class AioManager : public ServiceHandlerSink, public ServiceHandlerDelegate {
 public:
  using Listeners = ListenerKeeper;

  AioManager();
  AioManager(const AioManager&) = delete;
  AioManager& operator=(const AioManager&) = delete;
  // Does not call Uninit; the derived class does before.
  ~AioManager() override;

  // 0 when registered (or initialised already: nothing changes); -1 when
  // the engine it made could not be initialised. A refused registration is
  // not reported. On the owner's thread.
  int Init(const AioManagerConfig& config);
  // Deregisters the service (its clean-up runs) and releases an engine of
  // its own. Safe when not initialised.
  void Uninit();

  // A new logical session of `module` on `session` under `key`, or null;
  // what a program's SessionForker normally answers. Service thread.
  scoped_refptr<Session> ForkSession(const scoped_refptr<Session>& session,
                                     HandleModule* module,
                                     std::unique_ptr<SessionKey> key);

  // ServiceHandlerSink, the parts the base implements:
  void OnInitialize(IoEService* service,
                    HandleModuleRegistry* registry) override;
  void OnUninitialize(HandleModuleRegistry* registry) override;
  // A failed listening session is closed (and re-opened later) without the
  // derived class hearing of it.
  void OnError(int32_t error, const SessionRef& session) override;
  void OnTick(const base::TimeDelta& interval, int32_t tick) override;
  // ServiceHandlerDelegate, the part the base implements:
  base::TimeDelta GetTickInterval() override;

  // The derived class's hooks, all on the service thread.
  virtual void OnManagerInit(HandleModuleRegistry* registry) = 0;
  virtual void OnManagerUninit(HandleModuleRegistry* registry) = 0;
  virtual void OnManagerTimer(const base::TimeDelta& interval,
                              int32_t tick) = 0;
  virtual void OnManagerSessionError(int32_t error,
                                     const SessionRef& session) = 0;

  const AioManagerConfig& config() const { return config_; }
  // The engine in use, null while not initialised.
  common::AioEngineHandle* engine() const { return engine_; }
  bool owns_engine() const { return owned_engine_ != nullptr; }
  // True while the engine holds the service under the configured id; a
  // refused registration leaves it false, and Uninit then leaves alone
  // whichever service does hold that id.
  bool registered() const { return registered_; }
  // Present while the service runs (service thread).
  ServiceFacets* facets() const { return facets_.get(); }
  ListenerKeeper* listeners() const { return listeners_.get(); }
  ServiceHandler* service_handler() const { return handler_.get(); }

 private:
  AioManagerConfig config_;
  base::TimeTicks start_time_;
  common::AioEngineHandle* engine_ = nullptr;
  bool registered_ = false;
  std::unique_ptr<ServiceHandler> handler_;
  std::unique_ptr<common::AioEngineHandle> owned_engine_;
  std::unique_ptr<ServiceFacets> facets_;
  std::unique_ptr<ListenerKeeper> listeners_;
};

}  // namespace aio

#endif  // CORE_AIO_AIO_MANAGER_H_
