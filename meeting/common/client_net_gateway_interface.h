// What a cloud-platform client needs of the conference's client network
// gateway: the engine the gateway owns and keeps alive.
#ifndef MEETING_COMMON_CLIENT_NET_GATEWAY_INTERFACE_H_
#define MEETING_COMMON_CLIENT_NET_GATEWAY_INTERFACE_H_

#include "core/aio/aio_engine_handle.h"

namespace common {

class ClientNetGatewayIntreface {
 public:
  // The gateway's engine; it stays the gateway's.
  virtual AioEngineHandle* GetAioEngineHandle() = 0;

 protected:
  virtual ~ClientNetGatewayIntreface() = default;
};

}  // namespace common

#endif  // MEETING_COMMON_CLIENT_NET_GATEWAY_INTERFACE_H_
