// The screen-share module without network: its provider switches, the
// answers and bodies it takes on its receive path (malformed ones dropped),
// the room's sharer events and the report over reliable UDP.
#include "meeting/conference/client/screenshare/client_screenshare_module_impl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/simple_test_tick_clock.h"
#include "meeting/conference/client/common/conf_recorder.h"
#include "meeting/conference/client/common/record_module_observer.h"
#include "meeting/conference/client/screenshare/screenshare_messages.h"
#include "meeting/conference/client/screenshare/tests/support/screen_share_probe.h"
#include "meeting/conference/common/protobuf_stream.h"
#include "meeting/screenshare/core/tests/support/fake_capture_device.h"

namespace conf {
namespace {

std::vector<uint8_t> Body(const std::function<void(base::ByteStream&)>& write) {
  return WrittenBytes(write);
}

class ScreenShareModuleTest : public ::testing::Test {
 protected:
  ScreenShareModuleTest() {
    window_.window_capture = true;
    ScreenShareModuleImpl::Options options;
    options.provider_factory = FakeProviderFactory(&log_);
    options.clock = &clock_;
    module_ = std::make_unique<ScreenShareModuleImpl>(&data_, &screen_,
                                                      &window_, options);
  }

  FakeProvider* provider() { return log_.made.back(); }

  void Receive(uint16_t id, const std::vector<uint8_t>& body) {
    module_->OnReceiveMessage(0, id, body.data(),
                              static_cast<uint32_t>(body.size()));
  }
  void Answer(uint16_t id, int32_t result, const QConfScreenSharer& sharer) {
    Receive(id, Body([&](base::ByteStream& stream) {
              WriteSharerAnswer(stream, result, sharer.Get());
            }));
  }

  base::MessageLoop loop_;
  base::SimpleTestTickClock clock_;
  LocalSharedData data_{"ann", "bob"};
  ss::test::FakeCaptureDevice screen_{800, 600, 10};
  ss::test::FakeCaptureDevice window_{300, 200, 4};
  ProviderLog log_;
  std::unique_ptr<ScreenShareModuleImpl> module_;
};

TEST_F(ScreenShareModuleTest, NewProviderStartsInVideoModeOverTheScreen) {
  ASSERT_EQ(1u, log_.made.size());
  EXPECT_EQ(&screen_, log_.devices[0]);
  EXPECT_EQ(1, provider()->calls().video_mode);
  EXPECT_TRUE(module_->IsScreenCapture());
  EXPECT_EQ(1, module_->GetCapturerKind());
}

TEST_F(ScreenShareModuleTest, CaptureModeMakesAProviderOfTheOtherDevice) {
  // The facade's encoder mode is the provider's quality, its capture
  // target the video mode.
  EXPECT_EQ(0, module_->SetEncoderMode(40));
  EXPECT_EQ(0, module_->SetCaptureTarget(0));
  EXPECT_EQ(40, module_->GetEncoderMode());
  EXPECT_EQ(0, module_->GetCaptureTarget());
  struct Case {
    int32_t mode;
    bool registered;
    size_t providers;
    bool window;
    int started;
  } const kCases[] = {
      {0, false, 2, true, 0},  // the window, not started: not registered
      {0, false, 2, true, 0},  // already the window: nothing changes
      // Only 0 counts as asking for the window, but only 1 picks the
      // screen device: another value makes a new window provider.
      {5, false, 3, true, 0},
      {1, true, 4, false, 1},  // the screen, started: registered
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mode);
    if (c.registered) {
      module_->OnScreenSharerAdded(Sharer("ann", 7));
      Answer(kScreenShareRegisterAnswer, 0, Sharer("ann", 7));
      ASSERT_TRUE(module_->IsLocalShareRegistered());
    }
    module_->SelectCapturer(c.mode);
    ASSERT_EQ(c.providers, log_.made.size());
    EXPECT_EQ(c.window ? &window_ : &screen_, log_.devices.back());
    EXPECT_EQ(!c.window, module_->IsScreenCapture());
    // Same video mode, default quality.
    EXPECT_EQ(0, provider()->calls().video_mode);
    EXPECT_EQ(100, provider()->calls().quality);
    EXPECT_EQ(c.started, provider()->calls().started);
  }
}

TEST_F(ScreenShareModuleTest, AnswersChangeOnlyTheMatchingShare) {
  PictureWindow window;
  module_->OnScreenSharerAdded(Sharer("ann", 7));
  module_->OnScreenSharerAdded(Sharer("bob", 8));
  module_->AddViewer("bob", &window);
  struct Case {
    uint16_t id;
    int32_t result;
    QConfScreenSharer sharer;
    bool registered, active;
  } const kCases[] = {
      {kScreenShareRegisterAnswer, -1, Sharer("ann", 7), false, false},
      {kScreenShareRegisterAnswer, 0, Sharer("ann", 9), false, false},
      {kScreenShareRegisterAnswer, 0, Sharer("ann", 7), true, false},
      {kScreenShareViewAnswer, 0, Sharer("bob", 3), true, false},
      {kScreenShareViewAnswer, 0, Sharer("carl", 8), true, false},
      {kScreenShareViewAnswer, 0, Sharer("bob", 8), true, true},
      {kScreenShareUnviewAnswer, -5, Sharer("bob", 8), true, true},
      {kScreenShareUnregisterAnswer, 0, Sharer("ann", 8), true, true},
      {kScreenShareUnregisterAnswer, 0, Sharer("ann", 7), false, true},
      {kScreenShareUnviewAnswer, 0, Sharer("bob", 8), false, false},
  };
  int key_requests = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.id);
    Answer(c.id, c.result, c.sharer);
    EXPECT_EQ(c.registered, module_->IsLocalShareRegistered());
    EXPECT_EQ(c.active, module_->IsViewedShareActive("bob"));
    if (c.id == kScreenShareRegisterAnswer && c.registered)
      ++key_requests;
    EXPECT_EQ(key_requests, provider()->calls().key_requests);
  }
}

TEST_F(ScreenShareModuleTest, ViewersKeyPicturesAreServedOncePerSecond) {
  module_->OnScreenSharerAdded(Sharer("ann", 7));
  // Every step: the clock moves on, the server asks again (a repeated 1095)
  // or the channel ticks; then the complete pictures asked of the provider.
  struct Step {
    int advance_ms;
    bool answer;
    int key_requests;
  } const kSteps[] = {
      {0, true, 1},      // the registration asks at once
      {0, true, 1},      // a viewer's request within the second waits
      {0, true, 1},      // and so does another: they make one
      {0, false, 1},     // the tick before the second is up serves nothing
      {1000, false, 2},  // the tick after it serves the waiting one
      {0, false, 2},     // once
      {300, true, 2},    // a request 0.3 s after waits
      {700, false, 3},   // for the tick a second after the last
      {2000, true, 4},   // a request after a quiet second is served at once
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(testing::Message() << step.advance_ms << " " << step.answer);
    clock_.Advance(base::TimeDelta::FromMilliseconds(step.advance_ms));
    if (step.answer)
      Answer(kScreenShareRegisterAnswer, 0, Sharer("ann", 7));
    else
      module_->OnHandlerTimer(base::TimeDelta::FromMilliseconds(50), 0);
    ASSERT_TRUE(module_->IsLocalShareRegistered());
    EXPECT_EQ(step.key_requests, provider()->calls().key_requests);
  }
}

TEST_F(ScreenShareModuleTest, MalformedBodiesAreDroppedOnTheReceivePath) {
  PictureWindow window;
  module_->OnScreenSharerAdded(Sharer("bob", 8));
  module_->AddViewer("bob", &window);
  Answer(kScreenShareViewAnswer, 0, Sharer("bob", 8));
  ASSERT_TRUE(module_->IsViewedShareActive("bob"));
  StreamState state;
  state.set_conference_id(1);
  state.set_stream_id(8);
  state.set_flags(MakeScreenShareFlags(kScreenSharePayloadFrame, true));
  const std::vector<uint8_t> record = Body([&](base::ByteStream& stream) {
    base::WriteProtobufMessage(stream, state);
  });
  std::vector<uint8_t> huge_frame = record;
  const std::vector<uint8_t> sizes = Body([](base::ByteStream& stream) {
    stream.WriteUInt16(60000);  // width beyond the largest desktop
    stream.WriteUInt16(60000);
    stream.WriteUInt16(32);
    stream.WriteUInt16(32);
  });
  huge_frame.insert(huge_frame.end(), sizes.begin(), sizes.end());
  struct Case {
    uint16_t id;
    std::vector<uint8_t> body;
  } const kCases[] = {
      {kScreenShareStream, {}},
      {kScreenShareStream, {0, 0, 0, 9, 1}},
      {kScreenShareStream, {0xff, 0xff, 0xff, 0xff}},
      {kScreenShareStream, record},  // a frame kind without its frame
      {kScreenShareStream, huge_frame},
      {kScreenShareRemoteControl, {0, 0}},
      {kScreenShareRegisterAnswer, {0, 0, 0}},
      {kScreenShareViewAnswer, {0, 0, 0, 0, 0, 0, 0, 40}},
      {kScreenShareUnviewAnswer, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.id);
    Receive(c.id, c.body);
    base::RunLoop().RunUntilIdle();
  }
  // Nothing changed and nothing was played.
  EXPECT_TRUE(module_->IsViewedShareActive("bob"));
  EXPECT_TRUE(provider()->calls().injected.empty());
  // A well-formed frame still reaches the window.
  std::vector<uint8_t> good = record;
  const std::vector<uint8_t> frame = Body([](base::ByteStream& stream) {
    SolidFrame(16, 16, 4, 5, 6, 1)->Write(stream);
  });
  good.insert(good.end(), frame.begin(), frame.end());
  Receive(kScreenShareStream, good);
  ASSERT_TRUE(ProbeSignal::Get().WaitFor([&] { return window.pictures(); }));
  EXPECT_EQ(std::vector<uint8_t>({4, 5, 6, 0xff}), window.PixelAt(15, 15));
}

TEST_F(ScreenShareModuleTest, RoomSharerEvents) {
  PictureWindow window;
  module_->AddViewer("bob", &window);
  EXPECT_TRUE(module_->HasViewedShare("bob"));
  // The room's sharer at entry: another one than the own share stops it.
  module_->OnCurrentScreenSharer(Sharer("ann", 7));
  EXPECT_EQ(1, provider()->calls().started);
  module_->OnCurrentScreenSharer(Sharer("bob", 8));
  EXPECT_EQ(1, provider()->calls().stopped);
  Answer(kScreenShareViewAnswer, 0, Sharer("bob", 8));
  EXPECT_TRUE(module_->IsViewedShareActive("bob"));
  // No share at all: every viewed share is dropped but stays for its window.
  module_->OnCurrentScreenSharer(QConfScreenSharer());
  EXPECT_FALSE(module_->IsViewedShareActive("bob"));
  EXPECT_TRUE(module_->HasViewedShare("bob"));
  module_->RemoveViewer("bob", &window);
  EXPECT_FALSE(module_->HasViewedShare("bob"));
  // A share without windows goes when its attendee leaves.
  module_->OnScreenSharerAdded(Sharer("carl", 9));
  EXPECT_TRUE(module_->HasViewedShare("carl"));
  module_->OnAttendeeLeft("carl");
  EXPECT_FALSE(module_->HasViewedShare("carl"));
  module_->OnScreenSharerAdded(Sharer("ann", 10));
  EXPECT_EQ(2, provider()->calls().started);
  module_->OnScreenSharerRemoved("ann");
  EXPECT_EQ(2, provider()->calls().stopped);
}

TEST_F(ScreenShareModuleTest, ReportSaysUdpOverReliableUdp) {
  struct Case {
    bool reliable_udp;
    const char* type;
  } const kCases[] = {{true, "UDP"}, {false, "TCP"}};
  for (const Case& c : kCases) {
    module_->OnChannelAuthCompleted(0, c.reliable_udp);
    QConfRemoteMonitor monitor;
    module_->FillRemoteMonitor(&monitor);
    EXPECT_TRUE(monitor.Get().screenshare_channel().connected());
    EXPECT_EQ(c.type, monitor.Get().screenshare_channel().connect_type());
    module_->OnChannelClosed(0);
    module_->FillRemoteMonitor(&monitor);
    EXPECT_FALSE(monitor.Get().screenshare_channel().connected());
  }
}

// A recorder that takes no session: the module logs it, keeps the session
// closed and writes nothing.
class RefusingRecorder : public rec::IRecorder {
 public:
  int Open(const base::FilePath&) override { return 0; }
  int Pause() override { return 0; }
  int Continue() override { return 0; }
  bool IsPaused() const override { return false; }
  int AddSession(int32_t,
                 int32_t,
                 const std::string&,
                 const std::string&,
                 int32_t* session_id) override {
    ++asked;
    *session_id = -1;
    return 0;
  }
  int RemoveSession(int32_t) override {
    ++removed;
    return 0;
  }
  int RecordData(int32_t,
                 std::vector<scoped_refptr<base::RefCountedMemory>>,
                 bool) override {
    ++recorded;
    return 0;
  }
  int asked = 0;
  int removed = 0;
  int recorded = 0;

 private:
  ~RefusingRecorder() override = default;
};

TEST_F(ScreenShareModuleTest, ARefusedRecordSessionStaysClosed) {
  module_->OnScreenSharerAdded(Sharer("ann", 7));
  auto recorder = base::MakeRefCounted<RefusingRecorder>();
  module_->OnConfRecordStart(recorder, 0, {},
                             RecordModule::kRecordSharedContent);
  EXPECT_EQ(recorder->asked, 1);
  module_->OnConfRecordPause();
  module_->OnConfRecordContinue();
  module_->OnConfRecordStop();
  EXPECT_EQ(recorder->recorded, 0);
  EXPECT_EQ(recorder->removed, 0);
}

}  // namespace
}  // namespace conf
