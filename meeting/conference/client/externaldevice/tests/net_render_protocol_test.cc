// The net-render commands against their byte layouts: what the client
// writes, what it reads back from a host, the raw datagrams, and bodies cut
// short or lying about their contents.
#include "meeting/conference/client/externaldevice/net_render_protocol.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "core/jbase/memory_stream.h"

namespace conf {
namespace netrender {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Written(const std::function<void(base::ByteStream&)>& write) {
  base::MemoryStream out;
  write(out);
  return Bytes(out.buffer(), out.buffer() + out.size());
}

Bytes Text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts)
    out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Int32(int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  return {static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16),
          static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)};
}

Bytes Str(const std::string& s) {
  return Cat({{static_cast<uint8_t>(s.size())}, Text(s)});
}

ExternalDeviceInfo SampleInfo() {
  ExternalDeviceInfo info;
  info.kind = 2;
  info.format = 1;
  info.word = 7;
  info.raw_pixel_format = 9;
  info.sample_rate = 48000;
  info.channels = 2;
  info.name = "tv";
  return info;
}

// The info's wire form: channels before the sample rate.
Bytes InfoBytes(const ExternalDeviceInfo& info) {
  return Cat({Int32(info.kind), Int32(info.format), Int32(info.word),
              Int32(info.raw_pixel_format), Int32(info.channels),
              Int32(info.sample_rate), Str(info.name)});
}

TEST(NetRenderProtocolTest, ClientCommandsHaveTheirByteLayouts) {
  const ExternalDeviceInfo info = SampleInfo();
  const uint8_t frame[3] = {0xAA, 0xBB, 0xCC};
  struct Case {
    const char* what;
    Bytes written;
    Bytes expected;
  } kCases[] = {
      {"answer to 0",
       Written([](auto& s) { WriteProbeAnswer(s, "abc"); }),
       {0x03, 'a', 'b', 'c', 0x00}},
      {"good-bye", Written([](auto& s) { WriteGoodbye(s, "abc"); }),
       Str("abc")},
      {"answer to 4 and 6",
       Written([&](auto& s) { WriteDeviceAnswer(s, "me", info); }),
       Cat({Str("me"), InfoBytes(info)})},
      {"65", Written([](auto& s) {
         WriteAddVideo(s, {"me", "tv", "ann", 0x01020304, "Ann", true, 1});
       }),
       Cat({Str("me"),
            Str("tv"),
            Str("ann"),
            {1, 2, 3, 4},
            Str("Ann"),
            {1},
            Int32(1)})},
      {"67",
       Written([](auto& s) { WriteRemoveVideo(s, "me", "tv", "ann", 5); }),
       Cat({Str("me"), Str("tv"), Str("ann"), Int32(5)})},
      {"68", Written([&](auto& s) {
         WriteVideoFrame(s, "a", 6, true, frame, sizeof(frame));
       }),
       Cat({Str("a"), Int32(6), {1}, {0xAA, 0xBB, 0xCC}})},
      {"69/70/132/133",
       Written([](auto& s) { WriteCaptureState(s, "me", "cam"); }),
       Cat({Str("me"), Str("cam")})},
      {"129", Written([](auto& s) {
         WriteAddVoice(s, {"me", "spk", "bob", false, 4});
       }),
       Cat({Str("me"), Str("spk"), Str("bob"), {0}, Int32(4)})},
      {"130", Written([](auto& s) { WriteRemoveVoice(s, "me", "spk", "bob"); }),
       Cat({Str("me"), Str("spk"), Str("bob")})},
      {"131",
       Written([&](auto& s) { WriteVoicePacket(s, "bob", -1, 20, frame, 2); }),
       Cat({Str("bob"), Int32(-1), Int32(20), {0xAA, 0xBB}})},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.written, c.expected);
  }
}

TEST(NetRenderProtocolTest, AVideoFrameOfAThousandBytesTakes1007) {
  const Bytes frame(1000, 0x5A);
  const Bytes body = Written([&](auto& s) {
    WriteVideoFrame(s, "x", 1, false, frame.data(), frame.size());
  });
  EXPECT_EQ(body.size(), 1007u);
  EXPECT_LE(body.size() + 8, VideoFrameCapacity(frame.size()));
  EXPECT_EQ(body[0], 0x01);
  EXPECT_EQ(body[1], 'x');
}

TEST(NetRenderProtocolTest, ControlDatagramCarriesTheCapturingState) {
  EXPECT_EQ(ControlDatagram(true), (std::array<uint8_t, 2>{1, 1}));
  EXPECT_EQ(ControlDatagram(false), (std::array<uint8_t, 2>{1, 0}));
}

TEST(NetRenderProtocolTest, DeviceRequestsReadTheirInfoAndAccounts) {
  ExternalDeviceInfo info = SampleInfo();
  const Bytes body = Cat({InfoBytes(info), Int32(2), Str("abc"), Str("bob")});
  DeviceRequestBody read;
  ASSERT_TRUE(ReadDeviceRequest(body.data(), body.size(), &read));
  EXPECT_EQ(read.info.kind, 2);
  EXPECT_EQ(read.info.format, 1);
  EXPECT_EQ(read.info.word, 7);
  EXPECT_EQ(read.info.raw_pixel_format, 9);
  EXPECT_EQ(read.info.channels, 2);
  EXPECT_EQ(read.info.sample_rate, 48000);
  EXPECT_EQ(read.info.name, "tv");
  EXPECT_TRUE(IsAddressedTo(read, "abc"));
  EXPECT_TRUE(IsAddressedTo(read, "bob"));
  EXPECT_FALSE(IsAddressedTo(read, "ann"));
  // The answer echoes the info as received, channels first again.
  EXPECT_EQ(Written([&](auto& s) { WriteDeviceAnswer(s, "abc", read.info); }),
            Cat({Str("abc"), InfoBytes(info)}));
}

TEST(NetRenderProtocolTest, ALongNameIsCutTo255AndEchoedCut) {
  const std::string name(300, 'n');
  base::MemoryStream in;
  in.WriteInt32(1);
  for (int i = 0; i < 5; ++i)
    in.WriteInt32(0);
  in.WriteString(name);
  in.WriteInt32(1);
  in.WriteString("abc");
  DeviceRequestBody read;
  ASSERT_TRUE(ReadDeviceRequest(in.buffer(), in.size(), &read));
  EXPECT_EQ(read.info.name, std::string(255, 'n'));
  const Bytes echoed =
      Written([&](auto& s) { WriteDeviceAnswer(s, "abc", read.info); });
  base::ByteStream back(echoed.data(), echoed.size());
  std::string account;
  back.ReadString(account);
  ExternalDeviceInfo again;
  ReadExternalDeviceInfo(back, &again);
  EXPECT_EQ(again.name.size(), 255u);
}

TEST(NetRenderProtocolTest, HostCommandsRead) {
  const Bytes probe = Cat({Int32(9000), Int32(9001)});
  ProbeBody p;
  ASSERT_TRUE(ReadProbe(probe.data(), probe.size(), &p));
  EXPECT_EQ(p.video_port, 9000);
  EXPECT_EQ(p.audio_port, 9001);

  const Bytes answer = Cat({Int32(0),
                            Str("me"),
                            Str("tv"),
                            Str("ann"),
                            Int32(3),
                            Str("Ann"),
                            {1},
                            Int32(1)});
  AddVideoAnswerBody a;
  ASSERT_TRUE(ReadAddVideoAnswer(answer.data(), answer.size(), &a));
  EXPECT_EQ(a.result, 0);
  EXPECT_EQ(a.fields.device_name, "tv");
  EXPECT_EQ(a.fields.entry_account, "ann");
  EXPECT_EQ(a.fields.video_id, 3u);
  EXPECT_TRUE(a.fields.is_local);
  // A refusal carries nothing more.
  const Bytes refused = Int32(-5);
  ASSERT_TRUE(ReadAddVideoAnswer(refused.data(), refused.size(), &a));
  EXPECT_EQ(a.result, -5);

  const Bytes video = Cat({Str("cam"), Int32(1), {0, 1, 0, 2, 0, 7, 9, 9}});
  VideoSourceBody v;
  ASSERT_TRUE(ReadVideoSourceData(video.data(), video.size(), &v));
  EXPECT_EQ(v.device_name, "cam");
  EXPECT_TRUE(v.key_frame);
  ASSERT_EQ(v.payload_size, 8u);
  const auto frames = UnpackMediaPayload(v.payload, v.payload_size);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].size, 2u);
  EXPECT_EQ(frames[0].tag, 7);

  const Bytes audio = Cat({Str("mic"), Int32(2), {1, 0, 1, 0x42}});
  AudioSourceBody s;
  ASSERT_TRUE(ReadAudioSourceData(audio.data(), audio.size(), &s));
  EXPECT_EQ(s.device_name, "mic");
  AudioFrameListBody list;
  ASSERT_TRUE(ReadAudioFrameListHead(s.rest, s.rest_size, &list));
  EXPECT_EQ(list.duration_count, 2);
  const auto audio_frames = UnpackFrameList(list.frames, list.frames_size);
  ASSERT_EQ(audio_frames.size(), 1u);
  EXPECT_EQ(audio_frames[0].data[0], 0x42);
}

TEST(NetRenderProtocolTest, AudioDatagramsAreToldByTheirFirstByte) {
  const Bytes ack = {1};
  const Bytes long_ack = {1, 9, 9, 9};
  const Bytes raw = {0, 0, 0, 0, 0, 0x11, 0x22};
  const Bytes listed = {0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 1, 0x33};
  const Bytes other = {7, 1, 2};
  const Bytes short_audio = {0, 1};
  struct Case {
    const char* what;
    const Bytes* datagram;
    bool raw_device;
    AudioDatagramKind kind;
    int32_t count;
    size_t data_size;
  } kCases[] = {
      {"acknowledgement", &ack, false, AudioDatagramKind::kAcknowledgement, 0,
       0},
      {"acknowledgement of any length", &long_ack, true,
       AudioDatagramKind::kAcknowledgement, 0, 0},
      {"raw audio from byte 5", &raw, true, AudioDatagramKind::kAudio, 0, 2},
      // The count byte of the list is the second word's last byte.
      {"frame list from byte 8", &listed, false, AudioDatagramKind::kAudio, 3,
       4},
      {"other first byte", &other, false, AudioDatagramKind::kIgnored, 0, 0},
      {"audio shorter than its head", &short_audio, false,
       AudioDatagramKind::kIgnored, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const AudioDatagram d =
        ReadAudioDatagram(c.datagram->data(), c.datagram->size(), c.raw_device);
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(d.duration_count, c.count);
    EXPECT_EQ(d.data_size, c.data_size);
  }
  const AudioDatagram d =
      ReadAudioDatagram(listed.data(), listed.size(), false);
  const auto frames = UnpackFrameList(d.data, d.data_size);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].data[0], 0x33);
}

TEST(NetRenderProtocolTest, MalformedBodiesAreRefusedAndChangeNothing) {
  const ExternalDeviceInfo info = SampleInfo();
  const Bytes whole_request = Cat({InfoBytes(info), Int32(1), Str("abc")});
  const Bytes short_request(whole_request.begin(), whole_request.end() - 1);
  const Bytes negative_count = Cat({InfoBytes(info), Int32(-1)});
  const Bytes huge_count = Cat({InfoBytes(info), Int32(0x7FFFFFFF), Str("a")});
  const Bytes long_string = {0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 'a'};
  const Bytes short_answer = Cat({Int32(0), Str("me")});
  struct Case {
    const char* what;
    Bytes body;
  } kCases[] = {
      {"empty", {}},
      {"request cut by one byte", short_request},
      {"negative account count", negative_count},
      {"account count beyond the body", huge_count},
      {"string longer than the body", long_string},
      {"answer 0 without its fields", short_answer},
      {"three bytes", {0, 0, 1}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    DeviceRequestBody request;
    request.accounts = {"kept"};
    EXPECT_FALSE(ReadDeviceRequest(c.body.data(), c.body.size(), &request));
    EXPECT_EQ(request.accounts, std::vector<std::string>{"kept"});
    AddVideoAnswerBody answer;
    answer.result = 77;
    if (c.body.size() < 4 || c.body == short_answer) {
      EXPECT_FALSE(ReadAddVideoAnswer(c.body.data(), c.body.size(), &answer));
      EXPECT_EQ(answer.result, 77);
    }
    ProbeBody probe{5, 6};
    if (c.body.size() < 8) {
      EXPECT_FALSE(ReadProbe(c.body.data(), c.body.size(), &probe));
      EXPECT_EQ(probe.video_port, 5);
    }
  }
}

TEST(NetRenderProtocolTest, CutFrameListsAndPayloadsYieldNoFrame) {
  struct Case {
    const char* what;
    Bytes list;
    size_t frames;
  } kLists[] = {
      {"empty", {}, 0},
      {"count without frames", {2}, 0},
      {"second frame cut", {2, 0, 1, 0xA, 0, 2, 0xB}, 0},
      {"two whole frames", {2, 0, 1, 0xA, 0, 1, 0xB}, 2},
      {"zero frames", {0, 9, 9}, 0},
  };
  for (const Case& c : kLists) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UnpackFrameList(c.list.data(), c.list.size()).size(), c.frames);
  }
  struct PayloadCase {
    const char* what;
    Bytes payload;
    size_t frames;
  } kPayloads[] = {
      {"empty", {}, 0},
      {"count claims more", {0xFF, 0xFF, 0, 0, 0, 0}, 0},
      {"length beyond the end", {0, 1, 0, 9, 0, 0, 1}, 0},
      {"one empty frame", {0, 1, 0, 0, 0, 3}, 1},
  };
  for (const PayloadCase& c : kPayloads) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UnpackMediaPayload(c.payload.data(), c.payload.size()).size(),
              c.frames);
  }
}

}  // namespace
}  // namespace netrender
}  // namespace conf
