// Adds up the audio of any number of voice-engine sources into one stream
// of a fixed format and hands it, every buffer period, to one consumer.
//
// Threads: every operation, the destructor and the observers run on the
// thread that made the mixer (it must have a task runner); each source's
// blocks arrive on the source's own thread; the mix and every
// OnMixedAudio call run on the audio pool thread the mixer was given.
#ifndef CORE_VV_VOICE_AUDIO_MIXER_H_
#define CORE_VV_VOICE_AUDIO_MIXER_H_

#include <memory>
#include <vector>

#include "base/lock.h"
#include "base/observer_list.h"
#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "base/single_thread_task_runner.h"
#include "base/time.h"
#include "base/weak_ptr.h"
#include "core/vv/voice/audio_sink_interface.h"
#include "core/vv/voice/audio_source_interface.h"
#include "media/audio/audio_bus.h"
#include "media/audio/audio_input_stream.h"
#include "media/audio/audio_parameters.h"

namespace media {
class VirtualAudioInputStream;
class VirtualAudioSink;
}  // namespace media

namespace vv {

class AudioMixerInterface {
 public:
  class MixedCallback {
   public:
    // |audio| is lent for the call; |time| is when it was mixed.
    virtual void OnMixedAudio(const media::AudioBus* audio,
                              const base::TimeTicks& time) = 0;

   protected:
    ~MixedCallback() = default;
  };
  class Observer {
   public:
    // Once per mixer, when the first block of any source arrives.
    virtual void OnFirstFrameAudioDataArrived() = 0;

   protected:
    ~Observer() = default;
  };

  virtual ~AudioMixerInterface() = default;
  virtual void AddSource(AudioSourceInterface* source) = 0;
  virtual void RemoveSource(AudioSourceInterface* source) = 0;
  virtual bool ContainsSource(AudioSourceInterface* source) = 0;
  virtual bool HasSources() = 0;
  virtual void AddObserver(Observer* observer) = 0;
  virtual void RemoveObserver(Observer* observer) = 0;
  // False when already started (or when the engine's audio pool is gone).
  virtual bool Start(const media::AudioParameters& parameters,
                     MixedCallback* callback) = 0;
  virtual void Stop() = 0;
};

std::unique_ptr<AudioMixerInterface> CreateAudioMixer();

class AudioMixer : public AudioMixerInterface,
                   public media::AudioInputStream::AudioInputCallback {
 public:
  AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;
  ~AudioMixer() override;

  void AddSource(AudioSourceInterface* source) override;
  void RemoveSource(AudioSourceInterface* source) override;
  bool ContainsSource(AudioSourceInterface* source) override;
  bool HasSources() override;
  void AddObserver(Observer* observer) override;
  void RemoveObserver(Observer* observer) override;
  bool Start(const media::AudioParameters& parameters,
             MixedCallback* callback) override;
  void Stop() override;

  // media::AudioInputStream::AudioInputCallback, on the pool thread.
  void OnData(const media::AudioBus* source,
              base::TimeTicks capture_time,
              double volume) override;
  void OnError() override {}

 private:
  // One per added source: turns its 16-bit blocks into the kit's buffers
  // and queues them on a virtual sink of the mixer's stream.
  class SourceWrapper : public AudioSinkInterface {
   public:
    SourceWrapper(AudioMixer* mixer, AudioSourceInterface* source);
    ~SourceWrapper() override;

    AudioSourceInterface* source() const { return source_; }
    void Attach(media::VirtualAudioInputStream* stream,
                const media::AudioParameters& output_parameters);
    void Detach();

    // AudioSinkInterface, on the source's thread.
    void OnData(const int16_t* samples,
                int frames,
                int sample_rate,
                int channels,
                int timestamp_ms) override;

   private:
    void UpdateParameters(const media::AudioParameters& parameters);

    AudioMixer* const mixer_;
    AudioSourceInterface* const source_;
    media::VirtualAudioInputStream* target_ = nullptr;  // owner thread
    bool first_data_seen_ = false;                      // source thread
    base::Lock lock_;
    media::AudioParameters parameters_;              // guarded by lock_
    std::unique_ptr<media::VirtualAudioSink> sink_;  // guarded by lock_
    // Made on the owner thread and only copied on the source's: a factory
    // makes its flag at the first call, which must not race the owner.
    base::WeakPtr<SourceWrapper> weak_this_;
    base::WeakPtrFactory<SourceWrapper> weak_factory_{this};
  };

  // From a wrapper on a source thread.
  void OnFirstFrameAudioDataArrived();
  void NotifyFirstData();

  MixedCallback* mixed_callback_ = nullptr;
  media::AudioParameters output_parameters_;
  const scoped_refptr<base::SingleThreadTaskRunner> owner_task_runner_;
  bool first_data_notified_ = false;
  std::unique_ptr<media::VirtualAudioInputStream> input_stream_;
  std::vector<std::unique_ptr<SourceWrapper>> sources_;
  base::ObserverList<Observer> observers_;
  bool registered_ = false;
  SEQUENCE_CHECKER(sequence_checker_);
  // Made on the owner thread and only copied on the sources' threads.
  base::WeakPtr<AudioMixer> weak_this_;
  base::WeakPtrFactory<AudioMixer> weak_factory_{this};
};

}  // namespace vv

#endif  // CORE_VV_VOICE_AUDIO_MIXER_H_
