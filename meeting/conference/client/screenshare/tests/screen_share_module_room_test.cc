// The screen-share module of two attendees in one room of the loopback
// servers: Ann shares (her provider is a recorder the test plays the
// encoder of), Bob watches through a window that keeps the decoded
// pictures. The module's own clock is a test clock, so that the 20 s and
// 5 s rules run without waiting; the channel's 50 ms tick runs on its own.
#include "meeting/conference/client/screenshare/client_screenshare_module_impl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/lock.h"
#include "base/ref_counted_memory.h"
#include "base/simple_test_tick_clock.h"
#include "core/jbase/jpeg_codec.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "core/vv/video/video_frame_buffer.h"
#include "meeting/conference/client/common/conf_recorder.h"
#include "meeting/conference/client/common/record_module_observer.h"
#include "meeting/conference/client/common/tests/support/test_play_controller.h"
#include "meeting/conference/client/screenshare/screen_shared_playback.h"
#include "meeting/conference/client/screenshare/screenshare_messages.h"
#include "meeting/conference/client/screenshare/tests/support/screen_share_probe.h"
#include "meeting/conference/common/data_module/tests/support/data_module_room_test.h"
#include "meeting/screenshare/core/desktop_frame_decoder.h"
#include "meeting/screenshare/core/desktop_frame_encoder.h"
#include "meeting/screenshare/core/playback_desktop_capture.h"
#include "meeting/screenshare/core/remote_input.h"
#include "meeting/screenshare/core/remote_input_budget.h"
#include "meeting/screenshare/core/tests/support/fake_capture_device.h"
#include "meeting/screenshare/core/tests/support/remote_input_records.h"
#include "tests/server/test_server.h"

namespace conf {
namespace {

constexpr int32_t kScreenShareKind = 3;

class ScreenShareModuleRoomTest : public DataModuleRoomTest {
 protected:
  ScreenShareModuleRoomTest() { window_.window_capture = true; }

  void SetUp() override {
    DataModuleRoomTest::SetUp();
    for (size_t i = 0; i < room_.data_servers.size(); ++i) {
      if (room_.data_servers[i].kind == kScreenShareKind)
        index_ = i;
    }
  }

  // `account`'s module, logged in on the screen-share server; its own
  // attendee lets `controller` control its desktop.
  ScreenShareProbe* Join(const std::string& account,
                         const std::string& controller = std::string()) {
    RoomSharedData* data = SharedDataFor(account);
    data_[account] = data;
    QAccessServerRunState access;
    *access.Mutable() = answers_[account].access_state;
    data->SetAccessServerRunState(access);
    QConfAttendee own = data->GetOwnAttendee();
    own.Mutable()->set_remote_desktop_controller(controller);
    data->SetOwnAttendee(own);
    ScreenShareModuleImpl::Options options;
    options.provider_factory = FakeProviderFactory(&providers_[account]);
    options.clock = &clock_ticks_;
    // The decoders the module would make, kept in sight of the test.
    options.decoder_factory = base::BindRepeating(
        [](std::vector<ss::DesktopFrameDecoder*>* made,
           const base::TickClock* clock) {
          auto decoder = std::make_unique<ss::DesktopFrameDecoder>(clock);
          made->push_back(decoder.get());
          return std::unique_ptr<ss::DecodeInterface>(std::move(decoder));
        },
        &decoders_[account], &clock_ticks_);
    ScreenShareProbe* module = Register(
        std::make_unique<ScreenShareProbe>(data, &screen_, &window_, options));
    module->OnStartwork(Info(account));
    EXPECT_TRUE(Wait([module] { return module->connected(); }))
        << account << "'s screen-share channel never logged in";
    return module;
  }

  FakeProvider* ProviderOf(const std::string& account) {
    return providers_[account].made.back();
  }

  // The room names `account` as sharer; every module hears of it.
  QConfScreenSharer StartShare(const std::string& account,
                               const std::vector<ScreenShareProbe*>& all) {
    auto sharer = server_->StartScreenShare(account);
    EXPECT_TRUE(sharer);
    QConfScreenSharer record;
    if (sharer)
      *record.Mutable() = *sharer;
    for (ScreenShareProbe* module : all)
      module->OnScreenSharerAdded(record);
    return record;
  }

  // Messages `command` that the screen-share server received from
  // `account`.
  size_t Received(uint16_t command, const std::string& account) {
    return server_->events().Count([&](const testserver::ServerEvent& e) {
      return e.type == testserver::ServerEvent::kReceived &&
             e.role == kScreenShareKind && e.command == command &&
             e.account == account;
    });
  }

  static bool Wait(const std::function<bool()>& done) {
    return ProbeSignal::Get().WaitFor(done);
  }

  // Ann shares and is registered; Bob watches through `window`.
  void ShareAndWatch(PictureWindow* window) {
    ann_ = Join("ann", "bob");
    bob_ = Join("bob");
    EXPECT_TRUE(bob_->AddViewer("ann", window));
    share_ = StartShare("ann", {ann_, bob_});
    ASSERT_TRUE(Wait([&] { return ann_->IsLocalShareRegistered(); }));
    ASSERT_TRUE(Wait([&] { return bob_->IsViewedShareActive("ann"); }));
  }

  base::SimpleTestTickClock clock_ticks_;
  ss::test::FakeCaptureDevice screen_{640, 360, 10};
  ss::test::FakeCaptureDevice window_{320, 200, 5};
  std::map<std::string, ProviderLog> providers_;
  std::map<std::string, std::vector<ss::DesktopFrameDecoder*>> decoders_;
  std::map<std::string, RoomSharedData*> data_;
  size_t index_ = 0;
  ScreenShareProbe* ann_ = nullptr;
  ScreenShareProbe* bob_ = nullptr;
  QConfScreenSharer share_;
};

TEST_F(ScreenShareModuleRoomTest,
       StartedShareRegistersAndAsksForACompleteFrame) {
  ScreenShareProbe* ann = Join("ann");
  EXPECT_EQ(0, ProviderOf("ann")->calls().started);
  StartShare("ann", {ann});
  EXPECT_EQ(1, ProviderOf("ann")->calls().started);
  ASSERT_TRUE(Wait([&] { return ann->IsLocalShareRegistered(); }));
  EXPECT_EQ(1u, Received(kScreenShareRegister, "ann"));
  EXPECT_EQ(1, ProviderOf("ann")->calls().key_requests);

  // A share the room does not name is refused by the server.
  ScreenShareProbe* bob = Join("bob");
  QConfScreenSharer unnamed;
  unnamed.Mutable()->set_account("bob");
  unnamed.Mutable()->set_stream_id(9999);
  bob->OnScreenSharerAdded(unnamed);
  ASSERT_TRUE(Wait([&] {
    for (uint16_t id : bob->received_ids()) {
      if (id == kScreenShareRegisterAnswer)
        return true;
    }
    return false;
  }));
  EXPECT_FALSE(bob->IsLocalShareRegistered());
  EXPECT_EQ(0, ProviderOf("bob")->calls().key_requests);
}

TEST_F(ScreenShareModuleRoomTest,
       FramesReachTheViewerAfterTheRoomNamesTheShare) {
  PictureWindow window;
  ann_ = Join("ann");
  bob_ = Join("bob");
  // Before the room names the share nothing is sent.
  EXPECT_TRUE(bob_->AddViewer("ann", &window));
  EXPECT_TRUE(bob_->HasViewedShare("ann"));
  share_ = StartShare("ann", {ann_, bob_});
  ASSERT_TRUE(Wait([&] { return bob_->IsViewedShareActive("ann"); }));
  ASSERT_TRUE(Wait([&] { return ann_->IsLocalShareRegistered(); }));
  EXPECT_EQ(1u, Received(kScreenShareView, "bob"));

  struct Case {
    uint8_t blue, green, red;
    bool full;
  } const kCases[] = {{10, 200, 30, true}, {250, 5, 128, false}};
  int pictures = 0;
  uint32_t id = 100;
  for (const Case& c : kCases) {
    ProviderOf("ann")->client()->OnDesktopFrameEncoded(
        SolidFrame(64, 48, c.blue, c.green, c.red, id++), c.full);
    ++pictures;
    ASSERT_TRUE(Wait([&] { return window.pictures() >= pictures; }));
    EXPECT_EQ(std::vector<uint8_t>({c.blue, c.green, c.red, 0xff}),
              window.PixelAt(63, 47));
  }
  const auto relayed = server_->ScreenRelay(index_, share_.Get().stream_id());
  ASSERT_TRUE(relayed);
  EXPECT_EQ(2u, relayed->messages);
  // Each relayed message holds the raw pixels and its headers.
  EXPECT_GT(relayed->bytes, 2u * 64 * 48 * 4);
  EXPECT_LT(relayed->bytes, 2u * 64 * 48 * 4 + 2 * 200);
}

TEST_F(ScreenShareModuleRoomTest,
       ClosedWindowUnsubscribesOnlyAfterTwentySeconds) {
  PictureWindow window;
  ShareAndWatch(&window);
  struct Step {
    int advance_seconds;
    bool remove, add;
    size_t unviews_after_tick;
  } const kSteps[] = {
      {0, true, false, 0},    // the last window closes
      {10, false, true, 0},   // a window comes back within 20 s
      {0, true, false, 0},    // and closes again: the 20 s start over
      {19, false, false, 0},  // 19 s later: still subscribed
      {1, false, false, 1},   // 20 s: unsubscribed at this tick
      {30, false, false, 1},  // once
  };
  for (const Step& step : kSteps) {
    clock_ticks_.Advance(base::TimeDelta::FromSeconds(step.advance_seconds));
    if (step.remove)
      bob_->RemoveViewer("ann", &window);
    if (step.add) {
      EXPECT_TRUE(bob_->AddViewer("ann", &window));
    }
    bob_->OnTimer(0);
    if (step.unviews_after_tick > 0) {
      ASSERT_TRUE(Wait([&] {
        return Received(kScreenShareUnview, "bob") >= step.unviews_after_tick;
      }));
    }
  }
  ASSERT_TRUE(Wait([&] {
    for (uint16_t id : bob_->received_ids()) {
      if (id == kScreenShareUnviewAnswer)
        return true;
    }
    return false;
  }));
  EXPECT_FALSE(bob_->IsViewedShareActive("ann"));
  EXPECT_EQ(1u, Received(kScreenShareUnview, "bob"));
  // The window that came back kept the subscription: no second 1098.
  EXPECT_EQ(1u, Received(kScreenShareView, "bob"));
}

TEST_F(ScreenShareModuleRoomTest, LostChannelRegistersAndSubscribesAgain) {
  PictureWindow window;
  ShareAndWatch(&window);
  // The server asks for a complete frame for every new viewer, too.
  const int key_requests = ProviderOf("ann")->calls().key_requests;
  const int ann_auths = ann_->auth_count();
  const int bob_auths = bob_->auth_count();
  ASSERT_TRUE(server_->SetDataServerOnline(index_, false));
  ASSERT_TRUE(Wait([&] { return !ann_->connected() && !bob_->connected(); }));
  EXPECT_FALSE(ann_->IsLocalShareRegistered());
  EXPECT_FALSE(bob_->IsViewedShareActive("ann"));
  ASSERT_TRUE(server_->SetDataServerOnline(index_, true));
  ASSERT_TRUE(Wait([&] {
    return ann_->auth_count() > ann_auths && bob_->auth_count() > bob_auths;
  }));
  ASSERT_TRUE(Wait([&] { return ann_->IsLocalShareRegistered(); }));
  ASSERT_TRUE(Wait([&] { return bob_->IsViewedShareActive("ann"); }));
  EXPECT_EQ(2u, Received(kScreenShareRegister, "ann"));
  EXPECT_EQ(2u, Received(kScreenShareView, "bob"));
  // The new registration asked for a complete frame.
  EXPECT_GT(ProviderOf("ann")->calls().key_requests, key_requests);
}

TEST_F(ScreenShareModuleRoomTest, ABackedUpChannelAsksForNoFrame) {
  ScreenShareProbe* ann = Join("ann");
  StartShare("ann", {ann});
  ASSERT_TRUE(Wait([&] { return ann->IsLocalShareRegistered(); }));
  // The server stops reading Ann: large frames fill the sockets and the
  // rest wait on her channel (well below the engine's 16 MiB bound of a
  // send queue, beyond which it would close the channel).
  ASSERT_TRUE(server_->SetDataReadingPaused(kScreenShareKind, "ann", true));
  constexpr int kFrames = 16;
  for (uint32_t id = 1; id <= kFrames; ++id) {
    ProviderOf("ann")->client()->OnDesktopFrameEncoded(
        SolidFrame(512, 512, 1, 2, 3, id), true);
  }
  ASSERT_TRUE(Wait([&] {
    const std::string events = ann->timeline();
    return std::count(events.begin(), events.end(), 'S') == kFrames;
  }));
  // Frame intervals pass while the channel is backed up.
  for (int step = 0; step < 5; ++step) {
    clock_ticks_.Advance(base::TimeDelta::FromMilliseconds(200));
    const int ticks = ann->ticks();
    ASSERT_TRUE(Wait([&] { return ann->ticks() >= ticks + 2; }));
  }
  const std::string paused = ann->timeline();
  ASSERT_TRUE(server_->SetDataReadingPaused(kScreenShareKind, "ann", false));
  clock_ticks_.Advance(base::TimeDelta::FromSeconds(1));
  ASSERT_TRUE(Wait([&] {
    const std::string events = ann->timeline();
    return events.find('R', paused.size()) != std::string::npos;
  })) << ann->timeline();
  // Every request followed a report of room after the last frame went
  // out; the sockets held at most part of the frames, so the channel
  // stayed backed up for a while and the paused time asked for fewer
  // frames than its intervals.
  const std::string events = ann->timeline();
  bool room = true;
  int requests_while_paused = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    switch (events[i]) {
      case 'S':
        room = false;
        break;
      case 'B':
        room = true;
        break;
      case 'R':
        EXPECT_TRUE(room) << "a frame was asked for without room: " << events;
        requests_while_paused += i < paused.size();
        break;
      default:
        break;
    }
  }
  EXPECT_LT(requests_while_paused, 5) << events;
  EXPECT_TRUE(ann->IsLocalShareRegistered());
}

TEST_F(ScreenShareModuleRoomTest, NoFrameNoticeGoesOnceWhenDue) {
  PictureWindow window;
  ShareAndWatch(&window);
  struct Case {
    bool frame_between;
    size_t notices;
  } const kCases[] = {{false, 1}, {true, 0}, {false, 1}};
  size_t expected = 0;
  size_t commands = 0;
  uint32_t id = 1;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.frame_between);
    bob_->ScheduleNoFrameNotice("ann", base::TimeDelta::FromSeconds(5));
    clock_ticks_.Advance(base::TimeDelta::FromSeconds(4));
    bob_->OnTimer(0);
    if (c.frame_between) {
      const int pictures = window.pictures();
      ProviderOf("ann")->client()->OnDesktopFrameEncoded(
          SolidFrame(32, 32, 1, 1, 1, id++), true);
      ASSERT_TRUE(Wait([&] { return window.pictures() > pictures; }));
    }
    for (int second = 0; second < 3; ++second) {
      clock_ticks_.Advance(base::TimeDelta::FromSeconds(1));
      bob_->OnTimer(0);
    }
    expected += c.notices;
    // Messages on one channel arrive in order: once the server has this
    // command, it has every notice the ticks sent.
    bob_->SendControlCommand("ann", reinterpret_cast<const uint8_t*>("x"), 1);
    ++commands;
    ASSERT_TRUE(Wait([&] {
      return Received(kScreenShareRemoteControl, "bob") >= commands;
    }));
    EXPECT_EQ(expected, server_->NoFrameNotices(index_).size());
  }
  for (const testserver::NoFrameNotice& notice :
       server_->NoFrameNotices(index_)) {
    EXPECT_EQ("bob", notice.viewer);
    EXPECT_EQ("ann", notice.sharer);
    EXPECT_EQ(share_.Get().stream_id(), notice.stream_id);
  }
}

// A JPEG of `width` x `height` pixels of one colour (blue, green, red).
std::vector<uint8_t> SolidJpeg(int width, int height, uint32_t colour) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = colour & 0xFF;
    pixels[i + 1] = (colour >> 8) & 0xFF;
    pixels[i + 2] = (colour >> 16) & 0xFF;
    pixels[i + 3] = 0xFF;
  }
  std::vector<uint8_t> jpeg;
  EXPECT_TRUE(base::JpegCodec::Encode(pixels.data(), width, height, width * 4,
                                      90, &jpeg));
  return jpeg;
}

// A 16 x 16 JPEG whose frame header claims `width` x `height`.
std::vector<uint8_t> LyingJpeg(int width, int height) {
  std::vector<uint8_t> jpeg = SolidJpeg(16, 16, 0x406080);
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<uint8_t>(height);
      jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<uint8_t>(width);
      break;
    }
  }
  EXPECT_EQ(gfx::Size(width, height),
            base::JpegCodec::GetImageSize(jpeg.data(), jpeg.size()));
  return jpeg;
}

// A JPEG frame of a `desktop`-sized share with `count` buffers of
// `jpeg`, each claiming `buffer_rect`, each shown by one 32 x 32 piece of
// the top row.
std::unique_ptr<ss::DesktopFrame> JpegFrame(const ss::DesktopSize& desktop,
                                            const ss::DesktopRect& buffer_rect,
                                            const std::vector<uint8_t>& jpeg,
                                            int count,
                                            uint32_t first_id) {
  auto frame = std::make_unique<ss::DesktopFrame>(
      desktop, ss::DesktopSize(32, 32), ss::DesktopFrame::kTypeJpeg,
      ss::DesktopFrame::kPixelOrderBgra);
  for (int i = 0; i < count; ++i) {
    std::vector<uint8_t> bytes = jpeg;
    auto buffer = base::MakeRefCounted<ss::DesktopFrameBuffer>(
        first_id + static_cast<uint32_t>(i), buffer_rect,
        base::RefCountedBytes::TakeVector(&bytes));
    EXPECT_TRUE(frame->PutTile(std::make_unique<ss::DesktopFrameTile>(
        ss::DesktopRect(32 * i, 0, 32 * i + 32, 32), buffer)));
  }
  return frame;
}

TEST_F(ScreenShareModuleRoomTest, LyingJpegFramesHoldNoMoreThanTwoPictures) {
  PictureWindow window;
  ShareAndWatch(&window);
  ASSERT_EQ(1u, decoders_["bob"].size());
  ss::DesktopFrameDecoder* decoder = decoders_["bob"].front();
  constexpr int kWidth = 640;
  constexpr int kHeight = 360;
  const ss::DesktopSize desktop(kWidth, kHeight);
  const ss::DesktopRect whole(0, 0, kWidth, kHeight);
  constexpr size_t kPicture = size_t{kWidth} * kHeight * 4;
  const std::vector<uint8_t> lying_huge = LyingJpeg(8192, 8192);
  const std::vector<uint8_t> lying_desktop = LyingJpeg(kWidth, kHeight);
  const std::vector<uint8_t> real_desktop =
      SolidJpeg(kWidth, kHeight, 0x102030);
  struct Case {
    const char* name;
    ss::DesktopSize desktop;
    ss::DesktopRect buffer_rect;
    const std::vector<uint8_t>* jpeg;
    int buffers;
    bool refused;
  } const kCases[] = {
      {"one buffer claiming 8192 x 8192", desktop,
       ss::DesktopRect(0, 0, 8192, 8192), &lying_huge, 1, true},
      {"four buffers claiming 8192 x 8192", desktop,
       ss::DesktopRect(0, 0, 8192, 8192), &lying_huge, 4, true},
      {"twelve buffers claiming 8192 x 8192", desktop,
       ss::DesktopRect(0, 0, 8192, 8192), &lying_huge, 12, true},
      // Within the desktop: decoded (and failing), painted as zeros.
      {"one buffer claiming the desktop", desktop, whole, &lying_desktop, 1,
       false},
      {"twelve buffers claiming the desktop", desktop, whole, &lying_desktop,
       12, true},
      {"six real pictures of the desktop", desktop, whole, &real_desktop, 6,
       true},
      {"a desktop beyond 7680 x 4320", ss::DesktopSize(7700, 4400),
       ss::DesktopRect(0, 0, 16, 16), &real_desktop, 1, true},
  };
  uint32_t id = 1000;
  uint64_t refused = 0;
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const Case& c = kCases[i];
    SCOPED_TRACE(c.name);
    const int pictures = window.pictures();
    ProviderOf("ann")->client()->OnDesktopFrameEncoded(
        JpegFrame(c.desktop, c.buffer_rect, *c.jpeg, c.buffers, id), true);
    id += static_cast<uint32_t>(c.buffers);
    // A picture that is painted is waited for before the next one: a newer
    // frame would take the place of one still waiting to be decoded.
    if (!c.refused) {
      ASSERT_TRUE(Wait([&] { return window.pictures() >= pictures + 1; }));
    }
    // The next honest frame is shown.
    const uint32_t colour = 0x204060 + static_cast<uint32_t>(i) * 0x101010;
    ProviderOf("ann")->client()->OnDesktopFrameEncoded(
        JpegFrame(desktop, whole, SolidJpeg(kWidth, kHeight, colour), 1, id++),
        false);
    ASSERT_TRUE(Wait([&] {
      const std::vector<uint8_t> pixel = window.PixelAt(16, 16);
      return window.pictures() >= pictures + 1 + !c.refused &&
             pixel.size() == 4 &&
             std::abs(static_cast<int>(pixel[0]) -
                      static_cast<int>(colour & 0xFF)) < 4;
    }));
    refused += c.refused;
    const ss::DesktopFrameDecoder::PaintStats stats = decoder->paint_stats();
    EXPECT_EQ(refused, stats.refused_frames);
    EXPECT_LE(stats.peak_bytes, 2 * kPicture);
  }
}

// What a video-mode encoder made, picture by picture.
class EncodedVideo : public ss::DesktopFrameEncoderCallback {
 public:
  struct Picture {
    scoped_refptr<base::WrappedMemory> block;
    bool key = false;
  };
  void OnDesktopFrameEncoded(std::unique_ptr<ss::DesktopFrame>, bool) override {
  }
  void OnVideoFrameEncoded(scoped_refptr<base::WrappedMemory> block,
                           bool key) override {
    pictures.push_back({std::move(block), key});
  }
  std::vector<Picture> pictures;
};

// A sharer's H.264 stream of `width` x `height` pictures with a bar that
// moves from picture to picture.
class VideoShare {
 public:
  VideoShare(int width, int height)
      : width_(width), height_(height), encoder_(false, 80, 10, &encoded_) {}

  EncodedVideo::Picture Next(bool key) {
    scoped_refptr<vv::I420Buffer> buffer =
        vv::I420Buffer::Create(width_, height_);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        buffer->MutableDataY()[y * buffer->StrideY() + x] =
            (x / 16 + y / 16 + count_) % 7 == 0 ? 230 : 40;
      }
    }
    for (int y = 0; y < (height_ + 1) / 2; ++y) {
      std::fill_n(buffer->MutableDataU() + y * buffer->StrideU(),
                  (width_ + 1) / 2, 128);
      std::fill_n(buffer->MutableDataV() + y * buffer->StrideV(),
                  (width_ + 1) / 2, 128);
    }
    ++count_;
    encoded_.pictures.clear();
    EXPECT_EQ(0,
              encoder_.EncodeVideoFrame(
                  vv::VideoFrame(buffer, vv::kVideoRotation_0, count_), key));
    EXPECT_EQ(1u, encoded_.pictures.size());
    return encoded_.pictures.empty() ? EncodedVideo::Picture()
                                     : encoded_.pictures.back();
  }

 private:
  const int width_;
  const int height_;
  int count_ = 0;
  EncodedVideo encoded_;
  ss::DesktopFrameEncoder encoder_;
};

std::vector<uint8_t> BytesOf(base::WrappedMemory& block) {
  base::ReleasableMemory memory = block.data();
  return std::vector<uint8_t>(memory.data(), memory.data() + block.size());
}

// The parameter sets (NAL units 7 and 8) of an Annex B picture, each with
// its start code.
std::vector<uint8_t> ParameterSets(const std::vector<uint8_t>& picture) {
  std::vector<size_t> starts;
  for (size_t i = 0; i + 3 < picture.size(); ++i) {
    if (picture[i] == 0 && picture[i + 1] == 0 && picture[i + 2] == 1)
      starts.push_back(i + 3);
  }
  std::vector<uint8_t> sets;
  for (size_t n = 0; n < starts.size(); ++n) {
    const size_t end =
        n + 1 < starts.size() ? starts[n + 1] - 3 : picture.size();
    const int type = picture[starts[n]] & 0x1F;
    if (type == 7 || type == 8) {
      sets.insert(sets.end(), {0, 0, 0, 1});
      sets.insert(sets.end(), picture.begin() + starts[n],
                  picture.begin() + end);
    }
  }
  return sets;
}

scoped_refptr<base::WrappedMemory> Block(const std::vector<uint8_t>& bytes) {
  return base::MakeRefCounted<base::WrappedRefCountedMemory>(
      base::MakeRefCounted<base::RefCountedBytes>(bytes.data(), bytes.size()));
}

TEST_F(ScreenShareModuleRoomTest,
       GarbageVideoLosesThePicturesForUnderTwoSeconds) {
  PictureWindow window;
  ShareAndWatch(&window);
  ASSERT_EQ(1u, decoders_["bob"].size());
  ss::DesktopFrameDecoder* decoder = decoders_["bob"].front();
  ASSERT_TRUE(decoder->has_video_decoder());
  VideoShare honest(320, 192);
  // Parameter sets of another stream: pictures of the honest stream no
  // longer decode against them.
  VideoShare other(160, 96);
  const std::vector<uint8_t> foreign_sets =
      ParameterSets(BytesOf(*other.Next(true).block));
  ASSERT_FALSE(foreign_sets.empty());

  size_t sent = 0;
  const auto received = [&] {
    size_t count = 0;
    for (uint16_t id : bob_->received_ids())
      count += id == kScreenShareStream;
    return count;
  };
  const auto send = [&](scoped_refptr<base::WrappedMemory> block, bool key) {
    ProviderOf("ann")->client()->OnVideoFrameEncoded(std::move(block), key);
    ++sent;
    ASSERT_TRUE(Wait([&] { return received() >= sent; }));
  };
  int served = ProviderOf("ann")->calls().key_requests;
  // The sharer's next picture: a key picture when one was asked for.
  const auto send_honest = [&] {
    const int asked = ProviderOf("ann")->calls().key_requests;
    EncodedVideo::Picture picture = honest.Next(asked > served);
    served = asked;
    send(picture.block, picture.key);
  };
  // Everything Bob asked for has reached Ann, and her channel ticked after
  // the clock moved on, so that a request due now was served.
  size_t barriers = 0;
  const auto settle = [&] {
    bob_->SendControlCommand("ann", reinterpret_cast<const uint8_t*>("x"), 1);
    ++barriers;
    ASSERT_TRUE(Wait([&] {
      return Received(kScreenShareRemoteControl, "bob") >= barriers;
    }));
    const size_t told = server_->events().Count([](const auto& e) {
      return e.type == testserver::ServerEvent::kAnswered &&
             e.role == kScreenShareKind &&
             e.command == kScreenShareRegisterAnswer && e.account == "ann";
    });
    ASSERT_TRUE(Wait([&] {
      size_t count = 0;
      for (uint16_t id : ann_->received_ids())
        count += id == kScreenShareRegisterAnswer;
      return count >= told;
    }));
    const int ticks = ann_->ticks();
    ASSERT_TRUE(Wait([&] { return ann_->ticks() > ticks; }));
  };
  const auto honest_pictures = [&] {
    return window.LastPicture().width == 320 ? window.pictures() : 0;
  };

  // The share runs; what came before is more than a second ago.
  clock_ticks_.Advance(base::TimeDelta::FromSeconds(2));
  settle();
  for (int i = 0; i < 5; ++i) {
    send_honest();
    clock_ticks_.Advance(base::TimeDelta::FromMilliseconds(100));
  }
  ASSERT_GE(honest_pictures(), 5);

  // 300 garbage payloads over 3 s, between the honest pictures; the last
  // garbage replaces the parameter sets right after a key picture.
  const base::TimeTicks garbage_start = clock_ticks_.NowTicks();
  const int served_before = ProviderOf("ann")->calls().key_requests;
  std::mt19937 random(7);
  for (int g = 0; g < 300; ++g) {
    std::vector<uint8_t> garbage = {0, 0, 0, 1};
    const uint8_t kHeaders[] = {0x67, 0x68, 0x65, 0x41, 0x06};
    garbage.push_back(kHeaders[random() % std::size(kHeaders)]);
    const size_t length = 20 + random() % 2000;
    for (size_t i = 0; i < length; ++i)
      garbage.push_back(static_cast<uint8_t>(random()));
    if (g % 7 == 3)
      garbage = foreign_sets;
    send(Block(garbage), false);
    clock_ticks_.Advance(base::TimeDelta::FromMilliseconds(10));
    if (g % 10 == 9) {
      send_honest();
      settle();
    }
  }
  EncodedVideo::Picture key = honest.Next(true);
  served = ProviderOf("ann")->calls().key_requests;
  send(key.block, true);
  send(Block(foreign_sets), false);
  const base::TimeTicks garbage_end = clock_ticks_.NowTicks();
  const int pictures_at_end = honest_pictures();
  const size_t notices_at_end = server_->NoFrameNotices(index_).size();

  // Honest pictures at 10 a second: shown again within 2 s.
  base::TimeTicks back;
  for (int step = 0; step < 30 && back.is_null(); ++step) {
    clock_ticks_.Advance(base::TimeDelta::FromMilliseconds(100));
    send_honest();
    settle();
    if (honest_pictures() > pictures_at_end)
      back = clock_ticks_.NowTicks();
  }
  ASSERT_FALSE(back.is_null()) << "no picture for 3 s after the garbage";
  EXPECT_LE(back - garbage_end, base::TimeDelta::FromSeconds(2));
  // Bob asked at most once a second, and Ann served at most once a second.
  const int64_t seconds = (back - garbage_start).InSeconds() + 1;
  EXPECT_LE(static_cast<int64_t>(server_->NoFrameNotices(index_).size()),
            seconds + 1);
  EXPECT_GE(server_->NoFrameNotices(index_).size(), notices_at_end);
  EXPECT_LE(ProviderOf("ann")->calls().key_requests - served_before,
            seconds + 1);
  // The pictures keep coming.
  for (int i = 0; i < 3; ++i) {
    const int before = honest_pictures();
    clock_ticks_.Advance(base::TimeDelta::FromMilliseconds(100));
    send_honest();
    EXPECT_GT(honest_pictures(), before);
  }
}

TEST_F(ScreenShareModuleRoomTest, RemoteControlPlaysOnlyTheControllersInput) {
  PictureWindow window;
  ShareAndWatch(&window);
  struct Case {
    std::string controller;
    bool played;
  } const kCases[] = {{"bob", true}, {"carl", false}, {"", false}};
  size_t arrived = 0;
  size_t played = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.controller);
    QConfAttendee own = data_["ann"]->GetOwnAttendee();
    own.Mutable()->set_remote_desktop_controller(c.controller);
    data_["ann"]->SetOwnAttendee(own);
    const std::string record(30, static_cast<char>(101 + arrived));
    bob_->SendControlCommand("ann", record);
    ++arrived;
    ASSERT_TRUE(Wait([&] {
      size_t count = 0;
      for (uint16_t id : ann_->received_ids())
        count += id == kScreenShareRemoteControl;
      return count >= arrived;
    }));
    // The record is played by a task on this thread.
    ProbeSignal::Get().WaitFor([] { return false; }, base::TimeDelta());
    played += c.played;
    const std::vector<std::string> injected =
        ProviderOf("ann")->calls().injected;
    ASSERT_EQ(played, injected.size());
    if (c.played) {
      EXPECT_EQ(record, injected.back());
    }
  }
}

TEST_F(ScreenShareModuleRoomTest, AFloodOfRemoteInputIsBoundedAndEnds) {
  PictureWindow window;
  ShareAndWatch(&window);
  // Each wheel record says 273 notches; the budget takes whole records.
  const std::vector<uint8_t> wheel = ss::test::MouseRecord(100, 10, 10, 32767);
  const std::string record(wheel.begin(), wheel.end());
  const size_t admitted = ss::RemoteInputBudget::kBurst /
                          ss::RemoteInputEventCount(wheel.data(), wheel.size());
  auto arrived = [&] {
    size_t count = 0;
    for (uint16_t id : ann_->received_ids())
      count += id == kScreenShareRemoteControl;
    return count;
  };
  constexpr size_t kRecords = 3000;
  for (size_t i = 0; i < kRecords; ++i)
    bob_->SendControlCommand("ann", record);
  // The module's clock stands still: only the burst plays.
  ASSERT_TRUE(Wait([&] { return arrived() >= kRecords; }));
  ProbeSignal::Get().WaitFor([] { return false; }, base::TimeDelta());
  EXPECT_EQ(ProviderOf("ann")->calls().injected.size(), admitted);
  EXPECT_EQ(ann_->dropped_remote_input(), kRecords - admitted);

  // Taken back: what Bob holds is released, and a second later his
  // records are still refused.
  const int releases = ProviderOf("ann")->calls().releases;
  ann_->OnBeingControlled("bob", false);
  EXPECT_EQ(ProviderOf("ann")->calls().releases, releases + 1);
  clock_ticks_.Advance(base::TimeDelta::FromSeconds(1));
  bob_->SendControlCommand("ann", record);
  ASSERT_TRUE(Wait([&] { return arrived() > kRecords; }));
  ProbeSignal::Get().WaitFor([] { return false; }, base::TimeDelta());
  EXPECT_EQ(ProviderOf("ann")->calls().injected.size(), admitted);
}

TEST_F(ScreenShareModuleRoomTest, MonitoringReportCarriesTheShare) {
  PictureWindow window;
  ShareAndWatch(&window);
  ProviderOf("ann")->client()->OnDesktopFrameEncoded(
      SolidFrame(64, 64, 9, 9, 9, 1), true);
  ASSERT_TRUE(Wait([&] { return window.pictures() == 1; }));
  ann_->OnTimer(0);
  bob_->OnTimer(0);
  struct Case {
    ScreenShareProbe* module;
    uint32_t send_fps, receive_fps;
  } const kCases[] = {{ann_, 1, 0}, {bob_, 0, 1}};
  for (const Case& c : kCases) {
    QConfRemoteMonitor monitor;
    monitor.Mutable()->set_total_send_rate(1.5);
    monitor.Mutable()->set_total_receive_rate(2.5);
    c.module->FillRemoteMonitor(&monitor);
    const ConfRemoteMonitor& report = monitor.Get();
    EXPECT_TRUE(report.screenshare_channel().connected());
    EXPECT_EQ("TCP", report.screenshare_channel().connect_type());
    EXPECT_EQ(c.send_fps, report.screenshare_send().fps());
    EXPECT_EQ(c.receive_fps, report.screenshare_receive().fps());
    EXPECT_EQ("ann", report.screenshared_sharer_name());
    const std::string& addresses = report.screenshared_server_address();
    ASSERT_FALSE(addresses.empty());
    EXPECT_NE(';', addresses.front());
    EXPECT_NE(';', addresses.back());
    EXPECT_NE(std::string::npos,
              report.cur_screenshared_server_address().find(':'));
    EXPECT_DOUBLE_EQ(1.5 + report.screenshare_send().rate(),
                     report.total_send_rate());
    EXPECT_DOUBLE_EQ(2.5 + report.screenshare_receive().rate(),
                     report.total_receive_rate());
    // One raw 64 x 64 frame in the last second.
    const double rate = c.send_fps ? report.screenshare_send().rate()
                                   : report.screenshare_receive().rate();
    EXPECT_GT(rate, 64.0 * 64 * 4 * 8 / 1024);
  }
}

// ---- the share in a conference record ----

namespace record_test {

// A conference recorder that keeps its sessions and objects in memory.
class MemoryRecorder : public rec::IRecorder {
 public:
  struct Object {
    uint32_t kind = 0xFFFFFFFF;
    std::string data;
    bool key = false;
  };
  struct Session {
    int32_t kind = 0;
    std::string account;
    std::string name;
    bool open = true;
    std::vector<Object> objects;
  };

  int Open(const base::FilePath&) override { return 0; }
  int Pause() override { return 0; }
  int Continue() override { return 0; }
  bool IsPaused() const override { return false; }
  int AddSession(int32_t kind,
                 int32_t /*sub_kind*/,
                 const std::string& first_name,
                 const std::string& second_name,
                 int32_t* session_id) override {
    base::AutoLock hold(lock_);
    *session_id = static_cast<int32_t>(sessions_.size());
    sessions_.push_back({kind, first_name, second_name, true, {}});
    ProbeSignal::Get().Notify();
    return 0;
  }
  int RemoveSession(int32_t session_id) override {
    base::AutoLock hold(lock_);
    sessions_.at(static_cast<size_t>(session_id)).open = false;
    return 0;
  }
  int RecordData(int32_t session_id,
                 std::vector<scoped_refptr<base::RefCountedMemory>> buffers,
                 bool key) override {
    std::string payload;
    for (const auto& buffer : buffers)
      payload.append(reinterpret_cast<const char*>(buffer->front()),
                     buffer->size());
    Object object;
    object.key = key;
    if (payload.size() >= 4) {
      object.kind = (uint32_t{static_cast<uint8_t>(payload[0])} << 24) |
                    (uint32_t{static_cast<uint8_t>(payload[1])} << 16) |
                    (uint32_t{static_cast<uint8_t>(payload[2])} << 8) |
                    uint32_t{static_cast<uint8_t>(payload[3])};
      object.data = payload.substr(4);
    }
    {
      base::AutoLock hold(lock_);
      sessions_.at(static_cast<size_t>(session_id)).objects.push_back(object);
    }
    ProbeSignal::Get().Notify();
    return 0;
  }

  std::vector<Session> sessions() {
    base::AutoLock hold(lock_);
    return sessions_;
  }
  // The objects of the first session of `account`.
  std::vector<Object> ObjectsOf(const std::string& account) {
    base::AutoLock hold(lock_);
    for (const Session& session : sessions_) {
      if (session.account == account)
        return session.objects;
    }
    return {};
  }

 private:
  ~MemoryRecorder() override = default;
  base::Lock lock_;
  std::vector<Session> sessions_;
};

// "K" for a key object, "d" for a delta, "v"/"V" for video, in order.
std::string Kinds(const std::vector<MemoryRecorder::Object>& objects) {
  std::string kinds;
  for (const auto& object : objects) {
    if (object.kind == ScreenShareModuleImpl::kRecordedFrame)
      kinds += object.key ? 'K' : 'd';
    else
      kinds += object.key ? 'V' : 'v';
  }
  return kinds;
}

// The tiles of a recorded frame object.
size_t TilesOf(const MemoryRecorder::Object& object) {
  auto frame = ss::ParseDesktopFrame(
      reinterpret_cast<const uint8_t*>(object.data.data()), object.data.size());
  return frame ? frame->tile_count() : 0;
}

}  // namespace record_test

using record_test::Kinds;
using record_test::MemoryRecorder;
using record_test::TilesOf;

TEST_F(ScreenShareModuleRoomTest, SharesAreRecordedWithKeyPicturesAndDeltas) {
  PictureWindow window;
  ShareAndWatch(&window);
  auto ann_record = base::MakeRefCounted<MemoryRecorder>();
  auto bob_record = base::MakeRefCounted<MemoryRecorder>();
  // A record without shared content records no share.
  ann_->OnConfRecordStart(ann_record, 0, {}, 0);
  EXPECT_TRUE(ann_record->sessions().empty());
  ann_->OnConfRecordStart(ann_record, 0, {},
                          RecordModule::kRecordSharedContent);
  bob_->OnConfRecordStart(bob_record, 0, {},
                          RecordModule::kRecordSharedContent);
  ASSERT_EQ(ann_record->sessions().size(), 1u);
  EXPECT_EQ(ann_record->sessions()[0].kind, rec::kDesktopShare);
  EXPECT_EQ(ann_record->sessions()[0].account, "ann");
  ASSERT_EQ(bob_record->sessions().size(), 1u);
  EXPECT_EQ(bob_record->sessions()[0].account, "ann");

  // Bob's first frame is no key: no picture is kept and only the delta is
  // recorded. Then a complete frame and deltas within 20 s.
  struct Step {
    int size;
    bool full;
    int advance_seconds;
  } const kSteps[] = {{16, false, 0},
                      {64, true, 0},
                      {16, false, 5},
                      {32, false, 10},
                      {16, false, 21}};
  uint32_t id = 1;
  size_t sent = 0;
  for (const Step& step : kSteps) {
    clock_ticks_.Advance(base::TimeDelta::FromSeconds(step.advance_seconds));
    ProviderOf("ann")->client()->OnDesktopFrameEncoded(
        SolidFrame(step.size, step.size, 1, 2, 3, id++), step.full);
    ++sent;
    ASSERT_TRUE(Wait([&] {
      return ann_record->ObjectsOf("ann").size() >= sent &&
             bob_record->ObjectsOf("ann").size() >= sent;
    })) << Kinds(ann_record->ObjectsOf("ann"));
  }
  // More than 20 s after the last key record the whole kept picture goes
  // in with key set in place of the delta.
  const auto ann_objects = ann_record->ObjectsOf("ann");
  EXPECT_EQ(Kinds(ann_objects), "dKddK");
  EXPECT_EQ(Kinds(bob_record->ObjectsOf("ann")), "dKddK");
  EXPECT_GE(TilesOf(ann_objects.back()), TilesOf(ann_objects[1]));
  EXPECT_GT(ann_objects.back().data.size(), ann_objects[4 - 1].data.size());

  // A paused record takes nothing; resuming writes every open session's
  // kept picture and asks for a complete frame.
  ann_->OnConfRecordPause();
  bob_->OnConfRecordPause();
  ProviderOf("ann")->client()->OnDesktopFrameEncoded(
      SolidFrame(16, 16, 4, 5, 6, id++), false);
  // Bob's window may still be catching up with the frames before: only
  // the paused frame's own colour shows that it went out.
  ASSERT_TRUE(Wait([&] {
    return window.PixelAt(0, 0) == std::vector<uint8_t>({4, 5, 6, 0xff});
  }));
  EXPECT_EQ(ann_record->ObjectsOf("ann").size(), sent);
  EXPECT_EQ(bob_record->ObjectsOf("ann").size(), sent);
  const int key_requests = ProviderOf("ann")->calls().key_requests;
  ann_->OnConfRecordContinue();
  bob_->OnConfRecordContinue();
  EXPECT_EQ(ProviderOf("ann")->calls().key_requests, key_requests + 1);
  EXPECT_EQ(Kinds(ann_record->ObjectsOf("ann")), "dKddKK");
  EXPECT_EQ(Kinds(bob_record->ObjectsOf("ann")), "dKddKK");

  // Encoded video goes in as kind 1 with its key flag.
  const std::string video = "encoded video";
  ProviderOf("ann")->client()->OnVideoFrameEncoded(
      base::MakeRefCounted<base::WrappedRefCountedMemory>(
          base::MakeRefCounted<base::RefCountedString>(video)),
      true);
  ASSERT_TRUE(
      Wait([&] { return ann_record->ObjectsOf("ann").size() > sent + 1; }));
  EXPECT_EQ(Kinds(ann_record->ObjectsOf("ann")), "dKddKKV");
  EXPECT_EQ(ann_record->ObjectsOf("ann").back().data, video);

  // The record stops: the sessions close.
  ann_->OnConfRecordStop();
  EXPECT_FALSE(ann_record->sessions()[0].open);
}

TEST_F(ScreenShareModuleRoomTest,
       RecordStartedInTheMiddleBeginsWithTheKeptPicture) {
  PictureWindow window;
  ShareAndWatch(&window);
  ProviderOf("ann")->client()->OnDesktopFrameEncoded(
      SolidFrame(64, 64, 7, 7, 7, 1), true);
  ProviderOf("ann")->client()->OnDesktopFrameEncoded(
      SolidFrame(16, 16, 8, 8, 8, 2), false);
  // The second reached Bob after the first (the decoder may merge them
  // into one picture).
  ASSERT_TRUE(Wait([&] {
    return window.PixelAt(0, 0) == std::vector<uint8_t>({8, 8, 8, 0xff});
  }));
  auto ann_record = base::MakeRefCounted<MemoryRecorder>();
  auto bob_record = base::MakeRefCounted<MemoryRecorder>();
  const int key_requests = ProviderOf("ann")->calls().key_requests;
  ann_->OnConfRecordStart(ann_record, 0, {},
                          RecordModule::kRecordSharedContent);
  bob_->OnConfRecordStart(bob_record, 0, {},
                          RecordModule::kRecordSharedContent);
  EXPECT_EQ(ProviderOf("ann")->calls().key_requests, key_requests + 1);
  EXPECT_EQ(Kinds(ann_record->ObjectsOf("ann")), "K");
  EXPECT_EQ(Kinds(bob_record->ObjectsOf("ann")), "K");
  // The kept picture holds the merged update.
  EXPECT_GE(TilesOf(ann_record->ObjectsOf("ann")[0]), 1u);
  // Stopping the share closes its session; the next share gets a new one.
  ann_->OnScreenSharerRemoved("ann");
  EXPECT_FALSE(ann_record->sessions()[0].open);
}

// ---- a recorded share played back ----

namespace playback_test {

// The peak signal-to-noise ratio of two pictures of one size, in dB; 0
// when they differ in size, 1000 when they are equal.
double Psnr(const PictureWindow::Picture& a, const PictureWindow::Picture& b) {
  if (a.width != b.width || a.height != b.height ||
      a.pixels.size() != b.pixels.size() || a.pixels.empty()) {
    return 0;
  }
  double squared = 0;
  size_t count = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    if (i % 4 == 3)
      continue;  // alpha
    const double d = double(a.pixels[i]) - double(b.pixels[i]);
    squared += d * d;
    ++count;
  }
  if (squared == 0)
    return 1000;
  return 10 * std::log10(255.0 * 255.0 / (squared / double(count)));
}

// Hands `payload` to the track as a data object of session 3.
void Deliver(play::ITrackManager* track, const std::string& payload, bool key) {
  track->OnSessionData(3, play::kKindDesktopShare, 0,
                       reinterpret_cast<const uint8_t*>(payload.data()),
                       static_cast<uint32_t>(payload.size()), key ? 1 : 0);
}

std::string Payload(const MemoryRecorder::Object& object) {
  const char kind[4] = {static_cast<char>(object.kind >> 24),
                        static_cast<char>(object.kind >> 16),
                        static_cast<char>(object.kind >> 8),
                        static_cast<char>(object.kind)};
  return std::string(kind, 4) + object.data;
}

}  // namespace playback_test

using playback_test::Deliver;
using playback_test::Payload;
using playback_test::Psnr;

TEST_F(ScreenShareModuleRoomTest, RecordedShareShowsWhatTheLiveViewerSaw) {
  PictureWindow live;
  ShareAndWatch(&live);
  auto bob_record = base::MakeRefCounted<MemoryRecorder>();
  bob_->OnConfRecordStart(bob_record, 0, {},
                          RecordModule::kRecordSharedContent);
  // A complete picture in stripes, then updates of parts of it.
  struct Step {
    int size;
    uint8_t blue, green, red;
    bool full;
  } const kSteps[] = {{96, 200, 10, 10, true},
                      {32, 10, 200, 10, false},
                      {64, 10, 10, 200, false}};
  uint32_t id = 1;
  for (const Step& step : kSteps) {
    ProviderOf("ann")->client()->OnDesktopFrameEncoded(
        SolidFrame(step.size, step.size, step.blue, step.green, step.red, id),
        step.full);
    ASSERT_TRUE(Wait([&] {
      return bob_record->ObjectsOf("ann").size() >= id &&
             live.pictures() >= static_cast<int>(id);
    }));
    ++id;
  }

  // Bob's record played back into a window of the track.
  int starts = 0;
  int stops = 0;
  ScreenSharedPlayback::LocalShare local_share{
      base::BindRepeating([](int* n) { ++*n; }, &starts),
      base::BindRepeating([](int* n) { ++*n; }, &stops)};
  std::unique_ptr<ScreenSharedPlayback> track =
      bob_->CreatePlaybackTrackManager(local_share);
  TestPlayController controller;
  EXPECT_TRUE(track->SetPlayController(&controller));
  PictureWindow played;
  PictureWindow second;
  EXPECT_TRUE(track->Attach(0, &played));
  EXPECT_FALSE(track->Attach(0, &second));
  FakeProvider* provider = ProviderOf("bob");
  vv::DesktopCaptureInterface* own = provider->GetCapturer();
  EXPECT_EQ(track->OnSessionBegin(3, rec::kDesktopShare, 0, "ann", ""), 0);
  EXPECT_EQ(starts, 1);
  // The provider captures the played-back pictures meanwhile.
  EXPECT_NE(provider->GetCapturer(), own);
  EXPECT_NE(dynamic_cast<ss::PlaybackDesktopCapturer*>(provider->GetCapturer()),
            nullptr);
  // A second begin while one plays changes nothing.
  track->OnSessionBegin(4, rec::kDesktopShare, 0, "ann", "");
  EXPECT_EQ(starts, 1);
  int objects = 0;
  for (const MemoryRecorder::Object& object : bob_record->ObjectsOf("ann")) {
    const std::string payload = Payload(object);
    Deliver(track.get(), payload, object.key);
    ++objects;
  }
  // Waiting frames merge in the decoder: the last picture is what counts.
  EXPECT_TRUE(Wait([&] {
    return Psnr(played.LastPicture(), live.LastPicture()) >= 40.0;
  })) << Psnr(played.LastPicture(), live.LastPicture())
      << " dB after " << objects << " objects";

  // Objects too short for a kind, of kind 0xFFFFFFFF or not parsing
  // produce nothing but a request for more.
  const size_t requests = controller.requests.size();
  const int pictures = played.pictures();
  for (const std::string& payload : {std::string("\x00\x00\x00", 3),
                                     std::string("\xff\xff\xff\xff"
                                                 "abc",
                                                 7),
                                     std::string("\x00\x00\x00\x00"
                                                 "garbage",
                                                 11)}) {
    Deliver(track.get(), payload, true);
  }
  EXPECT_EQ(controller.requests.size(), requests + 3);
  EXPECT_EQ(controller.requests.back(),
            std::make_pair(3, play::kKindDesktopShare));
  // The module replaces its provider while the share plays: the new one
  // captures the played-back pictures, and the end gives it its own device.
  bob_->SetCaptureMode(0);
  FakeProvider* replaced = ProviderOf("bob");
  ASSERT_NE(replaced, provider);
  EXPECT_NE(dynamic_cast<ss::PlaybackDesktopCapturer*>(replaced->GetCapturer()),
            nullptr);
  EXPECT_EQ(played.pictures(), pictures);
  track->OnSessionEnd(3, rec::kDesktopShare, 0);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(replaced->GetCapturer(), &window_);
  track->Reset();
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(track->playing());

  // Data without a session still shows in the viewer, and nothing is
  // shared.
  const std::string first = Payload(bob_record->ObjectsOf("ann").at(1));
  Deliver(track.get(), first, true);
  ASSERT_TRUE(Wait([&] { return played.pictures() > pictures; }));
  EXPECT_EQ(replaced->GetCapturer(), &window_);
  track->Detach(0);
  EXPECT_TRUE(track->Attach(0, &second));
}

}  // namespace
}  // namespace conf
