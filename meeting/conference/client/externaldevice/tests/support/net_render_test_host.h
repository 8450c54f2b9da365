// A net-render host of the tests' own, on the project's network engine: it
// announces itself on the discovery group from one datagram socket, sends
// its device requests and leave notice from that socket, listens for the
// video connection (TCP) and the audio connection (reliable UDP) on one
// port number, and records everything it receives.
#ifndef MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_TESTS_SUPPORT_NET_RENDER_TEST_HOST_H_
#define MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_TESTS_SUPPORT_NET_RENDER_TEST_HOST_H_

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/aio/tests/service_test_handler.h"
#include "meeting/conference/client/externaldevice/external_device_info.h"
#include "net/ip_endpoint.h"

namespace conf {
namespace test {

class NetRenderTestHost : public aio::test::RecordingHandler {
 public:
  // After registration: the announcement socket on `address` (127.0.0.1,
  // or fd00::1 on `interface_index`) and the listeners, on `port` or one
  // the system picks (0). False when any does not open.
  bool Open(const net::IPAddress& address,
            uint32_t interface_index,
            uint16_t port = 0);
  // The same for a host whose audio connection is raw datagrams: a plain
  // datagram socket on the port instead of the reliable-UDP listener.
  bool OpenWithDatagramAudio(const net::IPAddress& address);

  // From now on (after registration) every add video (65) is answered
  // with 66 carrying `result` and, for 0, the fields echoed.
  void AnswerAddVideo(int32_t result = 0);
  // From now on the video connection's commands are no longer read, as a
  // box that stalls: the client's sends pile up.
  void StopReading();

  // Any thread: one announcement to `group` at `port`, naming the video
  // and audio ports.
  void Announce(const std::string& group, uint16_t port);
  // Any thread: a framed datagram from the announcement socket.
  void SendFromAnnouncer(const net::IPEndPoint& to,
                         uint16_t command,
                         const std::string& body);

  // Any thread: a framed command on the first connection accepted.
  void SendOnConnection(uint16_t command, const std::string& body);
  // Any thread: a framed command on the audio connection (reliable UDP).
  void SendOnAudioConnection(uint16_t command, const std::string& body);
  // Any thread: a raw datagram from the datagram audio socket to where the
  // client's last datagram came from; false when none came yet.
  bool SendAudioDatagram(const std::string& bytes);

  // The commands of `command` received on the connections so far.
  std::vector<aio::test::Event> Messages(uint16_t command);
  // Waits until `n` of them came; false after 30 seconds without one.
  bool WaitForMessages(uint16_t command, size_t n);
  // The raw datagrams of the datagram audio socket.
  std::vector<aio::test::Event> AudioDatagrams();
  // Waits until `n` of them came; false after 30 seconds without one.
  bool WaitForAudioDatagrams(size_t n);

  uint16_t announce_port() const { return announce_port_; }
  uint16_t video_port() const { return video_port_; }
  const net::IPAddress& address() const { return address_; }

  // The datagrams of `command` received so far.
  std::vector<aio::test::Event> Datagrams(uint16_t command);
  // Waits until `n` datagrams of `command` came; false after 30 seconds
  // without a new datagram.
  bool WaitForDatagrams(uint16_t command, size_t n);

 private:
  bool OpenListeners(const net::IPAddress& address,
                     uint16_t port,
                     bool datagram_audio);
  void InstallHook();

  net::IPAddress address_;
  uint64_t announcer_ = 0;
  uint64_t audio_socket_ = 0;
  std::atomic<bool> answer_add_video_{false};
  std::atomic<int32_t> add_video_result_{0};
  std::atomic<bool> stop_reading_{false};
  uint16_t announce_port_ = 0;
  uint16_t video_port_ = 0;
};

// The body of an add or remove request for `accounts`.
std::string DeviceRequestBody(const ExternalDeviceInfo& info,
                              const std::vector<std::string>& accounts);

}  // namespace test
}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_TESTS_SUPPORT_NET_RENDER_TEST_HOST_H_
