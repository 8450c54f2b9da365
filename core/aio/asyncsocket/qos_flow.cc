#include "core/aio/asyncsocket/qos_flow.h"

#include <errno.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>

#include "net/net_errors.h"

namespace aio {

namespace {

// Flow ids are unique in the process, never 0.
std::atomic<uint32_t> g_next_flow_id{1};

}  // namespace

QosTrafficType TrafficTypeForDscp(int dscp) {
  switch (dscp) {
    case 8:
      return kQosTrafficBackground;
    case 10:
    case 12:
    case 14:
    case 16:
    case 18:
    case 20:
    case 22:
    case 24:
    case 26:
    case 28:
    case 30:
    case 32:
      return kQosTrafficExcellentEffort;
    case 34:
    case 36:
    case 38:
    case 40:
      return kQosTrafficAudioVideo;
    case 46:
    case 48:
      return kQosTrafficVoice;
    case 56:
      return kQosTrafficControl;
    default:
      return kQosTrafficBestEffort;
  }
}

// Every Linux socket has a traffic-class byte.
QwaveLoader::QwaveLoader() : supported_(true) {}

const QwaveLoader& QwaveLoader::Get() {
  static const QwaveLoader* loader = new QwaveLoader();
  return *loader;
}

int SetDscp(int dscp,
            SocketHandle socket,
            int family,
            intptr_t* qos_handle,
            uint32_t* flow_id) {
  if (dscp == -1)
    return net::OK;
  if (socket == kInvalidSocket)
    return net::ERR_SOCKET_NOT_CONNECTED;
  if (!QwaveLoader::Get().supported())
    return kQosNotSupported;
  // The byte has six bits for the code point; a larger value cannot be set
  // and is refused rather than reported as set.
  if (dscp < 0 || dscp > 63)
    return net::ERR_INVALID_ARGUMENT;
  if (!*qos_handle)
    *qos_handle = 1;
  // The traffic type only decides the flow's class on systems with flows;
  // the code point below is what goes on the wire.
  static_cast<void>(TrafficTypeForDscp(dscp));
  // A socket is in at most one flow.
  *flow_id = 0;
  const int fd = static_cast<int>(socket);
  const int tos = dscp << 2;
  int result = 0;
  if (family == AF_INET6) {
    result = setsockopt(fd, IPPROTO_IPV6, IPV6_TCLASS, &tos, sizeof(tos));
    // Datagrams to IPv4 peers of a dual-stack socket take the IPv4 byte.
    if (result == 0)
      setsockopt(fd, IPPROTO_IP, IP_TOS, &tos, sizeof(tos));
  } else {
    result = setsockopt(fd, IPPROTO_IP, IP_TOS, &tos, sizeof(tos));
  }
  if (result != 0)
    return net::MapSystemError(errno);
  *flow_id = g_next_flow_id.fetch_add(1);
  if (!*flow_id)
    *flow_id = g_next_flow_id.fetch_add(1);
  return net::OK;
}

void CloseQosHandle(intptr_t* qos_handle, uint32_t* flow_id) {
  *qos_handle = 0;
  *flow_id = 0;
}

}  // namespace aio
