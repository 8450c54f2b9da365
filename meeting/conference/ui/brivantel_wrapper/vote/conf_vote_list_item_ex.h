// The topic cell of a vote list row. Rows order by the sort key the server
// gives (user role + 1 of a row's topic cell), the smallest key first once
// the table is sorted descending; equal keys fall back to the topic text.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_LIST_ITEM_EX_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_LIST_ITEM_EX_H_

#include <QTableWidgetItem>

namespace conf {

class ConfVoteListItemEx : public QTableWidgetItem {
 public:
  using QTableWidgetItem::QTableWidgetItem;

  bool operator<(const QTableWidgetItem& other) const override;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_LIST_ITEM_EX_H_
