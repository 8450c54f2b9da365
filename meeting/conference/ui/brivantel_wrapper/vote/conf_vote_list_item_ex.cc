/*
 * Compares two cells by the sort keys in their rows' topic cells, whichever column the cells are
 * in.
 */
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_list_item_ex.h"

#include <cstdint>

#include <QTableWidget>

#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_common.h"

namespace conf {
namespace {

uint64_t SortKeyOfRow(const QTableWidgetItem& item) {
  const QTableWidgetItem* topic = &item;
  if (QTableWidget* table = item.tableWidget()) {
    if (QTableWidgetItem* cell = table->item(item.row(), kVoteListTopicColumn))
      topic = cell;
  }
  return topic->data(Qt::UserRole + 1).toULongLong();
}

}  // namespace

bool ConfVoteListItemEx::operator<(const QTableWidgetItem& other) const {
  const uint64_t mine = SortKeyOfRow(*this);
  const uint64_t theirs = SortKeyOfRow(other);
  // The comparison is reversed for the descending sort: with keys 5 and 9, the 9 counts as less,
  // so 5 comes first.
  if (mine != theirs)
    return mine > theirs;
  return QTableWidgetItem::operator<(other);
}

}  // namespace conf
