// ConfMainframeTitleBar: the primary frame's title strip in place of the
// system's caption: the logo ("title_icon"), the room title
// ("title_label") and the minimise, maximise/restore and close buttons; a
// double click toggles maximised. The buttons act through the control
// center's frame signals, which the frame carries out; the maximise
// button follows the window's state. Moving and resizing are the frame's
// FramelessHelper's. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAINFRAME_TITLE_BAR_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAINFRAME_TITLE_BAR_H_

#include <QString>

#include "meeting/conference/ui/brivantel_wrapper/base_widget.h"

class QEvent;

namespace conf {

class ConfMainframeTitleBar : public BaseWidget {
 public:
  static constexpr int kIconSize = 20;

  ConfMainframeTitleBar(int frame_index, QWidget* parent);
  ~ConfMainframeTitleBar() override;

  void SetTitle(const QString& title);
  // Restores a maximised window (and sends the synchronisation state),
  // maximises any other; then the button follows.
  void ToggleMaximized();
  void UpdateMaximizeButton();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void InitUI();
  void OnMinimizeClicked();
  void OnCloseClicked();

  const int frame_index_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAINFRAME_TITLE_BAR_H_
