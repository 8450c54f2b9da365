// ConfVideoRoundTourSettingDialog: where the user sets up the video round
// tour and starts it: the screen (main frame) to tour on, how many windows
// to fill at once, how long each video stays, and which accounts take part
// (speakers, the others, the own user, each with its main video or all of
// its videos). "Start round tour" fills the data center's round-tour queue
// with the chosen videos, stores the choices in the settings and asks the
// control center to start; the tour itself runs in the control center and
// the video area. Nothing is stored unless the tour starts.
//
// The control center makes it without a parent, runs it modally and
// destroys it afterwards. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_VIDEO_ROUND_TOUR_SETTING_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_VIDEO_ROUND_TOUR_SETTING_DIALOG_H_

#include "widgets/custom_dialog.h"
#include "widgets/widget_manager.h"

class QButtonGroup;

namespace conf {

class ConfVideoRoundTourSettingDialog : public CustomDialog,
                                        public WidgetManager {
 public:
  // Ids of the account boxes.
  enum AccountKind { kSpeaker = 0, kNonSpeaker = 1, kOwner = 2 };
  // The most windows without a start-up option that says otherwise.
  static constexpr int kDefaultMaxWindows = 64;

  ConfVideoRoundTourSettingDialog();
  ~ConfVideoRoundTourSettingDialog() override;

  // Enables the two video choices of the clicked account box as it is
  // checked.
  void OnAccountGroupClicked(int id);
  // "Start round tour".
  void OnStartRoundTour();

  QButtonGroup* account_group() const { return account_group_; }
  QButtonGroup* video_group(int kind) const;

  // WidgetManager.
  void CloseWidget() override;

 protected:
  void SetupContent(QWidget* workspace) override;

 private:
  QButtonGroup* account_group_ = nullptr;
  QButtonGroup* speaker_video_group_ = nullptr;
  QButtonGroup* non_speaker_video_group_ = nullptr;
  QButtonGroup* owner_video_group_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_VIDEO_ROUND_TOUR_SETTING_DIALOG_H_
