/*
 * Keeps a chosen recording and playout device with their stereo, volume and mute settings, and
 * runs at most one stream for each direction. Lists asked from the audio manager give the indexes
 * that naming and selecting use. Changing a device or its stereo setting closes and reopens a
 * stream that is wanted. Captured samples are muted or scaled and then handed to the client;
 * playout samples are mixed by the client first and muted or scaled afterwards. lock_ covers
 * settings and stream pointers, lists_lock_ the counted lists, and atomics carry volumes, mutes
 * and delays to the audio threads.
 */
#include "core/jrtc/voice/voice_devices.h"

#include <algorithm>
#include <cstring>

#include "base/logging.h"
#include "media/audio/audio_device_description.h"

namespace jrtc {
namespace {

// Cuts at 511 bytes and always terminates: a 600-byte name keeps its first 511 bytes, with the
// terminator in to[511].
void CopyDeviceString(const std::string& from, char (&to)[512]) {
  const size_t n = std::min(from.size(), sizeof(to) - 1);
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

// Scales linearly in place, rounding toward zero: at half the maximum, -1001 becomes -500. The
// casts keep the arithmetic signed; an unsigned volume would turn negative samples into huge
// positive ones.
void ScaleSamples(int16_t* data, size_t count, uint32_t volume) {
  if (volume >= kMaxDeviceVolume)
    return;
  for (size_t i = 0; i < count; ++i)
    data[i] = static_cast<int16_t>(data[i] * static_cast<int>(volume) /
                                   static_cast<int>(kMaxDeviceVolume));
}

}  // namespace

VoiceDevices::VoiceDevices(media::AudioManager* manager, Client* client)
    : manager_(manager), client_(client) {}

// The streams call back into this object, so both are stopped and closed before its members go
// away.
VoiceDevices::~VoiceDevices() {
  SetRecordingActive(false);
  SetPlayoutActive(false);
}

std::vector<media::AudioDeviceName> VoiceDevices::List(bool input) {
  media::AudioDeviceNames names;
  if (manager_) {
    if (input)
      manager_->GetAudioInputDeviceNames(&names);
    else
      manager_->GetAudioOutputDeviceNames(&names);
  }
  std::vector<media::AudioDeviceName> devices;
  for (const auto& name : names) {
    // The default entry is an alias, so it is left out and indexes run over the other devices
    // only. Callers reach the default by kDefaultDeviceIndex or kDefaultDeviceKind.
    if (name.unique_id != media::kDefaultDeviceId)
      devices.push_back(name);
  }
  return devices;
}

// Returns a copy, so callers can index it without holding the lock. A count that found no devices
// still counts as a list: the optional is set, and the server is not asked again.
std::vector<media::AudioDeviceName> VoiceDevices::Counted(bool input) {
  {
    base::AutoLock lock(lists_lock_);
    const std::optional<std::vector<media::AudioDeviceName>>& counted =
        input ? counted_recording_ : counted_playout_;
    if (counted)
      return *counted;
  }
  return List(input);
}

int16_t VoiceDevices::Count(bool input) {
  std::vector<media::AudioDeviceName> devices = List(input);
  const size_t count = std::min<size_t>(devices.size(), 0x7fff);
  // The kept list is trimmed along with the returned number, so both agree: 40000 devices would
  // give 32767 and a list of that length.
  devices.resize(count);
  base::AutoLock lock(lists_lock_);
  (input ? counted_recording_ : counted_playout_) = std::move(devices);
  return static_cast<int16_t>(count);
}

int16_t VoiceDevices::PlayoutDevices() {
  return Count(false);
}

int16_t VoiceDevices::RecordingDevices() {
  return Count(true);
}

int VoiceDevices::Name(bool input,
                       uint16_t index,
                       AudioDeviceNameRecord* record) {
  if (!record || !manager_)
    return -1;
  const std::vector<media::AudioDeviceName> devices = Counted(input);
  // Points into the local list, which has to outlive the copies into the record below.
  const media::AudioDeviceName* found = nullptr;
  // The default is resolved to its entry in the counted list, so it is not found, and the call
  // returns -1, if that device appeared after the count.
  if (index == kDefaultDeviceIndex) {
    const std::string id = input ? manager_->GetDefaultInputDeviceId()
                                 : manager_->GetDefaultOutputDeviceId();
    for (const auto& device : devices) {
      if (device.unique_id == id)
        found = &device;
    }
  } else if (index < devices.size()) {
    found = &devices[index];
  }
  if (!found)
    return -1;
  CopyDeviceString(found->device_name, record->name);
  CopyDeviceString(found->unique_id, record->id);
  return 0;
}

int VoiceDevices::PlayoutDeviceName(uint16_t index,
                                    AudioDeviceNameRecord* record) {
  return Name(false, index, record);
}

int VoiceDevices::RecordingDeviceName(uint16_t index,
                                      AudioDeviceNameRecord* record) {
  return Name(true, index, record);
}

// Stores the choice even when no stream is wanted; the next opening then uses it. The result is -1
// only when reopening fails, and the new id stays stored in that case too.
int VoiceDevices::Select(bool input, const std::string& device_id) {
  bool reopen = false;
  {
    base::AutoLock lock(lock_);
    std::string& current = input ? recording_id_ : playout_id_;
    if (current == device_id)
      return 0;
    current = device_id;
    reopen = input ? recording_active_ : playout_active_;
  }
  // The lock is released by now because closing and opening take lock_ themselves, and it is not
  // recursive.
  if (!reopen)
    return 0;
  if (input) {
    CloseRecording();
    return OpenRecording() ? 0 : -1;
  }
  ClosePlayout();
  return OpenPlayout() ? 0 : -1;
}

int VoiceDevices::SetPlayoutDeviceByKind(int kind) {
  return kind == kDefaultDeviceKind ? Select(false, media::kDefaultDeviceId)
                                    : -1;
}

int VoiceDevices::SetPlayoutDevice(uint16_t index) {
  const std::vector<media::AudioDeviceName> devices = Counted(false);
  if (index >= devices.size())
    return -1;
  return Select(false, devices[index].unique_id);
}

int VoiceDevices::SetRecordingDeviceByKind(int kind) {
  return kind == kDefaultDeviceKind ? Select(true, media::kDefaultDeviceId)
                                    : -1;
}

int VoiceDevices::SetRecordingDevice(uint16_t index) {
  const std::vector<media::AudioDeviceName> devices = Counted(true);
  if (index >= devices.size())
    return -1;
  return Select(true, devices[index].unique_id);
}

// Takes effect when a stream is next opened, where ChooseDevice reads it; a running stream stays
// on its device.
int VoiceDevices::SetDeviceSwitch(bool follow_default) {
  base::AutoLock lock(lock_);
  follow_default_ = follow_default;
  return 0;
}

int VoiceDevices::SetSpeakerVolume(uint32_t volume) {
  if (volume > kMaxDeviceVolume)
    return -1;
  // Stored without lock_, since the audio thread reads the atomic for each buffer; a new level is
  // heard from the next buffer without reopening.
  speaker_volume_ = volume;
  return 0;
}

int VoiceDevices::SpeakerVolume(uint32_t* volume) {
  if (!volume)
    return -1;
  *volume = speaker_volume_;
  return 0;
}

int VoiceDevices::MaxSpeakerVolume(uint32_t* volume) {
  if (!volume)
    return -1;
  *volume = kMaxDeviceVolume;
  return 0;
}

int VoiceDevices::MinSpeakerVolume(uint32_t* volume) {
  if (!volume)
    return -1;
  *volume = 0;
  return 0;
}

int VoiceDevices::SetMicrophoneVolume(uint32_t volume) {
  if (volume > kMaxDeviceVolume)
    return -1;
  microphone_volume_ = volume;
  return 0;
}

int VoiceDevices::MicrophoneVolume(uint32_t* volume) {
  if (!volume)
    return -1;
  *volume = microphone_volume_;
  return 0;
}

int VoiceDevices::MaxMicrophoneVolume(uint32_t* volume) {
  return MaxSpeakerVolume(volume);
}

int VoiceDevices::MinMicrophoneVolume(uint32_t* volume) {
  return MinSpeakerVolume(volume);
}

int VoiceDevices::SetSpeakerMute(bool on) {
  // Kept apart from the volume, so unmuting brings back the level set before.
  speaker_mute_ = on;
  return 0;
}

int VoiceDevices::SpeakerMute(bool* on) {
  if (!on)
    return -1;
  *on = speaker_mute_;
  return 0;
}

int VoiceDevices::SetMicrophoneMute(bool on) {
  microphone_mute_ = on;
  return 0;
}

int VoiceDevices::MicrophoneMute(bool* on) {
  if (!on)
    return -1;
  *on = microphone_mute_;
  return 0;
}

// The channel layout is fixed when a stream is made, so a change on a wanted stream means closing
// and reopening it.
int VoiceDevices::SetStereo(bool input, bool on) {
  bool reopen = false;
  {
    base::AutoLock lock(lock_);
    bool& stereo = input ? stereo_recording_ : stereo_playout_;
    if (stereo == on)
      return 0;
    stereo = on;
    reopen = input ? recording_active_ : playout_active_;
  }
  if (!reopen)
    return 0;
  if (input) {
    CloseRecording();
    return OpenRecording() ? 0 : -1;
  }
  ClosePlayout();
  return OpenPlayout() ? 0 : -1;
}

int VoiceDevices::SetStereoPlayout(bool on) {
  return SetStereo(false, on);
}

int VoiceDevices::StereoPlayout(bool* on) {
  if (!on)
    return -1;
  base::AutoLock lock(lock_);
  *on = stereo_playout_;
  return 0;
}

int VoiceDevices::RecordingIsAvailable(bool* available) {
  if (!available)
    return -1;
  *available = manager_ && manager_->HasAudioInputDevices();
  return 0;
}

int VoiceDevices::SetStereoRecording(bool on) {
  return SetStereo(true, on);
}

int VoiceDevices::StereoRecording(bool* on) {
  if (!on)
    return -1;
  base::AutoLock lock(lock_);
  *on = stereo_recording_;
  return 0;
}

int VoiceDevices::SetRecordingActive(bool active) {
  if (!active) {
    CloseRecording();
    return 0;
  }
  return OpenRecording() ? 0 : -1;
}

int VoiceDevices::SetPlayoutActive(bool active) {
  if (!active) {
    ClosePlayout();
    return 0;
  }
  return OpenPlayout() ? 0 : -1;
}

// Falls back to the default for this opening only. The stored id is untouched, so a device that
// was unplugged is chosen again at a later opening once it is back.
std::string VoiceDevices::ChooseDevice(bool input, bool* stereo) {
  base::AutoLock lock(lock_);
  std::string id = input ? recording_id_ : playout_id_;
  *stereo = input ? stereo_recording_ : stereo_playout_;
  if (follow_default_ && id != media::kDefaultDeviceId) {
    // Runs with lock_ held, so List must not take that lock. It asks for the present devices
    // rather than the counted ones, which may be out of date.
    const auto devices = List(input);
    if (std::none_of(devices.begin(), devices.end(),
                     [&](const auto& d) { return d.unique_id == id; }))
      id = media::kDefaultDeviceId;
  }
  return id;
}

// 480 frames at 48000 Hz make 10 ms, whatever the channel count.
media::AudioParameters VoiceDevices::DeviceParams(bool stereo) {
  return media::AudioParameters(
      media::AudioParameters::AUDIO_PCM_LOW_LATENCY,
      stereo ? media::CHANNEL_LAYOUT_STEREO : media::CHANNEL_LAYOUT_MONO,
      kVoiceDeviceRate, static_cast<int>(kVoiceDeviceFrames));
}

bool VoiceDevices::OpenRecording() {
  if (!manager_)
    return false;
  {
    base::AutoLock lock(lock_);
    // Set before the opening is tried, so it records the wish, not the outcome: after a failure, a
    // later change of device or stereo tries again.
    recording_active_ = true;
    // An already running stream makes a repeated call succeed without opening a second one.
    if (input_)
      return true;
  }
  bool stereo = false;
  const std::string id = ChooseDevice(true, &stereo);
  std::unique_ptr<media::AudioInputStream> stream =
      manager_->MakeAudioInputStream(DeviceParams(stereo), id);
  if (!stream || !stream->Open()) {
    LOG(WARNING) << "Voice: cannot open the recording device " << id;
    return false;
  }
  stream->Start(this);
  base::AutoLock lock(lock_);
  input_ = std::move(stream);
  return true;
}

// Takes the pointer out under the lock and stops the stream outside it, so settings calls don't
// wait for the device. A second call finds null and only clears the flag.
void VoiceDevices::CloseRecording() {
  std::unique_ptr<media::AudioInputStream> stream;
  {
    base::AutoLock lock(lock_);
    recording_active_ = false;
    stream = std::move(input_);
  }
  if (stream) {
    stream->Stop();
    stream->Close();
  }
}

// Works as OpenRecording does, including the flag that stays set after a failed opening.
bool VoiceDevices::OpenPlayout() {
  if (!manager_)
    return false;
  {
    base::AutoLock lock(lock_);
    playout_active_ = true;
    if (output_)
      return true;
  }
  bool stereo = true;
  const std::string id = ChooseDevice(false, &stereo);
  std::unique_ptr<media::AudioOutputStream> stream =
      manager_->MakeAudioOutputStream(DeviceParams(stereo), id);
  if (!stream || !stream->Open()) {
    LOG(WARNING) << "Voice: cannot open the playout device " << id;
    return false;
  }
  stream->Start(this);
  base::AutoLock lock(lock_);
  output_ = std::move(stream);
  return true;
}

void VoiceDevices::ClosePlayout() {
  std::unique_ptr<media::AudioOutputStream> stream;
  {
    base::AutoLock lock(lock_);
    playout_active_ = false;
    stream = std::move(output_);
  }
  if (stream) {
    stream->Stop();
    stream->Close();
  }
}

void VoiceDevices::OnData(const media::AudioBus* source,
                          base::TimeTicks capture_time,
                          double /*volume*/) {
  const size_t channels = static_cast<size_t>(source->channels());
  const size_t frames = static_cast<size_t>(source->frames());
  // Samples are interleaved, so 480 stereo frames need 960 entries. The buffer is kept between
  // calls to avoid allocating each time.
  capture_buffer_.resize(frames * channels);
  // Muting sends zeros instead of skipping the frame, so the client's flow of frames and delays
  // goes on.
  if (microphone_mute_) {
    std::fill(capture_buffer_.begin(), capture_buffer_.end(), 0);
  } else {
    source->ToInterleaved(static_cast<int>(frames), capture_buffer_.data());
    ScaleSamples(capture_buffer_.data(), capture_buffer_.size(),
                 microphone_volume_);
  }
  const int captured_ms = static_cast<int>(
      (base::TimeTicks::Now() - capture_time).InMilliseconds());
  capture_delay_ms_ = captured_ms;
  // Adds the capture's age to the last playout delay: 12 ms and 30 ms give 42. The playout part is
  // 0 until the first playout buffer is asked for.
  const int delay_ms = captured_ms + playout_delay_ms_;
  client_->OnCapturedFrame(capture_buffer_.data(), frames, kVoiceDeviceRate,
                           channels, delay_ms);
}

int VoiceDevices::OnMoreData(base::TimeDelta delay,
                             base::TimeTicks /*delay_timestamp*/,
                             int /*prior_frames_skipped*/,
                             media::AudioBus* dest) {
  playout_delay_ms_ = static_cast<int>(delay.InMilliseconds());
  const size_t channels = static_cast<size_t>(dest->channels());
  const size_t frames = static_cast<size_t>(dest->frames());
  // Zeroed each time, so the client starts from silence rather than from the previous buffer.
  playout_buffer_.assign(frames * channels, 0);
  client_->MixPlayout(playout_buffer_.data(), frames, kVoiceDeviceRate,
                      channels);
  // Applied after mixing, so the client is asked for audio at the same pace while muted.
  if (speaker_mute_) {
    std::fill(playout_buffer_.begin(), playout_buffer_.end(), 0);
  } else {
    ScaleSamples(playout_buffer_.data(), playout_buffer_.size(),
                 speaker_volume_);
  }
  dest->FromInterleaved(playout_buffer_.data(), static_cast<int>(frames));
  return static_cast<int>(frames);
}

// Only logs; the stream pointers and active flags stay as they were.
void VoiceDevices::OnError() {
  LOG(WARNING) << "Voice: an audio device failed";
}

}  // namespace jrtc
