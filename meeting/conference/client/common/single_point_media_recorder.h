// vv::SinglePointMediaRecorder: one participant's single-point recorder.
// It takes the whole encoded frames of at most one packet source (from
// the first key frame on, so that every file starts with a picture that
// decodes) and the mix of its audio sources, and writes both to each of
// its files.
//
// Threads: every operation and the destructor on the thread that made it
// (it needs a task runner; its audio mixer runs there). Frames arrive on
// the packet source's thread and mixed audio on the audio pool thread;
// both reach the files under the recorder's lock. Audio is mixed only
// while the media engine's audio pool exists; without it the recorder
// logs it and records video alone.
#ifndef MEETING_CONFERENCE_CLIENT_COMMON_SINGLE_POINT_MEDIA_RECORDER_H_
#define MEETING_CONFERENCE_CLIENT_COMMON_SINGLE_POINT_MEDIA_RECORDER_H_

#include <memory>
#include <vector>

#include "base/lock.h"
#include "base/sequence_checker.h"
#include "core/vv/voice/audio_mixer.h"
#include "meeting/conference/client/common/single_point_record_interfaces.h"

namespace vv {

class SinglePointMediaRecorder : public SinglePointMediaRecordInterface,
                                 public VideoPacketReceiver,
                                 public AudioMixerInterface::MixedCallback {
 public:
  // The mix's format: `sample_rate` Hz in 10 ms buffers, `channels` (1 or
  // 2; anything else records stereo).
  SinglePointMediaRecorder(int sample_rate, int channels);
  SinglePointMediaRecorder(const SinglePointMediaRecorder&) = delete;
  SinglePointMediaRecorder& operator=(const SinglePointMediaRecorder&) = delete;

  void AddFile(scoped_refptr<SinglePointRecordFile> file) override;
  void SetPacketSource(VideoPacketSource* source) override;
  void AddAudioSource(AudioSourceInterface* source) override;
  void RemoveAudioSource(AudioSourceInterface* source) override;
  void Start() override;
  void Stop() override;

  VideoPacketSource* packet_source() const;
  bool HasAudioSource(AudioSourceInterface* source) const;
  bool running() const;

  // VideoPacketReceiver, on the source's thread.
  void OnVideoFrame(const EncodedVideoFrame& frame) override;
  // AudioMixerInterface::MixedCallback, on the audio pool thread.
  void OnMixedAudio(const media::AudioBus* audio,
                    const base::TimeTicks& time) override;

 private:
  ~SinglePointMediaRecorder() override;

  struct Output {
    scoped_refptr<SinglePointRecordFile> file;
    bool open = false;
  };

  // Starts the mix once the recorder runs and has an audio source.
  void StartMix();
  // Opens `output` when the recorder runs; lock_ held.
  void OpenLocked(Output* output);

  const int sample_rate_;
  const int channels_;
  // Owner thread.
  VideoPacketSource* source_ = nullptr;
  std::vector<AudioSourceInterface*> audio_sources_;
  std::unique_ptr<AudioMixerInterface> mixer_;
  bool mixing_ = false;

  mutable base::Lock lock_;
  bool running_ = false;         // lock_
  bool stopped_ = false;         // lock_
  bool awaiting_key_ = true;     // lock_
  std::vector<Output> outputs_;  // lock_
  SEQUENCE_CHECKER(sequence_checker_);
};

// A recorder for 48 kHz stereo, or the given format.
scoped_refptr<SinglePointMediaRecordInterface> CreateSinglePointMediaRecorder(
    int sample_rate = 48000,
    int channels = 2);

}  // namespace vv

#endif  // MEETING_CONFERENCE_CLIENT_COMMON_SINGLE_POINT_MEDIA_RECORDER_H_
