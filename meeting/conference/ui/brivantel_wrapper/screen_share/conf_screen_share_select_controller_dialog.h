// ConfScreenShareSelectControllerDialog: "Select controller", the modal
// dialog in which the sharer hands control of the own shared desktop to one
// online participant. The participants are listed once, each with a check
// box that behaves as one exclusive choice; "Authorize" sends the request
// and waits (only "Cancel" responds meanwhile); the server's confirmation
// accepts the dialog, a refusal shows the error and lets the user choose
// again. A control request for the own desktop from anybody closes it.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_SELECT_CONTROLLER_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_SELECT_CONTROLLER_DIALOG_H_

#include <cstdint>
#include <string>

#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "widgets/custom_dialog.h"

class QTableWidget;
class QTableWidgetItem;

namespace conf {

class ConfScreenShareSelectControllerDialog
    : public CustomDialog,
      public ConfBusinessWrapper::Observer {
 public:
  ConfScreenShareSelectControllerDialog();
  ConfScreenShareSelectControllerDialog(
      const ConfScreenShareSelectControllerDialog&) = delete;
  ConfScreenShareSelectControllerDialog& operator=(
      const ConfScreenShareSelectControllerDialog&) = delete;
  ~ConfScreenShareSelectControllerDialog() override;

  // One row per online participant but the own client, unchecked.
  void LoadControllerList(QTableWidget* table);
  // Ticking one row unticks the others; ticking it again unticks it.
  void OnItemClicked(QTableWidgetItem* item);
  void OnAuthorize();
  void SetBusy(bool busy);

  // ConfBusinessWrapper::Observer:
  void OnRemoteControlRequest(const std::string& requester,
                              const std::string& own_account) override;
  void OnAuthorizeRemoteControlResult(int32_t error,
                                      const std::string& account) override;

 protected:
  void SetupContent(QWidget* workspace) override;
  bool AllowEscapeClose() override;

 private:
  static QString FailureText(int32_t error);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_SELECT_CONTROLLER_DIALOG_H_
