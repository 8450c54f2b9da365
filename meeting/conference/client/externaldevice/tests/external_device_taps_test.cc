// The engine client's taps: each of the eight media callbacks gets its
// units with the client's two values; duplicates, unknown accounts and
// absent taps are refused; the module's end withdraws what is left.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "base/bind.h"
#include "base/ref_counted_memory.h"
#include "core/aio/manual_service_clock.h"
#include "meeting/conference/client/externaldevice/external_device_module.h"
#include "meeting/conference/client/externaldevice/tests/support/fake_conference_media.h"
#include "meeting/conference/client/externaldevice/tests/support/net_render_module_fixture.h"

namespace conf {
namespace {

scoped_refptr<base::RefCountedMemory> TapBytes(const std::string& text) {
  std::string copy = text;
  return base::RefCountedString::TakeString(&copy);
}

class ExternalDeviceTapsTest : public ::testing::Test {
 protected:
  ExternalDeviceTapsTest() {
    media_.SetOwn("abc", "Alice");
    media_.AddAttendee("bob", "Bob");
    media_.AddAttendee("carol", "Carol");
    module_ = std::make_unique<ExternalDeviceModule>(
        nullptr, nullptr, &clock_,
        base::BindRepeating(&MachineDiscoveryInterfaces), &media_);
    ExternalDeviceCallbacks callbacks;
    auto note = [this](const std::string& line) { seen_.push_back(line); };
    callbacks.local_video_encoded = base::BindRepeating(
        [](decltype(note) note, uint32_t id, const uint8_t* data, size_t size,
           uint8_t key, int32_t a, int32_t b) {
          note("2 " + std::to_string(id) + " " +
               std::string(reinterpret_cast<const char*>(data), size) + " " +
               std::to_string(key) + " " + std::to_string(a) + " " +
               std::to_string(b));
        },
        note);
    callbacks.remote_video_encoded = base::BindRepeating(
        [](decltype(note) note, const std::string& account, uint32_t id,
           const uint8_t* data, size_t size, uint8_t key, int32_t a,
           int32_t b) {
          note("3 " + account + " " + std::to_string(id) + " " +
               std::string(reinterpret_cast<const char*>(data), size) + " " +
               std::to_string(key) + " " + std::to_string(a) + " " +
               std::to_string(b));
        },
        note);
    callbacks.local_voice_encoded = base::BindRepeating(
        [](decltype(note) note, const uint8_t* data, size_t size, int32_t word,
           int32_t a, int32_t b) {
          note("6 " + std::string(reinterpret_cast<const char*>(data), size) +
               " " + std::to_string(word) + " " + std::to_string(a) + " " +
               std::to_string(b));
        },
        note);
    callbacks.remote_voice_encoded = base::BindRepeating(
        [](decltype(note) note, const std::string& account, const uint8_t* data,
           size_t size, int32_t word, int32_t a, int32_t b) {
          note("7 " + account + " " +
               std::string(reinterpret_cast<const char*>(data), size) + " " +
               std::to_string(word) + " " + std::to_string(a) + " " +
               std::to_string(b));
        },
        note);
    callbacks.local_voice_pcm = base::BindRepeating(
        [](decltype(note) note, const uint8_t* data, size_t size, int32_t a,
           int32_t b) {
          note("8 " + std::string(reinterpret_cast<const char*>(data), size) +
               " " + std::to_string(a) + " " + std::to_string(b));
        },
        note);
    callbacks.remote_voice_pcm = base::BindRepeating(
        [](decltype(note) note, const std::string& account, const uint8_t* data,
           size_t size, int32_t a, int32_t b) {
          note("9 " + account + " " +
               std::string(reinterpret_cast<const char*>(data), size) + " " +
               std::to_string(a) + " " + std::to_string(b));
        },
        note);
    callbacks_ = callbacks;
    module_->SetDeviceCallbacks(callbacks);
  }

  aio::ManualServiceClock clock_;
  test::FakeConferenceMedia media_;
  std::unique_ptr<ExternalDeviceModule> module_;
  ExternalDeviceCallbacks callbacks_;
  std::vector<std::string> seen_;
};

TEST_F(ExternalDeviceTapsTest, EachCallbackGetsItsUnitsWithTheTwoValues) {
  ASSERT_EQ(0, module_->AddLocalVideoEncodedFrameTap(7, 11, 12));
  ASSERT_EQ(0, module_->AddRemoteVideoEncodedFrameTap("bob", 2, 21, 22));
  ASSERT_EQ(0, module_->AddLocalVoiceEncodedStreamTap(31, 32));
  ASSERT_EQ(0, module_->AddRemoteVoiceEncodedStreamTap("bob", 41, 42));
  ASSERT_EQ(0, module_->AddLocalVoiceL16DataTap(51, 52));
  ASSERT_EQ(0, module_->AddRemoteVoiceL16DataTap("carol", 61, 62));
  // Decoded pictures are taken, but the video module delivers none.
  ASSERT_EQ(0, module_->AddLocalVideoFrameTap(7, 71, 72));
  ASSERT_EQ(0, module_->AddRemoteVideoFrameTap("bob", 2, 81, 82));
  EXPECT_EQ(1u, media_.local_video_records(7));
  EXPECT_EQ(1u, media_.remote_video_records("bob", 2));

  media_.DeliverLocalFrame(7, test::Frame("lv", true));
  media_.DeliverRemoteFrame("bob", 2, test::Frame("rv", false));
  VoiceEncodedPacket packet;
  packet.sub_stream_id = 1;
  packet.packet_time = 20;
  packet.data = TapBytes("le");
  media_.DeliverLocalVoice(packet);
  packet.packet_time = 3;
  packet.data = TapBytes("re");
  media_.DeliverRemoteVoice("bob", packet);
  VoiceAudioFrame pcm;
  pcm.samples = TapBytes("lp");
  media_.DeliverLocalPcm(pcm);
  pcm.samples = TapBytes("rp");
  media_.DeliverRemotePcm("carol", pcm);
  const std::vector<std::string> expected = {
      "2 7 lv 1 11 12",   "3 bob 2 rv 0 21 22", "6 le 20 31 32",
      "7 bob re 3 41 42", "8 lp 51 52",         "9 carol rp 61 62"};
  EXPECT_EQ(expected, seen_);

  // A unit while its callback is not set is dropped.
  ExternalDeviceCallbacks without = callbacks_;
  without.local_video_encoded.Reset();
  module_->SetDeviceCallbacks(without);
  media_.DeliverLocalFrame(7, test::Frame("lost", true));
  EXPECT_EQ(expected.size(), seen_.size());
}

TEST_F(ExternalDeviceTapsTest,
       DuplicatesUnknownAccountsAndAbsentTapsAreRefused) {
  ASSERT_EQ(0, module_->AddLocalVideoEncodedFrameTap(7, 0, 0));
  EXPECT_EQ(-1, module_->AddLocalVideoEncodedFrameTap(7, 1, 1));
  // An encoded and a decoded tap of one video coexist.
  EXPECT_EQ(0, module_->AddLocalVideoFrameTap(7, 0, 0));
  EXPECT_EQ(-1, module_->AddLocalVideoFrameTap(7, 0, 0));
  EXPECT_EQ(-1, module_->AddRemoteVideoEncodedFrameTap("zed", 2, 0, 0));
  EXPECT_EQ(-1, module_->AddRemoteVideoFrameTap("zed", 2, 0, 0));
  ASSERT_EQ(0, module_->AddRemoteVoiceEncodedStreamTap("bob", 0, 0));
  EXPECT_EQ(0, module_->AddRemoteVoiceEncodedStreamTap("carol", 0, 0));
  EXPECT_EQ(-1, module_->AddRemoteVoiceEncodedStreamTap("bob", 0, 0));
  EXPECT_EQ(-1, module_->AddRemoteVoiceL16DataTap("zed", 0, 0));
  ASSERT_EQ(0, module_->AddLocalVoiceEncodedStreamTap(0, 0));
  EXPECT_EQ(-1, module_->AddLocalVoiceEncodedStreamTap(0, 0));
  EXPECT_EQ(0, module_->AddLocalVoiceL16DataTap(0, 0));
  EXPECT_EQ(-1, module_->AddLocalVoiceL16DataTap(0, 0));

  EXPECT_EQ(-1, module_->RemoveLocalVideoEncodedFrameTap(8));
  EXPECT_EQ(-1, module_->RemoveRemoteVideoEncodedFrameTap("bob", 2));
  EXPECT_EQ(-1, module_->RemoveRemoteVideoFrameTap("bob", 2));
  EXPECT_EQ(-1, module_->RemoveRemoteVoiceL16DataTap("bob"));
  EXPECT_EQ(0, module_->RemoveLocalVideoEncodedFrameTap(7));
  EXPECT_EQ(-1, module_->RemoveLocalVideoEncodedFrameTap(7));
  EXPECT_EQ(0u, media_.local_video_records(7));
  EXPECT_EQ(0, module_->RemoveLocalVideoFrameTap(7));
  EXPECT_EQ(0, module_->RemoveRemoteVoiceEncodedStreamTap("bob"));
  EXPECT_EQ(0u, media_.voice_records(false, "remote bob"));
  EXPECT_EQ(0, module_->RemoveLocalVoiceL16DataTap());
  EXPECT_EQ(-1, module_->RemoveLocalVoiceL16DataTap());

  // What is left goes with the module.
  EXPECT_EQ(1u, media_.voice_records(false, "remote carol"));
  EXPECT_EQ(1u, media_.voice_records(false, "local"));
  module_.reset();
  EXPECT_EQ(0u, media_.voice_records(false, "remote carol"));
  EXPECT_EQ(0u, media_.voice_records(false, "local"));
}

}  // namespace
}  // namespace conf
