#include "core/vv/jrtc_library/jrtc_media_library.h"

#include <memory>
#include <utility>

#include "base/logging.h"
#include "core/jrtc/api/codec_values.h"
#include "core/jrtc/api/factory_interface.h"
#include "core/jrtc/api/i420_buffer_interface.h"
#include "core/jrtc/api/lent_i420_buffer.h"
#include "core/jrtc/api/video_frame.h"
#include "core/jrtc/capture/video_adapter.h"
#include "core/jrtc/voice/codecs/audio_codec_names.h"
#include "core/vv/jrtc_library/jrtc_capture_helpers.h"
#include "core/vv/jrtc_library/jrtc_engine_objects.h"
#include "core/vv/jrtc_library/jrtc_frames.h"
#include "core/vv/jrtc_library/jrtc_video_engine.h"

namespace vv {

namespace {

using JrtcBufferCopy =
    std::unique_ptr<jrtc::VideoFrameBuffer, void (*)(jrtc::VideoFrameBuffer*)>;

JrtcBufferCopy NoJrtcBufferCopy() {
  return JrtcBufferCopy(nullptr, &jrtc::VideoFrameBuffer::Delete);
}

rtc::I420BufferInterface* WrapJrtcBuffer(jrtc::I420BufferInterface* buffer) {
  return buffer ? new JrtcI420Buffer(buffer) : nullptr;
}

rtc::VideoFrame* WrapJrtcFrame(jrtc::VideoFrame* frame) {
  return frame ? new JrtcVideoFrame(frame) : nullptr;
}

}  // namespace

rtc::FactoryInterface* JrtcMediaLibrary::CreateFactory() {
  jrtc::FactoryInterface* factory = jrtc::FactoryInterface::Create();
  return factory ? new JrtcFactory(factory) : nullptr;
}

void JrtcMediaLibrary::DeleteFactory(rtc::FactoryInterface*& factory) {
  delete static_cast<JrtcFactory*>(factory);
  factory = nullptr;
}

void JrtcMediaLibrary::SetMinLogLevel(int level) {
  jrtc::FactoryInterface::SetMinLogLevel(level);
}

rtc::I420BufferInterface* JrtcMediaLibrary::CreateI420Buffer(int width,
                                                             int height) {
  return WrapJrtcBuffer(jrtc::I420BufferInterface::Create(width, height));
}

rtc::I420BufferInterface* JrtcMediaLibrary::WrapI420Planes(
    int width,
    int height,
    const uint8_t* y,
    int stride_y,
    const uint8_t* u,
    int stride_u,
    const uint8_t* v,
    int stride_v,
    std::function<void()> release) {
  jrtc::LentPlanes planes;
  planes.y = y;
  planes.stride_y = stride_y;
  planes.u = u;
  planes.stride_u = stride_u;
  planes.v = v;
  planes.stride_v = stride_v;
  return WrapJrtcBuffer(
      jrtc::LentI420Buffer::Create(width, height, planes, std::move(release)));
}

rtc::I420BufferInterface* JrtcMediaLibrary::CopyToI420(
    const rtc::VideoFrameBuffer& buffer) {
  JrtcBufferCopy copy = NoJrtcBufferCopy();
  const jrtc::VideoFrameBuffer* source = ToJrtcBuffer(buffer, &copy);
  if (!source)
    return nullptr;
  return WrapJrtcBuffer(jrtc::I420BufferInterface::Create(*source));
}

rtc::I420BufferInterface* JrtcMediaLibrary::RotateI420(
    const rtc::VideoFrameBuffer& buffer,
    rtc::VideoRotation rotation) {
  JrtcBufferCopy copy = NoJrtcBufferCopy();
  const jrtc::VideoFrameBuffer* source = ToJrtcBuffer(buffer, &copy);
  if (!source)
    return nullptr;
  return WrapJrtcBuffer(jrtc::I420BufferInterface::Rotate(
      *source, static_cast<jrtc::VideoRotation>(rotation)));
}

void JrtcMediaLibrary::SetBlack(rtc::I420BufferInterface* buffer) {
  auto* own = dynamic_cast<JrtcI420Buffer*>(buffer);
  if (!own || !own->mutable_jrtc_buffer()) {
    LOG(ERROR) << "SetBlack: not a writable jrtc buffer";
    return;
  }
  jrtc::I420BufferInterface::SetBlack(own->mutable_jrtc_buffer());
}

void JrtcMediaLibrary::CropAndScaleFrom(rtc::I420BufferInterface* destination,
                                        const rtc::I420BufferInterface& source,
                                        int offset_x,
                                        int offset_y,
                                        int crop_width,
                                        int crop_height) {
  auto* own = dynamic_cast<JrtcI420Buffer*>(destination);
  if (!own || !own->mutable_jrtc_buffer()) {
    LOG(ERROR) << "CropAndScaleFrom: not a writable jrtc buffer";
    return;
  }
  JrtcBufferCopy copy = NoJrtcBufferCopy();
  const jrtc::VideoFrameBuffer* jrtc_source = ToJrtcBuffer(source, &copy);
  if (!jrtc_source)
    return;
  own->mutable_jrtc_buffer()->CropAndScaleFrom(
      *jrtc_source->GetI420(), offset_x, offset_y, crop_width, crop_height);
}

void JrtcMediaLibrary::DeleteBuffer(rtc::VideoFrameBuffer* buffer) {
  delete buffer;
}

rtc::VideoFrame* JrtcMediaLibrary::CreateFrame(
    const rtc::VideoFrameBuffer& buffer,
    rtc::VideoRotation rotation,
    int64_t timestamp_us) {
  JrtcBufferCopy copy = NoJrtcBufferCopy();
  const jrtc::VideoFrameBuffer* source = ToJrtcBuffer(buffer, &copy);
  if (!source)
    return nullptr;
  return WrapJrtcFrame(jrtc::VideoFrame::Create(
      *source, static_cast<jrtc::VideoRotation>(rotation), timestamp_us));
}

rtc::VideoFrame* JrtcMediaLibrary::CopyFrame(const rtc::VideoFrame& frame) {
  if (auto* own = dynamic_cast<const JrtcVideoFrame*>(&frame))
    return WrapJrtcFrame(jrtc::VideoFrame::Create(own->jrtc_frame()));
  const rtc::VideoFrameBuffer* buffer = frame.video_frame_buffer();
  if (!buffer)
    return nullptr;
  return CreateFrame(*buffer, frame.rotation(), frame.timestamp_us());
}

void JrtcMediaLibrary::DeleteFrame(rtc::VideoFrame* frame) {
  delete frame;
}

const char* JrtcMediaLibrary::VoiceCodecName(rtc::VoiceCodec codec) {
  switch (codec) {
    case rtc::VoiceCodec::kOpus:
      return jrtc::OpusCodecName();
    case rtc::VoiceCodec::kIsac:
      return jrtc::IsacCodecName();
    case rtc::VoiceCodec::kIlbc:
      return jrtc::IlbcCodecName();
    case rtc::VoiceCodec::kSpeex:
      return jrtc::SpeexCodecName();
    case rtc::VoiceCodec::kL16:
      return jrtc::L16CodecName();
    case rtc::VoiceCodec::kPcma:
      return jrtc::PcmaCodecName();
    case rtc::VoiceCodec::kG722:
      return jrtc::G722CodecName();
    case rtc::VoiceCodec::kCn:
      return jrtc::CnCodecName();
    case rtc::VoiceCodec::kDtmf:
      return jrtc::DtmfCodecName();
  }
  return "";
}

std::string JrtcMediaLibrary::CodecTypeToPayloadString(int codec_type) {
  return jrtc::CodecTypeToPayloadString(codec_type);
}

int JrtcMediaLibrary::PayloadStringToCodecType(const char* name) {
  return jrtc::PayloadStringToCodecType(name);
}

int JrtcMediaLibrary::MinBitrate(int width, int height, int frame_rate) {
  return jrtc::MinBitrate(width, height, frame_rate);
}

int JrtcMediaLibrary::MaxBitrate(int width, int height, int frame_rate) {
  return jrtc::MaxBitrate(width, height, frame_rate);
}

int JrtcMediaLibrary::GetRequiredResolutionAlignment() {
  return jrtc::GetRequiredResolutionAlignment();
}

void JrtcMediaLibrary::SetRequiredResolutionAlignment(int alignment) {
  jrtc::SetRequiredResolutionAlignment(alignment);
}

rtc::MediaLibrary* InstallJrtcMediaLibrary() {
  static JrtcMediaLibrary* const library = new JrtcMediaLibrary();
  rtc::SetMediaLibrary(library);
  return library;
}

rtc::VideoCapturer* JrtcMediaLibrary::CreateVideoCaptureProxy(
    rtc::VideoCaptureRunner* runner,
    const rtc::VideoFormat* formats,
    int count) {
  return CreateJrtcCaptureProxy(runner, formats, count);
}

void JrtcMediaLibrary::DeleteVideoCaptureProxy(rtc::VideoCapturer* capturer) {
  DeleteJrtcCaptureProxy(capturer);
}

std::unique_ptr<rtc::TimestampAligner>
JrtcMediaLibrary::CreateTimestampAligner() {
  return std::make_unique<JrtcTimestampAligner>();
}

std::unique_ptr<rtc::VideoAdapter> JrtcMediaLibrary::CreateVideoAdapter(
    int required_alignment) {
  return std::make_unique<JrtcVideoAdapter>(required_alignment);
}

bool JrtcMediaLibrary::GetAdaptedFrameResolution(int width,
                                                 int height,
                                                 int64_t max_pixels,
                                                 int alignment,
                                                 int* out_width,
                                                 int* out_height) {
  return jrtc::VideoAdapter::GetAdaptedFrameResolution(
      width, height, max_pixels, alignment, out_width, out_height);
}

}  // namespace vv
