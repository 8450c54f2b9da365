// "Select account": the host moves accounts between the attendees in the
// room (the online table, sorted by name) and the speaker seats (the seat
// table, numbered, in the order they were moved over); OK hands the seat
// list to the seat list through sig_SetSpeakSeatsAccountList. One per
// process (GetInstance); filled once from the seat list and the
// participant tree, then kept current by the room's arrivals, departures
// and renamings. Deletes itself when closed. A business observer for its
// lifetime. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_SPEAK_SEATS_SELECT_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_SPEAK_SEATS_SELECT_DIALOG_H_

#include <map>
#include <string>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "widgets/custom_dialog.h"
#include "widgets/widget_manager.h"

class QButtonGroup;
class QTableWidget;
class QTableWidgetItem;

namespace conf {

class ConfSpeakSeatsSelectDialog : public CustomDialog,
                                   public WidgetManager,
                                   public ConfBusinessWrapper::Observer {
 public:
  enum MoveId {
    kAddAll = 0,
    kAddSelected = 1,
    kRemoveSelected = 2,
    kRemoveAll = 3,
  };
  static constexpr int kAccountRole = Qt::UserRole;

  // The dialog; made (without parent) when there is none and `create`.
  static ConfSpeakSeatsSelectDialog* GetInstance(bool create);

  ConfSpeakSeatsSelectDialog(const ConfSpeakSeatsSelectDialog&) = delete;
  ConfSpeakSeatsSelectDialog& operator=(const ConfSpeakSeatsSelectDialog&) =
      delete;
  ~ConfSpeakSeatsSelectDialog() override;

  // WidgetManager.
  void CloseWidget() override;

  void OnMoveButtonClicked(int id);
  void OnOnlineItemDoubleClicked(QTableWidgetItem* item);
  void OnSeatItemDoubleClicked(QTableWidgetItem* item);
  void OnOkClicked();
  void OnSelfNicknameUpdated(const std::string& new_name);

  // ConfBusinessWrapper::Observer.
  void OnAttendeesAdded(const std::vector<QConfAttendee>& attendees) override;
  void OnAttendeesUpdated(
      const std::vector<QConfAttendee>& old_records,
      const std::vector<QConfAttendee>& new_records) override;
  void OnAttendeesRemoved(const std::vector<std::string>& accounts) override;
  void OnNicknameChanged(const std::string& account,
                         const std::string& old_nickname,
                         const std::string& new_nickname) override;

  QTableWidget* online_table() const { return online_; }
  QTableWidget* seat_table() const { return seats_; }
  // The accounts of a table, top row first.
  static std::vector<std::string> AccountsOf(const QTableWidget* table);

 protected:
  void SetupContent(QWidget* workspace) override;

 private:
  ConfSpeakSeatsSelectDialog();

  void InitData();
  void AddOnlineRow(const std::string& account, const QString& name);
  void AddSeatRow(const std::string& account, const QString& name);
  void MoveToSeats(const std::string& account);
  void MoveToOnline(const std::string& account);
  QTableWidgetItem* FindOnlineItem(const std::string& account) const;
  QTableWidgetItem* FindSeatItem(const std::string& account) const;
  void RenameAccount(const std::string& account, const QString& name);
  void LoadRecords(const std::vector<QConfAttendee>& records);
  void SortOnline();
  QString DisplayName(const std::string& account) const;

  QButtonGroup* move_group_ = nullptr;
  QTableWidget* online_ = nullptr;
  QTableWidget* seats_ = nullptr;
  // true: seated; false: listed online.
  std::map<std::string, bool> accounts_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_SPEAK_SEATS_SELECT_DIALOG_H_
