// The handshake of one proxied socket: turns the proxy settings, the target
// and the proxy's replies into request bytes and state changes. It does no
// I/O; the proxy drive sends what BuildRequest writes over the carrier socket
// and hands every received block to OnReply until the handshake is done.
//
// Replies are judged by the lengths their protocols declare, wherever the
// receive boundaries fall: a reply may come in several pieces (OnReply then
// answers ERR_IO_PENDING and wants more bytes), and bytes that follow the
// final reply in the same receive belong to the session (TakeSessionData).
#ifndef CORE_AIO_DRIVE_PROXY_PROXY_CLIENT_H_
#define CORE_AIO_DRIVE_PROXY_PROXY_CLIENT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/aio/engine_options.h"
#include "net/ip_endpoint.h"

namespace aio {

class ProxyClient {
 public:
  enum State : int32_t {
    kIdle = 0,
    // The first request of the proxy type is due or sent.
    kFirstRequest = 1,
    // SOCKS5 user name/password sub-negotiation.
    kAuth = 2,
    kConnect = 3,
    kUdpAssociate = 4,
    // SOCKS5 BIND, first reply awaited.
    kBind = 5,
    // SOCKS5 BIND, the reply for the incoming connection awaited.
    kBindSecondReply = 6,
    // The carrier now carries the session's data.
    kEstablished = 7,
  };

  // The room the drive gives BuildRequest.
  static constexpr uint32_t kRequestBufferSize = 1024;
  // Longest status line and headers accepted from an HTTP proxy.
  static constexpr size_t kMaxHttpReplySize = 16384;

  explicit ProxyClient(const common::ProxyOptions& options);
  ~ProxyClient();

  ProxyClient(const ProxyClient&) = delete;
  ProxyClient& operator=(const ProxyClient&) = delete;

  void SetTarget(const net::IPEndPoint& target);
  // Empty until SetTarget.
  const net::IPEndPoint& target() const { return target_; }

  int32_t state() const { return state_; }
  // Forces a state (the drive starts the handshake with kFirstRequest);
  // forgets buffered reply bytes and an earlier failure.
  void set_state(int32_t state);
  bool listen() const { return listen_; }
  // With true, SOCKS5 asks for BIND instead of CONNECT.
  void set_listen(bool listen) { listen_ = listen; }
  const common::ProxyOptions& options() const { return options_; }

  // Writes the request of the current state into `buffer`, whose room is
  // `*length` on entry, and sets `*length` to its size. Returns 0, or
  // ERR_FAILED when no request can be built (unknown proxy type, a target the
  // protocol cannot name, credentials too long for their fields or for the
  // room). States without a request leave `*length` alone and return 0.
  int BuildRequest(uint8_t* buffer, uint32_t* length);

  // Takes the bytes of one receive. Returns 0 once a whole reply has been
  // judged good and the state advanced, ERR_IO_PENDING when the reply is not
  // complete yet (receive again), or ERR_FAILED for a reply that is not the
  // expected one (the state stays, and so does the failure: later replies
  // fail too). `datagram` is true when the socket carries datagrams (SOCKS5
  // then asks for UDP ASSOCIATE). The bound address and port of UDP ASSOCIATE
  // and BIND replies are stored in `relay_address` and `relay_port` in
  // network byte order; they are left alone otherwise. With no new bytes
  // (`length` 0) the buffered bytes are judged again, which the drive does
  // when the second BIND reply came together with the first.
  int OnReply(const uint8_t* data,
              uint32_t length,
              bool datagram,
              uint32_t* relay_address,
              uint16_t* relay_port);

  // Once established: the bytes that came behind the final reply (the
  // target's first bytes), handed over once. Empty before that.
  std::vector<uint8_t> TakeSessionData();
  // Received bytes not consumed by a reply yet.
  size_t buffered_size() const { return buffer_.size(); }
  // Why the last failing call failed; never holds credentials.
  const std::string& last_error() const { return last_error_; }

 private:
  // How far the buffered bytes make up the reply of the current state.
  struct Judgement {
    enum Kind { kNeedMore, kBad, kGood } kind;
    // Bytes of the reply (kGood).
    size_t length;
    // State after the reply (kGood).
    int32_t next_state;
  };

  int BuildFirstRequest(uint8_t* buffer, uint32_t* length);
  int BuildSocks4(uint8_t* buffer, uint32_t* length);
  int BuildSocks5Greeting(uint8_t* buffer, uint32_t* length);
  int BuildHttpConnect(uint8_t* buffer, uint32_t* length);
  int BuildRelay(uint8_t* buffer, uint32_t* length);
  int BuildAuth(uint8_t* buffer, uint32_t* length);
  int BuildSocks5Command(uint8_t command, uint8_t* buffer, uint32_t* length);

  Judgement Judge(bool datagram);
  Judgement JudgeSocks4OrRelay(size_t reply_length);
  Judgement JudgeSocks5Method(bool datagram);
  Judgement JudgeAuth(bool datagram);
  Judgement JudgeSocks5Reply(bool needs_ipv4, int32_t next_state);
  Judgement JudgeHttp();
  int32_t NextCommandState(bool datagram) const;

  Judgement Bad(std::string why);
  int Fail(std::string why);

  int32_t state_ = kIdle;
  bool listen_ = false;
  common::ProxyOptions options_;
  net::IPEndPoint target_;
  // Received bytes not yet consumed by a reply.
  std::vector<uint8_t> buffer_;
  bool failed_ = false;
  std::string last_error_;
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_PROXY_PROXY_CLIENT_H_
