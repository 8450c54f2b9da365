// The receive stream over jrtc's voice side without devices: real encoded
// packets of a tone go in, the playout and the listeners show what came out.

#include "core/vv/voice/audio_receive_stream.h"

#include <vector>

#include "base/lock.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/simple_test_tick_clock.h"
#include "core/vv/voice/tests/support/voice_test_engine.h"
#include "core/vv/voice/voice_engine.h"
#include "gtest/gtest.h"

namespace vv {
namespace {

// Remembers what it heard: how many buffers, the last rate and samples.
class ReceiveStreamListener : public AudioSinkInterface {
 public:
  void OnData(const int16_t* data,
              int frames,
              int sample_rate,
              int channels,
              int) override {
    base::AutoLock lock(lock_);
    ++buffers_;
    rate_ = sample_rate;
    for (int i = 0; i < frames; ++i)
      samples_.push_back(data[i * channels]);
  }
  int buffers() {
    base::AutoLock lock(lock_);
    return buffers_;
  }
  int rate() {
    base::AutoLock lock(lock_);
    return rate_;
  }

 private:
  base::Lock lock_;
  int buffers_ = 0;
  int rate_ = 0;
  std::vector<int16_t> samples_;
};

class SilencingFilter : public AudioFilterInterface {
 public:
  int OnData(int16_t* data, int frames, int, int channels) override {
    for (int i = 0; i < frames * channels; ++i)
      data[i] = 0;
    ++calls;
    return 0;
  }
  int calls = 0;
};

class AudioReceiveStreamTest : public testing::Test {
 protected:
  void SetUp() override {
    packets_ = library_.EncodeTone(440, 60);
    ASSERT_EQ(60u, packets_.size());
    packet_ms_ = engine_.GetAudioCodecModule()->GetSendCodec().base_packet_time;
    ASSERT_GT(packet_ms_, 0);
  }

  // Delivers packets [first, last) to each given sub-stream and plays out
  // as long as they last; returns the playout.
  std::vector<int16_t> Feed(AudioReceiveStream* stream,
                            const std::vector<int>& sub_streams,
                            size_t first,
                            size_t last) {
    std::vector<int16_t> playout;
    for (size_t p = first; p < last; ++p) {
      for (int id : sub_streams)
        stream->ReceivedStreamData(id, test::MakeMediaPacket(packets_[p]));
      for (int i = 0; i < packet_ms_ / 10; ++i) {
        const std::vector<int16_t> pcm = library_.PullPlayout();
        playout.insert(playout.end(), pcm.begin(), pcm.end());
      }
    }
    return playout;
  }
  std::unique_ptr<AudioReceiveStream> MakeStream() {
    return std::unique_ptr<AudioReceiveStream>(static_cast<AudioReceiveStream*>(
        engine_.CreateAudioReceiveStream().release()));
  }

  base::MessageLoop loop_;
  test::VoiceTestEngine library_;
  VoiceEngine engine_{&library_};
  std::vector<std::vector<uint8_t>> packets_;
  int packet_ms_ = 0;
};

TEST_F(AudioReceiveStreamTest, SubStreamIdsOutOfRangeAreRefused) {
  auto stream = MakeStream();
  for (int id : {-1, 16, 1000}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(
        -1, stream->ReceivedStreamData(id, test::MakeMediaPacket(packets_[0])));
  }
  base::RunLoop().RunUntilIdle();
  for (int id = 1; id < kAudioSubStreams; ++id)
    EXPECT_FALSE(stream->HasSubStreamForTesting(id));
}

TEST_F(AudioReceiveStreamTest, SixteenSubStreamsOpenAndPlay) {
  auto stream = MakeStream();
  ASSERT_EQ(0, stream->GetStreamId());
  std::vector<int> all;
  for (int id = 0; id < kAudioSubStreams; ++id)
    all.push_back(id);

  // The first packet of sub-streams 1 to 15 opens them and is dropped.
  for (int id = 1; id < kAudioSubStreams; ++id) {
    EXPECT_EQ(
        0, stream->ReceivedStreamData(id, test::MakeMediaPacket(packets_[0])));
    EXPECT_FALSE(stream->HasSubStreamForTesting(id));
  }
  base::RunLoop().RunUntilIdle();
  for (int id = 0; id < kAudioSubStreams; ++id)
    EXPECT_TRUE(stream->HasSubStreamForTesting(id));
  // One receive id each, all channels reported under the main stream's.
  EXPECT_EQ(16, engine_.AllocateReceiveStreamId());
  engine_.ReleaseReceiveStreamId(16);

  const std::vector<int16_t> playout = Feed(stream.get(), all, 1, 60);
  // Sixteen copies of a -20 dBFS tone, mixed: clearly audible.
  const std::vector<int16_t> tail(playout.end() - 48000, playout.end());
  EXPECT_GT(test::StereoLevelDbfs(tail), -20.0);

  // Muting reaches every channel, and those opened later.
  stream->SetVolume(0.0f);
  const std::vector<int16_t> muted = Feed(stream.get(), all, 1, 30);
  const std::vector<int16_t> muted_tail(muted.end() - 9600, muted.end());
  EXPECT_LT(test::StereoLevelDbfs(muted_tail), -90.0);

  // Closing gives every id back.
  stream.reset();
  EXPECT_EQ(0, engine_.AllocateReceiveStreamId());
  engine_.ReleaseReceiveStreamId(0);
}

TEST_F(AudioReceiveStreamTest, IdleSubStreamsCloseAfterTheInterval) {
  auto stream = MakeStream();
  base::SimpleTestTickClock clock;
  clock.Advance(base::TimeDelta::FromSeconds(1));
  stream->SetTickClockForTesting(&clock);
  stream->ReceivedStreamData(3, test::MakeMediaPacket(packets_[0]));
  base::RunLoop().RunUntilIdle();
  ASSERT_TRUE(stream->HasSubStreamForTesting(3));
  EXPECT_EQ(0,
            stream->ReceivedStreamData(3, test::MakeMediaPacket(packets_[1])));

  clock.Advance(base::TimeDelta::FromMinutes(5) -
                base::TimeDelta::FromMilliseconds(1));
  stream->RunIdleCheckForTesting();
  EXPECT_TRUE(stream->HasSubStreamForTesting(3));
  clock.Advance(base::TimeDelta::FromMilliseconds(1));
  stream->RunIdleCheckForTesting();
  EXPECT_FALSE(stream->HasSubStreamForTesting(3));
  EXPECT_TRUE(stream->HasSubStreamForTesting(0));  // never closed
  EXPECT_EQ(1, engine_.AllocateReceiveStreamId());
  engine_.ReleaseReceiveStreamId(1);

  // Its next packet opens it again.
  EXPECT_EQ(0,
            stream->ReceivedStreamData(3, test::MakeMediaPacket(packets_[2])));
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(stream->HasSubStreamForTesting(3));

  // A zero interval closes every open sub-stream at the next check.
  stream->ReceivedStreamData(9, test::MakeMediaPacket(packets_[2]));
  base::RunLoop().RunUntilIdle();
  stream->SetCheckInterval(base::TimeDelta());
  stream->RunIdleCheckForTesting();
  EXPECT_FALSE(stream->HasSubStreamForTesting(3));
  EXPECT_FALSE(stream->HasSubStreamForTesting(9));
}

TEST_F(AudioReceiveStreamTest, ListenersHearSubStreamZero) {
  auto stream = MakeStream();
  ReceiveStreamListener first, second;
  stream->AddAudioSink(&first);
  stream->AddAudioSink(&first);  // once only
  stream->AddAudioSink(&second);
  Feed(stream.get(), {0}, 0, 20);
  EXPECT_GT(first.buffers(), 0);
  EXPECT_EQ(first.buffers(), second.buffers());
  EXPECT_EQ(480 * 100, first.rate());

  // A sub-stream other than 0 is played but not heard by the listeners.
  stream->ReceivedStreamData(2, test::MakeMediaPacket(packets_[0]));
  base::RunLoop().RunUntilIdle();
  const int heard = first.buffers();
  stream->RemoveAudioSink(&first);
  Feed(stream.get(), {2}, 1, 10);
  EXPECT_EQ(heard, first.buffers());

  stream->RemoveAudioSink(&second);
  stream->RemoveAudioSink(&second);
  const int second_heard = second.buffers();
  Feed(stream.get(), {0}, 20, 30);
  EXPECT_EQ(second_heard, second.buffers());
}

TEST_F(AudioReceiveStreamTest, FilterReachesEveryChannel) {
  auto stream = MakeStream();
  SilencingFilter filter;
  stream->SetAudioFilter(&filter);
  stream->ReceivedStreamData(5, test::MakeMediaPacket(packets_[0]));
  base::RunLoop().RunUntilIdle();
  const std::vector<int16_t> playout = Feed(stream.get(), {0, 5}, 1, 40);
  EXPECT_GT(filter.calls, 0);
  const std::vector<int16_t> tail(playout.end() - 9600, playout.end());
  EXPECT_LT(test::StereoLevelDbfs(tail), -90.0);
  stream->SetAudioFilter(nullptr);
  const std::vector<int16_t> open = Feed(stream.get(), {0, 5}, 40, 60);
  const std::vector<int16_t> open_tail(open.end() - 9600, open.end());
  EXPECT_GT(test::StereoLevelDbfs(open_tail), -30.0);
}

TEST_F(AudioReceiveStreamTest, WithoutMainChannelNothingOpens) {
  std::vector<int> taken;
  for (int id = engine_.AllocateReceiveStreamId(); id != -1;
       id = engine_.AllocateReceiveStreamId()) {
    taken.push_back(id);
  }
  auto stream = MakeStream();
  EXPECT_EQ(-1, stream->GetStreamId());
  EXPECT_EQ(-1,
            stream->ReceivedStreamData(0, test::MakeMediaPacket(packets_[0])));
  EXPECT_EQ(0,
            stream->ReceivedStreamData(3, test::MakeMediaPacket(packets_[0])));
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(stream->HasSubStreamForTesting(3));
  stream.reset();
  for (int id : taken)
    engine_.ReleaseReceiveStreamId(id);
}

TEST_F(AudioReceiveStreamTest, SubStreamOpenedWithFullIdTableKeepsNoId) {
  auto stream = MakeStream();
  std::vector<int> taken;
  for (int id = engine_.AllocateReceiveStreamId(); id != -1;
       id = engine_.AllocateReceiveStreamId()) {
    taken.push_back(id);
  }
  stream->ReceivedStreamData(4, test::MakeMediaPacket(packets_[0]));
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(stream->HasSubStreamForTesting(4));
  for (int id : taken)
    engine_.ReleaseReceiveStreamId(id);
  // Closing it gives back no id it never had: the main stream keeps 0.
  stream->SetCheckInterval(base::TimeDelta());
  stream->RunIdleCheckForTesting();
  EXPECT_FALSE(stream->HasSubStreamForTesting(4));
  EXPECT_EQ(1, engine_.AllocateReceiveStreamId());
}

}  // namespace
}  // namespace vv
