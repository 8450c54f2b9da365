// ConfScreenShareViewWidget: the "Screen share (name)" window in which
// another participant's shared screen is watched: one view container, and
// a map from each viewed sharer to the window container showing it. A
// sharer for whom no window container is free is refused with a prompt.
// Closing it by the window system while a share is shown only hides it and
// brings the main window back; the share's end closes and deletes it. One
// per process (GetInstance).
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_VIEW_WIDGET_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_VIEW_WIDGET_H_

#include <map>
#include <string>

#include "meeting/conference/ui/brivantel_wrapper/base_widget.h"
#include "widgets/widget_manager.h"

namespace conf {

class ConfScreenShareViewContainer;
class ConfScreenShareViewWindowContainer;

class ConfScreenShareViewWidget : public BaseWidget, public WidgetManager {
 public:
  // The window, made (without parent) when `create` is set and there is
  // none; null otherwise.
  static ConfScreenShareViewWidget* GetInstance(bool create);

  ConfScreenShareViewWidget(const ConfScreenShareViewWidget&) = delete;
  ConfScreenShareViewWidget& operator=(const ConfScreenShareViewWidget&) =
      delete;
  ~ConfScreenShareViewWidget() override;

  // Starts (`view`) watching the sharer, full screen at once when the
  // settings view others' shares automatically; or ends it, which closes
  // and deletes the window.
  void UpdateSharer(const std::string& account, bool view);
  // The first viewed sharer by account, or empty.
  std::string GetFirstSharer() const;
  // Full screen on or off; nothing when already so.
  void SetFullScreen(bool on);

  ConfScreenShareViewContainer* container() const { return container_; }
  const std::map<std::string, ConfScreenShareViewWindowContainer*>& sharers()
      const {
    return sharers_;
  }

  // WidgetManager.
  void CloseWidget() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  ConfScreenShareViewWidget();
  void InitUI();
  // False (with the prompt) when no window container is free.
  bool AddSharer(const std::string& account);
  void RemoveSharer(const std::string& account);

  bool closing_ = false;
  ConfScreenShareViewContainer* container_ = nullptr;
  std::map<std::string, ConfScreenShareViewWindowContainer*> sharers_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_VIEW_WIDGET_H_
