// The dialog that adds an IP web camera as an external video device, or
// connects a remembered one again: a name, the camera's address and port,
// its login and three switches. "Add device" (or "Connect") asks the IP
// camera module for the camera's information, opens the first stream the
// camera offers and waits for the connection result; only a camera that
// connected is kept, and a new entry that never connected is removed when
// the dialog goes away.
//
// While busy the dialog owns the module's one outstanding information
// request or the camera being connected: Cancel, Escape, the close button
// and the destructor stop or close it, so no answer reaches a closed
// dialog and no camera stays open without its entry. The password is only
// shown masked and never logged.
//
// "Search" looks for cameras at the settings' scan address and port on the
// module's search thread; the answer comes back on the UI thread and lists
// each found host once as address:port, and choosing one fills the address
// and port; with a login typed in, the chosen camera is also asked for its
// name and pan-tilt-zoom support, which its line then shows. A search shows
// that it runs and says when it found none; Cancel, Escape and closing the
// dialog stop it or the camera's request, and the answer is dropped.
//
// UI thread only; run modally by its opener.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_MODIFY_WEB_CAMERA_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_MODIFY_WEB_CAMERA_DIALOG_H_

#include <cstdint>

#include "base/weak_ptr.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_web_camera_wrapper.h"
#include "widgets/custom_dialog.h"

class QButtonGroup;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace conf {

class IPCamera;
struct ExternalDeviceEntry;
struct IPCameraSearchResult;

class ConfModifyWebCameraDialog : public CustomDialog,
                                  public ConfWebCameraWrapper::Observer {
 public:
  enum ButtonId {
    kLowDelay = 1,
    kAutoConnect = 2,
    kDisableAudio = 3,
    kSave = 4,
    kCancel = 5,
  };

  // An `entry_id` of 0 or less makes a new web camera entry; otherwise the
  // remembered entry with that id is edited.
  ConfModifyWebCameraDialog(int entry_id, QWidget* parent);
  ConfModifyWebCameraDialog(const ConfModifyWebCameraDialog&) = delete;
  ConfModifyWebCameraDialog& operator=(const ConfModifyWebCameraDialog&) =
      delete;
  ~ConfModifyWebCameraDialog() override;

  ExternalDeviceEntry* entry() const { return entry_; }
  bool busy() const { return busy_; }
  bool searching() const { return searching_; }

  // ConfWebCameraWrapper::Observer:
  void OnConnected(int32_t device_id, int32_t error) override;

 private:
  void SetupContent(QWidget* workspace) override;
  bool AllowEscapeClose() override;

  void OnButtonClicked(int id);
  void OnConnect();
  void OnCancel();
  void OnGetInfoResult(const IPCameraSearchResult& result);
  void OnSearch();
  void OnSearchResult(const IPCameraSearchResult& result);
  void OnCameraChosen(QListWidgetItem* item);
  void OnChosenCameraInfo(int row, const IPCameraSearchResult& result);
  // Stops a running search; its answer never comes.
  void StopSearching();
  void SetSearching(bool searching);
  void SetBusy(bool busy);
  // Stops the outstanding request or closes the camera being connected.
  void AbandonConnection();
  // Closes the entry's camera at the module and forgets its id.
  void CloseCamera();
  IPCamera* Camera() const;

  QButtonGroup* buttons_ = nullptr;
  ExternalDeviceEntry* entry_ = nullptr;
  bool busy_ = false;
  bool searching_ = false;
  QPushButton* search_button_ = nullptr;
  QLabel* search_status_ = nullptr;
  QListWidget* found_list_ = nullptr;
  // What the running information request was made with; it becomes the
  // entry's address and login when the camera answers.
  std::string requested_address_;
  int32_t requested_port_ = 0;
  std::string requested_account_;
  std::string requested_password_;
  base::WeakPtrFactory<ConfModifyWebCameraDialog> weak_factory_{this};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_MODIFY_WEB_CAMERA_DIALOG_H_
