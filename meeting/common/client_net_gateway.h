// The conference client's way onto the network: one engine instance of the
// asynchronous network engine, started with the client's options and the
// proxy settings the gateway keeps. The data center makes one gateway and
// hands it to the module hub, which registers the client modules with the
// engine's main interface.
//
// Made, used and destroyed on the user-interface thread (checked); the
// engine behind it runs its own threads. The last gateway made is the
// process-wide instance until it is destroyed.
#ifndef MEETING_COMMON_CLIENT_NET_GATEWAY_H_
#define MEETING_COMMON_CLIENT_NET_GATEWAY_H_

#include <memory>

#include "base/sequence_checker.h"
#include "core/aio/aio_engine_handle.h"
#include "core/aio/engine_options.h"
#include "meeting/common/client_net_gateway_interface.h"

namespace common {

class ClientNetGateway : public ClientNetGatewayIntreface {
 public:
  ClientNetGateway();
  ClientNetGateway(const ClientNetGateway&) = delete;
  ClientNetGateway& operator=(const ClientNetGateway&) = delete;
  ~ClientNetGateway() override;

  // The process-wide gateway, or null.
  static ClientNetGateway* Instance();

  // ClientNetGatewayIntreface: the running engine, or null while stopped.
  AioEngineHandle* GetAioEngineHandle() override;
  AioEngineHandle* GetAioEngine() { return GetAioEngineHandle(); }

  // Keeps a copy; a running engine takes it at once, otherwise the next
  // Start hands it over in the engine options.
  void SetProxyOptions(const ProxyOptions& options);
  ProxyOptions GetProxyOptions() const;

  // Makes and initialises the engine with the client profile (the
  // event-select drive in place of completion ports, a reliable-UDP table
  // of 64, the kept proxy). False, changing nothing, while started; false,
  // left stopped, when the engine does not start.
  bool Start();
  // Destroys the engine handle; the engine stops with its last reference.
  void Stop();

  // The options Start initialises an engine with.
  aio::EngineOptions MakeEngineOptions() const;

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  ProxyOptions proxy_options_;
  std::unique_ptr<AioEngineHandle> handle_;
};

}  // namespace common

#endif  // MEETING_COMMON_CLIENT_NET_GATEWAY_H_
