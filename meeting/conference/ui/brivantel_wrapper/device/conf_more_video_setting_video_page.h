// ConfMoreVideoSettingVideoPage: the video page of the "More video
// setting" dialog. It acts on the dialog's video: closes it or pops it out
// of the video area, rotates and mirrors it, lets others preview the own
// camera or not, shows another camera of the same attendee in the same
// window, and takes a snapshot; the video text and fill mode rows change
// every video. Nearly every action is a call or signal of the control
// center, which the video area carries out.
//
// Built once with the dialog from the attendee records of that moment. UI
// thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_MORE_VIDEO_SETTING_VIDEO_PAGE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_MORE_VIDEO_SETTING_VIDEO_PAGE_H_

#include <cstdint>
#include <functional>
#include <vector>

#include <QWidget>

#include "meeting/conference/common/attendee_wrapper.h"

class QButtonGroup;

namespace conf {

class ConfMoreVideoSettingTarget;

class ConfMoreVideoSettingVideoPage : public QWidget {
 public:
  enum ActionId {
    kCloseVideo = 0,
    kPopupVideo = 1,
    kMirrorNone = 2,
    kMirrorX = 3,
    kMirrorY = 4,
    kSaveToFile = 5,
    kSendToWhiteboard = 6,
  };
  enum PreviewId { kProhibitPreview = 0, kAllowPreview = 1 };
  static constexpr int kToastMs = 3000;

  ConfMoreVideoSettingVideoPage(ConfMoreVideoSettingTarget* dialog,
                                QWidget* parent);
  ConfMoreVideoSettingVideoPage(const ConfMoreVideoSettingVideoPage&) = delete;
  ConfMoreVideoSettingVideoPage& operator=(
      const ConfMoreVideoSettingVideoPage&) = delete;
  ~ConfMoreVideoSettingVideoPage() override;

  // The devices the page offers to switch to, in record order: the
  // record's devices of a local kind (0 to 3 or 9) that `shown` says the
  // frame does not show, and `current` itself wherever it stands.
  static std::vector<uint32_t> SwitchCandidates(
      const QConfAttendee& record,
      uint32_t current,
      const std::function<bool(uint32_t)>& shown);

  void OnButtonClicked(int id);
  void OnRotationClicked(int angle);
  void OnPreviewClicked(int id);
  void OnSwitchDeviceClicked(int device);
  void OnVideoTextActivated(int index);
  void OnFillModeActivated(int index);

 private:
  void InitUI();

  ConfMoreVideoSettingTarget* const dialog_;
  QButtonGroup* actions_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_MORE_VIDEO_SETTING_VIDEO_PAGE_H_
