// WBViewsUpDownToolbar: the column of four round buttons the workspace
// slides in near the top-right corner of the main drawing window: the
// slide show and the marker pen (toggles), the previous and the next page.
// A press on a button emits updownTypeChanged with the page command of the
// tool-bar target (wb_tool_bar_interface.h): the slide-show toggle sends
// kPageCommandStartShow when it turns on and kPageCommandStopShow when it
// turns off, the marker toggle kPageCommandMarkerOn and
// kPageCommandMarkerOff, the others kPageCommandPrevious and
// kPageCommandNext. The workspace sets the toggles from the document's and
// the tools' state without a request. The buttons' pictures come from the
// whiteboard's picture bundle; the toggles show their state. UI thread
// only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_UPDOWN_TOOLBAR_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_UPDOWN_TOOLBAR_H_

#include <QRect>
#include <QWidget>

namespace wb {

class WBViewsUpDownToolbar : public QWidget {
  Q_OBJECT

 public:
  // The bar's size as the workspace lays it out.
  static constexpr int kWidth = 38;
  static constexpr int kHeight = 192;

  explicit WBViewsUpDownToolbar(QWidget* parent);
  WBViewsUpDownToolbar(const WBViewsUpDownToolbar&) = delete;
  WBViewsUpDownToolbar& operator=(const WBViewsUpDownToolbar&) = delete;
  ~WBViewsUpDownToolbar() override;

  // The slide show's toggle.
  void SetFirstToggle(bool on);
  bool first_toggle() const { return first_toggle_; }
  // The marker pen's toggle.
  void SetSecondToggle(bool on);
  bool second_toggle() const { return second_toggle_; }

 signals:
  // A page command of the tool-bar target.
  void updownTypeChanged(int command);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The four buttons, tested for presses in this order.
  QRect ButtonRect(int index) const;
  // The button's disc, a pixel inside its rectangle on every side.
  QRect DiscRect(int index) const;

  bool first_toggle_ = false;
  bool second_toggle_ = false;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_UPDOWN_TOOLBAR_H_
