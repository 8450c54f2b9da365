// ConfMoreVideoSettingOperationPage: the operation page of the "More video
// setting" dialog. It acts on the attendee whose video the dialog shows:
// speaking rights, the keynote speaker role, temporary administrator,
// kicking out, and muting the attendee's loudspeaker and microphone; for
// the own account the same boxes ask for the own rights and switch the own
// muting. Which rows exist depends on who the user is and whose video it
// is; the page is built once, from the records of that moment.
//
// "Remote setting" and "Remote monitor" open windows this version may not
// have; their buttons are then disabled with UnavailableWindowToolTip().
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_MORE_VIDEO_SETTING_OPERATION_PAGE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_MORE_VIDEO_SETTING_OPERATION_PAGE_H_

#include <vector>

#include <QWidget>

#include "meeting/conference/common/attendee_wrapper.h"

class QButtonGroup;

namespace conf {

class ConfMoreVideoSettingTarget;

class ConfMoreVideoSettingOperationPage : public QWidget {
 public:
  enum CheckId {
    kSpeakAuthority = 0,
    kKeynoteAuthority = 1,
    kTempAdministrator = 3,
    kOutputMute = 5,
    kInputMute = 6,
  };
  enum ButtonId { kKickout = 0, kRemoteSetting = 1, kRemoteMonitor = 2 };
  // The page's rows, top to bottom.
  enum class Row {
    kSpeakAuthority,
    kKeynoteAuthority,
    kTempAdministrator,
    kKickout,
    kSeparator,
    kRemoteSetting,
    kRemoteMonitor,
    kOutputMute,
    kInputMute,
  };

  // The rows for the own record `own` and the target's `target` (either
  // may be missing); `own_target` when the video is the user's own.
  static std::vector<Row> RowsFor(const QConfAttendee* own,
                                  const QConfAttendee* target,
                                  bool own_target);

  ConfMoreVideoSettingOperationPage(ConfMoreVideoSettingTarget* dialog,
                                    QWidget* parent);
  ConfMoreVideoSettingOperationPage(const ConfMoreVideoSettingOperationPage&) =
      delete;
  ConfMoreVideoSettingOperationPage& operator=(
      const ConfMoreVideoSettingOperationPage&) = delete;
  ~ConfMoreVideoSettingOperationPage() override;

  void OnAuthorityToggled(int id, bool checked);
  void OnButtonClicked(int id);

 private:
  void InitUI();

  ConfMoreVideoSettingTarget* const dialog_;
  QButtonGroup* checks_ = nullptr;
  bool own_target_ = false;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_MORE_VIDEO_SETTING_OPERATION_PAGE_H_
