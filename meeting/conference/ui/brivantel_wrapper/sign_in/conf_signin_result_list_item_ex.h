// A cell of the sign-in and roll-call result tables. Rows without a result
// (Qt::UserRole + 1 of the row's first cell false) order before rows with
// one; within a group the cells' own texts decide.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SIGN_IN_CONF_SIGNIN_RESULT_LIST_ITEM_EX_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SIGN_IN_CONF_SIGNIN_RESULT_LIST_ITEM_EX_H_

#include <QTableWidgetItem>

namespace conf {

class ConfSigninResultListItemEx : public QTableWidgetItem {
 public:
  using QTableWidgetItem::QTableWidgetItem;

  bool operator<(const QTableWidgetItem& other) const override;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SIGN_IN_CONF_SIGNIN_RESULT_LIST_ITEM_EX_H_
