#include "core/vv/video/video_stream_input_device.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vv {

namespace {

// Played-back and received streams share the suffix; the name word tells
// them apart.
constexpr char kStreamDeviceIdSuffix[] =
    "-Camera-4278ADFD-AB36-46C7-8D50-BA3E41D94B9D";

}  // namespace

VideoStreamInputDevice::VideoStreamInputDevice(bool playback,
                                               VideoCaptureRunner* runner)
    : ExternalVideoDeviceInterface(runner),
      playback_(playback),
      id_(GetDeviceIdAllocator()->Allocate()) {}

VideoStreamInputDevice::~VideoStreamInputDevice() {
  base::AutoLock lock(lock_);
  for (const std::unique_ptr<SinkRecord>& record : sinks_)
    store_.UnregConsumer(record.get());
  sinks_.clear();
}

uint16_t VideoStreamInputDevice::GetId() {
  // Only when all 65535 ids are held is there none.
  return id_ ? id_->id() : 0xFFFF;
}

DeviceName VideoStreamInputDevice::GetDeviceName() {
  const std::string name =
      (playback_ ? "Playback" : "Remote") + std::to_string(GetId());
  return DeviceName{name, name + kStreamDeviceIdSuffix};
}

std::vector<VideoFormat> VideoStreamInputDevice::GetFormats() {
  return {VideoFormat{-1, -1, 30.0f, 1}};
}

int VideoStreamInputDevice::InputPacket(MediaPacket packet) {
  if (!packet.buffer)
    return 0;
  base::AutoLock lock(lock_);
  store_.AddPacket(std::move(packet));
  for (const std::unique_ptr<SinkRecord>& record : sinks_) {
    while (const MediaPacket* next = store_.GetNextPacket(record.get())) {
      record->sink->OnStreamPacket(
          -1, MediaPacket(std::make_unique<MediaBuffer>(*next->buffer),
                          next->options));
    }
  }
  return 0;
}

void VideoStreamInputDevice::Reset() {
  base::AutoLock lock(lock_);
  store_.Reset();
}

void VideoStreamInputDevice::AddSink(Sink* sink) {
  if (!sink)
    return;
  base::AutoLock lock(lock_);
  auto record = std::make_unique<SinkRecord>();
  record->sink = sink;
  store_.RegConsumer(record.get());
  sinks_.push_back(std::move(record));
}

void VideoStreamInputDevice::RemoveSink(Sink* sink) {
  base::AutoLock lock(lock_);
  auto found = std::find_if(
      sinks_.begin(), sinks_.end(),
      [sink](const std::unique_ptr<SinkRecord>& r) { return r->sink == sink; });
  if (found == sinks_.end())
    return;
  store_.UnregConsumer(found->get());
  sinks_.erase(found);
}

size_t VideoStreamInputDevice::sink_count() {
  base::AutoLock lock(lock_);
  return sinks_.size();
}

std::unique_ptr<VideoStreamInputDevice> CreateVideoStreamInputDevice(
    bool playback,
    VideoCaptureRunner* runner) {
  return std::make_unique<VideoStreamInputDevice>(playback, runner);
}

}  // namespace vv
