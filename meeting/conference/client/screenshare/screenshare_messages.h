// The screen-share messages 1092 to 1102 of data channel kind 3: their ids,
// the writers of every body and the readers of every body the client or the
// data server receives.
//
// Bodies (after the 8 header bytes; integers big-endian, strings with the
// 1-to-5-byte length prefix, records as a 32-bit length and the protobuf
// bytes):
//   1092        stream state; the payload of its kind to the end
//   1093 up     conference id, stream id, sender account; command to the end
//   1093 down   stream id, sender account; command to the end
//   1094, 1096, 1098, 1100, 1102  conference id, sharer
//   1095, 1097, 1099, 1101        result, sharer
//
// Every reader throws the byte stream's exception (allocated with new) for a
// body that ends before its fields, or whose record does not parse; the
// receiver catches it and drops the message. Stateless; any thread.
#ifndef MEETING_CONFERENCE_CLIENT_SCREENSHARE_SCREENSHARE_MESSAGES_H_
#define MEETING_CONFERENCE_CLIENT_SCREENSHARE_SCREENSHARE_MESSAGES_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/jbase/byte_stream.h"
#include "meeting/conference/common/pb/conf_screen_sharer.pb.h"
#include "meeting/conference/common/pb/stream_state.pb.h"

namespace conf {

enum ScreenShareCommand : uint16_t {
  kScreenShareStream = 1092,
  kScreenShareRemoteControl = 1093,
  kScreenShareRegister = 1094,
  kScreenShareRegisterAnswer = 1095,
  kScreenShareUnregister = 1096,
  kScreenShareUnregisterAnswer = 1097,
  kScreenShareView = 1098,
  kScreenShareViewAnswer = 1099,
  kScreenShareUnview = 1100,
  kScreenShareUnviewAnswer = 1101,
  kScreenShareNoFrame = 1102,
};

// Payload kinds in bits 16 to 20 of the stream state's flags.
enum ScreenSharePayload : uint32_t {
  kScreenSharePayloadNone = 0,
  kScreenSharePayloadVideo = 5,
  kScreenSharePayloadFrame = 31,
};

// The flags word: the kind in bits 16 to 20, the key bit 25, nothing else.
uint32_t MakeScreenShareFlags(uint32_t kind, bool key);
uint32_t ScreenSharePayloadKind(uint32_t flags);
bool IsScreenShareKey(uint32_t flags);

// Two share records name the same share: same account, byte for byte, and
// the same stream id.
bool SameSharer(const ConfScreenSharer& a, const ConfScreenSharer& b);

// ---- 1092 ----

// The stream state record, then `payload` (a frame's wire form or encoded
// video) unchanged.
void WriteScreenShareStream(base::ByteStream& stream,
                            const StreamState& state,
                            const uint8_t* payload,
                            size_t payload_size);

struct ScreenShareStreamBody {
  StreamState state;
  // Inside the parsed body: the bytes after the record.
  const uint8_t* payload = nullptr;
  size_t payload_size = 0;
};
ScreenShareStreamBody ReadScreenShareStream(const uint8_t* body, size_t length);

// ---- 1093 ----

struct RemoteControlCommand {
  uint32_t conference_id = 0;  // only on the way to the server
  uint32_t stream_id = 0;
  std::string account;
  // Inside the parsed body: the command bytes to the end.
  const uint8_t* command = nullptr;
  size_t command_size = 0;
};

// A viewer's 1093 (with the conference id) and the 1093 the server hands
// the sharer (without).
void WriteRemoteControlToServer(base::ByteStream& stream,
                                uint32_t conference_id,
                                uint32_t stream_id,
                                const std::string& account,
                                const uint8_t* command,
                                size_t command_size);
void WriteRemoteControlToSharer(base::ByteStream& stream,
                                uint32_t stream_id,
                                const std::string& account,
                                const uint8_t* command,
                                size_t command_size);
RemoteControlCommand ReadRemoteControlToServer(const uint8_t* body,
                                               size_t length);
RemoteControlCommand ReadRemoteControlToSharer(const uint8_t* body,
                                               size_t length);

// ---- 1094, 1096, 1098, 1100, 1102 and their answers ----

struct SharerRequest {
  uint32_t conference_id = 0;
  ConfScreenSharer sharer;
};
// The requests' writer is the data module's WriteSharerCommand; 1102 has
// the same body.
SharerRequest ReadSharerRequest(const uint8_t* body, size_t length);

struct SharerAnswer {
  int32_t result = 0;
  ConfScreenSharer sharer;
};
void WriteSharerAnswer(base::ByteStream& stream,
                       int32_t result,
                       const ConfScreenSharer& sharer);
SharerAnswer ReadSharerAnswer(const uint8_t* body, size_t length);

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_SCREENSHARE_SCREENSHARE_MESSAGES_H_
