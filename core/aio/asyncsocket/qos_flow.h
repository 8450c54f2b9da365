// Marking a datagram socket's outgoing traffic with a DiffServ code point.
// Callers ask for a quality-of-service flow whose traffic type follows from
// the code point; on Linux the flow is the socket's own traffic-class byte
// (IP_TOS, and IPV6_TCLASS on IPv6 handles), and the per-socket "QoS handle"
// and flow id only record that a flow was made.
#ifndef CORE_AIO_ASYNCSOCKET_QOS_FLOW_H_
#define CORE_AIO_ASYNCSOCKET_QOS_FLOW_H_

#include <cstdint>

#include "core/aio/io_context.h"

namespace aio {

enum QosTrafficType : int {
  kQosTrafficBestEffort = 0,
  kQosTrafficBackground = 1,
  kQosTrafficExcellentEffort = 2,
  kQosTrafficAudioVideo = 3,
  kQosTrafficVoice = 4,
  kQosTrafficControl = 5,
};

// The code one gets where flows cannot be made at all.
constexpr int kQosNotSupported = 50;

// The traffic type a flow for `dscp` gets (every undefined value counts as
// best effort).
QosTrafficType TrafficTypeForDscp(int dscp);

// Whether this process can make flows; read-only after the first call.
class QwaveLoader {
 public:
  static const QwaveLoader& Get();
  bool supported() const { return supported_; }

 private:
  QwaveLoader();
  bool supported_;
};

// -1 asks for no change (OK, even without a socket); no socket gives
// ERR_SOCKET_NOT_CONNECTED; a value outside 0..63 ERR_INVALID_ARGUMENT.
// Otherwise the socket leaves its old flow (if any) and joins a new one
// with `dscp` as its outgoing code point: OK, or the mapped error of the
// option call. `family` is the handle's AF_INET or AF_INET6.
int SetDscp(int dscp,
            SocketHandle socket,
            int family,
            intptr_t* qos_handle,
            uint32_t* flow_id);

// Ends the socket's flow record.
void CloseQosHandle(intptr_t* qos_handle, uint32_t* flow_id);

}  // namespace aio

#endif  // CORE_AIO_ASYNCSOCKET_QOS_FLOW_H_
