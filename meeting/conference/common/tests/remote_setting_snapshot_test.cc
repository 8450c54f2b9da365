// Assembling the remote-setting snapshot from the local state.
#include "meeting/conference/common/remote_setting_snapshot.h"

#include <limits>
#include <string>

#include "gtest/gtest.h"
#include "meeting/conference/common/tests/support/hex.h"

namespace conf {
namespace {

std::string SnapshotHex(const std::string& bytes) {
  return HexOf(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Builds the state that the video tests share. The first camera has everything filled in, while
// the second has only an id, guid and name, so the tests can also see what the snapshot holds for
// a source with no published entry.
LocalVideoState TwoCameras() {
  LocalVideoState video;
  LocalVideoSource camera;
  camera.device_id = 1;
  camera.guid = "cam-1";
  camera.name = "USB Camera";
  LocalVideoSource::Format vga;
  vga.capture = {640, 480, 30.0f, 1};
  // Listed from small to large, so the reversed order that the Video test expects (640 first, 160
  // last) cannot come about by plain copying.
  vga.sizes = {{160, 120}, {320, 240}, {640, 480}};
  camera.formats.push_back(vga);
  camera.config.set_capture_width(640);
  camera.config.set_capture_height(480);
  camera.config.set_capture_fps(30.0f);
  camera.config.set_capture_type(1);
  camera.config.set_encode_width(320);
  camera.config.set_encode_height(240);
  camera.config.set_encode_quality(80);
  video.sources.push_back(camera);
  LocalVideoSource ip;
  // The bits above the low 16 hold the kind: 0x20003 >> 16 is 2, the device_kind expected for this
  // source. The first camera's id 1 gives kind 0.
  ip.device_id = 0x20003;
  ip.guid = "ip-3";
  ip.name = "Lobby";
  video.sources.push_back(ip);
  // Flag bit 1 (previewing) set, bit 0 (remote preview prohibited) clear.
  video.published.push_back({1, "Front", "Front desk", 2});
  video.main_device_id = 1;
  RemotePtzSerialSetting pelco;
  pelco.protocol = 3;
  pelco.com_port = "/dev/ttyUSB0";
  pelco.baud_rate = 9600;
  pelco.address = 1;
  // PTZ settings name their camera by guid, but the snapshot's map is keyed by device id, so this
  // entry is looked for under key 1.
  video.ptz_settings.push_back({"cam-1", pelco});
  // No source has this guid, so the entry must not reach the snapshot.
  video.ptz_settings.push_back({"gone", pelco});
  // A second setting for the same camera: the first one stays.
  RemotePtzSerialSetting visca;
  visca.protocol = 1;
  visca.com_port = "/dev/ttyS1";
  video.ptz_settings.push_back({"cam-1", visca});
  video.text_type = -1;
  video.text_position = 0;
  video.font_family = "Sans";
  // Must come out as bold, whereas the 57 used in Boundaries must not; together they bracket the
  // limit between the two.
  video.font_weight = 75;
  // Index 0 is checked as red and, in frame_color, index 2 as blue.
  video.text_color[0] = 255;
  video.frame_color[2] = 128;
  video.show_volume_bar = true;
  video.fill_mode = 2;
  video.svc_receive_type = 3;
  video.degradation_preference = 2;
  // Expected as 0 in the snapshot: the fraction is cut towards zero. Rounding to nearest would
  // give -1.
  video.quality_scale = -0.75;
  return video;
}

// Passes a null video state, which stands for being outside a conference, and checks that the
// audio section is still filled completely.
TEST(RemoteSettingSnapshot, Audio) {
  LocalAudioState audio;
  // The guid "spk" comes twice. The map must keep the first name, "Speaker", so filling it by
  // plain assignment, where the last one wins, would break this test.
  audio.output_devices = {
      {"spk", "Speaker"}, {"spk", "Second name"}, {"hdmi", "HDMI"}};
  audio.input_devices = {{"mic", "Microphone"}};
  audio.output_device_guid = "spk";
  audio.input_device_guid = "mic";
  audio.input_mute = true;
  audio.output_volume = 0.5;
  audio.tones = -3;
  audio.codec_modes = {0, 1, 2, 3};
  audio.codec_mode = 0;
  // The snapshot carries a delay mode instead of the packet time: 90 ms is expected as mode 2, and
  // the loop at the end of the test covers 60, 120 and 0.
  audio.packet_time_ms = 90;
  audio.echo_control = true;
  audio.io_mode = 0;
  const ConfRemoteSetting setting =
      BuildRemoteSettingSnapshot(audio, nullptr, {});
  EXPECT_FALSE(setting.has_general());
  ASSERT_TRUE(setting.has_audio());
  const ConfRemoteSetting::Audio& out = setting.audio();
  EXPECT_EQ(out.output_device_map().size(), 2u);
  EXPECT_EQ(out.output_device_map().at("spk"), "Speaker");
  EXPECT_EQ(out.input_device_map().at("mic"), "Microphone");
  EXPECT_EQ(out.output_device_guid(), "spk");
  EXPECT_TRUE(out.input_mute());
  EXPECT_EQ(out.output_volume(), 0.5);
  EXPECT_EQ(out.tones(), -3);
  EXPECT_EQ(out.codec_modes_size(), 4);
  EXPECT_EQ(out.delay_mode(), 2u);
  EXPECT_TRUE(out.echo_control());
  // Outside a conference the video section is there and empty.
  ASSERT_TRUE(setting.has_video());
  const std::string bytes = setting.SerializeAsString();
  // 0x1A is the tag of field 3 with wire type 2 (3 << 3 | 2), and 00 is its length. An unset
  // section would write no bytes at all, so this shows that the empty section is present.
  EXPECT_EQ(SnapshotHex(bytes.substr(bytes.size() - 2)), "1A 00");

  // Only the packet time changes between rounds. Zero must give mode 0, and the streamed packet
  // time tells which pair failed.
  for (const auto& [packet_time, delay_mode] :
       {std::pair<int32_t, uint32_t>{60, 1}, {120, 3}, {0, 0}}) {
    audio.packet_time_ms = packet_time;
    EXPECT_EQ(
        BuildRemoteSettingSnapshot(audio, nullptr, {}).audio().delay_mode(),
        delay_mode)
        << packet_time;
  }
}

TEST(RemoteSettingSnapshot, Video) {
  const LocalVideoState state = TwoCameras();
  const ConfRemoteSetting setting = BuildRemoteSettingSnapshot(
      LocalAudioState(), &state, {"/dev/ttyS0", "/dev/ttyUSB0"});
  const ConfRemoteSetting::Video& video = setting.video();
  ASSERT_EQ(video.devices_size(), 2);

  const ConfRemoteSetting::VideoDevice& camera = video.devices(0);
  EXPECT_EQ(camera.device_id(), 1u);
  EXPECT_EQ(camera.guid(), "cam-1");
  EXPECT_EQ(camera.device_kind(), 0u);
  EXPECT_TRUE(camera.enabled());
  EXPECT_EQ(camera.alias_name(), "Front");
  EXPECT_EQ(camera.show_name(), "Front desk");
  EXPECT_TRUE(camera.remote_preview_allowed());
  ASSERT_EQ(camera.formats_size(), 1);
  const ConfRemoteSetting::VideoFormat& vga = camera.formats(0);
  EXPECT_EQ(vga.width(), 640u);
  EXPECT_EQ(vga.fps(), 30.0f);
  // The send sizes are listed from the module's last to its first.
  ASSERT_EQ(vga.sizes_size(), 3);
  EXPECT_EQ(vga.sizes(0).width(), 640u);
  EXPECT_EQ(vga.sizes(2).width(), 160u);
  EXPECT_EQ(camera.config().encode_width(), 320u);
  EXPECT_EQ(camera.config().encode_quality(), 80u);

  const ConfRemoteSetting::VideoDevice& ip = video.devices(1);
  EXPECT_EQ(ip.device_kind(), 2u);
  // Nothing was published for this source, so it counts as not enabled. Remote preview is refused
  // too: a missing entry must not be read as a clear prohibit bit.
  EXPECT_FALSE(ip.enabled());
  EXPECT_FALSE(ip.remote_preview_allowed());
  EXPECT_EQ(ip.alias_name(), "");
  // The config message is present even though the source never had a config value set.
  EXPECT_TRUE(ip.has_config());

  EXPECT_EQ(video.main_device_id(), 1u);
  // Only the setting of an attached source is reported.
  ASSERT_EQ(video.ptz_params().size(), 1u);
  // Protocol 3 shows that the first "cam-1" setting won; the later one would give 1.
  const ConfRemoteSetting::PtzParam& param = video.ptz_params().at(1);
  EXPECT_EQ(param.protocol(), 3);
  EXPECT_EQ(param.com_port(), "/dev/ttyUSB0");
  EXPECT_EQ(param.baud_rate(), 9600u);
  EXPECT_EQ(param.address(), 1u);
  ASSERT_EQ(video.serial_com_list_size(), 2);
  EXPECT_EQ(video.serial_com_list(0), "/dev/ttyS0");

  const ConfRemoteSetting::VideoTextParam& text = video.text_param();
  EXPECT_EQ(text.text_type(), -1);
  EXPECT_EQ(text.position(), 0u);
  EXPECT_EQ(text.font().name(), "Sans");
  EXPECT_EQ(text.font().point_size(), -1);
  EXPECT_TRUE(text.font().bold());
  EXPECT_EQ(text.font().color_red(), 255u);
  // TwoCameras sets no alpha, so the opaque value 255 for text and frame has to come from outside
  // the lines that set colours there.
  EXPECT_EQ(text.font().color_alpha(), 255u);
  EXPECT_EQ(text.font().frame_color_blue(), 128u);
  EXPECT_EQ(text.font().frame_color_alpha(), 255u);
  EXPECT_EQ(video.show_volume_bar(), 1u);
  EXPECT_EQ(video.fill_mode(), 2u);
  EXPECT_EQ(video.svc_receive_type(), 3u);
  EXPECT_EQ(video.degradation_preference(), 2u);
  EXPECT_EQ(video.quality_scale(), 0);

  // point_size -1 travels as four 0xFF bytes after tag 0x15.
  const std::string font = text.font().SerializeAsString();
  // 0x15 is field 2 with wire type 5, a fixed four-byte value. As a varint, -1 would take ten
  // bytes, so changing the field's type would break the wire form and this check.
  EXPECT_NE(SnapshotHex(font).find("15 FF FF FF FF"), std::string::npos);
}

// Starts from the same state as the Video test and moves single values to the other side of their
// limits.
TEST(RemoteSettingSnapshot, Boundaries) {
  LocalVideoState state = TwoCameras();
  state.font_weight = 57;
  state.quality_scale = 1.0;
  // Bit 0 of the published flags prohibits remote preview.
  state.published[0].flags = 3;
  ConfRemoteSetting setting =
      BuildRemoteSettingSnapshot(LocalAudioState(), &state, {});
  EXPECT_FALSE(setting.video().text_param().font().bold());
  EXPECT_EQ(setting.video().quality_scale(), 1);
  EXPECT_FALSE(setting.video().devices(0).remote_preview_allowed());
  // Flags value 3 has bits 0 and 1 both set, so preview is prohibited while the camera still
  // counts as enabled.
  EXPECT_TRUE(setting.video().devices(0).enabled());
  EXPECT_EQ(setting.video().serial_com_list_size(), 0);
  // The settings of an attached camera are there without any serial port.
  EXPECT_EQ(setting.video().ptz_params().size(), 1u);
  // Converting an infinite double to an integer is undefined in C++, so the 0 expected here needs
  // a check ahead of any conversion.
  state.quality_scale = std::numeric_limits<double>::infinity();
  setting = BuildRemoteSettingSnapshot(LocalAudioState(), &state, {});
  EXPECT_EQ(setting.video().quality_scale(), 0);
  // The kind is limited to four bits: 0xFFFFFFFF >> 16 is 0xFFFF, of which 0xF remains. 65538 is
  // 0x10002, which gives 1.
  EXPECT_EQ(VideoDeviceKind(0xFFFFFFFF), 0xFu);
  EXPECT_EQ(VideoDeviceKind(65538), 1u);
}

}  // namespace
}  // namespace conf
