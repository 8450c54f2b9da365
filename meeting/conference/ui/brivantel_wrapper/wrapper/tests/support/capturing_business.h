// A stand-in for the business module where no room is needed (the fuzz
// target): it keeps the callback table it is given, so that the caller can
// run its entries, and counts relay sends; every other request refuses.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_TESTS_SUPPORT_CAPTURING_BUSINESS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_TESTS_SUPPORT_CAPTURING_BUSINESS_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/common/engine/engine_interfaces.h"

namespace conf {

// No override here runs an entry of the table or keeps any state of a room. A request is answered
// by its return value alone, and an event happens only when the caller runs an entry of
// `callbacks` itself. Because the methods are marked override, a signature changed in Business
// breaks the build here instead of leaving a stray method behind.
class CapturingBusiness final : public Business {
 public:
  // Copies the whole table over the one before, so only the latest can be run. CapturingFileShare
  // and its siblings, in contrast, keep the earlier tables too. Returning 0 tells the caller that
  // its table was taken.
  int32_t SetCallbacks(const BusinessCallbacks& table) override {
    callbacks = table;
    return 0;
  }
  // Receiver and bytes are dropped and only the call is counted, so two sends to one account give
  // 2, and an empty payload counts as well. The 0 lets the sender go on as after a successful
  // send.
  int32_t SendRelayData(const std::string&,
                        const std::vector<uint8_t>&) override {
    ++relay_sends;
    return 0;
  }
  // Refuses and frees nothing: the object stays with whoever made it, and the table stays in place
  // and can still be run.
  int32_t Release() override { return -1; }
  // Refused whatever the entry data says. Code that should believe it is in a conference has to be
  // told so through the callback table.
  int32_t EntryConference(const EntryConfInfo&) override { return -1; }
  int32_t ExitConference(int32_t) override { return -1; }
  int32_t SetConferenceLauncher(bool) override { return -1; }
  // The flag is ignored here and in the other methods that take one, so granting and withdrawing
  // are refused alike.
  int32_t AdmitWaitingAttendee(const std::string&, bool) override { return -1; }
  int32_t ApplyKeynoteSpeaker(bool) override { return -1; }
  int32_t AuthorizeKeynoteSpeaker(const std::string&, bool) override {
    return -1;
  }
  int32_t ApplySpeak(bool) override { return -1; }
  int32_t AuthorizeSpeak(const std::string&, bool) override { return -1; }
  int32_t ApplyDataOperation(bool) override { return -1; }
  int32_t AuthorizeDataOperation(const std::string&, bool) override {
    return -1;
  }
  int32_t ApplySyncRight(bool) override { return -1; }
  int32_t AuthorizeSyncRight(const std::string&, bool) override { return -1; }
  int32_t SendSyncState(const QConfSyncState&) override { return -1; }
  int32_t RequestFlag6(bool) override { return -1; }
  int32_t SetTempAdministrator(const std::string&, bool) override { return -1; }
  int32_t ApplyTempAdministrator(const std::string&) override { return -1; }
  // Opened videos are not tracked, so a close is refused in the same way whether or not an open
  // came before it.
  int32_t OpenRemoteVideo(const std::string&, uint32_t, uint64_t) override {
    return -1;
  }
  int32_t CloseRemoteVideo(const std::string&, uint32_t, uint64_t) override {
    return -1;
  }
  int32_t QueryVideoDevice776(const std::string&, uint32_t) override {
    return -1;
  }
  int32_t QueryVideoShowers(const std::string&) override { return -1; }
  int32_t SwitchMainVideo(uint32_t) override { return -1; }
  int32_t ShareVideo(bool) override { return -1; }
  int32_t EnableVideoDevice(uint32_t) override { return -1; }
  int32_t DisableVideoDevice(uint32_t) override { return -1; }
  int32_t SetRemotePreviewProhibited(uint32_t, bool) override { return -1; }
  int32_t SetVideoDeviceShowText(uint32_t, const std::string&) override {
    return -1;
  }
  int32_t SetVideoDeviceName(uint32_t, const std::string&) override {
    return -1;
  }
  int32_t SetVideoDeviceLevel(uint32_t, int32_t) override { return -1; }
  int32_t SetVideoDeviceOrientation(uint32_t, int32_t, bool, bool) override {
    return -1;
  }
  int32_t RoomOperation(const std::string&, int32_t) override { return -1; }
  int32_t ModifyNickname(const std::string&) override { return -1; }
  int32_t SendPrivateTextMessage(const std::string&,
                                 const QConfTextMessage&) override {
    return -1;
  }
  int32_t SendTextMessage(const QConfTextMessage&) override { return -1; }
  // Does not touch `relay_sends`: that count covers SendRelayData only, and a broadcast is
  // refused.
  int32_t BroadcastRelayData(const std::vector<uint8_t>&) override {
    return -1;
  }
  int32_t QueryRemoteMonitor(const std::string&) override { return -1; }
  int32_t SetRoomAttribute(int32_t, int32_t) override { return -1; }
  int32_t SendRunStateRequest816() override { return -1; }
  int32_t SetManagerPassword(const std::string&) override { return -1; }
  // Asking for the share and clearing it both fail at once, and no result event follows by itself.
  int32_t RequestScreenShare() override { return -1; }
  int32_t ClearLocalScreenShare() override { return -1; }
  int32_t ApplyRemoteControl(const std::string&) override { return -1; }
  int32_t StopRemoteControl(const std::string&) override { return -1; }
  int32_t ReplyRemoteControl(const std::string&, bool) override { return -1; }
  int32_t TakeBackRemoteControl(const std::string&) override { return -1; }
  int32_t AuthorizeRemoteControl(const std::string&) override { return -1; }
  int32_t SetSignIn(int32_t) override { return -1; }
  int32_t SignIn() override { return -1; }
  int32_t QuerySignInRecords() override { return -1; }
  int32_t AuthorizeScreenShare(const std::string&, bool) override { return -1; }
  int32_t StartServerRecord(bool, const std::string&) override { return -1; }
  int32_t StopServerRecord(bool) override { return -1; }
  int32_t SetServerRecording705(bool, bool) override { return -1; }
  int32_t StartConferencePlayback(const std::string&) override { return -1; }
  int32_t StopConferencePlayback() override { return -1; }
  int32_t SetPlaybackFlag699(bool) override { return -1; }
  int32_t ApplyMediaPlay(const std::string&, int32_t) override { return -1; }
  int32_t ReleaseMediaPlay() override { return -1; }
  int32_t SetMediaPlayPaused(bool) override { return -1; }
  int32_t SetSubtitles(const std::string&) override { return -1; }
  int32_t MuteAccount(const std::string&, bool, bool) override { return -1; }
  // No vote is stored. Modifying, starting or deleting one therefore gets the same -1 whether its
  // id was used before or not.
  int32_t CreateVote(const QConfVote&) override { return -1; }
  int32_t ModifyVote(const QConfVote&) override { return -1; }
  int32_t DeleteVote(uint64_t) override { return -1; }
  int32_t StartVote(uint64_t) override { return -1; }
  int32_t StopVote(uint64_t) override { return -1; }
  int32_t PublishVoteResult(uint64_t) override { return -1; }
  int32_t SubmitVote(uint64_t, const std::vector<int32_t>&) override {
    return -1;
  }
  int32_t SendVoteCommand739(uint64_t) override { return -1; }
  int32_t AddFileShare(const QFileStore&,
                       const std::vector<std::string>&) override {
    return -1;
  }
  int32_t RemoveFileShare(const QFileStore&) override { return -1; }
  int32_t UpdateFileShare(const QFileStore&) override { return -1; }
  int32_t QueryFileShareList() override { return -1; }
  int32_t ModifyFileShareReceivers(const QFileStore&,
                                   const std::vector<std::string>&) override {
    return -1;
  }
  int32_t ApplyFileShareDownload(const QFileStore&,
                                 const std::string&,
                                 const std::string&) override {
    return -1;
  }
  int32_t CompleteFileShareDownload(const QFileStore&) override { return -1; }
  int32_t QueryFileShareInfo(const QFileStore&, bool) override { return -1; }
  // Carries bytes as the relay calls do, yet is refused and not counted.
  int32_t SendCommand808(uint32_t, const std::vector<uint8_t>&) override {
    return -1;
  }
  int32_t QueryWaitingRoom() override { return -1; }
  int32_t SendWaitingRoomText(const std::string&, const std::string&) override {
    return -1;
  }
  int32_t StartGroupDiscussion(const QConfGroup&) override { return -1; }
  int32_t StopGroupDiscussion() override { return -1; }
  int32_t QueryGroupDiscussion() override { return -1; }
  // An empty list is refused too; the argument is not looked at.
  int32_t MoveAttendeesToGroups(
      const std::vector<std::pair<std::string, uint32_t>>&) override {
    return -1;
  }
  // Default-made until the first SetCallbacks, so a wrapper must have given its table before an
  // entry is run.
  BusinessCallbacks callbacks;
  // Only ever grows: this class has no reset, so a caller that reuses the object compares the
  // count before and after a step.
  int relay_sends = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_TESTS_SUPPORT_CAPTURING_BUSINESS_H_
