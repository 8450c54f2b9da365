// The vote dialog's first page: one row per vote the user may see, with its
// topic and state text, or "No votes yet" while there is none. Another
// attendee's vote that has not started is not listed. The page keeps no votes:
// it fills its rows from the vote session and is told of every change by
// the dialog. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_LIST_PAGE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_LIST_PAGE_H_

#include <cstdint>

#include <QWidget>

#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/ui/brivantel_wrapper/session/vote_session.h"

class QLabel;
class QTableWidget;
class QTableWidgetItem;

namespace conf {

class ConfVoteListPage : public QWidget {
  Q_OBJECT

 public:
  // `session` must outlive the page.
  ConfVoteListPage(VoteSession* session, QWidget* parent);
  // Over the data center's session.
  explicit ConfVoteListPage(QWidget* parent);
  ~ConfVoteListPage() override;

  void Reload();
  // Appends a row unless the vote is filtered out; does not sort.
  void AddVoteRow(const QConfVote& vote);
  void UpdateVoteRow(const QConfVote& vote);
  void SetVoteRowState(uint64_t vote_id, uint32_t state);
  void RemoveVoteRow(uint64_t vote_id);
  QTableWidgetItem* FindVoteItem(uint64_t vote_id) const;
  void SortRows();

  QTableWidget* table() const { return table_; }
  // "No votes yet", shown while the list is empty.
  QLabel* empty_label() const { return empty_label_; }

 signals:
  void sig_SelectVote(uint64_t vote_id);

 private slots:
  void slot_CellClicked(int row, int column);

 private:
  void InitUI();
  // A refused vote (conf_vote_limits.h) says so in place of its state.
  QString RowStateText(uint64_t vote_id, uint32_t state) const;
  // The table while it has rows, else the empty list's text.
  void ShowEmptyText();

  VoteSession* const session_;
  QTableWidget* table_ = nullptr;
  QLabel* empty_label_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_LIST_PAGE_H_
