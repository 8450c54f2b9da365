// The commands between the client and net-render hosts. Discovery commands
// (0 to 7) are framed datagrams on the discovery sockets, video commands
// (64 to 71) framed messages on the video connection, audio commands (128
// to 134) framed messages on the audio connection. A host whose audio
// connection is a raw datagram socket exchanges unframed datagrams told
// apart by their first byte.
//
// The writers put a body's fields into a byte stream that already stands
// behind the 8 bytes of header room. The readers take a whole body from a
// host; they answer false for a body shorter than its fields, never read
// past its end, never allocate more than the body holds, and change their
// output only on success. Plain functions, any thread.
#ifndef MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_NET_RENDER_PROTOCOL_H_
#define MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_NET_RENDER_PROTOCOL_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/jbase/byte_stream.h"
#include "meeting/conference/client/externaldevice/external_device_info.h"

namespace conf {
namespace netrender {

// Discovery.
inline constexpr uint16_t kProbe = 0;                // host to group
inline constexpr uint16_t kProbeAnswer = 1;          // client to host
inline constexpr uint16_t kLeaveNotify = 2;          // host to client
inline constexpr uint16_t kGoodbye = 3;              // client to host
inline constexpr uint16_t kAddDeviceRequest = 4;     // host to client
inline constexpr uint16_t kAddDeviceAnswer = 5;      // client to host
inline constexpr uint16_t kRemoveDeviceRequest = 6;  // host to client
inline constexpr uint16_t kRemoveDeviceAnswer = 7;   // client to host
// Video connection.
inline constexpr uint16_t kVideoKeepAlive = 64;
inline constexpr uint16_t kAddVideo = 65;
inline constexpr uint16_t kAddVideoAnswer = 66;  // host to client
inline constexpr uint16_t kRemoveVideo = 67;
inline constexpr uint16_t kVideoFrame = 68;
inline constexpr uint16_t kVideoCaptureStarted = 69;
inline constexpr uint16_t kVideoCaptureStopped = 70;
inline constexpr uint16_t kVideoSourceData = 71;  // host to client
// Audio connection.
inline constexpr uint16_t kAudioKeepAlive = 128;
inline constexpr uint16_t kAddVoice = 129;
inline constexpr uint16_t kRemoveVoice = 130;
inline constexpr uint16_t kVoicePacket = 131;
inline constexpr uint16_t kAudioCaptureStarted = 132;
inline constexpr uint16_t kAudioCaptureStopped = 133;
inline constexpr uint16_t kAudioSourceData = 134;  // host to client

// The capacity of a command's packet buffer: 4096 bytes, more for media.
inline constexpr uint32_t kCommandCapacity = 4096;
uint32_t VideoFrameCapacity(size_t payload_size);
uint32_t VoicePacketCapacity(size_t payload_size, size_t account_size);

// Bodies the client writes.
void WriteProbeAnswer(base::ByteStream& stream, const std::string& own_account);
void WriteGoodbye(base::ByteStream& stream, const std::string& own_account);
// 5 and 7: the own account and the info as received.
void WriteDeviceAnswer(base::ByteStream& stream,
                       const std::string& own_account,
                       const ExternalDeviceInfo& info);

struct AddVideoFields {
  std::string own_account;
  std::string device_name;
  std::string entry_account;
  uint32_t video_id = 0;
  std::string display_name;
  bool is_local = false;
  int32_t format = 0;
};
void WriteAddVideo(base::ByteStream& stream, const AddVideoFields& fields);
void WriteRemoveVideo(base::ByteStream& stream,
                      const std::string& own_account,
                      const std::string& device_name,
                      const std::string& entry_account,
                      uint32_t video_id);
void WriteVideoFrame(base::ByteStream& stream,
                     const std::string& entry_account,
                     uint32_t video_id,
                     bool key_frame,
                     const uint8_t* frame,
                     size_t frame_size);
// 69/70 and 132/133: the command id carries the capturing state.
void WriteCaptureState(base::ByteStream& stream,
                       const std::string& own_account,
                       const std::string& device_name);

struct AddVoiceFields {
  std::string own_account;
  std::string device_name;
  std::string entry_account;
  bool is_local = false;
  int32_t format = 0;
};
void WriteAddVoice(base::ByteStream& stream, const AddVoiceFields& fields);
void WriteRemoveVoice(base::ByteStream& stream,
                      const std::string& own_account,
                      const std::string& device_name,
                      const std::string& entry_account);
void WriteVoicePacket(base::ByteStream& stream,
                      const std::string& entry_account,
                      int32_t first_word,
                      int32_t second_word,
                      const uint8_t* payload,
                      size_t payload_size);

// The raw control datagram of a datagram-audio host.
std::array<uint8_t, 2> ControlDatagram(bool capturing);

// Bodies the client reads.
struct ProbeBody {
  int32_t video_port = 0;
  int32_t audio_port = 0;
};
bool ReadProbe(const uint8_t* body, size_t length, ProbeBody* out);

// 4 and 6: the info and the accounts the request is meant for.
struct DeviceRequestBody {
  ExternalDeviceInfo info;
  std::vector<std::string> accounts;
};
bool ReadDeviceRequest(const uint8_t* body,
                       size_t length,
                       DeviceRequestBody* out);
bool IsAddressedTo(const DeviceRequestBody& request,
                   const std::string& account);

// 66: a result and, when it is 0, the fields of the 65 it answers.
struct AddVideoAnswerBody {
  int32_t result = 0;
  AddVideoFields fields;
};
bool ReadAddVideoAnswer(const uint8_t* body,
                        size_t length,
                        AddVideoAnswerBody* out);

// 71: the device, the key-frame flag and the media payload inside `body`.
struct VideoSourceBody {
  std::string device_name;
  bool key_frame = false;
  const uint8_t* payload = nullptr;
  size_t payload_size = 0;
};
bool ReadVideoSourceData(const uint8_t* body,
                         size_t length,
                         VideoSourceBody* out);

// 134: the device name, then what follows it inside `body`. For a raw
// device the rest is 16-bit PCM; for others ReadAudioFrameListHead splits
// it into the duration count and the frame list.
struct AudioSourceBody {
  std::string device_name;
  const uint8_t* rest = nullptr;
  size_t rest_size = 0;
};
bool ReadAudioSourceData(const uint8_t* body,
                         size_t length,
                         AudioSourceBody* out);
struct AudioFrameListBody {
  int32_t duration_count = 0;
  const uint8_t* frames = nullptr;
  size_t frames_size = 0;
};
bool ReadAudioFrameListHead(const uint8_t* rest,
                            size_t length,
                            AudioFrameListBody* out);

// A raw datagram from a datagram-audio host, told by its first byte.
enum class AudioDatagramKind { kIgnored, kAcknowledgement, kAudio };
struct AudioDatagram {
  AudioDatagramKind kind = AudioDatagramKind::kIgnored;
  // Audio only: PCM from byte 5 for a raw device; for other devices the
  // count from bytes 1 to 4 and the frame list from byte 8.
  int32_t duration_count = 0;
  const uint8_t* data = nullptr;
  size_t data_size = 0;
};
// An acknowledgement counts whatever its length; audio too short for its
// head is ignored.
AudioDatagram ReadAudioDatagram(const uint8_t* datagram,
                                size_t length,
                                bool raw_device);

// The frame-list form of encoded audio: an 8-bit count, then per frame a
// 16-bit length and the bytes. Empty when the list is cut short.
struct FrameView {
  const uint8_t* data = nullptr;
  size_t size = 0;
};
std::vector<FrameView> UnpackFrameList(const uint8_t* list, size_t length);

// The media payload of encoded video: a 16-bit count, then per frame a
// 16-bit length, a 16-bit tag and the bytes. Empty when cut short.
struct TaggedFrameView {
  const uint8_t* data = nullptr;
  size_t size = 0;
  uint16_t tag = 0;
};
std::vector<TaggedFrameView> UnpackMediaPayload(const uint8_t* payload,
                                                size_t length);

}  // namespace netrender
}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_NET_RENDER_PROTOCOL_H_
