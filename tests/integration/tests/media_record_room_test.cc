// A headless client in a room of the loopback servers records its screen,
// a private Xvfb on which this test shows a window of a known colour, with
// its own voice (a tone on its microphone of the private sound server) and
// the computer's sound (another tone played into the server's default
// output), into media files through the engine's record interface, and to
// an RTMP server
// through a live output on the same recorder: each file and the server's
// copy decode to the screen at the scale asked with the window's colour in
// its place, a size limit continues the recording in " (1)" and " (2)"
// files with the saved and closed notices of each, and a second start of the
// same output, a refused size and the state bits answer as the record interface
// says.
#include <xcb/xcb.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "base/time.h"
#include "core/jrtc/desktop/tests/support/xvfb_display.h"
#include "core/vv/media_file/tests/support/media_file_probe.h"
#include "core/vv/media_file/tests/support/rtmp_copy.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/pulse_room_devices.h"
#include "tests/integration/tests/support/room_entry_step.h"
#include "tests/server/test_server.h"

namespace integration {
namespace {

using nlohmann::json;

constexpr int kDeskWidth = 640;
constexpr int kDeskHeight = 480;
// Red, as the recording's Y, U and V, and black.
constexpr int kRecordedRed[3] = {81, 90, 240};
constexpr int kRecordedBlack[3] = {16, 128, 128};
// The tone of the client's microphone on the private sound server.
constexpr double kVoiceHz = 440;
// The tone played into the server's default output: the computer's sound.
constexpr double kSystemHz = 1000;
// The tones are measured in pieces this long (seconds): a loaded machine's
// microphone or loudspeaker falls short of the mix's pace now and then, and
// each gap of silence the mix holds moves the tone's phase.
constexpr double kTonePiece = 0.1;

// A red window over the screen's top left quarter, kept on top by the X
// server itself (no window manager moves it).
class RedPane {
 public:
  explicit RedPane(const std::string& display)
      : connection_(xcb_connect(display.c_str(), nullptr)) {
    if (xcb_connection_has_error(connection_))
      return;
    xcb_screen_t* screen =
        xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const xcb_window_t window = xcb_generate_id(connection_);
    const uint32_t values[] = {0xff0000, 1};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root,
                      0, 0, kDeskWidth / 2, kDeskHeight / 2, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection_, window);
    free(xcb_get_input_focus_reply(connection_,
                                   xcb_get_input_focus(connection_), nullptr));
    ok_ = true;
  }
  ~RedPane() { xcb_disconnect(connection_); }
  bool ok() const { return ok_; }

 private:
  xcb_connection_t* connection_;
  bool ok_ = false;
};

class MediaRecordRoomTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display_.ok()) << "Xvfb did not start";
    pane_ = std::make_unique<RedPane>(display_.display());
    ASSERT_TRUE(pane_->ok());
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    room_.name = "Record room";
    room_.password = "secret";
    room_.roles["ann"] = 2;
    server_ = std::make_unique<testserver::TestServer>(room_);
    std::string error;
    ASSERT_TRUE(server_->Start(testserver::ServerOptions(), &error)) << error;
    std::string why;
    sound_ = PulseRoomDevices::ServerAvailable(&why);
    if (sound_) {
      ASSERT_TRUE(devices_.AddClient("ann", kVoiceHz, &error)) << error;
      // Her loudspeaker is the computer's output, and it sounds a tone of
      // its own.
      ASSERT_TRUE(devices_.SetDefaultOutput("ann", &error)) << error;
      ASSERT_TRUE(devices_.PlayInto(PulseRoomDevices::OutputOf("ann"),
                                    kSystemHz, &error))
          << error;
    }
    ASSERT_TRUE(client_.Start({})) << client_.Transcript();
    // The installation's stream-cipher vector, without which her voice
    // stream is not started.
    Run({{"op", "stream_cipher_iv"}, {"iv", "0123456789abcdef"}});
    Run(RoomEntryStep(*server_, room_, "ann"));
    ASSERT_TRUE(client_.WaitFor(Event("entry_result", {{"result", 0}})))
        << client_.Transcript();
    if (!sound_)
      return;
    // Her microphone sounds a tone; she speaks, so her voice runs.
    Run({{"op", "voice_devices"}});
    Run({{"op", "choose_voice_devices"},
         {"input", PulseRoomDevices::InputOf("ann")},
         {"output", PulseRoomDevices::OutputOf("ann")}});
    Run({{"op", "apply_speak"}, {"apply", true}});
    ASSERT_TRUE(client_.WaitFor(Event("apply_speak", {{"result", 0}})))
        << client_.Transcript();
  }

  json Run(const json& step, int result = 0) {
    std::optional<json> answer = client_.Step(step);
    EXPECT_TRUE(answer.has_value()) << "no answer to " << step.dump() << "\n"
                                    << client_.Transcript();
    if (!answer)
      return json();
    EXPECT_EQ(result, answer->value("result", -99999)) << *answer;
    return *answer;
  }

  // Waits for the record notice `what` of `path`.
  bool Notice(const std::string& what,
              const std::string& path,
              bool success = true) {
    return client_
        .WaitFor(Event("record", {{"what", what},
                                  {"success", success},
                                  {"error", 0},
                                  {"path", path}}),
                 base::TimeDelta::FromSeconds(60))
        .has_value();
  }

  std::string PathOf(const std::string& name) const {
    return dir_.GetPath().Append(name).value();
  }

  bool sound_ = false;
  PulseRoomDevices devices_;
  jrtc::testing::XvfbDisplay display_{kDeskWidth, kDeskHeight};
  std::unique_ptr<RedPane> pane_;
  base::ScopedTempDir dir_;
  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  ClientProcess client_{"ann"};
};

TEST_F(MediaRecordRoomTest, TheScreenRecordDecodesToTheScreenInEveryFile) {
  const std::string path = PathOf("screen.mp4");
  const std::string next = PathOf("screen (1).mp4");
  const std::string third = PathOf("screen (2).mp4");
  // The live output goes to an RTMP server that copies it into a file.
  vv::RtmpCopy live(PathOf("live.flv"));
  ASSERT_TRUE(live.Start()) << "ffmpeg did not listen";
  const std::string& flv = live.address();
  json record = {{"op", "screen_record_start"},
                 {"path", path},
                 {"kind", 0},
                 {"scale", 50},
                 {"frame_rate", 15},
                 {"quality", 80},
                 {"source_flags", 3},
                 {"sample_rate", 44100},
                 {"channels", 1},
                 {"split_type", 0},
                 {"split_limit", 24 * 1024}};
  Run(record);
  EXPECT_EQ(2, Run({{"op", "record_state"}}).value("state", -1));
  json again = record;
  again["path"] = PathOf("other.mp4");
  Run(again, -2400);
  // The live output of the screen joins the running recorder.
  Run({{"op", "screen_live_start"}, {"address", flv}, {"scale", 100}});
  json state = Run({{"op", "record_state"}});
  EXPECT_EQ(2, state.value("state", -1));
  EXPECT_TRUE(state.value("screen_live", false));
  EXPECT_TRUE(state.value("live", false));

  ASSERT_TRUE(Notice("OnScreenRecordOpened", path)) << client_.Transcript();
  ASSERT_TRUE(Notice("OnScreenLiveOpened", flv)) << client_.Transcript();
  // The size limit closes the first file and goes on in the next: a file a
  // split closes is saved and closed as not done, the recording going on.
  ASSERT_TRUE(Notice("OnScreenRecordSaved", path, false))
      << client_.Transcript();
  ASSERT_TRUE(Notice("OnScreenRecordClosed", path, false))
      << client_.Transcript();
  ASSERT_TRUE(Notice("OnScreenRecordOpened", next)) << client_.Transcript();
  ASSERT_TRUE(Notice("OnScreenRecordSaved", next, false))
      << client_.Transcript();
  ASSERT_TRUE(Notice("OnScreenRecordClosed", next, false))
      << client_.Transcript();
  ASSERT_TRUE(Notice("OnScreenRecordOpened", third)) << client_.Transcript();
  Run({{"op", "screen_record_stop"}});
  ASSERT_TRUE(Notice("OnScreenRecordSaved", third)) << client_.Transcript();
  ASSERT_TRUE(Notice("OnScreenRecordClosed", third)) << client_.Transcript();
  state = Run({{"op", "record_state"}});
  EXPECT_EQ(0, state.value("state", -1));
  EXPECT_TRUE(state.value("screen_live", false)) << "the live runs on";
  Run({{"op", "screen_live_stop"}});
  ASSERT_TRUE(Notice("OnScreenLiveClosed", flv)) << client_.Transcript();
  EXPECT_FALSE(Run({{"op", "record_state"}}).value("live", true));
  EXPECT_TRUE(live.Wait()) << "the stream ended well";

  // A picture of no size is refused, holding nothing.
  Run({{"op", "mix_record_start"},
       {"path", PathOf("mix.mp4")},
       {"width", 0},
       {"height", 240},
       {"sample_rate", 44100},
       {"channels", 1}},
      -2000);
  EXPECT_EQ(0, Run({{"op", "record_state"}}).value("state", -1));
  // The writers finish their files before the client ends.
  EXPECT_EQ(0, client_.Quit());

  struct Case {
    std::string path;
    const char* codec;
    int width, height;
  } const kCases[] = {
      {path, "h264", kDeskWidth / 2, kDeskHeight / 2},
      {next, "h264", kDeskWidth / 2, kDeskHeight / 2},
      {live.copy(), "flv1", kDeskWidth / 2, kDeskHeight / 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    const vv::ProbedMedia media = vv::ProbeMediaFile(
        c.path,
        {{c.width / 4, c.height / 4}, {c.width * 3 / 4, c.height * 3 / 4}});
    ASSERT_TRUE(media.opened);
    // The live copy's streams stand in the order their first packets came
    // over the stream, which the sound may win.
    EXPECT_NE(std::find(media.codecs.begin(), media.codecs.end(), c.codec),
              media.codecs.end())
        << media.codecs.size() << " streams";
    EXPECT_EQ(c.width, media.width);
    EXPECT_EQ(c.height, media.height);
    EXPECT_GT(media.video_frames, 0);
    ASSERT_EQ(3u, media.points.size());
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(kRecordedRed[i], media.points[1][i], 24) << "the pane";
      EXPECT_NEAR(kRecordedBlack[i], media.points[2][i], 24) << "the screen";
    }
    // Source flags 3: the own voice and the computer's sound.
    if (sound_) {
      ASSERT_FALSE(media.sound.empty());
      EXPECT_GT(vv::TonePowerInPieces(media.sound, media.sample_rate, kVoiceHz,
                                      kTonePiece),
                0.05);
      EXPECT_GT(vv::TonePowerInPieces(media.sound, media.sample_rate, kSystemHz,
                                      kTonePiece),
                0.1);
    }
  }
  EXPECT_FALSE(base::PathExists(base::FilePath(PathOf("other.mp4"))));
  EXPECT_FALSE(base::PathExists(base::FilePath(PathOf("mix.mp4"))));
}

}  // namespace
}  // namespace integration
