// conf::Business over the business module of the hub: every request is
// forwarded to the module's business handler, which holds the guards and
// builds and sends the message; the own video devices go to the hub. The
// callbacks reach the user interface from the handler, which
// calls them on this thread.
//
// No state of its own. The handler is looked up afresh on every call; before
// the hub starts and after it stops there is none, and the operations then
// answer as for a room that was never entered (-2008; -1 for the local
// resets and the callbacks, -2000 for the own devices).
//
// User-interface thread only, the thread of the business module's network
// service; nothing here takes a lock or blocks.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_BUSINESS_IMPL_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_BUSINESS_IMPL_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "meeting/conference/common/engine/engine_interfaces.h"

namespace conf {

class BusinessHandler;

class BusinessImpl : public Business {
 public:
  int32_t SetCallbacks(const BusinessCallbacks& callbacks) override;
  int32_t EntryConference(const EntryConfInfo& info) override;
  int32_t ExitConference(int32_t flag) override;
  int32_t SetConferenceLauncher(bool launcher) override;
  int32_t AdmitWaitingAttendee(const std::string& account, bool admit) override;
  int32_t ApplyKeynoteSpeaker(bool apply) override;
  int32_t AuthorizeKeynoteSpeaker(const std::string& account,
                                  bool grant) override;
  int32_t ApplySpeak(bool apply) override;
  int32_t AuthorizeSpeak(const std::string& account, bool grant) override;
  int32_t ApplyDataOperation(bool apply) override;
  int32_t AuthorizeDataOperation(const std::string& account,
                                 bool grant) override;
  int32_t ApplySyncRight(bool apply) override;
  int32_t AuthorizeSyncRight(const std::string& account, bool grant) override;
  int32_t SendSyncState(const QConfSyncState& state) override;
  int32_t RequestFlag6(bool set) override;
  int32_t SetTempAdministrator(const std::string& account, bool grant) override;
  int32_t ApplyTempAdministrator(const std::string& code) override;
  int32_t OpenRemoteVideo(const std::string& account,
                          uint32_t device,
                          uint64_t value) override;
  int32_t CloseRemoteVideo(const std::string& account,
                           uint32_t device,
                           uint64_t value) override;
  int32_t QueryVideoDevice776(const std::string& account,
                              uint32_t device) override;
  int32_t QueryVideoShowers(const std::string& account) override;
  int32_t SwitchMainVideo(uint32_t device) override;
  int32_t ShareVideo(bool share) override;
  int32_t EnableVideoDevice(uint32_t device) override;
  int32_t DisableVideoDevice(uint32_t device) override;
  int32_t SetRemotePreviewProhibited(uint32_t device, bool prohibit) override;
  int32_t SetVideoDeviceShowText(uint32_t device,
                                 const std::string& text) override;
  int32_t SetVideoDeviceName(uint32_t device, const std::string& name) override;
  int32_t SetVideoDeviceLevel(uint32_t device, int32_t level) override;
  int32_t SetVideoDeviceOrientation(uint32_t device,
                                    int32_t rotation,
                                    bool mirror_horizontal,
                                    bool mirror_vertical) override;
  int32_t RoomOperation(const std::string& account, int32_t operation) override;
  int32_t ModifyNickname(const std::string& nickname) override;
  int32_t SendPrivateTextMessage(const std::string& receiver,
                                 const QConfTextMessage& message) override;
  int32_t SendTextMessage(const QConfTextMessage& message) override;
  int32_t SendRelayData(const std::string& account,
                        const std::vector<uint8_t>& data) override;
  int32_t BroadcastRelayData(const std::vector<uint8_t>& data) override;
  int32_t QueryRemoteMonitor(const std::string& account) override;
  int32_t SetRoomAttribute(int32_t kind, int32_t value) override;
  int32_t SendRunStateRequest816() override;
  int32_t SetManagerPassword(const std::string& password) override;
  int32_t RequestScreenShare() override;
  int32_t ClearLocalScreenShare() override;
  int32_t ApplyRemoteControl(const std::string& account) override;
  int32_t StopRemoteControl(const std::string& account) override;
  int32_t ReplyRemoteControl(const std::string& account, bool allow) override;
  int32_t TakeBackRemoteControl(const std::string& account) override;
  int32_t AuthorizeRemoteControl(const std::string& account) override;
  int32_t SetSignIn(int32_t state) override;
  int32_t SignIn() override;
  int32_t QuerySignInRecords() override;
  int32_t AuthorizeScreenShare(const std::string& account, bool grant) override;
  int32_t StartServerRecord(bool flag, const std::string& name) override;
  int32_t StopServerRecord(bool flag) override;
  int32_t SetServerRecording705(bool first, bool second) override;
  int32_t StartConferencePlayback(const std::string& record) override;
  int32_t StopConferencePlayback() override;
  int32_t SetPlaybackFlag699(bool flag) override;
  int32_t ApplyMediaPlay(const std::string& media_path, int32_t value) override;
  int32_t ReleaseMediaPlay() override;
  int32_t SetMediaPlayPaused(bool paused) override;
  int32_t SetSubtitles(const std::string& text) override;
  int32_t MuteAccount(const std::string& account,
                      bool microphone,
                      bool mute) override;
  int32_t CreateVote(const QConfVote& vote) override;
  int32_t ModifyVote(const QConfVote& vote) override;
  int32_t DeleteVote(uint64_t vote_id) override;
  int32_t StartVote(uint64_t vote_id) override;
  int32_t StopVote(uint64_t vote_id) override;
  int32_t PublishVoteResult(uint64_t vote_id) override;
  int32_t SubmitVote(uint64_t vote_id,
                     const std::vector<int32_t>& choices) override;
  int32_t SendVoteCommand739(uint64_t vote_id) override;
  int32_t AddFileShare(const QFileStore& file,
                       const std::vector<std::string>& receivers) override;
  int32_t RemoveFileShare(const QFileStore& file) override;
  int32_t UpdateFileShare(const QFileStore& file) override;
  int32_t QueryFileShareList() override;
  int32_t ModifyFileShareReceivers(
      const QFileStore& file,
      const std::vector<std::string>& receivers) override;
  int32_t ApplyFileShareDownload(const QFileStore& file,
                                 const std::string& first,
                                 const std::string& second) override;
  int32_t CompleteFileShareDownload(const QFileStore& file) override;
  int32_t QueryFileShareInfo(const QFileStore& file, bool flag) override;
  int32_t SendCommand808(uint32_t value,
                         const std::vector<uint8_t>& data) override;
  int32_t QueryWaitingRoom() override;
  int32_t SendWaitingRoomText(const std::string& receiver,
                              const std::string& text) override;
  int32_t StartGroupDiscussion(const QConfGroup& group) override;
  int32_t StopGroupDiscussion() override;
  int32_t QueryGroupDiscussion() override;
  int32_t MoveAttendeesToGroups(
      const std::vector<std::pair<std::string, uint32_t>>& moves) override;
  int32_t StopScreenShare() override;

 private:
  // The business handler of the process's hub, or null before the hub's
  // start and after its shutdown.
  static BusinessHandler* Handler();
  // Runs `request` on the handler; without one the room was never
  // entered.
  template <typename Request>
  static int32_t Forward(Request request);
  // Runs one of the handler's local resets, which need no room; without a
  // module there is nothing to reset (-1).
  template <typename Reset>
  static int32_t ForwardLocalReset(Reset reset);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_BUSINESS_IMPL_H_
