/*
 * Plays an ONVIF camera that answers discovery probes and SOAP calls from a fixed description.
 * Start opens the sockets and runs Serve on a thread, which passes whole requests to AnswerHttp
 * and AnswerProbe; both can also be called directly, without Start. Each parses the SOAP text with
 * ParseSoap and records the request, then builds an envelope; HTTP answers leave through Reply,
 * which can spoil them on purpose. The description is only read after construction, while the
 * recorded requests, presets and issued nonces are shared with the test's thread and guarded by
 * lock_.
 */
#include "plugins/onvif/tests/support/onvif_test_camera.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>
#include <QXmlStreamReader>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace onvif::test {
namespace {

constexpr char kMediaPath[] = "/onvif/media_service";
constexpr char kPtzPath[] = "/onvif/ptz_service";
constexpr char kRealm[] = "onvif-test";
// Requests above this are not read.
constexpr size_t kMaxRequest = 1024 * 1024;
// Size of the padding that Reply puts into a huge answer, 2097152 bytes.
constexpr size_t kHugeBody = 2 * 1024 * 1024;
// One limit for a whole connection, reading and writing together, so a stalled client cannot hold
// up the serving thread for longer.
constexpr auto kIoTime = std::chrono::seconds(5);

// Declares the prefixes that the answers below use, including those inside text such as
// "ter:NoProfile". A new prefix in an answer has to be added here. Reply also relies on the XML
// declaration at the start, as it inserts its faults right after the first "?>".
constexpr char kEnvelopeStart[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\" "
    "xmlns:tds=\"http://www.onvif.org/ver10/device/wsdl\" "
    "xmlns:trt=\"http://www.onvif.org/ver10/media/wsdl\" "
    "xmlns:tptz=\"http://www.onvif.org/ver20/ptz/wsdl\" "
    "xmlns:tt=\"http://www.onvif.org/ver10/schema\" "
    "xmlns:ter=\"http://www.onvif.org/ver10/error\" "
    "xmlns:wsa=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\" "
    "xmlns:d=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\" "
    "xmlns:dn=\"http://www.onvif.org/ver10/network/wsdl\">";

// Also turns double quotes into entities, so the result fits attribute values such as a profile's
// token as well as element text.
std::string Escape(const std::string& text) {
  return QString::fromStdString(text).toHtmlEscaped().toStdString();
}

// Both arguments are inserted as they stand, so callers escape any text inside them first. An
// empty header leaves the Header element out.
std::string Envelope(const std::string& header, const std::string& body) {
  return std::string(kEnvelopeStart) +
         (header.empty() ? "" : "<env:Header>" + header + "</env:Header>") +
         "<env:Body>" + body + "</env:Body></env:Envelope>";
}

std::string Fault(const std::string& subcode, const std::string& reason) {
  return Envelope("",
                  "<env:Fault><env:Code><env:Value>env:Sender</env:Value>"
                  "<env:Subcode><env:Value>" +
                      subcode +
                      "</env:Value></env:Subcode></env:Code><env:Reason>"
                      "<env:Text xml:lang=\"en\">" +
                      reason + "</env:Text></env:Reason></env:Fault>");
}

std::string Hex(const QByteArray& bytes) {
  return bytes.toHex().toStdString();
}

std::string Md5(const std::string& text) {
  return Hex(QCryptographicHash::hash(QByteArray::fromStdString(text),
                                      QCryptographicHash::Md5));
}

std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

struct HttpRequest {
  std::string method;
  std::string path;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

// Splits a request that has its full head; false without the blank line or without two spaces in
// the request line. The body is everything after the blank line, as ServeConnection has already
// cut the text to its length.
bool ParseHttpRequest(const std::string& text, HttpRequest* request) {
  const size_t head_end = text.find("\r\n\r\n");
  if (head_end == std::string::npos)
    return false;
  const std::string head = text.substr(0, head_end);
  size_t line_end = head.find("\r\n");
  const std::string line = head.substr(0, line_end);
  const size_t first = line.find(' ');
  // If no first space was found, `first + 1` wraps to 0 and this search fails too, so the check
  // below covers both cases.
  const size_t second = line.find(' ', first + 1);
  if (first == std::string::npos || second == std::string::npos)
    return false;
  request->method = line.substr(0, first);
  request->path = line.substr(first + 1, second - first - 1);
  // The head was cut before its final line break, so the last header has none and line_end becomes
  // npos after it. A request line without headers skips the loop altogether.
  while (line_end != std::string::npos) {
    const size_t start = line_end + 2;
    line_end = head.find("\r\n", start);
    const std::string header = head.substr(start, line_end - start);
    const size_t colon = header.find(':');
    if (colon == std::string::npos)
      continue;
    std::string value = header.substr(colon + 1);
    // A value of spaces only becomes empty, since npos erases the whole string.
    value.erase(0, value.find_first_not_of(' '));
    // Names are stored in lower case because HTTP header names ignore case; a repeated header
    // keeps its last value.
    request->headers[Lower(header.substr(0, colon))] = value;
  }
  request->body = text.substr(head_end + 4);
  return true;
}

// How many bytes of `text` make a whole request; 0 while it is incomplete.
size_t WholeRequestLength(const std::string& text) {
  const size_t head_end = text.find("\r\n\r\n");
  if (head_end == std::string::npos)
    return 0;
  size_t length = 0;
  const std::string head = Lower(text.substr(0, head_end));
  const size_t at = head.find("\r\ncontent-length:");
  // The 17 skips the line break and "content-length:", 2 + 15 characters; strtoul passes over the
  // spaces that follow. Without the header the length stays 0 and the request ends at the blank
  // line.
  if (at != std::string::npos)
    length = std::strtoul(head.c_str() + at + 17, nullptr, 10);
  // A head of 100 bytes before the blank line and a length of 20 make 100 + 4 + 20 = 124; with 123
  // bytes read the result is still 0.
  const size_t whole = head_end + 4 + length;
  return text.size() >= whole ? whole : 0;
}

// Waits for `events` on `fd` until `deadline`.
bool WaitFor(int fd,
             short events,
             std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // Recomputed on each round, so an interrupted poll goes on with the time that is left rather
    // than starting over. Less than a millisecond left counts as none.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return false;
    pollfd entry{fd, events, 0};
    const int ready = poll(&entry, 1, static_cast<int>(left.count()));
    if (ready > 0)
      return true;
    if (ready < 0 && errno != EINTR)
      return false;
  }
}

}  // namespace

// What ParseSoap takes out of an envelope. The values are keyed by the element names below the
// operation joined with dots, and an attribute adds "@" and its name:
// "StreamSetup.Transport.Protocol", or "Velocity.PanTilt@x". Namespace prefixes are left out.
struct OnvifTestCamera::Parsed {
  bool well_formed = false;
  std::string operation;
  std::map<std::string, std::string> values;
  bool has_token = false;
  std::string user;
  std::string password_type;
  std::string password;
  std::string nonce;
  std::string created;
  std::string message_id;
};

// The presets are copied because SetPreset adds to them, while the description stays as given.
OnvifTestCamera::OnvifTestCamera(CameraDescription description)
    : description_(std::move(description)), presets_(description_.presets) {}

OnvifTestCamera::~OnvifTestCamera() {
  // The thread exists only after a complete Start. It has to be joined before the descriptors are
  // closed, since Serve still polls and reads them.
  if (thread_.joinable()) {
    const uint64_t one = 1;
    // Makes the eventfd readable, which wakes the poll in Serve although that waits without a time
    // limit.
    [[maybe_unused]] ssize_t n = write(stop_fd_, &one, sizeof(one));
    thread_.join();
  }
  for (int fd : {listen_fd_, datagram_fd_, stop_fd_}) {
    if (fd >= 0)
      close(fd);
  }
}

// Opens everything before the thread starts, so Serve finds the ports and descriptors set. On
// failure it leaves the descriptors opened so far to the destructor and puts the reason into
// `error`, which must not be null.
bool OnvifTestCamera::Start(const std::string& discovery_address,
                            int discovery_port,
                            std::string* error) {
  auto fail = [error](const std::string& what) {
    *error = what + ": " + std::strerror(errno);
    return false;
  };
  listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0)
    return fail("no stream socket");
  // The port stays 0, so the kernel picks a free one and getsockname reads it back; cameras in
  // parallel tests do not collide.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&address),
           sizeof(address)) != 0 ||
      listen(listen_fd_, 16) != 0 ||
      getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) !=
          0) {
    return fail("cannot listen on loopback");
  }
  http_port_ = ntohs(address.sin_port);

  datagram_fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (datagram_fd_ < 0)
    return fail("no datagram socket");
  const int on = 1;
  // Lets several cameras bind the same discovery port, as a multicast search expects; it has to be
  // set before bind.
  setsockopt(datagram_fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  in_addr group{};
  if (inet_pton(AF_INET, discovery_address.c_str(), &group) != 1) {
    // inet_pton does not set errno for a malformed address, and fail() reads it for its message.
    errno = EINVAL;
    return fail("not an IPv4 address: " + discovery_address);
  }
  const bool multicast = (ntohl(group.s_addr) >> 28) == 0xE;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(static_cast<uint16_t>(discovery_port));
  local.sin_addr.s_addr = multicast ? htonl(INADDR_ANY) : group.s_addr;
  length = sizeof(local);
  if (bind(datagram_fd_, reinterpret_cast<sockaddr*>(&local), sizeof(local)) !=
          0 ||
      getsockname(datagram_fd_, reinterpret_cast<sockaddr*>(&local), &length) !=
          0) {
    return fail("cannot bind " + discovery_address);
  }
  discovery_port_ = ntohs(local.sin_port);
  if (multicast) {
    ip_mreq membership{};
    membership.imr_multiaddr = group;
    // Joins on the loopback interface only, so probes from a real network's interface are not
    // subscribed to.
    membership.imr_interface.s_addr = htonl(INADDR_LOOPBACK);
    if (setsockopt(datagram_fd_, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership,
                   sizeof(membership)) != 0) {
      return fail("cannot join " + discovery_address);
    }
  }
  stop_fd_ = eventfd(0, EFD_CLOEXEC);
  if (stop_fd_ < 0)
    return fail("no eventfd");
  thread_ = std::thread(&OnvifTestCamera::Serve, this);
  return true;
}

std::string OnvifTestCamera::DiscoveryTarget() const {
  return "127.0.0.1:" + std::to_string(discovery_port_);
}

std::string OnvifTestCamera::BaseAddress(bool https) const {
  // The scheme changes only the advertised text; ServeConnection reads plain HTTP either way. Port
  // 80 stands in when Start has not run, as in direct calls of AnswerHttp, so the address remains
  // a valid one.
  return std::string(https ? "https" : "http") +
         "://127.0.0.1:" + std::to_string(http_port_ ? http_port_ : 80);
}

std::string OnvifTestCamera::DeviceServiceAddress() const {
  return BaseAddress(description_.https_probe) + description_.device_path;
}

// Handles one connection or datagram at a time, so a probe waits while a connection is being
// served. The stop descriptor is looked at first, and any event on it ends the loop.
void OnvifTestCamera::Serve() {
  for (;;) {
    pollfd entries[] = {{stop_fd_, POLLIN, 0},
                        {listen_fd_, POLLIN, 0},
                        {datagram_fd_, POLLIN, 0}};
    if (poll(entries, 3, -1) < 0) {
      if (errno == EINTR)
        continue;
      return;
    }
    if (entries[0].revents)
      return;
    if (entries[1].revents & POLLIN) {
      // The accepted socket does not block, so that a full send buffer shows up as EAGAIN and the
      // wait for it is bounded by the deadline.
      const int fd =
          accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (fd >= 0) {
        ServeConnection(fd);
        close(fd);
      }
    }
    if (entries[2].revents & POLLIN)
      ServeDatagram();
  }
}

void OnvifTestCamera::ServeConnection(int fd) {
  const auto deadline = std::chrono::steady_clock::now() + kIoTime;
  std::string request;
  char buffer[16384];
  size_t whole = 0;
  // Reads until the head and the announced body are there. A client that closes early, runs out of
  // time or sends too much gets no reply, and nothing is recorded.
  while ((whole = WholeRequestLength(request)) == 0) {
    if (request.size() > kMaxRequest || !WaitFor(fd, POLLIN, deadline))
      return;
    const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
    if (n <= 0)
      return;
    request.append(buffer, static_cast<size_t>(n));
  }
  // Drops bytes beyond the announced length; a connection carries one request and one reply.
  request.resize(whole);
  const std::string reply = AnswerHttp(request);
  size_t sent = 0;
  while (sent < reply.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would end
    // the test program.
    const ssize_t n =
        send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (!WaitFor(fd, POLLOUT, deadline))
        return;
    } else {
      // The client stopped reading (a reply it refuses).
      return;
    }
  }
  // Marks the end of the reply, which is the only end that a body sent without a length has.
  shutdown(fd, SHUT_WR);
}

void OnvifTestCamera::ServeDatagram() {
  // Larger than any IPv4 UDP payload (65507 bytes), so a probe is never cut.
  std::string datagram(65536, '\0');
  sockaddr_in from{};
  socklen_t length = sizeof(from);
  const ssize_t n =
      recvfrom(datagram_fd_, datagram.data(), datagram.size(), MSG_DONTWAIT,
               reinterpret_cast<sockaddr*>(&from), &length);
  if (n < 0)
    return;
  datagram.resize(static_cast<size_t>(n));
  const std::string answer = AnswerProbe(datagram);
  if (!answer.empty()) {
    sendto(datagram_fd_, answer.data(), answer.size(), MSG_NOSIGNAL,
           reinterpret_cast<sockaddr*>(&from), length);
  }
}

void OnvifTestCamera::Record(RecordedRequest request) {
  std::lock_guard<std::mutex> hold(lock_);
  requests_.push_back(std::move(request));
}

// Returns a copy, so the caller can walk through it while the thread goes on recording.
std::vector<RecordedRequest> OnvifTestCamera::requests() const {
  std::lock_guard<std::mutex> hold(lock_);
  return requests_;
}

std::vector<RecordedRequest> OnvifTestCamera::RequestsOf(
    const std::string& operation) const {
  std::vector<RecordedRequest> found;
  // Works on the copy that requests() returned, so its elements can be moved out without touching
  // the record.
  for (RecordedRequest& request : requests()) {
    if (request.operation == operation)
      found.push_back(std::move(request));
  }
  return found;
}

std::vector<TestPreset> OnvifTestCamera::presets() const {
  std::lock_guard<std::mutex> hold(lock_);
  return presets_;
}

// Records every datagram, even one that is not a probe, and returns an empty string for those that
// get no answer.
std::string OnvifTestCamera::AnswerProbe(const std::string& datagram) {
  const Parsed parsed = ParseSoap(datagram);
  RecordedRequest record;
  record.service = "discovery";
  record.operation = parsed.operation;
  record.values = parsed.values;
  record.authorized = true;
  record.raw = datagram;
  Record(std::move(record));
  if (!parsed.well_formed || parsed.operation != "Probe")
    return std::string();
  std::string matches;
  for (int i = 0; i < description_.probe_matches; ++i) {
    matches +=
        "<d:ProbeMatch><wsa:EndpointReference><wsa:Address>"
        "urn:uuid:00000000-0000-4000-8000-" +
        std::to_string(100000000000 + i) +
        "</wsa:Address></wsa:EndpointReference>"
        "<d:Types>dn:NetworkVideoTransmitter</d:Types>"
        "<d:Scopes>onvif://www.onvif.org/name/" +
        Escape(description_.model) + "</d:Scopes><d:XAddrs>" +
        Escape(DeviceServiceAddress()) +
        "</d:XAddrs><d:MetadataVersion>1</d:MetadataVersion></d:ProbeMatch>";
  }
  return Envelope(
      "<wsa:MessageID>urn:uuid:11111111-2222-4333-8444-555555555555"
      "</wsa:MessageID><wsa:RelatesTo>" +
          Escape(parsed.message_id) +
          "</wsa:RelatesTo><wsa:To>http://schemas.xmlsoap.org/ws/2004/08/"
          "addressing/role/anonymous</wsa:To><wsa:Action>"
          "http://schemas.xmlsoap.org/ws/2005/04/discovery/ProbeMatches"
          "</wsa:Action>",
      "<d:ProbeMatches>" + matches + "</d:ProbeMatches>");
}

// Answers a whole request text. Every POST that parses as HTTP is recorded before it is judged, so
// a test also sees the refused ones. The path is checked next, then the XML and last the login: an
// unknown path gives 404 whatever the credentials.
std::string OnvifTestCamera::AnswerHttp(const std::string& text) {
  HttpRequest request;
  if (!ParseHttpRequest(text, &request) || request.method != "POST")
    return Reply(400, "", "", false);
  const Parsed parsed = ParseSoap(request.body);
  RecordedRequest record;
  record.service = request.path;
  record.operation = parsed.operation;
  record.values = parsed.values;
  record.username_token = parsed.has_token;
  auto authorization = request.headers.find("authorization");
  record.http_digest = authorization != request.headers.end() &&
                       Lower(authorization->second).rfind("digest ", 0) == 0;
  switch (description_.login) {
    case CameraLogin::kNone:
      record.authorized = true;
      break;
    case CameraLogin::kUsernameToken:
      record.authorized = CheckUsernameToken(parsed);
      break;
    case CameraLogin::kHttpDigest:
      // The order matters: http_digest is true only if the header exists, and CheckHttpDigest
      // relies on its "Digest " prefix.
      record.authorized = record.http_digest &&
                          CheckHttpDigest(authorization->second, request.path);
      break;
  }
  record.raw = text;
  // Kept apart because the record is moved away in the next line.
  const bool authorized = record.authorized;
  Record(std::move(record));
  // Paths are compared in full, so one with a query is unknown. The PTZ path exists only for a
  // camera with PTZ.
  const bool known = request.path == description_.device_path ||
                     request.path == kMediaPath ||
                     (description_.ptz && request.path == kPtzPath);
  if (!known)
    return Reply(404, "", "", false);
  if (!parsed.well_formed)
    return Reply(400, Fault("ter:WellFormed", "not well formed"), "", false);
  // With HTTP digest the refusal carries a fresh challenge for the client's second try; otherwise
  // it is a SOAP fault.
  if (!authorized) {
    if (description_.login == CameraLogin::kHttpDigest)
      return Reply(401, "", "WWW-Authenticate: " + Challenge() + "\r\n", false);
    return Reply(400, Fault("ter:NotAuthorized", "sender not authorized"), "",
                 false);
  }
  return SoapAnswer(parsed, request.path);
}

// Recomputes the WS-Security digest, Base64(SHA-1(nonce + created + password)), and compares it
// with the one sent. The nonce arrives in Base64 and goes into the hash as raw bytes, while the
// created time goes in as the text received. Other password types, such as plain text, are
// refused.
bool OnvifTestCamera::CheckUsernameToken(const Parsed& parsed) const {
  if (!parsed.has_token || parsed.user != description_.user ||
      !QString::fromStdString(parsed.password_type)
           .endsWith("#PasswordDigest")) {
    return false;
  }
  const QByteArray nonce =
      QByteArray::fromBase64(QByteArray::fromStdString(parsed.nonce));
  const QByteArray digest =
      QCryptographicHash::hash(
          nonce + QByteArray::fromStdString(parsed.created) +
              QByteArray::fromStdString(description_.password),
          QCryptographicHash::Sha1)
          .toBase64();
  return digest.toStdString() == parsed.password;
}

// Checks an Authorization header against the form that Challenge asks for: MD5 with qop "auth".
// The header must start with "Digest ", whose 7 characters are skipped without a look.
bool OnvifTestCamera::CheckHttpDigest(const std::string& authorization,
                                      const std::string& path) {
  std::map<std::string, std::string> values;
  // Group 2 is a quoted value and group 3 a bare one: username="admin" fills the second,
  // nc=00000001 the third. Commas inside quotes do not split a value.
  static const QRegularExpression kParameter(
      "(\\w+)\\s*=\\s*(?:\"((?:[^\"\\\\]|\\\\.)*)\"|([^,\\s]*))");
  auto it = kParameter.globalMatch(
      QString::fromStdString(authorization).mid(7));  // after "Digest "
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    QString value =
        match.capturedLength(2) ? match.captured(2) : match.captured(3);
    value.replace("\\\"", "\"").replace("\\\\", "\\");
    values[match.captured(1).toLower().toStdString()] = value.toStdString();
  }
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Only nonces that Challenge gave out count, and they stay in the set, so a client may go on
    // using one for later requests.
    if (!digest_nonces_.count(values["nonce"]))
      return false;
  }
  // A missing parameter reads as an empty string and fails its comparison. The algorithm is the
  // exception: it may be left out, since MD5 is the default.
  if (values["username"] != description_.user || values["realm"] != kRealm ||
      values["uri"] != path || values["qop"] != "auth" ||
      (values.count("algorithm") && values["algorithm"] != "MD5")) {
    return false;
  }
  const std::string ha1 =
      Md5(description_.user + ":" + kRealm + ":" + description_.password);
  // The method is fixed because AnswerHttp lets only POST through.
  const std::string ha2 = Md5("POST:" + path);
  return values["response"] ==
         Md5(ha1 + ":" + values["nonce"] + ":" + values["nc"] + ":" +
             values["cnonce"] + ":auth:" + ha2);
}

std::string OnvifTestCamera::Challenge() {
  const QByteArray bytes =
      QByteArray::number(QRandomGenerator::global()->generate64(), 16);
  const std::string nonce = bytes.toStdString();
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Stored before the reply goes out, so the nonce is known when the client comes back with it.
    digest_nonces_.insert(nonce);
  }
  return std::string("Digest realm=\"") + kRealm +
         "\", qop=\"auth\", nonce=\"" + nonce +
         "\", opaque=\"5ccc069c403ebaf9\", algorithm=MD5";
}

// Picks the answer by path first and operation second, so an operation sent to the wrong service
// ends in the ActionNotSupported fault at the bottom. Only successful answers are open to the
// description's reply fault; SOAP faults go out unspoiled.
std::string OnvifTestCamera::SoapAnswer(const Parsed& parsed,
                                        const std::string& path) {
  const std::string& op = parsed.operation;
  auto value = [&parsed](const std::string& key) {
    auto it = parsed.values.find(key);
    return it == parsed.values.end() ? std::string() : it->second;
  };
  auto ok = [this](const std::string& body) {
    return Reply(200, Envelope("", body), "", true);
  };
  auto fault = [this](const std::string& subcode, const std::string& reason) {
    return Reply(400, Fault(subcode, reason), "", false);
  };
  if (path == description_.device_path) {
    if (op == "GetDeviceInformation") {
      return ok("<tds:GetDeviceInformationResponse><tds:Manufacturer>" +
                Escape(description_.manufacturer) +
                "</tds:Manufacturer><tds:Model>" + Escape(description_.model) +
                "</tds:Model><tds:FirmwareVersion>1.0</tds:FirmwareVersion>"
                "<tds:SerialNumber>0001</tds:SerialNumber><tds:HardwareId>1"
                "</tds:HardwareId></tds:GetDeviceInformationResponse>");
    }
    if (op == "GetCapabilities") {
      // The scheme of the service addresses is set apart from that of the probe answer, so a
      // camera can be found under one and name its services under the other.
      const std::string base = BaseAddress(description_.https_services);
      std::string ptz;
      if (description_.ptz) {
        ptz = "<tt:PTZ><tt:XAddr>" + base + kPtzPath + "</tt:XAddr></tt:PTZ>";
      }
      return ok(
          "<tds:GetCapabilitiesResponse><tds:Capabilities><tt:Device>"
          "<tt:XAddr>" +
          base + description_.device_path +
          "</tt:XAddr></tt:Device><tt:Media><tt:XAddr>" + base + kMediaPath +
          "</tt:XAddr><tt:StreamingCapabilities><tt:RTPMulticast>false"
          "</tt:RTPMulticast></tt:StreamingCapabilities></tt:Media>" +
          ptz + "</tds:Capabilities></tds:GetCapabilitiesResponse>");
    }
  } else if (path == kMediaPath) {
    if (op == "GetProfiles") {
      std::string profiles;
      for (const TestProfile& profile : description_.profiles) {
        profiles +=
            "<trt:Profiles token=\"" + Escape(profile.token) +
            "\" fixed=\"true\"><tt:Name>" + Escape(profile.token) +
            "</tt:Name><tt:VideoEncoderConfiguration token=\"encoder_" +
            Escape(profile.token) +
            "\"><tt:Name>encoder</tt:Name><tt:Encoding>H264</tt:Encoding>"
            "<tt:Resolution><tt:Width>" +
            std::to_string(profile.width) + "</tt:Width><tt:Height>" +
            std::to_string(profile.height) +
            "</tt:Height></tt:Resolution><tt:RateControl><tt:FrameRateLimit>" +
            std::to_string(profile.frame_rate) +
            "</tt:FrameRateLimit><tt:BitrateLimit>2048</tt:BitrateLimit>"
            "</tt:RateControl></tt:VideoEncoderConfiguration>" +
            (profile.ptz ? "<tt:PTZConfiguration token=\"ptz\"><tt:Name>ptz"
                           "</tt:Name></tt:PTZConfiguration>"
                         : "") +
            "</trt:Profiles>";
      }
      return ok("<trt:GetProfilesResponse>" + profiles +
                "</trt:GetProfilesResponse>");
    }
    if (op == "GetStreamUri") {
      for (const TestProfile& profile : description_.profiles) {
        if (profile.token == value("ProfileToken")) {
          return ok("<trt:GetStreamUriResponse><trt:MediaUri><tt:Uri>" +
                    Escape(profile.stream_uri) +
                    "</tt:Uri><tt:InvalidAfterConnect>false"
                    "</tt:InvalidAfterConnect><tt:InvalidAfterReboot>false"
                    "</tt:InvalidAfterReboot><tt:Timeout>PT0S</tt:Timeout>"
                    "</trt:MediaUri></trt:GetStreamUriResponse>");
        }
      }
      return fault("ter:NoProfile", "no such profile");
    }
  } else if (path == kPtzPath) {
    if (op == "ContinuousMove")
      return ok("<tptz:ContinuousMoveResponse/>");
    if (op == "Stop")
      return ok("<tptz:StopResponse/>");
    if (op == "GetPresets") {
      std::string presets;
      // presets() takes the lock and returns a copy; `this->` is needed because the local string
      // has the same name.
      for (const TestPreset& preset : this->presets()) {
        presets += "<tptz:Preset token=\"" + Escape(preset.token) +
                   "\"><tt:Name>" + Escape(preset.name) +
                   "</tt:Name></tptz:Preset>";
      }
      return ok("<tptz:GetPresetsResponse>" + presets +
                "</tptz:GetPresetsResponse>");
    }
    if (op == "SetPreset") {
      std::string token = value("PresetToken");
      {
        std::lock_guard<std::mutex> hold(lock_);
        // No token asks for a new preset, which gets a numbered one. A known token is confirmed
        // with the list left as it is; an unknown one is cleared, which leads to the fault below.
        if (token.empty()) {
          token = "Preset_" + std::to_string(next_preset_++);
          presets_.push_back(TestPreset{token, value("PresetName")});
        } else {
          bool known = false;
          for (const TestPreset& preset : presets_)
            known = known || preset.token == token;
          if (!known)
            token.clear();
        }
      }
      if (token.empty())
        return fault("ter:NoToken", "no such preset");
      return ok("<tptz:SetPresetResponse><tptz:PresetToken>" + Escape(token) +
                "</tptz:PresetToken></tptz:SetPresetResponse>");
    }
    if (op == "GotoPreset") {
      for (const TestPreset& preset : presets()) {
        if (preset.token == value("PresetToken"))
          return ok("<tptz:GotoPresetResponse/>");
      }
      return fault("ter:NoToken", "no such preset");
    }
  }
  return fault("ter:ActionNotSupported", "not supported here");
}

// `spoil` needs a body that starts with an XML declaration, because the inserted text goes after
// "?>"; replies with an empty body pass false.
std::string OnvifTestCamera::Reply(int status,
                                   const std::string& body,
                                   const std::string& extra_headers,
                                   bool spoil) {
  const char* reason = status == 200   ? "OK"
                       : status == 401 ? "Unauthorized"
                       : status == 404 ? "Not Found"
                                       : "Bad Request";
  std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason +
                     "\r\nServer: onvif-test-camera\r\n"
                     "Content-Type: application/soap+xml; charset=utf-8\r\n" +
                     extra_headers;
  const ReplyFault fault = spoil ? description_.fault : ReplyFault::kNone;
  std::string content = body;
  switch (fault) {
    case ReplyFault::kNone:
      break;
    case ReplyFault::kDtd: {
      // The DTD goes right after the XML declaration.
      const size_t declaration_end = content.find("?>") + 2;
      content.insert(declaration_end,
                     "<!DOCTYPE Envelope [<!ENTITY camera \"TestCam\">]>");
      break;
    }
    case ReplyFault::kHugeSized:
    case ReplyFault::kHugeChunked:
    case ReplyFault::kHugeUnsized:
      // Padding in a comment keeps the XML as it was.
      content.insert(content.find("?>") + 2,
                     "<!--" + std::string(kHugeBody, 'x') + "-->");
      break;
  }
  if (fault == ReplyFault::kHugeChunked) {
    std::string chunked;
    // Chunks hold at most 65536 bytes, and each is preceded by its size in hexadecimal: a full one
    // starts with "10000". A chunk of size 0 ends the body.
    for (size_t at = 0; at < content.size(); at += 65536) {
      const std::string piece = content.substr(at, 65536);
      char size[16];
      std::snprintf(size, sizeof(size), "%zx\r\n", piece.size());
      chunked += size + piece + "\r\n";
    }
    return head + "Transfer-Encoding: chunked\r\n\r\n" + chunked + "0\r\n\r\n";
  }
  if (fault == ReplyFault::kHugeUnsized)
    return head + "Connection: close\r\n\r\n" + content;
  return head + "Content-Length: " + std::to_string(content.size()) +
         "\r\nConnection: close\r\n\r\n" + content;
}

// static
OnvifTestCamera::Parsed OnvifTestCamera::ParseSoap(const std::string& xml) {
  Parsed parsed;
  QXmlStreamReader reader(QByteArray::fromStdString(xml));
  std::vector<std::string> path;
  // Where the operation's element is in `path`, or 0.
  size_t operation_depth = 0;
  std::string text;
  auto key_below_operation = [&path, &operation_depth]() {
    std::string key;
    // Starts behind the operation's own name: for Envelope, Body, GetStreamUri, ProfileToken the
    // key is "ProfileToken".
    for (size_t i = operation_depth; i < path.size(); ++i)
      key += (key.empty() ? "" : ".") + path[i];
    return key;
  };
  while (!reader.atEnd()) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token == QXmlStreamReader::StartElement) {
      // name() is the local name, so a client may choose its own prefixes.
      path.push_back(reader.name().toString().toStdString());
      // Cleared at every start and end tag, so an element does not pick up the text of its
      // children.
      text.clear();
      // Only the first child of Body becomes the operation.
      if (path.size() == 3 && path[1] == "Body" && parsed.operation.empty()) {
        parsed.operation = path.back();
        operation_depth = 3;
      }
      if (path.size() >= 4 && path[1] == "Header" && path[2] == "Security" &&
          path[3] == "UsernameToken") {
        parsed.has_token = true;
        if (path.back() == "Password") {
          // Attributes are available at the start tag only, so the type is taken here and the
          // password itself at the end tag.
          parsed.password_type =
              reader.attributes().value("Type").toString().toStdString();
        }
      }
      if (operation_depth && path.size() > operation_depth) {
        for (const QXmlStreamAttribute& attribute : reader.attributes()) {
          parsed.values[key_below_operation() + "@" +
                        attribute.name().toString().toStdString()] =
              attribute.value().toString().toStdString();
        }
      }
    } else if (token == QXmlStreamReader::Characters) {
      // Appended, as the reader may deliver one element's text in several tokens.
      text += reader.text().toString().toStdString();
    } else if (token == QXmlStreamReader::EndElement) {
      // Refers into `path`, so it is valid only until the pop_back below.
      const std::string& name = path.back();
      if (path.size() == 5 && path[1] == "Header" &&
          path[3] == "UsernameToken") {
        if (name == "Username")
          parsed.user = text;
        else if (name == "Password")
          parsed.password = text;
        else if (name == "Nonce")
          parsed.nonce = text;
        else if (name == "Created")
          parsed.created = text;
      } else if (path.size() == 3 && path[1] == "Header" &&
                 name == "MessageID") {
        parsed.message_id = text;
      } else if (operation_depth && path.size() > operation_depth &&
                 !text.empty()) {
        // A repeated element overwrites the earlier value under the same key.
        parsed.values[key_below_operation()] = text;
      }
      text.clear();
      path.pop_back();
    }
  }
  // An envelope without an operation counts as not well formed too, even if its XML is correct.
  parsed.well_formed = !reader.hasError() && !parsed.operation.empty();
  return parsed;
}

}  // namespace onvif::test
