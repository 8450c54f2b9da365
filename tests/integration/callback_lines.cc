#include "tests/integration/callback_lines.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/integration/error_fields.h"

namespace integration {

namespace {

nlohmann::json AccountsOf(const std::vector<conf::QConfAttendee>& attendees) {
  nlohmann::json accounts = nlohmann::json::array();
  for (const conf::QConfAttendee& attendee : attendees)
    accounts.push_back(attendee.Get().base().account());
  return accounts;
}

// A vote as the user interface shows it: its id, state and topic, and how
// many submits chose each option.
nlohmann::json VoteOf(const conf::ConfVote& vote) {
  std::vector<uint32_t> counts(static_cast<size_t>(vote.option_list_size()));
  for (const conf::ConfVote::Result& cast : vote.result_list()) {
    // Options count from 1.
    for (uint32_t choice : cast.choice_list()) {
      if (choice >= 1 && choice <= counts.size())
        ++counts[choice - 1];
    }
  }
  return {{"id", vote.vote_id()},
          {"state", vote.state()},
          {"topic", vote.topic()},
          {"counts", counts},
          {"submits", vote.result_list_size()}};
}

// The discussion groups with the accounts in each and those of them that
// have joined their group's room.
nlohmann::json GroupsOf(const conf::ConfGroup& group) {
  nlohmann::json groups = nlohmann::json::array();
  for (const conf::ConfGroup::Grouping& grouping : group.grouping_list()) {
    nlohmann::json accounts = nlohmann::json::array();
    nlohmann::json joined = nlohmann::json::array();
    for (const conf::ConfGroup::AttendeeInfo& info : grouping.attendee_list()) {
      accounts.push_back(info.account());
      if (info.joined())
        joined.push_back(info.account());
    }
    groups.push_back({{"id", grouping.group_id()},
                      {"name", grouping.name()},
                      {"accounts", std::move(accounts)},
                      {"joined", std::move(joined)}});
  }
  return groups;
}

// One printed call: the event's name and its arguments.
class Printer {
 public:
  explicit Printer(LineSink sink) : sink_(std::move(sink)) {}

  // The room the client sits in (the main venue's conference id or a
  // discussion group's), from its own record at each entry.
  void set_room(uint32_t room) { room_ = room; }
  uint32_t room() const { return room_; }

  void Print(const char* event, nlohmann::json fields) const {
    fields["event"] = event;
    // A failed result or a lost connection's error is named too.
    for (const char* code : {"result", "error"}) {
      const auto found = fields.find(code);
      if (found != fields.end() && found->is_number_integer())
        AddErrorFields(found->get<int32_t>(), &fields);
    }
    // Texts from the server may hold bytes that are not UTF-8; they are
    // replaced rather than ending the client.
    sink_(
        fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }

 private:
  LineSink sink_;
  std::atomic<uint32_t> room_{0};
};

// Answers pass the result, pushes the acting account.
// The sign-in's answers and pushes.
void AddSignInLines(const std::shared_ptr<Printer>& printer,
                    conf::BusinessCallbacks* callbacks) {
  callbacks->on_sign_in_period = [printer](int32_t result, bool start,
                                           base::Time) {
    printer->Print("sign_in_period", {{"result", result}, {"start", start}});
  };
  callbacks->on_sign_in_period_push = [printer](const std::string& account,
                                                bool start, base::Time) {
    printer->Print("sign_in_period_push",
                   {{"account", account}, {"start", start}});
  };
  callbacks->on_sign_in = [printer](int32_t result) {
    printer->Print("signed_in", {{"result", result}});
  };
  callbacks->on_signed_in = [printer](const std::string& account, base::Time) {
    printer->Print("signed_in_push", {{"account", account}});
  };
  callbacks->on_sign_in_records =
      [printer](int32_t result, const std::string& launcher,
                const std::vector<conf::SigninInfo>& records) {
        nlohmann::json accounts = nlohmann::json::array();
        for (const conf::SigninInfo& record : records)
          accounts.push_back(record.account());
        printer->Print("sign_in_records", {{"result", result},
                                           {"launcher", launcher},
                                           {"accounts", accounts}});
      };
}

void AddVoteAndGroupLines(const std::shared_ptr<Printer>& printer,
                          conf::BusinessCallbacks* callbacks) {
  callbacks->on_vote_created = [printer](int32_t result,
                                         const conf::ConfVote& vote) {
    printer->Print("vote_created",
                   {{"result", result}, {"vote", VoteOf(vote)}});
  };
  callbacks->on_vote_created_push = [printer](const std::string& account,
                                              const conf::ConfVote& vote) {
    printer->Print("vote_created_push",
                   {{"account", account}, {"vote", VoteOf(vote)}});
  };
  using IdAnswer = std::function<void(int32_t, uint64_t, base::Time)>;
  using IdPush = std::function<void(const std::string&, uint64_t, base::Time)>;
  const auto id_answer = [printer](const char* event) -> IdAnswer {
    return [printer, event](int32_t result, uint64_t id, base::Time) {
      printer->Print(event, {{"result", result}, {"id", id}});
    };
  };
  const auto id_push = [printer](const char* event) -> IdPush {
    return
        [printer, event](const std::string& account, uint64_t id, base::Time) {
          printer->Print(event, {{"account", account}, {"id", id}});
        };
  };
  callbacks->on_vote_started = id_answer("vote_started");
  callbacks->on_vote_started_push = id_push("vote_started_push");
  callbacks->on_vote_submitted = [printer](int32_t result, uint64_t id,
                                           base::Time,
                                           const std::vector<int32_t>&) {
    printer->Print("vote_submitted", {{"result", result}, {"id", id}});
  };
  callbacks->on_vote_submitted_push = id_push("vote_submitted_push");
  callbacks->on_vote_stopped = id_answer("vote_stopped");
  callbacks->on_vote_stopped_push = id_push("vote_stopped_push");
  callbacks->on_vote_published = [printer](int32_t result, uint64_t id) {
    printer->Print("vote_published", {{"result", result}, {"id", id}});
  };
  callbacks->on_vote_published_push = [printer](const std::string& account,
                                                uint64_t id) {
    printer->Print("vote_published_push", {{"account", account}, {"id", id}});
  };
  callbacks->on_vote_modified = [printer](int32_t result,
                                          const conf::ConfVote& vote) {
    printer->Print("vote_modified",
                   {{"result", result}, {"vote", VoteOf(vote)}});
  };
  callbacks->on_vote_modified_push = [printer](const std::string& account,
                                               const conf::ConfVote& vote) {
    printer->Print("vote_modified_push",
                   {{"account", account}, {"vote", VoteOf(vote)}});
  };
  callbacks->on_vote_deleted = [printer](int32_t result, uint64_t id) {
    printer->Print("vote_deleted", {{"result", result}, {"id", id}});
  };
  callbacks->on_vote_deleted_push = [printer](const std::string& account,
                                              uint64_t id) {
    printer->Print("vote_deleted_push", {{"account", account}, {"id", id}});
  };
  callbacks->on_vote_list = [printer](
                                int32_t result, uint64_t,
                                const std::vector<conf::ConfVote>& votes) {
    nlohmann::json list = nlohmann::json::array();
    for (const conf::ConfVote& vote : votes)
      list.push_back(VoteOf(vote));
    printer->Print("vote_list", {{"result", result}, {"votes", list}});
  };
  callbacks->on_group_started = [printer](int32_t result,
                                          const conf::ConfGroup& group) {
    printer->Print("group_started",
                   {{"result", result}, {"groups", GroupsOf(group)}});
  };
  callbacks->on_group_started_push = [printer](const std::string& account,
                                               const conf::ConfGroup& group) {
    printer->Print("group_started_push",
                   {{"account", account}, {"groups", GroupsOf(group)}});
  };
  callbacks->on_group_stopped = [printer](int32_t result) {
    printer->Print("group_stopped", {{"result", result}});
  };
  callbacks->on_group_stopped_push = [printer](const std::string& account) {
    printer->Print("group_stopped_push", {{"account", account}});
  };
  callbacks->on_group_query = [printer](int32_t result,
                                        const conf::ConfGroup& group) {
    printer->Print("group_query", {{"result", result},
                                   {"groups", GroupsOf(group)},
                                   {"room", printer->room()}});
  };
  callbacks->on_moved_to_group = [printer](const std::string& account,
                                           uint32_t group_id) {
    printer->Print(
        "moved_to_group",
        {{"account", account}, {"group", group_id}, {"room", printer->room()}});
  };
}

// The text of a message: its parts' contents, joined.
std::string TextOf(const conf::ConfTextMessage& message) {
  std::string text;
  for (const conf::ConfTextMessage::Message& part : message.message_list())
    text += part.content();
  return text;
}

// Every field of a message as it arrived, so that a test can compare
// records.
nlohmann::json RecordOf(const conf::ConfTextMessage& message) {
  nlohmann::json pieces = nlohmann::json::array();
  for (const conf::ConfTextMessage::Message& part : message.message_list())
    pieces.push_back({{"type", part.type()}, {"content", part.content()}});
  return {{"version", message.version()},
          {"sender", message.sender()},
          {"sender_nickname", message.sender_nickname()},
          {"receiver", message.receiver()},
          {"receiver_nickname", message.receiver_nickname()},
          {"send_time", message.send_time()},
          {"private_chat", message.private_chat()},
          {"font_facename", message.font_facename()},
          {"font_weight", message.font_weight()},
          {"font_bold", message.font_bold()},
          {"font_italic", message.font_italic()},
          {"font_underline", message.font_underline()},
          {"font_strikeout", message.font_strikeout()},
          {"font_color", message.font_color()},
          {"pieces", std::move(pieces)}};
}

// Texts and relayed payloads name their sender, and texts give their whole
// record; a relay line carries the payload's size and its first
// kMaxRelayHexBytes bytes as hex ("truncated" when there were more).
// Enough for a settings snapshot of a client with many devices.
constexpr size_t kMaxRelayHexBytes = 64 * 1024;

void AddTextAndRelayLines(const std::shared_ptr<Printer>& printer,
                          conf::BusinessCallbacks* callbacks) {
  callbacks->on_text_to_all = [printer](const std::string& sender,
                                        const conf::ConfTextMessage& message) {
    printer->Print("text_message", {{"sender", sender},
                                    {"text", TextOf(message)},
                                    {"private", false},
                                    {"record", RecordOf(message)}});
  };
  callbacks->on_private_text = [printer](const std::string& sender,
                                         const std::string& receiver,
                                         const conf::ConfTextMessage& message) {
    printer->Print("text_message", {{"sender", sender},
                                    {"receiver", receiver},
                                    {"text", TextOf(message)},
                                    {"private", true},
                                    {"record", RecordOf(message)}});
  };
  // A microphone or loudspeaker muted or opened by an administrator (or by
  // its owner); the account is the one muted.
  callbacks->on_mute = [printer](const std::string& by,
                                 const std::string& account, bool microphone,
                                 bool mute, uint32_t, uint32_t) {
    printer->Print("muted", {{"by", by},
                             {"account", account},
                             {"microphone", microphone},
                             {"mute", mute}});
  };
  callbacks->on_relay_to_all = [printer](const std::string& sender,
                                         const uint8_t*, size_t size) {
    printer->Print("relay_data", {{"sender", sender}, {"size", size}});
  };
  callbacks->on_relay_to_one = [printer](const std::string& sender,
                                         const std::string& receiver,
                                         const uint8_t* data, size_t size) {
    const size_t shown = std::min(size, kMaxRelayHexBytes);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(shown * 2);
    for (size_t i = 0; i < shown; ++i) {
      hex.push_back(kDigits[data[i] >> 4]);
      hex.push_back(kDigits[data[i] & 0xF]);
    }
    printer->Print("relay_data", {{"sender", sender},
                                  {"receiver", receiver},
                                  {"size", size},
                                  {"hex", hex},
                                  {"truncated", size > shown}});
  };
}

// The room as a whole: its attributes (the lock among them), the waiting
// room, room operations and the room's end.
void AddRoomLines(const std::shared_ptr<Printer>& printer,
                  conf::BusinessCallbacks* callbacks) {
  callbacks->on_set_room_attribute_answer =
      [printer](int32_t result, int32_t kind, int32_t value) {
        printer->Print("room_attribute",
                       {{"result", result}, {"kind", kind}, {"value", value}});
      };
  callbacks->on_set_room_attribute = [printer](const std::string& account,
                                               int32_t kind, int32_t value) {
    printer->Print("room_attribute_push",
                   {{"account", account}, {"kind", kind}, {"value", value}});
  };
  callbacks->on_waiting_room_list =
      [printer](int32_t result,
                const std::vector<conf::ConfWaitEntryAttendee>& waiting) {
        nlohmann::json accounts = nlohmann::json::array();
        for (const conf::ConfWaitEntryAttendee& entry : waiting)
          accounts.push_back(entry.account());
        printer->Print("waiting_room",
                       {{"result", result}, {"accounts", accounts}});
      };
  callbacks->on_waiting_room_text = [printer](const std::string& text) {
    printer->Print("waiting_room_text", {{"text", text}});
  };
  callbacks->on_room_operation_answer =
      [printer](int32_t result, const std::string& account, int32_t operation) {
        printer->Print("room_operation", {{"result", result},
                                          {"account", account},
                                          {"operation", operation}});
      };
  callbacks->on_room_operation = [printer](const std::string& by,
                                           const std::string& account,
                                           int32_t operation) {
    printer->Print(
        "room_operation_push",
        {{"by", by}, {"account", account}, {"operation", operation}});
  };
  callbacks->on_conference_deleted = [printer](uint32_t conference_id) {
    printer->Print("conference_deleted", {{"conference_id", conference_id}});
  };
}

}  // namespace

conf::BusinessCallbacks PrintingCallbacks(LineSink sink) {
  const auto printer = std::make_shared<Printer>(std::move(sink));
  conf::BusinessCallbacks callbacks;
  callbacks.on_connection_lost = [printer](int32_t error) {
    printer->Print("connection_lost", {{"error", error}});
  };
  callbacks.on_entry_result = [printer](int32_t result) {
    printer->Print("entry_result", {{"result", result}});
  };
  callbacks.on_exit_result = [printer](int32_t result) {
    printer->Print("exit_result", {{"result", result}});
  };
  callbacks.on_attribute_changed = [printer](const conf::QConfAttribute&,
                                             const conf::QConfAttribute& now) {
    printer->Print("attribute_changed", {{"name", now.Get().name()}});
  };
  callbacks.on_run_state_changed = [printer](const conf::QConfRunState&,
                                             const conf::QConfRunState& now) {
    printer->Print("run_state_changed",
                   {{"attendee_count", now.Get().attendee_count()},
                    {"mode_flags", now.Get().mode_flags()}});
  };
  callbacks.on_sync_state_changed = [printer](const conf::QConfSyncState&,
                                              const conf::QConfSyncState& now) {
    printer->Print("sync_state_changed", {{"syncer", now.Get().syncer()}});
  };
  callbacks.on_own_attendee = [printer](const conf::QConfAttendee& own) {
    printer->set_room(own.Get().base().conf_id());
    printer->Print("own_attendee", {{"account", own.Get().base().account()},
                                    {"flags", own.Get().flags()},
                                    {"role", own.Get().role()},
                                    {"room", own.Get().base().conf_id()}});
  };
  callbacks.on_attendees_added =
      [printer](const std::vector<conf::QConfAttendee>& added) {
        printer->Print("attendees_added", {{"accounts", AccountsOf(added)}});
      };
  callbacks.on_attendees_removed =
      [printer](const std::vector<std::string>& accounts) {
        printer->Print("attendees_removed", {{"accounts", accounts}});
      };
  callbacks.on_attendees_changed = [printer](
                                       const std::vector<conf::QConfAttendee>&,
                                       const std::vector<conf::QConfAttendee>&
                                           received) {
    printer->Print("attendees_changed", {{"accounts", AccountsOf(received)}});
  };
  callbacks.on_votes = [printer](const std::vector<conf::ConfVote>& votes) {
    printer->Print("votes", {{"count", votes.size()}});
  };
  callbacks.on_group = [printer](const conf::ConfGroup& group) {
    printer->Print("group", {{"groups", group.grouping_list_size()}});
  };
  callbacks.on_apply_speak = [printer](int32_t result, const std::string&,
                                       uint32_t, uint32_t, bool apply) {
    printer->Print("apply_speak", {{"result", result}, {"apply", apply}});
  };
  callbacks.on_control_speak = [printer](int32_t result, const std::string&,
                                         uint32_t, uint32_t, bool) {
    printer->Print("control_speak", {{"result", result}});
  };
  callbacks.on_speak_changed = [printer](const std::string& account, uint32_t,
                                         uint32_t flags, bool) {
    printer->Print("speak_changed", {{"account", account}, {"flags", flags}});
  };
  AddVoteAndGroupLines(printer, &callbacks);
  AddSignInLines(printer, &callbacks);
  AddTextAndRelayLines(printer, &callbacks);
  AddRoomLines(printer, &callbacks);
  return callbacks;
}

}  // namespace integration
