// Takes arbitrary datagrams apart as the proxy drive does for each proxy
// kind: the header must be judged within the bytes received, and what is
// left for the session must lie inside them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/aio/drive/proxy/proxy_datagram.h"
#include "core/aio/engine_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536)
    return 0;
  const uint32_t length = static_cast<uint32_t>(size);
  for (int32_t kind : {common::kProxySocks5, common::kProxyRelay}) {
    net::IPEndPoint sender;
    const uint32_t header =
        aio::ParseProxyDatagram(kind, size ? data : nullptr, length, &sender);
    if (header > length)
      abort();
    if (header && !sender.address().IsValid())
      abort();
  }
  return 0;
}
