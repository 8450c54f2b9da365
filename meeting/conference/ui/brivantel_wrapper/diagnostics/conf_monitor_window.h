// The monitoring information of one participant: room and client facts
// and, per media (audio, video and, when the room has them, whiteboard and
// screen share), the data servers, the channel state, the local senders
// and the streams received. The own client's information is read from the
// engine every second; another participant's is asked of its client
// through the business server every two seconds and shown when the answer
// comes. One window per account, in the program's own dialog frame; it
// deletes itself when closed.
//
// UI thread only; the answers arrive there through the business wrapper.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DIAGNOSTICS_CONF_MONITOR_WINDOW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DIAGNOSTICS_CONF_MONITOR_WINDOW_H_

#include <string>

#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "widgets/custom_dialog.h"
#include "widgets/widget_manager.h"

class QGridLayout;
class QLineEdit;
class QTableWidget;
class QTimer;

namespace conf {

class ConfMonitorWindow : public CustomDialog,
                          public WidgetManager,
                          public ConfBusinessWrapper::Observer {
 public:
  static constexpr int kOwnRefreshMilliseconds = 1000;
  static constexpr int kRemoteRefreshMilliseconds = 2000;

  // The fields of the whiteboard and the screen share groups, null while
  // the group is not shown.
  struct ServerFields {
    QLineEdit* servers = nullptr;
    QLineEdit* current = nullptr;
    QLineEdit* channel_state = nullptr;
    QLineEdit* channel_type = nullptr;
  };

  // The window of `account`, made hidden and without a parent when there
  // is none.
  static ConfMonitorWindow* GetInstance(const std::string& account);
  // The window of `account` while one exists, else null.
  static ConfMonitorWindow* Find(const std::string& account);

  ~ConfMonitorWindow() override;

  // Shows the window normally when minimised, else shows it; activates it.
  void ShowWindow();

  // WidgetManager: stops the refresh and closes.
  void CloseWidget() override;

  // Writes every field of `report`; nothing while the participant has no
  // attendee record.
  void ShowMonitorInfo(const QConfRemoteMonitor& report);
  // The same with the participant's record given.
  void ShowMonitorReport(const QConfRemoteMonitor& report,
                         const QConfAttendee& attendee);

  // One refresh step: the own report at once, or a request for another
  // participant's.
  void slot_Timeout();

  const std::string& account() const { return account_; }

  // ConfBusinessWrapper::Observer.
  void OnNicknameChanged(const std::string& account,
                         const std::string& old_nickname,
                         const std::string& new_nickname) override;
  void OnRemoteMonitorReport(const std::string& account,
                             const QConfRemoteMonitor& report) override;

 protected:
  // CustomDialog: the groups of fields and tables.
  void SetupContent(QWidget* workspace) override;

 private:
  explicit ConfMonitorWindow(const std::string& account);
  // Sizes `table` to `rows` rows of `columns` centred cells, reusing the
  // cells it has.
  static void SetRowCount(QTableWidget* table, int rows, int columns);

  std::string account_;
  QTimer* refresh_timer_ = nullptr;
  bool has_whiteboard_ = false;
  bool has_screen_share_ = false;

  QLineEdit* room_id_ = nullptr;
  QLineEdit* client_type_ = nullptr;
  QLineEdit* client_os_ = nullptr;
  QLineEdit* client_version_ = nullptr;
  QLineEdit* client_netgate_ = nullptr;

  QLineEdit* audio_servers_ = nullptr;
  QLineEdit* audio_current_ = nullptr;
  QLineEdit* audio_channel_state_ = nullptr;
  QLineEdit* audio_channel_type_ = nullptr;
  QLineEdit* audio_device_ = nullptr;
  QLineEdit* audio_speaking_ = nullptr;
  QLineEdit* audio_encoding_ = nullptr;
  QLineEdit* audio_delay_ = nullptr;
  QLineEdit* audio_send_ = nullptr;
  QTableWidget* receive_audio_ = nullptr;

  QLineEdit* video_servers_ = nullptr;
  QLineEdit* video_current_ = nullptr;
  QTableWidget* video_channels_ = nullptr;
  QTableWidget* send_video_ = nullptr;
  QTableWidget* receive_video_ = nullptr;

  ServerFields whiteboard_;
  ServerFields share_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DIAGNOSTICS_CONF_MONITOR_WINDOW_H_
