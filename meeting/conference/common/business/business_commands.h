// The business protocol's command ids that the handler sends or handles.
// The server answers request N with N + 1 and tells the others with N + 2.
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_COMMANDS_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_COMMANDS_H_

#include <cstdint>

namespace conf {

enum BusinessCommandId : uint16_t {
  // The range the dispatch looks at; everything outside it is ignored.
  kCmdFirstBusinessAnswer = 577,
  kCmdLastBusinessAnswer = 832,

  kCmdEntryRequest = 576,
  kCmdEntryAnswer = 577,
  kCmdAttendeeEntered = 578,
  kCmdLeaveRequest = 579,
  kCmdLeaveAnswer = 580,
  kCmdAttendeeLeft = 581,
  kCmdKeepAlive = 582,
  kCmdKeepAliveAnswer = 583,
  kCmdApplySpeak = 590,
  kCmdApplySpeakAnswer = 591,
  kCmdControlSpeak = 592,
  kCmdControlSpeakAnswer = 593,
  kCmdSpeakChanged = 594,
  kCmdOpenAttendeeVideo = 595,
  kCmdCloseAttendeeVideo = 598,
  kCmdSwitchMainVideoAnswer = 602,
  kCmdShareVideoAnswer = 605,
  kCmdRemotePreviewPermissionAnswer = 608,
  kCmdVideoDeviceList = 610,
  kCmdVideoDeviceListAnswer = 611,
  kCmdVideoShowNameAnswer = 614,
  kCmdApplyDataOperation = 616,
  kCmdControlDataOperation = 618,
  kCmdApplySyncRight = 621,
  kCmdAuthorizeSyncRight = 623,
  kCmdSendSyncState = 626,
  kCmdAdministratorStatus = 629,
  kCmdTempAdministrator = 631,
  kCmdApplyTempAdministrator = 633,
  kCmdNicknameAnswer = 640,
  kCmdScreenShare = 652,
  kCmdAuthorizeScreenShare = 678,
  kCmdVideoDeviceNameAnswer = 716,
  kCmdVideoDeviceLevelAnswer = 768,
  kCmdVideoDeviceStateAnswer = 771,
  kCmdVideoDevicePreviewAnswer = 779,
  kCmdApplyKeynoteSpeaker = 810,
  kCmdControlKeynoteSpeaker = 812,
  kCmdRemoteMonitorReport = 824,
  kCmdFlowStatistics = 825,
  kCmdVoiceActive = 826,
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_COMMANDS_H_
