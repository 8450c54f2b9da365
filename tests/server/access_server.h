// The access server's business protocol: entry (576/577) with its checks,
// the waiting room, relocation and refusals, keep-alive (582/583), leave
// (579/580/581) and the request table. A request N is answered with N + 1
// to its sender, whose first field is the result; the other attendees hear
// of it through the push N + 2 where the clients have one.
//
// Where the clients' protocol leaves the server's side open, this server
// does the following:
// - The sender of a request is the attendee the connection entered as; the
//   identity record at the head of a request body is read and not trusted.
//   Identities in answers and pushes are the server's own records.
// - Entry checks, in order: user name present (-2003), the room's refusal
//   list (its code), a refusal a test asked for the next entry (its code,
//   once, whatever room the entry names), relocation (-2048 with the list; one
//   that a test asks for first), the identity's room id (-2013), the proof
//   (-2004), the room's -2005 answers, the attendee limit (-2021), then a
//   locked room or a waiting room holds the entry (-2043; the entered attendees
//   get push 815 with the account) until a test or an unlock admits or refuses
//   it (-2044). Every entered privileged attendee gets push 773 (account,
//   name, left flag, 0) when an attendee starts waiting and when it stops
//   (admitted, refused or gone). The proof is AES-256 of the first 16 bytes of
//   the room token under the first 32 characters of the password's MD5 text,
//   shorter texts padded with zero bytes.
// - An entered attendee gets a new identity sequence number on every
//   entry, its role from the room description, and of its own flag word
//   only the two muting bits. Another entry of an account that is in the
//   room replaces the old connection (a reconnect): the old session is
//   closed, nobody hears of a leave, and no push 578 is sent.
// - The attendee list of answer 577 holds the other attendees, not the
//   entering one; votes and a group are written as "none".
// - Rights that are applied for and granted (speech 590/592, data
//   operation 616/618, sync right 621/623, keynote speaker 810/812): the
//   own request N has no push of its own, so the others get the new flag
//   word through the push of the grant request (594, 620, 625, 814). A
//   privileged attendee (a role other than 0, 1 and 6, or the keynote bit)
//   is granted at once when it applies, and so is anybody applying for
//   speech while the room's flag word has bit 0 (free speech, also set by
//   the room description). Granting and revoking take the privilege
//   (-2027); the sync right has one holder at a time (-2026), who is the
//   sync state's syncer; the keynote speaker holds the run state's keynote
//   mode (bit 14 and its operator).
// - Screen share (652): one sharer at a time (-2032 otherwise and for a
//   stop without a share); the share gets a stream id, sets flag bit 11 and
//   the run state's bit 16 with its operator, and ends when its sharer
//   leaves. 678 takes the privilege and an attendee of the room.
// - Room attributes (646) take the privilege; kinds 0 to 9 set or clear the
//   run-state bit the clients restore them from (kind 7: the preview
//   permission field) and name the operator (empty when cleared); another
//   kind is -2031. Answer 647 of a lock lists the waiting accounts;
//   unlocking admits everybody the lock held back. Prohibiting speech
//   (kind 5) ends the speech and the applications of every attendee
//   without the privilege, each told to the room as a withdrawal (a
//   speech push) before the attribute's answer and push; while speech is
//   prohibited such an attendee's application is -2031.
// - Room operations (636) take the privilege: 0 puts the target out (push
//   638 to it, then it leaves as by 581 and its connection closes), 2 ends
//   the room as EndRoom() does and for good (later entries are -2013), 3
//   puts out everybody but the operator; other operations are -2000.
//   Muting (708) another attendee takes the privilege; anybody may mute
//   itself.
// - 645 (text to all) goes to every attendee including the sender; 822
//   (relay to all) to every attendee but the sender; 643 and 820 only to
//   the receiver, and nothing when the receiver is not in the room.
// - A request from a connection that has not entered is answered N + 1
//   with -2008; a command outside the table is logged and dropped.
// - The own video devices (601, 604, 607, 610, 613, and 767, the camera-
//   control type in bits 16 to 18 of the device's flags) change the
//   sender's record; the answer is the result and the identity, the push
//   (N + 2)
//   the identity followed by the request's fields. The flow statistics
//   (825) are taken without an answer.
// - Voice speakers get stream ids from one counter of the room, kept for
//   the attendee while it stays.
// - Keep-alive 582 is answered 583 with result 0; the run state (584) is
//   sent only when a test asks for it. An entry request on a connection
//   that has entered is answered -2008, on one that waits -2043 again.
// - 823 goes to the attendee asked with the requester's identity; its 824
//   goes back to the requester as the reporter's identity and the report.
//   829 lists the waiting accounts with the names they entered with; 831
//   goes as 832 to the waiting connection named, or to all of them.
// - 774 (account, admit) takes the privilege and decides for a waiting
//   account as Decide() does: admitted, it enters (answer 577, push 578);
//   refused, it gets -2044. It has no answer: the clients read 775 as the
//   room's end time, so the requester sees the outcome in push 578. A
//   request without the privilege or for an account that does not wait is
//   logged and dropped.
// - Administrator status (629) follows the clients' own test (an ordinary
//   attendee takes it, its holder or a privileged one gives it up; else
//   -2025) and has no push. Making somebody temporary administrator (631)
//   takes the privilege and gives role 2 (revoking: role 0); applying with
//   a code (633) compares the MD5 text with the room's administrator code
//   (-2004; a room without a code refuses all). Both tell the others with
//   push 635 (identity, flag word, role byte).
// - Votes (718-739): the server gives the id and the creator; a vote is
//   created, started, stopped and published in that order (-2305 out of
//   order, -2303 unknown); a submit needs a running vote (-2304), at least
//   one and at most the vote's maximum (1 when unset) of its options,
//   numbered 1 to the number of options, and one submit per attendee; 740
//   lists every vote with its results.
// - Group discussion (741-749) takes the privilege; one at a time (-2602,
//   -2601 none); 750 goes to the requester and to each moved attendee,
//   whichever room it sits in. A member may move itself (749 with its own
//   account) into a group when the record allows self-selection and to the
//   main venue (the room id) when it allows returning; other moves of a
//   member are dropped. The grouping with the room id stands for the main
//   venue and is never a room of its own.
// - While a discussion runs, an entry (576) whose conference id is one of
//   the record's group ids enters that group's room: its entry answer, its
//   arrivals and departures (578, 581) and everything its attendees say
//   (text, rights, voice and video at the data servers) stay inside it; its
//   attribute and run state carry the group id as the room's id and its own
//   attendee count. An entry into another room while the old session lasts
//   is a switch: the old room hears of a leave. An entry sets the record's
//   `joined` flag of that member (cleared back in the main venue) and every
//   room hears the changed record as an unasked answer 748. Pushes 743, 746
//   and the record reach the attendees of every room. Once the discussion
//   has stopped, a group id names no room (-2013); its members stay where
//   they are until they enter the main venue.
// - A record with `auto_end_minutes` stops on the servers' clock (real time
//   plus what a test advanced it by) that many minutes after its start, as
//   744 of its creator would, checked after every request and whenever a
//   test advances the clock. A test can make the next entry into a group's
//   room, or the next entry into the main venue of an attendee coming from
//   a group, fail with a code it names.
// - Shared files (784-803) are known by file name, each room (the main
//   venue and every group) with files of its own; the server names the
//   sharer, who alone updates, removes or changes the receivers (-2509);
//   804 answers whether everybody receives the file (no receivers named)
//   and one download state per named receiver, which a completed download
//   of that receiver fills in.
// - Subtitles (696) take the privilege and set the run state's subtitles
//   and their operator; 697 answers with the text, 698 tells the others.
// - Sign-in (664) takes the privilege and sets the run state's start (or
//   stop) time and launcher; 667 signs in once during a period (-2403).
// - Server recording (702 with room true) sets run-state bit 11 and its
//   operator (-2400 when already as asked); 705 and own-record changes are
//   echoed. Media play (658) and playback (681): one at a time (-2406),
//   stopped only by its owner (-2407); media play sets flag bit 9 and
//   run-state bit 8, a pause (661 with false) bit 9.
// - Opening another attendee's video (595) answers 596 with the target's
//   identity, a viewer record (a new stream id, the target's account, the
//   device) and the request's value, and pushes the record (597) to the
//   target; closing it (598) answers 599 with the request's fields and
//   pushes 600 (account, device) to that account. An unknown account is
//   -2020 and pushes nothing.
// - Remote desktop control: asking a sharer (684; -2020 for an unknown
//   account, -2032 when it does not share) is pushed to the sharer (686);
//   the sharer's reply (690), hand-over (712) and take-back (693) and the
//   controller's stop (687) change both records (the sharer's controller
//   and bit 15, the controller's list of sharers) and are pushed to all
//   but the sender (692, 714, 695, 689).
// - Not served yet (logged and dropped): the other requests.
#ifndef TESTS_SERVER_ACCESS_SERVER_H_
#define TESTS_SERVER_ACCESS_SERVER_H_

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "meeting/conference/common/pb/conf_attendee.pb.h"
#include "meeting/conference/common/pb/conf_attendee_base.pb.h"
#include "meeting/conference/common/pb/conf_attribute.pb.h"
#include "meeting/conference/common/pb/conf_group.pb.h"
#include "meeting/conference/common/pb/conf_run_state.pb.h"
#include "meeting/conference/common/pb/video_device_state.pb.h"
#include "tests/server/connection.h"
#include "tests/server/room.h"
#include "tests/server/room_collaboration.h"
#include "tests/server/wire.h"

namespace testserver {

// Business command ids the server speaks.
enum BusinessCommand : uint16_t {
  kEntryRequest = 576,
  kEntryAnswer = 577,
  kAttendeeEnteredPush = 578,
  kLeaveRequest = 579,
  kLeaveAnswer = 580,
  kAttendeeLeftPush = 581,
  kKeepAliveRequest = 582,
  kKeepAliveAnswer = 583,
  kAccessServerStatePush = 584,
  kConferenceDeletedPush = 586,
  kDataServerOnlinePush = 587,
  kDataServerOfflinePush = 588,
  kDataServerAttendeePush = 589,
  kApplySpeechRequest = 590,
  kApplySpeechAnswer = 591,
  kSpeechControlRequest = 592,
  kSpeechControlAnswer = 593,
  kSpeechControlPush = 594,
  kOpenVideoRequest = 595,
  kOpenVideoAnswer = 596,
  kOpenVideoPush = 597,
  kCloseVideoRequest = 598,
  kCloseVideoAnswer = 599,
  kCloseVideoPush = 600,
  kSwitchMainVideoRequest = 601,
  kShareVideoRequest = 604,
  kPreviewPermissionRequest = 607,
  kVideoDeviceListRequest = 610,
  kShowNameRequest = 613,
  kApplyDataOperationRequest = 616,
  kDataOperationControlRequest = 618,
  kApplySyncRightRequest = 621,
  kSyncRightControlRequest = 623,
  kSyncLayoutRequest = 626,
  kSyncLayoutAnswer = 627,
  kSyncLayoutPush = 628,
  kAdministratorStatusRequest = 629,
  kAdministratorStatusAnswer = 630,
  kTempAdministratorRequest = 631,
  kTempAdministratorAnswer = 632,
  kApplyTempAdministratorRequest = 633,
  kApplyTempAdministratorAnswer = 634,
  kTempAdministratorPush = 635,
  kRoomOperationRequest = 636,
  kRoomOperationAnswer = 637,
  kRoomOperationPush = 638,
  kNicknameRequest = 639,
  kNicknameAnswer = 640,
  kNicknamePush = 641,
  kPrivateTextRequest = 642,
  kPrivateTextPush = 643,
  kTextToAllRequest = 644,
  kTextToAllPush = 645,
  kSetRoomAttributeRequest = 646,
  kSetRoomAttributeAnswer = 647,
  kSetRoomAttributePush = 648,
  kScreenShareRequest = 652,
  kScreenShareAnswer = 653,
  kScreenSharePush = 654,
  kAuthorizeScreenShareRequest = 678,
  kAuthorizeScreenShareAnswer = 679,
  kAuthorizeScreenSharePush = 680,
  kApplyRemoteControlRequest = 684,
  kApplyRemoteControlAnswer = 685,
  kRemoteControlRequestPush = 686,
  kStopRemoteControlRequest = 687,
  kStopRemoteControlAnswer = 688,
  kStopRemoteControlPush = 689,
  kReplyRemoteControlRequest = 690,
  kReplyRemoteControlAnswer = 691,
  kReplyRemoteControlPush = 692,
  kTakeBackControlRequest = 693,
  kTakeBackControlAnswer = 694,
  kTakeBackControlPush = 695,
  kMuteRequest = 708,
  kMuteAnswer = 709,
  kMutePush = 710,
  kAuthorizeRemoteControlRequest = 712,
  kAuthorizeRemoteControlAnswer = 713,
  kAuthorizeRemoteControlPush = 714,
  kWaitingAttendeePush = 773,
  kAdmitWaitingRequest = 774,
  kApplyKeynoteRequest = 810,
  kKeynoteControlRequest = 812,
  kLockRequestPush = 815,
  kRelayToOneRequest = 819,
  kRelayToOnePush = 820,
  kRelayToAllRequest = 821,
  kRelayToAllPush = 822,
  kRemoteMonitorQuery = 823,
  kRemoteMonitorReport = 824,
  kVideoDeviceLevelRequest = 767,
  kFlowStatisticsReport = 825,
  kVoiceActiveRequest = 826,
  kVoiceActiveAnswer = 827,
  kVoiceActivePush = 828,
  kWaitingRoomListRequest = 829,
  kWaitingRoomListAnswer = 830,
  kWaitingRoomTextRequest = 831,
  kWaitingRoomTextPush = 832,
};

// Operations of room operation 636.
enum RoomOperation : int32_t {
  kKickOut = 0,
  kEndConference = 2,
  kClearance = 3,
};

class AccessServer {
 public:
  AccessServer(ConnectionHost* host, Room* room);
  AccessServer(const AccessServer&) = delete;
  AccessServer& operator=(const AccessServer&) = delete;
  ~AccessServer();

  // One received message. Throws the byte stream's exception for a body
  // that ends early or holds a record that does not parse; the caller
  // catches it.
  void OnMessage(Connection* connection,
                 uint16_t command,
                 const uint8_t* body,
                 size_t length);
  // The connection is gone: an entered attendee leaves as by 579 without
  // the answer, a waiting one leaves the waiting room.
  void OnClosed(Connection* connection);

  // Test triggers.
  // Admits (code 0) or refuses a waiting account; false when none waits.
  bool Decide(const std::string& account, int32_t code);
  // Sends `text` as push 832 to the waiting connection of `account`, or
  // to every waiting one for an empty account; false when none waits so.
  bool SendWaitingRoomText(const std::string& account, const std::string& text);
  // Places an attendee without a connection in the room (push 578).
  bool AddAttendee(const conf::ConfAttendee& attendee);
  // Takes an attendee out of the room (push 581); its connection, if any,
  // is closed.
  bool RemoveAttendee(const std::string& account);
  // Gives an attendee a new flag word, told to everybody by push 594.
  bool SetAttendeeFlags(const std::string& account, uint32_t flags);
  // Gives an attendee a new role, told to everybody (the attendee too) by
  // push 635 as a temporary administrator's grant or withdrawal is.
  bool SetAttendeeRole(const std::string& account, uint32_t role);
  // An attendee's video device list and main device (push 612), or its
  // main device alone (push 603), changed as its own request would change
  // them: told to everybody else, and to the attendee too when
  // `tell_owner` (a list the attendee's own client never sent).
  bool SetAttendeeVideoDevices(
      const std::string& account,
      const std::vector<conf::VideoDeviceState>& devices,
      uint32_t main_device,
      bool tell_owner);
  bool SetAttendeeMainVideo(const std::string& account,
                            uint32_t device,
                            bool tell_owner);
  // Room attribute `kind` (0 to 9) to `value`, pushed (648) to everyone as
  // an administrator's change would be; false for another kind.
  bool SetRoomAttribute(int32_t kind, int32_t value);
  // Ends the room: push 586 to every attendee, then every connection of
  // the access server closes. Unlike room operation 2 it leaves the room
  // open to entries, so a test can drop everybody and see them enter
  // again.
  void EndRoom();
  // Moves the servers' clock on by `ms` and applies what falls due.
  void AdvanceClock(int64_t ms);
  // The running discussion's record, if any.
  const std::optional<conf::ConfGroup>& group() const {
    return collaboration_.group;
  }
  // Puts `file` (sharer and share time as given) into the shared files of
  // the sharer's room (the venue or a group) with `receivers`, replacing one
  // of the same name, and pushes it to every entered attendee of that room
  // as a new shared file. False when the sharer is not in the room.
  bool PutSharedFile(const conf::FileStore& file,
                     const std::vector<std::string>& receivers);
  // The shared file named `filename` of the main venue or, with a group's
  // room id, of that group, if any.
  const SharedFile* FindSharedFile(const std::string& filename,
                                   uint32_t room_id = 0) const;
  // Sends a push to one attendee (or, with an empty account, to all).
  bool Push(const std::string& account,
            uint16_t command,
            const BodyWriter& body);

 private:
  using RequestHandler = void (AccessServer::*)(Connection*,
                                                RoomAttendee* sender,
                                                BodyReader&);
  struct Request {
    uint16_t command;
    RequestHandler handler;
  };
  static const Request kRequests[];
  // The shared files of the room `account` is in (the venue or a group).
  std::map<std::string, SharedFile>& FilesOf(const std::string& account);
  // A right that attendees apply for (request `apply`, answer + 1) and that
  // the privileged grant and revoke (request `grant`, answer + 1, push
  // + 2): its applying and granted bits and the code of a request for the
  // state that already holds.
  struct RightPair {
    uint16_t apply;
    uint16_t grant;
    uint32_t applying;
    uint32_t granted;
    int32_t state_error;
  };
  static const RightPair kRightPairs[];
  struct RoomSwitch;
  static const RoomSwitch kRoomSwitches[];
  void ApplyRoomSwitch(const RoomSwitch& room_switch,
                       const std::string& account,
                       int32_t value);
  // Withdraws the speech and the applications of every attendee without
  // the privilege, each told to its room.
  void EndUnprivilegedSpeech();
  static const RightPair* RightOf(uint16_t command);
  // Sets (applying, or granted when `grant_now`) or clears the right.
  int32_t ChangeRight(const RightPair& pair,
                      RoomAttendee* attendee,
                      bool on,
                      bool grant_now);
  // Stores a flag word with what it implies for the room: the syncer of
  // the sync state and the keynote mode of the run state.
  void SetFlags(RoomAttendee* attendee, uint32_t flags);

  void HandleEntry(Connection* connection, BodyReader& reader);
  void Enter(Connection* connection, conf::ConfAttendee record);
  void SendEntryAnswer(Connection* connection, const std::string& account);
  void AnswerResult(Connection* connection, uint16_t command, int32_t result);
  void Leave(Connection* connection, bool answer);

  void OnLeave(Connection* connection,
               RoomAttendee* sender,
               BodyReader& reader);
  void OnKeepAlive(Connection* connection,
                   RoomAttendee* sender,
                   BodyReader& reader);
  void OnApplyRight(Connection* connection,
                    RoomAttendee* sender,
                    BodyReader& reader);
  void OnGrantRight(Connection* connection,
                    RoomAttendee* sender,
                    BodyReader& reader);
  void OnScreenShare(Connection* connection,
                     RoomAttendee* sender,
                     BodyReader& reader);
  void OnAuthorizeScreenShare(Connection* connection,
                              RoomAttendee* sender,
                              BodyReader& reader);
  void OnSetRoomAttribute(Connection* connection,
                          RoomAttendee* sender,
                          BodyReader& reader);
  void OnRoomOperation(Connection* connection,
                       RoomAttendee* sender,
                       BodyReader& reader);
  void OnMuteAccount(Connection* connection,
                     RoomAttendee* sender,
                     BodyReader& reader);
  // The own video devices (601, 604, 607, 610, 613): the record is
  // changed, the answer carries the identity, the push the change.
  void OnDeviceChange(Connection* connection,
                      RoomAttendee* sender,
                      BodyReader& reader);
  static conf::VideoDeviceState* DeviceOf(conf::ConfAttendee* attendee,
                                          uint32_t device);
  // Opening and closing another attendee's video (595, 598).
  void OnOpenVideo(Connection* connection,
                   RoomAttendee* sender,
                   BodyReader& reader);
  void OnCloseVideo(Connection* connection,
                    RoomAttendee* sender,
                    BodyReader& reader);
  // Remote desktop control (684, 687, 690, 693, 712).
  void OnApplyRemoteControl(Connection* connection,
                            RoomAttendee* sender,
                            BodyReader& reader);
  void OnRemoteControlChange(Connection* connection,
                             RoomAttendee* sender,
                             BodyReader& reader);
  // Starts (a controller) or ends (null) control of `sharer`'s desktop.
  static void SetController(RoomAttendee* sharer, RoomAttendee* controller);
  void OnFlowStatistics(Connection* connection,
                        RoomAttendee* sender,
                        BodyReader& reader);
  void OnAdministratorStatus(Connection* connection,
                             RoomAttendee* sender,
                             BodyReader& reader);
  void OnTempAdministrator(Connection* connection,
                           RoomAttendee* sender,
                           BodyReader& reader);
  void OnApplyTempAdministrator(Connection* connection,
                                RoomAttendee* sender,
                                BodyReader& reader);
  // Granting to `target` takes the privilege (-2027) and an attendee of
  // the room (-2020).
  static int32_t CheckGrant(const RoomAttendee* sender,
                            const RoomAttendee* target);
  // Push 635: the attendee's flag word and role, to all but `except`.
  void PushRole(RoomAttendee* attendee, const Connection* except);
  void OnNickname(Connection* connection,
                  RoomAttendee* sender,
                  BodyReader& reader);
  // Marks the room's screen share as run by `account`, or ends the one it
  // runs.
  void SetScreenShare(const std::string& account, bool on);

 public:
  // Starts a screen share of `sender` as its request 652 would (a new
  // stream, the sharing flag, the room's share); the share's record.
  conf::ConfScreenSharer BeginScreenShare(RoomAttendee* sender);

 private:
  // Reads a string list, refusing counts the body cannot hold.
  static std::vector<std::string> ReadStrList(BodyReader& reader);
  void OnSyncLayout(Connection* connection,
                    RoomAttendee* sender,
                    BodyReader& reader);
  void OnPrivateText(Connection* connection,
                     RoomAttendee* sender,
                     BodyReader& reader);
  void OnTextToAll(Connection* connection,
                   RoomAttendee* sender,
                   BodyReader& reader);
  void OnRelayToOne(Connection* connection,
                    RoomAttendee* sender,
                    BodyReader& reader);
  void OnRelayToAll(Connection* connection,
                    RoomAttendee* sender,
                    BodyReader& reader);
  void OnRemoteMonitorQuery(Connection* connection,
                            RoomAttendee* sender,
                            BodyReader& reader);
  void OnRemoteMonitorReport(Connection* connection,
                             RoomAttendee* sender,
                             BodyReader& reader);
  void OnVoiceActive(Connection* connection,
                     RoomAttendee* sender,
                     BodyReader& reader);
  void OnWaitingRoomList(Connection* connection,
                         RoomAttendee* sender,
                         BodyReader& reader);
  void OnWaitingRoomText(Connection* connection,
                         RoomAttendee* sender,
                         BodyReader& reader);
  // 774: a privileged attendee admits or refuses a waiting account.
  void OnAdmitWaiting(Connection* connection,
                      RoomAttendee* sender,
                      BodyReader& reader);

  // Votes, group discussion, shared files, sign-in, server recording,
  // media play and playback.
  void SendAnswer(Connection* connection,
                  uint16_t command,
                  int32_t result,
                  const BodyWriter& answer);
  // 718 and 721.
  // The code a test asked the current command to fail with, once; 0 when
  // none.
  int32_t TakeFailure();
  void OnCreateVote(Connection* connection,
                    RoomAttendee* sender,
                    BodyReader& reader);
  // 724, 727, 730 and 733.
  void OnVoteStep(Connection* connection,
                  RoomAttendee* sender,
                  BodyReader& reader);
  void OnSubmitVote(Connection* connection,
                    RoomAttendee* sender,
                    BodyReader& reader);
  void OnVoteList(Connection* connection,
                  RoomAttendee* sender,
                  BodyReader& reader);
  // 741, 744 and 747.
  void OnGroupDiscussion(Connection* connection,
                         RoomAttendee* sender,
                         BodyReader& reader);
  void OnMoveToGroup(Connection* connection,
                     RoomAttendee* sender,
                     BodyReader& reader);
  // 784, 787, 790, 798 and 801.
  void OnFileShare(Connection* connection,
                   RoomAttendee* sender,
                   BodyReader& reader);
  void OnFileShareList(Connection* connection,
                       RoomAttendee* sender,
                       BodyReader& reader);
  void OnDownloadFileShare(Connection* connection,
                           RoomAttendee* sender,
                           BodyReader& reader);
  void OnFileShareInfo(Connection* connection,
                       RoomAttendee* sender,
                       BodyReader& reader);
  void OnSetSignIn(Connection* connection,
                   RoomAttendee* sender,
                   BodyReader& reader);
  void OnSignIn(Connection* connection,
                RoomAttendee* sender,
                BodyReader& reader);
  void OnSignInList(Connection* connection,
                    RoomAttendee* sender,
                    BodyReader& reader);
  void OnSetSubtitles(Connection* connection,
                      RoomAttendee* sender,
                      BodyReader& reader);
  // 702 and 705.
  void OnServerRecording(Connection* connection,
                         RoomAttendee* sender,
                         BodyReader& reader);
  // 658 and 681.
  void OnMediaPlay(Connection* connection,
                   RoomAttendee* sender,
                   BodyReader& reader);
  void OnMediaPlayState(Connection* connection,
                        RoomAttendee* sender,
                        BodyReader& reader);

  // The sender's attendee record (entered connections only).
  RoomAttendee* Sender(Connection* connection);
  // Reads an identity record (into `base` when given) and looks its
  // account up.
  RoomAttendee* ReadTarget(BodyReader& reader, conf::ConfAttendeeBase* base);
  // Sends the sender's and the target's identity and `content` to the
  // target; nothing when the target has no connection.
  void Forward(RoomAttendee* sender,
               RoomAttendee* target,
               uint16_t command,
               const BodyWriter& content);
  // Sends to every entered attendee but `except` (null: to all) of the room
  // being spoken in (all rooms when that is 0).
  void Broadcast(uint16_t command,
                 const BodyWriter& body,
                 const Connection* except);
  // Sends to the entered attendees of every room.
  void BroadcastAll(uint16_t command,
                    const BodyWriter& body,
                    const Connection* except);
  // Group rooms: whether `room_id` names a group of the running discussion;
  // whether `account` comes back from one; the attribute and run state its
  // attendees see; the entered member's `joined` flag (told to every room);
  // the automatic end.
  bool IsGroupRoom(uint32_t room_id) const;
  bool IsReturning(const std::string& account) const;
  conf::ConfAttribute RoomAttributeOf(uint32_t room_id) const;
  conf::ConfRunState RunStateOf(uint32_t room_id) const;
  void MarkJoined(const std::string& account, uint32_t room_id);
  void PushGroupRecord();
  int64_t ClockMs() const;
  void CheckGroupEnd();
  void EndGroupDiscussion(const std::string& account);
  // Whether `sender` may move `account` to `group_id` (749).
  bool MayMove(const RoomAttendee* sender,
               const std::string& account,
               uint32_t group_id) const;
  void Answered(Connection* connection, uint16_t command, int32_t result);
  // Push 773 about the waiting `connection` to every entered privileged
  // attendee.
  void PushWaitingChange(Connection* connection, bool left);

  ConnectionHost* const host_;
  Room* const room_;
  // The request being handled and its body.
  uint16_t command_ = 0;
  const uint8_t* body_ = nullptr;
  // What each waiting connection asked to enter with.
  std::map<Connection*, conf::ConfAttendee> waiting_records_;
  RoomCollaboration collaboration_;
  // The room what is being handled is said in (0: every room).
  uint32_t scope_room_ = 0;
  // Accounts that left a group's room and have not entered again.
  std::set<std::string> returning_;
  // When the running discussion ends on its own (servers' clock, ms; 0:
  // never).
  int64_t group_end_ms_ = 0;
};

}  // namespace testserver

#endif  // TESTS_SERVER_ACCESS_SERVER_H_
