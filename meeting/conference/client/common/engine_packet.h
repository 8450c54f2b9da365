// Conversions between the media engine's packets and the data channels'
// packets. Both share the bytes, never copy them, and carry the packet
// options: key frame (tag), last packet of its frame, kind (value) and
// number (short value).
#ifndef MEETING_CONFERENCE_CLIENT_COMMON_ENGINE_PACKET_H_
#define MEETING_CONFERENCE_CLIENT_COMMON_ENGINE_PACKET_H_

#include "core/vv/video/media_packet.h"
#include "meeting/conference/common/media_data/media_packet.h"

namespace conf {

// An engine packet as the frame bundler sees it.
MediaPacket ToBundlePacket(const vv::MediaPacket& packet);
// A bundled or split packet as the engine's receive side takes it.
vv::MediaPacket ToEnginePacket(const MediaPacket& packet);

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_COMMON_ENGINE_PACKET_H_
