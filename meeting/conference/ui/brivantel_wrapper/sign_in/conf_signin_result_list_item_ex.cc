#include "meeting/conference/ui/brivantel_wrapper/sign_in/conf_signin_result_list_item_ex.h"

#include <QTableWidget>

namespace conf {
namespace {

bool RowHasResult(const QTableWidgetItem& item) {
  const QTableWidgetItem* first = &item;
  if (QTableWidget* table = item.tableWidget()) {
    if (QTableWidgetItem* cell = table->item(item.row(), 0))
      first = cell;
  }
  return first->data(Qt::UserRole + 1).toBool();
}

}  // namespace

bool ConfSigninResultListItemEx::operator<(
    const QTableWidgetItem& other) const {
  const bool mine = RowHasResult(*this);
  const bool theirs = RowHasResult(other);
  if (mine != theirs)
    return !mine;
  return QTableWidgetItem::operator<(other);
}

}  // namespace conf
