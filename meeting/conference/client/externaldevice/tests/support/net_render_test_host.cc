#include "meeting/conference/client/externaldevice/tests/support/net_render_test_host.h"

#include "core/aio/drive/drive_base.h"
#include "core/jbase/memory_stream.h"
#include "meeting/conference/client/externaldevice/net_render_protocol.h"

namespace conf {
namespace test {

namespace {

// The reliable-UDP stream kind of the engine's sessions.
constexpr int kReliableUdpStreamType = 2;

uint32_t IPv4Word(const net::IPAddress& address) {
  const auto& b = address.bytes();
  return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) |
         (uint32_t{b[2]} << 8) | uint32_t{b[3]};
}

uint16_t LocalPort(const scoped_refptr<aio::Session>& session) {
  std::unique_ptr<net::IPEndPoint> local;
  session->GetLocalAddress(&local);
  return local ? local->port() : 0;
}

}  // namespace

bool NetRenderTestHost::Open(const net::IPAddress& address,
                             uint32_t interface_index,
                             uint16_t port) {
  address_ = address;
  return Call<bool>([&]() -> bool {
    scoped_refptr<aio::Session> announcer =
        impl()->CreateSession(aio::kDriveNative, true, aio::kSocketUdp, 0);
    if (!announcer)
      return false;
    announcer->SetMulticastInterface(static_cast<int>(
        address.IsIPv4() ? IPv4Word(address) : interface_index));
    announcer->SetMulticastLoopbackMode(true);
    const int listened = announcer->Listen(net::IPEndPoint(address, 0), 10);
    if (listened != 0 && listened != -1)
      return false;
    announcer->NeedMoreData(8, 1);
    Keep(announcer);
    announcer_ = announcer->GetKey();
    announce_port_ = LocalPort(announcer);

    return OpenListeners(address, port, false) && announce_port_ != 0;
  });
}

bool NetRenderTestHost::OpenWithDatagramAudio(const net::IPAddress& address) {
  address_ = address;
  return Call<bool>([&]() -> bool { return OpenListeners(address, 0, true); });
}

bool NetRenderTestHost::OpenListeners(const net::IPAddress& address,
                                      uint16_t port,
                                      bool datagram_audio) {
  InstallHook();
  // Both listeners share one port number. A number the system picks for
  // the TCP listener may be taken for datagrams by another process: then
  // another number is tried.
  for (int attempt = 0; attempt < (port ? 1 : 20); ++attempt) {
    scoped_refptr<aio::Session> video =
        impl()->CreateSession(aio::kDriveNative, true, aio::kSocketTcp, 0);
    if (!video)
      return false;
    const int video_listened =
        video->Listen(net::IPEndPoint(address, port), 10);
    if (video_listened != 0 && video_listened != -1)
      return false;
    const uint16_t video_port = LocalPort(video);
    scoped_refptr<aio::Session> audio =
        datagram_audio ? impl()->CreateSession(aio::kDriveNative, false,
                                               aio::kSocketUdp, 0)
                       : impl()->CreateSession(aio::kDriveRudp, true,
                                               kReliableUdpStreamType, 0);
    if (!audio)
      return false;
    const int audio_listened =
        audio->Listen(net::IPEndPoint(address, video_port), 10);
    if (audio_listened != 0 && audio_listened != -1) {
      audio->Close();
      video->Close();
      continue;
    }
    Keep(video);
    Keep(audio);
    video_port_ = video_port;
    if (datagram_audio) {
      audio->NeedMoreData(8, 1);
      audio_socket_ = audio->GetKey();
    }
    return video_port_ != 0;
  }
  return false;
}

void NetRenderTestHost::InstallHook() {
  message_hook = [this](const scoped_refptr<aio::Session>& session,
                        uint16_t command, const uint8_t* body,
                        uint32_t length) {
    if (stop_reading_ && session->GetSocketType() == aio::kSocketTcp)
      return true;
    if (command == netrender::kAddVideo && answer_add_video_) {
      base::MemoryStream answer;
      answer.WriteInt32(add_video_result_);
      if (add_video_result_ == 0)
        answer.WriteBytes(body, length);
      const std::string bytes = aio::test::WithRoom(std::string(
          reinterpret_cast<const char*>(answer.buffer()), answer.size()));
      session->SendBytes(netrender::kAddVideoAnswer, bytes.data(),
                         static_cast<int>(answer.size()), 0);
    }
    return false;
  };
}

void NetRenderTestHost::AnswerAddVideo(int32_t result) {
  add_video_result_ = result;
  answer_add_video_ = true;
}

void NetRenderTestHost::StopReading() {
  stop_reading_ = true;
}

void NetRenderTestHost::SendOnAudioConnection(uint16_t command,
                                              const std::string& body) {
  const std::string bytes = aio::test::WithRoom(body);
  const std::vector<aio::test::Event> accepted =
      Of(aio::test::Event::kAccepted);
  Do([&] {
    for (const aio::test::Event& e : accepted) {
      scoped_refptr<aio::Session> connection = Get(e.key);
      if (connection && connection->GetSocketType() == kReliableUdpStreamType) {
        connection->SendBytes(command, bytes.data(),
                              static_cast<int>(body.size()), 0);
        return;
      }
    }
  });
}

bool NetRenderTestHost::SendAudioDatagram(const std::string& bytes) {
  net::IPEndPoint to;
  bool found = false;
  for (const aio::test::Event& e : AudioDatagrams()) {
    to = e.from;
    found = true;
  }
  if (!found)
    return false;
  Do([&] {
    if (scoped_refptr<aio::Session> socket = Get(audio_socket_))
      socket->SendToBytes(to, bytes.data(), static_cast<int>(bytes.size()));
  });
  return true;
}

std::vector<aio::test::Event> NetRenderTestHost::Messages(uint16_t command) {
  std::vector<aio::test::Event> out;
  for (aio::test::Event& e : Of(aio::test::Event::kMessage)) {
    if (e.cmd == command)
      out.push_back(std::move(e));
  }
  return out;
}

bool NetRenderTestHost::WaitForMessages(uint16_t command, size_t n) {
  for (;;) {
    const size_t seen = Count(aio::test::Event::kMessage);
    if (Messages(command).size() >= n)
      return true;
    if (!WaitForCount(aio::test::Event::kMessage, seen + 1, 30))
      return Messages(command).size() >= n;
  }
}

bool NetRenderTestHost::WaitForAudioDatagrams(size_t n) {
  for (;;) {
    const size_t seen = Count(aio::test::Event::kDatagram);
    if (AudioDatagrams().size() >= n)
      return true;
    if (!WaitForCount(aio::test::Event::kDatagram, seen + 1, 30))
      return AudioDatagrams().size() >= n;
  }
}

std::vector<aio::test::Event> NetRenderTestHost::AudioDatagrams() {
  std::vector<aio::test::Event> out;
  for (aio::test::Event& e : Of(aio::test::Event::kDatagram)) {
    if (e.key == audio_socket_ && audio_socket_ != 0)
      out.push_back(std::move(e));
  }
  return out;
}

void NetRenderTestHost::Announce(const std::string& group, uint16_t port) {
  base::MemoryStream body;
  body.WriteInt32(video_port_);
  body.WriteInt32(video_port_);
  net::IPAddress group_address;
  if (!group_address.AssignFromIPLiteral(group))
    return;
  SendFromAnnouncer(
      net::IPEndPoint(group_address, port), netrender::kProbe,
      std::string(reinterpret_cast<const char*>(body.buffer()), body.size()));
}

void NetRenderTestHost::SendFromAnnouncer(const net::IPEndPoint& to,
                                          uint16_t command,
                                          const std::string& body) {
  const std::string bytes = aio::test::WithRoom(body);
  Do([&] {
    scoped_refptr<aio::Session> announcer = Get(announcer_);
    if (announcer) {
      announcer->SendToBytes(to, command, bytes.data(),
                             static_cast<int>(body.size()), 0);
    }
  });
}

void NetRenderTestHost::SendOnConnection(uint16_t command,
                                         const std::string& body) {
  const std::vector<aio::test::Event> accepted =
      Of(aio::test::Event::kAccepted);
  if (accepted.empty())
    return;
  const uint64_t key = accepted[0].key;
  const std::string bytes = aio::test::WithRoom(body);
  Do([&] {
    scoped_refptr<aio::Session> connection = Get(key);
    if (connection) {
      connection->SendBytes(command, bytes.data(),
                            static_cast<int>(body.size()), 0);
    }
  });
}

std::vector<aio::test::Event> NetRenderTestHost::Datagrams(uint16_t command) {
  std::vector<aio::test::Event> out;
  for (aio::test::Event& e : Of(aio::test::Event::kDatagram)) {
    if (e.cmd == command)
      out.push_back(std::move(e));
  }
  return out;
}

bool NetRenderTestHost::WaitForDatagrams(uint16_t command, size_t n) {
  for (;;) {
    const size_t seen = Count(aio::test::Event::kDatagram);
    if (Datagrams(command).size() >= n)
      return true;
    if (!WaitForCount(aio::test::Event::kDatagram, seen + 1, 30))
      return Datagrams(command).size() >= n;
  }
}

std::string DeviceRequestBody(const ExternalDeviceInfo& info,
                              const std::vector<std::string>& accounts) {
  base::MemoryStream body;
  WriteExternalDeviceInfo(body, info);
  body.WriteInt32(static_cast<int32_t>(accounts.size()));
  for (const std::string& account : accounts)
    body.WriteString(account);
  return std::string(reinterpret_cast<const char*>(body.buffer()), body.size());
}

}  // namespace test
}  // namespace conf
