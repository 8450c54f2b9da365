/*
 * Compares two cells by their rows' flags before their own texts, reading both flags from column
 * 0.
 */
#include "meeting/conference/ui/brivantel_wrapper/roll_call/conf_roll_call_result_list_item_ex.h"

#include <QTableWidget>

namespace conf {
namespace {

// An item outside a table, or in a row without a first cell, stands for itself.
const QTableWidgetItem& FirstCell(const QTableWidgetItem& item) {
  if (QTableWidget* table = item.tableWidget()) {
    if (QTableWidgetItem* cell = table->item(item.row(), 0))
      return *cell;
  }
  return item;
}

}  // namespace

bool ConfRollCallResultListItemEx::operator<(
    const QTableWidgetItem& other) const {
  const QTableWidgetItem& mine = FirstCell(*this);
  const QTableWidgetItem& theirs = FirstCell(other);
  const bool mine_called = mine.data(Qt::UserRole + 1).toBool();
  const bool theirs_called = theirs.data(Qt::UserRole + 1).toBool();
  // False sorts before true, so uncalled rows lead in ascending order.
  if (mine_called != theirs_called)
    return !mine_called;
  const bool mine_seated = mine.data(Qt::UserRole + 2).toBool();
  const bool theirs_seated = theirs.data(Qt::UserRole + 2).toBool();
  if (mine_seated != theirs_seated)
    return !mine_seated;
  return QTableWidgetItem::operator<(other);
}

}  // namespace conf
