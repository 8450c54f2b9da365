// ConfVideoToolWindow: the translucent strip of buttons shown along the top
// edge of a video cell after a click on it. It reports its buttons with the
// identity of the video it was made for and never talks to the engine; the
// video area acts on what it reports. It closes itself when its timer ends
// (the opener starts it) or after its close or more button.
//
// A strip is keyed by (cell id, kind, account, device); every existing
// strip is in one process-wide list, from its construction to its
// destruction, so a second click on the same cell finds the first strip.
// Ordinary cells' strips (kind 0) also carry the "more" button, which
// opens the video's "More video setting" dialog; round-tour slots carry
// the close button only.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_CONF_VIDEO_TOOL_WINDOW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_CONF_VIDEO_TOOL_WINDOW_H_

#include <cstdint>
#include <string>

#include <QWidget>

#include "core/vv/video/device_identity.h"
#include "widgets/widget_manager.h"

class QButtonGroup;
class QTimer;

namespace conf {

class ConfVideoToolWindow : public QWidget, public WidgetManager {
  Q_OBJECT

 public:
  enum ButtonId { kCloseButton = 0, kMoreButton = 2 };

  // The strip of that key; with `create` a missing one is made (no Qt
  // parent, not shown), else null.
  static ConfVideoToolWindow* FindOrCreate(int win_id,
                                           int kind,
                                           const std::string& account,
                                           uint32_t device,
                                           bool create);
  // How many strips exist.
  static int Count();

  ConfVideoToolWindow(int win_id,
                      int kind,
                      const std::string& account,
                      uint32_t device);
  ~ConfVideoToolWindow() override;

  int win_id() const { return win_id_; }
  int kind() const { return kind_; }
  const std::string& account() const { return account_; }
  uint32_t device() const { return device_; }
  QTimer* close_timer() const { return close_timer_; }

  // WidgetManager.
  void CloseWidget() override;

 signals:
  void sig_CloseVideo(int win_id,
                      std::string account,
                      vv::DeviceIdentity dev_id);
  void sig_PopupVideo(int win_id,
                      std::string account,
                      vv::DeviceIdentity dev_id);
  void sig_More(int win_id, std::string account, vv::DeviceIdentity dev_id);

 private:
  void InitUI();
  void slot_ToolButton(int index);
  void slot_OnTimer();

  const int win_id_;
  const int kind_;
  const std::string account_;
  const uint32_t device_;
  QButtonGroup* buttons_ = nullptr;
  QTimer* close_timer_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_CONF_VIDEO_TOOL_WINDOW_H_
