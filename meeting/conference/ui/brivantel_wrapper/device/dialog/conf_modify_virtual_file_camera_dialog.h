// The dialog that adds a picture file as a virtual camera, or connects a
// remembered one again: the camera's name, a preview of the picture and
// "Automatically connect". Adding asks for the file first (ChooseFile):
// the picture is copied under a new unique name into the program's
// virtual camera folder, and the dialog is shown only when that worked.
// "Add device" (or "Connect") names the camera, opens it in the engine and
// keeps the entry; a new entry that is not kept when the dialog goes away
// is removed together with its copy.
//
// UI thread only; run modally by its opener.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_MODIFY_VIRTUAL_FILE_CAMERA_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_MODIFY_VIRTUAL_FILE_CAMERA_DIALOG_H_

#include <QString>

#include "widgets/custom_dialog.h"

class QButtonGroup;
class QLabel;

namespace conf {

struct VirtualFileCameraEntry;

class ConfModifyVirtualFileCameraDialog : public CustomDialog {
 public:
  enum ButtonId {
    kAutoConnect = 0,
    kSave = 1,
    kCancel = 2,
  };
  // Pictures larger than this on either side are not previewed.
  static constexpr int kMaxPreviewSide = 8192;
  static constexpr int kPreviewPromptMs = 5000;

  // An `entry_id` of 0 or less makes a new entry; otherwise the remembered
  // entry with that id is connected.
  ConfModifyVirtualFileCameraDialog(int entry_id, QWidget* parent);
  ConfModifyVirtualFileCameraDialog(const ConfModifyVirtualFileCameraDialog&) =
      delete;
  ConfModifyVirtualFileCameraDialog& operator=(
      const ConfModifyVirtualFileCameraDialog&) = delete;
  ~ConfModifyVirtualFileCameraDialog() override;

  // Asks for a picture file, copies it into the virtual camera folder and
  // shows it; false when nothing was taken.
  bool ChooseFile();

  // Shows the picture at `path` scaled into `label`: ".png" (in any letter
  // case) is read as PNG, anything else as JPEG. A file that cannot be
  // read or decoded gets the "Failed to preview picture." prompt; false
  // then.
  static bool PreviewPictureFile(const QString& path, QLabel* label);

  // The file dialog's filter: every pattern in both letter cases, since
  // file names are case sensitive here.
  static QString FileFilter();

  VirtualFileCameraEntry* entry() const { return entry_; }

 private:
  void SetupContent(QWidget* workspace) override;
  void OnButtonClicked(int id);
  void OnConnectClicked();

  QButtonGroup* buttons_ = nullptr;
  VirtualFileCameraEntry* entry_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_MODIFY_VIRTUAL_FILE_CAMERA_DIALOG_H_
