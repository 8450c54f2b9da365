// ScriptedSocketCamera: a camera on loopback that plays back scripted bytes
// over real sockets, for the fuzz target of the plug-in's system transport.
// Each TCP connection gets the next scripted reply, written in pieces of a
// given size, after reading the request (head and sized body) or at once,
// and then closed, or reset. Each probe on its datagram socket is answered
// with every scripted datagram in turn, "{{message-id}}" in them replaced by
// the probe's MessageID. It keeps everything it received.
//
// Threads: the constructor starts one serving thread; the other calls may
// come from any thread.
#ifndef PLUGINS_ONVIF_TESTS_SUPPORT_SCRIPTED_SOCKET_CAMERA_H_
#define PLUGINS_ONVIF_TESTS_SUPPORT_SCRIPTED_SOCKET_CAMERA_H_

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace onvif::test {

struct ScriptedReply {
  std::string bytes;
  // 0 writes it at once.
  size_t piece = 0;
  // Written before the request has been read.
  bool early = false;
  // Ends with a reset rather than a close.
  bool reset = false;
};

class ScriptedSocketCamera {
 public:
  ScriptedSocketCamera();
  ScriptedSocketCamera(const ScriptedSocketCamera&) = delete;
  ScriptedSocketCamera& operator=(const ScriptedSocketCamera&) = delete;
  ~ScriptedSocketCamera();

  // False when a socket could not be made.
  bool ok() const { return listen_fd_ >= 0 && datagram_fd_ >= 0; }
  int http_port() const { return http_port_; }
  int discovery_port() const { return discovery_port_; }

  // A connection beyond the script is closed at once.
  void AddReply(ScriptedReply reply);
  void AddDatagram(std::string bytes);

  // Requests and probes as they came, in order.
  std::vector<std::string> received() const;
  int connections() const;

 private:
  void Serve();
  void ServeConnection(int fd);
  void ServeDatagram();
  void Keep(std::string bytes);

  mutable std::mutex lock_;
  std::deque<ScriptedReply> replies_;
  std::vector<std::string> datagrams_;
  std::vector<std::string> received_;
  int connections_ = 0;

  int listen_fd_ = -1;
  int datagram_fd_ = -1;
  int stop_[2] = {-1, -1};
  int http_port_ = 0;
  int discovery_port_ = 0;
  std::thread thread_;
};

}  // namespace onvif::test

#endif  // PLUGINS_ONVIF_TESTS_SUPPORT_SCRIPTED_SOCKET_CAMERA_H_
