// ConfScreenShareViewWidget: the "Screen share" window in which another
// participant's shared desktop is watched: one view container, and a map
// from each viewed sharer to the window container showing it. A sharer for
// whom no window container is free is refused with a prompt. One per
// process (GetInstance).
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_VIEW_WIDGET_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_VIEW_WIDGET_H_

#include <QWidget>

#include <map>
#include <string>

namespace conf {

class ConfScreenShareViewContainer;
class ConfScreenShareViewWindowContainer;

class ConfScreenShareViewWidget : public QWidget {
 public:
  // The window, made (without parent) when `create` is set and there is
  // none; null otherwise.
  static ConfScreenShareViewWidget* GetInstance(bool create);

  ConfScreenShareViewWidget(const ConfScreenShareViewWidget&) = delete;
  ConfScreenShareViewWidget& operator=(const ConfScreenShareViewWidget&) =
      delete;
  ~ConfScreenShareViewWidget() override;

  // Starts (`view`) or ends watching the sharer; a started view shows the
  // window.
  void UpdateSharer(const std::string& account, bool view);

  ConfScreenShareViewContainer* container() const { return container_; }
  const std::map<std::string, ConfScreenShareViewWindowContainer*>& sharers()
      const {
    return sharers_;
  }

 private:
  ConfScreenShareViewWidget();

  ConfScreenShareViewContainer* container_ = nullptr;
  std::map<std::string, ConfScreenShareViewWindowContainer*> sharers_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_VIEW_WIDGET_H_
