// vv::MediaStreamInterface: a stream of encoded audio packets (an encoded
// device stream, a played-back recording) that sinks subscribe to. The
// stream calls every sink, under its own lock, with each packet and the
// sub-stream it belongs to, on its delivery thread.
#ifndef CORE_VV_VOICE_MEDIA_STREAM_INTERFACE_H_
#define CORE_VV_VOICE_MEDIA_STREAM_INTERFACE_H_

#include <cstdint>

#include "core/vv/video/media_packet.h"

namespace vv {

class MediaStreamInterface {
 public:
  class Sink {
   public:
    // `packet` is valid during the call only.
    virtual void OnMediaPacket(int sub_stream_id,
                               const MediaPacket& packet) = 0;

   protected:
    virtual ~Sink() = default;
  };

  // No duplicate test: a sink added twice hears every packet twice.
  virtual void AddSink(Sink* sink) = 0;
  virtual void RemoveSink(Sink* sink) = 0;

 protected:
  virtual ~MediaStreamInterface() = default;
};

}  // namespace vv

#endif  // CORE_VV_VOICE_MEDIA_STREAM_INTERFACE_H_
