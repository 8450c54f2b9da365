// A conference recorded by a headless client in a room of the loopback
// servers: three clients, each with its own camera tint and microphone
// tone on the private sound server, share their cameras, speak and chat,
// the host shares her screen (a private Xvfb display) and Bob draws on a
// whiteboard document of his.
// The host records the room with every module, and beside it mixes the
// room into a media file that shows her own camera and her two remote ones
// in their tints (Bob mixes himself alone: his camera and his tone only)
// and whose sound holds every member's tone and nobody
// else's; the independent reader
// reads the file back and finds one session per recorded stream with its
// account (each video object one whole frame of packets, as the player
// splits it, which the media engine's receive stream decodes into pictures
// of the sender's camera tint; the host's screen share), the whiteboard
// commands the server sent her, byte for byte and in order, each read back
// whole by the independent reader of the whiteboard formats, the chat texts
// with their senders in order and one time-index entry per second with
// objects, and the finished record, cut at its tables, repairs to the same
// blocks and tables, less the screen share's session and key offsets,
// which a repair leaves out. Bob records with one media bit at a time
// (voice, shared content, business, video) and each file holds the
// sessions of that module alone. Carol records only Bob's voice and
// video (mode 2) and is killed mid-record: the repair parser rebuilds her
// file into a whole record holding Bob's streams alone, the same whatever
// the chunks it is fed in. The host's record, played at its pace through
// the play controller into the player's own managers, shows every sender's
// tint and the host's screen, plays every sender's tone on a loudspeaker
// of its own while the voice face mutes one by id, one by first name and
// all, rebuilds the host's whiteboard and gives back the chat. Then a fifth
// client plays the host's record into the room through the engine's
// playback (pause, seek, continue, to its end; each recorded video one more
// camera of the player's while it plays), is refused Carol's killed
// record until its playback has repaired it, and plays that too. Last,
// the host of another room plays the host's record into that room: each
// recorded video one more camera of the player's, which it shares, and a
// viewer there sees each in its sender's tint and the host's screen (one
// colour) as the player's share, hears the host's and Bob's tones while it
// plays but not while it is paused, gets one progress a second and ends
// with the host's board, also after the record is played again with a
// seek backwards and one forwards; played with Bob's name alone, only
// Bob's camera and tone reach the viewer. Skipped when no private sound
// server runs.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <nlohmann/json.hpp>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "base/time.h"
#include "core/jbase/byte_stream_exception.h"
#include "core/jrtc/desktop/tests/support/xvfb_display.h"
#include "core/vv/media_file/tests/support/media_file_probe.h"
#include "core/vv/video/tests/support/video_pipeline_environment.h"
#include "core/vv/video/video_receive_stream.h"
#include "meeting/conference/client/common/engine_packet.h"
#include "meeting/conference/common/data_module/data_server_commands.h"
#include "meeting/conference/common/media_data/frame_bundler.h"
#include "meeting/conference/play/repair/repair.h"
#include "meeting/conference/record/record_format.h"
#include "meeting/conference/record/record_storage.h"
#include "meeting/conference/record/tests/support/record_file_reader.h"
#include "meeting/whiteboard/common/tests/support/wb_test_util.h"
#include "meeting/whiteboard/common/wb_command.h"
#include "meeting/whiteboard/common/wb_command_factory.h"
#include "tests/integration/picture_probe.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/pulse_room_devices.h"
#include "tests/integration/tests/support/record_playback.h"
#include "tests/integration/tests/support/room_entry_step.h"
#include "tests/server/test_server.h"
#include "tests/server/tests/support/whiteboard_recoding.h"

namespace integration {
namespace {

using nlohmann::json;
using RecordBytes = std::vector<uint8_t>;

struct RecordMember {
  const char* account;
  double hz;
  int u;
  int v;
};
constexpr RecordMember kRecordMembers[] = {
    {"alice", 440, 64, 192},
    {"bob", 660, 192, 64},
    {"carol", 880, 64, 64},
};
constexpr char kRecordHost[] = "alice";
// Whose loudspeaker plays the record, and a frequency nobody's voice has.
constexpr char kRecordPlayer[] = "player";
constexpr double kRecordNobodyHz = 1250;
// The piece of a mixed file's sound (seconds) over which a tone is
// measured: many cycles of every tone, short beside the spans between
// the playout's gaps.
constexpr double kRecordTonePiece = 0.1;
// A video session of the record begins at its stream's first key frame;
// the encoders make one every 90 pictures, so a record that sees more of
// a stream's pictures than that holds a session of it.
constexpr int kRecordKeyFrameSpan = 100;
// The playback's voice turns listen a second or more each while muted
// voices fade out: the record goes on for so many more of Bob's pictures
// (some seven seconds) to hold voice enough for them.
constexpr int kRecordVoicePictures = 150;
// The media flags: voice, video, shared content, business.
constexpr int kRecordVoiceFlag = 1;
constexpr int kRecordVideoFlag = 2;
constexpr int kRecordSharedFlag = 4;
constexpr int kRecordBusinessFlag = 16;
constexpr int kRecordEveryModule = 1 | 2 | 4 | 16;
// The session kinds of the record file.
constexpr int kRecordVoiceKind = 1;
constexpr int kRecordVideoKind = 2;
constexpr int kRecordWhiteboardKind = 3;
constexpr int kRecordDesktopShareKind = 4;
constexpr int kRecordBusinessKind = 5;
constexpr int64_t kRecordMicrosPerSecond = 1000000;
// The screen-share server's answer to a share's registration.
constexpr uint16_t kShareRegisterAnswer = 1095;
// The colour of the host's screen (0xRRGGBB), how far a share's coding,
// recorded as tiles and shared again as video, may move it, and where a
// viewer samples it.
constexpr uint32_t kRecordScreenColour = 0x2060c0;
constexpr int kRecordShareSlack = 48;
constexpr int kRecordSharePoints[][2] = {{80, 60}, {560, 420}};

// Paints the whole screen of `display` in `colour` (0xRRGGBB at 24 bits):
// the root window's background, which a share of the screen shows.
bool PaintScreen(const std::string& display, uint32_t colour) {
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  const bool connected = !xcb_connection_has_error(connection);
  if (connected) {
    xcb_screen_t* screen =
        xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_BACK_PIXEL,
                                 &colour);
    xcb_clear_area(connection, 0, screen->root, 0, 0, 0, 0);
    // A round trip: the server has painted when it answers.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection),
                                   nullptr));
  }
  xcb_disconnect(connection);
  return connected;
}

// The sessions begun in a record (the recording's own left out): kind,
// subflag and first name of each, by session id.
struct BegunSession {
  int kind;
  int subflag;
  std::string first;
};
std::map<int, BegunSession> BegunRecordSessions(const json& summary) {
  std::map<int, BegunSession> out;
  for (const json& life : summary["sessions"]) {
    if (life["kind"].get<int>() != 0 && life["type"].get<int>() % 3 == 0) {
      out[life["session"].get<int>()] = {life["kind"].get<int>(),
                                         life["subflag"].get<int>(),
                                         life["first"].get<std::string>()};
    }
  }
  return out;
}

std::set<std::string> RecordAccountsOfKind(
    const std::map<int, BegunSession>& sessions,
    int kind) {
  std::set<std::string> out;
  for (const auto& [id, begun] : sessions) {
    if (begun.kind == kind)
      out.insert(begun.first);
  }
  return out;
}

// The data objects (type 3k + 1) of a session.
std::vector<json> RecordDataOf(const json& summary, int session) {
  std::vector<json> out;
  for (const json& object : summary["objects"]) {
    if (object["session"].get<int>() == session &&
        object["type"].get<int>() % 3 == 1)
      out.push_back(object);
  }
  return out;
}

std::string RecordHex(const std::string& text) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

RecordBytes FromHex(const std::string& hex) {
  RecordBytes out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(
        static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// The whiteboard commands that a board takes without recording them: the
// room's sync and the transfer requests and notices.
const std::set<uint16_t> kNeverRecordedBoardCommands = {
    wb::kSyncWB,         wb::kGetPageData, wb::kStopDownload,
    wb::kRejectUserSync, wb::kDocReady,    wb::kCommitDocPage};

struct WhiteboardCommandHead {
  uint16_t type = 0;
  std::string sender;
};

// The type and sender of one whiteboard command; type 0 when the
// whiteboard's reader refuses it.
WhiteboardCommandHead HeadOf(const std::string& bytes) {
  WhiteboardCommandHead head;
  try {
    std::unique_ptr<wb::WBCommand> command =
        wb::ReadCommand(bytes.data(), bytes.size());
    if (command) {
      head.type = command->type;
      head.sender = command->sender;
    }
  } catch (base::ByteStream::Exception* e) {
    ADD_FAILURE() << "a whiteboard command that does not read: "
                  << e->ToString();
    delete e;
  }
  EXPECT_NE(head.type, 0u);
  return head;
}

// The packets of one recorded video object, as the player splits it: the
// record word (sequence, frame tag) and the frame's bundle behind it. Tags
// 0 and 31 carry no picture and give no packet.
size_t VideoPacketsOf(const json& object, bool* ends_frame, bool* picture) {
  const RecordBytes data = FromHex(object["payload"].get<std::string>());
  uint16_t sequence = 0;
  uint16_t frame_tag = 0;
  conf::ReadRecordWord(data.data(), data.size(), &sequence, &frame_tag);
  *picture = frame_tag != 0 && frame_tag != 31;
  const uint8_t* payload = nullptr;
  size_t payload_length = 0;
  conf::ReadRecordPayload(data.data(), data.size(), &payload, &payload_length);
  const auto packets =
      conf::SplitFrameBundle(payload_length, frame_tag, sequence,
                             object["key"].get<int>() ? 1 : 0, payload);
  *ends_frame = !packets.empty() && packets.back().frame_end;
  return packets.size();
}

// How far coding may move the mean chroma of a picture's centre.
constexpr int kRecordChromaSlack = 20;

// The pictures of one recorded video session as the media engine decodes
// them: each object split into its frame's packets, as the player splits
// it, and delivered to a receive stream whose pictures go to a probe.
PictureSummary DecodeRecordedVideo(
    vv::pipeline_testing::VideoPipelineEnvironment* env,
    const std::vector<json>& frames) {
  std::unique_ptr<vv::VideoRecvStreamInterface> receiver =
      env->video_engine()->CreateRecvStream();
  EXPECT_NE(receiver, nullptr);
  if (!receiver)
    return PictureSummary();
  PictureProbe probe;
  receiver->AddOrUpdateVideoSink(&probe, vv::VideoSinkWants());
  int64_t pictures = 0;
  for (const json& frame : frames) {
    const RecordBytes data = FromHex(frame["payload"].get<std::string>());
    uint16_t sequence = 0;
    uint16_t frame_tag = 0;
    conf::ReadRecordWord(data.data(), data.size(), &sequence, &frame_tag);
    if (frame_tag == 0 || frame_tag == 31)
      continue;
    const uint8_t* payload = nullptr;
    size_t payload_length = 0;
    conf::ReadRecordPayload(data.data(), data.size(), &payload,
                            &payload_length);
    for (const conf::MediaPacket& packet :
         conf::SplitFrameBundle(payload_length, frame_tag, sequence,
                                frame["key"].get<int>() ? 1 : 0, payload)) {
      EXPECT_EQ(receiver->DeliverPacket(conf::ToEnginePacket(packet)), 0);
    }
    ++pictures;
  }
  // The decoder may drop a picture now and then, never most of them.
  EXPECT_TRUE(env->RunUntil([&] {
    return probe.summary().frames * 2 > pictures;
  })) << probe.summary().frames
      << " of " << pictures;
  receiver->RemoveVideoSink(&probe);
  receiver.reset();
  return probe.summary();
}

RecordBytes ReadRecordBytes(const base::FilePath& path) {
  std::string text;
  EXPECT_TRUE(base::ReadFileToString(path, &text)) << path.value();
  return RecordBytes(text.begin(), text.end());
}

// What the repair parser made of a record without its tables.
struct RepairedRecord {
  int result = 0;
  size_t pending = 0;
  RecordBytes file;
  std::vector<rec::RecordIndexObj> index;
  std::vector<rec::RecordSessionLifeIndexObj> lives;
  std::vector<rec::NoKeySessionIndexObj> no_keys;
};

// Feeds `bytes` from offset 84 in chunks of `chunk` bytes into a new
// record at `path`, as the player's repair does, and finishes it.
RepairedRecord RepairRecordInChunks(const RecordBytes& bytes,
                                    size_t chunk,
                                    const base::FilePath& path) {
  RepairedRecord out;
  rec::RecordStorage destination;
  EXPECT_TRUE(destination.OpenForRegions(path));
  destination.SetFileSize(bytes.size());
  EXPECT_EQ(destination.WriteDownloadedRegion(0, 84, 84, 0, bytes.data(), 84),
            0);
  play::Repair repair(&out.index, &out.lives, &out.no_keys);
  for (size_t at = 84; at < bytes.size() && out.result == 0;) {
    const size_t n = std::min(chunk, bytes.size() - at);
    bool progressed = false;
    out.result =
        repair.ParseBlocks(bytes.data() + at, n, &destination, &progressed);
    at += n;
  }
  out.pending = repair.pending_size();
  if (out.result == 0) {
    EXPECT_TRUE(destination.Finish(out.index.data(), out.index.size(),
                                   out.lives.data(), out.lives.size(),
                                   out.no_keys.data(), out.no_keys.size()));
  }
  destination.CloseRegions();
  out.file = ReadRecordBytes(path);
  return out;
}

class ConfRecordRoomTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!PulseRoomDevices::ServerAvailable(&why))
      GTEST_SKIP() << why;
    // The host's screen share shows this display, in one colour.
    ASSERT_TRUE(display_.ok()) << "Xvfb did not start";
    ASSERT_TRUE(PaintScreen(display_.display(), kRecordScreenColour));
    ASSERT_TRUE(folder_.CreateUniqueTempDir());
    room_.name = "Record room";
    room_.password = "secret";
    room_.roles[kRecordHost] = 2;
    server_ = std::make_unique<testserver::TestServer>(room_);
    std::string error;
    ASSERT_TRUE(server_->Start(testserver::ServerOptions(), &error)) << error;
    for (const RecordMember& member : kRecordMembers) {
      ASSERT_TRUE(devices_.AddClient(member.account, member.hz, &error))
          << error;
    }
    // The record plays on a loudspeaker of its own.
    ASSERT_TRUE(devices_.AddLoudspeaker(kRecordPlayer, &error)) << error;
  }

  ClientProcess& Client(const std::string& account) {
    auto& slot = clients_[account];
    if (!slot)
      slot = std::make_unique<ClientProcess>(account);
    return *slot;
  }

  json Run(const std::string& account, const json& step, int result = 0) {
    std::optional<json> answer = Client(account).Step(step);
    EXPECT_TRUE(answer.has_value())
        << account << " did not answer " << step.dump() << "\n"
        << Client(account).Transcript();
    if (!answer)
      return json();
    EXPECT_EQ(result, answer->value("result", -99999))
        << account << ": " << *answer;
    return *answer;
  }

  void Expect(const std::string& account,
              const ClientProcess::Match& match,
              const std::string& what) {
    EXPECT_TRUE(Client(account).WaitFor(match).has_value())
        << account << " never saw " << what << "\n"
        << Client(account).Transcript();
  }

  // Into the record's room, or into `server`'s `room` when given.
  void Enter(const RecordMember& member,
             testserver::TestServer* server = nullptr,
             const testserver::RoomDescription* room = nullptr) {
    const std::string account = member.account;
    ASSERT_TRUE(
        Client(account).Start({"--fake-camera=" + std::to_string(member.u) +
                               "," + std::to_string(member.v)}))
        << Client(account).Transcript();
    Run(account, {{"op", "stream_cipher_iv"}, {"iv", "0123456789abcdef"}});
    Run(account, RoomEntryStep(server ? *server : *server_,
                               room ? *room : room_, account));
    Expect(account, Event("entry_result", {{"result", 0}}), "its entry");
    Run(account, {{"op", "voice_devices"}});
    Run(account, {{"op", "choose_voice_devices"},
                  {"input", PulseRoomDevices::InputOf(account)},
                  {"output", PulseRoomDevices::OutputOf(account)}});
  }

  // Every client shares its fake camera; the host and Carol view the
  // others' cameras, so their modules receive them.
  void ShareCameras() {
    std::map<std::string, uint32_t> cameras;
    for (const RecordMember& member : kRecordMembers) {
      const json devices = Run(member.account, {{"op", "video_devices"}});
      const json list = devices.value("devices", json::array());
      ASSERT_EQ(1u, list.size()) << devices;
      cameras[member.account] = list[0].value("id", 0u);
      Run(member.account,
          {{"op", "share_camera"}, {"device", cameras[member.account]}});
    }
    for (const char* viewer : {kRecordHost, "carol"}) {
      for (const RecordMember& shown : kRecordMembers) {
        if (shown.account == std::string(viewer))
          continue;
        Run(viewer, {{"op", "open_remote_video"},
                     {"account", shown.account},
                     {"device", cameras[shown.account]}});
        Run(viewer, {{"op", "add_viewer"},
                     {"account", shown.account},
                     {"device", cameras[shown.account]},
                     {"width", 320},
                     {"height", 180}});
      }
    }
  }

  void TakeSpeech(const std::string& account) {
    Run(account, {{"op", "apply_speak"}, {"apply", true}});
    Expect(account, Event("apply_speak", {{"result", 0}}), "its application");
    if (account != kRecordHost) {
      Run(kRecordHost,
          {{"op", "authorize_speak"}, {"account", account}, {"grant", true}});
      Expect(kRecordHost, Event("control_speak", {{"result", 0}}),
             "the grant answer");
    }
  }

  // The index of the room's whiteboard server.
  size_t WhiteboardServer() const {
    for (size_t i = 0; i < room_.data_servers.size(); ++i) {
      if (room_.data_servers[i].kind == testserver::kWhiteboardServer)
        return i;
    }
    return room_.data_servers.size();
  }

  // Turns the whiteboard server's log of what it sends on or off; what it
  // logged while on.
  std::vector<testserver::WhiteboardSentCommand> LogWhiteboard(bool on) {
    std::vector<testserver::WhiteboardSentCommand> sent;
    EXPECT_TRUE(server_->WithWhiteboardStore(
        WhiteboardServer(), [&](testserver::WhiteboardStore* store) {
          sent = store->TakeRecorded();
          store->set_recording(on);
        }));
    return sent;
  }

  // Bob makes a one-page document and draws a stroke and a rectangle on
  // it; returns once the host has them.
  void BobDrawsOnAWhiteboard() {
    for (const RecordMember& member : kRecordMembers) {
      Expect(member.account, Event("wb", {{"what", "OnWhiteboardSynced"}}),
             "the whiteboard's sync");
    }
    // Making a document is a right the host grants.
    Run(kRecordHost, {{"op", "authorize_data_operation"},
                      {"account", "bob"},
                      {"grant", true}});
    Expect("bob",
           Event("wb", {{"what", "OnAuthorityChanged"}, {"authority", true}}),
           "his authority");
    LogWhiteboard(true);
    const json made = Run("bob", {{"op", "wb_new_document"},
                                  {"name", "record"},
                                  {"width", 640},
                                  {"height", 480},
                                  {"pages", 1}});
    const json doc = made.value("id", json());
    ASSERT_TRUE(doc.is_object()) << made;
    board_doc_ = doc;
    Expect(kRecordHost,
           Event("wb", {{"what", "OnNewDoc"}, {"result", 0}, {"doc", doc}}),
           "Bob's document");
    Expect(
        kRecordHost,
        [&](const json& line) {
          return Event("wb",
                       {{"what", "OnPageDataProgress"}, {"doc", doc}})(line) &&
                 line.value("received", -1) == line.value("size", -2);
        },
        "the page of Bob's document");
    json stroke = json::array();
    for (int i = 0; i < 20; ++i)
      stroke.push_back({10 + i * 5, 20 + (i * 7) % 30});
    const json pen = {{"color", 0xff2040a0u}, {"width", 2.5}, {"style", 1}};
    const json kDrawn[] = {
        {{"type", 1},
         {"points", stroke},
         {"corners", {{10, 20}, {110, 50}}},
         {"pen", pen}},
        {{"type", 3}, {"corners", {{200, 100}, {300, 180}}}, {"pen", pen}},
    };
    for (json step : kDrawn) {
      step["op"] = "wb_add_item";
      step["doc"] = doc;
      step["page"] = 0;
      const json item = Run("bob", step).value("item", json());
      ASSERT_TRUE(item.is_object()) << step;
      const json id = {{"number", item.value("number", json())},
                       {"owner", item.value("owner", json())}};
      Expect(
          kRecordHost,
          [&](const json& line) {
            return Event("wb", {{"what", "OnItemAdded"}, {"doc", doc}})(line) &&
                   line.contains("item") &&
                   json({{"number", line["item"].value("number", json())},
                         {"owner", line["item"].value("owner", json())}}) == id;
          },
          "Bob's item " + id.dump());
    }
  }

  // Waits until `viewer` has rendered `frames` more of `shown`'s pictures
  // than it had when asked: the stream runs while a record is taken.
  void WaitForPictures(const std::string& viewer,
                       const std::string& shown,
                       int frames) {
    const json pictures =
        Run(viewer, {{"op", "media_stats"}}).value("pictures", json());
    const int seen = pictures.is_object() && pictures.contains(shown)
                         ? pictures[shown].value("frames", 0)
                         : 0;
    const std::optional<json> later =
        Client(viewer).WaitFor([&shown, seen, frames](const json& line) {
          return Event("pictures", {{"account", shown}})(line) &&
                 line.value("frames", 0) >= seen + frames;
        });
    ASSERT_TRUE(later) << viewer << " saw no more of " << shown << "\n"
                       << Client(viewer).Transcript();
  }

  json Read(const base::FilePath& path) {
    std::string error;
    json summary = rec::test::ReadWithIndependentReader(path, &error);
    EXPECT_FALSE(summary.is_null()) << path.value() << ": " << error;
    return summary;
  }

  base::FilePath Path(const std::string& name) const {
    return folder_.GetPath().AppendASCII(name);
  }

  jrtc::testing::XvfbDisplay display_{640, 480};
  base::ScopedTempDir folder_;
  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  PulseRoomDevices devices_;
  std::map<std::string, std::unique_ptr<ClientProcess>> clients_;
  // Bob's whiteboard document.
  json board_doc_;
};

TEST_F(ConfRecordRoomTest, ARoomRecordReadsBackAndAKilledOneRepairs) {
  for (const RecordMember& member : kRecordMembers)
    ASSERT_NO_FATAL_FAILURE(Enter(member));
  ASSERT_NO_FATAL_FAILURE(ShareCameras());
  for (const RecordMember& member : kRecordMembers)
    ASSERT_NO_FATAL_FAILURE(TakeSpeech(member.account));
  ASSERT_NO_FATAL_FAILURE(WaitForPictures(kRecordHost, "bob", 1));
  ASSERT_NO_FATAL_FAILURE(WaitForPictures(kRecordHost, "carol", 1));
  ASSERT_NO_FATAL_FAILURE(WaitForPictures("carol", "bob", 1));
  // The host shares her screen before the records start.
  Run(kRecordHost, {{"op", "share_screen"},
                    {"mode", 1},
                    {"video_mode", 0},
                    {"quality", 90}});
  ASSERT_TRUE(server_->events().WaitFor(
      [](const testserver::ServerEvent& e) {
        return e.type == testserver::ServerEvent::kAnswered &&
               e.account == kRecordHost && e.command == kShareRegisterAnswer &&
               e.result == 0;
      },
      1, base::TimeDelta::FromSeconds(60)))
      << Client(kRecordHost).Transcript();

  // The host records everything; Carol records too, to be killed.
  const base::FilePath all = Path("all.emvx");
  const base::FilePath killed = Path("killed.emvx");
  Run(kRecordHost, {{"op", "record_state"}});
  Run(kRecordHost, {{"op", "conf_record_start"},
                    {"path", all.value()},
                    {"flags", kRecordEveryModule}});
  EXPECT_EQ(1, Run(kRecordHost, {{"op", "record_state"}}).value("state", -1));
  Run(kRecordHost,
      {{"op", "conf_record_start"}, {"path", Path("again.emvx").value()}},
      -2400);
  // Carol records Bob alone (mode 2): his voice and video, and her own
  // business streams.
  Run("carol",
      {{"op", "conf_record_start"},
       {"path", killed.value()},
       {"mode", 2},
       {"accounts", {"bob"}},
       {"flags", kRecordVoiceFlag | kRecordVideoFlag | kRecordBusinessFlag}});
  Run(kRecordHost,
      {{"op", "conf_record_start"},
       {"path", Path("no/such/folder/a.emvx").value()}},
      -2400);
  // Beside her record, the host mixes the room's voices into a media file:
  // the voice module puts every voice into the one mixer.
  const base::FilePath mixed = Path("mixed.mp4");
  Run(kRecordHost, {{"op", "mix_record_start"},
                    {"path", mixed.value()},
                    {"kind", 0},
                    {"frame_rate", 15},
                    {"width", 320},
                    {"height", 240},
                    {"sample_rate", 48000},
                    {"channels", 1}});
  EXPECT_EQ(1 | 4,
            Run(kRecordHost, {{"op", "record_state"}}).value("state", -1));
  Expect(kRecordHost,
         Event("record", {{"what", "OnMixRecordOpened"},
                          {"success", true},
                          {"path", mixed.value()}}),
         "the mixed file open");
  // Bob mixes himself alone (mode 2): his own camera and his own voice.
  const base::FilePath bob_mixed = Path("bob-mixed.mp4");
  Run("bob", {{"op", "mix_record_start"},
              {"path", bob_mixed.value()},
              {"kind", 0},
              {"mode", 2},
              {"accounts", {"bob"}},
              {"frame_rate", 15},
              {"width", 320},
              {"height", 240},
              {"sample_rate", 48000},
              {"channels", 1}});
  Expect("bob",
         Event("record", {{"what", "OnMixRecordOpened"},
                          {"success", true},
                          {"path", bob_mixed.value()}}),
         "his mixed file open");

  // Bob records one module at a time: each bit brings its module alone.
  const base::FilePath bob_voice = Path("bob-voice.emvx");
  const base::FilePath bob_shared = Path("bob-shared.emvx");
  const base::FilePath bob_business = Path("bob-business.emvx");
  const base::FilePath bob_video = Path("bob-video.emvx");
  Run("bob", {{"op", "conf_record_start"},
              {"path", bob_voice.value()},
              {"flags", kRecordVoiceFlag}});
  Run("bob", {{"op", "conf_record_stop"}});
  Run("bob", {{"op", "conf_record_start"},
              {"path", bob_shared.value()},
              {"flags", kRecordSharedFlag}});
  Run("bob", {{"op", "conf_record_stop"}});
  Run("bob", {{"op", "conf_record_start"},
              {"path", bob_business.value()},
              {"flags", kRecordBusinessFlag}});

  // The chat, each text waited for by the host before the next one.
  const std::vector<std::pair<std::string, std::string>> kChat = {
      {"bob", "Bob opens the record"},
      {"carol", "Carol answers him"},
      {"bob", "and Bob closes"},
  };
  for (const auto& [sender, text] : kChat) {
    Run(sender, {{"op", "text_all"}, {"text", text}});
    Expect(kRecordHost,
           Event("text_message", {{"sender", sender}, {"text", text}}), text);
  }
  ASSERT_NO_FATAL_FAILURE(BobDrawsOnAWhiteboard());
  Run("bob", {{"op", "conf_record_stop"}});
  Run("bob", {{"op", "conf_record_start"},
              {"path", bob_video.value()},
              {"flags", kRecordVideoFlag}});
  // Enough pictures go into the records for every camera's key frame.
  ASSERT_NO_FATAL_FAILURE(
      WaitForPictures(kRecordHost, "bob", kRecordKeyFrameSpan));
  ASSERT_NO_FATAL_FAILURE(
      WaitForPictures(kRecordHost, "carol", kRecordKeyFrameSpan / 4));
  ASSERT_NO_FATAL_FAILURE(
      WaitForPictures("carol", "bob", kRecordKeyFrameSpan / 4));
  ASSERT_NO_FATAL_FAILURE(
      WaitForPictures(kRecordHost, "bob", kRecordVoicePictures));
  Run(kRecordHost, {{"op", "conf_record_stop"}});
  Run(kRecordHost, {{"op", "mix_record_stop"}});
  Expect(kRecordHost,
         Event("record", {{"what", "OnMixRecordClosed"},
                          {"success", true},
                          {"path", mixed.value()}}),
         "the mixed file closed");
  Run("bob", {{"op", "mix_record_stop"}});
  Expect("bob",
         Event("record", {{"what", "OnMixRecordClosed"},
                          {"success", true},
                          {"path", bob_mixed.value()}}),
         "his mixed file closed");
  // The host's board as her record ends.
  const json host_board =
      Run(kRecordHost, {{"op", "wb_digest"}, {"doc", board_doc_}})
          .value("digest", json());
  const std::vector<testserver::WhiteboardSentCommand> board_sent =
      LogWhiteboard(false);
  Run("bob", {{"op", "conf_record_stop"}});
  EXPECT_EQ(0, Run(kRecordHost, {{"op", "record_state"}}).value("state", -1));
  // Carol's process dies mid-record.
  Client("carol").Kill();
  // The files are finished at the latest when the clients end.
  for (const char* account : {kRecordHost, "bob"})
    EXPECT_EQ(Client(account).Quit(), 0) << account;
  ASSERT_FALSE(HasFailure());

  // The mixed file shows the host's own camera and her two remote ones in
  // three cells of the grid, each in its sender's tint, and holds every
  // member's tone and nobody else's.
  const vv::ProbedMedia mix =
      vv::ProbeMediaFile(mixed.value(), {{80, 60}, {240, 60}, {80, 180}});
  ASSERT_TRUE(mix.opened);
  EXPECT_EQ(320, mix.width);
  ASSERT_EQ(4u, mix.points.size());
  std::set<std::string> tinted;
  std::string cells;
  for (int cell = 1; cell <= 3; ++cell) {
    cells += " " + std::to_string(mix.points[cell][1]) + "," +
             std::to_string(mix.points[cell][2]);
    for (const RecordMember& member : kRecordMembers) {
      if (std::abs(mix.points[cell][1] - member.u) <= 30 &&
          std::abs(mix.points[cell][2] - member.v) <= 30)
        tinted.insert(member.account);
    }
  }
  EXPECT_EQ(tinted, (std::set<std::string>{"alice", "bob", "carol"})) << cells;
  ASSERT_FALSE(mix.sound.empty());
  // The voices pass the voice engine's processing and come and go with
  // speech: each tone stands well above a frequency nobody sends. The
  // remote voices reach the mix as the host's loudspeaker plays them, and
  // a loaded machine's loudspeaker falls short of its pace now and then:
  // the mix holds a gap of silence for each shortfall, which moves the
  // remote tone's phase, so the tones are measured in short pieces.
  const double nobody = vv::TonePowerInPieces(
      mix.sound, mix.sample_rate, kRecordNobodyHz, kRecordTonePiece);
  for (const RecordMember& member : kRecordMembers) {
    const double power = vv::TonePowerInPieces(mix.sound, mix.sample_rate,
                                               member.hz, kRecordTonePiece);
    EXPECT_GT(power, 0.005) << member.account;
    EXPECT_GT(power, 10 * nobody) << member.account << " against " << nobody;
  }

  // Bob's mix of himself: his camera fills the one cell, his tone stands
  // above the others'.
  const vv::ProbedMedia bob_mix =
      vv::ProbeMediaFile(bob_mixed.value(), {{80, 60}, {240, 180}});
  ASSERT_TRUE(bob_mix.opened);
  ASSERT_EQ(3u, bob_mix.points.size());
  for (int point = 0; point < 3; ++point) {
    EXPECT_NEAR(192, bob_mix.points[point][1], 30) << point;
    EXPECT_NEAR(64, bob_mix.points[point][2], 30) << point;
  }
  ASSERT_FALSE(bob_mix.sound.empty());
  const double bob_tone =
      vv::TonePower(bob_mix.sound, bob_mix.sample_rate, kRecordMembers[1].hz);
  EXPECT_GT(bob_tone, 0.005);
  for (const RecordMember& member : kRecordMembers) {
    if (member.account == std::string("bob"))
      continue;
    EXPECT_LT(10 * vv::TonePower(bob_mix.sound, bob_mix.sample_rate, member.hz),
              bob_tone)
        << member.account;
  }

  // The whole room: one session per stream, with its account.
  const json summary = Read(all);
  ASSERT_TRUE(summary.is_object());
  EXPECT_FALSE(summary["tables_missing"].get<bool>());
  const std::map<int, BegunSession> sessions = BegunRecordSessions(summary);
  const std::set<std::string> everyone = {"alice", "bob", "carol"};
  EXPECT_EQ(RecordAccountsOfKind(sessions, kRecordVoiceKind), everyone);
  EXPECT_EQ(RecordAccountsOfKind(sessions, kRecordVideoKind), everyone);
  EXPECT_EQ(RecordAccountsOfKind(sessions, kRecordBusinessKind),
            std::set<std::string>{kRecordHost});
  // The shared-content bit brings the whiteboard's session and the host's
  // screen share, with its pictures.
  EXPECT_EQ(RecordAccountsOfKind(sessions, kRecordWhiteboardKind).size(), 1u);
  EXPECT_EQ(RecordAccountsOfKind(sessions, kRecordDesktopShareKind),
            std::set<std::string>{kRecordHost});
  std::vector<std::string> board_recorded;
  for (const auto& [id, begun] : sessions) {
    if (begun.kind == kRecordDesktopShareKind) {
      EXPECT_FALSE(RecordDataOf(summary, id).empty());
    }
    if (begun.kind == kRecordWhiteboardKind) {
      for (const json& object : RecordDataOf(summary, id)) {
        const RecordBytes bytes = FromHex(object["payload"].get<std::string>());
        board_recorded.emplace_back(bytes.begin(), bytes.end());
      }
    }
  }
  // The whiteboard's objects are the commands the server sent the host
  // while she recorded (her board had no document before), in order and
  // byte for byte, but those a board never records, and her own commands:
  // what the server relayed of them to the others, and what she did on her
  // board alone (she made Bob's document her active one). The independent
  // reader reads each whole and writes it back the same.
  std::vector<std::string> board_to_host;
  std::vector<std::string> board_from_host;
  for (const testserver::WhiteboardSentCommand& command : board_sent) {
    const WhiteboardCommandHead head = HeadOf(command.bytes);
    if (command.to == kRecordHost &&
        !kNeverRecordedBoardCommands.count(head.type))
      board_to_host.push_back(command.bytes);
    if (command.to == "bob" && head.sender == kRecordHost)
      board_from_host.push_back(command.bytes);
  }
  std::vector<std::string> board_received;
  std::vector<std::string> board_own;
  std::set<uint16_t> board_own_types;
  for (const std::string& command : board_recorded) {
    const WhiteboardCommandHead head = HeadOf(command);
    if (head.sender == kRecordHost) {
      board_own.push_back(command);
      board_own_types.insert(head.type);
    } else {
      board_received.push_back(command);
    }
  }
  // Bob's document, its page and his two items at least.
  EXPECT_GE(board_to_host.size(), 4u);
  ASSERT_EQ(board_received.size(), board_to_host.size());
  for (size_t i = 0; i < board_received.size(); ++i) {
    EXPECT_TRUE(board_received[i] == board_to_host[i])
        << i << ": recorded type " << HeadOf(board_received[i]).type
        << ", sent type " << HeadOf(board_to_host[i]).type;
  }
  for (const std::string& command : board_from_host) {
    EXPECT_NE(std::find(board_own.begin(), board_own.end(), command),
              board_own.end())
        << "the host sent type " << HeadOf(command).type
        << " without recording it";
  }
  EXPECT_EQ(board_own_types.count(wb::kSwitchDoc), 1u);
  std::vector<std::string> board_lines;
  for (const std::string& command : board_recorded) {
    board_lines.push_back("command:" + wb::test::ToHex(std::vector<uint8_t>(
                                           command.begin(), command.end())));
  }
  testserver::ExpectRecodedTheSame(board_lines);
  std::set<int> business_subflags;
  int text_session = -1;
  int layout_session = -1;
  // The media engine that decodes the recorded video, on this thread.
  vv::pipeline_testing::VideoPipelineEnvironment video;
  // What the receive stream made of each recorded video session.
  std::map<uint32_t, PictureSummary> decoded_by_session;
  for (const auto& [id, begun] : sessions) {
    if (begun.kind == kRecordVoiceKind || begun.kind == kRecordVideoKind) {
      EXPECT_FALSE(RecordDataOf(summary, id).empty())
          << "kind " << begun.kind << " of " << begun.first;
    }
    if (begun.kind == kRecordVideoKind) {
      // A video session starts at a key frame, and every object is one
      // whole frame of packets.
      const std::vector<json> frames = RecordDataOf(summary, id);
      ASSERT_FALSE(frames.empty());
      EXPECT_TRUE(frames.front()["key"].get<int>() != 0) << begun.first;
      size_t pictures = 0;
      for (const json& frame : frames) {
        bool ends_frame = false;
        bool picture = false;
        const size_t packets = VideoPacketsOf(frame, &ends_frame, &picture);
        if (!picture)
          continue;
        ++pictures;
        EXPECT_GT(packets, 0u) << begun.first;
        EXPECT_TRUE(ends_frame) << begun.first;
      }
      EXPECT_GT(pictures, frames.size() / 2) << begun.first;
      // Decoded, they are pictures of the sender's camera.
      const RecordMember* sender = nullptr;
      for (const RecordMember& member : kRecordMembers) {
        if (begun.first == member.account)
          sender = &member;
      }
      ASSERT_NE(sender, nullptr) << begun.first;
      const PictureSummary decoded = DecodeRecordedVideo(&video, frames);
      decoded_by_session[static_cast<uint32_t>(id)] = decoded;
      EXPECT_GT(decoded.frames, 0) << begun.first;
      EXPECT_GE(decoded.min_u, sender->u - kRecordChromaSlack) << begun.first;
      EXPECT_LE(decoded.max_u, sender->u + kRecordChromaSlack) << begun.first;
      EXPECT_GE(decoded.min_v, sender->v - kRecordChromaSlack) << begun.first;
      EXPECT_LE(decoded.max_v, sender->v + kRecordChromaSlack) << begun.first;
    }
    if (begun.kind == kRecordBusinessKind) {
      business_subflags.insert(begun.subflag);
      if (begun.subflag == 1)
        text_session = id;
      else
        layout_session = id;
    }
  }
  EXPECT_EQ(business_subflags, (std::set<int>{1, 2}));
  // The text objects carry the chat's texts and senders in order.
  size_t next = 0;
  for (const json& object : RecordDataOf(summary, text_session)) {
    const std::string payload = object["payload"].get<std::string>();
    if (next < kChat.size() &&
        payload.find(RecordHex(kChat[next].second)) != std::string::npos) {
      EXPECT_NE(payload.find(RecordHex(kChat[next].first)), std::string::npos)
          << kChat[next].second;
      ++next;
    }
  }
  EXPECT_EQ(next, kChat.size()) << "texts found in order";

  // The whole room played through the play controller into the player's
  // own managers: every video session shows its sender's tint at the size
  // the receive stream decoded it in, the share's viewer is shown the
  // host's screen; the chat comes back in order with its senders, every
  // layout record reaches the business observers, and every session ends.
  // At the record's pace the decoders show nearly every picture (handed
  // over at the pace of reading, three streams at once, they dropped most
  // of the burst, and on a busy machine a session could stop short of even
  // three); half of what the receive stream above decoded leaves room for
  // a busy machine.
  std::map<uint32_t, int64_t> wanted_pictures;
  for (const auto& [id, decoded] : decoded_by_session)
    wanted_pictures[id] = std::max<int64_t>(1, decoded.frames / 2);
  PlayOptions play;
  play.pictures = wanted_pictures;
  play.share = true;
  play.devices = &devices_;
  play.loudspeaker = kRecordPlayer;
  for (const RecordMember& member : kRecordMembers)
    play.tones[member.account] = member.hz;
  play.quiet_hz = kRecordNobodyHz;
  play.board_doc = board_doc_;
  const PlayedRecord played = PlayRecord(all, folder_.GetPath(), &video, play);
  // The share's viewer is shown the host's whole screen.
  EXPECT_GT(played.share_pictures, 0);
  EXPECT_EQ(played.share_width, 640);
  EXPECT_EQ(played.share_height, 480);
  EXPECT_EQ(played.objects, summary["objects"].size());
  std::set<std::string> played_senders;
  for (const auto& [id, sender_name] : played.video_senders) {
    SCOPED_TRACE(sender_name);
    played_senders.insert(sender_name);
    const RecordMember* sender = nullptr;
    for (const RecordMember& member : kRecordMembers) {
      if (sender_name == member.account)
        sender = &member;
    }
    ASSERT_NE(sender, nullptr);
    ASSERT_TRUE(decoded_by_session.count(id));
    const PictureSummary& shown = played.pictures.at(id);
    EXPECT_GE(shown.frames, wanted_pictures[id]);
    EXPECT_EQ(shown.width, decoded_by_session[id].width);
    EXPECT_EQ(shown.height, decoded_by_session[id].height);
    EXPECT_GE(shown.min_u, sender->u - kRecordChromaSlack);
    EXPECT_LE(shown.max_u, sender->u + kRecordChromaSlack);
    EXPECT_GE(shown.min_v, sender->v - kRecordChromaSlack);
    EXPECT_LE(shown.max_v, sender->v + kRecordChromaSlack);
  }
  EXPECT_EQ(played_senders, everyone);
  EXPECT_EQ(played.texts, (std::vector<std::pair<std::string, std::string>>(
                              kChat.begin(), kChat.end())));
  EXPECT_EQ(played.sync_states,
            static_cast<int>(RecordDataOf(summary, layout_session).size()));
  EXPECT_EQ(played.open_sessions, 0u);
  // Every sender's voice session is heard at its tone until the voice face
  // mutes it; muted by id, by first name or all, exactly those go silent.
  std::set<std::string> voice_senders;
  for (const auto& [id, sender_name] : played.voice_senders)
    voice_senders.insert(sender_name);
  EXPECT_EQ(voice_senders, everyone);
  EXPECT_EQ(played.voice_turns.size(), 4u)
      << "the record's voice lasted " << played.voice_span_ms << " ms";
  // The record's voices carry a little of one another's tones, so the
  // monitor tells besides which streams went silent: none, one, another
  // one, all three.
  const size_t kSilentStreams[] = {0, 1, 1, 3};
  for (size_t i = 0; i < played.voice_turns.size() && i < 4; ++i) {
    const VoiceTurn& turn = played.voice_turns[i];
    SCOPED_TRACE(turn.name + ", last heard: " + turn.last_piece);
    EXPECT_TRUE(turn.recorded);
    EXPECT_TRUE(turn.as_wanted);
    EXPECT_EQ(turn.streams, 3u);
    EXPECT_EQ(turn.silent_streams.size(), kSilentStreams[i]);
  }
  if (played.voice_turns.size() >= 3) {
    EXPECT_NE(played.voice_turns[1].silent_streams,
              played.voice_turns[2].silent_streams);
  }
  // The volume goes to the media library and back.
  EXPECT_EQ(played.volumes.size(), 3u);
  for (const std::vector<double>& volume : played.volumes) {
    ASSERT_EQ(volume.size(), 3u);
    EXPECT_NEAR(volume[1], volume[0], 0.01);
    EXPECT_NEAR(volume[2], volume[0], 0.01);
  }
  // The level monitor rises while the tones play and falls when they are
  // muted.
  EXPECT_GT(played.level_reports, 0);
  EXPECT_GT(played.playing_level, played.quiet_level);
  EXPECT_LT(played.muted_level, played.playing_level);
  // The player's board holds the host's at her record's end.
  ASSERT_TRUE(host_board.is_object());
  ASSERT_TRUE(played.board_digest.is_object());
  EXPECT_EQ(played.board_digest.value("digest", json()),
            host_board.value("digest", json()));
  // One time-index entry per second that has objects (the index starts
  // from second 0, which so needs none).
  std::set<int64_t> seconds_with_objects;
  for (const json& object : summary["objects"])
    seconds_with_objects.insert(object["time"].get<int64_t>() /
                                kRecordMicrosPerSecond);
  std::vector<int64_t> indexed;
  for (const json& entry : summary["time_index"])
    indexed.push_back(entry["time"].get<int64_t>() / kRecordMicrosPerSecond);
  seconds_with_objects.erase(0);
  std::set<int64_t> indexed_seconds(indexed.begin(), indexed.end());
  indexed_seconds.erase(0);
  EXPECT_EQ(indexed_seconds, seconds_with_objects);
  EXPECT_EQ(std::set<int64_t>(indexed.begin(), indexed.end()).size(),
            indexed.size());
  EXPECT_GE(seconds_with_objects.size(), 2u);

  // Bob's records, one module each; the shared content is the whiteboard
  // and the host's screen share he sees.
  const struct {
    const base::FilePath* path;
    std::set<int> kinds;
  } kOneModule[] = {
      {&bob_voice, {kRecordVoiceKind}},
      {&bob_shared, {kRecordWhiteboardKind, kRecordDesktopShareKind}},
      {&bob_business, {kRecordBusinessKind}},
      {&bob_video, {kRecordVideoKind}}};
  for (const auto& one : kOneModule) {
    SCOPED_TRACE(one.path->value());
    const json read = Read(*one.path);
    ASSERT_TRUE(read.is_object());
    std::set<int> kinds;
    for (const auto& [id, session] : BegunRecordSessions(read))
      kinds.insert(session.kind);
    EXPECT_EQ(kinds, one.kinds);
  }
  EXPECT_EQ(RecordAccountsOfKind(BegunRecordSessions(Read(bob_shared)),
                                 kRecordDesktopShareKind),
            std::set<std::string>{kRecordHost});
  // His business record holds Carol's text; his video record his camera.
  const json business = Read(bob_business);
  bool carol_text = false;
  for (const json& object : business["objects"]) {
    carol_text =
        carol_text || object["payload"].get<std::string>().find(
                          RecordHex(kChat[1].second)) != std::string::npos;
  }
  EXPECT_TRUE(carol_text);
  EXPECT_EQ(RecordAccountsOfKind(BegunRecordSessions(Read(bob_video)),
                                 kRecordVideoKind),
            std::set<std::string>{"bob"});

  // The finished record without its tables repairs to itself.
  const RecordBytes finished = ReadRecordBytes(all);
  rec::RecordHeader header;
  ASSERT_TRUE(rec::DecodeRecordHeader(finished.data() + 16, &header));
  RecordBytes cut(finished.begin(),
                  finished.begin() + header.time_index_offset);
  header.last_time = header.start_time;
  header.time_index_offset = 0;
  header.session_life_offset = 0;
  header.no_key_offset = 0;
  rec::EncodeRecordHeader(header, cut.data() + 16);
  const RepairedRecord itself =
      RepairRecordInChunks(cut, 32768, Path("itself.emvx"));
  ASSERT_EQ(itself.result, 0);
  // Every block byte for byte and the recorder's tables, but a repaired
  // record lists no desktop-share session.
  ASSERT_GE(itself.file.size(), cut.size());
  EXPECT_TRUE(std::equal(cut.begin() + 84, cut.end(), itself.file.begin() + 84))
      << "the repair wrote other blocks";
  const json rebuilt = Read(Path("itself.emvx"));
  ASSERT_TRUE(rebuilt.is_object());
  EXPECT_EQ(rebuilt["objects"], summary["objects"]);
  EXPECT_EQ(rebuilt["no_key"], summary["no_key"]);
  // The same seconds and objects; the share's key objects lower no key
  // offset of the rebuilt index.
  ASSERT_EQ(rebuilt["time_index"].size(), summary["time_index"].size());
  for (size_t i = 0; i < summary["time_index"].size(); ++i) {
    const json& made = rebuilt["time_index"][i];
    const json& kept = summary["time_index"][i];
    EXPECT_EQ(made["time"], kept["time"]) << i;
    EXPECT_EQ(made["offset"], kept["offset"]) << i;
    EXPECT_GE(made["key_offset"].get<int64_t>(),
              kept["key_offset"].get<int64_t>())
        << i;
  }
  json lives = json::array();
  for (const json& life : summary["sessions"]) {
    if (life["kind"].get<int>() != kRecordDesktopShareKind)
      lives.push_back(life);
  }
  EXPECT_LT(lives.size(), summary["sessions"].size());
  EXPECT_EQ(rebuilt["sessions"], lives);

  // Carol's killed record: no tables, and whatever the chunks, the repair
  // copies every complete block and makes the same tables.
  const RecordBytes dead = ReadRecordBytes(killed);
  ASSERT_GT(dead.size(), 84u);
  ASSERT_TRUE(rec::DecodeRecordHeader(dead.data() + 16, &header));
  EXPECT_EQ(header.time_index_offset, int64_t{0});
  std::optional<RepairedRecord> first;
  for (size_t chunk : {size_t{1}, size_t{35}, size_t{36}, size_t{4096},
                       size_t{32768}, dead.size()}) {
    SCOPED_TRACE(chunk);
    RepairedRecord out = RepairRecordInChunks(
        dead, chunk, Path("repaired" + std::to_string(chunk) + ".emvx"));
    ASSERT_EQ(out.result, 0);
    // At most one cut block stays behind.
    EXPECT_LT(out.pending, dead.size() - 84);
    if (!first) {
      first = std::move(out);
      continue;
    }
    EXPECT_EQ(out.pending, first->pending);
    EXPECT_EQ(out.index, first->index);
    EXPECT_EQ(out.lives, first->lives);
    EXPECT_EQ(out.no_keys, first->no_keys);
    EXPECT_TRUE(out.file == first->file);
  }
  ASSERT_TRUE(first);
  // Every complete block is there byte for byte.
  const size_t blocks_end = dead.size() - first->pending;
  ASSERT_GE(first->file.size(), blocks_end);
  EXPECT_TRUE(std::equal(dead.begin() + 84, dead.begin() + blocks_end,
                         first->file.begin() + 84));
  const json repaired = Read(Path("repaired1.emvx"));
  ASSERT_TRUE(repaired.is_object());
  EXPECT_FALSE(repaired["tables_missing"].get<bool>());
  // Mode 2 with Bob alone: his voice and video, Carol's business streams,
  // nothing of anybody else.
  const std::map<int, BegunSession> carol = BegunRecordSessions(repaired);
  EXPECT_EQ(RecordAccountsOfKind(carol, kRecordVoiceKind),
            std::set<std::string>{"bob"});
  EXPECT_EQ(RecordAccountsOfKind(carol, kRecordVideoKind),
            std::set<std::string>{"bob"});
  EXPECT_EQ(RecordAccountsOfKind(carol, kRecordBusinessKind),
            std::set<std::string>{"carol"});
  EXPECT_EQ(carol.size(), 4u);

  // A client of the room plays the host's record back through the engine's
  // playback, into the room, with a seek; then Carol's killed record,
  // refused until the playback has repaired it.
  constexpr RecordMember kReplayer = {"replayer", 1500, 128, 128};
  std::string error;
  ASSERT_TRUE(devices_.AddClient(kReplayer.account, kReplayer.hz, &error))
      << error;
  ASSERT_NO_FATAL_FAILURE(Enter(kReplayer));
  const std::string replayer = kReplayer.account;
  auto report = [&](const char* what, json fields = json::object()) {
    fields["what"] = what;
    return Event("playback", fields);
  };
  const base::TimeDelta kRecordLength = base::TimeDelta::FromSeconds(120);
  Run(replayer, {{"op", "playback_open"}, {"path", all.value()}});
  Expect(replayer, report("OnOpen", {{"result", 0}}), "the open");
  const json state = Run(replayer, {{"op", "playback_state"}});
  EXPECT_TRUE(state.value("opened", false)) << state;
  std::set<std::string> video_senders;
  for (const json& session : state["sessions"]["video"])
    video_senders.insert(session.value("first", ""));
  EXPECT_EQ(video_senders, everyone) << state;
  EXPECT_GT(state.value("duration", 0), 0) << state;
  Run(replayer, {{"op", "playback_play"}});
  Expect(replayer, report("OnPlay", {{"result", 0}}), "the play");
  EXPECT_TRUE(
      Client(replayer)
          .WaitFor(report("OnPlayProgress", {{"position", 1}}), kRecordLength)
          .has_value())
      << Client(replayer).Transcript();
  Run(replayer, {{"op", "playback_pause"}});
  Expect(replayer, report("OnPause", {{"result", 0}}), "the pause");
  auto cameras = [&] {
    return Run(replayer, {{"op", "video_devices"}})
        .value("devices", json::array())
        .size();
  };
  // Past every camera's first key frame: each recorded video is a device
  // of the replayer's beside its own camera once the record plays on (a
  // seek while paused replays only what the working copy holds yet).
  Run(replayer, {{"op", "playback_seek"}, {"seconds", 10}});
  Expect(replayer, report("OnSkip", {{"result", 0}}), "the seek");
  Run(replayer, {{"op", "playback_continue"}});
  Expect(replayer, report("OnContinue", {{"result", 0}}), "the continue");
  Expect(replayer, report("OnPlayProgress", {{"position", 11}}),
         "the eleventh second");
  EXPECT_EQ(cameras(), 1u + everyone.size());
  EXPECT_TRUE(Client(replayer)
                  .WaitFor(report("OnPlayComplete"), kRecordLength)
                  .has_value())
      << Client(replayer).Transcript();
  // The end withdraws them.
  EXPECT_EQ(cameras(), 1u);
  Run(replayer, {{"op", "playback_close"}});
  Run(replayer, {{"op", "playback_close"}}, -2035);

  Run(replayer, {{"op", "playback_open"}, {"path", killed.value()}}, -2404);
  Run(replayer, {{"op", "playback_repair"}, {"path", killed.value()}});
  Expect(replayer, report("OnStartRepair", {{"result", 0}}), "the repair");
  Expect(replayer, report("OnRepairProgress"), "the repair's progress");
  EXPECT_TRUE(
      Client(replayer)
          .WaitFor(report("OnRepairComplete", {{"result", 0}}), kRecordLength)
          .has_value())
      << Client(replayer).Transcript();
  Run(replayer, {{"op", "playback_stop_repair"}});
  EXPECT_FALSE(
      Run(replayer, {{"op", "playback_state"}}).value("repairing", true));
  Run(replayer, {{"op", "playback_open"}, {"path", killed.value()}});
  Expect(replayer, report("OnOpen", {{"result", 0}}), "the repaired open");
  Run(replayer, {{"op", "playback_play"}, {"names", {"bob"}}});
  Expect(replayer, report("OnPlay", {{"result", 0}}), "the repaired play");
  EXPECT_TRUE(Client(replayer)
                  .WaitFor(report("OnPlayComplete"), kRecordLength)
                  .has_value())
      << Client(replayer).Transcript();
  Run(replayer, {{"op", "playback_close"}});
  EXPECT_EQ(Client(replayer).Quit(), 0) << Client(replayer).Transcript();

  // Another room: its host plays the host's record into it while a viewer
  // there listens. The played videos are cameras of the player's; the
  // viewer hears the recorded tones but while the play is paused, and its
  // board ends as the host's was at her record's end.
  testserver::RoomDescription play_room;
  play_room.name = "Play room";
  play_room.password = "secret";
  constexpr RecordMember kPlayer = {"pat", 1700, 128, 128};
  constexpr RecordMember kViewer = {"quinn", 1900, 128, 128};
  play_room.roles[kPlayer.account] = 2;
  testserver::TestServer play_server(play_room);
  ASSERT_TRUE(play_server.Start(testserver::ServerOptions(), &error)) << error;
  for (const RecordMember& member : {kPlayer, kViewer}) {
    ASSERT_TRUE(devices_.AddClient(member.account, member.hz, &error)) << error;
    ASSERT_NO_FATAL_FAILURE(Enter(member, &play_server, &play_room));
    Expect(member.account, Event("wb", {{"what", "OnWhiteboardSynced"}}),
           "the whiteboard's sync");
  }
  const std::string player = kPlayer.account;
  const std::string viewer = kViewer.account;
  Run(player, {{"op", "apply_speak"}, {"apply", true}});
  Expect(player, Event("apply_speak", {{"result", 0}}), "its application");
  Run(player, {{"op", "playback_open"}, {"path", all.value()}});
  Expect(player, report("OnOpen", {{"result", 0}}), "the open");
  const int64_t duration =
      Run(player, {{"op", "playback_state"}}).value("duration", int64_t{0});
  Run(player, {{"op", "playback_play"}});
  Expect(player, report("OnPlay", {{"result", 0}}), "the play");
  Expect(player, report("OnPlayProgress", {{"position", 1}}),
         "the first second");
  Run(player, {{"op", "playback_pause"}});
  Expect(player, report("OnPause", {{"result", 0}}), "the pause");
  Run(player, {{"op", "playback_seek"}, {"seconds", 10}});
  Expect(player, report("OnSkip", {{"result", 0}}), "the seek");
  // Once the record plays on (a seek while paused replays only what the
  // working copy holds yet), each recorded camera is one of the player's
  // beside its own.
  Run(player, {{"op", "playback_continue"}});
  Expect(player, report("OnContinue", {{"result", 0}}), "the continue");
  Expect(player, report("OnPlayProgress", {{"position", 11}}),
         "the eleventh second");
  EXPECT_EQ(Run(player, {{"op", "video_devices"}})
                .value("devices", json::array())
                .size(),
            1u + everyone.size());
  // The recorded tones on the viewer's loudspeaker, none while paused,
  // both again after the continue.
  const double kHostHz = kRecordMembers[0].hz;
  const double kBobHz = kRecordMembers[1].hz;
  const base::TimeDelta kToneWait = base::TimeDelta::FromSeconds(30);
  auto listen =
      [&](const std::function<bool(const std::vector<int16_t>&)>& heard) {
        bool failed = false;
        const bool ok = devices_.ListenUntil(viewer, heard, kToneWait, &failed);
        EXPECT_FALSE(failed) << "the viewer's loudspeaker did not record";
        return ok;
      };
  auto tones = [&](const std::vector<int16_t>& mono) {
    return ToneHeard(mono, kHostHz, kRecordNobodyHz) &&
           ToneHeard(mono, kBobHz, kRecordNobodyHz);
  };
  auto quiet = [&](const std::vector<int16_t>& mono) {
    return ToneSilent(mono, kHostHz, {}) && ToneSilent(mono, kBobHz, {});
  };
  EXPECT_TRUE(listen(tones)) << "the recorded tones while playing\n"
                             << Client(player).Transcript();
  Run(player, {{"op", "playback_pause"}});
  Expect(player, report("OnPause", {{"result", 0}}), "the second pause");
  EXPECT_TRUE(listen(quiet)) << "silence while paused";
  Run(player, {{"op", "playback_continue"}});
  Expect(player, report("OnContinue", {{"result", 0}}), "the second continue");
  EXPECT_TRUE(listen(tones)) << "the recorded tones after the continue";
  // To the record's end, a second at a time.
  const std::optional<json> complete =
      Client(player).WaitFor(report("OnPlayComplete"), kRecordLength);
  ASSERT_TRUE(complete) << Client(player).Transcript();
  const std::optional<json> last = Client(player).WaitFor(
      [&](const json& line) {
        return report("OnPlayProgress")(line) &&
               line.value("position", int64_t{-1}) ==
                   line.value("duration", int64_t{-2});
      },
      base::TimeDelta());
  EXPECT_TRUE(last) << "no progress at the record's duration " << duration;
  // One progress a second: after the seek every whole second up to the
  // end once, in order, and nothing while paused.
  std::vector<int64_t> positions;
  while (const std::optional<json> progress = Client(player).WaitFor(
             report("OnPlayProgress"), base::TimeDelta())) {
    positions.push_back(progress->value("position", int64_t{-1}));
  }
  std::vector<int64_t> after_seek;
  for (int64_t position : positions) {
    if (position > 10)
      after_seek.push_back(position);
  }
  // (The eleventh was waited for above.)
  std::vector<int64_t> every_second;
  for (int64_t second = 12; second < duration; ++second)
    every_second.push_back(second);
  EXPECT_EQ(after_seek, every_second) << json(positions);
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()))
      << json(positions);
  // The viewer's board holds the host's at her record's end.
  auto expect_host_board = [&](const char* when) {
    const json viewer_board =
        Run(viewer, {{"op", "wb_digest"}, {"doc", board_doc_}})
            .value("digest", json());
    ASSERT_TRUE(viewer_board.is_object()) << when;
    EXPECT_EQ(viewer_board.value("digest", json()),
              host_board.value("digest", json()))
        << when;
  };
  expect_host_board("at the record's end");

  // Played again from its start: past every camera's first key frame the
  // player shares the recorded cameras, and the viewer views them and the
  // played share. Then sought back to the first second and forward to the
  // last but one: each seek rebuilds the board from the record once, and
  // it ends as the host's, no item twice; the tones come back after the
  // seek backwards.
  Run(player, {{"op", "playback_play"}});
  Expect(player, report("OnPlay", {{"result", 0}}), "the second play");
  Expect(player, report("OnPlayProgress", {{"position", 9}}),
         "the second play's ninth second");
  const json player_cameras =
      Run(player, {{"op", "video_devices"}}).value("devices", json::array());
  EXPECT_EQ(player_cameras.size(), 1u + everyone.size());
  std::vector<uint32_t> played_cameras;
  for (const json& camera : player_cameras) {
    if (camera.value("id_string", "").rfind("Playback", 0) == 0)
      played_cameras.push_back(camera.value("id", 0u));
  }
  EXPECT_EQ(played_cameras.size(), everyone.size()) << player_cameras;
  for (uint32_t camera : played_cameras) {
    Run(player, {{"op", "share_camera"}, {"device", camera}});
    Run(viewer,
        {{"op", "open_remote_video"}, {"account", player}, {"device", camera}});
    Run(viewer,
        {{"op", "add_viewer"}, {"account", player}, {"device", camera}});
  }
  json share_points = json::array();
  for (const auto& point : kRecordSharePoints)
    share_points.push_back({point[0], point[1]});
  Run(viewer,
      {{"op", "view_share"}, {"account", player}, {"points", share_points}});
  // The viewer sees every recorded camera in its sender's tint.
  std::set<std::string> viewed_tints;
  for (uint32_t camera : played_cameras) {
    const std::optional<json> pictures = Client(viewer).WaitFor(
        Event("pictures", {{"account", player}, {"device", camera}}),
        kRecordLength);
    ASSERT_TRUE(pictures) << "no pictures of the played camera " << camera
                          << "\n"
                          << Client(viewer).Transcript();
    for (const RecordMember& member : kRecordMembers) {
      if (std::abs(pictures->value("u", -1) - member.u) <= kRecordChromaSlack &&
          std::abs(pictures->value("v", -1) - member.v) <= kRecordChromaSlack)
        viewed_tints.insert(member.account);
    }
  }
  EXPECT_EQ(viewed_tints, everyone);
  // And the host's screen, whole and in its colour.
  const std::optional<json> share = Client(viewer).WaitFor(
      Event("share_picture", {{"account", player}}), kRecordLength);
  ASSERT_TRUE(share) << "no picture of the played share\n"
                     << Client(viewer).Transcript();
  EXPECT_EQ(share->value("width", 0), 640) << *share;
  EXPECT_EQ(share->value("height", 0), 480) << *share;
  ASSERT_EQ(share->value("colors", json::array()).size(),
            std::size(kRecordSharePoints))
      << *share;
  for (const json& colour : (*share)["colors"]) {
    const int want[] = {(kRecordScreenColour >> 16) & 0xff,
                        (kRecordScreenColour >> 8) & 0xff,
                        kRecordScreenColour & 0xff};
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(colour[c].get<int>(), want[c], kRecordShareSlack) << *share;
  }
  for (const int64_t to : {int64_t{1}, duration - 2}) {
    SCOPED_TRACE(to);
    Run(player, {{"op", "playback_seek"}, {"seconds", to}});
    Expect(player, report("OnSkip", {{"result", 0}}), "the seek");
    if (to == 1) {
      EXPECT_TRUE(listen(tones)) << "the recorded tones after the seek";
    }
  }
  ASSERT_TRUE(Client(player).WaitFor(report("OnPlayComplete"), kRecordLength))
      << Client(player).Transcript();
  expect_host_board("after a backward and a forward seek");
  Run(player, {{"op", "playback_close"}});

  // The progress of the plays before that no wait took is none of the
  // next play's.
  while (Client(player).WaitFor(report("OnPlayProgress"), base::TimeDelta())) {
  }

  // Bob's sessions alone: his camera the only one played and seen, his
  // tone heard and the host's not.
  Run(player, {{"op", "playback_open"}, {"path", all.value()}});
  Expect(player, report("OnOpen", {{"result", 0}}), "the third open");
  Run(player, {{"op", "playback_play"}, {"names", {"bob"}}});
  Expect(player, report("OnPlay", {{"result", 0}}), "Bob's play");
  Expect(player, report("OnPlayProgress", {{"position", 1}}),
         "Bob's first second");
  // Past his camera's first key frame, its session has begun once a
  // second more has played.
  Run(player, {{"op", "playback_seek"}, {"seconds", 10}});
  Expect(player, report("OnSkip", {{"result", 0}}), "Bob's seek");
  Expect(player, report("OnPlayProgress", {{"position", 11}}),
         "Bob's eleventh second");
  std::vector<uint32_t> bob_cameras;
  const json bob_devices = Run(player, {{"op", "video_devices"}});
  for (const json& camera : bob_devices.value("devices", json::array())) {
    if (camera.value("id_string", "").rfind("Playback", 0) == 0)
      bob_cameras.push_back(camera.value("id", 0u));
  }
  ASSERT_EQ(bob_cameras.size(), 1u) << bob_devices << "\n"
                                    << Client(player).Transcript();
  Run(player, {{"op", "share_camera"}, {"device", bob_cameras[0]}});
  Run(viewer, {{"op", "open_remote_video"},
               {"account", player},
               {"device", bob_cameras[0]}});
  Run(viewer,
      {{"op", "add_viewer"}, {"account", player}, {"device", bob_cameras[0]}});
  const std::optional<json> bob_pictures = Client(viewer).WaitFor(
      Event("pictures", {{"account", player}, {"device", bob_cameras[0]}}),
      kRecordLength);
  ASSERT_TRUE(bob_pictures) << Client(viewer).Transcript();
  EXPECT_NEAR(bob_pictures->value("u", -1), kRecordMembers[1].u,
              kRecordChromaSlack);
  EXPECT_NEAR(bob_pictures->value("v", -1), kRecordMembers[1].v,
              kRecordChromaSlack);
  EXPECT_TRUE(listen([&](const std::vector<int16_t>& mono) {
    return ToneHeard(mono, kBobHz, kRecordNobodyHz) &&
           ToneSilent(mono, kHostHz, {kBobHz});
  })) << "Bob's tone alone";
  Run(player, {{"op", "playback_close"}});
  for (const std::string& account : {player, viewer})
    EXPECT_EQ(Client(account).Quit(), 0) << Client(account).Transcript();
}

}  // namespace
}  // namespace integration
