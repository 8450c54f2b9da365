#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participant_check_rows.h"

#include <QString>
#include <QTableWidget>

#include <list>
#include <optional>
#include <string>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {

void AppendParticipantCheckRows(QTableWidget* table) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (!table || !center)
    return;
  std::list<std::string> accounts;
  if (ConfControlCenter* control = center->control_center())
    emit control->sig_LoadOnlineAccountList(accounts, false);
  int row = table->rowCount();
  for (const std::string& account : accounts) {
    QString name;
    if (std::optional<QConfAttendee> attendee = center->FindAttendee(account))
      name = center->GetAttendeeDisplayName(*attendee);
    table->setRowCount(row + 1);
    auto* item = new QTableWidgetItem(name);
    item->setData(Qt::CheckStateRole, Qt::Unchecked);
    item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    item->setData(
        Qt::UserRole,
        QString::fromUtf8(account.data(), static_cast<int>(account.size())));
    table->setItem(row, 0, item);
    ++row;
  }
}

void ToggleParticipantCheckRow(QTableWidgetItem* item) {
  if (!item)
    return;
  if (item->checkState() == Qt::Unchecked)
    item->setCheckState(Qt::Checked);
  else if (item->checkState() == Qt::Checked)
    item->setCheckState(Qt::Unchecked);
}

}  // namespace conf
