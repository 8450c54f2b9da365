// ConfDeviceWindow: the "My device" side window, the host of the device
// tree. One per process, made at the conference's start (before any frame,
// named "device_window") and registered as the data center's dockable
// device window, which the function panel's "My device" tab shows. It can
// also stand alone: SetPopup(true) makes it a window of its own, 240 x 400
// centred on its screen the first time and where it last stood afterwards.
// A close request is refused while a frame holds it.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_WINDOW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_WINDOW_H_

#include <QByteArray>

#include "base/sequence_checker.h"
#include "meeting/conference/ui/brivantel_wrapper/base_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_dockable_window.h"

class QCloseEvent;

namespace conf {

class ConfDeviceTree;

class ConfDeviceWindow : public BaseWidget, public ConfDockableWindow {
 public:
  static constexpr int kPopupWidth = 240;
  static constexpr int kPopupHeight = 400;

  // The window; made (without parent) when there is none and `create`.
  static ConfDeviceWindow* GetInstance(bool create);

  ConfDeviceWindow(const ConfDeviceWindow&) = delete;
  ConfDeviceWindow& operator=(const ConfDeviceWindow&) = delete;
  ~ConfDeviceWindow() override;

  // ConfDockableWindow.
  QWidget* window() override { return this; }
  int frame_index() const override { return frame_index_; }
  void SetFrameIndex(int frame_index) override { frame_index_ = frame_index; }
  void SetPopup(bool popup) override;

  ConfDeviceTree* tree() const { return tree_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void OnGeometryTimeout() override;

 private:
  ConfDeviceWindow();

  void InitUI();

  int frame_index_ = -1;
  QByteArray saved_geometry_;
  ConfDeviceTree* tree_ = nullptr;
  SEQUENCE_CHECKER(sequence_checker_);
};

// The start-up's maker of the window: registers it in the window registry
// (ConfDataCenter::CreateDeviceWindow), or takes it away
// (conf_device_factory.cc).
void InstallDeviceWindowMaker(bool install = true);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_WINDOW_H_
