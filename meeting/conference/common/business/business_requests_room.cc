// The requests that act on the room as a whole: attributes, launcher,
// manager password, server recording, media play, playback, subtitles,
// sign-in, the waiting room's admission and the video queries.
#include "base/md5.h"
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/business/body_reader.h"
#include "meeting/conference/common/business/business_handler.h"

namespace conf {

int32_t BusinessHandler::SetRoomAttribute(int32_t kind, int32_t value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (int32_t error = CheckPrivilege(shared_->GetOwnAttendee()))
    return error;
  if (int32_t error = CheckEntered())
    return error;
  return SendBody(kCmdSetRoomAttribute, RoomAttributeBody(kind, value));
}

BusinessBodyWriter BusinessHandler::RoomAttributeBody(int32_t kind,
                                                      int32_t value) const {
  BusinessBodyWriter body = RequestBody();
  body.I32(kind).I32(value);
  // A lock lets in again whom the own previous lock admitted.
  if (kind == 0 && value != 0)
    body.StrList(lock_request_list_);
  return body;
}

int32_t BusinessHandler::SetConferenceLauncher(bool launcher) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdSetConferenceLauncher, RequestBody().Bool(launcher));
}

int32_t BusinessHandler::SetManagerPassword(const std::string& password) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (int32_t error = CheckPrivilege(shared_->GetOwnAttendee()))
    return error;
  if (int32_t error = CheckEntered())
    return error;
  // Only the MD5 text leaves; the password itself is not kept.
  return SendBody(kCmdManagerPassword,
                  RequestBody().Str(base::MD5String(password)));
}

int32_t BusinessHandler::SendRunStateRequest816() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdRunState816, RequestBody().I32(0));
}

int32_t BusinessHandler::SetServerRecording(bool flag,
                                            bool start,
                                            const std::string& text) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!start && flag) {
    const std::string account =
        shared_->GetOwnAttendee().Get().base().account();
    NotifyServerRecordState(common::OK,
                            shared_->GetRunState().Get().server_record_oper(),
                            account, 0);
  }
  return SendEntered(
      kCmdSetServerRecording,
      RequestBody().Bool(flag).Bool(start).Str(start ? text : std::string()));
}

int32_t BusinessHandler::SetServerRecording705(bool flag, bool start) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdSetServerRecording705,
                     RequestBody().Bool(flag).Bool(start).I32(0));
}

int32_t BusinessHandler::ApplyMediaPlay(const std::string& path,
                                        int32_t entry_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdMediaPlay,
                     RequestBody().Str(path).I32(entry_id).Bool(true));
}

int32_t BusinessHandler::ReleaseMediaPlay() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const QConfAttendee own = shared_->GetOwnAttendee();
  if (own.IsPlayingMedia()) {
    const std::string account = ChangeOwnRecord([](ConfAttendee* record) {
      record->set_flags(record->flags() & ~kAttendeePlayingMedia);
    });
    QConfRunState run_state = shared_->GetRunState();
    if (run_state.IsMediaPlaying() &&
        run_state.Get().mediaplay_oper() == account) {
      run_state.SetMode(kRunStateMediaPlay | kRunStateMediaPlay2, false);
      run_state.Mutable()->clear_mediaplay_oper();
      shared_->SetRunState(run_state);
    }
  }
  return SendEntered(kCmdMediaPlay,
                     RequestBody().Str(std::string()).I32(0).Bool(false));
}

int32_t BusinessHandler::SetMediaPlayPaused(bool paused) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdMediaPlayState, RequestBody().Bool(paused).I32(0));
}

int32_t BusinessHandler::SetPlayback(const std::string& path, bool start) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(
      kCmdPlayback,
      RequestBody().Str(start ? path : std::string()).Bool(start));
}

int32_t BusinessHandler::SetPlaybackFlag699(bool flag) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdCommand699, RequestBody().Bool(flag).I32(0));
}

int32_t BusinessHandler::SetSubtitles(const std::string& text) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdSetSubtitles, RequestBody().Str(text));
}

int32_t BusinessHandler::SetSignIn(bool start) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (int32_t error = CheckPrivilege(shared_->GetOwnAttendee()))
    return error;
  return SendEntered(kCmdSetSignIn, RequestBody().I32(start ? 1 : 0));
}

int32_t BusinessHandler::SignIn() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdSignIn, RequestBody());
}

int32_t BusinessHandler::QuerySignInRecords() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The run state keeps when the sign-in period started; never is 0.
  if (static_cast<int64_t>(shared_->GetRunState().Get().start_time()) <= 0)
    return common::REOCRD_STATUS;
  return SendEntered(kCmdSignInList, RequestBody());
}

int32_t BusinessHandler::AdmitWaitingAttendee(const std::string& account,
                                              bool admit) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdAdmitWaitingAttendee,
                     RequestBody().Str(account).Bool(admit));
}

int32_t BusinessHandler::QueryVideoShowers(const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdVideoShowers, RequestBody().Str(account));
}

int32_t BusinessHandler::QueryVideoDevice776(const std::string& account,
                                             uint32_t device_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdVideoDevice776,
                     RequestBody().Str(account).U32(device_id));
}

int32_t BusinessHandler::SendCommand655(uint64_t value,
                                        const std::string& text) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdCommand655, RequestBody().U64(value).Str(text));
}

int32_t BusinessHandler::QueryAccessServerRunState() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendBody(kCmdKeepAlive, BusinessBodyWriter());
}

}  // namespace conf
