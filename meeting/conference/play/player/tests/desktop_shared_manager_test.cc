#include "meeting/conference/play/player/conf_play_desktop_shared_manager.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/lock.h"
#include "base/ref_counted_memory.h"
#include "base/waitable_event.h"
#include "gtest/gtest.h"
#include "meeting/screenshare/core/decoder_observer.h"
#include "meeting/screenshare/core/desktop_frame.h"
#include "meeting/screenshare/core/desktop_frame_buffer.h"
#include "meeting/screenshare/core/desktop_frame_tile.h"

namespace play {
namespace {

// Every ask for data, in order.
class AskingController : public IPlayController {
 public:
  int NeedMoreData(int32_t session_id, int32_t kind, int64_t) override {
    asks.push_back({session_id, kind});
    return 0;
  }
  std::vector<std::pair<int32_t, int32_t>> asks;
};

// Keeps the pictures the decoder paints (on its own thread).
class Viewer : public ss::DecoderObserver {
 public:
  int GetObserverType() override { return kPixels; }
  void OnDeskFrameDecodedARGBData(std::unique_ptr<base::CopyOnWriteBuffer> p,
                                  int width,
                                  int height) override {
    base::AutoLock lock(lock_);
    pictures_.push_back({std::string(reinterpret_cast<const char*>(p->cdata()),
                                     static_cast<size_t>(width) * height * 4),
                         width, height});
    arrived_.Signal();
  }
  void OnDeskFrameDecodedVideoFrame(std::unique_ptr<vv::VideoFrame>) override {}

  struct Picture {
    std::string pixels;
    int width;
    int height;
  };
  // Waits for the next picture.
  Picture Next() {
    for (;;) {
      {
        base::AutoLock lock(lock_);
        if (!pictures_.empty()) {
          Picture picture = std::move(pictures_.front());
          pictures_.pop_front();
          return picture;
        }
        arrived_.Reset();
      }
      arrived_.Wait();
    }
  }

 private:
  base::Lock lock_;
  std::deque<Picture> pictures_;
  base::WaitableEvent arrived_;
};

class Tracks : public ITrackObserver {
 public:
  void OnTrackBegin(uint32_t id,
                    int32_t kind,
                    int32_t sub_flag,
                    const std::string& first,
                    const std::string& second) override {
    calls.push_back("begin " + std::to_string(id) + " " + std::to_string(kind) +
                    " " + std::to_string(sub_flag) + " " + first + "/" +
                    second);
  }
  void OnTrackEnd(uint32_t id, int32_t kind, int32_t sub_flag) override {
    calls.push_back("end " + std::to_string(id) + " " + std::to_string(kind) +
                    " " + std::to_string(sub_flag));
  }
  std::vector<std::string> calls;
};

// BGRA pixels of a `width` x `height` picture that follow from `seed`.
std::string Pixels(int width, int height, uint8_t seed) {
  std::string pixels(static_cast<size_t>(width) * height * 4, '\0');
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = static_cast<char>(seed + i / 4);
    pixels[i + 1] = static_cast<char>(seed * 3 + i / 64);
    pixels[i + 2] = static_cast<char>(seed ^ 0x5a);
    pixels[i + 3] = static_cast<char>(0xff);
  }
  return pixels;
}

// A data object as the recorder writes a share's frame: the word 0, then
// one raw frame covering the whole picture in its stream form.
std::string FrameObject(const std::string& pixels, int width, int height) {
  ss::DesktopFrame frame(ss::DesktopSize(width, height),
                         ss::DesktopSize(32, 32), 1, 1);
  const ss::DesktopRect rect(0, 0, width, height);
  frame.AddRect(std::make_unique<ss::DesktopFrameTile>(
      rect, base::MakeRefCounted<ss::DesktopFrameBuffer>(
                1, rect,
                base::MakeRefCounted<base::RefCountedBytes>(
                    reinterpret_cast<const uint8_t*>(pixels.data()),
                    pixels.size()))));
  scoped_refptr<base::RefCountedMemory> stream = ss::SerializeToMemory(frame);
  return std::string(4, '\0') +
         std::string(reinterpret_cast<const char*>(stream->front()),
                     stream->size());
}

class PlayDesktopSharedManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { manager_.SetPlayController(&controller_); }
  void Data(const std::string& bytes, uint8_t key = 1) {
    manager_.OnSessionData(12, kKindDesktopShare, 0,
                           reinterpret_cast<const uint8_t*>(bytes.data()),
                           static_cast<uint32_t>(bytes.size()), key);
  }

  AskingController controller_;
  PlayDesktopSharedManager manager_;
};

TEST_F(PlayDesktopSharedManagerTest, ObjectsThatShowNothingStillAskForMore) {
  const std::string pixels = Pixels(64, 40, 7);
  const std::string frame = FrameObject(pixels, 64, 40);
  Viewer viewer;
  struct Case {
    const char* what;
    bool attached;
    std::string bytes;
  };
  const Case cases[] = {
      {"a frame before any viewer", false, frame},
      {"three bytes", true, std::string(3, '\0')},
      {"the ignored word", true, "\xff\xff\xff\xff" + frame.substr(4)},
      {"exactly the frame word", true, std::string(4, '\0')},
      {"a frame cut short", true, frame.substr(0, frame.size() / 2)},
      {"a frame of noise", true, std::string(4, '\0') + "\x01\x02\x03noise"},
  };
  size_t asks = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.attached)
      manager_.Attach(0, &viewer);  // Refused after the first: still one.
    Data(c.bytes);
    ASSERT_EQ(controller_.asks.size(), ++asks);
    EXPECT_EQ(controller_.asks.back(),
              (std::pair<int32_t, int32_t>{12, kKindDesktopShare}));
  }
  // The decoder works in order: the first picture it paints is the good
  // frame's, so none of the objects above painted anything.
  Data(frame);
  const Viewer::Picture picture = viewer.Next();
  EXPECT_EQ(picture.width, 64);
  EXPECT_EQ(picture.height, 40);
  EXPECT_TRUE(picture.pixels == pixels);
  manager_.Detach(0);
}

TEST_F(PlayDesktopSharedManagerTest, OneViewerAtATimeEachWithANewDecoder) {
  Viewer first;
  Viewer second;
  manager_.Detach(0);  // Nothing attached: nothing happens.
  EXPECT_FALSE(manager_.Attach(0, nullptr));
  EXPECT_TRUE(manager_.Attach(0, &first));
  EXPECT_FALSE(manager_.Attach(0, &second));
  const std::string a = Pixels(48, 32, 1);
  Data(FrameObject(a, 48, 32));
  EXPECT_TRUE(first.Next().pixels == a);
  manager_.Detach(0);
  EXPECT_TRUE(manager_.Attach(0, &second));
  // A new decoder: a frame of another size is painted from scratch.
  const std::string b = Pixels(40, 24, 9);
  Data(FrameObject(b, 40, 24));
  const Viewer::Picture picture = second.Next();
  EXPECT_EQ(picture.width, 40);
  EXPECT_TRUE(picture.pixels == b);
  manager_.Detach(0);
  manager_.Detach(0);
}

TEST_F(PlayDesktopSharedManagerTest, BeginsAndEndsReachEveryTrackObserver) {
  Tracks tracks;
  EXPECT_EQ(manager_.AddTrack(&tracks), 0);
  EXPECT_EQ(manager_.AddTrack(&tracks), 0);  // Already there: no effect.
  EXPECT_EQ(manager_.OnSessionBegin(12, 4, 2, "ann", "Ann"), 0);
  EXPECT_EQ(manager_.OnSessionBegin(12, 4, 2, "ann", "Ann"), 0);
  manager_.OnSessionEnd(12, 4, 2);
  manager_.ResetSession(12);
  manager_.Reset();
  EXPECT_EQ(tracks.calls,
            (std::vector<std::string>{"begin 12 4 2 ann/Ann",
                                      "begin 12 4 2 ann/Ann", "end 12 4 2"}));
  EXPECT_EQ(controller_.asks,
            (std::vector<std::pair<int32_t, int32_t>>{{12, 4}, {12, 4}}));
  EXPECT_EQ(manager_.RemoveTrack(&tracks), 0);
  manager_.OnSessionEnd(12, 4, 2);
  EXPECT_EQ(tracks.calls.size(), 3u);
  // Without a controller nothing is asked.
  manager_.ResetPlayController();
  manager_.OnSessionBegin(13, 4, 0, "", "");
  EXPECT_EQ(controller_.asks.size(), 2u);
}

}  // namespace
}  // namespace play
