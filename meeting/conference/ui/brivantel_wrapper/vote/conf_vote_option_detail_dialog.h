// The pop-up that lists who voted for one option of a vote and when, beside
// the vote dialog. A snapshot: filled once when built. Behaves as a menu
// (closes on a click outside it, deleted on close). UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_OPTION_DETAIL_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_OPTION_DETAIL_DIALOG_H_

#include <cstdint>
#include <string>

#include "widgets/custom_menu.h"

class QTableWidget;

namespace conf {

class VoteSession;

class ConfVoteOptionDetailDialog : public CustomMenu {
 public:
  static constexpr int kWidth = 360;

  // `option` counts from 1; the vote is read from `session` once.
  ConfVoteOptionDetailDialog(VoteSession* session,
                             uint64_t vote_id,
                             uint32_t option,
                             QWidget* parent);
  // Over the data center's session.
  ConfVoteOptionDetailDialog(uint64_t vote_id,
                             uint32_t option,
                             QWidget* parent);
  ~ConfVoteOptionDetailDialog() override;

  void AddVoter(const std::string& account,
                const std::string& name,
                uint64_t vote_time);

  QTableWidget* voter_list() const { return voter_list_; }

 private:
  void InitUI();

  VoteSession* const session_;
  const uint64_t vote_id_;
  const uint32_t option_;
  QTableWidget* voter_list_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_OPTION_DETAIL_DIALOG_H_
