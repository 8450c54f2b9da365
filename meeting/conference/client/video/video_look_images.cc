/*
 * Holds one process-wide set of picture paths behind a lock. The class-wide setters of the local
 * and remote videos each replace one path, and readers take a copy of the whole set.
 */
#include "meeting/conference/client/video/video_look_images.h"

#include "base/lock.h"
#include "meeting/conference/client/video/local_video.h"
#include "meeting/conference/client/video/remote_video.h"

namespace conf {

namespace {

// Leaked on purpose: read from media threads until the process ends.
base::Lock& LookImagesLock() {
  static base::Lock* lock = new base::Lock();
  return *lock;
}

// The caller must hold LookImagesLock() for as long as it uses the returned reference.
VideoLookImages& LookImagesLocked() {
  static VideoLookImages* images = new VideoLookImages();
  return *images;
}

// The pointer to member picks the path to replace, so all setters share one locked write:
// &VideoLookImages::wait changes `wait` and leaves the other five alone.
void SetLookImage(base::FilePath VideoLookImages::*field,
                  const std::string& utf8_path) {
  base::AutoLock lock(LookImagesLock());
  LookImagesLocked().*field = base::FilePath(utf8_path);
}

}  // namespace

VideoLookImages GetVideoLookImages() {
  // The lock is released only after the return value has been copied, so no reader sees a
  // half-written path.
  base::AutoLock lock(LookImagesLock());
  return LookImagesLocked();
}

void ResetVideoLookImagesForTesting() {
  base::AutoLock lock(LookImagesLock());
  LookImagesLocked() = VideoLookImages();
}

void LocalVideo::SetDesktopImagePath(const std::string& path) {
  SetLookImage(&VideoLookImages::desktop, path);
}

void LocalVideo::SetDisabledImagePath(const std::string& path) {
  SetLookImage(&VideoLookImages::local_disabled, path);
}

void RemoteVideo::SetWaitImagePath(const std::string& path) {
  SetLookImage(&VideoLookImages::wait, path);
}

void RemoteVideo::SetTimeoutImagePath(const std::string& path) {
  SetLookImage(&VideoLookImages::timeout, path);
}

void RemoteVideo::SetRemoteDisabledImagePath(const std::string& path) {
  SetLookImage(&VideoLookImages::remote_disabled, path);
}

void RemoteVideo::SetLocalDisabledImagePath(const std::string& path) {
  SetLookImage(&VideoLookImages::remote_local_disabled, path);
}

}  // namespace conf
