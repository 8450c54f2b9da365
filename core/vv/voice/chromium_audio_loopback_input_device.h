// The process's one capture of system sound: the kit's input controller on
// the loopback device (the default output's mix), run while at least one
// sink listens.
//
// Threads: construction, parameter answers, device changes and the
// controller's start and stop run on the owner thread (the first
// acquirer's, which must have a task runner); sinks may be added and
// removed on any thread; blocks reach the sinks on the kit's capture
// thread, under |lock_|, so a removed sink is never called again.
#ifndef CORE_VV_VOICE_CHROMIUM_AUDIO_LOOPBACK_INPUT_DEVICE_H_
#define CORE_VV_VOICE_CHROMIUM_AUDIO_LOOPBACK_INPUT_DEVICE_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/lock.h"
#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "base/single_thread_task_runner.h"
#include "base/weak_ptr.h"
#include "core/vv/device_monitor.h"
#include "core/vv/voice/audio_source_interface.h"
#include "media/audio/audio_input_controller.h"
#include "media/audio/audio_parameters.h"
#include "media/audio/audio_system.h"

namespace vv {

class AudioSinkInterface;

class ChromiumAudioLoopbackInputDevice : public AudioSourceInterface,
                                         public DeviceMonitor::AudioListener {
 public:
  explicit ChromiumAudioLoopbackInputDevice(bool mute_while_capturing);
  ChromiumAudioLoopbackInputDevice(const ChromiumAudioLoopbackInputDevice&) =
      delete;
  ChromiumAudioLoopbackInputDevice& operator=(
      const ChromiumAudioLoopbackInputDevice&) = delete;
  ~ChromiumAudioLoopbackInputDevice() override;

  // AudioSourceInterface, any thread.
  void AddAudioSink(AudioSinkInterface* sink) override;
  void RemoveAudioSink(AudioSinkInterface* sink) override;

  // DeviceMonitor::AudioListener, owner thread.
  void OnAudioDevicesChanged() override;

  // Owner thread.
  void SetVolume(double volume);
  double GetVolume() const;
  // The loopback device's parameters; invalid until the kit answered.
  media::AudioParameters parameters() const;
  bool capturing() const { return controller_ != nullptr; }
  // Failures of the running capture the kit reported (each ends it).
  int capture_failures() const { return capture_failures_; }

  // Reports a failure of the running capture the way the kit does.
  void SimulateCaptureErrorForTesting();

  void OnGetAudioInputStreamParams(
      const std::optional<media::AudioParameters>& answer);

 private:
  // The kit's event handler and writer for one controller. Released by the
  // capture when it stops, after which no block reaches the capture.
  class AudioInputControllerClient
      : public media::AudioInputController::EventHandler,
        public media::AudioInputController::SyncWriter {
   public:
    AudioInputControllerClient(
        base::WeakPtr<ChromiumAudioLoopbackInputDevice> capture,
        ChromiumAudioLoopbackInputDevice* raw,
        scoped_refptr<base::SingleThreadTaskRunner> owner);
    ~AudioInputControllerClient() override;

    void Release();

    void OnCreated(bool /*initially_muted*/) override {}
    void OnError(media::AudioInputController::ErrorCode code) override;
    void OnLog(std::string_view /*message*/) override {}
    void OnMuted(bool /*is_muted*/) override {}
    void Write(const media::AudioBus* data,
               double volume,
               bool key_pressed,
               base::TimeTicks capture_time) override;
    void Close() override {}

   private:
    const base::WeakPtr<ChromiumAudioLoopbackInputDevice> capture_;
    const scoped_refptr<base::SingleThreadTaskRunner> owner_;
    base::Lock lock_;
    ChromiumAudioLoopbackInputDevice* raw_;  // guarded by lock_
  };

  const char* DeviceId() const;
  void RequestParameters();
  void SetCaptureWanted(bool wanted);
  void StartCapturing();
  void StopCapturing();
  void OnCaptureError();
  void Deliver(const media::AudioBus* data, base::TimeTicks capture_time);

  const bool mute_while_capturing_;
  bool capture_wanted_ = false;
  double volume_ = 1.0;
  const scoped_refptr<base::SingleThreadTaskRunner> owner_task_runner_;
  std::unique_ptr<media::AudioSystem> audio_system_;
  std::unique_ptr<AudioInputControllerClient> client_;
  scoped_refptr<media::AudioInputController> controller_;
  media::AudioParameters parameters_;
  int capture_failures_ = 0;
  base::Lock lock_;
  std::vector<AudioSinkInterface*> sinks_;  // guarded by lock_
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ChromiumAudioLoopbackInputDevice> weak_factory_{this};
};

}  // namespace vv

#endif  // CORE_VV_VOICE_CHROMIUM_AUDIO_LOOPBACK_INPUT_DEVICE_H_
