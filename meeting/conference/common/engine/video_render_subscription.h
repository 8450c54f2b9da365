// conf::VideoRenderSubscription: a source of one video's pictures for a
// window renderer, as the engine's Video interface hands it out: a local
// camera's preview or a view of another participant's video. Its pictures
// go to the renderer attached last (none until one is), turned by its
// rotation and mirrored by its mirror state on the way.
//
// Made and destroyed by the caller on the user-interface thread; deleting
// it ends the preview or the view (the last view of a remote video ends its
// subscription). Pictures arrive on media threads, so the renderer must stay
// alive until it is detached (SetRenderer with null) or the source deleted.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_VIDEO_RENDER_SUBSCRIPTION_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_VIDEO_RENDER_SUBSCRIPTION_H_

#include "core/vv/video/video_rotation.h"
#include "core/vv/video/video_setting_codes.h"

namespace vv {
class VideoRenderInterface;
}  // namespace vv

namespace conf {

class VideoRenderSubscription {
 public:
  virtual ~VideoRenderSubscription() = default;

  // Not owned; null detaches the current one.
  virtual void SetRenderer(vv::VideoRenderInterface* renderer) = 0;
  // The bits of vv::MirrorState.
  virtual void SetMirror(vv::MirrorState mirror) = 0;
  virtual vv::MirrorState GetMirror() const = 0;
  virtual void SetRotation(vv::VideoRotation rotation) = 0;
  virtual vv::VideoRotation GetRotation() const = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_VIDEO_RENDER_SUBSCRIPTION_H_
