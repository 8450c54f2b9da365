// The host's sign-in window: starts and stops the room's sign-in, lists
// every online participant with whether and when each signed in, shows the
// counts and the rate, and exports the table (conf_result_export.h). The
// host who starts a sign-in signs in at once; the others sign in from the
// main window's prompt. A records answer replaces the records: rows of
// accounts it leaves out lose their state and time, so the table, the
// counts and the export agree.
//
// One per process, opened by the control center through the opener that
// InstallSignInDialogMaker installs; deleted when it closes. UI thread
// only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SIGN_IN_CONF_SIGNIN_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SIGN_IN_CONF_SIGNIN_DIALOG_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/sign_in/conf_result_rows.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "widgets/custom_dialog.h"
#include "widgets/widget_manager.h"

class QButtonGroup;
class QPushButton;
class QTableWidget;

namespace conf {

class ConfSigninDialog : public CustomDialog,
                         public WidgetManager,
                         public ConfBusinessWrapper::Observer {
 public:
  explicit ConfSigninDialog(QWidget* parent);
  ~ConfSigninDialog() override;

  static ConfSigninDialog* instance();
  // Shows and raises the dialog, making it (without parent) when missing.
  static ConfSigninDialog* ShowInstance();

  void ReloadList();
  int FindRow(const std::string& account) const;
  int AddRow(const std::string& account);
  void SetSignedIn(const QSigninInfo& record);
  void UpdateRowName(const std::string& account, const std::string& nickname);
  void RefreshStatistics();
  void OnButtonClicked(int id);
  void OnHeaderClicked(int section);
  void ExportResult();

  QTableWidget* result_list() const { return table_; }
  // The rows the table shows, in its order; the export writes them.
  const std::vector<ResultRow>& result_rows() const { return rows_.rows(); }
  QPushButton* start_button() const { return start_button_; }
  size_t record_count() const { return records_.size(); }

  // WidgetManager.
  void CloseWidget() override;

  // ConfBusinessWrapper::Observer.
  void OnAttendeesAdded(const std::vector<QConfAttendee>& attendees) override;
  void OnAttendeesRemoved(const std::vector<std::string>& accounts) override;
  void OnNicknameChanged(const std::string& account,
                         const std::string& old_nickname,
                         const std::string& new_nickname) override;
  void OnSigninStartStopResult(int32_t result,
                               bool start,
                               const base::Time& time) override;
  void OnSigninStateChanged(const std::string& account,
                            bool start,
                            const base::Time& time) override;
  void OnSigninResult(int32_t result) override;
  void OnAttendeeSignedIn(const std::string& account,
                          const base::Time& time) override;
  void OnGetSigninRecord(int32_t result,
                         const std::string& launcher,
                         const std::vector<QSigninInfo>& records) override;

 protected:
  void SetupContent(QWidget* workspace) override;
  bool AllowEscapeClose() override;

 private:
  enum class SignInState { kNotStarted, kSigningIn, kEnded };

  void Sort();
  // None without a run state.
  static std::optional<SignInState> RoomSignInState();
  QSigninInfo OwnRecord(const std::string& account, int64_t time) const;

  QButtonGroup* buttons_ = nullptr;
  QTableWidget* table_ = nullptr;
  QPushButton* start_button_ = nullptr;
  int sort_column_ = 0;
  Qt::SortOrder sort_order_ = Qt::AscendingOrder;
  std::map<std::string, QSigninInfo> records_;
  ResultRowList rows_;
};

// Registers (or with false removes) the window registry's opener of the
// sign-in dialog (conf_sign_in_factory.cc).
void InstallSignInDialogMaker(bool install = true);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SIGN_IN_CONF_SIGNIN_DIALOG_H_
