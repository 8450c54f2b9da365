// The address and host:port text parsers must never crash, and whatever
// they accept must print and parse back to the same value.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string_view>

#include "net/host_port_pair.h"
#include "net/ip_address.h"
#include "net/ip_endpoint.h"
#include "net/sockaddr_storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  net::IPAddress address;
  if (address.AssignFromIPLiteral(text)) {
    if (!address.IsValid())
      abort();
    net::IPAddress again;
    if (!again.AssignFromIPLiteral(address.ToString()) || again != address)
      abort();
    net::IPEndPoint endpoint(address, 443);
    net::SockaddrStorage storage;
    net::IPEndPoint back;
    if (!endpoint.ToSockAddr(storage.addr, &storage.addr_len) ||
        !back.FromSockAddr(storage.addr, storage.addr_len) || back != endpoint)
      abort();
  } else if (!address.empty()) {
    abort();
  }

  net::IPAddress url_address;
  (void)net::ParseURLHostnameToAddress(text, &url_address);

  net::IPAddress block;
  size_t prefix = 0;
  if (net::ParseCIDRBlock(text, &block, &prefix) && prefix > block.size() * 8) {
    abort();
  }

  const net::HostPortPair pair = net::HostPortPair::FromString(text);
  if (!pair.IsEmpty() && net::HostPortPair::FromString(pair.ToString()) != pair)
    abort();

  // Raw bytes as a socket address of any claimed length.
  net::IPEndPoint from_raw;
  (void)from_raw.FromSockAddr(reinterpret_cast<const sockaddr*>(data),
                              static_cast<socklen_t>(size));
  return 0;
}
