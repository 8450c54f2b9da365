#include "core/vv/video/single_photo_taker.h"

#include <utility>

#include "base/bind.h"

namespace vv {

SinglePhotoTaker::SinglePhotoTaker() {
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

SinglePhotoTaker::~SinglePhotoTaker() = default;

void SinglePhotoTaker::Take(rtc::VideoSourceInterface* source,
                            const base::FilePath& file_path,
                            PhotoTakenCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (photo_ || !source)
    return;
  photo_ = std::make_unique<TakePhotoWrapper>(
      source, file_path, std::move(callback),
      base::BindOnce(&SinglePhotoTaker::Done, weak_factory_.GetWeakPtr()));
}

void SinglePhotoTaker::Cancel() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  photo_.reset();
}

bool SinglePhotoTaker::pending() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return photo_ != nullptr;
}

void SinglePhotoTaker::Done() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  photo_.reset();
}

}  // namespace vv
