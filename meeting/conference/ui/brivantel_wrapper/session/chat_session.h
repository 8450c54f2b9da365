// The room's text chat as one object: whether the own user may write now,
// whether a chosen receiver is still in the room, the header every sent
// message carries, the send itself (to everybody or to one attendee), and
// every message that others send, told by a signal. The chat window builds
// the message's pieces from its input, asks the session to send them and
// shows what the session tells; it follows the business wrapper's text
// operations.
//
// The attendee records and the room's run state are the data center's;
// the session reads them through Room at each question, so it never holds
// a copy that could fall behind.
//
// UI thread only, like the business wrapper whose observer it is.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SESSION_CHAT_SESSION_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SESSION_CHAT_SESSION_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "base/time.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"

namespace conf {

class ChatSession : public QObject, public ConfBusinessWrapper::Observer {
  Q_OBJECT

 public:
  // What the session reads of the room.
  class Room {
   public:
    // Empty while the own attendee is unknown.
    virtual std::string OwnAccount() = 0;
    // The attendee record the room lists for the account.
    virtual std::optional<QConfAttendee> FindRoomAttendee(
        const std::string& account) = 0;
    // The engine is in the room and lists the account among its attendees.
    virtual bool IsAttendeeOnline(const std::string& account) = 0;
    // Null before the room told its state.
    virtual std::optional<QConfRunState> RoomRunState() = 0;
    // The own user's role lets it speak and write whatever the room says.
    virtual bool IsOwnSpeechUnrestricted() = 0;

   protected:
    virtual ~Room() = default;
  };

  // Run-state flag bit 2: the room prohibits text messages.
  static constexpr uint32_t kTextProhibitedFlag = 1u << 2;

  // Send's refusals besides the business module's own results.
  // There is no business module.
  static constexpr int32_t kNoEngine = -2000;
  // The room prohibits texts and the own user is not above it.
  static constexpr int32_t kProhibited = -2004;
  // The chosen receiver is no longer in the room.
  static constexpr int32_t kReceiverOffline = -2005;
  // The message has no piece to send.
  static constexpr int32_t kEmpty = -2006;

  // `business` and `wrapper` may be null (no engine): nothing is sent and
  // nothing is told. `room` must outlive the session; without one the own
  // user is unknown and may not write.
  ChatSession(Business* business,
              ConfBusinessWrapper* wrapper,
              Room* room,
              QObject* parent = nullptr);
  ChatSession(const ChatSession&) = delete;
  ChatSession& operator=(const ChatSession&) = delete;
  ~ChatSession() override;

  // --- State. ---
  // The own user may write now: the room's state is known and allows
  // texts, or the own user's role is above the room's prohibition.
  bool may_text() const;
  // An empty receiver is everybody, who is always there.
  bool IsReceiverOnline(const std::string& receiver) const;

  // --- Decisions. ---
  // The own account and name as sender, the receiver's account and name
  // when it is an attendee of the room (the message is then private), and
  // the send time.
  void FillHeader(QConfTextMessage* message,
                  const std::string& receiver,
                  const base::Time& now) const;
  // Sends the message's pieces to `receiver` (empty: to everybody) with the
  // header filled in: 0, a refusal above, or the business module's result.
  // A sent message is told by messageSent, with its header.
  int32_t Send(QConfTextMessage* message, const std::string& receiver);
  // Hands a message whose header is filled to the business module, to its
  // receiver when it is private; the module's result (kNoEngine without
  // one).
  static int32_t Deliver(Business* business, const QConfTextMessage& message);

  // ConfBusinessWrapper::Observer.
  void OnRunStateChanged(const QConfRunState& previous,
                         const QConfRunState& current) override;
  void OnSelfAttendeeEnter(const QConfAttendee& own) override;
  void OnAttendeesUpdated(
      const std::vector<QConfAttendee>& old_records,
      const std::vector<QConfAttendee>& new_records) override;
  void OnPrivateTextMessage(const std::string& sender,
                            const std::string& receiver,
                            const QConfTextMessage& message) override;
  void OnTextMessage(const std::string& sender,
                     const QConfTextMessage& message) override;

 signals:
  // Another attendee's message to everybody or to the own user. The room
  // hands a text to all back to its sender too; that echo is not told,
  // since messageSent told it when it went.
  void messageReceived(const QConfTextMessage& message);
  // An own message went to the room.
  void messageSent(const QConfTextMessage& message);
  // may_text() changed: the room's prohibition or the own role did.
  void mayTextChanged(bool may_text);

 private:
  bool MayTextUnder(const std::optional<QConfRunState>& run_state) const;
  void Recheck(bool may_text);

  Business* const business_;
  ConfBusinessWrapper* const wrapper_;
  Room* const room_;
  // What mayTextChanged last told (or the start's answer).
  bool may_text_ = false;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SESSION_CHAT_SESSION_H_
