/*
 * Checks, stamps and sends the own user's chat messages and passes on those of others. Each
 * question goes to the Room afresh; the one answer kept is may_text_, the last one told, against
 * which Recheck compares. Send tests content, receiver and permission, fills the header and hands
 * the message to Deliver, which picks the private or the public call. The wrapper's callbacks lead
 * either to Recheck or to messageReceived.
 */
#include "meeting/conference/ui/brivantel_wrapper/session/chat_session.h"

namespace conf {
namespace {

// The room of a session made without one: nobody, no state.
class NoChatRoom : public ChatSession::Room {
 public:
  std::string OwnAccount() override { return std::string(); }
  std::optional<QConfAttendee> FindRoomAttendee(
      const std::string& /*account*/) override {
    return std::nullopt;
  }
  bool IsAttendeeOnline(const std::string& /*account*/) override {
    return false;
  }
  std::optional<QConfRunState> RoomRunState() override { return std::nullopt; }
  bool IsOwnSpeechUnrestricted() override { return false; }
};

// One stateless object serves every session made without a room, so room_ is never null and no
// method has to test it.
ChatSession::Room* TheNoChatRoom() {
  static NoChatRoom room;
  return &room;
}

// The name a message shows for an attendee: its nickname, else its account.
const std::string& ShownName(const QConfAttendee& attendee) {
  // The result refers into the attendee's record, so the attendee must stay alive while it is
  // used.
  return attendee.Get().name().empty() ? attendee.Get().base().account()
                                       : attendee.Get().name();
}

}  // namespace

ChatSession::ChatSession(Business* business,
                         ConfBusinessWrapper* wrapper,
                         Room* room,
                         QObject* parent)
    : QObject(parent),
      business_(business),
      wrapper_(wrapper),
      room_(room ? room : TheNoChatRoom()) {
  // The room is asked during construction, so it must be able to answer by then. Its answer is the
  // base from which the first mayTextChanged is told.
  may_text_ = may_text();
  if (wrapper_)
    wrapper_->AddObserver(this);
}

// The wrapper must still be alive here, and would otherwise go on calling a destroyed observer.
ChatSession::~ChatSession() {
  if (wrapper_)
    wrapper_->RemoveObserver(this);
}

bool ChatSession::MayTextUnder(
    const std::optional<QConfRunState>& run_state) const {
  // Bit 2 has the value 4: flags of 5 prohibit texts (5 & 4 is 4), flags of 3 allow them (3 & 4 is
  // 0).
  if (run_state && (run_state->Get().mode_flags() & kTextProhibitedFlag) == 0)
    return true;
  // An unknown run state ends up here just as a prohibition does, so the role alone decides then.
  return room_->IsOwnSpeechUnrestricted();
}

bool ChatSession::may_text() const {
  return MayTextUnder(room_->RoomRunState());
}

bool ChatSession::IsReceiverOnline(const std::string& receiver) const {
  return receiver.empty() || room_->IsAttendeeOnline(receiver);
}

void ChatSession::FillHeader(QConfTextMessage* message,
                             const std::string& receiver,
                             const base::Time& now) const {
  ConfTextMessage* record = message->Mutable();
  const std::string self = room_->OwnAccount();
  if (!self.empty()) {
    if (const std::optional<QConfAttendee> own =
            room_->FindRoomAttendee(self)) {
      record->set_sender(self);
      record->set_sender_nickname(ShownName(*own));
    }
  }
  const std::optional<QConfAttendee> found =
      receiver.empty() ? std::nullopt : room_->FindRoomAttendee(receiver);
  if (found) {
    // Account and flag go together: Deliver reads the flag to choose the call and the account to
    // address it.
    record->set_receiver(found->Get().base().account());
    record->set_receiver_nickname(ShownName(*found));
    record->set_private_chat(true);
  }
  // Counted in microseconds from 1601-01-01 UTC, not from the Unix epoch: the start of 1970 is
  // 11644473600000000.
  record->set_send_time(
      static_cast<uint64_t>(now.ToDeltaSinceWindowsEpoch().InMicroseconds()));
}

int32_t ChatSession::Send(QConfTextMessage* message,
                          const std::string& receiver) {
  // The first failing check names the refusal: an empty message to an absent receiver gives
  // kEmpty. The message is untouched until all three have passed.
  if (message->Get().message_list_size() == 0)
    return kEmpty;
  if (!IsReceiverOnline(receiver))
    return kReceiverOffline;
  if (!may_text())
    return kProhibited;
  // This writes into the caller's message, which keeps the header even when the delivery fails.
  FillHeader(message, receiver, base::Time::Now());
  const int32_t result = Deliver(business_, *message);
  if (result == 0)
    emit messageSent(*message);
  return result;
}

int32_t ChatSession::Deliver(Business* business,
                             const QConfTextMessage& message) {
  if (!business)
    return kNoEngine;
  if (message.Get().private_chat())
    return business->SendPrivateTextMessage(message.Get().receiver(), message);
  return business->SendTextMessage(message);
}

void ChatSession::Recheck(bool may_text) {
  if (may_text == may_text_)
    return;
  // Stored before the signal, so that a slot leading back here with the same answer finds nothing
  // to tell.
  may_text_ = may_text;
  emit mayTextChanged(may_text);
}

void ChatSession::OnRunStateChanged(const QConfRunState& /*previous*/,
                                    const QConfRunState& current) {
  // The state handed over is used, so the answer does not depend on whether the room shows it
  // already.
  Recheck(MayTextUnder(current));
}

void ChatSession::OnSelfAttendeeEnter(const QConfAttendee& /*own*/) {
  Recheck(may_text());
}

void ChatSession::OnAttendeesUpdated(
    const std::vector<QConfAttendee>& /*old_records*/,
    const std::vector<QConfAttendee>& new_records) {
  const std::string self = room_->OwnAccount();
  for (const QConfAttendee& attendee : new_records) {
    if (!self.empty() && attendee.Get().base().account() == self) {
      // One match is enough, since the recheck reads the room's present answers and not this
      // record.
      Recheck(may_text());
      return;
    }
  }
}

void ChatSession::OnPrivateTextMessage(const std::string& /*sender*/,
                                       const std::string& /*receiver*/,
                                       const QConfTextMessage& message) {
  emit messageReceived(message);
}

void ChatSession::OnTextMessage(const std::string& sender,
                                const QConfTextMessage& message) {
  // While the own account is unknown, an empty sender would equal it; the first test keeps such a
  // message from being dropped as an echo.
  if (!sender.empty() && sender == room_->OwnAccount())
    return;
  emit messageReceived(message);
}

}  // namespace conf
