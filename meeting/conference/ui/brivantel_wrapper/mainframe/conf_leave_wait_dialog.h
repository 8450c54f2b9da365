// The notice that the conference is about to be left: it shows why, counts
// ten seconds down on its bar and then leaves the conference; "Immediately
// leave", Escape and the close button leave at once. Shown modally by the
// primary frame, one at a time. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_LEAVE_WAIT_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_LEAVE_WAIT_DIALOG_H_

#include <QString>

#include "widgets/custom_dialog.h"

class QProgressBar;
class QTimer;

namespace conf {

class ConfLeaveWaitDialog : public CustomDialog {
 public:
  static constexpr int kCountdownStart = 10;
  static constexpr int kTickMs = 1000;

  explicit ConfLeaveWaitDialog(QWidget* parent);
  ~ConfLeaveWaitDialog() override;

  void SetMessage(const QString& text);
  // Starts the count-down's tick (once; a running tick goes on).
  void Start();
  // Leaves the conference and accepts the dialog; only the first call
  // leaves.
  void LeaveNow();

  // Tests count on a shorter tick; 0 restores the second.
  static void SetTickIntervalForTesting(int ms);

 protected:
  void SetupContent(QWidget* workspace) override;
  bool AllowEscapeClose() override;

 private:
  void OnTick();

  QProgressBar* bar_ = nullptr;
  QTimer* timer_ = nullptr;
  int countdown_ = kCountdownStart;
  bool left_ = false;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_LEAVE_WAIT_DIALOG_H_
