// A wave file played as microphone sound: an external audio device ("File"
// with its id) that hands 10 ms blocks of 48000 Hz stereo to its sinks in
// real time, the file's sound converted to that format and scaled by the
// device's volume. At the end of the file it starts again when made to
// loop, and otherwise goes on with silence. A file that cannot be read
// gives silence; the device still runs.
//
// The device runs only while it has sinks: the first sink starts a virtual
// input stream on the media engine's audio pool thread that holds the
// device, the last one leaving stops it. The file keeps its position
// meanwhile, so a restarted device goes on where it stopped.
//
// Threads: construction, destruction, AddAudioSink, RemoveAudioSink and
// SetVolume on one thread at a time (the voice module's); the sinks are
// called on the pool thread with the sink lock held, so a sink must not
// add or remove sinks of the same device from inside OnData.
#ifndef CORE_VV_VOICE_AUDIO_WAVE_FILE_INPUT_DEVICE_H_
#define CORE_VV_VOICE_AUDIO_WAVE_FILE_INPUT_DEVICE_H_

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "base/lock.h"
#include "core/vv/device_id_allocator.h"
#include "core/vv/voice/audio_source_interface.h"
#include "core/vv/voice/external_audio_device_interface.h"
#include "core/vv/voice/wave_file.h"
#include "media/audio/audio_input_stream.h"

namespace media {
class VirtualAudioInputStream;
class VirtualAudioSink;
}  // namespace media

namespace vv {

class AudioWaveFileInputDeviceInterface : public AudioSourceInterface,
                                          public ExternalAudioDeviceInterface {
 public:
  static constexpr int kWaveFileKind = 8;

  // `recording` marks a device the voice engine may list as a recording
  // device.
  explicit AudioWaveFileInputDeviceInterface(bool recording)
      : ExternalAudioDeviceInterface(0, false, recording) {}
  ~AudioWaveFileInputDeviceInterface() override = default;

  int GetKind() override { return kWaveFileKind; }
  AudioSourceInterface* GetAudioSource() override { return this; }
  MediaStreamInterface* GetMediaStream() override { return nullptr; }
};

class AudioWaveFileInputDevice
    : public AudioWaveFileInputDeviceInterface,
      public media::AudioInputStream::AudioInputCallback {
 public:
  // The format of every block handed to the sinks.
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;

  AudioWaveFileInputDevice(const std::string& path, bool loop, bool recording);
  AudioWaveFileInputDevice(const AudioWaveFileInputDevice&) = delete;
  AudioWaveFileInputDevice& operator=(const AudioWaveFileInputDevice&) = delete;
  // Stops a running device first.
  ~AudioWaveFileInputDevice() override;

  // AudioSourceInterface: a sink already added is not added twice.
  void AddAudioSink(AudioSinkInterface* sink) override;
  void RemoveAudioSink(AudioSinkInterface* sink) override;

  // ExternalAudioDeviceInterface:
  uint16_t GetId() override;
  DeviceName GetDeviceName() override;
  // {48000, 2}, running or not.
  AudioFormat GetFormat() override;
  // 1.0 at first; a change reaches a running device with its next block.
  void SetVolume(double volume) override;
  double GetVolume() override;

  // Whether the file could be read as a 16-bit PCM wave file.
  bool file_readable() const { return file_readable_; }
  bool running() const { return input_ != nullptr; }

  // media::AudioInputStream::AudioInputCallback, on the pool thread.
  void OnData(const media::AudioBus* source,
              base::TimeTicks capture_time,
              double volume) override;
  void OnError() override {}

 private:
  void StartStreams();
  void StopStreams();
  // The next 10 ms of the file, at its own rate, into the stream's feed.
  void FeedFile();

  const bool loop_;
  const std::unique_ptr<DeviceIdAllocator::Handle> id_;
  std::atomic<double> volume_{1.0};
  // The file and the feed are used by the pool thread while the streams
  // run and by the owner's thread only while they do not.
  WaveFileReader reader_;
  bool file_readable_ = false;
  bool file_ended_ = false;
  int64_t fed_blocks_ = 0;
  std::vector<int16_t> file_block_;
  std::unique_ptr<media::VirtualAudioInputStream> input_;
  std::unique_ptr<media::VirtualAudioSink> feed_;
  std::vector<int16_t> block_;  // pool thread
  base::Lock lock_;
  std::vector<AudioSinkInterface*> sinks_;  // lock_
};

// A new device over the wave file at `path` (8-bit text); `loop` starts it
// again at its end, `recording` is kept for the voice engine.
std::unique_ptr<AudioWaveFileInputDeviceInterface>
CreateAudioWaveFileInputDevice(const std::string& path,
                               bool loop,
                               bool recording);

}  // namespace vv

#endif  // CORE_VV_VOICE_AUDIO_WAVE_FILE_INPUT_DEVICE_H_
