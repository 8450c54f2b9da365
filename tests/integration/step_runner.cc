/*
 * Takes one line of JSON at a time, runs the operation it names against the engine interfaces and
 * prints one JSON line to the sink as the answer. Run() checks the line, FindOp() looks the name
 * up in the table here and then in those of the other step files, and the function found reads its
 * arguments from the step object itself. Bad arguments surface as exceptions, which Run() turns
 * into error lines, so an operation needs no error handling of its own. The setters hand optional
 * interfaces to the shared MediaState and WhiteboardState, and belong before the steps that use
 * them.
 */
#include "tests/integration/step_runner.h"

#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/common/pb/conf_subtitle.pb.h"
#include "tests/integration/error_fields.h"
#include "tests/integration/step_ops.h"
#include "tests/integration/whiteboard_state.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace integration {

namespace {

using nlohmann::json;

// Covers the full unsigned 64-bit range: 18446744073709551615 is accepted, while -1 and 1.0 throw
// StepError instead of being converted.
uint64_t Id(const json& args, const char* name) {
  return WholeNumber<uint64_t>(args.at(name), name);
}

std::vector<uint8_t> Bytes(const json& args, const char* name) {
  const std::string text = Text(args, name);
  return std::vector<uint8_t>(text.begin(), text.end());
}

// A relay payload: `hex` (two digits a byte, any bytes) when given, else
// the text of `data`.
std::vector<uint8_t> RelayPayload(const json& args) {
  // The presence of "hex" decides, not its content: an empty "hex" gives an empty payload and
  // "data" is not looked at.
  if (!args.contains("hex"))
    return Bytes(args, "data");
  const std::string hex = Text(args, "hex");
  // The loop below reads digits in pairs, so an odd length has to be refused first or hex[i + 1]
  // would step past the last digit.
  if (hex.size() % 2 != 0)
    throw StepError("hex has an odd number of digits");
  // Returns 0 to 15 for a digit of either case. Throwing from here abandons the whole payload, so
  // no partly decoded bytes are sent.
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9')
      return c - '0';
    if (c >= 'a' && c <= 'f')
      return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
      return c - 'A' + 10;
    throw StepError("hex holds a character that is no hex digit");
  };
  std::vector<uint8_t> bytes;
  bytes.reserve(hex.size() / 2);
  // The high digit comes first: "0aFF" gives 0 * 16 + 10 = 10 and then 15 * 16 + 15 = 255, the
  // largest value a pair can make, so the cast loses nothing.
  for (size_t i = 0; i < hex.size(); i += 2)
    bytes.push_back(
        static_cast<uint8_t>(digit(hex[i]) * 16 + digit(hex[i + 1])));
  return bytes;
}

// The JSON form of one attendee, shared by the own entry and the "attendees" list of the state
// step, so both have the same fields.
json AttendeeOf(const conf::QConfAttendee& attendee) {
  json cameras = json::array();
  // Just the device ids are kept; an attendee without cameras gets an empty array rather than a
  // missing field.
  for (const auto& device : attendee.Get().video_devices())
    cameras.push_back(device.device_id());
  return {{"account", attendee.Get().base().account()},
          {"video_devices", std::move(cameras)},
          {"flags", attendee.Get().flags()},
          {"role", attendee.Get().role()},
          {"video_closed", attendee.Get().video_closed()},
          {"main_video_device", attendee.Get().main_video_device()}};
}

// An entry while the client sits in a room, or is still entering one, is a
// switch between rooms, as the program makes it between the main venue and
// a discussion group: the room is left without waiting for the server's
// answer, and the other one entered at once. The engine takes no entry
// while a leave waits for its answer, so after "exit" (waiting) the next
// "enter" comes after "exit_result".
StepAnswer Enter(const StepContext& c, const json& args) {
  // The required fields are read with Text() and Number(), which throw when one is missing. This
  // happens before the room is left below, so a step with bad arguments leaves the client where it
  // was.
  conf::EntryConfInfo info;
  info.server_addresses = Text(args, "servers");
  info.conference_id = Number(args, "conference_id");
  info.account = Text(args, "account");
  // Without a "nickname" the account doubles as the name shown; token and password fall back to
  // empty strings.
  info.nickname = args.value("nickname", info.account);
  info.token = args.value("token", std::string());
  info.password = args.value("password", std::string());
  info.use_tcp = args.contains("use_tcp") ? Number(args, "use_tcp") : 0;
  // The state is read once, before ExitConference() can change it, because the answer's "switched"
  // and "leaving" fields describe the situation the step met.
  const int32_t state = c.base->GetBusinessState();
  const bool switching =
      state == conf::kEntryEntered || state == conf::kEntryEntering;
  // The exit must come before the entry. Its result is not reported; the step's result is that of
  // EntryConference().
  if (switching)
    c.business->ExitConference(0);
  StepAnswer answer = Result(c.business->EntryConference(info));
  // The two fields exclude each other. "leaving" tells the reader that an earlier exit was still
  // waiting for its answer when this entry was tried, which explains a refusal.
  if (switching)
    answer.fields["switched"] = true;
  else if (state == conf::kEntryLeaving)
    answer.fields["leaving"] = true;
  return answer;
}

// Base lists no attendees, so the step names the accounts it asks about;
// those the store does not hold are left out of "attendees".
StepAnswer State(const StepContext& c, const json& args) {
  StepAnswer answer;
  answer.fields["business_state"] = c.base->GetBusinessState();
  answer.fields["own"] = AttendeeOf(c.base->GetOwnAttendee());
  answer.fields["attendee_count"] = c.base->GetAttendeeCount();
  answer.fields["speech_allowed"] = c.base->IsSpeechAllowed();
  json attendees = json::array();
  // value() returns an empty array when the step names no accounts, so the loop is skipped and
  // "attendees" is still present, as []. An account that is not a string throws, and the whole
  // step is answered as an error.
  for (const json& account : args.value("accounts", json::array())) {
    const std::optional<conf::QConfAttendee> attendee =
        c.base->FindAttendee(account.get<std::string>());
    // The output can be shorter than the list asked for, so a reader has to match entries by
    // "account" and not by position.
    if (attendee)
      attendees.push_back(AttendeeOf(*attendee));
  }
  answer.fields["attendees"] = std::move(attendees);
  answer.fields["sync"] = SyncStateJson(c.base->GetConfSyncState());
  const conf::QConfRunState run_state = c.base->GetConfRunState();
  conf::ConfSubtitle subtitle;
  // Emptiness is tested first because protobuf can parse zero bytes into a message of default
  // values, which would show up as a subtitle nobody set. Bytes that do not parse leave the field
  // out as well.
  if (!run_state->subtitles().empty() &&
      subtitle.ParseFromString(run_state->subtitles())) {
    answer.fields["subtitle"] = {
        {"state", subtitle.state()},
        {"text", subtitle.subtitle_text()},
        {"style", subtitle.style()},
        {"operator", run_state->fullscreen_subtitles_oper()}};
  }
  return answer;
}

// A message as a client's chat makes it: the sender and its name, the
// receiver, and one text piece (type 1), or the "pieces" given
// ([{type, content}]); "sender_nickname" replaces the own name.
conf::QConfTextMessage TextMessage(const StepContext& c,
                                   const std::string& receiver,
                                   const json& args) {
  conf::QConfTextMessage message;
  conf::ConfTextMessage* record = message.Mutable();
  // Held in a local for the whole function, since `account` is a reference taken through it.
  const conf::QConfAttendee own = c.base->GetOwnAttendee();
  const std::string& account = own.Get().base().account();
  record->set_sender(account);
  // The order of preference is the step's "sender_nickname", then the own name, then the account.
  // An own attendee "u1" without a name therefore signs as "u1".
  record->set_sender_nickname(
      args.value("sender_nickname",
                 own.Get().name().empty() ? account : own.Get().name()));
  record->set_receiver(receiver);
  // Starts as the account and is replaced if the store knows a name for it. A receiver who is not
  // in the store is no error here: the message is built with the account as the name.
  std::string receiver_name = receiver;
  if (!receiver.empty()) {
    const std::optional<conf::QConfAttendee> found =
        c.base->FindAttendee(receiver);
    if (found && !found->Get().name().empty())
      receiver_name = found->Get().name();
  }
  record->set_receiver_nickname(args.value("receiver_nickname", receiver_name));
  // Derived from the receiver alone: text_all passes an empty string and gets a public message
  // without a lookup, text_private passes an account and gets a private one.
  record->set_private_chat(!receiver.empty());
  // "pieces" takes the place of "text", which is then not read. A piece must have a "type" but may
  // lack "content"; an empty list makes a message without pieces. With neither key, Text() throws.
  if (args.contains("pieces")) {
    for (const json& piece : args.at("pieces")) {
      conf::ConfTextMessage::Message* added = record->add_message_list();
      added->set_type(WholeNumber<uint32_t>(piece.at("type"), "type"));
      added->set_content(piece.value("content", std::string()));
    }
  } else {
    conf::ConfTextMessage::Message* added = record->add_message_list();
    added->set_type(1);
    added->set_content(Text(args, "text"));
  }
  return message;
}

// Builds the vote for both create_vote and modify_vote. Only "id" is required; a field left out is
// filled with the default below, so a modify step does not mean "unchanged" by omitting one.
conf::QConfVote Vote(const json& args) {
  conf::QConfVote vote;
  vote.Mutable()->set_vote_id(Id(args, "id"));
  vote.Mutable()->set_topic(args.value("topic", std::string()));
  vote.Mutable()->set_description(args.value("description", std::string()));
  // Options keep the order of the step, and duplicates are not removed.
  for (const json& option : args.value("options", json::array()))
    vote.Mutable()->add_option_list(option.get<std::string>());
  // Votes of more options than a step line holds: "generated_options"
  // {"count": n, "length": l} appends n texts of l characters, U+00F6
  // ending in the option's number.
  if (args.contains("generated_options")) {
    const json& generated = args.at("generated_options");
    const uint32_t count =
        WholeNumber<uint32_t>(generated.at("count"), "count");
    const uint32_t length =
        WholeNumber<uint32_t>(generated.at("length"), "length");
    // Checked before the loop, so that a mistyped count or length is answered as an error instead
    // of filling memory. Exactly 1000000 options of 1000 characters still pass.
    if (count > 1000000 || length > 1000)
      throw StepError("generated_options beyond 1000000 of 1000 characters");
    // Numbering starts at 1 whatever the number of options listed by hand, since the generated
    // ones are appended after those.
    for (uint32_t i = 1; i <= count; ++i) {
      const std::string number = std::to_string(i);
      std::string text;
      // Pads to `length` characters, not bytes: for length 5 and option 12 the loop adds three
      // two-byte characters, giving 5 characters in 8 bytes. A number as long as `length` or
      // longer gets no padding and is not cut, so option 100 at length 2 stays "100".
      for (size_t c = number.size(); c < length; ++c)
        text += "\xc3\xb6";
      vote.Mutable()->add_option_list(text + number);
    }
  }
  // Single choice of one option unless told otherwise.
  vote.Mutable()->set_multiple(
      args.contains("multiple")
          ? WholeNumber<uint32_t>(args.at("multiple"), "multiple")
          : 0);
  // "multiple" and "max" are set independently and not checked against each other or the number of
  // options, so a step can send combinations a normal client would not.
  vote.Mutable()->set_max_choices(
      args.contains("max") ? WholeNumber<uint32_t>(args.at("max"), "max") : 1);
  // Given as a JSON boolean, unlike "multiple", which is a number; the message stores 1 or 0.
  vote.Mutable()->set_anonymous(args.value("anonymous", false) ? 1 : 0);
  return vote;
}

// Builds the whole plan for start_group. The three switches default to off, while "groups" must be
// present, though it may be an empty array.
conf::QConfGroup Groups(const json& args) {
  conf::QConfGroup group;
  conf::ConfGroup* options = group.Mutable();
  options->set_auto_assign(args.value("auto_move", false));
  options->set_allow_self_select(args.value("allow_select", false));
  options->set_allow_return(args.value("allow_return", false));
  // Set only when given, so that a plan without a time limit leaves the field unset rather than
  // sending a chosen number.
  if (args.contains("auto_end_minutes")) {
    options->set_auto_end_minutes(
        WholeNumber<uint32_t>(args.at("auto_end_minutes"), "auto_end_minutes"));
  }
  // A group needs an "id"; its name and accounts are optional, so an empty group can be made and
  // filled later with move_to_groups. An account listed in two groups is added to both, as nothing
  // here compares them.
  for (const json& entry : args.at("groups")) {
    conf::ConfGroup::Grouping* grouping = group.Mutable()->add_grouping_list();
    grouping->set_group_id(WholeNumber<uint32_t>(entry.at("id"), "id"));
    grouping->set_name(entry.value("name", std::string()));
    for (const json& account : entry.value("accounts", json::array()))
      grouping->add_attendee_list()->set_account(account.get<std::string>());
  }
  return group;
}

// The operations by name; a step that later issues add is one entry here.
const StepOp kStepOps[] = {
    {"enter", &Enter},
    {"exit",
     [](const StepContext& c, const json& args) {
       // Without "wait" the exit waits for the server's answer. A step that passes false leaves in
       // the way Enter() does when it switches rooms.
       return Result(c.business->ExitConference(args.value("wait", true)));
     }},
    {"state", &State},
    {"apply_speak",
     [](const StepContext& c, const json& args) {
       return Result(c.business->ApplySpeak(Flag(args, "apply")));
     }},
    {"authorize_speak",
     [](const StepContext& c, const json& args) {
       // Neither argument has a default. Without "account" or "grant" the reader throws before
       // AuthorizeSpeak() is called, so nothing is sent; the other authorize steps follow the same
       // pattern.
       return Result(c.business->AuthorizeSpeak(Text(args, "account"),
                                                Flag(args, "grant")));
     }},
    {"apply_data_operation",
     [](const StepContext& c, const json& args) {
       return Result(c.business->ApplyDataOperation(Flag(args, "apply")));
     }},
    {"authorize_data_operation",
     [](const StepContext& c, const json& args) {
       return Result(c.business->AuthorizeDataOperation(Text(args, "account"),
                                                        Flag(args, "grant")));
     }},
    {"apply_sync_right",
     [](const StepContext& c, const json& args) {
       return Result(c.business->ApplySyncRight(Flag(args, "apply")));
     }},
    {"authorize_sync_right",
     [](const StepContext& c, const json& args) {
       return Result(c.business->AuthorizeSyncRight(Text(args, "account"),
                                                    Flag(args, "grant")));
     }},
    {"apply_media_play",
     [](const StepContext& c, const json& args) {
       // contains() has to come before args["entry"]: on a const JSON object, operator[] with a
       // missing key is undefined behaviour, where at() would throw.
       return Result(c.business->ApplyMediaPlay(
           Text(args, "path"),
           args.contains("entry") ? WholeNumber<int32_t>(args["entry"], "entry")
                                  : 0));
     }},
    {"release_media_play",
     [](const StepContext& c, const json&) {
       // The argument object goes unnamed in steps that read none, but stays in the signature
       // because StepOp::run is one function pointer type for the whole table.
       return Result(c.business->ReleaseMediaPlay());
     }},
    {"apply_keynote_speaker",
     [](const StepContext& c, const json& args) {
       return Result(c.business->ApplyKeynoteSpeaker(Flag(args, "apply")));
     }},
    {"authorize_keynote_speaker",
     [](const StepContext& c, const json& args) {
       return Result(c.business->AuthorizeKeynoteSpeaker(Text(args, "account"),
                                                         Flag(args, "grant")));
     }},
    {"authorize_screen_share",
     [](const StepContext& c, const json& args) {
       return Result(c.business->AuthorizeScreenShare(Text(args, "account"),
                                                      Flag(args, "grant")));
     }},
    {"modify_nickname",
     [](const StepContext& c, const json& args) {
       return Result(c.business->ModifyNickname(Text(args, "nickname")));
     }},
    {"text_all",
     [](const StepContext& c, const json& args) {
       return Result(
           c.business->SendTextMessage(TextMessage(c, std::string(), args)));
     }},
    {"text_private",
     [](const StepContext& c, const json& args) {
       // Read once and used twice, so the account the message is sent to and the receiver written
       // inside it cannot differ.
       const std::string receiver = Text(args, "receiver");
       return Result(c.business->SendPrivateTextMessage(
           receiver, TextMessage(c, receiver, args)));
     }},
    {"set_room_attribute",
     [](const StepContext& c, const json& args) {
       return Result(c.business->SetRoomAttribute(Number(args, "kind"),
                                                  Number(args, "value")));
     }},
    {"room_operation",
     [](const StepContext& c, const json& args) {
       // An absent "account" is passed as an empty string, so operations on the room itself need
       // not name anyone.
       return Result(c.business->RoomOperation(
           args.value("account", std::string()), Number(args, "operation")));
     }},
    {"admit_waiting",
     [](const StepContext& c, const json& args) {
       return Result(c.business->AdmitWaitingAttendee(Text(args, "account"),
                                                      Flag(args, "admit")));
     }},
    {"waiting_room_text",
     [](const StepContext& c, const json& args) {
       // "repeat" times the text: a message longer than a step line.
       const std::string piece = Text(args, "text");
       // Zero is accepted and gives an empty text; leaving "repeat" out sends the text once.
       const uint32_t repeat =
           args.contains("repeat")
               ? WholeNumber<uint32_t>(args.at("repeat"), "repeat")
               : 1;
       // The limit is in bytes of UTF-8 and is tested before anything is reserved. A text of 1000
       // bytes repeated 70000 times makes 70000000, above 67108864, and is refused; 67000 times
       // makes 67000000 and passes.
       if (piece.size() * repeat > 64 * 1024 * 1024)
         throw StepError("waiting_room_text beyond 64 MiB");
       std::string text;
       text.reserve(piece.size() * repeat);
       for (uint32_t i = 0; i < repeat; ++i)
         text += piece;
       // As in room_operation, a missing receiver is passed on as an empty string.
       return Result(c.business->SendWaitingRoomText(
           args.value("receiver", std::string()), text));
     }},
    {"query_waiting_room",
     [](const StepContext& c, const json&) {
       return Result(c.business->QueryWaitingRoom());
     }},
    {"create_vote",
     [](const StepContext& c, const json& args) {
       return Result(c.business->CreateVote(Vote(args)));
     }},
    {"start_vote",
     [](const StepContext& c, const json& args) {
       return Result(c.business->StartVote(Id(args, "id")));
     }},
    {"submit_vote",
     [](const StepContext& c, const json& args) {
       std::vector<int32_t> choices;
       // The list is complete before SubmitVote() is called, so one bad choice refuses the whole
       // step. Negative numbers and duplicates pass, as does an empty list, which lets a step try
       // out ballots the room should answer with an error.
       for (const json& choice : args.at("choices"))
         choices.push_back(WholeNumber<int32_t>(choice, "choices"));
       return Result(c.business->SubmitVote(Id(args, "id"), choices));
     }},
    {"stop_vote",
     [](const StepContext& c, const json& args) {
       return Result(c.business->StopVote(Id(args, "id")));
     }},
    {"publish_vote_result",
     [](const StepContext& c, const json& args) {
       return Result(c.business->PublishVoteResult(Id(args, "id")));
     }},
    {"modify_vote",
     [](const StepContext& c, const json& args) {
       return Result(c.business->ModifyVote(Vote(args)));
     }},
    {"delete_vote",
     [](const StepContext& c, const json& args) {
       return Result(c.business->DeleteVote(Id(args, "id")));
     }},
    {"set_sign_in",
     [](const StepContext& c, const json& args) {
       return Result(c.business->SetSignIn(args.value("start", true) ? 1 : 0));
     }},
    {"sign_in", [](const StepContext& c,
                   const json&) { return Result(c.business->SignIn()); }},
    {"sign_in_records",
     [](const StepContext& c, const json&) {
       return Result(c.business->QuerySignInRecords());
     }},
    {"set_subtitles",
     [](const StepContext& c, const json& args) {
       conf::ConfSubtitle subtitle;
       // The type of the default decides the type value() reads, hence the u suffixes: 0xffffffffu
       // is 4294967295, which a signed 32-bit number cannot hold. "speed" alone is read as signed.
       subtitle.set_state(args.value("state", 1u));
       subtitle.set_subtitle_text(args.value("text", std::string()));
       subtitle.set_font_size(args.value("size", 0u));
       subtitle.set_style(args.value("style", 0u));
       subtitle.set_roll_speed(args.value("speed", 0));
       subtitle.set_text_color(args.value("text_color", 0xffffffffu));
       subtitle.set_background_color(
           args.value("background_color", 0x80000000u));
       // The subtitle travels as serialized bytes. The state step parses the room's subtitles with
       // the same message type, so what is set here can be compared there.
       return Result(c.business->SetSubtitles(subtitle.SerializeAsString()));
     }},
    {"vote_results",
     [](const StepContext& c, const json& args) {
       return Result(c.business->SendVoteCommand739(Id(args, "id")));
     }},
    {"start_group",
     [](const StepContext& c, const json& args) {
       return Result(c.business->StartGroupDiscussion(Groups(args)));
     }},
    {"stop_group",
     [](const StepContext& c, const json&) {
       return Result(c.business->StopGroupDiscussion());
     }},
    {"move_to_groups",
     [](const StepContext& c, const json& args) {
       std::vector<std::pair<std::string, uint32_t>> moves;
       // Pairs keep the order of the step, and an account named twice stays in the list twice. A
       // missing "account" or "group" throws before a move is requested.
       for (const json& move : args.at("moves")) {
         moves.emplace_back(move.at("account").get<std::string>(),
                            WholeNumber<uint32_t>(move.at("group"), "group"));
       }
       return Result(c.business->MoveAttendeesToGroups(moves));
     }},
    {"query_group",
     [](const StepContext& c, const json&) {
       return Result(c.business->QueryGroupDiscussion());
     }},
    {"broadcast_relay",
     [](const StepContext& c, const json& args) {
       // Takes text alone; "hex" is understood by send_relay, which reads its payload through
       // RelayPayload().
       return Result(c.business->BroadcastRelayData(Bytes(args, "data")));
     }},
    {"send_relay",
     [](const StepContext& c, const json& args) {
       return Result(c.business->SendRelayData(Text(args, "account"),
                                               RelayPayload(args)));
     }},
    {"latency_probe",
     [](const StepContext& c, const json& args) {
       // The probe is switched first and the latency read right after, without waiting for a new
       // measurement. "result" is therefore the latency at that moment and not a status of the
       // switch.
       c.base->EnableLatencyProbe(Flag(args, "enable"));
       return Result(c.base->GetLatency());
     }},
};

// The first match wins, so a name in the table here hides the same name in another step file.
// Returns null when the last lookup, FindMediaOp(), finds nothing either. The pointer refers to a
// static table and stays valid.
const StepOp* FindOp(std::string_view name) {
  for (const StepOp& op : kStepOps) {
    if (name == op.name)
      return &op;
  }
  if (const StepOp* op = FindSyncStateOp(name))
    return op;
  if (const StepOp* op = FindWhiteboardOp(name))
    return op;
  if (const StepOp* op = FindRecordOp(name))
    return op;
  if (const StepOp* op = FindPlaybackOp(name))
    return op;
  return FindMediaOp(name);
}

// The indent of -1 keeps the value on one line, which a reader of lines relies on; line breaks
// inside strings are escaped. Non-ASCII text stays as UTF-8, and invalid bytes become U+FFFD,
// where the default handler would throw, even out of the catch blocks of Run().
std::string Line(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Once the step's operation is known the error names it, so that a waiter
// for that step's answer takes the error as the answer.
std::string ErrorLine(const std::string& message,
                      const std::string& op = std::string()) {
  json line = {{"event", "error"}, {"message", message}};
  if (!op.empty())
    line["op"] = op;
  return Line(line);
}

}  // namespace

// For a program without media: video and voice are null in the StepContext, though MediaState
// itself exists.
StepRunner::StepRunner(conf::Base* base,
                       conf::Business* business,
                       LineSink sink)
    : StepRunner(base, business, nullptr, nullptr, std::move(sink)) {}

StepRunner::StepRunner(conf::Base* base,
                       conf::Business* business,
                       conf::Video* video,
                       conf::Voice* voice,
                       LineSink sink)
    : base_(base),
      business_(business),
      video_(video),
      voice_(voice),
      media_(std::make_unique<MediaState>(sink)),
      whiteboard_(std::make_unique<WhiteboardState>(sink)),
      sink_(std::move(sink)) {}

// The record interface holds a raw pointer to an observer owned by media_, so it is taken off
// before the members are destroyed. The interface given to SetRecord() must still be alive here.
StepRunner::~StepRunner() {
  if (media_->record && media_->record_lines)
    media_->record->RemoveObserver(media_->record_lines.get());
}

// The pointers are stored and not owned; either may be null.
void StepRunner::SetScreenShare(conf::SSProvider* provider,
                                conf::SSViewer* viewer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  media_->ss_provider = provider;
  media_->ss_viewer = viewer;
}

void StepRunner::SetFileShare(conf::FileShare* file_share) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  media_->file_share = file_share;
  // The callbacks work on the runner's MediaState, which the upload steps also use to note the
  // uploads that are to start. Null just clears the pointer.
  if (file_share)
    file_share->SetCallbacks(PrintingFileShareCallbacks(media_.get()));
}

void StepRunner::SetRecord(conf::Record* record) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  media_->record = record;
  if (!record)
    return;
  // The observer is stored first because AddObserver() receives a bare pointer; the shared pointer
  // in media_ keeps the object alive until the destructor has removed it.
  media_->record_lines = PrintingRecordObserver(media_->sink);
  record->AddObserver(media_->record_lines.get());
}

void StepRunner::SetPlayback(conf::Playback* playback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  media_->playback = playback;
  // Set at once rather than at the first playback step, so that early reports are printed too.
  if (playback)
    playback->SetCallbacks(PrintingPlaybackCallbacks(media_.get()));
}

void StepRunner::SetMediaPlayer(conf::MediaPlayer* player) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  media_->media_player = player;
}

void StepRunner::SetIPStream(conf::IPStream* ip_stream) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  media_->ip_stream = ip_stream;
}

void StepRunner::SetIPCamera(conf::IPCamera* ip_camera, conf::Ptz* ptz) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  media_->ip_camera = ip_camera;
  media_->ptz = ptz;
}

void StepRunner::SetWhiteboard(conf::Whiteboard* whiteboard,
                               conf::WhiteboardModuleImpl* module) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Both pointers must be in place before Engine() is called below on the same state.
  whiteboard_->whiteboard = whiteboard;
  whiteboard_->module = module;
  // The engine's events are printed from now on.
  whiteboard_->Engine();
}

void StepRunner::SetVoiceReceiveSource(VoiceReceiveSource source,
                                       VoiceSentSource sent) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Either source may be empty; the voice steps find them through the MediaState in their context.
  media_->voice_receive = std::move(source);
  media_->voice_sent = std::move(sent);
}

// Returns whether to go on reading: false for "quit" and true otherwise, so a faulty step costs
// one error line and does not end the run. These checks run from cheap to specific, and each
// failing one prints its line and returns.
bool StepRunner::Run(const std::string& line) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Tested before parsing, so an oversized line is not parsed at all. A line of exactly
  // kMaxStepLine bytes is accepted.
  if (line.size() > kMaxStepLine) {
    sink_(ErrorLine("step longer than " + std::to_string(kMaxStepLine) +
                    " bytes"));
    return true;
  }
  // Parsing never throws; a bad line gives a discarded value.
  const json step = json::parse(line, nullptr, false);
  // Valid JSON is not enough: [1] or "enter" parses but has no fields to look up.
  if (step.is_discarded() || !step.is_object()) {
    sink_(ErrorLine("a step is one JSON object"));
    return true;
  }
  const auto op_field = step.find("op");
  if (op_field == step.end() || !op_field->is_string()) {
    sink_(ErrorLine("a step names its operation in \"op\""));
    return true;
  }
  const std::string name = op_field->get<std::string>();
  // Handled before the lookup, so "quit" is in no table here and an operation of that name could
  // not be reached. Its answer is printed before returning, so a waiter sees it.
  if (name == "quit") {
    sink_(Line({{"event", "step"}, {"op", name}, {"result", 0}}));
    return false;
  }
  const StepOp* op = FindOp(name);
  if (!op) {
    sink_(ErrorLine("unknown operation " + name, name));
    return true;
  }
  StepAnswer answer;
  try {
    // The whole step object is passed as the arguments, so they sit beside "op", as in {"op":
    // "apply_speak", "apply": true}, and no operation can have an argument called "op".
    answer = op->run(StepContext{base_, business_, video_, voice_, media_.get(),
                                 whiteboard_.get()},
                     step);
  } catch (const json::exception& e) {
    // A missing key or wrong type found by the JSON library ends up here, while values out of
    // range come as StepError below; both name the operation in the error line.
    sink_(ErrorLine(name + ": bad or missing argument: " + e.what(), name));
    return true;
  } catch (const StepError& e) {
    sink_(ErrorLine(name + ": bad argument: " + e.what(), name));
    return true;
  }
  // The operation's own fields go in first and the common ones are written over them, so "event",
  // "op" and "result" keep their meaning even if an operation used one of those names.
  json reply = std::move(answer.fields);
  reply["event"] = "step";
  reply["op"] = name;
  reply["result"] = answer.result;
  AddErrorFields(answer.result, &reply);
  sink_(Line(reply));
  return true;
}

}  // namespace integration
