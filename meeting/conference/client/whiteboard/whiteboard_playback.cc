#include "meeting/conference/client/whiteboard/whiteboard_playback.h"

namespace conf {

WhiteboardPlayback::WhiteboardPlayback(wb::IWBMeeting* meeting)
    : meeting_(meeting) {}

WhiteboardPlayback::~WhiteboardPlayback() {
  // The meeting outlives the track: it must not call a listener that is
  // gone, also when the track was given no controller.
  StopListening();
}

bool WhiteboardPlayback::SetPlayController(play::IPlayController* controller) {
  meeting_->SetPlaybackListener(this);
  listening_ = true;
  controller_ = controller;
  return true;
}

void WhiteboardPlayback::StopListening() {
  if (!listening_)
    return;
  listening_ = false;
  meeting_->SetPlaybackListener(nullptr);
}

void WhiteboardPlayback::ResetPlayController() {
  controller_ = nullptr;
  meeting_->StopRecord();
  session_id_ = -1;
  StopListening();
}

int WhiteboardPlayback::OnSessionBegin(uint32_t session_id,
                                       int32_t kind,
                                       int32_t /*sub_flag*/,
                                       const std::string& /*first_name*/,
                                       const std::string& /*second_name*/) {
  if (controller_)
    controller_->NeedMoreData(static_cast<int32_t>(session_id), kind, 0);
  session_id_ = static_cast<int32_t>(session_id);
  meeting_->CloseRecordedDocuments();
  return 0;
}

void WhiteboardPlayback::OnSessionEnd(uint32_t /*session_id*/,
                                      int32_t /*kind*/,
                                      int32_t /*sub_flag*/) {
  session_id_ = -1;
  StopListening();
}

void WhiteboardPlayback::ResetSession(int32_t /*session_id*/) {
  meeting_->CloseRecordedDocuments();
}

void WhiteboardPlayback::Reset() {
  OnSessionEnd(0, 0, 0);
}

void WhiteboardPlayback::OnSessionData(uint32_t /*session_id*/,
                                       int32_t /*kind*/,
                                       int32_t /*sub_flag*/,
                                       const uint8_t* data,
                                       uint32_t length,
                                       uint8_t /*key*/) {
  meeting_->PushPlaybackData(data, length);
}

wb::IWBClientEngine* WhiteboardPlayback::GetWhiteboard() {
  return meeting_->GetEngine();
}

void WhiteboardPlayback::OnDataConsumed() {
  if (controller_ && session_id_ != -1 && meeting_->CanAcceptPlaybackData())
    controller_->NeedMoreData(session_id_, play::kKindWhiteboard, 0);
}

}  // namespace conf
