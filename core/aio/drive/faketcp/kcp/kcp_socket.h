// The conversation table's endpoint objects, one per conversation id: a
// created socket that is neither listening nor connected (placeholder), a
// listener with its listening multiplexers and accepted connections, an
// echo endpoint whose datagrams the peer's multiplexer reflects, and the
// datagram endpoint of a KCP connection, which carries the conversation's
// unreliable datagrams beside the reliable stream.
//
// No lock of their own: the table calls them under its table lock.
#ifndef CORE_AIO_DRIVE_FAKETCP_KCP_KCP_SOCKET_H_
#define CORE_AIO_DRIVE_FAKETCP_KCP_KCP_SOCKET_H_

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "base/ref_counted.h"
#include "base/time.h"
#include "core/aio/drive/faketcp/kcp/kcp_socket_options.h"
#include "core/aio/drive/faketcp/kcp/message_center.h"
#include "core/aio/io_context.h"
#include "net/ip_endpoint.h"

namespace aio {

class Multiplexer;
class SocketAddressRef;

class KcpSocket {
 public:
  enum Kind : int32_t {
    kPlaceholder = 0,
    kListener = 1,
    kEcho = 2,
    kDatagram = 3,
  };

  explicit KcpSocket(uint32_t id);
  // A socket of another kind made from an existing one keeps its id,
  // options and message centre.
  KcpSocket(uint32_t id,
            const KcpSocketOptions& options,
            scoped_refptr<IoEMessageCenter> centre);
  KcpSocket(const KcpSocket&) = delete;
  KcpSocket& operator=(const KcpSocket&) = delete;
  virtual ~KcpSocket();

  virtual Kind kind() const = 0;
  virtual void EnableHiResTimer(bool on) = 0;
  // 0 with the endpoint, or -1.
  virtual int GetLocalEndPoint(net::IPEndPoint* out) const = 0;
  virtual void OnMultiplexerError(Multiplexer* multiplexer) = 0;
  virtual void FailPending(int32_t code) = 0;

  // When a message centre is set: FailPending(-100), then drop the centre.
  void Detach();

  uint32_t id() const { return id_; }
  KcpSocketOptions& options() { return options_; }
  const KcpSocketOptions& options() const { return options_; }
  IoEMessageCenter* message_centre() const { return centre_.get(); }
  const scoped_refptr<IoEMessageCenter>& centre_ref() const { return centre_; }
  void SetMessageCenter(scoped_refptr<IoEMessageCenter> centre) {
    centre_ = std::move(centre);
  }

 protected:
  const uint32_t id_;
  KcpSocketOptions options_;
  scoped_refptr<IoEMessageCenter> centre_;
};

class KcpPlaceholderSocket : public KcpSocket {
 public:
  using KcpSocket::KcpSocket;
  Kind kind() const override { return kPlaceholder; }
  void EnableHiResTimer(bool) override {}
  int GetLocalEndPoint(net::IPEndPoint*) const override { return -1; }
  void OnMultiplexerError(Multiplexer*) override {}
  void FailPending(int32_t) override {}
};

// Accepted connections are known by who asked (address and port), with
// which conversation id and with which cookie.
struct ListenKey {
  net::IPEndPoint peer;
  uint32_t conversation = 0;
  int32_t cookie = 0;

  bool operator<(const ListenKey& other) const {
    return std::tie(peer, conversation, cookie) <
           std::tie(other.peer, other.conversation, other.cookie);
  }
};

class KcpListenSocket : public KcpSocket {
 public:
  using KcpSocket::KcpSocket;
  ~KcpListenSocket() override;

  Kind kind() const override { return kListener; }
  void EnableHiResTimer(bool on) override;
  int GetLocalEndPoint(net::IPEndPoint* out) const override;
  // Whatever the multiplexer: the listen fails with -100.
  void OnMultiplexerError(Multiplexer* multiplexer) override;
  void FailPending(int32_t code) override;

  void StartListen(const std::vector<scoped_refptr<Multiplexer>>& multiplexers,
                   scoped_refptr<IoEContext> context);
  bool IsListening() const;
  // The pending listen request's context, or null.
  IoEContext* listen_context() const {
    return pending_ ? pending_->context.get() : nullptr;
  }
  int64_t FindAccepted(const ListenKey& key) const;
  void AddAccepted(const ListenKey& key, uint32_t id);
  void RemoveAccepted(uint32_t id);
  void CollectAccepted(std::vector<uint32_t>* out) const;
  const std::vector<scoped_refptr<Multiplexer>>& multiplexers() const {
    return multiplexers_;
  }

 private:
  std::unique_ptr<IoECompletionItem> pending_;
  std::vector<scoped_refptr<Multiplexer>> multiplexers_;
  std::map<ListenKey, uint32_t> accepted_;
};

class KcpPacketSocket : public KcpSocket {
 public:
  // Received datagrams kept while nobody asks for them.
  static constexpr size_t kMaxQueued = 51;

  using KcpSocket::KcpSocket;
  ~KcpPacketSocket() override;

  void EnableHiResTimer(bool on) override;
  int GetLocalEndPoint(net::IPEndPoint* out) const override;
  void OnMultiplexerError(Multiplexer* multiplexer) override;
  void FailPending(int32_t code) override;

  // Sends the context's bytes to the peer; 0, or -1 when there is no path
  // (no multiplexer, no peer address, or no peer conversation yet).
  virtual int SendTo(scoped_refptr<IoEContext> context,
                     base::TimeDelta delay) = 0;

  void SetMultiplexer(scoped_refptr<Multiplexer> multiplexer) {
    multiplexer_ = std::move(multiplexer);
  }
  void SetPeerAddress(scoped_refptr<SocketAddressRef> address);
  int GetPeerAddress(net::IPEndPoint* out) const;
  const scoped_refptr<Multiplexer>& multiplexer() const { return multiplexer_; }
  const scoped_refptr<SocketAddressRef>& peer_address() const {
    return peer_address_;
  }

  void Deliver(scoped_refptr<BufferData> buffer);
  int RecvFrom(scoped_refptr<IoEContext> context);
  size_t queued_for_testing() const { return queue_.size(); }

 protected:
  std::deque<std::unique_ptr<IoECompletionItem>> pending_;
  std::deque<scoped_refptr<BufferData>> queue_;
  scoped_refptr<Multiplexer> multiplexer_;
  scoped_refptr<SocketAddressRef> peer_address_;

 private:
  void Pair();
};

class KcpEchoSocket : public KcpPacketSocket {
 public:
  using KcpPacketSocket::KcpPacketSocket;
  Kind kind() const override { return kEcho; }
  int SendTo(scoped_refptr<IoEContext> context, base::TimeDelta delay) override;
};

// A new endpoint of kind T in place of `from`.
template <typename T>
std::unique_ptr<T> MakeFrom(const KcpSocket& from) {
  return std::make_unique<T>(from.id(), from.options(), from.centre_ref());
}

class KcpDatagramSocket : public KcpPacketSocket {
 public:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;

  using KcpPacketSocket::KcpPacketSocket;
  Kind kind() const override { return kDatagram; }
  int SendTo(scoped_refptr<IoEContext> context, base::TimeDelta delay) override;

  uint32_t listener() const { return listener_; }
  void set_listener(uint32_t id) { listener_ = id; }
  uint32_t peer_conversation() const { return peer_conversation_; }
  void set_peer_conversation(uint32_t id) { peer_conversation_ = id; }

 private:
  uint32_t listener_ = kNone;
  uint32_t peer_conversation_ = kNone;
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_FAKETCP_KCP_KCP_SOCKET_H_
