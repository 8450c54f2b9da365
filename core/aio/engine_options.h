// The record with which an engine is initialised: which socket drives start,
// the status monitor and timer switches, table sizes and the proxy.
#ifndef CORE_AIO_ENGINE_OPTIONS_H_
#define CORE_AIO_ENGINE_OPTIONS_H_

#include <cstdint>
#include <string>

namespace common {

// Values of ProxyOptions::kind.
enum ProxyType : int32_t {
  kProxyNone = 0,
  kProxySocks4 = 1,
  kProxySocks5 = 2,
  kProxyHttp = 3,
  // The maker's own relay, listening on the target host itself.
  kProxyRelay = 4,
};

// The proxy the native drives go through; kind 0 means none, whatever the
// strings hold.
struct ProxyOptions {
  int32_t kind = 0;
  int32_t port = 0;
  std::string host;
  std::string user;
  std::string password;
};

}  // namespace common

namespace aio {

struct EngineOptions {
  uint8_t iocp_drive = 0;
  uint8_t select_drive = 0;
  uint8_t reserved2 = 0;
  uint8_t rudp_drives = 0;
  uint8_t ipc_drive = 0;
  uint8_t network_status = 0;
  uint8_t hi_res_timer = 0;
  uint8_t reserved7 = 0;
  // With `rudp_drives`, the speed test's datagram sessions use reliable UDP.
  uint8_t rudp_speed_test = 0;
  // Drive 0 is the event-select drive instead of completion ports.
  uint8_t wsa_event_drive = 0;
  uint32_t proxy_table_size = 0;
  uint32_t rudp_table_size = 0;
  uint32_t reserved12 = 0;
  common::ProxyOptions proxy;
  // Memory one session's waiting sends may hold in a send queue (per
  // channel): their bytes as their blocks hold them and the records of each
  // send, so that many small answers cost what they really take. A send
  // past it fails with -176 (NO_BUFFER_SPACE) and the session's handler is
  // told. 0: unbounded.
  uint32_t send_queue_limit = kDefaultSendQueueLimit;
  // A session whose queue stays at its bound this long is disconnected.
  uint32_t send_queue_stall_ms = kDefaultSendQueueStallMs;

  static constexpr uint32_t kDefaultSendQueueLimit = 16u << 20;
  static constexpr uint32_t kDefaultSendQueueStallMs = 30000;
};

// Profile 1 is the inter-process profile (IPC drive, no status monitor, large
// reliable-UDP table); profile 0 the direct one. The select switch follows
// the process-wide drive model.
EngineOptions MakeDefaultEngineOptions(bool profile);

}  // namespace aio

#endif  // CORE_AIO_ENGINE_OPTIONS_H_
