#include "core/vv/rtc/planar_frame_library.h"

#include <libyuv/convert.h>
#include <libyuv/planar_functions.h>
#include <libyuv/rotate.h>
#include <libyuv/scale.h>

#include <memory>

namespace vv::rtc {

namespace {

// Pictures larger than this on a side are refused, so a bad size never
// turns into a huge allocation.
constexpr int kMaxPlanarSide = 16384;

class PlanarI420Buffer : public I420BufferInterface {
 public:
  PlanarI420Buffer(int width, int height)
      : width_(width),
        height_(height),
        stride_y_(width),
        stride_uv_((width + 1) / 2),
        data_(new uint8_t[static_cast<size_t>(stride_y_) * height_ +
                          2 * static_cast<size_t>(stride_uv_) *
                              ((height_ + 1) / 2)]) {}

  int width() const override { return width_; }
  int height() const override { return height_; }
  const uint8_t* DataY() const override { return data_.get(); }
  const uint8_t* DataU() const override {
    return data_.get() + static_cast<size_t>(stride_y_) * height_;
  }
  const uint8_t* DataV() const override {
    return DataU() + static_cast<size_t>(stride_uv_) * ((height_ + 1) / 2);
  }
  uint8_t* MutableDataY() override { return const_cast<uint8_t*>(DataY()); }
  uint8_t* MutableDataU() override { return const_cast<uint8_t*>(DataU()); }
  uint8_t* MutableDataV() override { return const_cast<uint8_t*>(DataV()); }
  int StrideY() const override { return stride_y_; }
  int StrideU() const override { return stride_uv_; }
  int StrideV() const override { return stride_uv_; }

 private:
  const int width_;
  const int height_;
  const int stride_y_;
  const int stride_uv_;
  const std::unique_ptr<uint8_t[]> data_;
};

class PlanarFrame : public VideoFrame {
 public:
  PlanarFrame(I420BufferInterface* buffer,
              VideoRotation rotation,
              int64_t timestamp_us)
      : buffer_(buffer), rotation_(rotation), timestamp_us_(timestamp_us) {}

  int width() const override { return buffer_->width(); }
  int height() const override { return buffer_->height(); }
  int64_t size() const override {
    return static_cast<int64_t>(width()) * height();
  }
  int64_t timestamp_us() const override { return timestamp_us_; }
  VideoRotation rotation() const override { return rotation_; }
  const VideoFrameBuffer* video_frame_buffer() const override {
    return buffer_.get();
  }
  I420BufferInterface* release_buffer() { return buffer_.release(); }

 private:
  std::unique_ptr<I420BufferInterface> buffer_;
  const VideoRotation rotation_;
  const int64_t timestamp_us_;
};

}  // namespace

I420BufferInterface* PlanarFrameLibrary::CreateI420Buffer(int width,
                                                          int height) {
  if (width <= 0 || height <= 0 || width > kMaxPlanarSide ||
      height > kMaxPlanarSide)
    return nullptr;
  live_buffers_.fetch_add(1);
  return new PlanarI420Buffer(width, height);
}

I420BufferInterface* PlanarFrameLibrary::CopyToI420(
    const VideoFrameBuffer& buffer) {
  const I420BufferInterface* source = buffer.GetI420();
  if (!source)
    return nullptr;
  I420BufferInterface* copy =
      CreateI420Buffer(source->width(), source->height());
  if (!copy)
    return nullptr;
  libyuv::I420Copy(source->DataY(), source->StrideY(), source->DataU(),
                   source->StrideU(), source->DataV(), source->StrideV(),
                   copy->MutableDataY(), copy->StrideY(), copy->MutableDataU(),
                   copy->StrideU(), copy->MutableDataV(), copy->StrideV(),
                   source->width(), source->height());
  return copy;
}

I420BufferInterface* PlanarFrameLibrary::RotateI420(
    const VideoFrameBuffer& buffer,
    VideoRotation rotation) {
  const I420BufferInterface* source = buffer.GetI420();
  if (!source)
    return nullptr;
  const bool swaps =
      rotation == kVideoRotation_90 || rotation == kVideoRotation_270;
  I420BufferInterface* rotated =
      CreateI420Buffer(swaps ? source->height() : source->width(),
                       swaps ? source->width() : source->height());
  if (!rotated)
    return nullptr;
  libyuv::I420Rotate(
      source->DataY(), source->StrideY(), source->DataU(), source->StrideU(),
      source->DataV(), source->StrideV(), rotated->MutableDataY(),
      rotated->StrideY(), rotated->MutableDataU(), rotated->StrideU(),
      rotated->MutableDataV(), rotated->StrideV(), source->width(),
      source->height(), static_cast<libyuv::RotationMode>(rotation));
  return rotated;
}

void PlanarFrameLibrary::SetBlack(I420BufferInterface* buffer) {
  libyuv::I420Rect(buffer->MutableDataY(), buffer->StrideY(),
                   buffer->MutableDataU(), buffer->StrideU(),
                   buffer->MutableDataV(), buffer->StrideV(), 0, 0,
                   buffer->width(), buffer->height(), 0, 128, 128);
}

void PlanarFrameLibrary::CropAndScaleFrom(I420BufferInterface* destination,
                                          const I420BufferInterface& source,
                                          int offset_x,
                                          int offset_y,
                                          int crop_width,
                                          int crop_height) {
  if (offset_x < 0 || offset_y < 0 || crop_width <= 0 || crop_height <= 0 ||
      crop_width > source.width() - offset_x ||
      crop_height > source.height() - offset_y)
    return;
  // Chroma samples cover two pixels; start the crop on an even pixel.
  offset_x &= ~1;
  offset_y &= ~1;
  libyuv::I420Scale(
      source.DataY() + offset_y * source.StrideY() + offset_x, source.StrideY(),
      source.DataU() + offset_y / 2 * source.StrideU() + offset_x / 2,
      source.StrideU(),
      source.DataV() + offset_y / 2 * source.StrideV() + offset_x / 2,
      source.StrideV(), crop_width, crop_height, destination->MutableDataY(),
      destination->StrideY(), destination->MutableDataU(),
      destination->StrideU(), destination->MutableDataV(),
      destination->StrideV(), destination->width(), destination->height(),
      libyuv::kFilterBox);
}

void PlanarFrameLibrary::DeleteBuffer(VideoFrameBuffer* buffer) {
  if (!buffer)
    return;
  live_buffers_.fetch_sub(1);
  delete buffer;
}

VideoFrame* PlanarFrameLibrary::CreateFrame(const VideoFrameBuffer& buffer,
                                            VideoRotation rotation,
                                            int64_t timestamp_us) {
  I420BufferInterface* copy = CopyToI420(buffer);
  if (!copy)
    return nullptr;
  live_frames_.fetch_add(1);
  return new PlanarFrame(copy, rotation, timestamp_us);
}

VideoFrame* PlanarFrameLibrary::CopyFrame(const VideoFrame& frame) {
  return CreateFrame(*frame.video_frame_buffer(), frame.rotation(),
                     frame.timestamp_us());
}

void PlanarFrameLibrary::DeleteFrame(VideoFrame* frame) {
  if (!frame)
    return;
  auto* planar = static_cast<PlanarFrame*>(frame);
  DeleteBuffer(planar->release_buffer());
  live_frames_.fetch_sub(1);
  delete planar;
}

}  // namespace vv::rtc
