// The proxy drive's record of one proxied socket and the fixed-capacity
// table that keeps them by key. Keys are handed out from a FIFO of free
// slots, so a closed key comes back only after every other free key. The
// table itself takes no lock: the proxy drive holds its one lock around
// every use.
#ifndef CORE_AIO_DRIVE_PROXY_PROXY_SOCKET_TABLE_H_
#define CORE_AIO_DRIVE_PROXY_PROXY_SOCKET_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/aio/drive/drive_base.h"
#include "core/aio/drive/proxy/proxy_client.h"

class IoESocket;

namespace aio {

enum ProxySocketState : int32_t {
  kSocketNew = 0,
  kSocketConnecting = 2,
  kSocketListening = 3,
  // A SOCKS5 BIND has its incoming connection.
  kSocketBound = 4,
  // The handshake is over: the carrier carries the session's traffic.
  kSocketOpen = 5,
};

struct ProxySocketInfo {
  ProxySocketInfo(int32_t key,
                  IoEDrive* native_drive,
                  std::shared_ptr<IoESocket> carrier,
                  std::shared_ptr<IoESocket> control,
                  const common::ProxyOptions& options);
  ~ProxySocketInfo();

  ProxySocketInfo(const ProxySocketInfo&) = delete;
  ProxySocketInfo& operator=(const ProxySocketInfo&) = delete;

  bool is_open() const { return state == kSocketOpen; }
  // Whether `serial` names one of this socket's carriers.
  bool IsCarrierSerial(int32_t serial) const {
    return serial == carrier_serial;
  }
  bool IsControlSerial(int32_t serial) const {
    return control && serial == control_serial;
  }
  // The carrier that works under `serial`, or null.
  IoESocket* CarrierOf(int32_t serial) const;

  const int32_t key;
  int32_t state = kSocketNew;
  IoEDrive* const native_drive;
  uint8_t service_id = kNoClientId;
  int32_t session_id = -1;
  int32_t session_serial = -1;
  const int32_t carrier_serial;
  const int32_t control_serial;
  // Shared with the socket object, which keeps them (and the received bytes
  // in their stores) until it is destroyed itself.
  std::shared_ptr<IoESocket> carrier;
  // The control connection of a datagram socket through a SOCKS proxy.
  std::shared_ptr<IoESocket> control;
  std::unique_ptr<ProxyClient> client;
};

class ProxySocketTable {
 public:
  explicit ProxySocketTable(size_t capacity);
  ~ProxySocketTable();

  ProxySocketTable(const ProxySocketTable&) = delete;
  ProxySocketTable& operator=(const ProxySocketTable&) = delete;

  size_t capacity() const { return slots_.size(); }
  size_t size() const { return used_; }
  // The key the next insert should use, or -1 when the table is full.
  int next_free_key() const;
  // Puts `entry` under `key`; a used slot gets its entry replaced. False
  // (and `entry` destroyed) for a key out of range, a full table or a key
  // that is not free.
  bool insert(size_t key, std::unique_ptr<ProxySocketInfo> entry);
  // True with the entry when `key` is in use.
  bool find(size_t key, ProxySocketInfo*& entry) const;
  // The entry of a used key leaves the table (null for a free key) and the
  // key goes to the back of the free list.
  std::unique_ptr<ProxySocketInfo> erase(size_t key);
  // Every entry leaves the table.
  std::vector<std::unique_ptr<ProxySocketInfo>> TakeAll();

 private:
  std::vector<std::unique_ptr<ProxySocketInfo>> slots_;
  std::deque<size_t> free_;
  size_t used_ = 0;
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_PROXY_PROXY_SOCKET_TABLE_H_
