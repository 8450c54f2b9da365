/*
 * Plays one stream of a described camera through the media player it owns. Open picks the profile
 * and its address, and sinks, formats and volume pass straight to the player. The player's events
 * come back through the private observer methods and go on to the observer given to Open, which
 * also marks the camera as opened. Device names are built from the description that an accepted
 * Open keeps.
 */
#include "core/vv/ipcamera/ip_camera_with_media_player.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace vv {

bool IsNetworkStreamAddress(const std::string& address) {
  const size_t end = address.find("://");
  if (end == std::string::npos)
    return false;
  std::string scheme = address.substr(0, end);
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 127 can be.
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  for (const char* allowed :
       {"rtsp", "rtsps", "rtp", "udp", "http", "https", "rtmp"}) {
    if (scheme == allowed)
      return true;
  }
  return false;
}

std::unique_ptr<IPCameraInterface> CreateIPCameraWithMediaPlayer(
    bool recording) {
  return std::make_unique<IPCameraWithMediaPlayer>(CreateMediaPlayer(recording),
                                                   recording);
}

IPCameraWithMediaPlayer::IPCameraWithMediaPlayer(
    std::unique_ptr<MediaPlayInterface> player,
    bool recording)
    : IPCameraInterface(recording), player_(std::move(player)) {}

IPCameraWithMediaPlayer::~IPCameraWithMediaPlayer() = default;

uint16_t IPCameraWithMediaPlayer::GetId() {
  return player_->GetId();
}

int32_t IPCameraWithMediaPlayer::Open(const IPCameraInfo& description,
                                      int32_t profile_index,
                                      bool main_stream,
                                      IPCameraInterface::Observer* observer,
                                      base::TimeDelta buffering) {
  // A second Open while an observer is held gets -1 and leaves the running stream as it is.
  if (observer_)
    return -1;
  const IPCameraProfile* profile = nullptr;
  // Matches the index field, not the place in the list: with indexes 0 and 2, asking for 2 picks
  // the second entry. The first match wins.
  for (const IPCameraProfile& candidate : description.profiles) {
    if (candidate.index == profile_index) {
      profile = &candidate;
      break;
    }
  }
  if (!profile)
    return -1;
  // The address comes from the camera itself, not from the user.
  const std::string address =
      main_stream ? profile->main_stream_uri : profile->sub_stream_uri;
  // Checked before any member changes, so a refusal leaves the camera closed. A profile with an
  // empty address for the chosen stream ends here too.
  if (!IsNetworkStreamAddress(address))
    return -1;
  // Set before OpenUri, because the relays below drop every event while observer_ is null.
  observer_ = observer;
  profile_index_ = profile_index;
  main_stream_ = main_stream;
  description_ = description;
  // The last two spans are the position interval and the open timeout; position events are dropped
  // here anyway.
  const int32_t result = player_->OpenUri(
      address, description.auth.user, description.auth.password, this,
      buffering, base::TimeDelta::FromSeconds(10),
      base::TimeDelta::FromSeconds(30));
  // Undoing both lets a later Open try again and makes the device names empty. The profile index
  // and stream flag may stay, as they are read only while a description is held.
  if (result != 0) {
    observer_ = nullptr;
    description_.reset();
  }
  return result;
}

void IPCameraWithMediaPlayer::AddOrUpdateVideoSink(
    VideoSinkInterface* sink,
    const VideoSinkWants& wants) {
  player_->AddOrUpdateVideoSink(sink, wants);
}

void IPCameraWithMediaPlayer::RemoveVideoSink(VideoSinkInterface* sink) {
  player_->RemoveVideoSink(sink);
}

void IPCameraWithMediaPlayer::AddAudioSink(AudioSinkInterface* sink) {
  player_->AddAudioSink(sink);
}

void IPCameraWithMediaPlayer::RemoveAudioSink(AudioSinkInterface* sink) {
  player_->RemoveAudioSink(sink);
}

// Needs description_ to be set; both name getters check that first. A camera "Door" at host:80,
// profile 1, sub stream gives "Door\host:80\1\1".
std::string IPCameraWithMediaPlayer::IdText() const {
  return description_->name + "\\" + description_->address.ToString() + "\\" +
         std::to_string(profile_index_) + "\\" + (main_stream_ ? "0" : "1");
}

DeviceName IPCameraWithMediaPlayer::GetVideoDeviceName() {
  if (!description_)
    return DeviceName();
  return {video_display_name_.empty() ? "IPCamera" : video_display_name_,
          IdText()};
}

DeviceName IPCameraWithMediaPlayer::GetAudioDeviceName() {
  if (!description_)
    return DeviceName();
  return {display_name_.empty() ? "IPCamera" + std::to_string(GetId())
                                : display_name_,
          IdText()};
}

std::vector<VideoFormat> IPCameraWithMediaPlayer::GetFormats() {
  return player_->GetFormats();
}

AudioFormat IPCameraWithMediaPlayer::GetFormat() {
  return player_->GetFormat();
}

void IPCameraWithMediaPlayer::SetVolume(double volume) {
  player_->SetVolume(volume);
}

double IPCameraWithMediaPlayer::GetVolume() {
  return player_->GetVolume();
}

void IPCameraWithMediaPlayer::OnOpened(uint16_t id, int32_t result) {
  if (observer_)
    observer_->OnOpened(id, result);
}

void IPCameraWithMediaPlayer::OnError(uint16_t id, int32_t error) {
  if (observer_)
    observer_->OnError(id, error);
}

void IPCameraWithMediaPlayer::OnVideoAvailable(uint16_t id) {
  if (observer_)
    observer_->OnVideoAvailable(id);
}

void IPCameraWithMediaPlayer::OnAudioAvailable(uint16_t id) {
  if (observer_)
    observer_->OnAudioAvailable(id);
}

void IPCameraWithMediaPlayer::OnDurationChanged(uint16_t, int64_t) {}

void IPCameraWithMediaPlayer::OnPositionChanged(uint16_t, int64_t) {}

void IPCameraWithMediaPlayer::OnEnded(uint16_t) {}

}  // namespace vv
