#include "core/jrtc/api/lent_i420_buffer.h"

#include <utility>

namespace jrtc {

class LentI420Buffer::Lent : public base::RefCountedThreadSafe<Lent> {
 public:
  Lent(const LentPlanes& planes, std::function<void()> release)
      : planes_(planes), release_(std::move(release)) {}

  const LentPlanes& planes() const { return planes_; }

 private:
  friend class base::RefCountedThreadSafe<Lent>;
  ~Lent() {
    if (release_)
      release_();
  }

  const LentPlanes planes_;
  std::function<void()> release_;
};

// static
LentI420Buffer* LentI420Buffer::Create(int width,
                                       int height,
                                       const LentPlanes& planes,
                                       std::function<void()> release) {
  const int chroma_width = (width + 1) / 2;
  if (width <= 0 || height <= 0 || width > kMaxDimension ||
      height > kMaxDimension || !planes.y || !planes.u || !planes.v ||
      planes.stride_y < width || planes.stride_u < chroma_width ||
      planes.stride_v < chroma_width) {
    if (release)
      release();
    return nullptr;
  }
  return new LentI420Buffer(
      width, height, base::MakeRefCounted<Lent>(planes, std::move(release)));
}

LentI420Buffer::LentI420Buffer(int width, int height, scoped_refptr<Lent> lent)
    : width_(width), height_(height), lent_(std::move(lent)) {}

LentI420Buffer::~LentI420Buffer() = default;

VideoFrameBuffer* LentI420Buffer::Share() const {
  if (own_)
    return own_->Share();
  return new LentI420Buffer(width_, height_, lent_);
}

const uint8_t* LentI420Buffer::DataY() const {
  return own_ ? own_->DataY() : lent_->planes().y;
}

const uint8_t* LentI420Buffer::DataU() const {
  return own_ ? own_->DataU() : lent_->planes().u;
}

const uint8_t* LentI420Buffer::DataV() const {
  return own_ ? own_->DataV() : lent_->planes().v;
}

uint8_t* LentI420Buffer::MutableDataY() {
  Unshare();
  return own_->MutableDataY();
}

uint8_t* LentI420Buffer::MutableDataU() {
  Unshare();
  return own_->MutableDataU();
}

uint8_t* LentI420Buffer::MutableDataV() {
  Unshare();
  return own_->MutableDataV();
}

int LentI420Buffer::StrideY() const {
  return own_ ? own_->StrideY() : lent_->planes().stride_y;
}

int LentI420Buffer::StrideU() const {
  return own_ ? own_->StrideU() : lent_->planes().stride_u;
}

int LentI420Buffer::StrideV() const {
  return own_ ? own_->StrideV() : lent_->planes().stride_v;
}

void LentI420Buffer::CropAndScaleFrom(const I420BufferInterface& source,
                                      int offset_x,
                                      int offset_y,
                                      int crop_width,
                                      int crop_height) {
  Unshare();
  own_->CropAndScaleFrom(source, offset_x, offset_y, crop_width, crop_height);
}

void LentI420Buffer::Unshare() {
  if (own_)
    return;
  own_ = I420Buffer::Copy(*this);
  lent_ = nullptr;
}

}  // namespace jrtc
