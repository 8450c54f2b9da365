// conf::VideoModuleContext: what the local and remote video managers need of
// the video module: the channel states, the sends on a channel, the room's
// identifiers and the clock. The video module implements it; tests may put
// their own in its place. Every operation on any thread.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_MODULE_CONTEXT_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_MODULE_CONTEXT_H_

#include <cstdint>
#include <optional>
#include <string>

#include "base/ref_counted.h"
#include "base/tick_clock.h"
#include "core/aio/packet_buffer.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/pb/conf_startup_options.pb.h"
#include "meeting/conference/common/pb/conf_video_shower.pb.h"

namespace conf {

class VideoModuleContext {
 public:
  virtual bool IsChannelAuthenticated(int32_t channel) const = 0;
  // Send requests the channel still has queued.
  virtual int32_t QueuedSends(int32_t channel) const = 0;
  // 964, 966, 968, 970, 973 and 974 (WriteShowerCommand's layouts).
  virtual bool SendShowerCommand(int32_t channel,
                                 uint16_t command,
                                 const ConfVideoShower& shower,
                                 int32_t value) = 0;
  // 974: asks the server for another layer of a subscribed video.
  virtual bool SendLayerRequest(int32_t channel,
                                const QConfVideoShower& shower,
                                int32_t layer) = 0;
  // 972 (or any built message) on the channel.
  virtual bool SendVideoPacket(int32_t channel,
                               uint16_t command,
                               scoped_refptr<aio::PacketBuffer> packet) = 0;
  virtual uint32_t ConferenceId() const = 0;
  virtual std::string OwnAccount() const = 0;
  // The conference token: the salt of the stream keys.
  virtual std::string StreamKeySalt() const = 0;
  // The start-up options' switch that every shown remote video be received
  // in its full layer.
  virtual bool FullStreamForced() const = 0;
  virtual const base::TickClock* clock() const = 0;
  // The show text of an attendee's video device (own account included);
  // empty when the room does not know it.
  virtual std::string DeviceShowText(const std::string& /*account*/,
                                     uint32_t /*device_id*/) const {
    return std::string();
  }
  // Whether the attendee lets others see that video device: it shows its
  // video and publishes the device with the permission bit; nullopt when
  // the room does not know the attendee.
  virtual std::optional<bool> PreviewAllowed(const std::string& /*account*/,
                                             uint32_t /*device_id*/) const {
    return std::nullopt;
  }
  // The room's start-up options; none outside a room.
  virtual ConfStartupOptions StartupOptions() const {
    return ConfStartupOptions();
  }

 protected:
  virtual ~VideoModuleContext() = default;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_MODULE_CONTEXT_H_
