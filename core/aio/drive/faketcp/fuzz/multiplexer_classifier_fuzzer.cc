// Feeds arbitrary datagrams to the multiplexer's classifier on its own
// thread. Every answer must go to the sender and never be larger than the
// datagram that caused it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "core/aio/drive/faketcp/multiplexer.h"
#include "core/aio/packet_buffer.h"
#include "core/jbase/waitable_task_runner_event.h"

namespace aio {
namespace {

// A multiplexer whose sends are checked instead of leaving.
class CheckingMultiplexer : public Multiplexer {
 public:
  CheckingMultiplexer()
      : Multiplexer(nullptr,
                    0,
                    net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0),
                    1,
                    false) {}

  void Expect(const net::SockaddrStorage& from, size_t length) {
    from_ = from;
    limit_ = length;
  }

  int SendTo(scoped_refptr<SocketAddressRef> address,
             const uint8_t* data,
             uint32_t length) override {
    return SendTo(address->storage(), data, length);
  }
  int SendTo(const net::SockaddrStorage& address,
             const uint8_t*,
             uint32_t length) override {
    if (length > limit_ || address.addr_len != from_.addr_len ||
        memcmp(address.addr, from_.addr, address.addr_len) != 0) {
      abort();
    }
    return 0;
  }
  int SendToBuffer(scoped_refptr<SocketAddressRef>,
                   scoped_refptr<BufferData>) override {
    abort();
  }
  int SendToBuffer(const net::SockaddrStorage&,
                   scoped_refptr<BufferData>) override {
    abort();
  }
  int SendToPacket(scoped_refptr<SocketAddressRef>,
                   MultiplexerPacket*) override {
    abort();
  }
  int SendToPacket(const net::SockaddrStorage&, MultiplexerPacket*) override {
    abort();
  }
  int SendToPacketAndData(scoped_refptr<SocketAddressRef>,
                          MultiplexerPacket*,
                          const uint8_t*,
                          uint32_t) override {
    abort();
  }
  int SendToPacketAndData(const net::SockaddrStorage&,
                          MultiplexerPacket*,
                          const uint8_t*,
                          uint32_t) override {
    abort();
  }
  int SendToPacketAndBuffer(scoped_refptr<SocketAddressRef>,
                            MultiplexerPacket*,
                            scoped_refptr<BufferData>) override {
    abort();
  }
  int SendToPacketAndBuffer(const net::SockaddrStorage&,
                            MultiplexerPacket*,
                            scoped_refptr<BufferData>) override {
    abort();
  }
  bool Initializ() override { return thread()->Start(); }
  void Close() override { thread()->Stop(); }

  scoped_refptr<base::SingleThreadTaskRunner> runner() {
    return thread()->task_runner();
  }

 private:
  ~CheckingMultiplexer() override = default;

  net::SockaddrStorage from_;
  size_t limit_ = 0;
};

// Takes whatever the classifier hands on and looks at all of it.
class Sink : public KcpUnitedSink, public SharedUdpUnitedSink {
 public:
  void OnUdpPacket(scoped_refptr<Multiplexer>,
                   scoped_refptr<IoEContext> datagram,
                   int32_t) override {
    Touch(*datagram);
  }
  void OnEchoReply(scoped_refptr<Multiplexer>,
                   scoped_refptr<IoEContext> datagram) override {
    Touch(*datagram);
  }
  void MultiplexerError(scoped_refptr<Multiplexer>) override {}

  uint32_t sum = 0;

 private:
  void Touch(const IoEContext& datagram) {
    const uint8_t* data = datagram.buffer->data();
    for (uint32_t i = 0; i < datagram.buffer->length(); ++i)
      sum += data[i];
  }
};

struct Fixture {
  Fixture() : multiplexer(base::MakeRefCounted<CheckingMultiplexer>()) {
    logging::SetMinLogLevel(logging::LOG_FATAL);
    CHECK(multiplexer->Initializ());
    multiplexer->InitKcpUnited(&sink);
    multiplexer->InitSharedUdpUnited(&sink);
  }
  Sink sink;
  scoped_refptr<CheckingMultiplexer> multiplexer;
};

void Classify(CheckingMultiplexer* multiplexer,
              scoped_refptr<IoEContext> context) {
  multiplexer->OnUdpDatagram(std::move(context));
}

}  // namespace
}  // namespace aio

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static aio::Fixture* fixture = new aio::Fixture();
  if (size > aio::Multiplexer::kReceiveBlockSize)
    return 0;
  auto context = base::MakeRefCounted<aio::IoEContext>();
  context->buffer =
      base::MakeRefCounted<aio::PooledBlock>(data, static_cast<uint32_t>(size));
  context->buffer->SetLength(static_cast<uint32_t>(size));
  net::SockaddrStorage from;
  CHECK(net::IPEndPoint(net::IPAddress(127, 0, 0, 1), 4242)
            .ToSockAddr(from.addr, &from.addr_len));
  context->address = from;
  fixture->multiplexer->Expect(from, size);
  fixture->multiplexer->runner()->PostTask(
      FROM_HERE,
      base::BindOnce(&aio::Classify,
                     base::Unretained(fixture->multiplexer.get()), context));
  base::WaitableTaskRunnerEvent(fixture->multiplexer->runner().get()).Wait();
  return 0;
}
