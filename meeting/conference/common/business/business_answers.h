// One received answer or push of the floor and rights, the room, the
// attendees' video devices, remote desktop control, the data servers and
// the relayed content (layouts, text messages, relay payloads, remote
// monitor reports), handled against the business handler's shared data,
// observers and callbacks. Every handler reads its whole body before it
// changes anything: a body that does not parse is logged by the dispatch
// and changes nothing. Runs on the handler's thread.
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_ANSWERS_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_ANSWERS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "meeting/conference/common/business/body_reader.h"
#include "meeting/conference/common/business/business_handler.h"

namespace conf {

class BusinessHandler::Answers {
 public:
  using Handler = void (Answers::*)();
  struct Route {
    uint16_t command;
    Handler handler;
    // False: handled in every state of the handler.
    bool entered_only;
  };
  // The route of `command`, or nullptr when it is none of these answers
  // and pushes.
  static const Route* FindRoute(uint16_t command);
  // Runs the route's handler on the body; a body that does not parse
  // throws the byte stream's exception (by pointer).
  static void Run(const Route& route,
                  BusinessHandler* handler,
                  uint16_t command,
                  const uint8_t* body,
                  size_t length);

 private:
  static const Route kRoutes[];

  // The shapes of the flag-word answers and pushes.
  enum class FlagShape {
    // i32 r, bool; on success the own identity and the new flag word.
    kOwnAnswer,
    // i32 r, bool, identity; on success the new flag word.
    kTargetAnswer,
    // identity, new flag word, bool.
    kPush,
  };
  // What a flag change implies beyond the stored flag word.
  enum class FlagEffect {
    kNone,
    kSpeakState,
    kRightsWhenDataOperation,
    kRightsWhenOwn,
    kRights,
    kOwnSyncRight,
    kGrantedSyncRight,
    kPushedSyncRight,
    kTempAdministratorRole,
    // The keynote steps; the run state may change.
    kKeynote,
  };
  struct FlagRow {
    uint16_t command;
    FlagShape shape;
    FlagEffect effect;
    FlagAnswerCallback BusinessAnswerCallbacks::*answer;
    FlagPushCallback BusinessAnswerCallbacks::*push;
  };
  static const FlagRow kFlagRows[];

  Answers(BusinessHandler* handler,
          uint16_t command,
          const uint8_t* body,
          size_t length);

  // Shared steps.
  // The identity's attendee with the received identity, or nothing.
  std::optional<QConfAttendee> Refreshed(const ConfAttendeeBase& identity);
  std::string OwnAccount() const;
  bool IsOwn(const std::string& account) const;
  std::optional<QConfAttendee> Find(const std::string& account) const;
  // The identity refresh: the received identity replaces the stored one.
  static void Refresh(QConfAttendee* attendee,
                      const ConfAttendeeBase& identity);
  // The received run state replaces the shared one; the old one returned.
  QConfRunState ReplaceRunState(const ConfRunState& received);
  // Sets (with `syncer`) or clears the sync-on flag of the sync state.
  void SetSyncing(bool on, const std::string& syncer);
  void NotifySyncRight(bool holds);
  void Notify(const std::function<void(BusinessObserver*)>& call);
  template <typename Callback, typename... Args>
  void Call(Callback BusinessAnswerCallbacks::*callback, Args&&... args) {
    const Callback& f = h_->callbacks_.*callback;
    if (f)
      f(std::forward<Args>(args)...);
  }

  // Floor, rights and role (business_answers_floor.cc).
  void OnFlagAnswer();
  // True when the effect changed the run state.
  bool ApplyFlagEffect(const FlagRow& row,
                       const std::string& account,
                       uint32_t old_flags,
                       uint32_t new_flags,
                       bool arg);
  void OnApplyTempAdministratorAnswer();
  void OnTempAdministratorPush();
  void OnScreenShareAnswer();
  void OnScreenSharePush();
  void OnAuthorizeScreenShareAnswer();
  void OnAuthorizeScreenSharePush();
  void OnMuteAccountAnswer();
  void OnMuteAccountPush();
  void OnVoiceActiveAnswer();
  void OnVoiceActivePush();
  void NotifyVoiceSpeaker(const ConfVoiceSpeaker& speaker, bool active);
  // The keynote speaker role (business_answers_keynote.cc).
  // The keynote steps after the attendee's new flag word was stored; true
  // when the run state changed (the caller kept the old one).
  bool KeynoteSteps(const std::string& account,
                    uint32_t old_flags,
                    uint32_t new_flags,
                    bool keynote);

  // The room (business_answers_room.cc).
  void OnConfAttributePush();
  void OnConferenceDeletedPush();
  void OnCommand774Answer();
  void OnRoomNoticePush();
  void OnSetRoomAttributeAnswer();
  void OnSetRoomAttributePush();
  void OnRunStateAnswer();
  void OnRunStatePush();
  void OnSetSubtitlesAnswer();
  void OnSetSubtitlesPush();
  void OnConferenceLauncherAnswer();
  void OnConferenceLauncherPush();
  void OnRoomOperationAnswer();
  void OnRoomOperationPush();
  void OnLockRequestPush();
  void OnWaitingRoomListAnswer();
  void OnWaitingRoomTextAnswer();

  // The attendees' video devices, viewers and nicknames
  // (business_answers_devices.cc).
  void OnDevicePush();
  void OnOpenVideoAnswer();
  void OnOpenVideoPush();
  void OnCloseVideoAnswer();
  void OnCloseVideoPush();
  void OnCommand776Answer();
  void OnVideoShowerListAnswer();
  void OnVideoShowerRequestPush();

  // Remote desktop control (business_answers_remote_control.cc).
  void OnApplyRemoteControlAnswer();
  void OnRemoteControlRequestPush();
  void OnStopRemoteControlAnswer();
  void OnStopRemoteControlPush();
  void OnReplyRemoteControlAnswer();
  void OnReplyRemoteControlPush();
  // 694 / 713 and 695 / 714: control taken back or handed over.
  void OnHandOverControlAnswer();
  void OnHandOverControlPush();
  // The controller's side: refreshed, the sharer's account added or
  // removed. False when the controller is not found.
  bool ChangeControllerList(const ConfAttendeeBase& controller,
                            const std::string& sharer,
                            bool add);
  // The sharer's side: refreshed, controlled by `controller` (empty:
  // nobody). False when the sharer is not found.
  bool ChangeSharer(const ConfAttendeeBase& sharer,
                    const std::string& controller);

  // The data servers (business_answers_cluster.cc).
  void OnAccessServerStatePush();
  void OnDataServerOnlinePush();
  void OnDataServerOfflinePush();
  void OnDataServerAttendeePush();

  // Layouts, text messages, relay and remote monitoring
  // (business_answers_sync_text_relay.cc).
  void OnSendLayoutAnswer();
  void OnSyncLayoutPush();
  void OnPrivateTextPush();
  void OnTextToAllPush();
  void OnCommand808Answer();
  void OnRelayToOneAnswer();
  void OnRelayToAllAnswer();
  void OnRemoteMonitorQueryPush();
  void OnRemoteMonitorAnswer();
  // The n payload bytes of a relay message; throws when n is more than
  // the body holds.
  const uint8_t* RelayPayload(size_t* size);

  BusinessHandler* const h_;
  const uint16_t command_;
  const uint8_t* const body_;
  const size_t length_;
  BusinessBodyReader in_;
};

using BusinessAnswers = BusinessHandler::Answers;

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_ANSWERS_H_
