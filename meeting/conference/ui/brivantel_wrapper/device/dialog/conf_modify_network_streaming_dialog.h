// The dialog that adds a network stream (an address played as an external
// video device) or connects a remembered one again: a name, a login, the
// stream's address (several lines are taken whole) and three switches.
// "Add device" (or "Connect") opens the stream at once and waits for the
// connection result; only a stream that connected is kept, and a new entry
// that never connected is removed when the dialog goes away.
//
// While connecting, Cancel, Escape, the close button and the destructor
// close the stream, so no stream stays open without its entry. The
// password is only shown masked and never logged.
//
// UI thread only; run modally by its opener.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_MODIFY_NETWORK_STREAMING_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_MODIFY_NETWORK_STREAMING_DIALOG_H_

#include <cstdint>

#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_network_streaming_wrapper.h"
#include "widgets/custom_dialog.h"

class QButtonGroup;

namespace conf {

struct ExternalDeviceEntry;

class ConfModifyNetworkStreamingDialog
    : public CustomDialog,
      public ConfNetworkStreamingWrapper::Observer {
 public:
  enum ButtonId {
    kLowDelay = 0,
    kAutoConnect = 1,
    kDisableAudio = 2,
    kSave = 3,
    kCancel = 4,
  };

  // An `entry_id` of 0 or less makes a new network stream entry; otherwise
  // the remembered entry with that id is edited.
  ConfModifyNetworkStreamingDialog(int entry_id, QWidget* parent);
  ConfModifyNetworkStreamingDialog(const ConfModifyNetworkStreamingDialog&) =
      delete;
  ConfModifyNetworkStreamingDialog& operator=(
      const ConfModifyNetworkStreamingDialog&) = delete;
  ~ConfModifyNetworkStreamingDialog() override;

  ExternalDeviceEntry* entry() const { return entry_; }
  bool busy() const { return busy_; }

  // ConfNetworkStreamingWrapper::Observer:
  void OnConnected(int32_t device_id, int32_t error) override;

 private:
  void SetupContent(QWidget* workspace) override;
  bool AllowEscapeClose() override;

  void OnButtonClicked(int id);
  void OnConnect();
  void OnCancel();
  void SetBusy(bool busy);
  void CloseStream();

  QButtonGroup* buttons_ = nullptr;
  ExternalDeviceEntry* entry_ = nullptr;
  bool busy_ = false;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_MODIFY_NETWORK_STREAMING_DIALOG_H_
