/*
 * Presents one network address as a video and an audio device by forwarding to a media player it
 * owns. Open stores the address and the observer, then hands the player this object as its own
 * observer, so events travel from player to stream to the caller's observer. The stored address
 * becomes the id text of both devices, and playback, sink, format and volume calls go to the
 * player with no state kept here.
 */
#include "core/vv/ipcamera/ip_stream.h"

#include <utility>

namespace vv {

std::unique_ptr<IPStreamInterface> CreateIPStream(bool recording) {
  // The player's own sound device is never registered: the stream's is.
  return std::make_unique<IPStream>(CreateMediaPlayer(false), recording);
}

IPStream::IPStream(std::unique_ptr<MediaPlayInterface> player, bool recording)
    : IPStreamInterface(recording), player_(std::move(player)) {}

// The player goes first (the member), which stops its events and sinks.
IPStream::~IPStream() = default;

uint16_t IPStream::GetId() {
  return player_->GetId();
}

int32_t IPStream::Open(const std::string& address,
                       const std::string& user,
                       const std::string& password,
                       IPStreamInterface::Observer* observer,
                       base::TimeDelta buffering,
                       base::TimeDelta position_interval,
                       base::TimeDelta open_timeout) {
  // The observer doubles as the mark of an earlier Open. The 0 returned here does not mean that
  // the new address plays: all arguments of the repeated call are ignored.
  if (observer_)
    return 0;
  address_ = address;
  // Must come before OpenUri, or events would meet a null observer and be dropped. It is kept when
  // the player refuses, so a later Open stops at the check above.
  observer_ = observer;
  return player_->OpenUri(address, user, password, this, buffering,
                          position_interval, open_timeout);
}

int32_t IPStream::Pause(bool pause) {
  return player_->Pause(pause);
}

int32_t IPStream::GetState() {
  return player_->GetState();
}

int64_t IPStream::GetPosition() {
  return player_->GetPosition();
}

int32_t IPStream::Seek(int64_t position_ms) {
  return player_->Seek(position_ms);
}

int64_t IPStream::GetDuration() {
  return player_->GetDuration();
}

void IPStream::AddOrUpdateVideoSink(VideoSinkInterface* sink,
                                    const VideoSinkWants& wants) {
  player_->AddOrUpdateVideoSink(sink, wants);
}

void IPStream::RemoveVideoSink(VideoSinkInterface* sink) {
  player_->RemoveVideoSink(sink);
}

void IPStream::AddAudioSink(AudioSinkInterface* sink) {
  player_->AddAudioSink(sink);
}

void IPStream::RemoveAudioSink(AudioSinkInterface* sink) {
  player_->RemoveAudioSink(sink);
}

// With id 7 and no display name the result is "IPStream7". The id text is empty until Open has
// stored an address.
DeviceName IPStream::NameWith(const std::string& display_name) {
  DeviceName name;
  name.name = display_name.empty() ? "IPStream" + std::to_string(GetId())
                                   : display_name;
  name.id = address_;
  return name;
}

DeviceName IPStream::GetVideoDeviceName() {
  return NameWith(video_display_name_);
}

// Reads the audio side's own display name, so the two devices can show different names while
// sharing one id text.
DeviceName IPStream::GetAudioDeviceName() {
  return NameWith(display_name_);
}

std::vector<VideoFormat> IPStream::GetFormats() {
  return player_->GetFormats();
}

AudioFormat IPStream::GetFormat() {
  return player_->GetFormat();
}

void IPStream::SetVolume(double volume) {
  player_->SetVolume(volume);
}

double IPStream::GetVolume() {
  return player_->GetVolume();
}

// The id passes unchanged, since GetId answers with the player's id as well.
void IPStream::OnOpened(uint16_t id, int32_t result) {
  if (observer_)
    observer_->OnOpened(id, result);
}

void IPStream::OnError(uint16_t id, int32_t error) {
  if (observer_)
    observer_->OnError(id, error);
}

void IPStream::OnVideoAvailable(uint16_t id) {
  if (observer_)
    observer_->OnVideoAvailable(id);
}

void IPStream::OnAudioAvailable(uint16_t id) {
  if (observer_)
    observer_->OnAudioAvailable(id);
}

// Duration and position changes have no counterpart in the stream's observer; callers ask
// GetDuration and GetPosition instead.
void IPStream::OnDurationChanged(uint16_t, int64_t) {}

void IPStream::OnPositionChanged(uint16_t, int64_t) {}

void IPStream::OnEnded(uint16_t id) {
  if (observer_)
    observer_->OnEnded(id);
}

}  // namespace vv
