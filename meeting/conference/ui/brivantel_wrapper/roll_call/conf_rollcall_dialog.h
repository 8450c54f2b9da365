// The host's roll call window: calls the online participants one after
// another (in table order, at random or by a click on a row), shows the
// called one's main camera and name, and marks "In the seat" or "Absent"
// with the local time. With "Voice roll call" checked the called
// participant may speak until the display moves on. The marks stay in
// this process (conf_roll_call_results.h) and are exported as the sign-in
// dialog's result files are (conf_result_export.h); only the ordinary
// speaking and video requests reach the server.
//
// One per process, opened by the control center through the opener that
// InstallRollCallDialogMaker installs; deleted when it closes. UI thread
// only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_ROLL_CALL_CONF_ROLLCALL_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_ROLL_CALL_CONF_ROLLCALL_DIALOG_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/sign_in/conf_result_rows.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "widgets/custom_dialog.h"
#include "widgets/widget_manager.h"

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QTableWidget;

namespace conf {

class VideoContainer;

class ConfRollcallDialog : public CustomDialog,
                           public WidgetManager,
                           public ConfBusinessWrapper::Observer {
 public:
  // Action ids.
  enum { kInTheSeat, kAbsent, kAllStopSpeaking, kVoice, kCleanUp, kExport };
  // Mode ids.
  enum { kSequence, kRandom };

  explicit ConfRollcallDialog(QWidget* parent);
  ~ConfRollcallDialog() override;

  static ConfRollcallDialog* instance();
  // Shows and raises the dialog, making it (without parent) when missing.
  static ConfRollcallDialog* ShowInstance();

  int FindRow(const std::string& account) const;
  int AddRow(const std::string& account);
  void CallAttendee(const std::string& account);
  void ShowAttendee(const std::string& account);
  void StopShowingAttendee();
  void MarkAttendee(bool in_the_seat);
  void CallNext();
  void UpdateRowName(const std::string& account, const std::string& nickname);
  void RefreshStatistics();
  void OnButtonClicked(int id);
  void OnModeButtonClicked(int id);
  void OnHeaderClicked(int section);
  void OnCellClicked(int row, int column);
  void ExportResult();

  QTableWidget* result_list() const { return table_; }
  // The rows the table shows, in its order; the export writes them.
  const std::vector<ResultRow>& result_rows() const { return rows_.rows(); }
  QPushButton* mode_button(int id) const;
  QPushButton* action_button(int id) const;
  QCheckBox* voice_check() const { return voice_; }
  VideoContainer* video_cell() const { return cell_.get(); }
  const std::string& shown_account() const;

  // WidgetManager.
  void CloseWidget() override;

  // ConfBusinessWrapper::Observer.
  void OnAttendeesAdded(const std::vector<QConfAttendee>& attendees) override;
  void OnAttendeesRemoved(const std::vector<std::string>& accounts) override;
  void OnMainVideoDeviceChanged(const std::string& account,
                                uint32_t old_device,
                                uint32_t new_device) override;
  void OnVideoDevicesChanged(const std::string& account,
                             const std::vector<QVideoDeviceState>& old_devices,
                             const std::vector<QVideoDeviceState>& new_devices,
                             uint32_t old_main,
                             uint32_t new_main) override;
  void OnNicknameChanged(const std::string& account,
                         const std::string& old_nickname,
                         const std::string& new_nickname) override;

 protected:
  void SetupContent(QWidget* workspace) override;
  bool AllowEscapeClose() override;

 private:
  void ReloadList();
  void Sort();
  void SetNameLabel(const QString& name);
  void FollowMainVideo(const std::string& account, uint32_t device);

  QButtonGroup* actions_ = nullptr;
  QButtonGroup* modes_ = nullptr;
  QTableWidget* table_ = nullptr;
  QCheckBox* voice_ = nullptr;
  std::unique_ptr<VideoContainer> cell_;
  ResultRowList rows_;
  int sort_column_ = 0;
  Qt::SortOrder sort_order_ = Qt::AscendingOrder;
};

// Registers (or with false removes) the window registry's opener of the
// roll call dialog (conf_roll_call_factory.cc).
void InstallRollCallDialogMaker(bool install = true);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_ROLL_CALL_CONF_ROLLCALL_DIALOG_H_
