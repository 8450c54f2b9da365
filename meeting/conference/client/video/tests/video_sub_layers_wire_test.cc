// Which send layers a camera puts on the wire, as the video data server
// receives them and FFmpeg's decoder reads them: smaller layers only when
// the room or the user asks for them, and only from 640 x 480 up.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "meeting/conference/client/video/tests/support/video_room_test.h"
#include "meeting/conference/client/video/tests/support/wire_video_decoder.h"
#include "meeting/conference/client/video/video_messages.h"

namespace conf {
namespace {

class VideoSubLayersWireTest : public VideoRoomTest {
 protected:
  struct Seen {
    int32_t mask = -1;
    // (layer, width, height) of every decoded picture.
    std::set<std::tuple<int32_t, int32_t, int32_t>> sizes;
    int pictures = 0;
    // Frames on the wire, and those flagged as key frames.
    int frames = 0;
    int key_frames = 0;
  };

  // ann sends her camera encoded at `width` x `height`, with sub-layers
  // asked for or not, until the server has `frames` of her frames; what
  // reached it.
  Seen Send(int32_t width, int32_t height, bool send_mode, size_t frames) {
    Seen seen;
    WireMessageLog log("ann");
    EXPECT_TRUE(server_->SetDataServerTap(
        kVideoServerIndex, [&log](const std::string& account, uint16_t command,
                                  const uint8_t* body, size_t length) {
          log.Add(account, command, body, length);
        }));
    VideoModuleImpl* ann = AddModule("ann");
    EXPECT_TRUE(StartAndWait(ann, "ann"));
    // Off until asked for.
    EXPECT_FALSE(static_cast<Video*>(ann)->IsSVCSendEnabled());
    if (send_mode)
      ann->local()->SetSendMode(true);
    LocalVideoParam param = CameraParam();
    param.encode_width = width;
    param.encode_height = height;
    const uint32_t camera = CameraId();
    EXPECT_EQ(0, ann->local()->OpenLocalVideo(camera, param));
    ann->OnVideoShowerAdded(AnnShower());
    EXPECT_TRUE(WaitVideoReceived(kVideoStream, "ann", frames));
    EXPECT_TRUE(server_->SetDataServerTap(kVideoServerIndex, nullptr));
    EXPECT_EQ(0, ann->local()->CloseLocalVideo(camera));

    const std::vector<WireMessageLog::Message> registrations =
        log.Of(kRegShower);
    EXPECT_EQ(1u, registrations.size());
    if (!registrations.empty())
      seen.mask = WireVideoDecoder::LayerMaskOf(registrations[0].body);
    WireVideoDecoder decoder("ann", kAnnShower, Token("ann"), kTestIv);
    for (const WireMessageLog::Message& message : log.Of(kVideoStream)) {
      ++seen.frames;
      seen.key_frames += WireVideoDecoder::IsKeyFrame(message.body) ? 1 : 0;
      std::vector<WirePicture> pictures;
      std::string error;
      EXPECT_TRUE(decoder.Decode(message.body, &pictures, &error)) << error;
      for (const WirePicture& picture : pictures) {
        seen.sizes.insert({picture.layer, picture.width, picture.height});
        ++seen.pictures;
      }
    }
    return seen;
  }
};

using Sizes = std::set<std::tuple<int32_t, int32_t, int32_t>>;

TEST_F(VideoSubLayersWireTest, A640x360CameraSendsItsFullLayerAlone) {
  const Seen seen = Send(640, 360, false, 40);
  EXPECT_EQ(0b001, seen.mask);
  EXPECT_GE(seen.pictures, 20);
  EXPECT_EQ((Sizes{{0, 640, 360}}), seen.sizes);
}

TEST_F(VideoSubLayersWireTest, SubLayersAskedForStartAt640x480) {
  // Below 640 x 480 even the user's switch gives no smaller layer.
  const Seen seen = Send(640, 360, true, 40);
  EXPECT_EQ(0b001, seen.mask);
  EXPECT_EQ((Sizes{{0, 640, 360}}), seen.sizes);
}

TEST_F(VideoSubLayersWireTest, A640x480CameraAddsTheSmallLayerWhenAskedFor) {
  const Seen seen = Send(640, 480, true, 60);
  EXPECT_EQ(0b101, seen.mask);
  EXPECT_EQ((Sizes{{0, 640, 480}, {2, 320, 240}}), seen.sizes);
}

TEST_F(VideoSubLayersWireTest, A640x480CameraSendsOneLayerUnlessAsked) {
  const Seen seen = Send(640, 480, false, 40);
  EXPECT_EQ(0b001, seen.mask);
  EXPECT_EQ((Sizes{{0, 640, 480}}), seen.sizes);
}

// Every completed send tells the camera's manager that its channel has
// room; that asks the encoders for the next picture, not for key frames.
TEST_F(VideoSubLayersWireTest, FreeChannelsAskForNoKeyFrames) {
  const Seen seen = Send(640, 480, false, 120);
  EXPECT_GE(seen.frames, 120);
  // The first frame, and at most the encoder's periodic ones of 4 s.
  EXPECT_GE(seen.key_frames, 1);
  EXPECT_LE(seen.key_frames, 3) << seen.frames << " frames";
}

}  // namespace
}  // namespace conf
