// The encoded stream of a device (an encoded device input, a played-back
// recording): sinks subscribe and get every packet fed to the device, on
// the thread that feeds it, under the device's own lock.
#ifndef CORE_VV_VIDEO_MEDIA_STREAM_INTERFACE_H_
#define CORE_VV_VIDEO_MEDIA_STREAM_INTERFACE_H_

#include "core/vv/video/media_packet.h"

namespace vv {

class MediaStreamInterface {
 public:
  class Sink {
   public:
    // One packet, owned by the sink from here. `channel` is the sub-stream
    // of an audio stream, -1 for a video device's stream.
    virtual void OnStreamPacket(int channel, MediaPacket packet) = 0;

   protected:
    virtual ~Sink() = default;
  };

  // From then on every packet fed to the device reaches `sink`; no
  // duplicate test: a sink added twice hears every packet twice.
  virtual void AddSink(Sink* sink) = 0;
  // A sink that is not subscribed is ignored.
  virtual void RemoveSink(Sink* sink) = 0;

 protected:
  virtual ~MediaStreamInterface() = default;
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_MEDIA_STREAM_INTERFACE_H_
