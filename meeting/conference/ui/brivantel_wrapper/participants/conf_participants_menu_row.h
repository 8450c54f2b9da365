// One entry of the participant settings menu: its label and its control
// (a check box or a push button) on one band. A click anywhere on the band
// clicks the control, as in the menus of desktop programs, and the band
// shows the mouse over it (the style sheets' "menu_row:hover"). A disabled
// control leaves the band inert. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_MENU_ROW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_MENU_ROW_H_

#include <QWidget>

class QAbstractButton;
class QLabel;
class QMouseEvent;
class QPaintEvent;

namespace conf {

class ConfParticipantsMenuRow : public QWidget {
 public:
  // Takes `control` as a child.
  ConfParticipantsMenuRow(const QString& label,
                          QAbstractButton* control,
                          QWidget* parent);
  ConfParticipantsMenuRow(const ConfParticipantsMenuRow&) = delete;
  ConfParticipantsMenuRow& operator=(const ConfParticipantsMenuRow&) = delete;
  ~ConfParticipantsMenuRow() override;

  QLabel* label() const { return label_; }
  QAbstractButton* control() const { return control_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* const label_;
  QAbstractButton* const control_;
  bool pressed_ = false;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_MENU_ROW_H_
