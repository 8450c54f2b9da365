#include "meeting/conference/ui/brivantel_wrapper/screen_share/notepads_follower.h"

#include <QObject>

#include <string>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_tool_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/notepads_snapshot.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/notepads_window.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"

namespace conf {
namespace {

void TellNotepadsClosed() {
  if (ConfControlCenter* control = DataCenter()->control_center())
    emit control->sig_ScreenShareNotepads(false);
}

// Lives as the control center's child, so it goes before the wrappers.
class NotepadsFollower : public QObject, public ConfBusinessWrapper::Observer {
 public:
  explicit NotepadsFollower(ConfControlCenter* control) : QObject(control) {
    using CC = ConfControlCenter;
    connect(control, &CC::sig_ScreenShareSnapshotToFile, this,
            [] { SaveNotepadsToFile(); });
    connect(control, &CC::sig_ScreenShareSnapshotToWhiteboard, this,
            [] { SendNotepadsToWhiteboard(); });
    if (ConfBusinessWrapper* business = DataCenter()->business_wrapper())
      business->AddObserver(this);
  }

  ~NotepadsFollower() override {
    ConfDataCenter* center = ConfDataCenter::GetInstance(false);
    if (ConfBusinessWrapper* business =
            center ? center->business_wrapper() : nullptr) {
      business->RemoveObserver(this);
    }
  }

  // ConfBusinessWrapper::Observer. The own stop is answered; another's
  // stop of the own share (a host's) comes as the room's notice.
  void OnStopScreenShareResult(int32_t result) override {
    if (result == 0)
      CloseForShareEnd();
  }
  void OnScreenShareStopped(const std::string& account) override {
    if (DataCenter()->IsSelfAccount(account))
      CloseForShareEnd();
  }

 private:
  static void CloseForShareEnd() {
    if (!NotepadsWindow::Find())
      return;
    CloseScreenShareNotepads();
    TellNotepadsClosed();
  }
};

void Follow(ConfControlCenter* control) {
  new NotepadsFollower(control);
}

}  // namespace

void InstallScreenShareNotepads(bool install) {
  ConfControlCenter::SetScreenShareNotepadsFollower(install ? &Follow
                                                            : nullptr);
}

void OpenScreenShareNotepads() {
  NotepadsWindow* notes = NotepadsWindow::GetInstance();
  if (!notes->UpdateGeometry()) {
    notes->CloseNotepads();
    // Told once the opening signal has reached every listener, so that the
    // Notes button ends unchecked whatever order they were connected in.
    if (ConfControlCenter* control = DataCenter()->control_center()) {
      QMetaObject::invokeMethod(
          control, [control] { emit control->sig_ScreenShareNotepads(false); },
          Qt::QueuedConnection);
    }
    return;
  }
  notes->raise();
  // The tool bar (Notes, Save notes, Stop) stays over the notes.
  if (ConfScreenShareToolWidget* bar =
          ConfScreenShareToolWidget::FindInstance())
    bar->raise();
}

void CloseScreenShareNotepads() {
  if (NotepadsWindow* notes = NotepadsWindow::Find())
    notes->CloseNotepads();
}

}  // namespace conf
