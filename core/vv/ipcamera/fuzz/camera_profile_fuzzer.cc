// Camera descriptions of any shape, with addresses of any bytes, opened over
// a player that only records: the player may only ever be handed the chosen
// profile's address, and only when it names a network scheme, so a camera
// can never make the client read its own files.
#include <strings.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/vv/ipcamera/ip_camera_with_media_player.h"
#include "core/vv/ipcamera/tests/support/recording_player.h"

namespace {

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string Text() {
    std::string text;
    for (size_t n = Byte() % 40; n > 0 && at_ < size_; n--)
      text.push_back(static_cast<char>(data_[at_++]));
    return text;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Written apart from the code under test, as a prefix check.
bool NamesNetworkScheme(const std::string& address) {
  for (const char* prefix : {"rtsp://", "rtsps://", "rtp://", "udp://",
                             "http://", "https://", "rtmp://"}) {
    if (strncasecmp(address.c_str(), prefix, strlen(prefix)) == 0)
      return true;
  }
  return false;
}

class Quiet : public vv::IPCameraInterface::Observer {
  void OnOpened(uint16_t, int32_t) override {}
  void OnError(uint16_t, int32_t) override {}
  void OnVideoAvailable(uint16_t) override {}
  void OnAudioAvailable(uint16_t) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in(data, size);
  vv::IPCameraInfo info;
  info.name = in.Text();
  info.address.host = in.Text();
  info.address.port = in.Byte();
  const int profiles = in.Byte() % 6;
  for (int i = 0; i < profiles; i++) {
    vv::IPCameraProfile profile;
    profile.index = static_cast<int8_t>(in.Byte()) % 6;
    profile.main_stream_uri = in.Text();
    profile.sub_stream_uri = in.Text();
    info.profiles.push_back(profile);
  }
  const int32_t index = static_cast<int8_t>(in.Byte()) % 6;
  const bool main_stream = in.Byte() & 1;
  auto owned = std::make_unique<vv::test::RecordingPlayer>(1);
  vv::test::RecordingPlayer* player = owned.get();
  player->open_result = in.Byte() & 1 ? -2 : 0;
  vv::IPCameraWithMediaPlayer camera(std::move(owned), false);
  Quiet quiet;
  const int32_t result = camera.Open(info, index, main_stream, &quiet, {});
  const size_t first_opens = player->opens.size();
  // A second open of the same camera, taken or not.
  camera.Open(info, index, !main_stream, &quiet, {});

  const vv::IPCameraProfile* chosen = nullptr;
  for (const vv::IPCameraProfile& profile : info.profiles) {
    if (profile.index == index) {
      chosen = &profile;
      break;
    }
  }
  for (const vv::test::OpenCall& call : player->opens) {
    if (!NamesNetworkScheme(call.address))
      abort();
  }
  if (first_opens > 0) {
    const std::string& want =
        main_stream ? chosen->main_stream_uri : chosen->sub_stream_uri;
    if (player->opens[0].address != want)
      abort();
    if (result != player->open_result)
      abort();
  } else if (result != -1) {
    abort();
  }
  // Only a refused first open leaves room for a second one.
  if (player->opens.size() > (player->open_result == 0 ? 1u : 2u))
    abort();
  return 0;
}
