/*
 * Wraps a playback manager so that data arriving on another thread reach it on the thread that
 * made the wrapper. OnSessionData alone checks the calling thread and, if it is a different one,
 * posts a copy to DeliverData through runner_. The other calls are forwarded where they arrive, so
 * the controller must make them on the manager's thread.
 */
#include "meeting/conference/client/playback/dispatched_desktop_shared_playback.h"

#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/sequenced_task_runner_handle.h"

namespace conf {

// The constructing thread must have a sequenced task runner; it is kept in runner_ and decides
// where data are delivered.
DispatchedDesktopSharedPlayback::DispatchedDesktopSharedPlayback(
    std::unique_ptr<play::IDesktopSharedTrackManager> manager)
    : manager_(std::move(manager)),
      runner_(base::SequencedTaskRunnerHandle::Get()) {}

DispatchedDesktopSharedPlayback::~DispatchedDesktopSharedPlayback() = default;

bool DispatchedDesktopSharedPlayback::SetPlayController(
    play::IPlayController* controller) {
  // The controller goes to the base part and to the wrapped manager, but only the manager's answer
  // is returned.
  ITrackManager::SetPlayController(controller);
  return manager_->SetPlayController(controller);
}

void DispatchedDesktopSharedPlayback::ResetPlayController() {
  ITrackManager::ResetPlayController();
  manager_->ResetPlayController();
}

int DispatchedDesktopSharedPlayback::AddTrack(play::ITrackObserver* observer) {
  return manager_->AddTrack(observer);
}

int DispatchedDesktopSharedPlayback::RemoveTrack(
    play::ITrackObserver* observer) {
  return manager_->RemoveTrack(observer);
}

int DispatchedDesktopSharedPlayback::OnSessionBegin(
    uint32_t session_id,
    int32_t kind,
    int32_t sub_flag,
    const std::string& first_name,
    const std::string& second_name) {
  return manager_->OnSessionBegin(session_id, kind, sub_flag, first_name,
                                  second_name);
}

void DispatchedDesktopSharedPlayback::OnSessionEnd(uint32_t session_id,
                                                   int32_t kind,
                                                   int32_t sub_flag) {
  manager_->OnSessionEnd(session_id, kind, sub_flag);
}

void DispatchedDesktopSharedPlayback::ResetSession(int32_t session_id) {
  manager_->ResetSession(session_id);
}

void DispatchedDesktopSharedPlayback::Reset() {
  manager_->Reset();
}

// A posted task holds a weak pointer, so data still queued when the wrapper is destroyed are
// dropped. For this the wrapper must be destroyed on the runner's thread.
void DispatchedDesktopSharedPlayback::OnSessionData(uint32_t session_id,
                                                    int32_t kind,
                                                    int32_t sub_flag,
                                                    const uint8_t* data,
                                                    uint32_t length,
                                                    uint8_t key) {
  // Already on the right thread: the bytes are valid until this call returns, so no copy is
  // needed.
  if (runner_->RunsTasksInCurrentSequence()) {
    manager_->OnSessionData(session_id, kind, sub_flag, data, length, key);
    return;
  }
  // The bytes live only for this call.
  runner_->PostTask(
      FROM_HERE,
      base::BindOnce(&DispatchedDesktopSharedPlayback::DeliverData,
                     weak_factory_.GetWeakPtr(), session_id, kind, sub_flag,
                     std::vector<uint8_t>(data, data + length), key));
}

void DispatchedDesktopSharedPlayback::DeliverData(uint32_t session_id,
                                                  int32_t kind,
                                                  int32_t sub_flag,
                                                  std::vector<uint8_t> data,
                                                  uint8_t key) {
  // The task owns the vector, so the bytes last until the manager returns. The cast loses nothing,
  // as the size came from a uint32_t: 3 bytes copied arrive with length 3.
  manager_->OnSessionData(session_id, kind, sub_flag, data.data(),
                          static_cast<uint32_t>(data.size()), key);
}

bool DispatchedDesktopSharedPlayback::Attach(int32_t value,
                                             ss::DecoderObserver* viewer) {
  return manager_->Attach(value, viewer);
}

void DispatchedDesktopSharedPlayback::Detach(int32_t value) {
  manager_->Detach(value);
}

}  // namespace conf
