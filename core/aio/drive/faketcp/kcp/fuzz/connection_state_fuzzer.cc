// The server side of reliable-UDP connections driven as hostile peers would:
// first and second connect requests (with the cookie the server handed out,
// or a forged one), KCP segments on accepted conversations, probes, close
// requests, arbitrary control datagrams and raw bytes from four senders,
// and the application's receives, sends and closes on what was accepted.
//
// Beyond "no crash" it checks what the handshake promises: a conversation
// of a sender is accepted at most once with one cookie (replays name the
// same id; once the cookie period turns, the new cookie is a new
// connection of the same conversation), only
// with the cookie that sender was given, accepted ids are distinct and no
// more than the table holds, each accept completion names an accepted id
// once, every answer goes to a sender, and a probe answer is never larger
// than its request.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "base/logging.h"
#include "core/aio/drive/faketcp/kcp/kcp_united.h"
#include "core/aio/drive/faketcp/kcp/tests/support/rudp_harness.h"
#include "core/aio/drive/faketcp/multiplexer_packet.h"
#include "core/aio/drive/faketcp/rudp_records.h"
#include "core/aio/shared_data.h"

namespace {

// Reads the input front to back, so seeds are easy to write: integers
// little-endian in as many bytes as their type (or range) needs, strings
// as a 2-byte length and the bytes; zeros once the input is used up.
class InputReader {
 public:
  InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t remaining_bytes() const { return size_ - at_; }
  bool ConsumeBool() { return (ConsumeIntegral<uint8_t>() & 1) != 0; }
  template <typename T>
  T ConsumeIntegral() {
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(T) && at_ < size_; ++i)
      value |= uint64_t{data_[at_++]} << (8 * i);
    return static_cast<T>(value);
  }
  template <typename T>
  T ConsumeIntegralInRange(T low, T high) {
    const uint64_t span = static_cast<uint64_t>(high - low) + 1;
    const uint64_t value =
        span <= 256 ? ConsumeIntegral<uint8_t>() : ConsumeIntegral<uint32_t>();
    return static_cast<T>(low + static_cast<T>(value % span));
  }
  std::string ConsumeRandomLengthString(size_t max) {
    size_t length = std::min<size_t>(ConsumeIntegral<uint16_t>(), max);
    length = std::min(length, remaining_bytes());
    std::string bytes(reinterpret_cast<const char*>(data_ + at_), length);
    at_ += length;
    return bytes;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

constexpr uint32_t kCapacity = 8;
constexpr uint16_t kFirstSenderPort = 5000;
constexpr int kSenders = 4;
constexpr size_t kMaxSteps = 64;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "connection state invariant broken: %s\n", what);
  std::abort();
}

net::IPEndPoint Sender(int index) {
  return net::IPEndPoint(net::IPAddress::IPv4Localhost(),
                         static_cast<uint16_t>(kFirstSenderPort + index));
}

// One sender's conversation as the fuzzer drives it.
using PeerKey = std::pair<int, uint32_t>;  // sender index, client conversation
using AcceptKey = std::pair<PeerKey, int32_t>;  // and the cookie

class Session {
 public:
  Session()
      : multiplexer_(base::MakeRefCounted<kcp_test::RecordingMultiplexer>(
            net::IPEndPoint(net::IPAddress::IPv4Localhost(), 7000),
            true)),
        source_(multiplexer_),
        united_(kCapacity, nullptr, &source_),
        centre_(base::MakeRefCounted<aio::IoEMessageCenter>()) {
    SetAioLoopbackFlagInternal(0);
    united_.Init();
    listener_ = static_cast<uint32_t>(united_.CreateSocket(0));
    united_.SetMessageCenter(listener_, centre_);
    if (united_.Listen(listener_,
                       net::IPEndPoint(net::IPAddress::IPv4Localhost(), 7000),
                       base::MakeRefCounted<aio::IoEContext>(), 0) != 0)
      Fail("listen");
  }
  ~Session() {
    united_.Uninit();
    Drain();
  }

  void Step(InputReader& in) {
    const int sender = in.ConsumeIntegralInRange<int>(0, kSenders - 1);
    // Mostly a few well-known conversations, so steps meet each other.
    const uint32_t client =
        in.ConsumeBool() ? in.ConsumeIntegral<uint32_t>()
                         : 0x00100000u + (in.ConsumeIntegral<uint8_t>() & 3);
    const PeerKey key{sender, client};
    switch (in.ConsumeIntegralInRange<int>(0, 7)) {
      case 0:
        FirstRequest(in, key);
        break;
      case 1:
        SecondRequest(in, key);
        break;
      case 2:
        Segment(in, key);
        break;
      case 3:
        Probe(in, sender);
        break;
      case 4:
        CloseRequest(in, key);
        break;
      case 5: {
        const bool control = in.ConsumeBool();
        const uint32_t type = in.ConsumeIntegral<uint16_t>() & 0x7FFF;
        const uint32_t value = in.ConsumeIntegral<uint32_t>();
        const std::string payload = in.ConsumeRandomLengthString(2048);
        aio::MultiplexerPacket packet;
        if (control)
          packet.SetControl(type, value, nullptr);
        else
          packet.SetData(type, value, nullptr);
        packet.SetSourceConversation(client);
        FeedRaw(kcp_test::WireBytes(&packet) + payload, sender);
        break;
      }
      case 6:
        FeedRaw(in.ConsumeRandomLengthString(2048), sender);
        break;
      default:
        Application(in, key);
        break;
    }
    Drain();
  }

 private:
  aio::KcpHandShake Request(InputReader& in,
                            int32_t type,
                            uint32_t client,
                            int32_t cookie) {
    aio::KcpHandShake hs;
    if (in.ConsumeBool())
      hs.w0 = in.ConsumeIntegral<int32_t>();
    hs.w1 = type;
    hs.w2 = static_cast<int32_t>(client);
    hs.w3 = cookie;
    hs.w4 = in.ConsumeIntegral<int32_t>();
    hs.w5 = in.ConsumeIntegral<int32_t>();
    hs.w6 = in.ConsumeIntegral<int32_t>();
    hs.w7 = in.ConsumeIntegral<int32_t>();
    return hs;
  }

  void FirstRequest(InputReader& in, const PeerKey& key) {
    const aio::KcpHandShake hs =
        Request(in, aio::KcpHandShake::kConnectFirstRequest, key.second, 0);
    Feed(kcp_test::HandShakeDatagram(key.second, hs), key.first);
  }

  void SecondRequest(InputReader& in, const PeerKey& key) {
    auto issued = cookies_.find(key);
    const bool forged = issued == cookies_.end() || in.ConsumeBool();
    const int32_t cookie =
        forged ? in.ConsumeIntegral<int32_t>() : *issued->second.rbegin();
    const aio::KcpHandShake hs = Request(
        in, aio::KcpHandShake::kConnectSecondRequset, key.second, cookie);
    pending_second_ = {key, cookie};
    Feed(kcp_test::HandShakeDatagram(key.second, hs), key.first);
    pending_second_.reset();
  }

  void Segment(InputReader& in, const PeerKey& key) {
    auto it = accepted_.find(key);
    const uint32_t to =
        it != accepted_.end() ? it->second : in.ConsumeIntegral<uint32_t>();
    std::string payload = in.ConsumeRandomLengthString(1500);
    // The KCP conversation number is the cookie, little-endian in front.
    auto cookie = cookies_.find(key);
    if (payload.size() >= 4 && cookie != cookies_.end() && in.ConsumeBool()) {
      const int32_t number = *cookie->second.rbegin();
      std::memcpy(payload.data(), &number, 4);
    }
    aio::MultiplexerPacket packet;
    packet.SetData(aio::kKcpSegment, to, nullptr);
    packet.SetSourceConversation(key.second);
    Feed(kcp_test::WireBytes(&packet) + payload, key.first);
  }

  void Probe(InputReader& in, int sender) {
    const uint32_t padding = in.ConsumeIntegralInRange<uint32_t>(0, 1400);
    const uint32_t claimed =
        in.ConsumeBool() ? padding : in.ConsumeIntegral<uint32_t>();
    const std::string request = kcp_test::ControlDatagram(
        aio::kProbe, in.ConsumeIntegral<uint32_t>(),
        kcp_test::BigEndianWords({in.ConsumeBool()
                                      ? aio::ProbeRecord::kRequest
                                      : in.ConsumeIntegral<uint32_t>(),
                                  in.ConsumeIntegral<uint32_t>(), 0, claimed}) +
            std::string(padding, '\0'));
    largest_probe_ = std::max(largest_probe_, request.size());
    Feed(request, sender);
  }

  void CloseRequest(InputReader& in, const PeerKey& key) {
    auto it = accepted_.find(key);
    auto cookie = cookies_.find(key);
    const uint32_t to =
        it != accepted_.end() ? it->second : in.ConsumeIntegral<uint32_t>();
    const uint32_t number =
        cookie != cookies_.end()
            ? static_cast<uint32_t>(*cookie->second.rbegin())
            : in.ConsumeIntegral<uint32_t>();
    // The request may close the connection; a later accept of the same
    // conversation is then a new one.
    if (it != accepted_.end())
      accepted_.erase(it);
    Feed(kcp_test::ControlDatagram(
             aio::kClose, key.second,
             kcp_test::BigEndianWords(
                 {in.ConsumeIntegralInRange<uint32_t>(0, 2), number, to})),
         key.first);
  }

  // What the service on top does with an accepted connection.
  void Application(InputReader& in, const PeerKey& key) {
    auto it = accepted_.find(key);
    if (it == accepted_.end())
      return;
    const uint32_t id = it->second;
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
      case 0: {
        auto context = base::MakeRefCounted<aio::IoEContext>();
        context->buffer = base::MakeRefCounted<aio::PooledBlock>(2048);
        (void)united_.RecvEx(id, context);
        break;
      }
      case 1: {
        const std::string bytes = in.ConsumeRandomLengthString(4096);
        if (bytes.empty())
          break;
        auto context = base::MakeRefCounted<aio::IoEContext>();
        context->buffer = base::MakeRefCounted<aio::PacketBuffer>(
            bytes.data(), static_cast<uint32_t>(bytes.size()));
        int out = 0;
        (void)united_.SendEx(id, context, &out);
        break;
      }
      default:
        united_.CloseSocket(id, 0);
        accepted_.erase(it);
        break;
    }
  }

  void Feed(const std::string& bytes, int sender) {
    united_.OnUdpPacket(multiplexer_,
                        kcp_test::DatagramFrom(bytes, Sender(sender)),
                        static_cast<int32_t>(listener_));
    Check(sender);
  }

  // A datagram the fuzzer made whole: it may be a second request with a
  // guessed cookie, which the cookie checks below cannot follow.
  void FeedRaw(const std::string& bytes, int sender) {
    auto parsed = kcp_test::ParseWire(bytes);
    if (parsed && parsed->control && parsed->type == aio::kClose)
      std::erase_if(accepted_, [sender](const auto& entry) {
        return entry.first.first == sender;
      });
    raw_ = true;
    Feed(bytes, sender);
    raw_ = false;
  }

  // Looks at every datagram that left since the last look. Connections
  // send segments from their managers' threads at any time; those are
  // only checked for their destination.
  void Check(int fed_sender) {
    for (auto& sent : multiplexer_->TakeSent()) {
      const uint16_t port = sent.to.port();
      if (!(sent.to.address() == net::IPAddress::IPv4Localhost()) ||
          port < kFirstSenderPort || port >= kFirstSenderPort + kSenders)
        Fail("a datagram went to someone who never sent one");
      auto parsed = kcp_test::ParseWire(sent.bytes);
      if (!parsed)
        Fail("a datagram left with a broken header");
      if (!parsed->control)
        continue;
      if (parsed->type == aio::kProbe) {
        if (sent.bytes.size() > largest_probe_)
          Fail("a probe answer is larger than any probe request");
      } else if (parsed->type == aio::kHandShake) {
        CheckHandShakeAnswer(fed_sender, *parsed);
      }
    }
  }

  void CheckHandShakeAnswer(int sender,
                            const kcp_test::ParsedDatagram& parsed) {
    aio::KcpHandShake answer;
    if (answer.Parse(reinterpret_cast<const uint8_t*>(parsed.payload.data()),
                     static_cast<uint32_t>(parsed.payload.size())) != 0)
      Fail("a handshake answer does not parse");
    const PeerKey key{sender, parsed.value};
    switch (answer.w1) {
      case aio::KcpHandShake::kConnectFirstResponse:
        cookies_[key].insert(answer.w3);
        break;
      case aio::KcpHandShake::kConnectSecondResponse: {
        const uint32_t id = static_cast<uint32_t>(answer.w2);
        if (!raw_) {
          if (!pending_second_ || pending_second_->first != key)
            Fail("an accept answers no second request of that conversation");
          // Cookies are stateless: one guessed before asking is fine, but
          // once the sender has asked, only what it was given is taken.
          auto issued = cookies_.find(key);
          if (issued != cookies_.end() &&
              !issued->second.count(pending_second_->second))
            Fail("accepted with a cookie the sender was not given");
        }
        // A connection the server dropped on its own may be made anew.
        const AcceptKey accept_key{key, answer.w3};
        auto earlier = accepted_with_cookie_.find(accept_key);
        if (earlier != accepted_with_cookie_.end() &&
            united_.kind_for_testing(earlier->second) != -1)
          Fail("one conversation was accepted twice with one cookie");
        if (!given_ids_.insert(id).second)
          Fail("two conversations got one id");
        accepted_[key] = id;
        accepted_with_cookie_[accept_key] = id;
        size_t connections = 0;
        for (size_t i = 0; i < united_.manager_count(); ++i)
          connections += united_.connection_count(i);
        // The listener takes one place of the table.
        if (connections > kCapacity - 1)
          Fail("more connections than the table holds");
        break;
      }
      case aio::KcpHandShake::kConnectRepeatResponse: {
        auto it = accepted_with_cookie_.find({key, answer.w3});
        if (it != accepted_with_cookie_.end() &&
            it->second != static_cast<uint32_t>(answer.w2))
          Fail("a replay names another id than the accept");
        break;
      }
      default:
        break;
    }
  }

  void Drain() {
    std::deque<std::unique_ptr<aio::IoECompletionItem>> items;
    centre_->TakeAll(&items);
    for (const auto& item : items) {
      if (!item->context || item->context->operation != aio::kOperAccept)
        continue;
      const uint32_t id = static_cast<uint32_t>(item->context->socket);
      if (!given_ids_.count(id))
        Fail("an accept completion names an id no answer gave");
      if (!completed_.insert(id).second)
        Fail("an accept completed twice");
    }
  }

  scoped_refptr<kcp_test::RecordingMultiplexer> multiplexer_;
  kcp_test::OneMultiplexerSource source_;
  aio::KcpUnited united_;
  scoped_refptr<aio::IoEMessageCenter> centre_;
  uint32_t listener_ = 0;

  // Every cookie handed to a conversation (the period may turn meanwhile).
  std::map<PeerKey, std::set<int32_t>> cookies_;
  // Accepted and not closed by either side as far as the fuzzer knows.
  std::map<PeerKey, uint32_t> accepted_;
  // Every accept by the cookie it was made with: the server knows its
  // connections by sender, conversation and cookie.
  std::map<AcceptKey, uint32_t> accepted_with_cookie_;
  std::set<uint32_t> given_ids_;
  std::set<uint32_t> completed_;
  std::optional<std::pair<PeerKey, int32_t>> pending_second_;
  size_t largest_probe_ = 0;
  bool raw_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Every refused datagram is logged; at fuzzing speed that is noise.
  static const bool quiet = (logging::SetMinLogLevel(logging::LOG_FATAL), true);
  (void)quiet;
  InputReader in(data, size);
  Session session;
  for (size_t step = 0; step < kMaxSteps && in.remaining_bytes() > 0; ++step)
    session.Step(in);
  return 0;
}
