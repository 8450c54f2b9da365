// Test helpers for the multiplexers: sinks that record what the classifier
// hands them, and a plain UDP peer on loopback.
#ifndef CORE_AIO_DRIVE_FAKETCP_TESTS_SUPPORT_MULTIPLEXER_TEST_SUPPORT_H_
#define CORE_AIO_DRIVE_FAKETCP_TESTS_SUPPORT_MULTIPLEXER_TEST_SUPPORT_H_

#include <cstdint>
#include <vector>

#include "base/condition_variable.h"
#include "base/lock.h"
#include "base/time.h"
#include "core/aio/drive/faketcp/multiplexer.h"
#include "net/ip_endpoint.h"

namespace aio {
namespace test {

struct ReceivedDatagram {
  int32_t multiplexer_id = -1;
  int32_t listener_id = -1;
  std::vector<uint8_t> bytes;
  net::IPEndPoint from;
};

// Records every packet, echo reply and error it is given; any thread.
class RecordingSink : public KcpUnitedSink, public SharedUdpUnitedSink {
 public:
  RecordingSink();
  ~RecordingSink() override;

  void OnUdpPacket(scoped_refptr<Multiplexer> multiplexer,
                   scoped_refptr<IoEContext> datagram,
                   int32_t listener_id) override;
  void OnEchoReply(scoped_refptr<Multiplexer> multiplexer,
                   scoped_refptr<IoEContext> datagram) override;
  void MultiplexerError(scoped_refptr<Multiplexer> multiplexer) override;

  // Wait until at least `count` packets (or echo replies) have arrived;
  // false after a generous time-out.
  bool WaitForPackets(size_t count,
                      base::TimeDelta limit = base::TimeDelta::FromSeconds(10));
  bool WaitForEchoReplies(
      size_t count,
      base::TimeDelta limit = base::TimeDelta::FromSeconds(10));
  bool WaitForErrors(size_t count,
                     base::TimeDelta limit = base::TimeDelta::FromSeconds(10));
  std::vector<ReceivedDatagram> packets();
  std::vector<ReceivedDatagram> echo_replies();
  std::vector<int32_t> errors();

 private:
  template <typename T>
  bool WaitFor(const std::vector<T>* list, size_t count, base::TimeDelta limit);
  static ReceivedDatagram Record(Multiplexer* multiplexer,
                                 IoEContext* datagram,
                                 int32_t listener_id);

  base::Lock lock_;
  base::ConditionVariable changed_;
  std::vector<ReceivedDatagram> packets_;
  std::vector<ReceivedDatagram> echo_replies_;
  std::vector<int32_t> errors_;
};

// A blocking UDP socket bound to 127.0.0.1 (or ::1) with a receive time-out.
class UdpPeer {
 public:
  explicit UdpPeer(bool ipv6 = false);
  ~UdpPeer();

  bool ok() const { return fd_ >= 0; }
  net::IPEndPoint endpoint() const { return endpoint_; }
  bool SendTo(const net::IPEndPoint& to, const std::vector<uint8_t>& bytes);
  // False when nothing arrives within `wait`.
  bool Receive(std::vector<uint8_t>* bytes,
               net::IPEndPoint* from,
               base::TimeDelta wait = base::TimeDelta::FromSeconds(5));

 private:
  int fd_ = -1;
  net::IPEndPoint endpoint_;
};

// The loopback address of the multiplexer's family with its bound port.
net::IPEndPoint LoopbackOf(const Multiplexer& multiplexer);

// A 16-byte header with word 0 and word 3 set (other bytes zero) followed by
// `extra` bytes of `fill`.
std::vector<uint8_t> MakeHeader(uint32_t word0,
                                uint32_t word3,
                                size_t extra = 0,
                                uint8_t fill = 0);

}  // namespace test
}  // namespace aio

#endif  // CORE_AIO_DRIVE_FAKETCP_TESTS_SUPPORT_MULTIPLEXER_TEST_SUPPORT_H_
