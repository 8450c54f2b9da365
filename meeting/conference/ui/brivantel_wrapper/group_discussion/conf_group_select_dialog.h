// The choice of a target group for one account: the groups with their
// member counts; a click on a row emits the account and that row's group
// id once and closes the pop-up. Frameless, without a title, closed when
// it loses activation. Group names are shown as plain text. UI thread
// only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_SELECT_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_SELECT_DIALOG_H_

#include <cstdint>
#include <string>

#include <QObject>
#include <QString>

#include "widgets/custom_dialog.h"
#include "widgets/widget_manager.h"

class QTableWidget;
class QTableWidgetItem;

namespace conf {

class ConfGroupSelectDialog : public CustomDialog, public WidgetManager {
  Q_OBJECT

 public:
  // The row's group id, on its first cell.
  static constexpr int kGroupIdRole = Qt::UserRole + 1;

  ConfGroupSelectDialog(const QString& account, QWidget* parent);
  ConfGroupSelectDialog(const ConfGroupSelectDialog&) = delete;
  ConfGroupSelectDialog& operator=(const ConfGroupSelectDialog&) = delete;
  ~ConfGroupSelectDialog() override;

  QTableWidget* group_list() const { return table_; }
  void AddGroupItem(uint32_t group_id, const QString& name, int count);

  // WidgetManager.
  void CloseWidget() override;

 signals:
  void sig_MoveAccountToGroup(std::string account, uint32_t group_id);

 public slots:
  void slot_TableItemClicked(QTableWidgetItem* item);

 protected:
  void SetupContent(QWidget* workspace) override;

 private:
  const QString account_;
  QTableWidget* table_ = nullptr;
  bool chosen_ = false;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_SELECT_DIALOG_H_
