// The pick list of one discussion group's members: candidate accounts with
// a check box each and a search over their names. Every change of a box
// is reported at once (sig_UpdateAccountToGroup) and the list page adds or
// removes the member's row. While it exists it follows the room: new
// attendees who are in no other group join the list, and departed ones
// whose box is clear leave it. A frameless pop-up without a title that
// closes when it loses activation. Names are shown as plain text.
// A business observer from construction to destruction. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_ACCOUNT_SELECT_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_ACCOUNT_SELECT_DIALOG_H_

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "widgets/custom_dialog.h"
#include "widgets/widget_manager.h"

class QLineEdit;
class QTableWidget;
class QTableWidgetItem;

namespace conf {

class ConfGroupAccountSelectDialog : public CustomDialog,
                                     public WidgetManager,
                                     public ConfBusinessWrapper::Observer {
  Q_OBJECT

 public:
  ConfGroupAccountSelectDialog(uint32_t group_id, QWidget* parent);
  ConfGroupAccountSelectDialog(const ConfGroupAccountSelectDialog&) = delete;
  ConfGroupAccountSelectDialog& operator=(const ConfGroupAccountSelectDialog&) =
      delete;
  ~ConfGroupAccountSelectDialog() override;

  uint32_t group_id() const { return group_id_; }
  QLineEdit* search_edit() const { return search_edit_; }
  QTableWidget* account_list() const { return table_; }
  const std::list<QConfGroupAttendeeInfo>& candidates() const {
    return candidates_;
  }

  // Appends the candidates in order, then shows them all.
  void AddAccounts(const std::vector<QConfGroupAttendeeInfo>& accounts);
  // Shows the candidates whose name holds `keyword` (UTF-8 bytes,
  // case-sensitive); all of them for an empty one.
  void FilterAccounts(const QString& keyword);

  // WidgetManager.
  void CloseWidget() override;

  // ConfBusinessWrapper::Observer.
  void OnAttendeesAdded(const std::vector<QConfAttendee>& attendees) override;
  void OnAttendeesRemoved(const std::vector<std::string>& accounts) override;

 signals:
  void sig_UpdateAccountToGroup(QString account,
                                QString name,
                                uint32_t group_id,
                                bool is_add);

 public slots:
  void slot_SearchTextChanged(const QString& text);
  void slot_TableItemClicked(int row, int column);
  void slot_TableItemChanged(int row, int column);

 protected:
  void SetupContent(QWidget* workspace) override;

 private:
  // Sets the row of the account, or appends one; true when appended.
  bool AddAccountItem(const QString& account,
                      const QString& name,
                      bool checked);
  int FindAccountRow(const QString& account) const;
  void SetAccountChecked(const QString& account, bool checked);
  void RemoveCandidate(const QString& account);

  const uint32_t group_id_;
  std::list<QConfGroupAttendeeInfo> candidates_;
  bool updating_ = false;
  QLineEdit* search_edit_ = nullptr;
  QTableWidget* table_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_ACCOUNT_SELECT_DIALOG_H_
