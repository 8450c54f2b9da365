// External devices for tests: a raw-frame device whose frames the test
// pushes, an encoded-stream device fed with packets, a capture runner
// that records what it is told, and labelled packets to feed.
#ifndef CORE_VV_VIDEO_TESTS_SUPPORT_FAKE_EXTERNAL_DEVICES_H_
#define CORE_VV_VIDEO_TESTS_SUPPORT_FAKE_EXTERNAL_DEVICES_H_

#include <string>
#include <vector>

#include "base/lock.h"
#include "core/vv/video/external_video_device.h"
#include "core/vv/video/transport.h"

namespace vv {
namespace pipeline_testing {

// A one-byte packet carrying `label`, with the two frame flags.
MediaPacket LabelledPacket(uint8_t label, bool key_frame, bool last_packet);

class RecordingCaptureRunner : public VideoCaptureRunner {
 public:
  bool StartVideoCapture(uint16_t device_id,
                         const VideoFormat& format) override;
  void StopVideoCapture(uint16_t device_id) override;

  bool accept = true;
  std::vector<std::string> calls;  // "start 7", "stop 7"
};

// Pictures whose left half has luma 40 and right half luma 200, so a
// mirror shows.
class FakeFrameDevice : public ExternalVideoDeviceInterface,
                        public VideoSourceInterface {
 public:
  FakeFrameDevice(uint16_t id, VideoCaptureRunner* runner);

  uint16_t GetId() override { return id_; }
  int GetKind() override { return 7; }
  DeviceName GetDeviceName() override;
  std::vector<VideoFormat> GetFormats() override;
  VideoSourceInterface* GetVideoSource() override { return this; }
  MediaStreamInterface* GetMediaStream() override { return nullptr; }

  void AddOrUpdateVideoSink(VideoSinkInterface* sink,
                            const VideoSinkWants& wants) override;
  void RemoveVideoSink(VideoSinkInterface* sink) override;

  // One picture to every sink.
  void Push(int width, int height);
  int sink_count() const;

 private:
  const uint16_t id_;
  mutable base::Lock lock_;
  std::vector<VideoSinkInterface*> sinks_;
  int64_t timestamp_us_ = 0;
};

// Hands every packet fed to it to its sinks, under its lock, and can serve
// as the transport of a send stream that makes the packets.
class FakeStreamDevice : public ExternalVideoDeviceInterface,
                         public MediaStreamInterface,
                         public Transport {
 public:
  FakeStreamDevice(uint16_t id, VideoCaptureRunner* runner);

  uint16_t GetId() override { return id_; }
  int GetKind() override { return 8; }
  DeviceName GetDeviceName() override;
  std::vector<VideoFormat> GetFormats() override { return {}; }
  VideoSourceInterface* GetVideoSource() override { return nullptr; }
  MediaStreamInterface* GetMediaStream() override { return this; }

  void AddSink(Sink* sink) override;
  void RemoveSink(Sink* sink) override;
  int32_t SendPacket(int32_t stream_id,
                     int32_t sub_stream_id,
                     MediaPacket packet) override;

  int sink_count() const;
  int packets_fed() const;
  int subscriptions() const;
  // The bytes of every packet fed so far.
  std::vector<std::vector<uint8_t>> fed_bytes() const;

 private:
  const uint16_t id_;
  mutable base::Lock lock_;
  std::vector<Sink*> sinks_;
  int packets_fed_ = 0;
  int subscriptions_ = 0;
  std::vector<std::vector<uint8_t>> fed_bytes_;
};

}  // namespace pipeline_testing
}  // namespace vv

#endif  // CORE_VV_VIDEO_TESTS_SUPPORT_FAKE_EXTERNAL_DEVICES_H_
