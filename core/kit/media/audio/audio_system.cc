/*
 * Turns blocking questions to the audio manager into posted tasks. Each public getter binds its
 * question and passes it to AskAudioThread(), which runs it on the manager's task runner and sends
 * the result back to the asker. The bound tasks hold the manager and the caller's callback but not
 * the AudioSystem, so that object may go while an answer is pending; the manager may not.
 */
#include "media/audio/audio_system.h"

#include "base/bind.h"
#include "base/location.h"
#include "base/sequenced_task_runner_handle.h"

namespace media {
namespace {

// Runs |task| on the audio thread and |reply| with its result where the
// question was asked (or on the audio thread when that has no runner).
template <typename Result>
void AskAudioThread(AudioManager* manager,
                    base::OnceCallback<Result()> task,
                    base::OnceCallback<void(Result)> reply) {
  // Looked up before posting, since inside the task the current runner would be the audio
  // thread's.
  scoped_refptr<base::SequencedTaskRunner> origin;
  if (base::SequencedTaskRunnerHandle::IsSet())
    origin = base::SequencedTaskRunnerHandle::Get();
  manager->GetTaskRunner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::OnceCallback<Result()> task,
                        base::OnceCallback<void(Result)> reply,
                        scoped_refptr<base::SequencedTaskRunner> origin) {
                       Result result = std::move(task).Run();
                       // An asker already on the audio thread gets its reply directly in this
                       // task. That is still not inside the asking call, because the question
                       // itself was posted.
                       if (origin && !origin->RunsTasksInCurrentSequence()) {
                         origin->PostTask(FROM_HERE,
                                          base::BindOnce(std::move(reply),
                                                         std::move(result)));
                       } else {
                         std::move(reply).Run(std::move(result));
                       }
                     },
                     std::move(task), std::move(reply), std::move(origin)));
}

// Lets callers tell a usable format from none without checking ranges: a default-constructed
// record, with its zero channels and rate, becomes nullopt.
std::optional<AudioParameters> ValidOrNothing(const AudioParameters& params) {
  if (!params.IsValid())
    return std::nullopt;
  return params;
}

}  // namespace

std::unique_ptr<AudioSystem> AudioSystem::CreateInstance() {
  AudioManager* manager = AudioManager::Get();
  if (!manager)
    return nullptr;
  // The new object borrows the manager through a raw pointer and does not own it.
  return std::make_unique<AudioSystem>(manager);
}

AudioSystem::AudioSystem(AudioManager* audio_manager)
    : audio_manager_(audio_manager) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::GetInputStreamParameters(const std::string& device_id,
                                           OnAudioParamsCallback callback) {
  GetStreamParameters(true, device_id, std::move(callback));
}

void AudioSystem::GetOutputStreamParameters(const std::string& device_id,
                                            OnAudioParamsCallback callback) {
  GetStreamParameters(false, device_id, std::move(callback));
}

// Shared by the input and output getters, with the flag choosing the manager's method once the
// task runs. The id is bound by value, so the caller's string need not last until then.
void AudioSystem::GetStreamParameters(bool input,
                                      const std::string& device_id,
                                      OnAudioParamsCallback callback) {
  AskAudioThread<std::optional<AudioParameters>>(
      audio_manager_,
      base::BindOnce(
          [](AudioManager* manager, bool input, std::string device_id) {
            return ValidOrNothing(
                input ? manager->GetInputStreamParameters(device_id)
                      : manager->GetOutputStreamParameters(device_id));
          },
          audio_manager_, input, device_id),
      base::BindOnce(
          [](OnAudioParamsCallback callback,
             std::optional<AudioParameters> params) {
            // AskAudioThread() delivers its result by value while this callback takes a const
            // reference, so the lambda joins the two signatures.
            std::move(callback).Run(params);
          },
          std::move(callback)));
}

void AudioSystem::GetDeviceNames(bool for_input,
                                 OnDeviceNamesCallback callback) {
  // The names callback already takes its result by value and needs no adapter. The list is filled
  // on the audio thread and then moved into the reply.
  AskAudioThread<AudioDeviceNames>(
      audio_manager_,
      base::BindOnce(
          [](AudioManager* manager, bool for_input) {
            AudioDeviceNames names;
            if (for_input)
              manager->GetAudioInputDeviceNames(&names);
            else
              manager->GetAudioOutputDeviceNames(&names);
            return names;
          },
          audio_manager_, for_input),
      std::move(callback));
}

}  // namespace media
