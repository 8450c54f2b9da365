// Records and callback types that the engine interfaces take or give.
// Those that belong to modules not in this program yet (renderers, frame
// sinks, recorders, observers and the user-interface wrappers' callback
// tables) are only named here; the module that owns each one defines it.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_ENGINE_INTERFACE_TYPES_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_ENGINE_INTERFACE_TYPES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/callback.h"

namespace vv {
class VideoRenderer;
}  // namespace vv

namespace wb {
class IWBClientEngine;
}  // namespace wb

namespace ss {
// A viewer's window on a shared screen: the screen-share decoder's observer
// (meeting/screenshare/core/decoder_observer.h).
class DecoderObserver;
using DesktopFrameSink = DecoderObserver;

// The screen-share command sender that the viewer interface extends: its
// one operation stands ahead of the viewer's Release.
class ISSControlCommandSender {
 public:
  // Sends a control command to the sharer over the screen-share channel.
  virtual int32_t SendControlCommand(const std::string& sharer_account,
                                     const std::string& command) = 0;

 protected:
  // Not deleted through this base.
  ~ISSControlCommandSender() = default;
};
}  // namespace ss

namespace conf {

// The user-interface wrappers' callback tables; each module keeps copies.
struct BusinessCallbacks;  // 153 entries
// The entry record of the business handler.
struct EntryConfInfo;
struct VideoCallbacks;           // 3 entries
struct VoiceCallbacks;           // 2 entries
struct FileShareCallbacks;       // 7 entries
struct PlaybackCallbacks;        // 10 entries
struct PtzCallbacks;             // 3 entries
struct ExternalDeviceCallbacks;  // 10 entries
using ScreenCaptureErrorCallback = base::RepeatingCallback<void(int32_t)>;
// A photo's outcome, on the thread that asked for it: 0 when the picture
// was written to the file, -1 when not, and the file.
using PhotoTakenCallback =
    base::RepeatingCallback<void(int32_t, const std::string&)>;

// Observers and settings of the record and device modules.
class RecordObserver;
class IPCameraObserver;
class IPStreamObserver;
class RemoteVideoViewer;
struct IPCameraSettings;
struct IPStreamSettings;
struct IPCameraSearchResult;
struct PtzCameraParameters;
struct PtzSerialSettings;
struct ExternalVideoFrame;
using IPCameraSearchCallback =
    base::RepeatingCallback<void(const IPCameraSearchResult&)>;

// A local camera's capture and encode settings.
struct VideoDeviceConfig {
  int32_t capture_width = 0;
  int32_t capture_height = 0;
  int32_t encode_width = 0;
  int32_t encode_height = 0;
  int32_t frame_rate = 0;
  int32_t quality = 0;
};

// One local camera. A device that is not there reads as the empty record
// with kNoVideoDeviceFlags.
inline constexpr uint32_t kNoVideoDeviceFlags = 0xf00000;
struct LocalVideoDevice {
  uint32_t id = 0;
  std::string name;
  std::string id_string;
  VideoDeviceConfig config;
  uint32_t flags = kNoVideoDeviceFlags;
};

struct VideoResolution {
  int32_t width = 0;
  int32_t height = 0;
};

// A capture format of a local camera; `pixel_format` is the media library's
// video type number (1 I420, 2 IYUV, 3 RGB24, ... 12 MJPEG, 13 NV21, 14
// NV12).
struct VideoDeviceFormat {
  int32_t width = 0;
  int32_t height = 0;
  float frame_rate = 0;
  int32_t pixel_format = 0;
};

// The text drawn over videos: font sizes and offsets, colour and face.
struct VideoTextStyle {
  int32_t values[4] = {};
  uint8_t bytes[3] = {};
  std::string face;
};
struct VideoTextPlacement {
  int32_t first = 0;
  int32_t second = 0;
};

// Codec mode and delay mode (frame length in ms / 30 - 1).
struct AudioCodecType {
  int32_t codec_mode = 0;
  int32_t delay_mode = 0;
};

struct AudioDeviceInfo {
  int32_t id = -1;
  std::string name;
  // The device's identity string, which stays the same across runs and
  // device-list changes (the id is only its place in the list).
  std::string guid;
  // An input's kind (bits 16 to 19 of its identity): 0 an ordinary input,
  // 7 the loopback input. Outputs are kind 0.
  int32_t kind = 0;
};

// A local camera's capture and encoding choices as the user makes them:
// the capture format, its rotation (0, 90, 180 or 270) and mirrors, and the
// encoded size, rate and quality. Capture type 0 means the device has no
// capture configuration (it is not there).
struct VideoCaptureSettings {
  int32_t capture_width = 0;
  int32_t capture_height = 0;
  float capture_fps = 0;
  int32_t capture_type = 0;
  int32_t capture_rotation = 0;
  int32_t capture_mirror_xaxis = 0;
  int32_t capture_mirror_yaxis = 0;
  int32_t encode_width = 0;
  int32_t encode_height = 0;
  int32_t encode_fps = 0;
  int32_t encode_quality = 0;
  int32_t encode_frame_interval = 0;

  bool operator==(const VideoCaptureSettings&) const = default;
};

// One session of an opened record: its id, kind (1 voice, 2 video,
// 3 whiteboard, 4 desktop share, 5 business), subflag and the two names of
// its begin; `name` is the first name.
struct PlaybackTrack {
  int32_t id = 0;
  std::string name;
  int32_t kind = 0;
  int32_t sub_flag = 0;
  std::string first_name;
  std::string second_name;
};

// A device fed by the application or announced by a net-render endpoint.
// Two descriptions name the same device when kind, port, address and name
// are equal (address and name without regard to ASCII case).
struct ExternalDeviceDescription {
  int32_t kind = 0;  // 0 to 3: bits 12-13 of the device's identity.
  int32_t mode = 0;  // 4 sets bit 14 of the identity.
  int32_t third = 0;
  int32_t frame_value = 0;     // handed with every pushed frame
  int32_t stream_value_a = 0;  // handed, with b, with every encoded block
  int32_t stream_value_b = 0;
  int32_t port = 0;
  std::string address;  // at most 255 bytes
  std::string name;     // at most 255 bytes
};

// Camera control of a network camera: where it listens and its login.
struct PtzCameraParameters {
  int32_t port = 0;
  std::string address;
  std::string user_name;
  std::string password;
};

// Camera control over a serial line: the protocol (0 TAC, 1 VISCA,
// 2 Pelco-P, 3 Pelco-D), the camera's address on the line, the line's baud
// rate and its port's name.
struct PtzSerialSettings {
  int32_t protocol = 0;
  int32_t logic_address = 0;
  int32_t baud_rate = 0;
  std::string serial_port;
};

// How a media recording or live output is made, beside its file or
// address. Each start reads the fields it needs: the screen recording the
// kind, scale, frame rate, quality, source flags, sound format and split
// values; the mixed recording the mode, accounts, kind, frame rate,
// quality, picture size, sound format, split values, layout and fill mode;
// the single-point recording the mode, accounts, kind, sound format and
// split values. A live output writes an FLV stream that never splits, so
// it reads neither the kind nor the split values.
struct RecordParameters {
  // 0 MP4, 1 FLV, 3 FLV live stream, 5 MKV.
  int32_t kind = 0;
  // The screen's picture as a percentage of the screen's size.
  int32_t scale = 100;
  // Pictures a second, taken as 1 to 30.
  int32_t frame_rate = 0;
  // 0 to 100: where the video bit rate lies between the picture size's
  // lowest and highest rate.
  int32_t quality = 80;
  // The screen recording's sound: bit 0 the own microphone, bit 1 the
  // computer's sound.
  int32_t source_flags = 0;
  int32_t sample_rate = 0;
  int32_t channels = 0;
  // 1: split_limit counts minutes; otherwise bytes.
  int32_t split_type = 0;
  // Size or duration after which the next file begins; 0 or less never.
  int64_t split_limit = -1;
  // Number of the first file, -1 for the plain name.
  int32_t split_index = -1;
  // Whose media: 2 only `accounts`, otherwise everybody's.
  int32_t mode = 0;
  std::vector<std::string> accounts;
  // The mixed picture's size.
  int32_t width = 0;
  int32_t height = 0;
  // The mixed picture's layout and how each source fills its cell.
  int32_t layout = 0;
  int32_t fill_mode = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_ENGINE_INTERFACE_TYPES_H_
