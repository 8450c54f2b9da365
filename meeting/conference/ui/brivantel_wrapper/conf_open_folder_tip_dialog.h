// ConfOpenFolderTipDialog: the small tip that tells the user a file was
// saved for them and offers "Open folder", which opens the file's folder in
// the desktop's file browser. It slides in at the right edge of the primary
// screen's available area, stays on top of the other windows (a maximised
// main frame raised later included), takes no activation, blocks nothing
// and does not close by itself: "Open folder", its close button or Escape
// close it. It goes with the primary main frame it was popped up over:
// hidden while that window is hidden or minimised, shown again when the
// window comes back.
//
// There is at most one tip per kind of saved file (0 a screen annotation,
// 1 a meeting recording, 2 a video screenshot), kept in a process-wide
// registry from GetInstance to the tip's destruction; tips of different
// kinds stand at fixed heights, one under another.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_OPEN_FOLDER_TIP_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_OPEN_FOLDER_TIP_DIALOG_H_

#include "base/file_path.h"
#include "widgets/custom_dialog.h"
#include "widgets/widget_manager.h"

namespace conf {

class ConfOpenFolderTipDialog : public CustomDialog, public WidgetManager {
 public:
  enum Kind {
    kScreenAnnotation = 0,
    kMeetingRecording = 1,
    kVideoScreenshot = 2
  };

  // The tip of that kind, made (without parent, not shown) when missing.
  static ConfOpenFolderTipDialog* GetInstance(int kind);
  // The tip of that kind, or null.
  static ConfOpenFolderTipDialog* Find(int kind);
  // The tip's distance from the top of the available area for a tip of
  // height `h`.
  static int TopOf(int kind, int h);

  explicit ConfOpenFolderTipDialog(int kind);
  ~ConfOpenFolderTipDialog() override;

  int kind() const { return kind_; }
  // Slides the tip in; a tip already shown stays where it is (a caller
  // that reused it has only replaced its folder).
  void PopUp();

  // WidgetManager.
  void CloseWidget() override;

  // The folder "Open folder" opens; each caller sets it before PopUp.
  base::FilePath folder;

 protected:
  void SetupContent(QWidget* content) override;

 private:
  class OwnerFollower;

  void OnOpenFolderClicked();

  const int kind_;
  OwnerFollower* follower_ = nullptr;  // a child, made by the first PopUp
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_OPEN_FOLDER_TIP_DIALOG_H_
