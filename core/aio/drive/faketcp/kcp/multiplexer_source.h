// Where the conversation table and the echo sockets get their shared UDP
// sockets from. The engine wires in the process's multiplexer factory
// (FactoryMultiplexerSource); tests may give their own.
#ifndef CORE_AIO_DRIVE_FAKETCP_KCP_MULTIPLEXER_SOURCE_H_
#define CORE_AIO_DRIVE_FAKETCP_KCP_MULTIPLEXER_SOURCE_H_

#include <cstdint>

#include "base/ref_counted.h"
#include "net/ip_endpoint.h"

namespace aio {

class Multiplexer;

class MultiplexerSource {
 public:
  // `family` 2 is IPv4, anything else IPv6. Empty when none can be had.
  // May block until a socket is open: never called holding a lock.
  virtual scoped_refptr<Multiplexer> GetKcpMultiplexer(int family,
                                                       uint32_t flags) = 0;
  virtual scoped_refptr<Multiplexer> GetListenMultiplexer(
      const net::IPEndPoint& endpoint,
      uint32_t flags) = 0;
  virtual scoped_refptr<Multiplexer> GetSharedUdpMultiplexer(
      int family,
      uint32_t flags) = 0;

 protected:
  virtual ~MultiplexerSource() = default;
};

// Forwards to MultiplexerFactory::GetInstance(); empty without a factory.
MultiplexerSource* FactoryMultiplexerSource();

}  // namespace aio

#endif  // CORE_AIO_DRIVE_FAKETCP_KCP_MULTIPLEXER_SOURCE_H_
