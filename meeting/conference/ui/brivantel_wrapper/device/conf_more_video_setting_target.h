// ConfMoreVideoSettingTarget: the video a "More video setting" dialog is
// bound to, as the dialog's pages see it: the key (frame index, account,
// device identity), the rotation and mirror the pages change, and the
// dialog's closing. The dialog is one; the pages know no more of it.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_MORE_VIDEO_SETTING_TARGET_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_MORE_VIDEO_SETTING_TARGET_H_

#include <string>

#include "core/vv/video/device_identity.h"
#include "core/vv/video/video_rotation.h"
#include "core/vv/video/video_setting_codes.h"

namespace conf {

class ConfMoreVideoSettingTarget {
 public:
  ConfMoreVideoSettingTarget(const ConfMoreVideoSettingTarget&) = delete;
  ConfMoreVideoSettingTarget& operator=(const ConfMoreVideoSettingTarget&) =
      delete;

  int GetFrameIndex() const { return frame_index_; }
  const std::string& GetAccount() const { return account_; }
  vv::DeviceIdentity GetDeviceId() const { return device_; }

  // The video's state as the pages change it.
  int rotation() const { return rotation_; }
  void set_rotation(int rotation) { rotation_ = rotation; }
  bool mirror_x() const { return mirror_x_; }
  bool mirror_y() const { return mirror_y_; }
  void set_mirror_x(bool on) { mirror_x_ = on; }
  void set_mirror_y(bool on) { mirror_y_ = on; }
  // X in the low byte, Y in the high byte.
  vv::MirrorState mirror_state() const {
    return static_cast<vv::MirrorState>(
        (mirror_x_ ? vv::kMirrorHorizontal : 0) |
        (mirror_y_ ? vv::kMirrorVertical : 0));
  }

  // Closes the dialog, which deletes itself.
  virtual void CloseDialog() = 0;

 protected:
  ConfMoreVideoSettingTarget(int frame_index,
                             const std::string& account,
                             vv::DeviceIdentity device,
                             vv::VideoRotation rotation,
                             vv::MirrorState mirror)
      : frame_index_(frame_index),
        account_(account),
        device_(device),
        rotation_(rotation),
        mirror_x_((mirror & vv::kMirrorHorizontal) != 0),
        mirror_y_((mirror & vv::kMirrorVertical) != 0) {}
  virtual ~ConfMoreVideoSettingTarget() = default;

 private:
  const int frame_index_;
  const std::string account_;
  const vv::DeviceIdentity device_;
  int rotation_ = 0;
  bool mirror_x_ = false;
  bool mirror_y_ = false;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_MORE_VIDEO_SETTING_TARGET_H_
