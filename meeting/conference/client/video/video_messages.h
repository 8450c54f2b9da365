// The video module's messages 964 to 975 on the four video data channels:
// their ids, the writers of the requests, the parsers of what the data
// server sends, and the frame-flags word of the stream state record.
//
// Bodies (after the 8 header bytes; integers big-endian, records as a
// 32-bit length and the protobuf bytes):
//   964 conference id, channel, shower, layer mask
//   966, 970 conference id, channel, shower
//   968, 973, 974, 975 conference id, channel, shower, value, 0
//   965, 967, 969, 971 result, a value, the shower (only when result is 0)
//   972 stream state, then the encrypted frame to the end
// Stateless; any thread.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_MESSAGES_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_MESSAGES_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/ref_counted.h"
#include "core/aio/packet_buffer.h"
#include "core/jbase/byte_stream.h"
#include "meeting/conference/common/data_module/data_server_commands.h"
#include "meeting/conference/common/pb/conf_video_shower.pb.h"
#include "meeting/conference/common/pb/stream_state.pb.h"

namespace conf {

enum VideoCommand : uint16_t {
  kRegShower = 964,
  kRegShowerRespond = 965,
  kUnregShower = 966,
  kUnregShowerRespond = 967,
  kRegPreviewer = 968,
  kRegPreviewerRespond = 969,
  kUnregPreviewer = 970,
  kUnregPreviewerRespond = 971,
  kVideoStream = 972,
  kUpdateShower = kLocalStreamValueCommand,
  kUpdatePreviewer = kRemoteStreamValueCommand,
  kUpdateShowerOther = 975,
};

inline constexpr int32_t kVideoChannelCount = 4;
inline constexpr int32_t kVideoLayerCount = 3;

// The frame flags word: bits 0-15 sequence, 16-20 frame tag, 21-24 layer,
// 25 key frame.
struct FrameFlags {
  uint16_t sequence = 0;
  int32_t frame_tag = 0;
  int32_t layer = 0;
  bool key_frame = false;
};
uint32_t PackFrameFlags(const FrameFlags& flags);
FrameFlags UnpackFrameFlags(uint32_t word);

// 964 with a mask, 966 and 970 without a value, 968 and 973-975 with the
// value and a trailing 0. Throws the byte stream's exception when the body
// does not fit.
void WriteShowerCommand(base::ByteStream& stream,
                        uint16_t command,
                        uint32_t conference_id,
                        int32_t channel,
                        const ConfVideoShower& shower,
                        int32_t value);

// What a request body holds (the data server's side, and the fuzz target).
struct ShowerCommand {
  uint32_t conference_id = 0;
  int32_t channel = 0;
  ConfVideoShower shower;
  std::optional<int32_t> value;
};
bool ParseShowerCommand(uint16_t command,
                        const uint8_t* body,
                        size_t length,
                        ShowerCommand* out);

// 965, 967, 969 and 971. False on a short body or a record that does not
// parse; the shower is read only for result 0.
struct ShowerAnswer {
  int32_t result = 0;
  int32_t value = 0;
  ConfVideoShower shower;
};
bool ParseShowerAnswer(const uint8_t* body, size_t length, ShowerAnswer* out);

// 972: the stream state and where the encrypted frame lies in `body`.
struct VideoStreamBody {
  StreamState state;
  FrameFlags flags;
  const uint8_t* payload = nullptr;
  size_t payload_size = 0;
};
bool ParseVideoStream(const uint8_t* body, size_t length, VideoStreamBody* out);

// A 972 packet: header room, the stream state, then the encrypted frame.
scoped_refptr<aio::PacketBuffer> BuildVideoStreamPacket(
    const StreamState& state,
    std::string_view encrypted);

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_MESSAGES_H_
