// A cell of the roll call table. Rows order by their first cell's flags
// whatever column is sorted: rows not called (Qt::UserRole + 1 false)
// first, then "Absent" rows (Qt::UserRole + 2 false), then "In the seat"
// rows; within a group the cells' own texts decide.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_ROLL_CALL_CONF_ROLL_CALL_RESULT_LIST_ITEM_EX_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_ROLL_CALL_CONF_ROLL_CALL_RESULT_LIST_ITEM_EX_H_

#include <QTableWidgetItem>

namespace conf {

class ConfRollCallResultListItemEx : public QTableWidgetItem {
 public:
  using QTableWidgetItem::QTableWidgetItem;

  bool operator<(const QTableWidgetItem& other) const override;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_ROLL_CALL_CONF_ROLL_CALL_RESULT_LIST_ITEM_EX_H_
