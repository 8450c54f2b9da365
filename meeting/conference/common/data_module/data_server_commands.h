// The messages between a data module and its data server that the data
// modules themselves build: the login family of every channel, the voice,
// video and screen-share registration commands, and the four-byte word with
// which the media modules store payloads in a local recording. Bodies are
// written with the byte stream (big-endian integers, records as a u32
// length and the serialised message) behind the 8 bytes of the packet
// header; the parsers read a received body and never read past its end.
#ifndef MEETING_CONFERENCE_COMMON_DATA_MODULE_DATA_SERVER_COMMANDS_H_
#define MEETING_CONFERENCE_COMMON_DATA_MODULE_DATA_SERVER_COMMANDS_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/jbase/byte_stream.h"
#include "meeting/conference/common/pb/conf_attendee_base.pb.h"
#include "meeting/conference/common/pb/conf_screen_sharer.pb.h"
#include "meeting/conference/common/pb/conf_video_shower.pb.h"
#include "meeting/conference/common/pb/conf_voice_speaker.pb.h"

namespace conf {

// Data-server kinds.
enum DataServerKind : int32_t {
  kDataServerVoice = 0,
  kDataServerVideo = 1,
  kDataServerWhiteboard = 2,
  kDataServerScreenDesktop = 3,
  kDataServerFileStore = 4,
};

// The login request of a kind; the answer and the keep-alive follow it.
// 0 for an unknown kind.
uint16_t DataLoginCommandOf(int32_t kind);

inline constexpr int32_t kDataLoginOk = 0;
// The server asks the client to log in again two seconds later.
inline constexpr int32_t kDataLoginWait = -2005;
inline constexpr int32_t kDataLoginProofSize = 16;
// Every command is written into a packet buffer of this size.
inline constexpr uint32_t kDataPacketSize = 4096;
inline constexpr uint32_t kDataPacketHeaderSize = 8;

enum DataServerCommand : uint16_t {
  kRegSpeakerRequest = 900,
  kUnregSpeakerRequest = 902,
  kVoiceMediaCommand = 904,
  kVoiceValueCommand = 906,
  kVoiceStateCommand = 907,
  kLocalStreamValueCommand = 973,
  kRemoteStreamValueCommand = 974,
  kRegisterLocalSharer = 1094,
  kUnregisterLocalSharer = 1096,
  kAddViewedSharer = 1098,
  kRemoveViewedSharer = 1100,
};

struct DataLoginRequest {
  int32_t login_value = 0;
  // Written as an empty record when absent.
  const ConfAttendeeBase* identity = nullptr;
  uint32_t server_id = 0;
  int32_t channel_index = 0;
  uint32_t attendee_number = 0;
  std::string proof;  // 16 bytes
};

struct DataLoginAnswer {
  int32_t result = 0;
  int32_t value = 0;
};

// Writers; each throws the byte stream's exception when the body does not
// fit the stream.
void WriteDataLoginRequest(base::ByteStream& stream,
                           const DataLoginRequest& request);
// 900 and 902.
void WriteSpeakerCommand(base::ByteStream& stream,
                         uint32_t conference_id,
                         const ConfVoiceSpeaker& speaker);
// 906 and 907; `identity` may be null (an empty record).
void WriteVoiceValueCommand(base::ByteStream& stream,
                            uint32_t conference_id,
                            const ConfAttendeeBase* identity,
                            int32_t value);
// 905, the receive-quality report; `identity` may be null (an empty
// record).
void WriteQualityReportCommand(base::ByteStream& stream,
                               uint32_t conference_id,
                               const ConfAttendeeBase* identity,
                               bool good);
// 973 and 974.
void WriteStreamValueCommand(base::ByteStream& stream,
                             uint32_t conference_id,
                             int32_t channel_index,
                             const ConfVideoShower& shower,
                             int32_t value);
// 1094, 1096, 1098 and 1100.
void WriteSharerCommand(base::ByteStream& stream,
                        uint32_t conference_id,
                        const ConfScreenSharer& sharer);

// Parsers of received bodies: false on a body that is short or whose record
// does not parse; the output is then unspecified but safe.
bool ParseDataLoginAnswer(const uint8_t* body,
                          size_t length,
                          DataLoginAnswer* answer);
bool ParseDataLoginRequest(const uint8_t* body,
                           size_t length,
                           ConfAttendeeBase* identity,
                           DataLoginRequest* request);
bool ParseSpeakerCommand(const uint8_t* body,
                         size_t length,
                         uint32_t* conference_id,
                         ConfVoiceSpeaker* speaker);
bool ParseVoiceValueCommand(const uint8_t* body,
                            size_t length,
                            uint32_t* conference_id,
                            ConfAttendeeBase* identity,
                            int32_t* value);
bool ParseStreamValueCommand(const uint8_t* body,
                             size_t length,
                             uint32_t* conference_id,
                             int32_t* channel_index,
                             ConfVideoShower* shower,
                             int32_t* value);
bool ParseSharerCommand(const uint8_t* body,
                        size_t length,
                        uint32_t* conference_id,
                        ConfScreenSharer* sharer);

// The record word in front of a locally recorded payload (big-endian).
uint32_t VoiceRecordWord(uint16_t first, uint16_t second);  // first low
uint32_t VideoRecordWord(uint16_t first, uint16_t second);  // first high
void WriteRecordWord(uint32_t word, uint8_t out[4]);
// The word's low 16 bits, then its high 16 bits; 0 and 0 for input
// shorter than 4 bytes.
void ReadRecordWord(const uint8_t* data,
                    size_t length,
                    uint16_t* low,
                    uint16_t* high);
// The payload behind the word; empty (null, 0) for input shorter than 4.
void ReadRecordPayload(const uint8_t* data,
                       size_t length,
                       const uint8_t** payload,
                       size_t* payload_length);

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_DATA_MODULE_DATA_SERVER_COMMANDS_H_
