/*
 * Serves the script from memory, without waiting or looking at deadlines. Connections and sockets
 * hold a plain pointer to the transport that made them and write what they are sent and how much
 * was read straight into its members, so the transport must outlive them. A reply belongs to one
 * connection, while the datagrams form one queue that all sockets draw from.
 */
#include "plugins/onvif/tests/support/scripted_transport.h"

#include <algorithm>
#include <cstring>

namespace onvif::test {
namespace {

constexpr char kMessageIdMark[] = "{{message-id}}";

// Takes the text between the first "MessageID>" and the next "<":
// "<a:MessageID>urn:1</a:MessageID>" gives "urn:1". Without a "<" the rest of the probe is taken,
// and without the element nothing.
std::string MessageIdOf(const std::string& probe) {
  const size_t start = probe.find("MessageID>");
  if (start == std::string::npos)
    return std::string();
  const size_t from = start + std::strlen("MessageID>");
  const size_t end = probe.find('<', from);
  return probe.substr(from, end == std::string::npos ? end : end - from);
}

}  // namespace

class ScriptedTransport::Connection : public StreamConnection {
 public:
  Connection(ScriptedTransport* owner, Reply reply)
      : owner_(owner), reply_(std::move(reply)) {}

  bool Send(std::string_view data, Deadline) override {
    owner_->sent_.emplace_back(data);
    return true;
  }

  // Does not depend on Send: the reply can be read before any request. Once all of it is handed
  // out n is 0, which callers of StreamConnection read as a close by the peer.
  int Receive(char* buffer, int size, Deadline) override {
    const size_t left = reply_.bytes.size() - at_;
    size_t n = std::min(left, static_cast<size_t>(size));
    if (reply_.piece)
      n = std::min(n, reply_.piece);
    std::memcpy(buffer, reply_.bytes.data() + at_, n);
    at_ += n;
    owner_->most_read_ = std::max(owner_->most_read_, at_);
    return static_cast<int>(n);
  }

 private:
  ScriptedTransport* const owner_;
  const Reply reply_;
  size_t at_ = 0;
};

class ScriptedTransport::Socket : public DatagramSocket {
 public:
  explicit Socket(ScriptedTransport* owner) : owner_(owner) {}

  bool SendTo(std::string_view data, const std::string&, int) override {
    owner_->sent_.emplace_back(data);
    // Each probe replaces the id of the one before. Datagrams received before any probe simply
    // lose their marks.
    message_id_ = MessageIdOf(owner_->sent_.back());
    return true;
  }

  int Receive(char* buffer, int size, Deadline) override {
    // An empty queue looks like a passed deadline, but at once.
    if (owner_->datagrams_.empty())
      return -1;
    std::string datagram = std::move(owner_->datagrams_.front());
    owner_->datagrams_.pop_front();
    // Continuing behind the inserted id keeps an id that contains the mark from being expanded
    // again without end.
    for (size_t at = datagram.find(kMessageIdMark); at != std::string::npos;
         at = datagram.find(kMessageIdMark, at + message_id_.size())) {
      datagram.replace(at, std::strlen(kMessageIdMark), message_id_);
    }
    const size_t n = std::min(datagram.size(), static_cast<size_t>(size));
    std::memcpy(buffer, datagram.data(), n);
    return static_cast<int>(n);
  }

 private:
  ScriptedTransport* const owner_;
  std::string message_id_;
};

void ScriptedTransport::AddReply(std::string bytes, size_t piece) {
  replies_.push_back(Reply{std::move(bytes), piece});
}

void ScriptedTransport::AddDatagram(std::string bytes) {
  datagrams_.push_back(std::move(bytes));
}

std::unique_ptr<StreamConnection> ScriptedTransport::Connect(const std::string&,
                                                             int,
                                                             Deadline) {
  // A connection refused here is not counted in connections_.
  if (replies_.empty())
    return nullptr;
  ++connections_;
  Reply reply = std::move(replies_.front());
  replies_.pop_front();
  return std::make_unique<Connection>(this, std::move(reply));
}

std::unique_ptr<DatagramSocket> ScriptedTransport::OpenDatagramSocket() {
  return std::make_unique<Socket>(this);
}

}  // namespace onvif::test
