// The engine of the microphones that make their own sound (a wave file, a
// beep): it runs a sound source in real time and hands its sound to audio
// sinks as 10 ms blocks of 48000 Hz stereo, scaled by a volume.
//
// The device runs only while it has sinks: the first sink starts a virtual
// input stream on the media engine's audio pool thread that holds the
// device, the last one leaving stops it. Every 10 ms the stream asks the
// source for its next block (at the source's own format), feeds it into the
// stream's feed (which resamples and remixes it) and hands the stream's
// block to the sinks under the sink lock. The source keeps its position
// meanwhile, so a restarted device goes on where it stopped.
//
// Threads: construction, destruction, AddSink, RemoveSink and set_volume on
// one thread at a time (the owner's); the source and the sinks are called on
// the pool thread with the sink lock held, so a sink must not add or remove
// sinks of the same device from inside OnData.
#ifndef CORE_VV_VOICE_FAKE_AUDIO_INPUT_DEVICE_H_
#define CORE_VV_VOICE_FAKE_AUDIO_INPUT_DEVICE_H_

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/lock.h"
#include "core/vv/device_id_allocator.h"
#include "core/vv/video/device_identity.h"
#include "core/vv/voice/audio_sink_interface.h"
#include "media/audio/audio_input_stream.h"
#include "media/audio/audio_parameters.h"

namespace media {
class AudioBus;
class VirtualAudioInputStream;
class VirtualAudioSink;
}  // namespace media

namespace vv {

// What a fake microphone plays. Called on the pool thread while the device
// runs and never while it does not.
class FakeAudioSource {
 public:
  virtual ~FakeAudioSource() = default;

  // False for a source that never gives sound (an unreadable file): the
  // device then runs on silence. Fixed for the source's life.
  virtual bool HasSound() const = 0;
  // The format of the blocks NextBlock gives; asked only when HasSound.
  virtual media::AudioParameters GetParameters() const = 0;
  // The next 10 ms of sound at that format, or null when there is none now.
  virtual std::unique_ptr<media::AudioBus> NextBlock() = 0;
};

class FakeAudioInputDevice
    : public media::AudioInputStream::AudioInputCallback {
 public:
  // The format of every block handed to the sinks.
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;
  static constexpr int kBlocksPerSecond = 100;

  // 10 ms blocks of `channels` at `sample_rate`.
  static media::AudioParameters TenMillisecondsOf(int sample_rate,
                                                  int channels);

  explicit FakeAudioInputDevice(std::unique_ptr<FakeAudioSource> source);
  FakeAudioInputDevice(const FakeAudioInputDevice&) = delete;
  FakeAudioInputDevice& operator=(const FakeAudioInputDevice&) = delete;
  // Stops a running device before the source goes.
  ~FakeAudioInputDevice() override;

  // A sink already added is not added twice; removing an unlisted one
  // changes nothing.
  void AddSink(AudioSinkInterface* sink);
  void RemoveSink(AudioSinkInterface* sink);

  uint16_t device_id() const { return id_ ? id_->id() : 0; }
  // `word` + the id as the name (unless `display_name` is given) and, with
  // `suffix`, the device's id text.
  DeviceName NameOf(const char* word,
                    const char* suffix,
                    const std::string& display_name) const;
  // 1.0 at first; a change reaches a running device with its next block.
  void set_volume(double volume) { volume_.store(volume); }
  double volume() const { return volume_.load(); }

  bool running() const { return input_ != nullptr; }
  bool has_sound() const { return source_->HasSound(); }

  // media::AudioInputStream::AudioInputCallback, on the pool thread.
  void OnData(const media::AudioBus* source,
              base::TimeTicks capture_time,
              double volume) override;
  void OnError() override {}

 private:
  void StartStreams();
  void StopStreams();

  const std::unique_ptr<FakeAudioSource> source_;
  const std::unique_ptr<DeviceIdAllocator::Handle> id_;
  std::atomic<double> volume_{1.0};
  std::unique_ptr<media::VirtualAudioInputStream> input_;
  std::unique_ptr<media::VirtualAudioSink> feed_;
  std::vector<int16_t> block_;  // pool thread
  base::Lock lock_;
  std::vector<AudioSinkInterface*> sinks_;  // lock_
};

}  // namespace vv

#endif  // CORE_VV_VOICE_FAKE_AUDIO_INPUT_DEVICE_H_
