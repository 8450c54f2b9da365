// vv::SinglePhotoTaker: one photo at a time from a library frame source, for
// the capturers and receive streams. A request while another is pending, or
// without a source, is dropped and its callback never runs; once the
// grabber has reported, the next request may take another photo.
//
// Lives on one thread with a task loop (bound by its first request).
#ifndef CORE_VV_VIDEO_SINGLE_PHOTO_TAKER_H_
#define CORE_VV_VIDEO_SINGLE_PHOTO_TAKER_H_

#include <memory>

#include "base/file_path.h"
#include "base/sequence_checker.h"
#include "base/weak_ptr.h"
#include "core/vv/rtc/video_objects.h"
#include "core/vv/video/take_photo_wrapper.h"
#include "core/vv/video/video_capture_interface.h"

namespace vv {

class SinglePhotoTaker {
 public:
  SinglePhotoTaker();
  ~SinglePhotoTaker();
  SinglePhotoTaker(const SinglePhotoTaker&) = delete;
  SinglePhotoTaker& operator=(const SinglePhotoTaker&) = delete;

  // `source` (not owned) must outlive the request: Cancel before it goes.
  void Take(rtc::VideoSourceInterface* source,
            const base::FilePath& file_path,
            PhotoTakenCallback callback);
  // Drops a pending request unreported.
  void Cancel();
  bool pending() const;

 private:
  void Done();

  std::unique_ptr<TakePhotoWrapper> photo_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<SinglePhotoTaker> weak_factory_{this};
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_SINGLE_PHOTO_TAKER_H_
