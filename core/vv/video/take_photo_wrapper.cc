#include "core/vv/video/take_photo_wrapper.h"

#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/thread_task_runner_handle.h"
#include "core/vv/video/image_files.h"
#include "core/vv/video/video_frame.h"

namespace vv {

int SaveFrameAsPhoto(const rtc::VideoFrame& frame, const base::FilePath& path) {
  const VideoFrame copy(frame);
  if (copy.IsNull())
    return -1;
  scoped_refptr<VideoFrameBuffer> buffer = copy.Buffer();
  scoped_refptr<I420Buffer> i420 = buffer ? buffer->ToI420() : nullptr;
  if (!i420)
    return -1;
  return SaveI420AsImage(i420, path);
}

TakePhotoWrapper::TakePhotoWrapper(rtc::VideoSourceInterface* source,
                                   const base::FilePath& file_path,
                                   PhotoTakenCallback callback,
                                   base::OnceClosure done)
    : source_(source),
      file_path_(file_path),
      callback_(std::move(callback)),
      done_(std::move(done)),
      task_runner_(base::ThreadTaskRunnerHandle::Get()) {
  weak_this_ = weak_factory_.GetWeakPtr();
  source_->AddOrUpdateSink(this, rtc::VideoSinkWants());
}

TakePhotoWrapper::~TakePhotoWrapper() {
  source_->RemoveSink(this);
}

void TakePhotoWrapper::OnFrame(const rtc::VideoFrame& frame) {
  base::OnceClosure done;
  {
    base::AutoLock hold(lock_);
    if (!done_)
      return;
    done = std::move(done_);
  }
  const int result = SaveFrameAsPhoto(frame, file_path_);
  task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&TakePhotoWrapper::Report, weak_this_, result,
                                callback_, std::move(done)));
}

void TakePhotoWrapper::Report(int result,
                              PhotoTakenCallback callback,
                              base::OnceClosure done) {
  if (callback)
    callback.Run(result, file_path_);
  if (done)
    std::move(done).Run();
}

}  // namespace vv
