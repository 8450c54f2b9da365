// Runs one input stream of the audio manager on the audio thread and hands
// every captured buffer to a writer. Create() makes the stream; Record()
// starts it; Close() stops and closes it, asynchronously, and runs the
// closure once the handler and the writer are used no more (the writer's
// Close() has been called). Create, Record, SetVolume and Close may be
// called from any one sequence; the writer is called on the capture thread.

#ifndef MEDIA_AUDIO_AUDIO_INPUT_CONTROLLER_H_
#define MEDIA_AUDIO_AUDIO_INPUT_CONTROLLER_H_

#include <memory>
#include <string>
#include <string_view>

#include "base/callback.h"
#include "base/lock.h"
#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/time.h"
#include "media/audio/audio_bus.h"
#include "media/audio/audio_input_stream.h"
#include "media/audio/audio_manager.h"
#include "media/audio/audio_parameters.h"

namespace media {

class UserInputMonitor;

class AudioInputController
    : public base::RefCountedThreadSafe<AudioInputController>,
      public AudioInputStream::AudioInputCallback {
 public:
  enum ErrorCode {
    STREAM_CREATE_ERROR = 0,  // the manager gave no stream
    STREAM_OPEN_ERROR = 1,    // the stream did not open
    STREAM_ERROR = 2,         // the stream failed while recording
  };

  // Called on the audio thread.
  class EventHandler {
   public:
    virtual void OnCreated(bool initially_muted) = 0;
    virtual void OnError(ErrorCode error_code) = 0;
    virtual void OnLog(std::string_view message) = 0;
    virtual void OnMuted(bool is_muted) = 0;

   protected:
    virtual ~EventHandler() = default;
  };

  class SyncWriter {
   public:
    virtual ~SyncWriter() = default;
    // One buffer in the controller's parameters, valid during the call.
    virtual void Write(const AudioBus* data,
                       double volume,
                       bool key_pressed,
                       base::TimeTicks capture_time) = 0;
    virtual void Close() = 0;
  };

  // Null for invalid parameters, more than three channels or no manager.
  // |user_input_monitor| is not used (no key-press detection here).
  static scoped_refptr<AudioInputController> Create(
      AudioManager* audio_manager,
      EventHandler* event_handler,
      SyncWriter* sync_writer,
      UserInputMonitor* user_input_monitor,
      const AudioParameters& params,
      const std::string& device_id,
      bool agc_is_enabled);

  void Record();
  void Close(base::OnceClosure closed_task);
  void SetVolume(double volume);

  // AudioInputStream::AudioInputCallback (capture thread).
  void OnData(const AudioBus* source,
              base::TimeTicks capture_time,
              double volume) override;
  void OnError() override;

 private:
  friend class base::RefCountedThreadSafe<AudioInputController>;
  AudioInputController(AudioManager* audio_manager,
                       EventHandler* event_handler,
                       SyncWriter* sync_writer,
                       const AudioParameters& params,
                       const std::string& device_id,
                       bool agc_is_enabled);
  ~AudioInputController() override;

  void DoCreate();
  void DoRecord();
  void DoClose(base::OnceClosure closed_task,
               scoped_refptr<base::SequencedTaskRunner> reply_runner);
  void DoSetVolume(double volume);

  AudioManager* const audio_manager_;
  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  const AudioParameters params_;
  const std::string device_id_;
  const bool agc_is_enabled_;
  // Audio thread only.
  EventHandler* event_handler_;
  std::unique_ptr<AudioInputStream> stream_;
  bool recording_ = false;
  // The capture thread writes under this lock; Close() clears it.
  base::Lock writer_lock_;
  SyncWriter* sync_writer_;
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_INPUT_CONTROLLER_H_
