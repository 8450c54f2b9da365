// The forwarders: plain operations that only emit their signal, so that a
// window can announce a change to all the others through the control center.
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"

namespace conf {

// Passes each call on as one signal with the same arguments, keeping no state here and touching
// neither the settings nor the data center. Getters and list loaders use the signal as a question:
// they hand over a variable by reference, and a slot must fill it before the emit returns, which
// takes a direct connection. With no slot connected a command does nothing and a getter returns
// its preset value. NotifyExitConference emits the signal that may end ExitConference, but stops
// no share, recording or tour and does not leave the room.
void ConfControlCenter::NotifyExitConference() {
  emit sig_ExitConference();
}

void ConfControlCenter::EndConferenceCountDown(int remaining_time) {
  emit sig_EndConferenceCountDown(remaining_time);
}

void ConfControlCenter::Minimization(int frame_index) {
  emit sig_Minimization(frame_index);
}

void ConfControlCenter::Maximization(int frame_index) {
  emit sig_Maximization(frame_index);
}

// Unlike the overload with a frame index and a state, this one names no frame and leaves the
// primary frame's full-screen state in the data center as it was.
void ConfControlCenter::FullScreen() {
  emit sig_FullScreen();
}

void ConfControlCenter::FullScreenState(int frame_index, bool full) {
  emit sig_FullScreenState(frame_index, full);
}

void ConfControlCenter::VisibleFrame(int frame_index, bool visible) {
  emit sig_VisibleFrame(frame_index, visible);
}

void ConfControlCenter::PinningBar(int frame_index, bool pinned) {
  emit sig_PinningBar(frame_index, pinned);
}

void ConfControlCenter::ShowBar() {
  emit sig_ShowBar();
}

void ConfControlCenter::Exit() {
  emit sig_Exit();
}

void ConfControlCenter::PopupVideoContainer(int frame_index, bool popup) {
  emit sig_PopupVideoContainer(frame_index, popup);
}

void ConfControlCenter::ShowPopupVideoContainer(int frame_index, bool show) {
  emit sig_ShowPopupVideoContainer(frame_index, show);
}

// The caller's own list travels by reference through the signal. It is not cleared here, so
// entries already in it stay unless a slot removes them.
void ConfControlCenter::LoadOnlineAccountList(
    std::list<std::string>& account_list,
    bool include_owner) {
  emit sig_LoadOnlineAccountList(account_list, include_owner);
}

void ConfControlCenter::KickoutAccount(std::string account) {
  emit sig_KickoutAccount(account);
}

void ConfControlCenter::RefreshAccountVideo() {
  emit sig_RefreshAccountVideo();
}

void ConfControlCenter::PopupVideoDevice(std::string account,
                                         vv::DeviceIdentity dev_id,
                                         int frame_index,
                                         bool is_fullscreen) {
  emit sig_PopupVideoDevice(account, dev_id, frame_index, is_fullscreen);
}

void ConfControlCenter::CloseAccountPopupVideoDevice(
    std::string account,
    vv::DeviceIdentity dev_id) {
  emit sig_CloseAccountPopupVideoDevice(account, dev_id);
}

// Only the announcement: CloseAllFrameVideo emits the same signal, but also ends a tour of the
// frame, closes its window and removes it from the data center.
void ConfControlCenter::NotifyCloseAllFrameVideo(int frame_index) {
  emit sig_CloseAllFrameVideo(frame_index);
}

void ConfControlCenter::RotateVideo(int frame_index,
                                    std::string account,
                                    vv::DeviceIdentity dev_id,
                                    vv::VideoRotation rotation) {
  emit sig_RotateVideo(frame_index, account, dev_id, rotation);
}

void ConfControlCenter::VideoSnapshotToFile(int frame_index,
                                            std::string account,
                                            vv::DeviceIdentity dev_id) {
  emit sig_VideoSnapshotToFile(frame_index, account, dev_id);
}

void ConfControlCenter::VideoSnapshotToWhiteboard(int frame_index,
                                                  std::string account,
                                                  vv::DeviceIdentity dev_id) {
  emit sig_VideoSnapshotToWhiteboard(frame_index, account, dev_id);
}

// Separate from the overload taking a bool, which ExitConference calls with false to stop the own
// share; this one carries no wanted state.
void ConfControlCenter::ScreenShare() {
  emit sig_ScreenShare();
}

void ConfControlCenter::ScreenShareViewFullScreen(bool fullscreen) {
  emit sig_ScreenShareViewFullScreen(fullscreen);
}

void ConfControlCenter::ScreenShareViewFullScreenState(bool fullscreen) {
  emit sig_ScreenShareViewFullScreenState(fullscreen);
}

void ConfControlCenter::ScreenShareSnapshotToFile() {
  emit sig_ScreenShareSnapshotToFile();
}

void ConfControlCenter::ScreenShareSnapshotToWhiteboard() {
  emit sig_ScreenShareSnapshotToWhiteboard();
}

void ConfControlCenter::OpenMediaFiles() {
  emit sig_OpenMediaFiles();
}

void ConfControlCenter::OpenMediaFolder() {
  emit sig_OpenMediaFolder();
}

void ConfControlCenter::OpenMediaUrl() {
  emit sig_OpenMediaUrl();
}

void ConfControlCenter::MediaPrevious() {
  emit sig_MediaPrevious();
}

void ConfControlCenter::MediaPlay() {
  emit sig_MediaPlay();
}

void ConfControlCenter::MediaPause() {
  emit sig_MediaPause();
}

void ConfControlCenter::NotifyMediaStop() {
  emit sig_MediaStop();
}

void ConfControlCenter::MediaNext() {
  emit sig_MediaNext();
}

void ConfControlCenter::ShowMediaPlayFullscreenControlWidget(bool show) {
  emit sig_ShowMediaPlayFullscreenControlWidget(show);
}

int ConfControlCenter::GetIdlePlaylistIndex() {
  // -1 stands for no answer. It survives when no slot sets the index, so callers have to test for
  // a negative value before using it as a position.
  int index = -1;
  emit sig_GetIdlePlaylistIndex(index);
  return index;
}

// Both flags go to the slot unread; the choice of the next entry is made there, and -1 comes back
// if none is made.
int ConfControlCenter::GetNextPlaylistIndex(bool is_back, bool need_find) {
  int index = -1;
  emit sig_GetNextPlaylistIndex(index, is_back, need_find);
  return index;
}

// The index is not checked, so a -1 from the two getters above would be forwarded like a real
// position.
void ConfControlCenter::SetCurrentPlaybackMedia(int index) {
  emit sig_SetCurrentPlaybackMedia(index);
}

// Path and receivers are taken by value, so the caller may change or drop its own copies
// afterwards. An empty receiver list is forwarded too, not refused.
void ConfControlCenter::AddUploadFileTask(
    base::FilePath share_file,
    std::vector<std::string> receiver_list) {
  emit sig_AddUploadFileTask(share_file, receiver_list);
}

// The task id and the direction are forwarded as a pair, here and in the three operations below;
// whether such a task exists is not checked.
void ConfControlCenter::StartFileShareTask(conf::FileShare::TaskId task_id,
                                           bool is_upload) {
  emit sig_StartFileShareTask(task_id, is_upload);
}

void ConfControlCenter::PauseFileShareTask(conf::FileShare::TaskId task_id,
                                           bool is_upload) {
  emit sig_PauseFileShareTask(task_id, is_upload);
}

void ConfControlCenter::RemoveFileShareTask(conf::FileShare::TaskId task_id,
                                            bool is_upload) {
  emit sig_RemoveFileShareTask(task_id, is_upload);
}

void ConfControlCenter::OpenFileShareTask(conf::FileShare::TaskId task_id,
                                          bool is_upload) {
  emit sig_OpenFileShareTask(task_id, is_upload);
}

void ConfControlCenter::UpdateUnreadMessageCount(int count) {
  emit sig_UpdateUnreadMessageCount(count);
}

// Filled in place by the slots, as with the online accounts: the list has to outlive the emit, and
// what it held before is not cleared here.
void ConfControlCenter::GetSpeakSeatsAccountList(
    std::list<std::pair<std::string, std::string>>& account_list) {
  emit sig_GetSpeakSeatsAccountList(account_list);
}

void ConfControlCenter::SetSpeakSeatsAccountList(
    std::list<std::pair<std::string, std::string>> account_list) {
  emit sig_SetSpeakSeatsAccountList(account_list);
}

// Has a signal of its own, so a slot connected only to the setting of the list does not hear of
// the emptying.
void ConfControlCenter::EmptySpeakSeatsAccountList() {
  emit sig_EmptySpeakSeatsAccountList();
}

void ConfControlCenter::SpeakSeatsAccountCount(int count) {
  emit sig_SpeakSeatsAccountCount(count);
}

void ConfControlCenter::SortSpeakSeats(bool ascending) {
  emit sig_SortSpeakSeats(ascending);
}

// Returns 0 when no slot knows the account, the same value CheckNeedJoinGroupDiscussion takes as
// being in no group.
uint32_t ConfControlCenter::GetAccountGroupID(std::string account) {
  uint32_t group_id = 0;
  // The account is this method's own copy and is not read again, so it can be moved; code added
  // after the emit must not rely on its content.
  emit sig_GetAccountGroupID(std::move(account), group_id);
  return group_id;
}

void ConfControlCenter::CancelCheckUpgrade() {
  emit sig_CancelCheckUpgrade();
}
}  // namespace conf
