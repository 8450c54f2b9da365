// The speed-test echo sockets that travel over the reliable-UDP transport's
// shared UDP sockets. An echo socket is connectionless: connecting fixes
// its peer and picks a shared multiplexer, sending stamps the socket's id
// into bytes 24-27 of the caller's echo request, and the reply that the
// peer reflects comes back through the multiplexer, which hands it here;
// the id routes it to its socket, where it waits for a receive request.
//
// One lock guards everything. It is not held while a multiplexer is asked
// for, which may wait for the engine.
#ifndef CORE_AIO_DRIVE_FAKETCP_KCP_SHARED_UDP_UNITED_H_
#define CORE_AIO_DRIVE_FAKETCP_KCP_SHARED_UDP_UNITED_H_

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>

#include "base/lock.h"
#include "base/ref_counted.h"
#include "base/time.h"
#include "core/aio/drive/faketcp/kcp/message_center.h"
#include "core/aio/drive/faketcp/multiplexer.h"
#include "core/aio/io_context.h"
#include "net/ip_endpoint.h"

namespace aio {

class MultiplexerSource;
class SocketAddressRef;

class SharedUdpUnited : public SharedUdpUnitedSink {
 public:
  static constexpr int32_t kFirstId = 0x40000000;
  static constexpr size_t kMaxQueued = 51;
  // Bytes 24-27 carry the socket id.
  static constexpr uint32_t kMinEchoSize = 28;

  // `table_size` is accepted for symmetry with the conversation table and
  // not used. `source` must outlive this object.
  SharedUdpUnited(uint32_t table_size, MultiplexerSource* source);
  SharedUdpUnited(const SharedUdpUnited&) = delete;
  SharedUdpUnited& operator=(const SharedUdpUnited&) = delete;
  ~SharedUdpUnited() override;

  void Init() {}
  // Deletes every socket; nothing is posted.
  void Uninit();

  // The new id; -1 once every id of the range has been handed out.
  int32_t CreateSocket();
  bool ConnectEx(int32_t id,
                 const net::IPEndPoint& peer,
                 scoped_refptr<IoEContext> context,
                 uint32_t flags);
  // 0, or -1 when nothing was sent (unknown id, no path, under 28 bytes).
  int SendTo(int32_t id, scoped_refptr<IoEContext> context, base::TimeDelta);
  int RecvFrom(int32_t id, scoped_refptr<IoEContext> context);
  void CloseSocket(int32_t id, uint8_t flag);
  bool SetMessageCenter(int32_t id, scoped_refptr<IoEMessageCenter> centre);
  void ExitMessageCenter(scoped_refptr<IoEMessageCenter> centre);

  // SharedUdpUnitedSink.
  void OnEchoReply(scoped_refptr<Multiplexer> multiplexer,
                   scoped_refptr<IoEContext> datagram) override;
  void MultiplexerError(scoped_refptr<Multiplexer> multiplexer) override;

  size_t size_for_testing();
  size_t queued_for_testing(int32_t id);

 private:
  struct Socket {
    int32_t id = 0;
    scoped_refptr<IoEMessageCenter> centre;
    std::deque<std::unique_ptr<IoECompletionItem>> pending;
    std::deque<scoped_refptr<BufferData>> replies;
    scoped_refptr<Multiplexer> multiplexer;
    scoped_refptr<SocketAddressRef> peer;
  };

  // Holding the lock.
  Socket* Find(int32_t id);
  void Pair(Socket* socket);
  void FailPending(Socket* socket);

  MultiplexerSource* const source_;
  base::Lock lock_;
  int32_t counter_ = -1;
  std::unordered_map<int32_t, std::unique_ptr<Socket>> sockets_;
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_FAKETCP_KCP_SHARED_UDP_UNITED_H_
