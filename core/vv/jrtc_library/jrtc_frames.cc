#include "core/vv/jrtc_library/jrtc_frames.h"

#include "core/jrtc/api/i420_buffer_interface.h"
#include "core/jrtc/api/video_frame.h"
#include "libyuv/planar_functions.h"

namespace vv {

static_assert(static_cast<int>(rtc::kVideoRotation_0) ==
              static_cast<int>(jrtc::kVideoRotation_0));
static_assert(static_cast<int>(rtc::kVideoRotation_90) ==
              static_cast<int>(jrtc::kVideoRotation_90));
static_assert(static_cast<int>(rtc::kVideoRotation_180) ==
              static_cast<int>(jrtc::kVideoRotation_180));
static_assert(static_cast<int>(rtc::kVideoRotation_270) ==
              static_cast<int>(jrtc::kVideoRotation_270));

JrtcI420Buffer::JrtcI420Buffer(jrtc::I420BufferInterface* buffer)
    : JrtcI420Buffer(buffer, buffer) {}

JrtcI420Buffer::JrtcI420Buffer(const jrtc::I420BufferInterface* buffer,
                               jrtc::I420BufferInterface* owned)
    : buffer_(buffer), owned_(owned) {}

// static
std::unique_ptr<JrtcI420Buffer> JrtcI420Buffer::View(
    const jrtc::I420BufferInterface* buffer) {
  return std::unique_ptr<JrtcI420Buffer>(new JrtcI420Buffer(buffer, nullptr));
}

JrtcI420Buffer::~JrtcI420Buffer() {
  if (owned_)
    jrtc::VideoFrameBuffer::Delete(owned_);
}

int JrtcI420Buffer::width() const {
  return buffer_->width();
}
int JrtcI420Buffer::height() const {
  return buffer_->height();
}
const uint8_t* JrtcI420Buffer::DataY() const {
  return buffer_->DataY();
}
const uint8_t* JrtcI420Buffer::DataU() const {
  return buffer_->DataU();
}
const uint8_t* JrtcI420Buffer::DataV() const {
  return buffer_->DataV();
}
uint8_t* JrtcI420Buffer::MutableDataY() {
  return owned_ ? owned_->MutableDataY() : nullptr;
}
uint8_t* JrtcI420Buffer::MutableDataU() {
  return owned_ ? owned_->MutableDataU() : nullptr;
}
uint8_t* JrtcI420Buffer::MutableDataV() {
  return owned_ ? owned_->MutableDataV() : nullptr;
}
int JrtcI420Buffer::StrideY() const {
  return buffer_->StrideY();
}
int JrtcI420Buffer::StrideU() const {
  return buffer_->StrideU();
}
int JrtcI420Buffer::StrideV() const {
  return buffer_->StrideV();
}

JrtcVideoFrame::JrtcVideoFrame(jrtc::VideoFrame* frame) : frame_(frame) {
  const jrtc::VideoFrameBuffer* buffer = frame_->video_frame_buffer();
  if (buffer && buffer->GetI420())
    buffer_view_ = JrtcI420Buffer::View(buffer->GetI420());
}

JrtcVideoFrame::~JrtcVideoFrame() {
  buffer_view_.reset();
  jrtc::VideoFrame::Delete(frame_);
}

int JrtcVideoFrame::width() const {
  return frame_->width();
}
int JrtcVideoFrame::height() const {
  return frame_->height();
}
int64_t JrtcVideoFrame::size() const {
  return frame_->size();
}
int64_t JrtcVideoFrame::timestamp_us() const {
  return frame_->timestamp_us();
}
rtc::VideoRotation JrtcVideoFrame::rotation() const {
  return ToVvRotation(frame_->rotation());
}
const rtc::VideoFrameBuffer* JrtcVideoFrame::video_frame_buffer() const {
  return buffer_view_.get();
}

const jrtc::VideoFrameBuffer* ToJrtcBuffer(
    const rtc::VideoFrameBuffer& buffer,
    std::unique_ptr<jrtc::VideoFrameBuffer, void (*)(jrtc::VideoFrameBuffer*)>*
        copy) {
  if (auto* wrapped = dynamic_cast<const JrtcI420Buffer*>(&buffer))
    return &wrapped->jrtc_buffer();
  const rtc::I420BufferInterface* source = buffer.GetI420();
  if (!source)
    return nullptr;
  jrtc::I420BufferInterface* target =
      jrtc::I420BufferInterface::Create(source->width(), source->height());
  if (!target)
    return nullptr;
  copy->reset(target);
  if (libyuv::I420Copy(source->DataY(), source->StrideY(), source->DataU(),
                       source->StrideU(), source->DataV(), source->StrideV(),
                       target->MutableDataY(), target->StrideY(),
                       target->MutableDataU(), target->StrideU(),
                       target->MutableDataV(), target->StrideV(),
                       source->width(), source->height()) != 0) {
    return nullptr;
  }
  return target;
}

const jrtc::VideoFrame* JrtcFrameOf(const rtc::VideoFrame& frame,
                                    std::optional<jrtc::VideoFrame>* storage) {
  if (auto* wrapped = dynamic_cast<const JrtcVideoFrame*>(&frame))
    return &wrapped->jrtc_frame();
  if (!frame.video_frame_buffer())
    return nullptr;
  std::unique_ptr<jrtc::VideoFrameBuffer, void (*)(jrtc::VideoFrameBuffer*)>
      copy(nullptr, [](jrtc::VideoFrameBuffer* buffer) {
        jrtc::VideoFrameBuffer::Delete(buffer);
      });
  const jrtc::VideoFrameBuffer* buffer =
      ToJrtcBuffer(*frame.video_frame_buffer(), &copy);
  if (!buffer)
    return nullptr;
  storage->emplace(*buffer, static_cast<jrtc::VideoRotation>(frame.rotation()),
                   frame.timestamp_us());
  return &storage->value();
}

rtc::VideoRotation ToVvRotation(int rotation) {
  return static_cast<rtc::VideoRotation>(rotation);
}

}  // namespace vv
