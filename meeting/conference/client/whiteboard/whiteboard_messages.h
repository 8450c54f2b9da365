// The messages of the whiteboard data channel (kind 2) beyond its login
// family: 1028, by which a client leaves the room's whiteboard, and 1030,
// which carries one serialised whiteboard command. A client's 1030 names
// its own account and the conference first; the server's 1030 is the
// command alone. Every body starts after the 8 header bytes that the send
// path fills; integers are big-endian, strings length-prefixed.
#ifndef MEETING_CONFERENCE_CLIENT_WHITEBOARD_WHITEBOARD_MESSAGES_H_
#define MEETING_CONFERENCE_CLIENT_WHITEBOARD_WHITEBOARD_MESSAGES_H_

#include <cstdint>
#include <string>

#include "base/ref_counted.h"
#include "core/aio/packet_buffer.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/wrapped_memory.h"
#include "meeting/conference/common/pb/conf_attendee_base.pb.h"

namespace conf {

inline constexpr uint16_t kLeaveWhiteboard = 1028;
inline constexpr uint16_t kWhiteboardData = 1030;

// 1028: the own attendee's base record (u32 length, protobuf bytes).
void WriteLeaveWhiteboard(base::ByteStream& stream,
                          const ConfAttendeeBase& own);

// The head of a client's 1030: the account, then the conference id.
void WriteWhiteboardDataHead(base::ByteStream& stream,
                             const std::string& account,
                             uint32_t conference_id);

// A client's whole 1030 in a packet buffer with the 8 header bytes free:
// the head, then `command` attached as the packet's tail (not copied).
scoped_refptr<aio::PacketBuffer> MakeWhiteboardDataPacket(
    const std::string& account,
    uint32_t conference_id,
    scoped_refptr<base::WrappedMemory> command);

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_WHITEBOARD_WHITEBOARD_MESSAGES_H_
