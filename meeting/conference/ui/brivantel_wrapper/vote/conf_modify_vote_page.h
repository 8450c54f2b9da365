// The vote editing page: a managing user writes a new vote or changes one
// that has not started (topic, description, options, single or multiple
// choice with its maximum, anonymity), and has the vote session send the
// create, modify, start and delete requests for it. The page's stored vote
// changes only through
// SetVote, which the dialog calls with the server's confirmed record: an
// attempt is written into a copy, so a refused or failed request leaves the
// stored vote as it was and can be sent again. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_MODIFY_VOTE_PAGE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_MODIFY_VOTE_PAGE_H_

#include <cstdint>
#include <string>
#include <vector>

#include <QWidget>

#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/ui/brivantel_wrapper/session/vote_session.h"

class QButtonGroup;
class QLabel;
class QTextEdit;
class QVBoxLayout;

namespace conf {

class ConfVoteOptionWidget;

class ConfModifyVotePage : public QWidget {
  Q_OBJECT

 public:
  // Every client refuses a vote beyond these limits.
  static constexpr int kTopicLimit = VoteSession::kTopicMaxChars;
  static constexpr int kDescriptionLimit = VoteSession::kDescriptionMaxChars;

  // `session` must outlive the page.
  ConfModifyVotePage(VoteSession* session, QWidget* parent);
  // Over the data center's session.
  explicit ConfModifyVotePage(QWidget* parent);
  ~ConfModifyVotePage() override;

  void SetVote(const QConfVote& vote);
  const QConfVote& stored_vote() const { return stored_vote_; }
  // True only when a request was sent.
  bool CreateOrModifyVote();
  bool StartVote();
  bool DeleteVote();
  ConfVoteOptionWidget* AddOption();
  std::vector<std::string> CollectOptions() const;
  void UpdateMaxChoiceRange(int n);
  int OptionCount() const;
  ConfVoteOptionWidget* OptionAt(int index) const;
  // Random, never 0.
  static uint64_t NewVoteId();

 private slots:
  void slot_TopicChanged();
  void slot_TopicDescriptionChanged();
  void slot_AddOption();
  void slot_OptionTextChanged();
  void slot_RemoveOption(int index);
  void slot_VoteOptionButton(int index, bool checked);

 private:
  void InitUI();
  void LimitText(QTextEdit* edit, QLabel* label, int limit);
  // Confirms and sends a start (true) or delete request of the stored vote.
  bool SendStoredVoteStep(bool start);

  VoteSession* const session_;
  QConfVote stored_vote_;
  QVBoxLayout* option_layout_ = nullptr;
  QButtonGroup* type_group_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_MODIFY_VOTE_PAGE_H_
