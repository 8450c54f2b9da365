// ScriptedTransport: a transport for tests and fuzz targets that plays back
// scripted answers. Each connection gets the next scripted reply, handed
// out in pieces of a given size; each datagram socket hands out the
// scripted datagrams in turn, with every "{{message-id}}" in them replaced
// by the MessageID of the probe sent on it. It keeps everything sent and
// counts what each connection handed out. One thread.
#ifndef PLUGINS_ONVIF_TESTS_SUPPORT_SCRIPTED_TRANSPORT_H_
#define PLUGINS_ONVIF_TESTS_SUPPORT_SCRIPTED_TRANSPORT_H_

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "plugins/onvif/transport.h"

namespace onvif::test {

class ScriptedTransport : public Transport {
 public:
  // `piece` 0 hands the reply out at once.
  void AddReply(std::string bytes, size_t piece = 0);
  void AddDatagram(std::string bytes);

  // Requests and probes as sent, in order.
  const std::vector<std::string>& sent() const { return sent_; }
  // The most bytes one connection handed out.
  size_t most_read() const { return most_read_; }
  int connections() const { return connections_; }
  // Replies not asked for yet.
  size_t replies_left() const { return replies_.size(); }

  // Transport: null once the script has no reply left.
  std::unique_ptr<StreamConnection> Connect(const std::string& host,
                                            int port,
                                            Deadline deadline) override;
  std::unique_ptr<DatagramSocket> OpenDatagramSocket() override;

 private:
  class Connection;
  class Socket;
  struct Reply {
    std::string bytes;
    size_t piece;
  };

  std::deque<Reply> replies_;
  std::deque<std::string> datagrams_;
  std::vector<std::string> sent_;
  size_t most_read_ = 0;
  int connections_ = 0;
};

}  // namespace onvif::test

#endif  // PLUGINS_ONVIF_TESTS_SUPPORT_SCRIPTED_TRANSPORT_H_
