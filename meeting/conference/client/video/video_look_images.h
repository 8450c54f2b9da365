// conf::VideoLookImages: the pictures previews show in place of a video:
// the desktop's own preview, a local camera in preview mode, a remote video
// switched off or not to be previewed, and a remote video whose pictures
// stopped (the waiting picture after 5 s, the time-out picture after 10 s).
// Process-wide, set once at start-up from the program's image folder
// through the class-wide setters of conf::LocalVideo and conf::RemoteVideo;
// an empty path means no picture. Any thread, under one lock.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_LOOK_IMAGES_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_LOOK_IMAGES_H_

#include "base/file_path.h"
#include "base/time.h"

namespace conf {

struct VideoLookImages {
  // A remote video's pictures stopped this long: the waiting picture, then
  // (not for kind-6 devices) the time-out picture.
  static constexpr base::TimeDelta kWaitDelay =
      base::TimeDelta::FromMilliseconds(5000);
  static constexpr base::TimeDelta kTimeoutDelay =
      base::TimeDelta::FromMilliseconds(10000);

  // Local videos.
  base::FilePath desktop;         // "video_desktop_bk.jpg"
  base::FilePath local_disabled;  // "video_local_disable_bk.jpg"
  // Remote videos.
  base::FilePath wait;                   // "video_wait_bk.jpg"
  base::FilePath timeout;                // "video_timeout_bk.jpg"
  base::FilePath remote_disabled;        // "video_remote_disable_bk.jpg"
  base::FilePath remote_local_disabled;  // "video_local_disable_bk.jpg"
};

// A copy of the current paths.
VideoLookImages GetVideoLookImages();
// Every path back to empty (tests).
void ResetVideoLookImagesForTesting();

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_LOOK_IMAGES_H_
