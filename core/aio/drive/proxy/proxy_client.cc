/*
 * Runs a proxy handshake as a state machine in which each state has at most one request and one
 * reply. BuildRequest only reads the state; OnReply moves it on, once Judge finds a whole good
 * reply at the front of buffer_. The caller sets the target, forces kFirstRequest, then alternates
 * between sending a request and feeding receives to OnReply until it returns OK. SOCKS4, HTTP and
 * relay finish after one reply, while SOCKS5 goes through a method choice, optional authentication
 * and a command. Judging consumes nothing, so a partial reply is judged again from its first byte
 * when more arrives.
 */
#include "core/aio/drive/proxy/proxy_client.h"

#include <cstring>
#include <memory>
#include <utility>

#include "base/base64.h"
#include "base/string_piece.h"
#include "base/string_split.h"
#include "base/stringprintf.h"
#include "core/aio/drive/proxy/ipv4_form.h"
#include "core/aio/relay_address.h"
#include "core/aio/shared_data.h"
#include "net/net_errors.h"

namespace aio {
namespace {

constexpr uint8_t kSocks4Version = 4;
constexpr uint8_t kSocks4Connect = 1;
constexpr uint8_t kSocks4Granted = 90;
constexpr size_t kSocks4ReplySize = 8;
// The relay answers its record with {0, 90}.
constexpr size_t kRelayReplySize = 2;

constexpr uint8_t kSocks5Version = 5;
constexpr uint8_t kMethodNone = 0;
constexpr uint8_t kMethodUserPassword = 2;
constexpr uint8_t kAuthVersion = 1;
constexpr uint8_t kCommandConnect = 1;
constexpr uint8_t kCommandBind = 2;
constexpr uint8_t kCommandUdpAssociate = 3;
constexpr uint8_t kAddressIPv4 = 1;
constexpr uint8_t kAddressDomain = 3;
constexpr uint8_t kAddressIPv6 = 4;
constexpr size_t kSocks5FieldLimit = 255;

constexpr char kHttpPrefix[] = "HTTP/";

// High byte first, as the wire wants it whatever the host's byte order: 8080 (0x1F90) becomes
// 0x1F, 0x90.
void PutPort(uint8_t* out, uint16_t port) {
  out[0] = static_cast<uint8_t>(port >> 8);
  out[1] = static_cast<uint8_t>(port);
}

// Overwrites a string that held credentials before it is freed.
void Wipe(std::string* text) {
  // Writes through a volatile pointer have to be carried out; plain stores to a string about to be
  // freed could be optimized away.
  volatile char* p = text->empty() ? nullptr : &(*text)[0];
  for (size_t i = 0; i < text->size(); ++i)
    p[i] = 0;
  text->clear();
}

const char* Socks5ReplyText(uint8_t code) {
  switch (code) {
    case 1:
      return "general failure";
    case 2:
      return "connection not allowed by ruleset";
    case 3:
      return "network unreachable";
    case 4:
      return "host unreachable";
    case 5:
      return "connection refused";
    case 6:
      return "TTL expired";
    case 7:
      return "command not supported";
    case 8:
      return "address type not supported";
    default:
      return "unknown failure";
  }
}

}  // namespace

ProxyClient::ProxyClient(const common::ProxyOptions& options)
    : options_(options) {}

ProxyClient::~ProxyClient() {
  Wipe(&options_.user);
  Wipe(&options_.password);
}

void ProxyClient::SetTarget(const net::IPEndPoint& target) {
  target_ = target;
}

// Target, listen flag and last error text survive, so a handshake can be restarted without setting
// them again.
void ProxyClient::set_state(int32_t state) {
  state_ = state;
  buffer_.clear();
  failed_ = false;
}

// Records the reason but leaves state_ and failed_ alone: a request that could not be built does
// not by itself make later replies fail.
int ProxyClient::Fail(std::string why) {
  last_error_ = std::move(why);
  return net::ERR_FAILED;
}

// The counterpart of Fail for replies. It only reports the verdict; OnReply turns kBad into the
// lasting failure and empties the buffer.
ProxyClient::Judgement ProxyClient::Bad(std::string why) {
  last_error_ = std::move(why);
  return {Judgement::kBad, 0, state_};
}

// Requests -----------------------------------------------------------------

int ProxyClient::BuildRequest(uint8_t* buffer, uint32_t* length) {
  // Building does not advance the state, so calling again before a reply arrives writes the same
  // request again.
  switch (state_) {
    case kIdle:
    case kBindSecondReply:
    case kEstablished:
      return net::OK;
    case kFirstRequest:
      return BuildFirstRequest(buffer, length);
    case kAuth:
      return BuildAuth(buffer, length);
    case kConnect:
      return BuildSocks5Command(kCommandConnect, buffer, length);
    case kUdpAssociate:
      return BuildSocks5Command(kCommandUdpAssociate, buffer, length);
    case kBind:
      return BuildSocks5Command(kCommandBind, buffer, length);
    default:
      return Fail(base::StringPrintf("no request for state %d", state_));
  }
}

int ProxyClient::BuildFirstRequest(uint8_t* buffer, uint32_t* length) {
  switch (options_.kind) {
    case common::kProxySocks4:
      return BuildSocks4(buffer, length);
    case common::kProxySocks5:
      return BuildSocks5Greeting(buffer, length);
    case common::kProxyHttp:
      return BuildHttpConnect(buffer, length);
    case common::kProxyRelay:
      return BuildRelay(buffer, length);
    default:
      return Fail(base::StringPrintf("unknown proxy type %d", options_.kind));
  }
}

int ProxyClient::BuildSocks4(uint8_t* buffer, uint32_t* length) {
  const net::IPAddress address = IPv4Form(target_.address());
  if (!address.IsValid())
    return Fail("SOCKS4 needs an IPv4 target");
  const std::string& user = options_.user;
  // The user name ends at the first zero byte on the wire, so one inside it would cut the name
  // short and leave stray bytes behind the request.
  if (user.find('\0') != std::string::npos)
    return Fail("SOCKS4 user name holds a zero byte");
  // Version, command, two port bytes, four address bytes and the closing zero make 9; the user
  // name "user" gives 13.
  const size_t size = 9 + user.size();
  if (size > *length)
    return Fail("SOCKS4 user name does not fit the request");
  buffer[0] = kSocks4Version;
  buffer[1] = kSocks4Connect;
  PutPort(buffer + 2, target_.port());
  std::memcpy(buffer + 4, address.bytes().data(), 4);
  if (!user.empty())
    std::memcpy(buffer + 8, user.data(), user.size());
  buffer[8 + user.size()] = 0;
  *length = static_cast<uint32_t>(size);
  return net::OK;
}

int ProxyClient::BuildSocks5Greeting(uint8_t* buffer, uint32_t* length) {
  // The user name alone decides which method is offered; an empty password is still sent later as
  // a field of length 0.
  const bool with_user = !options_.user.empty();
  // Refused before anything is sent: the sub-negotiation could not carry
  // them anyway.
  if (with_user && (options_.user.size() > kSocks5FieldLimit ||
                    options_.password.size() > kSocks5FieldLimit)) {
    return Fail("SOCKS5 user name or password longer than 255 bytes");
  }
  if (*length < 3)
    return Fail("no room for the SOCKS5 greeting");
  buffer[0] = kSocks5Version;
  // One method is offered, never a choice, so the proxy either takes it or the handshake ends.
  buffer[1] = 1;
  buffer[2] = with_user ? kMethodUserPassword : kMethodNone;
  *length = 3;
  return net::OK;
}

int ProxyClient::BuildHttpConnect(uint8_t* buffer, uint32_t* length) {
  const net::IPAddress& address = target_.address();
  if (!address.IsValid())
    return Fail("HTTP CONNECT needs a target address");
  // An IPv6 address needs brackets, or its colons could not be told from the one before the port.
  const std::string host =
      address.IsIPv6() ? "[" + address.ToString() + "]" : address.ToString();
  const unsigned port = target_.port();
  std::string request;
  // Unlike the SOCKS5 greeting, this sends credentials only when both user name and password are
  // set.
  if (options_.user.empty() || options_.password.empty()) {
    request = base::StringPrintf("%s%s:%u%s", "CONNECT ", host.c_str(), port,
                                 " HTTP/1.1\r\n\r\n");
  } else {
    std::string credentials = options_.user + ":" + options_.password;
    std::string encoded = base::Base64Encode(credentials);
    // Each temporary that holds the credentials, plain or encoded, is wiped as soon as the next
    // form exists, and the finished request on both the failing and the good path.
    Wipe(&credentials);
    request = base::StringPrintf(
        "%s%s:%u%s%s%s%s", "CONNECT ", host.c_str(), port, " HTTP/1.1\r\n",
        "Proxy-authorization: Basic ", encoded.c_str(), "\r\n\r\n");
    Wipe(&encoded);
  }
  if (request.size() > *length) {
    Wipe(&request);
    return Fail("HTTP CONNECT request with these credentials does not fit");
  }
  std::memcpy(buffer, request.data(), request.size());
  *length = static_cast<uint32_t>(request.size());
  Wipe(&request);
  return net::OK;
}

int ProxyClient::BuildRelay(uint8_t* buffer, uint32_t* length) {
  if (!target_.address().IsValid())
    return Fail("relay request needs a target address");
  // The encoder is not told how much room there is, so it is checked here first: 10 bytes for an
  // IPv4 target, 22 for IPv6.
  if (*length < 6 + target_.address().size())
    return Fail("no room for the relay record");
  *length = static_cast<uint32_t>(EncodeRelayAddress(buffer, target_));
  return net::OK;
}

int ProxyClient::BuildAuth(uint8_t* buffer, uint32_t* length) {
  const std::string& user = options_.user;
  const std::string& password = options_.password;
  // Checked again although the greeting did so, because set_state can enter kAuth directly. Each
  // length goes into a single byte, and a longer field would be truncated there and no longer
  // match the bytes copied.
  if (user.size() > kSocks5FieldLimit || password.size() > kSocks5FieldLimit)
    return Fail("SOCKS5 user name or password longer than 255 bytes");
  // Version byte and two length bytes make 3; "user" with "password" gives 3 + 4 + 8 = 15. At the
  // field limits it is 513, which still fits kRequestBufferSize.
  const size_t size = 3 + user.size() + password.size();
  if (size > *length)
    return Fail("no room for the SOCKS5 sub-negotiation");
  uint8_t* out = buffer;
  *out++ = kAuthVersion;
  *out++ = static_cast<uint8_t>(user.size());
  if (!user.empty())
    std::memcpy(out, user.data(), user.size());
  out += user.size();
  *out++ = static_cast<uint8_t>(password.size());
  if (!password.empty())
    std::memcpy(out, password.data(), password.size());
  *length = static_cast<uint32_t>(size);
  return net::OK;
}

int ProxyClient::BuildSocks5Command(uint8_t command,
                                    uint8_t* buffer,
                                    uint32_t* length) {
  net::IPAddress address;
  uint16_t port = 0;
  switch (command) {
    case kCommandConnect:
      // An IPv4-mapped IPv6 target is sent as plain IPv4, so a proxy without IPv6 support can
      // still take it.
      address = IPv4Form(target_.address());
      // A target without an IPv4 form goes as an IPv6 address.
      if (!address.IsValid() && target_.address().IsIPv6())
        address = target_.address();
      if (!address.IsValid())
        return Fail("SOCKS5 CONNECT needs a target address");
      port = target_.port();
      break;
    case kCommandUdpAssociate:
      // The datagrams' source is not known here: the datagram socket sends
      // from whatever address its route to the proxy takes (another one on
      // a multi-homed host, behind a VPN or NAT). All zeros say so, and a
      // proxy that enforces the named source then takes the first sender.
      address = net::IPAddress::IPv4AllZeros();
      break;
    default:  // kCommandBind
      address = net::IPAddress::IPv4Localhost();
      port = target_.port();
      break;
  }
  // Four leading bytes and two for the port surround the address: 10 bytes for IPv4, 22 for IPv6.
  const size_t size = 6 + address.size();
  if (size > *length)
    return Fail("no room for the SOCKS5 request");
  buffer[0] = kSocks5Version;
  buffer[1] = command;
  buffer[2] = 0;
  buffer[3] = address.IsIPv4() ? kAddressIPv4 : kAddressIPv6;
  std::memcpy(buffer + 4, address.bytes().data(), address.size());
  PutPort(buffer + 4 + address.size(), port);
  *length = static_cast<uint32_t>(size);
  return net::OK;
}

// Replies ------------------------------------------------------------------

int ProxyClient::OnReply(const uint8_t* data,
                         uint32_t length,
                         bool datagram,
                         uint32_t* relay_address,
                         uint16_t* relay_port) {
  // Bytes passed in these states are not stored. Once established, received data belongs to the
  // session and must not come through here.
  if (state_ == kIdle || state_ == kEstablished)
    return net::OK;
  if (failed_)
    return net::ERR_FAILED;
  if (length > 0 && !data)
    return Fail("reply bytes missing");
  if (length > 0)
    buffer_.insert(buffer_.end(), data, data + length);

  // Happens when a call without new bytes finds nothing left over, for instance while the second
  // BIND reply is still on its way.
  if (buffer_.empty())
    return net::ERR_IO_PENDING;
  const Judgement judgement = Judge(datagram);
  if (judgement.kind == Judgement::kNeedMore)
    return net::ERR_IO_PENDING;
  // Surplus bytes are acceptable only when no request comes next. A method reply {5, 0} followed
  // by one more byte leaves 3 buffered against a length of 2 with kConnect next, and fails.
  if (judgement.kind == Judgement::kGood &&
      judgement.next_state != kEstablished &&
      judgement.next_state != kBindSecondReply &&
      buffer_.size() > judgement.length) {
    // The proxy may not speak before it has the next request: such bytes
    // cannot be placed in the conversation.
    last_error_ = "proxy sent bytes before the next request";
  } else if (judgement.kind == Judgement::kGood) {
    // The fixed offsets hold because Judge accepts only IPv4 replies in these states, so 10 bytes
    // are present: address at 4, port at 8. This must run before the erase below. For BIND, the
    // second reply overwrites the values of the first if the caller passes the same variables.
    if (state_ == kUdpAssociate || state_ == kBind ||
        state_ == kBindSecondReply) {
      // Bound address and port as they stand on the wire.
      if (relay_address)
        std::memcpy(relay_address, buffer_.data() + 4, 4);
      if (relay_port)
        std::memcpy(relay_port, buffer_.data() + 8, 2);
    }
    // Only the judged reply goes. What stays is either the start of the second BIND reply or
    // session data for TakeSessionData.
    buffer_.erase(buffer_.begin(),
                  buffer_.begin() + static_cast<ptrdiff_t>(judgement.length));
    state_ = judgement.next_state;
    return net::OK;
  }
  // Both a bad reply and surplus bytes end here. The state is kept, and set_state is the way to
  // clear the failure.
  failed_ = true;
  buffer_.clear();
  return net::ERR_FAILED;
}

int32_t ProxyClient::NextCommandState(bool datagram) const {
  // A datagram socket asks for UDP ASSOCIATE even when listen_ is set.
  if (datagram)
    return kUdpAssociate;
  return listen_ ? kBind : kConnect;
}

ProxyClient::Judgement ProxyClient::Judge(bool datagram) {
  switch (state_) {
    case kFirstRequest:
      switch (options_.kind) {
        case common::kProxySocks4:
          return JudgeSocks4OrRelay(kSocks4ReplySize);
        case common::kProxySocks5:
          return JudgeSocks5Method(datagram);
        case common::kProxyHttp:
          return JudgeHttp();
        case common::kProxyRelay:
          return JudgeSocks4OrRelay(kRelayReplySize);
        default:
          return Bad(
              base::StringPrintf("unknown proxy type %d", options_.kind));
      }
    case kAuth:
      return JudgeAuth(datagram);
    case kConnect:
      return JudgeSocks5Reply(false, kEstablished);
    case kUdpAssociate:
      return JudgeSocks5Reply(true, kEstablished);
    case kBind:
      return JudgeSocks5Reply(true, kBindSecondReply);
    case kBindSecondReply:
      return JudgeSocks5Reply(true, kEstablished);
    default:
      // OnReply has already returned for kIdle and kEstablished, so this catches values outside
      // the enum, which set_state accepts.
      return Bad(base::StringPrintf("no reply expected in state %d", state_));
  }
}

ProxyClient::Judgement ProxyClient::JudgeSocks4OrRelay(size_t reply_length) {
  const size_t size = buffer_.size();
  // Each byte is checked as soon as it is there, so a refusal is reported without waiting for the
  // rest, which a proxy that closes early may never send.
  if (size >= 1 && buffer_[0] != 0)
    return Bad(base::StringPrintf("reply version %u", buffer_[0]));
  if (size >= 2 && buffer_[1] != kSocks4Granted)
    return Bad(base::StringPrintf("request rejected (code %u)", buffer_[1]));
  if (size < reply_length)
    return {Judgement::kNeedMore, 0, state_};
  // The remaining six bytes of a SOCKS4 reply are consumed but not looked at. The relay's reply
  // ends after the two checked bytes.
  return {Judgement::kGood, reply_length, kEstablished};
}

ProxyClient::Judgement ProxyClient::JudgeSocks5Method(bool datagram) {
  const size_t size = buffer_.size();
  if (size >= 1 && buffer_[0] != kSocks5Version)
    return Bad(
        base::StringPrintf("SOCKS5 greeting reply version %u", buffer_[0]));
  if (size < 2)
    return {Judgement::kNeedMore, 0, state_};
  // The proxy's choice, not the configured user name, selects the next state; without
  // authentication the command follows at once.
  if (buffer_[1] == kMethodUserPassword)
    return {Judgement::kGood, 2, kAuth};
  if (buffer_[1] == kMethodNone)
    return {Judgement::kGood, 2, NextCommandState(datagram)};
  return Bad(base::StringPrintf("SOCKS5 proxy accepts no offered method (%u)",
                                buffer_[1]));
}

ProxyClient::Judgement ProxyClient::JudgeAuth(bool datagram) {
  if (buffer_.size() < 2)
    return {Judgement::kNeedMore, 0, state_};
  if (buffer_[1] != 0)
    return Bad("SOCKS5 proxy refused the user name and password");
  return {Judgement::kGood, 2, NextCommandState(datagram)};
}

ProxyClient::Judgement ProxyClient::JudgeSocks5Reply(bool needs_ipv4,
                                                     int32_t next_state) {
  const size_t size = buffer_.size();
  if (size >= 1 && buffer_[0] != kSocks5Version)
    return Bad(base::StringPrintf("SOCKS5 reply version %u", buffer_[0]));
  // The reply code is judged before the address, so a failure is reported even if the proxy sends
  // nothing after these two bytes.
  if (size >= 2 && buffer_[1] != 0) {
    return Bad(base::StringPrintf("SOCKS5 request failed: %s (%u)",
                                  Socks5ReplyText(buffer_[1]), buffer_[1]));
  }
  // The address type in the fourth byte decides how long the reply is, so no length is known
  // before it.
  if (size < 4)
    return {Judgement::kNeedMore, 0, state_};
  size_t reply_length = 0;
  switch (buffer_[3]) {
    case kAddressIPv4:
      reply_length = 10;
      break;
    case kAddressIPv6:
      reply_length = 22;
      break;
    case kAddressDomain:
      if (size < 5)
        return {Judgement::kNeedMore, 0, state_};
      // Four leading bytes, the length byte and the port make 7; a name of 11 bytes gives a reply
      // of 18.
      reply_length = 7 + static_cast<size_t>(buffer_[4]);
      break;
    default:
      return Bad(
          base::StringPrintf("SOCKS5 reply address type %u", buffer_[3]));
  }
  // The relay address handed back has room for IPv4 only.
  if (needs_ipv4 && buffer_[3] != kAddressIPv4)
    return Bad("SOCKS5 proxy bound a non-IPv4 address");
  // An unwanted address type was refused above without waiting for the whole reply; from here on
  // only missing bytes can hold things up.
  if (size < reply_length)
    return {Judgement::kNeedMore, 0, state_};
  return {Judgement::kGood, reply_length, next_state};
}

ProxyClient::Judgement ProxyClient::JudgeHttp() {
  const size_t size = buffer_.size();
  const char* text = reinterpret_cast<const char*>(buffer_.data());
  const size_t prefix = sizeof(kHttpPrefix) - 1;
  // Compares only as many bytes as have arrived: "HT" passes and waits for more, while "SS" is
  // refused at once. OnReply calls this with a nonempty buffer, so text is not null.
  if (std::memcmp(text, kHttpPrefix, size < prefix ? size : prefix) != 0)
    return Bad("proxy reply is not an HTTP status line");
  const base::StringPiece all(text, size);
  const size_t line_end = all.find('\n');
  if (line_end == base::StringPiece::npos) {
    if (size > kMaxHttpReplySize)
      return Bad("HTTP status line too long");
    return {Judgement::kNeedMore, 0, state_};
  }
  base::StringPiece status = all.substr(0, line_end);
  if (!status.empty() && status.back() == '\r')
    status.remove_suffix(1);
  // Empty pieces are dropped, so repeated spaces do no harm and tokens[1] has at least one
  // character to index below.
  const std::vector<base::StringPiece> tokens = base::SplitStringPiece(
      status, " ", base::KEEP_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
  if (tokens.size() < 2)
    return Bad("HTTP status line without a status code");
  // Any 2xx code counts as success. A refusal is reported from the status line alone, with at most
  // three characters of the code in the error.
  if (tokens[1][0] != '2') {
    const base::StringPiece code = tokens[1].substr(0, 3);
    return Bad("HTTP proxy answered " + std::string(code));
  }
  // Success: the tunnel starts behind the empty line that ends the headers.
  size_t at = line_end + 1;
  while (true) {
    const size_t next = all.find('\n', at);
    // The limit applies to where the headers end, not to the bytes buffered: session data behind
    // the empty line may take the buffer past 16384. A newline at or beyond the limit implies size
    // is above it, so that case fails rather than waiting forever.
    if (next == base::StringPiece::npos || next >= kMaxHttpReplySize) {
      if (size > kMaxHttpReplySize)
        return Bad("HTTP reply headers too long");
      return {Judgement::kNeedMore, 0, state_};
    }
    const base::StringPiece line = all.substr(at, next - at);
    // Accepts bare LF as well as CRLF line ends. The length includes this newline, so the next
    // byte is the tunnel's first.
    if (line.empty() || line == "\r")
      return {Judgement::kGood, next + 1, kEstablished};
    at = next + 1;
  }
}

std::vector<uint8_t> ProxyClient::TakeSessionData() {
  if (state_ != kEstablished)
    return {};
  std::vector<uint8_t> data;
  // The swap leaves buffer_ empty, so a second call returns nothing and buffered_size() drops to
  // 0.
  data.swap(buffer_);
  return data;
}

}  // namespace aio
