// The voting page of the vote dialog: one started vote with its title,
// state, description, type, totals and options; a participant ticks
// options within the maximum and submits them; the creator stops,
// publishes, deletes and exports it. Counts and bars show once results may
// be seen (the creator after the stop, everyone after publication). The
// page keeps no copy of the vote: every operation asks the vote session
// again by the vote's id, and the session decides and sends. UI thread
// only.
//
// The options are rows of one table drawn by ConfVoteOptionDelegate: no
// widget is made per option. Showing the vote that is already shown again
// (a state change, new ballots) rewrites only the items whose content
// changed, so only those rows are updated.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_PAGE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_PAGE_H_

#include <cstdint>
#include <optional>
#include <vector>

#include <QString>
#include <QWidget>

#include "meeting/conference/ui/brivantel_wrapper/session/vote_session.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_tally.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_workbook.h"

class QTableWidget;

namespace conf {

class ConfVoteOptionDelegate;

class ConfVotePage : public QWidget {
  Q_OBJECT

 public:
  // `session` must outlive the page.
  ConfVotePage(VoteSession* session, QWidget* parent);
  // Over the data center's session.
  explicit ConfVotePage(QWidget* parent);
  ~ConfVotePage() override;

  void ShowVote(uint64_t vote_id);
  uint64_t shown_vote_id() const { return vote_id_; }
  bool can_vote() const { return can_vote_; }
  // Creator only; true when the request was sent.
  bool StopVoting();
  bool PublishResult();
  bool DeleteVote();
  void ExportResult();
  // The workbook of the shown vote's result as the page shows it; null
  // when the vote is not stored or its results may not be exported.
  std::optional<ConfVoteWorkbook> ResultWorkbook();
  // False when the vote is not stored, results may not be exported, or the
  // workbook cannot be written.
  bool WriteResultWorkbook(const QString& path);
  std::vector<int32_t> SelectedOptionIds() const;
  bool IsOverMaxChoice() const;

  QTableWidget* option_table() const { return option_table_; }
  ConfVoteOptionDelegate* option_delegate() const { return delegate_; }

 signals:
  void sig_ShowOptionDetail(uint64_t vote_id, uint32_t option_index);

 private slots:
  void slot_OptionGroupButton(int id);
  void slot_CellClicked(int row, int column);
  void slot_Submit();

 private:
  void InitUI();
  // Stop, publish or delete.
  bool SendCreatorStep(VoteSession::Step step);
  // Rewrites the option rows' items from the record; makes the rows anew
  // unless they hold the same options already.
  void FillOptions(const ConfVote& record, const ConfVoteTally& tally);
  bool IsChecked(int row) const;
  void SetChecked(int row, bool checked);
  bool eventFilter(QObject* watched, QEvent* event) override;

  VoteSession* const session_;
  uint64_t vote_id_ = 0;
  bool can_vote_ = false;
  // The type of the shown vote is 1: options are ticked, not chosen.
  bool multiple_ = false;
  QTableWidget* option_table_ = nullptr;
  ConfVoteOptionDelegate* delegate_ = nullptr;
  int bar_width_ = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_PAGE_H_
