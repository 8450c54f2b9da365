// vv::VideoStreamInputDevice: an external video device fed with encoded
// video packets by its owner (a played-back participant, a received remote
// video). It keeps the packets from the latest key frame on, so that a
// sink subscribing to a running stream (a capturer that starts decoding, a
// send stream that starts forwarding) first gets that key frame and what
// followed it, then every new packet.
//
// Threads: InputPacket, Reset and the sinks from any thread; sinks are
// called under the device's lock on the feeding thread, so a sink must not
// add or remove sinks of the same device from inside its delivery.
#ifndef CORE_VV_VIDEO_VIDEO_STREAM_INPUT_DEVICE_H_
#define CORE_VV_VIDEO_VIDEO_STREAM_INPUT_DEVICE_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/lock.h"
#include "core/vv/device_id_allocator.h"
#include "core/vv/video/external_video_device.h"
#include "core/vv/video/media_packet.h"
#include "core/vv/video/media_stream_interface.h"
#include "core/vv/video/video_packet_storage.h"

namespace vv {

class VideoStreamInputDevice : public MediaStreamInterface,
                               public ExternalVideoDeviceInterface {
 public:
  // Takes a process-unique id, given back when the device goes. `runner`
  // (may be null) hears when capturers start and stop using the device.
  VideoStreamInputDevice(bool playback, VideoCaptureRunner* runner);
  VideoStreamInputDevice(const VideoStreamInputDevice&) = delete;
  VideoStreamInputDevice& operator=(const VideoStreamInputDevice&) = delete;
  ~VideoStreamInputDevice() override;

  // Stores the packet and hands every sink what it has not had yet, each a
  // copy sharing the bytes. Always 0.
  int InputPacket(MediaPacket packet);
  // Forgets the stored packets (the stream stopped or jumped).
  void Reset();

  // ExternalVideoDeviceInterface: kind 4 when played back, else 5; one
  // format of unknown size.
  uint16_t GetId() override;
  int GetKind() override { return playback_ ? 4 : 5; }
  DeviceName GetDeviceName() override;
  std::vector<VideoFormat> GetFormats() override;
  VideoSourceInterface* GetVideoSource() override { return nullptr; }
  MediaStreamInterface* GetMediaStream() override { return this; }

  // MediaStreamInterface: a new sink starts at the stored key frame.
  void AddSink(Sink* sink) override;
  void RemoveSink(Sink* sink) override;

  size_t sink_count();

 private:
  struct SinkRecord : VideoPacketStorage::Consumer {
    Sink* sink = nullptr;
  };

  const bool playback_;
  const std::unique_ptr<DeviceIdAllocator::Handle> id_;
  base::Lock lock_;
  VideoPacketStorage store_;                        // lock_
  std::vector<std::unique_ptr<SinkRecord>> sinks_;  // lock_
};

std::unique_ptr<VideoStreamInputDevice> CreateVideoStreamInputDevice(
    bool playback,
    VideoCaptureRunner* runner);

}  // namespace vv

#endif  // CORE_VV_VIDEO_VIDEO_STREAM_INPUT_DEVICE_H_
