// Photos of local cameras and of received remote videos: the Video
// interface's two operations and what the managers do for them.
#include <string>
#include <utility>

#include "base/bind.h"
#include "meeting/common/error_codes.h"
#include "meeting/conference/client/video/local_video_manager.h"
#include "meeting/conference/client/video/remote_video_manager.h"
#include "meeting/conference/client/video/video_module_impl.h"

namespace conf {

namespace {

// The engine's report of a photo, as the user interface takes it.
vv::PhotoTakenCallback ToEnginePhotoCallback(PhotoTakenCallback callback) {
  return base::BindRepeating(
      [](const PhotoTakenCallback& callback, int result,
         const base::FilePath& path) {
        if (callback)
          callback.Run(result, path.value());
      },
      std::move(callback));
}

}  // namespace

int LocalVideoManager::TakePhoto(uint32_t device_id,
                                 const base::FilePath& path,
                                 vv::PhotoTakenCallback callback) {
  base::AutoLock lock(lock_);
  LocalVideo* video = FindLocked(device_id);
  if (!video || !video->capturer())
    return -1;
  video->capturer()->TakePhoto(path, std::move(callback));
  return 0;
}

int RemoteVideoManager::TakePhoto(const std::string& account,
                                  uint32_t device_id,
                                  const base::FilePath& path,
                                  vv::PhotoTakenCallback callback) {
  base::AutoLock lock(lock_);
  RemoteVideo* video = FindLocked(account, device_id);
  if (!video || !video->receive_stream())
    return -1;
  video->receive_stream()->TakePhoto(path, std::move(callback));
  return 0;
}

int32_t VideoModuleImpl::TakeLocalPhoto(uint32_t device,
                                        const std::string& file,
                                        const PhotoTakenCallback& callback) {
  if (local_->TakePhoto(device, base::FilePath(file),
                        ToEnginePhotoCallback(callback)) != 0) {
    return common::FAILED;
  }
  return common::OK;
}

int32_t VideoModuleImpl::TakeRemotePhoto(const std::string& account,
                                         uint32_t device,
                                         const std::string& file,
                                         const PhotoTakenCallback& callback) {
  if (remote_->TakePhoto(account, device, base::FilePath(file),
                         ToEnginePhotoCallback(callback)) != 0) {
    return common::FAILED;
  }
  return common::OK;
}

}  // namespace conf
