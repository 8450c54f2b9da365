/*
 * Plays the proxy side of SOCKS4, SOCKS5, HTTP CONNECT and a small binary relay record, for
 * clients under test. Each connection gets a Handshake on its own thread, which reads the request,
 * applies the configured fault and credentials, connects to the target and then relays. The
 * Handshake keeps a private session record and publishes copies through Update, which stores them
 * under a mutex and wakes the waiting test. Tests read the copies with WaitForSession and
 * WaitForBound, so they never touch a record that a connection thread is still changing.
 */
#include "core/aio/drive/proxy/tests/support/test_proxy_server.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <utility>

#include "base/base64.h"
#include "base/string_number_conversions.h"
#include "base/string_util.h"

namespace aio {
namespace proxy_test {
namespace {

// Caps both an HTTP request header and a SOCKS4 user ID, so input without a terminator cannot grow
// the buffer without end.
constexpr size_t kMaxHeaderBytes = 8192;
constexpr int kRelayPollStepMs = 20;

// The casts to uint8_t keep bytes of 0x80 and up from being sign-extended: {0x1F, 0x90} gives
// 0x1F90, which is 8080. The caller must already have read both bytes.
uint16_t BigEndian16(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>((static_cast<uint8_t>(bytes[at]) << 8) |
                               static_cast<uint8_t>(bytes[at + 1]));
}

// The size selects the address family: 4 bytes for IPv4, 16 for IPv6.
net::IPAddress AddressAt(const std::string& bytes, size_t at, size_t size) {
  return net::IPAddress(reinterpret_cast<const uint8_t*>(bytes.data()) + at,
                        size);
}

// {address bytes, port}, as SOCKS writes an endpoint.
std::string AddressAndPort(const net::IPEndPoint& endpoint) {
  std::string out(
      reinterpret_cast<const char*>(endpoint.address().bytes().data()),
      endpoint.address().size());
  out.push_back(static_cast<char>(endpoint.port() >> 8));
  out.push_back(static_cast<char>(endpoint.port() & 0xFF));
  return out;
}

// A SOCKS5 reply with an IPv4 address.
std::string Socks5Reply(uint8_t code, const net::IPEndPoint& bound) {
  std::string out = {5, static_cast<char>(code), 0, 1};
  if (bound.address().IsIPv4())
    return out + AddressAndPort(bound);
  // Anything but IPv4, including the empty endpoint of a failure reply, becomes four zero address
  // bytes and two zero port bytes, so the reply is 10 bytes either way.
  return out + std::string(6, '\0');
}

}  // namespace

// One connection's conversation, on that connection's thread.
class TestProxyServer::Handshake {
 public:
  // The config is held by reference and the server by pointer. Both outlive this object because
  // the server's destructor joins the connection threads first.
  Handshake(TestProxyServer* server, ScopedFd connection, size_t index)
      : server_(server),
        config_(server->config_),
        fd_(std::move(connection)),
        index_(index) {}

  void Run() {
    switch (config_.kind) {
      case TestProxyKind::kSocks4:
        Socks4();
        break;
      case TestProxyKind::kSocks5:
        Socks5();
        break;
      case TestProxyKind::kHttp:
        Http();
        break;
      case TestProxyKind::kRelay:
        RelayRecord();
        break;
    }
    // Does nothing if the handshake already finished. Otherwise it marks an early return as ended
    // without a grant, so WaitForSession need not wait for its timeout.
    Finish(false);
  }

 private:
  // Appends to what is already there, so a request builds up piece by piece and offsets count from
  // its first byte. A zero size succeeds without touching the socket, as an empty user name needs.
  bool Read(size_t size, std::string* into) {
    const size_t at = into->size();
    into->resize(at + size);
    return size == 0 || ReadExact(fd_.get(), &(*into)[at], size);
  }

  void Record(const std::string& request) {
    session_.requests.push_back(request);
    Publish();
  }

  // Publishes before sending, so a client that has the reply can rely on the server's record of
  // it. The after_reply bytes go out in the same send as the final reply but are left out of the
  // recorded replies.
  bool Reply(const std::string& bytes, bool final) {
    session_.replies.push_back(bytes);
    Publish();
    return SendAll(fd_.get(), final ? bytes + config_.after_reply : bytes);
  }

  void Publish() { server_->Update(index_, session_); }

  void Finish(bool granted) {
    if (session_.finished)
      return;
    session_.finished = true;
    session_.granted = granted;
    Publish();
  }

  // Grants the request and relays between the client and `target`.
  void GrantAndRelay(const std::string& reply, int target) {
    // Finish comes before the relay so that WaitForSession can return while the tunnel is still
    // open. With a fault configured the relay still runs, but the session does not count as
    // granted.
    if (!Reply(reply, true))
      return;
    Finish(config_.fault == TestProxyFault::kNone);
    server_->Relay(fd_.get(), target);
  }

  void Socks4() {
    std::string request;
    // The fixed part is version, command, two port bytes and four address bytes; a user ID ending
    // in a zero byte follows.
    if (!Read(8, &request))
      return;
    do {
      if (request.size() > 8 + kMaxHeaderBytes || !Read(1, &request))
        return;
    } while (request.back() != '\0');
    Record(request);
    const net::IPEndPoint target(AddressAt(request, 4, 4),
                                 BigEndian16(request, 2));
    // Leaves out the 8 fixed bytes and the final zero: with user ID "bob" the request has 12
    // bytes, and 12 - 9 gives the 3 wanted.
    const std::string user_id = request.substr(8, request.size() - 9);
    ScopedFd out;
    // An empty configured user accepts any user ID. A request that fails a check leaves `out`
    // invalid, so it gets the same code 91 as a failed connection.
    if (request[0] == 4 && request[1] == 1 &&
        config_.fault != TestProxyFault::kRefuse &&
        (config_.user.empty() || user_id == config_.user)) {
      out = ConnectTcp(target);
    }
    std::string reply = {
        config_.fault == TestProxyFault::kBadVersion ? '\4' : '\0',
        static_cast<char>(out.is_valid() ? 90 : 91)};
    // The reply repeats the request's port and address.
    reply += request.substr(2, 2) + request.substr(4, 4);
    if (!out.is_valid()) {
      Reply(reply, false);
      return;
    }
    GrantAndRelay(reply, out.get());
  }

  void Socks5() {
    std::string greeting;
    // The second byte says how many method bytes follow.
    if (!Read(2, &greeting) ||
        !Read(static_cast<uint8_t>(greeting[1]), &greeting)) {
      return;
    }
    Record(greeting);
    // Method 0 is no authentication and 2 is user name and password. One is required, never
    // either.
    const char wanted = config_.user.empty() ? 0 : 2;
    const bool offered =
        greeting.find(wanted, 2) != std::string::npos && greeting[0] == 5;
    // The search starts at index 2 to skip the version and the count; in {5, 2, 0, 1} the count
    // would otherwise pass for method 2. With the method missing the answer is 0xFF and the
    // conversation ends, as it does after a wrong version.
    const char version = config_.fault == TestProxyFault::kBadVersion ? 4 : 5;
    if (!Reply(std::string{version, offered ? wanted : '\xFF'}, false) ||
        !offered || version != 5) {
      return;
    }
    if (wanted == 2 && !Socks5Auth())
      return;

    std::string request;
    if (!Read(4, &request))
      return;
    const uint8_t type = static_cast<uint8_t>(request[3]);
    // Type 1 is an IPv4 address and type 4 an IPv6 address.
    size_t address_size = type == 1 ? 4 : type == 4 ? 16 : 0;
    if (type == 3) {
      if (!Read(1, &request))
        return;
      address_size = static_cast<uint8_t>(request[4]) + 1;
      request.pop_back();
    }
    if (address_size == 0 || !Read(address_size + 2, &request))
      return;
    Record(request);
    if (type == 3 || request[0] != 5 ||
        config_.fault == TestProxyFault::kRefuse) {
      Reply(Socks5Reply(type == 3 ? 8 : 5, net::IPEndPoint()), false);
      return;
    }
    // The port follows the address, so it starts at index 8 for IPv4 and 20 for IPv6.
    const net::IPEndPoint target(AddressAt(request, 4, address_size),
                                 BigEndian16(request, 4 + address_size));
    switch (request[1]) {
      case 1:
        Socks5Connect(target);
        return;
      case 2:
        Socks5Bind();
        return;
      case 3:
        Socks5UdpAssociate(target);
        return;
      default:
        // Code 7 means the command is not supported.
        Reply(Socks5Reply(7, net::IPEndPoint()), false);
        return;
    }
  }

  bool Socks5Auth() {
    std::string auth;
    // The reads depend on their order: auth.back() is the password length only because that single
    // byte was read just before.
    if (!Read(2, &auth) || !Read(static_cast<uint8_t>(auth[1]), &auth) ||
        !Read(1, &auth) || !Read(static_cast<uint8_t>(auth.back()), &auth)) {
      return false;
    }
    Record(auth);
    const size_t user_size = static_cast<uint8_t>(auth[1]);
    const std::string user = auth.substr(2, user_size);
    // Skips the version, both length bytes and the user name: for "bob" the name is at 2 to 4, its
    // password's length at 5 and the password at 6.
    const std::string password = auth.substr(3 + user_size);
    const bool ok =
        auth[0] == 1 && user == config_.user && password == config_.password;
    // The client gets an answer either way, but wrong credentials return false and end the
    // conversation.
    return Reply(std::string{1, ok ? '\0' : '\1'}, false) && ok;
  }

  void Socks5Connect(const net::IPEndPoint& target) {
    ScopedFd out = ConnectTcp(target);
    if (!out.is_valid()) {
      Reply(Socks5Reply(5, net::IPEndPoint()), false);
      return;
    }
    GrantAndRelay(Socks5Reply(0, LocalEndpointOf(out.get())), out.get());
  }

  // BIND sends two replies: the first names the listening endpoint, the second the peer that
  // connected to it. Only the second is final, so after_reply bytes and the grant wait for it.
  void Socks5Bind() {
    ScopedFd listener = ListenTcpLoopback();
    if (!listener.is_valid()) {
      Reply(Socks5Reply(1, net::IPEndPoint()), false);
      return;
    }
    // Set before Reply, whose publishing is what lets WaitForBound return.
    session_.bound = LocalEndpointOf(listener.get());
    if (!Reply(Socks5Reply(0, session_.bound), false) ||
        !server_->WaitReadableUnlessStopping(listener.get(), kWaitMs)) {
      return;
    }
    ScopedFd incoming(
        ::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!incoming.is_valid())
      return;
    GrantAndRelay(Socks5Reply(0, PeerEndpointOf(incoming.get())),
                  incoming.get());
  }

  // `source`: where the client said its datagrams would come from; zero
  // fields are not known yet.
  void Socks5UdpAssociate(const net::IPEndPoint& source) {
    ScopedFd relay = BindUdpLoopback();
    if (!relay.is_valid()) {
      Reply(Socks5Reply(1, net::IPEndPoint()), false);
      return;
    }
    session_.bound = LocalEndpointOf(relay.get());
    if (!Reply(Socks5Reply(0, session_.bound), true))
      return;
    // The association counts as granted once the reply is sent, before any datagram arrives.
    Finish(true);
    RelayDatagrams(relay.get(), source);
  }

  // Datagrams from the client carry {0, 0, fragment, type 1, address, port}
  // and go on without it; the answers come back with the sender's header.
  // As strict servers do, only the source the request named counts as the
  // client (the first sender that matches its non-zero fields); anything
  // else that does not come from the client's targets is dropped. The
  // association ends with the control connection.
  void RelayDatagrams(int relay, const net::IPEndPoint& named) {
    net::IPEndPoint client;
    while (!server_->stopping()) {
      pollfd entries[2] = {{fd_.get(), POLLIN, 0}, {relay, POLLIN, 0}};
      const int rv = ::poll(entries, 2, kRelayPollStepMs);
      if (rv < 0 && errno == EINTR)
        continue;
      if (rv < 0)
        return;
      // Bytes on the control connection have no meaning here and are thrown away; reading them is
      // how its close is noticed.
      if (entries[0].revents) {
        char ignored[256];
        if (::recv(fd_.get(), ignored, sizeof(ignored), 0) <= 0)
          return;
      }
      if (!entries[1].revents)
        continue;
      std::string bytes;
      net::IPEndPoint from;
      if (!ReceiveDatagram(relay, &bytes, &from))
        continue;
      const bool named_source =
          (named.address().IsZero() || from.address() == named.address()) &&
          (named.port() == 0 || from.port() == named.port());
      // Port 0 marks a client not learned yet. Once learned, both its address and its port must
      // match.
      const bool from_client =
          client.port() == 0 ? named_source : from == client;
      // The header takes 10 bytes: two zeros, fragment, type, four address bytes and two port
      // bytes. Fragments and other address types are dropped, and only a datagram with a valid
      // header fixes the client.
      if (from_client && bytes.size() >= 10 && bytes[0] == 0 && bytes[1] == 0 &&
          bytes[2] == 0 && bytes[3] == 1) {
        client = from;
        SendDatagram(
            relay, bytes.substr(10),
            net::IPEndPoint(AddressAt(bytes, 4, 4), BigEndian16(bytes, 8)));
      } else if (!from_client && client.port() != 0 &&
                 from.address().IsIPv4()) {
        // Until a client is known there is nowhere to send an answer. The header written here is
        // type 1, so it can only name an IPv4 sender.
        SendDatagram(relay,
                     std::string{0, 0, 0, 1} + AddressAndPort(from) + bytes,
                     client);
      }
    }
  }

  void Http() {
    std::string request;
    // Reading one byte at a time stops exactly at the blank line, which leaves any tunnel data
    // sent early in the socket for the relay.
    while (!base::EndsWith(request, "\r\n\r\n", base::CompareCase::SENSITIVE)) {
      if (request.size() > kMaxHeaderBytes || !Read(1, &request))
        return;
    }
    Record(request);
    if (config_.fault == TestProxyFault::kBadVersion) {
      // These bytes are no HTTP status line, so the client sees a reply of the wrong protocol.
      Reply(std::string{5, 0}, false);
      return;
    }
    if (config_.fault == TestProxyFault::kRefuse) {
      Reply("HTTP/1.1 403 Forbidden\r\n\r\n", false);
      return;
    }
    if (!config_.user.empty()) {
      // The line breaks on both sides make the whole header line match, not just a prefix of it.
      // The name is compared with this exact casing. User "u" with password "p" expects "Basic
      // dTpw".
      const std::string expected =
          "\r\nProxy-authorization: Basic " +
          base::Base64Encode(config_.user + ":" + config_.password) + "\r\n";
      if (request.find(expected) == std::string::npos) {
        Reply(
            "HTTP/1.1 407 Proxy Authentication Required\r\n"
            "Proxy-Authenticate: Basic realm=\"test\"\r\n\r\n",
            false);
        return;
      }
    }
    // "CONNECT host:port HTTP/1.1"
    const size_t host_at = 8;
    const size_t space = request.find(' ', host_at);
    // Searching back from the space finds the last colon, so the colons inside a bracketed IPv6
    // host are not taken for the port separator.
    const size_t colon = request.rfind(':', space);
    net::IPAddress address;
    unsigned port = 0;
    ScopedFd out;
    if (request.compare(0, host_at, "CONNECT ") == 0 &&
        space != std::string::npos && colon != std::string::npos &&
        colon > host_at &&
        net::ParseURLHostnameToAddress(
            base::StringPiece(request).substr(host_at, colon - host_at),
            &address) &&
        base::StringToUint(
            base::StringPiece(request).substr(colon + 1, space - colon - 1),
            &port) &&
        port <= 0xFFFF) {
      out = ConnectTcp(net::IPEndPoint(address, static_cast<uint16_t>(port)));
    }
    if (!out.is_valid()) {
      Reply("HTTP/1.1 502 Bad Gateway\r\n\r\n", false);
      return;
    }
    GrantAndRelay(
        "HTTP/1.1 200 Connection established\r\nProxy-agent: brv-test\r\n\r\n",
        out.get());
  }

  void RelayRecord() {
    std::string request;
    if (!Read(6, &request))
      return;
    const uint16_t size = BigEndian16(request, 4);
    if ((size != 4 && size != 16) || !Read(size, &request))
      return;
    Record(request);
    ScopedFd out;
    if (request[0] == 4 && request[1] == 1 &&
        config_.fault != TestProxyFault::kRefuse) {
      out = ConnectTcp(net::IPEndPoint(AddressAt(request, 6, size),
                                       BigEndian16(request, 2)));
    }
    const std::string reply = {
        config_.fault == TestProxyFault::kBadVersion ? '\1' : '\0',
        static_cast<char>(out.is_valid() ? 90 : 91)};
    if (!out.is_valid()) {
      Reply(reply, false);
      return;
    }
    GrantAndRelay(reply, out.get());
  }

  TestProxyServer* const server_;
  const TestProxyConfig& config_;
  ScopedFd fd_;
  const size_t index_;
  TestProxySession session_;
};

TestProxyServer::TestProxyServer(TestProxyConfig config)
    : config_(std::move(config)) {}

TestProxyServer::~TestProxyServer() {
  // Connection threads use this class's config, sessions and mutex, so they must be joined before
  // those members are destroyed.
  Stop();
}

void TestProxyServer::Serve(ScopedFd connection, size_t index) {
  Handshake(this, std::move(connection), index).Run();
}

void TestProxyServer::Update(size_t index, const TestProxySession& session) {
  std::lock_guard<std::mutex> lock(mutex_);
  sessions_[index] = session;
  changed_.notify_all();
}

// After kWaitMs it returns whatever has been published, so callers must check `finished`; an index
// that never published gives a default session.
TestProxySession TestProxyServer::WaitForSession(size_t index) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait_for(lock, std::chrono::milliseconds(kWaitMs), [&] {
    auto it = sessions_.find(index);
    return it != sessions_.end() && it->second.finished;
  });
  auto it = sessions_.find(index);
  return it == sessions_.end() ? TestProxySession() : it->second;
}

// Returns as soon as the relay or listening port is published, while the handshake may still be
// going on. On timeout the endpoint's port is still 0.
net::IPEndPoint TestProxyServer::WaitForBound(size_t index) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait_for(lock, std::chrono::milliseconds(kWaitMs), [&] {
    auto it = sessions_.find(index);
    return it != sessions_.end() && it->second.bound.port() != 0;
  });
  auto it = sessions_.find(index);
  return it == sessions_.end() ? net::IPEndPoint() : it->second.bound;
}

}  // namespace proxy_test
}  // namespace aio
