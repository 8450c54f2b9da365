// The wire form of the conference messages: known byte vectors, round trips,
// the handling of unknown fields and bad UTF-8, merging, and protoc as an
// independent decoder of the bytes we write.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "meeting/conference/common/pb/conf_access_server_run_state.pb.h"
#include "meeting/conference/common/pb/conf_attendee.pb.h"
#include "meeting/conference/common/pb/conf_attribute.pb.h"
#include "meeting/conference/common/pb/conf_flow_statistics.pb.h"
#include "meeting/conference/common/pb/conf_group.pb.h"
#include "meeting/conference/common/pb/conf_remote_monitor.pb.h"
#include "meeting/conference/common/pb/conf_run_state.pb.h"
#include "meeting/conference/common/pb/conf_screen_sharer.pb.h"
#include "meeting/conference/common/pb/conf_server_attribute.pb.h"
#include "meeting/conference/common/pb/conf_server_state.pb.h"
#include "meeting/conference/common/pb/conf_startup_options.pb.h"
#include "meeting/conference/common/pb/conf_subtitle.pb.h"
#include "meeting/conference/common/pb/conf_sync_state.pb.h"
#include "meeting/conference/common/pb/conf_text_message.pb.h"
#include "meeting/conference/common/pb/conf_video_shower.pb.h"
#include "meeting/conference/common/pb/conf_voice_speaker.pb.h"
#include "meeting/conference/common/pb/conf_vote.pb.h"
#include "meeting/conference/common/pb/conf_wait_entry_attendee.pb.h"
#include "meeting/conference/common/pb/file_download_state.pb.h"
#include "meeting/conference/common/pb/file_store.pb.h"
#include "meeting/conference/common/pb/group_id.h"
#include "meeting/conference/common/pb/module_type.h"
#include "meeting/conference/common/pb/signin_info.pb.h"
#include "meeting/conference/common/pb/stream_state.pb.h"

namespace conf {
namespace {

// Spells bytes the way the expected vectors do: two upper-case digits per byte, single spaces
// between. An empty string gives an empty result, which is what the rows without fields expect.
std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  // Reading as unsigned char keeps bytes from 80 up positive; a negative value would index outside
  // kDigits.
  for (unsigned char c : bytes) {
    // The separator goes in front of each byte but the first, so no trailing space can spoil a
    // comparison.
    if (!out.empty())
      out += ' ';
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// The inverse of Hex. Each byte must be written with two digits, because the loop takes characters
// in pairs; "08 05" becomes the two bytes 08 and 05.
std::string Bytes(const std::string& hex) {
  std::string out;
  // The bound guarantees that substr below finds two characters; a single character left at the
  // end is dropped.
  for (size_t i = 0; i + 1 < hex.size();) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    // stoi in base 16 yields 0 to 255 for two hex digits and throws when the pair does not start
    // with a number, so a mistyped vector ends the test instead of passing.
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    i += 2;
  }
  return out;
}

// Runs protoc --decode over |bytes| and answers its text output.
std::string ProtocDecode(const std::string& type,
                         const std::string& proto,
                         const std::string& bytes) {
  // The process id keeps test processes that run in parallel from sharing a file; within one
  // process the cases run one after another and reuse the name.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("conf_pb_wire_" + std::to_string(::getpid()) + ".bin");
  {
    // The enclosing block closes the stream, which flushes it, before protoc opens the file.
    // Without it protoc could read an empty or partial message.
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // The shell feeds the file to protoc's standard input. Sending standard error into the same pipe
  // puts protoc's complaints into the returned text, so a failed decode shows up in the comparison
  // with the expected text.
  const std::string command = std::string(BRV_PROTOC) + " --decode=conf." +
                              type + " -I" + BRV_CONF_PROTO_ROOT + " " +
                              BRV_CONF_PROTO_ROOT + "/" + BRV_CONF_PROTO_DIR +
                              "/" + proto + " < " + file.string() + " 2>&1";
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return "popen failed";
  char buf[512];
  size_t n;
  // Appending by count needs no terminator in buf; fread returns 0 at the end of the output, which
  // ends the loop.
  while ((n = fread(buf, 1, sizeof(buf), pipe)) > 0)
    text.append(buf, n);
  // pclose waits for the command to end, so the input file is removed only after protoc has
  // finished with it.
  pclose(pipe);
  std::filesystem::remove(file);
  return text;
}

// One row of the table. `type` leaves out the package "conf." and writes nested messages with a
// dot; it serves both the type-name check and protoc. `make` is a factory, so each test run gets a
// message of its own.
struct WireCase {
  const char* name;
  const char* type;
  const char* proto;
  std::function<std::unique_ptr<google::protobuf::MessageLite>()> make;
  const char* hex;
  // protoc's text form of the same bytes.
  const char* text;
};

// Keeps test names short in listings: a case prints as its name.
void PrintTo(const WireCase& c, std::ostream* os) {
  *os << c.name;
}

// Used twice: as a row of its own and, merged into a ConfVote, as a nested record, so the same
// ten-plus-five bytes appear in both vectors.
std::unique_ptr<google::protobuf::MessageLite> VoteResult() {
  auto result = std::make_unique<ConfVote_Result>();
  // The two choices share one tag: 0A, then the length 8, then two four-byte values. A repeated
  // number in packed form has a single length for the whole list.
  result->add_choice_list(1);
  result->add_choice_list(3);
  result->set_account("abc");
  return result;
}

// To read a vector, split each tag into field number times 8 plus wire type: 0D is field 1 as four
// bytes, 2A is field 5 with a length, 60 is field 12 as a varint. Four- and eight-byte values are
// little-endian. Fields come out in field-number order, whatever the order of the setters, and
// fields left at zero are absent.
const WireCase kCases[] = {
    {"EmptyIdentity", "ConfAttendeeBase", "conf_attendee_base.proto",
     [] { return std::make_unique<ConfAttendeeBase>(); }, "", ""},
    {"Identity", "ConfAttendeeBase", "conf_attendee_base.proto",
     [] {
       auto m = std::make_unique<ConfAttendeeBase>();
       // The number takes four bytes even for a value of 1; the string that follows carries its
       // length, 3, and then its characters.
       m->set_sequence(1);
       m->set_account("abc");
       return m;
     },
     "0D 01 00 00 00 2A 03 61 62 63", "sequence: 1\naccount: \"abc\"\n"},
    {"IdentityEntryTypeNone", "ConfAttendeeBase", "conf_attendee_base.proto",
     [] {
       auto m = std::make_unique<ConfAttendeeBase>();
       // All 32 bits set must survive as an unsigned value: four FF bytes, printed by protoc as
       // 4294967295 and not as -1.
       m->set_entry_type(0xFFFFFFFFu);
       return m;
     },
     "25 FF FF FF FF", "entry_type: 4294967295\n"},
    {"AttendeeNoMainVideo", "ConfAttendee", "conf_attendee.proto",
     [] {
       auto m = std::make_unique<ConfAttendee>();
       m->set_main_video_device(0xFFFFFFFFu);
       return m;
     },
     "25 FF FF FF FF", "main_video_device: 4294967295\n"},
    {"AttendeeEmptyBase", "ConfAttendee", "conf_attendee.proto",
     [] {
       auto m = std::make_unique<ConfAttendee>();
       // Calling the mutable accessor is enough to make the sub-record present. It is written with
       // length 0, which differs from leaving it out. Its tag takes two bytes because 17 * 8 + 2 =
       // 138 does not fit in the 7 bits of a one-byte varint.
       m->mutable_base();
       return m;
     },
     "8A 01 00", "base {\n}\n"},
    {"AttendeeDevice", "ConfAttendee", "conf_attendee.proto",
     [] {
       auto m = std::make_unique<ConfAttendee>();
       // Fields 16, 18 and 19 have two-byte tags. The device record has length 5: one tag byte and
       // four value bytes.
       m->add_control_remote_desktop_sharers("a");
       m->add_video_devices()->set_device_id(0xFFFFFFFFu);
       m->set_extensions("x");
       return m;
     },
     "82 01 01 61 92 01 05 0D FF FF FF FF 9A 01 01 78",
     "control_remote_desktop_sharers: \"a\"\nvideo_devices {\n  device_id: "
     "4294967295\n}\nextensions: \"x\"\n"},
    {"RunStateCount", "ConfRunState", "conf_run_state.proto",
     [] {
       auto m = std::make_unique<ConfRunState>();
       m->set_attendee_count(3);
       return m;
     },
     "1D 03 00 00 00", "attendee_count: 3\n"},
    {"RunStateStartTime", "ConfRunState", "conf_run_state.proto",
     [] {
       auto m = std::make_unique<ConfRunState>();
       // The start time is an eight-byte field (wire type 1), so a value of 1 is followed by seven
       // zero bytes.
       m->set_start_time(1);
       return m;
     },
     "31 01 00 00 00 00 00 00 00", "start_time: 1\n"},
    {"AttributeConfId", "ConfAttribute", "conf_attribute.proto",
     [] {
       auto m = std::make_unique<ConfAttribute>();
       m->set_conf_id(5);
       return m;
     },
     "1D 05 00 00 00", "conf_id: 5\n"},
    {"Subtitle", "ConfSubtitle", "conf_subtitle.proto",
     [] {
       auto m = std::make_unique<ConfSubtitle>();
       m->set_state(1);
       m->set_subtitle_text("Hi");
       return m;
     },
     "0D 01 00 00 00 12 02 48 69", "state: 1\nsubtitle_text: \"Hi\"\n"},
    {"SubtitleSlow", "ConfSubtitle", "conf_subtitle.proto",
     [] {
       auto m = std::make_unique<ConfSubtitle>();
       // This field is zig-zag coded, which keeps small negative numbers short: -1 is stored as 1.
       // The plain signed field in PositionNegativeX needs ten bytes for -8.
       m->set_roll_speed(-1);
       return m;
     },
     "60 01", "roll_speed: -1\n"},
    {"SubtitleFast", "ConfSubtitle", "conf_subtitle.proto",
     [] {
       auto m = std::make_unique<ConfSubtitle>();
       // The counterpart of SubtitleSlow: zig-zag maps 1 to 2, so the two rows together tell this
       // coding from a plain varint, which would write 01 here.
       m->set_roll_speed(1);
       return m;
     },
     "60 02", "roll_speed: 1\n"},
    {"VoteResult", "ConfVote.Result", "conf_vote.proto", VoteResult,
     "0A 08 01 00 00 00 03 00 00 00 12 03 61 62 63",
     "choice_list: 1\nchoice_list: 3\naccount: \"abc\"\n"},
    {"Vote", "ConfVote", "conf_vote.proto",
     [] {
       auto m = std::make_unique<ConfVote>();
       m->set_vote_id(1);
       m->set_state(1);
       m->add_option_list("a");
       m->add_option_list("b");
       // VoteResult returns the MessageLite base type, so the new list element is filled through
       // the type-checked merge instead of an assignment. Its 15 bytes give the length 0F after
       // the tag 7A.
       m->add_result_list()->CheckTypeAndMergeFrom(*VoteResult());
       return m;
     },
     "09 01 00 00 00 00 00 00 00 15 01 00 00 00 32 01 61 32 01 62 7A 0F 0A 08 "
     "01 00 00 00 03 00 00 00 12 03 61 62 63",
     "vote_id: 1\nstate: 1\noption_list: \"a\"\noption_list: \"b\"\n"
     "result_list {\n  choice_list: 1\n  choice_list: 3\n  account: \"abc\"\n}"
     "\n"},
    {"Signin", "SigninInfo", "signin_info.proto",
     [] {
       auto m = std::make_unique<SigninInfo>();
       m->set_account("abc");
       m->set_signin_time(1);
       return m;
     },
     "0A 03 61 62 63 19 01 00 00 00 00 00 00 00",
     "account: \"abc\"\nsignin_time: 1\n"},
    {"GroupMember", "ConfGroup.AttendeeInfo", "conf_group.proto",
     [] {
       auto m = std::make_unique<ConfGroup_AttendeeInfo>();
       m->set_account("abc");
       // A bool is a varint, so it takes one byte after its tag; 18 is field 3.
       m->set_joined(true);
       return m;
     },
     "0A 03 61 62 63 18 01", "account: \"abc\"\njoined: true\n"},
    {"Group", "ConfGroup", "conf_group.proto",
     [] {
       auto m = std::make_unique<ConfGroup>();
       m->set_allow_return(true);
       m->set_auto_end_minutes(30);
       ConfGroup_Grouping* g = m->add_grouping_list();
       // MakeGroupId(1000, 1) is 0x010003E8, decimal 16778216. Little-endian order writes it as E8
       // 03 00 01, with the group's number in the last byte.
       g->set_group_id(MakeGroupId(1000, 1));
       g->set_name("G1");
       // Lengths nest from the inside out: the attendee takes 7 bytes, and the grouping 5 for its
       // id, 4 for its name and 9 for the attendee, 18 in all, written as 12.
       ConfGroup_AttendeeInfo* a = g->add_attendee_list();
       a->set_account("abc");
       a->set_joined(true);
       return m;
     },
     "18 01 25 1E 00 00 00 42 12 0D E8 03 00 01 12 02 47 31 1A 07 0A 03 61 62 "
     "63 18 01",
     "allow_return: true\nauto_end_minutes: 30\ngrouping_list {\n  group_id: "
     "16778216\n  name: \"G1\"\n  attendee_list {\n    account: \"abc\"\n    "
     "joined: true\n  }\n}\n"},
    {"FileStore", "FileStore", "file_store.proto",
     [] {
       auto m = std::make_unique<FileStore>();
       m->set_upload_state(2);
       // An eight-byte field: 1024 is 0x400, hence 00 04 followed by six zero bytes.
       m->set_file_size(1024);
       m->set_sharer("abc");
       m->set_filename("abc");
       return m;
     },
     "0D 02 00 00 00 19 00 04 00 00 00 00 00 00 2A 03 61 62 63 32 03 61 62 63",
     "upload_state: 2\nfile_size: 1024\nsharer: \"abc\"\nfilename: \"abc\"\n"},
    {"FileReceiver", "FileDownloadState", "file_download_state.proto",
     [] {
       auto m = std::make_unique<FileDownloadState>();
       m->set_flag1(true);
       m->set_downloader("abc");
       return m;
     },
     "08 01 1A 03 61 62 63", "flag1: true\ndownloader: \"abc\"\n"},
    {"TextPiece", "ConfTextMessage.Message", "conf_text_message.proto",
     [] {
       auto m = std::make_unique<ConfTextMessage_Message>();
       m->set_type(1);
       m->set_content("abc");
       return m;
     },
     "0D 01 00 00 00 12 03 61 62 63", "type: 1\ncontent: \"abc\"\n"},
    {"TextMessage", "ConfTextMessage", "conf_text_message.proto",
     [] {
       auto m = std::make_unique<ConfTextMessage>();
       m->set_sender("abc");
       m->set_private_chat(true);
       m->set_font_weight(50);
       // The top byte of the colour ends up last on the wire, 00 00 00 FF, and the unsigned field
       // prints as 4278190080.
       m->set_font_color(0xFF000000u);
       ConfTextMessage_Message* text = m->add_message_list();
       text->set_type(1);
       text->set_content("abc");
       // The second element has no content. Each element of a repeated message gets its own tag 7A
       // and length, here 10 and 5, so the elements stay apart and in order.
       m->add_message_list()->set_type(3);
       return m;
     },
     "12 03 61 62 63 38 01 4D 32 00 00 00 75 00 00 00 FF 7A 0A 0D 01 00 00 00 "
     "12 03 61 62 63 7A 05 0D 03 00 00 00",
     "sender: \"abc\"\nprivate_chat: true\nfont_weight: 50\nfont_color: "
     "4278190080\nmessage_list {\n  type: 1\n  content: \"abc\"\n}\n"
     "message_list {\n  type: 3\n}\n"},
    {"WaitingAttendee", "ConfWaitEntryAttendee",
     "conf_wait_entry_attendee.proto",
     [] {
       auto m = std::make_unique<ConfWaitEntryAttendee>();
       m->set_value1(5);
       m->set_account("abc");
       return m;
     },
     "0D 05 00 00 00 12 03 61 62 63", "value1: 5\naccount: \"abc\"\n"},
    {"SyncState", "ConfSyncState", "conf_sync_state.proto",
     [] {
       auto m = std::make_unique<ConfSyncState>();
       m->set_syncing(true);
       m->set_syncer("abc");
       return m;
     },
     "08 01 12 03 61 62 63", "syncing: true\nsyncer: \"abc\"\n"},
    {"ScreenSize", "ConfSyncState.ScreenSize", "conf_sync_state.proto",
     [] {
       auto m = std::make_unique<ConfSyncState_ScreenSize>();
       // 1920 is 0x780 and 1080 is 0x438, written low byte first as 80 07 and 38 04.
       m->set_width(1920);
       m->set_height(1080);
       return m;
     },
     "15 80 07 00 00 1D 38 04 00 00", "width: 1920\nheight: 1080\n"},
    {"PositionNegativeX", "ConfSyncState.Position", "conf_sync_state.proto",
     [] {
       auto m = std::make_unique<ConfSyncState_Position>();
       // A plain signed varint is sign-extended to 64 bits, so -8 takes ten bytes. Changing the
       // field to zig-zag would shorten it to one byte and break the exchange with peers that use
       // the present form.
       m->set_x(-8);
       return m;
     },
     "28 F8 FF FF FF FF FF FF FF FF 01", "x: -8\n"},
    {"ModulePanelNoFrame", "ConfSyncState.ModulePanel", "conf_sync_state.proto",
     [] {
       auto m = std::make_unique<ConfSyncState_ModulePanel>();
       m->set_frame_index(0xFFFFFFFFu);
       return m;
     },
     "0D FF FF FF FF", "frame_index: 4294967295\n"},
    {"DataWhiteboardPanel", "ConfSyncState.Data", "conf_sync_state.proto",
     [] {
       auto m = std::make_unique<ConfSyncState_Data>();
       // As with an empty base in an attendee, the panel is present without content, and the
       // reader can tell that from a panel that was never set.
       m->mutable_whiteboard_panel();
       return m;
     },
     "1A 00", "whiteboard_panel {\n}\n"},
    {"MonitorNoTest", "ConfRemoteMonitor", "conf_remote_monitor.proto",
     [] {
       auto m = std::make_unique<ConfRemoteMonitor>();
       m->set_business_test_result(0xFFFFFFFFu);
       return m;
     },
     "0D FF FF FF FF", "business_test_result: 4294967295\n"},
    {"FpsAndRate", "ConfRemoteMonitor.FpsAndRate", "conf_remote_monitor.proto",
     [] {
       auto m = std::make_unique<ConfRemoteMonitor_FpsAndRate>();
       m->set_fps(25);
       // The product is 512, a power of two that a double holds exactly, so both the eight bytes
       // and protoc's text are stable.
       m->set_rate(65536.0 * 8 / 1024);
       return m;
     },
     "0D 19 00 00 00 11 00 00 00 00 00 00 80 40", "fps: 25\nrate: 512\n"},
    {"ChannelUdp", "ConfRemoteMonitor.ChannelStatus",
     "conf_remote_monitor.proto",
     [] {
       auto m = std::make_unique<ConfRemoteMonitor_ChannelStatus>();
       m->set_connected(true);
       m->set_connect_type("UDP");
       return m;
     },
     "08 01 12 03 55 44 50", "connected: true\nconnect_type: \"UDP\"\n"},
    {"MonitorLateFields", "ConfRemoteMonitor", "conf_remote_monitor.proto",
     [] {
       auto m = std::make_unique<ConfRemoteMonitor>();
       m->set_whiteboard_server_address("a");
       m->set_whiteboard_send_rate(1.0);
       // The empty record is field 26 and must still be written after the rate, which is field 19.
       // The rate of 1.0 ends in F0 3F because the double's sign and exponent bytes come last.
       m->mutable_screenshare_receive();
       return m;
     },
     "82 01 01 61 99 01 00 00 00 00 00 00 F0 3F D2 01 00",
     "whiteboard_server_address: \"a\"\nwhiteboard_send_rate: 1\n"
     "screenshare_receive {\n}\n"},
    {"FlowStatistics", "ConfFlowStatistics", "conf_flow_statistics.proto",
     [] {
       auto m = std::make_unique<ConfFlowStatistics>();
       m->set_file_share_received_bytes(1.0);
       return m;
     },
     "51 00 00 00 00 00 00 F0 3F", "file_share_received_bytes: 1\n"},
    {"VideoShower", "ConfVideoShower", "conf_video_shower.proto",
     [] {
       auto m = std::make_unique<ConfVideoShower>();
       m->set_stream_id(0xFFFFFFFFu);
       m->set_account("a");
       return m;
     },
     "0D FF FF FF FF 1A 01 61", "stream_id: 4294967295\naccount: \"a\"\n"},
    {"DataServerValues", "ConfDataServerRunState",
     "conf_data_server_run_state.proto",
     [] {
       auto m = std::make_unique<ConfDataServerRunState>();
       // Three values of four bytes each make the packed length 12, written as 0C.
       m->add_value_list(1);
       m->add_value_list(2);
       m->add_value_list(3);
       return m;
     },
     "1A 0C 01 00 00 00 02 00 00 00 03 00 00 00",
     "value_list: 1\nvalue_list: 2\nvalue_list: 3\n"},
    {"ServerState", "ConfServerState", "conf_server_state.proto",
     [] {
       auto m = std::make_unique<ConfServerState>();
       m->set_state(8);
       m->set_online_attendees(3);
       m->set_max_attendees(30);
       // The eight characters of the address, brackets and colon included, are stored as they
       // stand; the length byte is 08.
       m->set_address("[9000]:a");
       return m;
     },
     "0D 08 00 00 00 15 03 00 00 00 1D 1E 00 00 00 22 08 5B 39 30 30 30 5D "
     "3A 61",
     "state: 8\nonline_attendees: 3\nmax_attendees: 30\naddress: "
     "\"[9000]:a\"\n"},
    {"ServerAttribute", "ConfServerAttribute", "conf_server_attribute.proto",
     [] {
       auto m = std::make_unique<ConfServerAttribute>();
       m->set_type(1);
       m->set_id(7);
       m->set_name("v");
       m->set_expansion("e");
       return m;
     },
     "0D 01 00 00 00 15 07 00 00 00 1A 01 76 22 01 65",
     "type: 1\nid: 7\nname: \"v\"\nexpansion: \"e\"\n"},
    {"StreamHead", "StreamState", "stream_state.proto",
     [] {
       auto m = std::make_unique<StreamState>();
       // Four different bytes make the byte order visible: 0x01020304 is written as 04 03 02 01.
       m->set_conference_id(0x01020304u);
       m->set_stream_id(5);
       // Bit 25 lies in the highest byte, so the flag shows as 02 in the last of the four bytes.
       m->set_flags(1u << 25);
       m->set_send_time(1000);
       return m;
     },
     "0D 04 03 02 01 15 05 00 00 00 1D 00 00 00 02 25 E8 03 00 00",
     "conference_id: 16909060\nstream_id: 5\nflags: 33554432\n"
     "send_time: 1000\n"},
    {"ScreenSharerEmpty", "ConfScreenSharer", "conf_screen_sharer.proto",
     [] { return std::make_unique<ConfScreenSharer>(); }, "", ""},
    {"ScreenSharerNoStream", "ConfScreenSharer", "conf_screen_sharer.proto",
     [] {
       auto m = std::make_unique<ConfScreenSharer>();
       m->set_stream_id(0xFFFFFFFFu);
       m->set_account("ab");
       return m;
     },
     "0D FF FF FF FF 12 02 61 62", "stream_id: 4294967295\naccount: \"ab\"\n"},
    {"VoiceSpeaker", "ConfVoiceSpeaker", "conf_voice_speaker.proto",
     [] {
       auto m = std::make_unique<ConfVoiceSpeaker>();
       m->set_stream_id(2);
       m->set_account("ab");
       return m;
     },
     "0D 02 00 00 00 12 02 61 62", "stream_id: 2\naccount: \"ab\"\n"},
    {"StartupOptionsEmpty", "ConfStartupOptions", "conf_startup_options.proto",
     [] { return std::make_unique<ConfStartupOptions>(); }, "", ""},
    // One- and two-byte tags, a fixed32, the one zig-zag field, the last.
    {"StartupOptions", "ConfStartupOptions", "conf_startup_options.proto",
     [] {
       auto m = std::make_unique<ConfStartupOptions>();
       m->set_disable_whiteboard(true);
       // Set second but written last: its field number, 78, is the highest in this row, and its
       // tag is F0 04.
       m->set_disable_group_discussion(true);
       m->set_disable_screen_live(true);
       m->set_max_video_windows(64);
       // Zig-zag maps -20 to 2 * 20 - 1 = 39, the byte 27.
       m->set_video_bitrate_adjust_percent(-20);
       m->set_data_server_select_mode(2);
       return m;
     },
     "08 01 90 01 01 9D 02 40 00 00 00 C8 03 27 D5 03 02 00 00 00 F0 04 01",
     "disable_whiteboard: true\ndisable_screen_live: true\n"
     "max_video_windows: 64\nvideo_bitrate_adjust_percent: -20\n"
     "data_server_select_mode: 2\ndisable_group_discussion: true\n"},
    {"StartupOptionsLimits", "ConfStartupOptions", "conf_startup_options.proto",
     [] {
       auto m = std::make_unique<ConfStartupOptions>();
       m->set_disable_flow_statistics(true);
       m->set_video_send_rate_limit(512);
       m->set_video_recv_rate_limit(0xFFFFFFFFu);
       // The positive side of the same coding: 25 becomes 50, the byte 32.
       m->set_video_bitrate_adjust_percent(25);
       return m;
     },
     "C8 03 32 DD 03 00 02 00 00 E5 03 FF FF FF FF E8 04 01",
     "video_bitrate_adjust_percent: 25\nvideo_send_rate_limit: 512\n"
     "video_recv_rate_limit: 4294967295\ndisable_flow_statistics: true\n"},
    {"AccessServerRunState", "ConfAccessServerRunState",
     "conf_access_server_run_state.proto",
     [] {
       auto m = std::make_unique<ConfAccessServerRunState>();
       m->mutable_server_state()->set_state(8);
       m->mutable_server_attribute()->set_id(1);
       ConfDataServerRunState* server = m->add_data_servers();
       server->mutable_server_attribute()->set_type(1);
       server->mutable_server_attribute()->set_id(2);
       server->add_value_list(9);
       // An entry that was added but never filled is still written, as 1A 00, so the receiver sees
       // two data servers and not one.
       m->add_data_servers();
       return m;
     },
     "0A 05 0D 08 00 00 00 12 05 15 01 00 00 00 1A 12 12 0A 0D 01 00 00 00 "
     "15 02 00 00 00 1A 04 09 00 00 00 1A 00",
     "server_state {\n  state: 8\n}\nserver_attribute {\n  id: 1\n}\n"
     "data_servers {\n  server_attribute {\n    type: 1\n    id: 2\n  }\n"
     "  value_list: 9\n}\ndata_servers {\n}\n"},
};

// The fixture adds nothing to the base class; it exists to carry the row type to TEST_P and the
// instantiation.
class WireTest : public testing::TestWithParam<WireCase> {};

// Checks a row from three sides: against the fixed bytes, through our own parser, and through
// protoc. The round trip alone would pass if writer and parser shared a mistake; the fixed bytes
// and protoc would not.
TEST_P(WireTest, SerialisesParsesAndDecodesIndependently) {
  const WireCase& c = GetParam();
  std::unique_ptr<google::protobuf::MessageLite> message = c.make();
  const std::string bytes = message->SerializeAsString();
  // Compared as hex text, so a mismatch prints readable bytes.
  EXPECT_EQ(Hex(bytes), c.hex);
  EXPECT_EQ(message->GetTypeName(), std::string("conf.") + c.type);

  // Round trip: the parsed copy writes the same bytes.
  std::unique_ptr<google::protobuf::MessageLite> parsed(message->New());
  // New() supplies an empty message of the same concrete type. A failed parse ends the case here,
  // since comparing a half-read copy would say little.
  ASSERT_TRUE(parsed->ParseFromString(bytes));
  // MessageLite offers no field-by-field comparison, so equality is judged by the bytes that both
  // messages write.
  EXPECT_EQ(parsed->SerializeAsString(), bytes);

  // Expects exact text, including protoc's two-space indentation and its field order; an empty
  // message must give an empty string.
  EXPECT_EQ(ProtocDecode(c.type, c.proto, bytes), c.text);
}

INSTANTIATE_TEST_SUITE_P(Messages,
                         WireTest,
                         testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<WireCase>& info) {
                           // gtest accepts letters, digits and underscores in these names and
                           // needs them to be unique, so a new row must be named accordingly.
                           return std::string(info.param.name);
                         });

TEST(ConfMessageRules, WrongWireTypeIsSkipped) {
  ConfAttendeeBase identity;
  // Field 1 as a varint.
  ASSERT_TRUE(identity.ParseFromString(Bytes("08 05")));
  // 08 announces field 1 as a varint, while the field is declared as four bytes. The parser takes
  // it for an unknown field: the parse succeeds, the value 5 is not stored, and this message type
  // writes nothing back.
  EXPECT_EQ(identity.sequence(), 0u);
  EXPECT_EQ(identity.SerializeAsString(), "");
}

TEST(ConfMessageRules, RoomStateDropsUnknownFields) {
  ConfAttendeeBase identity;
  // 48 07 is a varint in field 9, which this message does not know. It is skipped without an
  // error, and the account after it is still read.
  ASSERT_TRUE(identity.ParseFromString(Bytes("48 07 2A 01 61")));
  EXPECT_EQ(identity.account(), "a");
  EXPECT_EQ(Hex(identity.SerializeAsString()), "2A 01 61");

  // Also inside nested messages.
  ConfSyncState state;
  ASSERT_TRUE(state.ParseFromString(Bytes("1A 04 1A 02 48 01")));
  // The innermost 48 01 is dropped and the lengths are computed anew: the inner record shrinks
  // from 2 bytes to 0 and the outer one from 4 to 2.
  EXPECT_EQ(Hex(state.SerializeAsString()), "1A 02 1A 00");
}

TEST(ConfMessageRules, EngineRecordsKeepUnknownFields) {
  StreamState head;
  ASSERT_TRUE(head.ParseFromString(Bytes("0D 01 00 00 00 48 07")));
  // The unknown 48 07 must survive the copy constructor as well as the parse, so a record passed
  // on by this program keeps fields that a newer sender added.
  StreamState copied(head);
  EXPECT_EQ(Hex(copied.SerializeAsString()), "0D 01 00 00 00 48 07");
}

TEST(ConfMessageRules, BadUtf8FailsTheParseButKeepsWhatWasRead) {
  ConfAttendeeBase identity;
  // FF can never occur in UTF-8, so the parse reports failure. The fields read so far stay in the
  // message, the bad string included, so a caller that sees false must not assume an empty
  // message.
  EXPECT_FALSE(identity.ParseFromString(Bytes("0D 02 00 00 00 2A 01 FF")));
  EXPECT_EQ(identity.sequence(), 2u);
  EXPECT_EQ(identity.account(), "\xFF");
  // Serialising still writes it.
  EXPECT_EQ(Hex(identity.SerializeAsString()), "0D 02 00 00 00 2A 01 FF");
}

TEST(ConfMessageRules, LaterSingularOccurrenceWins) {
  ConfAttendeeBase identity;
  ASSERT_TRUE(identity.ParseFromString(Bytes("2A 01 61 2A 01 62")));
  // A repeated singular string is no error; the second value replaces the first and is not
  // appended to it.
  EXPECT_EQ(identity.account(), "b");
}

TEST(ConfMessageRules, MergeNeverResetsAndCopyReplaces) {
  ConfAttendeeBase stored;
  stored.set_conf_id(7);
  ConfAttendeeBase received;
  received.set_account("a");
  // Merging copies the fields that are set in the source. The source's conf_id is 0, which counts
  // as not set, so the stored 7 remains; a merge therefore cannot bring a number back to 0.
  stored.MergeFrom(received);
  EXPECT_EQ(stored.conf_id(), 7u);
  EXPECT_EQ(stored.account(), "a");
  // CopyFrom clears the target first, so here the stored 7 is lost.
  stored.CopyFrom(received);
  EXPECT_EQ(stored.conf_id(), 0u);

  ConfAttendee attendee;
  attendee.set_flags(4);
  attendee.add_video_devices();
  ConfAttendee push;
  push.add_video_devices();
  // Lists are appended, not replaced: one device in each message makes two. Code that merges a
  // complete list into a stored one has to clear the stored list first.
  attendee.MergeFrom(push);
  EXPECT_EQ(attendee.flags(), 4u);
  EXPECT_EQ(attendee.video_devices_size(), 2);
}

TEST(ConfMessageRules, UnpackedChoicesAreAcceptedAndWrittenPacked) {
  ConfVote_Result result;
  // Each choice comes with its own tag 0D, the unpacked form. Both forms must be readable, while
  // writing uses the packed one with a single tag and length.
  ASSERT_TRUE(result.ParseFromString(Bytes("0D 01 00 00 00 0D 03 00 00 00")));
  ASSERT_EQ(result.choice_list_size(), 2);
  EXPECT_EQ(Hex(result.SerializeAsString()), "0A 08 01 00 00 00 03 00 00 00");
}

TEST(ConfMessageRules, PackedValuesOfBadLengthFail) {
  ConfDataServerRunState server;
  // The packed list claims 6 bytes, which is one four-byte value and half of another, so the whole
  // parse fails instead of dropping the remainder.
  EXPECT_FALSE(server.ParseFromString(Bytes("1A 06 01 00 00 00 02 00")));
}

TEST(ConfMessageRules, ServerRecordsRejectBadUtf8) {
  struct Case {
    const char* name;
    std::unique_ptr<google::protobuf::MessageLite> message;
    const char* hex;
  };
  // The samples are wrong in different ways: FF and FE never occur in UTF-8, 80 continues a
  // character that never began, and C3 opens a two-byte character that 28 does not complete.
  Case cases[] = {
      {"speaker", std::make_unique<ConfVoiceSpeaker>(), "12 01 FF"},
      {"sharer", std::make_unique<ConfScreenSharer>(), "12 02 C3 28"},
      {"state", std::make_unique<ConfServerState>(), "22 01 80"},
      {"attribute", std::make_unique<ConfServerAttribute>(), "1A 01 FE"},
      {"shower", std::make_unique<ConfVideoShower>(), "1A 01 FF"},
  };
  // Taken by reference because the unique_ptr makes a case impossible to copy; the name tells
  // which record type failed.
  for (Case& c : cases)
    EXPECT_FALSE(c.message->ParseFromString(Bytes(c.hex))) << c.name;
}

TEST(ConfMessageRules, ZeroTotalsAreNotWritten) {
  ConfFlowStatistics statistics;
  EXPECT_EQ(statistics.SerializeAsString(), "");
  // Negative zero has its sign bit set but compares equal to zero. Here it counts as zero and is
  // not written, so a test on the raw bits would break this expectation.
  statistics.set_video_sent_bytes(-0.0);
  statistics.set_voice_received_bytes(0.0);
  EXPECT_EQ(Hex(statistics.SerializeAsString()), "");
  // The size calculation has to skip the same fields as the writer, or an enclosing record would
  // announce a wrong length.
  EXPECT_EQ(statistics.ByteSizeLong(), 0u);
  statistics.set_video_sent_bytes(2.0);
  EXPECT_EQ(Hex(statistics.SerializeAsString()), "09 00 00 00 00 00 00 00 40");
}

TEST(ConfMessageRules, StartupOptionsKeepUnknownFieldsAndMergeNonZero) {
  ConfStartupOptions options;
  // Field 20 (unused) as a varint, then field 58.
  ASSERT_TRUE(options.ParseFromString(Bytes("A0 01 05 D5 03 01 00 00 00")));
  EXPECT_EQ(options.data_server_select_mode(), 1u);
  EXPECT_EQ(Hex(options.SerializeAsString()), "D5 03 01 00 00 00 A0 01 05");

  ConfStartupOptions stored;
  stored.set_disable_vote(true);
  stored.set_video_max_fps(15);
  // Of the known fields, `options` has just the select mode set, so the merge adds that and leaves
  // the two stored settings alone.
  stored.MergeFrom(options);
  EXPECT_TRUE(stored.disable_vote());
  EXPECT_EQ(stored.video_max_fps(), 15u);
  EXPECT_EQ(stored.data_server_select_mode(), 1u);
  // The shared default instance must stay empty, as reading an unset sub-record falls back on it.
  EXPECT_EQ(ConfStartupOptions::default_instance().ByteSizeLong(), 0u);
}

TEST(ConfMessageRules, RunStateSubRecordsMergeAndListsAppend) {
  ConfAccessServerRunState first;
  first.mutable_server_state()->set_state(8);
  first.add_data_servers()->mutable_server_attribute()->set_id(1);
  ConfAccessServerRunState second;
  second.mutable_server_state()->set_online_attendees(4);
  second.add_data_servers()->mutable_server_attribute()->set_id(2);
  // The sub-record is merged field by field, so state 8 from the first and the 4 attendees from
  // the second end up together. The server lists are joined, even though both sides have a server
  // in the first place.
  first.MergeFrom(second);
  EXPECT_EQ(first.server_state().state(), 8u);
  EXPECT_EQ(first.server_state().online_attendees(), 4u);
  ASSERT_EQ(first.data_servers_size(), 2);
  // Appended entries keep their order, so the server from `second` follows the one already there.
  EXPECT_EQ(first.data_servers(1).server_attribute().id(), 2u);

  // A sub-record given twice is merged into the first.
  ConfAccessServerRunState twice;
  // Tag 0A comes twice, once with state 8 and once with 3 attendees. Unlike a repeated string, a
  // repeated sub-record does not replace the earlier one.
  ASSERT_TRUE(twice.ParseFromString(
      Bytes("0A 05 0D 08 00 00 00 0A 05 15 03 00 00 00")));
  EXPECT_EQ(twice.server_state().state(), 8u);
  EXPECT_EQ(twice.server_state().online_attendees(), 3u);

  // Single values of the packed list are appended; clear empties it all.
  ConfDataServerRunState server;
  // 1D brings one value without a length and 1A a packed list, here of one value. Mixing both in
  // one message must give 1, 2, 3 in order of arrival.
  ASSERT_TRUE(server.ParseFromString(
      Bytes("1D 01 00 00 00 1A 04 02 00 00 00 1D 03 00 00 00")));
  ASSERT_EQ(server.value_list_size(), 3);
  EXPECT_EQ(server.value_list(2), 3u);
  server.Clear();
  EXPECT_EQ(server.value_list_size(), 0);
  // Clear must reset presence too, not just the values, or the record would still be written with
  // length 0.
  EXPECT_FALSE(server.has_server_state());
}

TEST(ConfMessageRules, BinarySubtitleDoesNotHideLaterRunStateFields) {
  ConfSubtitle subtitle;
  subtitle.set_state(1);
  subtitle.set_text_color(0xFF102030u);  // opaque: the byte FF is never UTF-8
  ConfRunState state;
  // The serialised subtitle contains the colour as 30 20 10 FF. The field must therefore hold raw
  // bytes: a UTF-8 check on it would fail the parse of the whole run state.
  state.set_subtitles(subtitle.SerializeAsString());
  state.set_fullscreen_subtitles_oper("host");
  state.set_forcesync_oper("sync");
  ConfRunState parsed;
  ASSERT_TRUE(parsed.ParseFromString(state.SerializeAsString()));
  EXPECT_EQ(parsed.fullscreen_subtitles_oper(), "host");
  EXPECT_EQ(parsed.forcesync_oper(), "sync");
  ConfSubtitle back;
  // The embedded record is opaque to the outer parse and needs a parse of its own to get the
  // colour back.
  ASSERT_TRUE(back.ParseFromString(parsed.subtitles()));
  EXPECT_EQ(back.text_color(), 0xFF102030u);
}

TEST(GroupIds, PartsOfAnId) {
  const uint32_t id = MakeGroupId(1000, 1);
  // 1000 + 16777216 = 16778216. The sum equals the bitwise combination because the room id does
  // not reach bit 24.
  EXPECT_EQ(id, 1000u + (1u << 24));
  EXPECT_EQ(GroupNumber(id), 1u);
  EXPECT_EQ(GroupConferenceId(id), 1000u);
  // A bare room id has number 0 and so counts as the main venue; adding group number 1 lifts the
  // id above the 24-bit limit.
  EXPECT_TRUE(IsConferenceId(1000));
  EXPECT_FALSE(IsConferenceId(id));
}

TEST(ModuleTypes, ByExactName) {
  EXPECT_EQ(ModuleTypeFromName("recorder"), 9);
  // Voice is 0, so a caller has to compare the result with -1 and cannot use it as a truth value.
  EXPECT_EQ(ModuleTypeFromName("voice"), 0);
  EXPECT_EQ(ModuleTypeFromName("fileshare"), 4);
  // The capital letter alone makes the name unknown, and an empty name is treated the same way.
  EXPECT_EQ(ModuleTypeFromName("Video"), -1);
  EXPECT_EQ(ModuleTypeFromName(""), -1);
}

}  // namespace
}  // namespace conf
