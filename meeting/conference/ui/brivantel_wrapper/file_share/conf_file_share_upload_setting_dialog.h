// ConfFileShareUploadSettingDialog: "Share file setting", the modal dialog
// that decides who receives a shared file: everyone in the room, or the
// participants ticked in its list. The record it is given fixes its mode:
// - a record that names a file (its file name is set) is a file the own
//   account already shares: the dialog shows its current receivers, as the
//   data center holds the room's answer for it, and "Share" asks the room to
//   change them, waiting for the answer (only "Cancel" and the close button
//   respond meanwhile); the answer accepts the dialog, a refusal shows the
//   error and keeps the choices;
// - an empty record is a new upload: "Select" picks a local file and
//   "Share" hands the file and the receivers to the file-share tasks.
// An empty receiver list means everyone. The file's removal from the room
// while the dialog is open rejects it.
//
// UI thread only; a business observer from construction to destruction.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_CONF_FILE_SHARE_UPLOAD_SETTING_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_CONF_FILE_SHARE_UPLOAD_SETTING_DIALOG_H_

#include <cstdint>
#include <string>

#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "widgets/custom_dialog.h"

class QButtonGroup;

namespace conf {

class ConfFileShareUploadSettingDialog : public CustomDialog,
                                         public ConfBusinessWrapper::Observer {
 public:
  // Ids of the action buttons and of the two receiver choices.
  enum Action { kSelect = 0, kSelectInvert = 1, kShare = 2, kCancel = 3 };
  enum Target { kEveryone = 0, kSomeone = 1 };

  ConfFileShareUploadSettingDialog(const QFileStore& file, QWidget* parent);
  ConfFileShareUploadSettingDialog(const ConfFileShareUploadSettingDialog&) =
      delete;
  ConfFileShareUploadSettingDialog& operator=(
      const ConfFileShareUploadSettingDialog&) = delete;
  ~ConfFileShareUploadSettingDialog() override;

  QButtonGroup* action_group() const { return action_group_; }
  QButtonGroup* target_group() const { return target_group_; }

  // ConfBusinessWrapper::Observer:
  void OnRemoveFileShareResult(int32_t result, const QFileStore& file) override;
  void OnFileShareRemoved(const std::string& account,
                          const QFileStore& file) override;
  void OnModifyFileShareReceiverResult(int32_t result,
                                       const QFileStore& file) override;

 protected:
  void SetupContent(QWidget* workspace) override;
  bool AllowEscapeClose() override;

 private:
  // The choices of the file's current receivers, or everyone for a file the
  // data center holds no receivers of.
  void LoadShareState();
  void SelectFile();
  void InvertSelection();
  void Share();
  void SetShareToAll(bool all);
  void SetWaiting(bool waiting);
  // A removal of the dialog's own file ends the choice.
  void OnFileGone(const QFileStore& file);
  static QString FailureText(int32_t error);

  const QFileStore file_;
  QButtonGroup* action_group_ = nullptr;
  QButtonGroup* target_group_ = nullptr;
  // Between a sent receiver change and its answer; an answer at any other
  // time is not this dialog's.
  bool waiting_ = false;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_CONF_FILE_SHARE_UPLOAD_SETTING_DIALOG_H_
