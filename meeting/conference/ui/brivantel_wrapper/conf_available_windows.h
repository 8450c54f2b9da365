// The windows of later parts of the program that menus and buttons may
// offer, and whether this version has each. An entry for a window that
// does not exist yet is shown disabled with the tool tip
// UnavailableWindowToolTip() and opens nothing; once a window is built,
// its row here says true. The same values key the windows' makers
// (conf_window_registry.h).
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_AVAILABLE_WINDOWS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_AVAILABLE_WINDOWS_H_

#include <QCoreApplication>
#include <QString>

namespace conf {

enum class ConfWindow {
  // Settings and diagnostics.
  kSystemSetting,
  kAudioTest,
  kMoreAudioSetting,
  kMoreVideoSetting,
  // Closes every open "More video setting" dialog, as the conference ends.
  kMoreVideoSettingClose,
  kRecordSetting,
  kLiveSetting,
  kRemoteParticipantSetting,
  kNetworkSignal,
  kServerSwitching,
  kMonitoring,
  // Participants and group discussion.
  kWaitingRoom,
  kRoomAuthority,
  kSpeakerSeats,
  kGroupDiscussion,
  // The participants side window, a participant's settings menu, and the
  // progress of a switch between the main venue and a group's room.
  kParticipantsWindow,
  kParticipantMenu,
  kGroupJoinProgress,
  // The text chat's side window.
  kTextMessageWindow,
  // Vote, sign-in, roll call and subtitles.
  kVote,
  kSignIn,
  kRollCall,
  kSubtitles,
  // The room's subtitle strip, shown or updated, and its closing.
  kSubtitleWindow,
  kSubtitleWindowClose,
  // Sharing and media player.
  kScreenShareSource,
  kScreenShareViewer,
  kFileShare,
  kMediaPlayer,
  // Whiteboard: its window, its own page of the setting dialog, and the
  // insertion of a video's picture into the open document.
  kWhiteboard,
  kWhiteboardSetting,
  kVideoSnapshotToWhiteboard,
  // The "My device" side window with the tree of the user's devices.
  kDeviceWindow,
  // External cameras: the web camera, network streaming and virtual file
  // camera dialogs, which add and connect them.
  kWebCameraDialog,
  kNetworkStreamingDialog,
  kVirtualFileCameraDialog,
};

struct ConfWindowAvailability {
  ConfWindow window;
  bool available;
};

// One row per window, in the order of ConfWindow.
inline constexpr ConfWindowAvailability kConfWindowAvailability[] = {
    {ConfWindow::kSystemSetting, true},
    {ConfWindow::kAudioTest, true},
    {ConfWindow::kMoreAudioSetting, true},
    {ConfWindow::kMoreVideoSetting, true},
    {ConfWindow::kMoreVideoSettingClose, true},
    {ConfWindow::kRecordSetting, true},
    {ConfWindow::kLiveSetting, true},
    {ConfWindow::kRemoteParticipantSetting, true},
    {ConfWindow::kNetworkSignal, true},
    {ConfWindow::kServerSwitching, true},
    {ConfWindow::kMonitoring, true},
    {ConfWindow::kWaitingRoom, true},
    {ConfWindow::kRoomAuthority, true},
    {ConfWindow::kSpeakerSeats, true},
    {ConfWindow::kGroupDiscussion, true},
    {ConfWindow::kParticipantsWindow, true},
    {ConfWindow::kParticipantMenu, true},
    {ConfWindow::kGroupJoinProgress, true},
    {ConfWindow::kTextMessageWindow, true},
    {ConfWindow::kVote, true},
    {ConfWindow::kSignIn, true},
    {ConfWindow::kRollCall, true},
    {ConfWindow::kSubtitles, true},
    {ConfWindow::kSubtitleWindow, true},
    {ConfWindow::kSubtitleWindowClose, true},
    {ConfWindow::kScreenShareSource, true},
    {ConfWindow::kScreenShareViewer, true},
    {ConfWindow::kFileShare, true},
    {ConfWindow::kMediaPlayer, true},
    {ConfWindow::kWhiteboard, true},
    {ConfWindow::kWhiteboardSetting, true},
    {ConfWindow::kVideoSnapshotToWhiteboard, true},
    {ConfWindow::kDeviceWindow, true},
    {ConfWindow::kWebCameraDialog, true},
    {ConfWindow::kNetworkStreamingDialog, true},
    {ConfWindow::kVirtualFileCameraDialog, true},
};

constexpr bool IsWindowAvailable(ConfWindow window) {
  for (const ConfWindowAvailability& row : kConfWindowAvailability) {
    if (row.window == window)
      return row.available;
  }
  return false;
}

// The tool tip of an entry whose window this version does not have.
inline QString UnavailableWindowToolTip() {
  return QCoreApplication::translate("QObject",
                                     "Not available in this version");
}

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_AVAILABLE_WINDOWS_H_
