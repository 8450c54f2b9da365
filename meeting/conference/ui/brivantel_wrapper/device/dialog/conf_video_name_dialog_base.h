// The frame shared by the two dialogs that ask for one name of a video
// device: a prompt, the line edit "name_eidt", and the "Default_name",
// "Save" and "Cancel" buttons. Save is enabled only while the edit holds
// something other than the name in force; an empty name is refused.
//
// In apply mode a successful Save hands the name to the subclass's apply
// operation and accepts only when it succeeds (a refusal keeps the dialog
// open with the error); in return-only mode Save accepts the typed text,
// which GetName() then returns, and nothing else is called. Cancel, the
// frame's close button and Escape reject.
//
// UI thread only; run modally by its opener.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_VIDEO_NAME_DIALOG_BASE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_VIDEO_NAME_DIALOG_BASE_H_

#include <string>

#include <QString>

#include "core/vv/video/device_identity.h"
#include "widgets/custom_dialog.h"

namespace conf {

class ConfVideoNameDialogBase : public CustomDialog {
 public:
  // The texts that tell the two dialogs apart, untranslated (context
  // "QObject").
  struct Texts {
    const char* title;
    const char* prompt;
    const char* empty_name;
    const char* failure;
  };

  ConfVideoNameDialogBase(const ConfVideoNameDialogBase&) = delete;
  ConfVideoNameDialogBase& operator=(const ConfVideoNameDialogBase&) = delete;
  ~ConfVideoNameDialogBase() override;

  // What "Default_name" puts into the edit.
  void SetDefaultName(const QString& name);
  // The name in force: shown in the edit, and Save stays off while the
  // edit holds it.
  void SetName(const QString& name);
  // The accepted name in return-only mode; empty in apply mode.
  QString GetName() const { return result_name_; }

  vv::DeviceIdentity device() const { return device_; }
  bool return_only() const { return return_only_; }

 protected:
  // Subclasses call InitUI() at the end of their constructors.
  ConfVideoNameDialogBase(vv::DeviceIdentity device,
                          bool return_only,
                          const Texts& texts,
                          QWidget* parent);

  // The control center's code for applying `name` (UTF-8) to the device.
  virtual int ApplyName(const std::string& name) = 0;

 private:
  void SetupContent(QWidget* workspace) override;
  void OnNameEdited(const QString& text);
  void OnDefaultNameClicked();
  void OnSaveClicked();

  const vv::DeviceIdentity device_;
  const bool return_only_;
  const Texts texts_;
  QString default_name_;
  QString current_name_;
  QString result_name_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_VIDEO_NAME_DIALOG_BASE_H_
