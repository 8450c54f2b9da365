// The conference's encoded video forwarded to a host's video render over a
// real loopback connection: the first frame a key frame and every frame in
// order, own and remote videos, the modes that follow previews, the end
// of the conference work, and a host that stops reading.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "meeting/conference/client/externaldevice/net_render_protocol.h"
#include "meeting/conference/client/externaldevice/tests/support/net_render_module_fixture.h"

namespace conf {
namespace {

using test::BodyReader;
using test::Frame;

struct AddVideo {
  std::string own, device, account;
  uint32_t video_id = 0;
  std::string display;
  bool local = false;
  uint32_t format = 0;
};

AddVideo ReadAddVideo(const std::string& body) {
  BodyReader r(body);
  AddVideo a;
  a.own = r.String();
  a.device = r.String();
  a.account = r.String();
  a.video_id = r.UInt32();
  a.display = r.String();
  a.local = r.Byte() != 0;
  a.format = r.UInt32();
  EXPECT_TRUE(r.ok());
  return a;
}

struct VideoFrame68 {
  std::string account;
  uint32_t video_id = 0;
  bool key = false;
  std::string bytes;
};

VideoFrame68 ReadFrame(const std::string& body) {
  BodyReader r(body);
  VideoFrame68 f;
  f.account = r.String();
  f.video_id = r.UInt32();
  f.key = r.Byte() != 0;
  f.bytes = r.Rest();
  EXPECT_TRUE(r.ok());
  return f;
}

class ExternalDeviceVideoForwardingTest : public test::NetRenderModuleFixture {
 protected:
  // A connected video render whose host confirms every add.
  uint16_t ConnectedRender(const std::string& name = "tv") {
    host_->AnswerAddVideo();
    const int32_t id = AddHostDevice(kExternalVideoRender, 1, name);
    EXPECT_GT(id, 0);
    EXPECT_TRUE(ConnectPeers(1));
    return static_cast<uint16_t>(id);
  }
  bool WaitReady(uint16_t id, size_t n) {
    return WaitFor(
        [&] { return module_->GetRenderState(id).ready_entries >= n; });
  }
};

TEST_F(ExternalDeviceVideoForwardingTest,
       TheOwnCameraArrivesFromAKeyFrameOnInOrder) {
  Start();
  const uint16_t tv = ConnectedRender();
  EXPECT_EQ(tv, 0xA001);
  ASSERT_EQ(0, module_->AddLocalVideoEncodedFrameToNetRender(tv, 7));
  EXPECT_EQ(1u, media_.local_video_records(7));
  ASSERT_TRUE(host_->WaitForMessages(netrender::kAddVideo, 1));
  const AddVideo add =
      ReadAddVideo(host_->Messages(netrender::kAddVideo)[0].bytes);
  EXPECT_EQ("abc", add.own);
  EXPECT_EQ("tv", add.device);
  EXPECT_EQ("abc", add.account);
  EXPECT_EQ(7u, add.video_id);
  EXPECT_EQ("Alice", add.display);
  EXPECT_TRUE(add.local);
  EXPECT_EQ(1u, add.format);
  ASSERT_TRUE(WaitReady(tv, 1));

  // The bound of the queue is not the subject here.
  module_->SetVideoQueueLimits({2000, 64 * 1024 * 1024});
  // Frames before the first key frame are dropped.
  media_.DeliverLocalFrame(7, Frame("early", false));
  constexpr int kFrames = 1000;
  for (int i = 0; i < kFrames; ++i)
    media_.DeliverLocalFrame(7,
                             Frame("frame " + std::to_string(i), i % 50 == 0));
  ASSERT_TRUE(host_->WaitForMessages(netrender::kVideoFrame, kFrames));
  const std::vector<aio::test::Event> frames =
      host_->Messages(netrender::kVideoFrame);
  ASSERT_EQ(static_cast<size_t>(kFrames), frames.size());
  for (int i = 0; i < kFrames; ++i) {
    const VideoFrame68 f = ReadFrame(frames[i].bytes);
    ASSERT_EQ("frame " + std::to_string(i), f.bytes) << i;
    EXPECT_EQ(i % 50 == 0, f.key) << i;
    EXPECT_EQ("abc", f.account);
    EXPECT_EQ(7u, f.video_id);
  }
  EXPECT_LE(module_->max_pending_at_send(), 4);

  // Removed: the host hears 67 and the video module loses the record.
  ASSERT_EQ(0, module_->RemoveLocalVideoEncodedFrameToNetRender(tv, 7));
  EXPECT_EQ(0u, media_.local_video_records(7));
  ASSERT_TRUE(host_->WaitForMessages(netrender::kRemoveVideo, 1));
  BodyReader remove(host_->Messages(netrender::kRemoveVideo)[0].bytes);
  EXPECT_EQ("abc", remove.String());
  EXPECT_EQ("tv", remove.String());
  EXPECT_EQ("abc", remove.String());
  EXPECT_EQ(7u, remove.UInt32());
}

TEST_F(ExternalDeviceVideoForwardingTest, ARemoteVideoIsForwardedUnderItsName) {
  Start();
  const uint16_t tv = ConnectedRender();
  EXPECT_EQ(-1, module_->AddRemoteVideoToNetRender(tv, "zed", 2));
  ASSERT_EQ(0, module_->AddRemoteVideoToNetRender(tv, "bob", 2));
  EXPECT_EQ(-1, module_->AddRemoteVideoToNetRender(tv, "bob", 2));
  EXPECT_EQ(1u, media_.remote_video_records("bob", 2));
  ASSERT_TRUE(host_->WaitForMessages(netrender::kAddVideo, 1));
  const AddVideo add =
      ReadAddVideo(host_->Messages(netrender::kAddVideo)[0].bytes);
  EXPECT_EQ("bob", add.account);
  EXPECT_EQ("Bob", add.display);
  EXPECT_FALSE(add.local);
  ASSERT_TRUE(WaitReady(tv, 1));
  media_.DeliverRemoteFrame("bob", 2, Frame("k", true));
  media_.DeliverRemoteFrame("bob", 3, Frame("other video", true));
  media_.DeliverRemoteFrame("bob", 2, Frame("d", false));
  ASSERT_TRUE(host_->WaitForMessages(netrender::kVideoFrame, 2));
  const std::vector<aio::test::Event> frames =
      host_->Messages(netrender::kVideoFrame);
  EXPECT_EQ("k", ReadFrame(frames[0].bytes).bytes);
  EXPECT_EQ("bob", ReadFrame(frames[0].bytes).account);
  EXPECT_EQ("d", ReadFrame(frames[1].bytes).bytes);
  ASSERT_EQ(0, module_->RemoveRemoteVideoToNetRender(tv, "bob", 2));
  EXPECT_EQ(-1, module_->RemoveRemoteVideoToNetRender(tv, "bob", 2));
  EXPECT_EQ(0u, media_.remote_video_records("bob", 2));
}

TEST_F(ExternalDeviceVideoForwardingTest, OperationsRefuseWhatTheyDoNotTake) {
  Start();
  const uint16_t tv =
      static_cast<uint16_t>(AddHostDevice(kExternalVideoRender, 1, "tv"));
  const uint16_t speaker =
      static_cast<uint16_t>(AddHostDevice(kExternalAudioRender, 1, "speaker"));
  const uint16_t raw_tv = static_cast<uint16_t>(
      AddHostDevice(kExternalVideoRender, kExternalRawFormat, "raw tv"));
  const struct {
    const char* what;
    uint16_t id;
  } kWrongIds[] = {{"an audio render", speaker},
                   {"a raw render", raw_tv},
                   {"no peer bit", static_cast<uint16_t>(tv & 0x7FFF)},
                   {"no such device", static_cast<uint16_t>(tv + 100)}};
  for (const auto& c : kWrongIds) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(-1, module_->AddLocalVideoEncodedFrameToNetRender(c.id, 7));
    EXPECT_EQ(-1, module_->AddRemoteVideoToNetRender(c.id, "bob", 2));
    EXPECT_EQ(-1, module_->AllowPreviewVideosToNetRender(c.id));
    EXPECT_EQ(-1, module_->AllowRemoteVideosToNetRender(c.id));
  }
  // Not connected yet: entries are made and wait for the connection.
  ASSERT_EQ(0, module_->AddLocalVideoEncodedFrameToNetRender(tv, 7));
  EXPECT_EQ(-1, module_->AddLocalVideoEncodedFrameToNetRender(tv, 7));
  EXPECT_EQ(-1, module_->RemoveLocalVideoEncodedFrameToNetRender(tv, 8));
  // Allow needs a device without entries, Disable its own mode.
  EXPECT_EQ(-1, module_->AllowPreviewVideosToNetRender(tv));
  EXPECT_EQ(-1, module_->DisableVideosToNetRender(tv));
  EXPECT_EQ(-1, module_->DisableRemoteVideosToNetRender(tv));
  ASSERT_EQ(0, module_->RemoveLocalVideoEncodedFrameToNetRender(tv, 7));
  ASSERT_EQ(0, module_->AllowRemoteVideosToNetRender(tv));
  EXPECT_EQ(1u, module_->GetRenderState(tv).video_mode);
  // A device in a mode refuses the hand operations.
  EXPECT_EQ(-1, module_->AddLocalVideoEncodedFrameToNetRender(tv, 7));
  EXPECT_EQ(-1, module_->AddRemoteVideoToNetRender(tv, "bob", 2));
  EXPECT_EQ(-1, module_->RemoveRemoteVideoToNetRender(tv, "bob", 2));
  EXPECT_EQ(-1, module_->DisableVideosToNetRender(tv));
  EXPECT_EQ(0, module_->DisableRemoteVideosToNetRender(tv));
  EXPECT_EQ(0u, module_->GetRenderState(tv).video_mode);
}

TEST_F(ExternalDeviceVideoForwardingTest,
       ModesFollowPreviewsAndTheEndOfTheWorkKeepsThem) {
  Start();
  media_.SetPreviewing({7});
  media_.SetShown({{"bob", 2}});
  const uint16_t tv = ConnectedRender();
  // An entry made before the connection was announced when it came up;
  // here the connection is up and each entry is announced at once.
  ASSERT_EQ(0, module_->AllowPreviewVideosToNetRender(tv));
  EXPECT_EQ(3u, module_->GetRenderState(tv).video_mode);
  EXPECT_EQ(2u, module_->GetRenderState(tv).video_entries);
  ASSERT_TRUE(host_->WaitForMessages(netrender::kAddVideo, 2));

  // The hooks run as tasks on the user-interface thread.
  module_->OnLocalPreviewStateChanged(9, true);
  module_->OnRemotePreviewStateChanged("carol", 4, true);
  module_->OnRemotePreviewStateChanged("bob", 2, false);
  FlushUi();
  EXPECT_EQ(3u, module_->GetRenderState(tv).video_entries);
  EXPECT_EQ(1u, media_.local_video_records(9));
  EXPECT_EQ(1u, media_.remote_video_records("carol", 4));
  EXPECT_EQ(0u, media_.remote_video_records("bob", 2));
  ASSERT_TRUE(host_->WaitForMessages(netrender::kRemoveVideo, 1));

  // A render in mode 1 follows only the remote videos.
  const uint16_t second =
      static_cast<uint16_t>(AddHostDevice(kExternalVideoRender, 1, "tv2"));
  ASSERT_EQ(0, module_->AllowRemoteVideosToNetRender(second));
  EXPECT_EQ(1u, module_->GetRenderState(second).video_entries);
  module_->OnLocalPreviewStateChanged(11, true);
  FlushUi();
  EXPECT_EQ(1u, module_->GetRenderState(second).video_entries);
  EXPECT_EQ(4u, module_->GetRenderState(tv).video_entries);

  // The conference work ends: the entries go, the modes stay.
  module_->OnStopwork();
  EXPECT_EQ(0u, module_->GetRenderState(tv).video_entries);
  EXPECT_EQ(0u, module_->GetRenderState(second).video_entries);
  EXPECT_EQ(3u, module_->GetRenderState(tv).video_mode);
  EXPECT_EQ(1u, module_->GetRenderState(second).video_mode);
  EXPECT_EQ(0u, media_.local_video_records(7));
  EXPECT_EQ(0u, media_.remote_video_records("carol", 4));
  // ... and the next preview fills them again.
  module_->OnLocalPreviewStateChanged(7, true);
  FlushUi();
  EXPECT_EQ(1u, module_->GetRenderState(tv).video_entries);
  // One 67 for bob's video, four for the first render's entries and one
  // for the second's.
  ASSERT_TRUE(host_->WaitForMessages(netrender::kRemoveVideo, 6));
  EXPECT_EQ(6u, host_->Messages(netrender::kRemoveVideo).size());
}

TEST_F(ExternalDeviceVideoForwardingTest,
       AHostThatStopsReadingHoldsAtFourSendsAndABoundedQueue) {
  Start();
  const uint16_t tv = ConnectedRender();
  ASSERT_EQ(0, module_->AddLocalVideoEncodedFrameToNetRender(tv, 7));
  ASSERT_TRUE(WaitReady(tv, 1));
  host_->StopReading();
  constexpr size_t kQueueFrames = 10;
  constexpr size_t kQueueBytes = 3 * 1024 * 1024;
  module_->SetVideoQueueLimits({kQueueFrames, kQueueBytes});
  // Large frames fill the socket's buffers soon; every 25th is a key frame.
  const std::string big(64 * 1024, 'x');
  constexpr int kFrames = 605;
  for (int i = 0; i < kFrames; ++i) {
    media_.DeliverLocalFrame(7, Frame(std::to_string(i) + big, i % 25 == 0));
    const ExternalDeviceModule::RenderState state = module_->GetRenderState(tv);
    ASSERT_LE(state.queued_frames, kQueueFrames);
    ASSERT_LE(state.queued_bytes, kQueueBytes);
  }
  ASSERT_TRUE(WaitFor([&] { return module_->frames_handled() >= kFrames; }));
  EXPECT_LE(module_->max_pending_at_send(), 4);
  const ExternalDeviceModule::RenderState state = module_->GetRenderState(tv);
  EXPECT_GT(state.queued_frames, 0u);
  EXPECT_LE(state.queued_frames, kQueueFrames);
  EXPECT_LE(state.queued_bytes, kQueueBytes);
  // Past the bound the queue was emptied and a key frame asked for.
  EXPECT_GT(module_->queue_overflows(), 0);
  EXPECT_GT(media_.key_frame_requests(7), 0);
}

TEST_F(ExternalDeviceVideoForwardingTest,
       EntriesOfADeviceWithoutConnectionAreAnnouncedWhenItComesUp) {
  Start();
  host_->AnswerAddVideo();
  const uint16_t tv =
      static_cast<uint16_t>(AddHostDevice(kExternalVideoRender, 1, "tv"));
  ASSERT_EQ(0, module_->AddLocalVideoEncodedFrameToNetRender(tv, 7));
  // Frames queue from the key frame on while nothing is connected.
  media_.DeliverLocalFrame(7, Frame("a", false));
  media_.DeliverLocalFrame(7, Frame("b", true));
  media_.DeliverLocalFrame(7, Frame("c", false));
  ASSERT_TRUE(WaitFor([&] { return module_->frames_handled() >= 3; }));
  EXPECT_EQ(2u, module_->GetRenderState(tv).queued_frames);
  ASSERT_TRUE(ConnectPeers(1));
  ASSERT_TRUE(host_->WaitForMessages(netrender::kAddVideo, 1));
  // The confirmation sends the oldest at once, the drain the rest.
  ASSERT_TRUE(host_->WaitForMessages(netrender::kVideoFrame, 2));
  const std::vector<aio::test::Event> frames =
      host_->Messages(netrender::kVideoFrame);
  EXPECT_EQ("b", ReadFrame(frames[0].bytes).bytes);
  EXPECT_TRUE(ReadFrame(frames[0].bytes).key);
  EXPECT_EQ("c", ReadFrame(frames[1].bytes).bytes);
  // Removing the device tells the host and withdraws the record.
  ASSERT_EQ(0, module_->RemoveDevice(tv));
  EXPECT_EQ(0u, media_.local_video_records(7));
}

}  // namespace
}  // namespace conf
