// The one vote dialog of the process: the vote list, the editing page of a
// new or not-started vote and the voting page of a started one, with the
// row of buttons that the shown page and the user's rights call for. It
// shows what the vote session holds and follows the session's signals;
// the session decides and sends. Managing users (the session's
// may_manage() when the dialog is built) compose and run votes; everybody
// votes and exports published results.
//
// Made by ConfControlCenter::ShowVoteDialog through the maker that
// InstallVoteDialogMaker installs, with the data center's session; deleted
// when it closes. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_DIALOG_H_

#include <cstdint>

#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/ui/brivantel_wrapper/session/vote_session.h"
#include "widgets/custom_dialog.h"
#include "widgets/widget_manager.h"

class QButtonGroup;
class QPushButton;
class QStackedLayout;

namespace conf {

class ConfModifyVotePage;
class ConfVoteListPage;
class ConfVotePage;

class ConfVoteDialog : public CustomDialog, public WidgetManager {
 public:
  enum ButtonId {
    kBackButton = 0,
    kNewButton,
    kStartButton,
    kStopButton,
    kPublishButton,
    kCreateButton,
    kModifyButton,
    kDeleteButton,
    kExportButton,
    kCloseButton,
    kButtonCount,
  };

  // `session` must outlive the dialog.
  ConfVoteDialog(VoteSession* session, QWidget* parent);
  ~ConfVoteDialog() override;

  // The open dialog, or null.
  static ConfVoteDialog* instance();
  // Shows and raises the dialog, making it over `session` (with the
  // primary frame as parent) when there is none.
  static ConfVoteDialog* ShowInstance(VoteSession* session, QWidget* parent);

  void SetMode(int mode);
  int mode() const { return mode_; }
  void OnButtonClicked(int id);
  void OnSelectVote(uint64_t vote_id);
  void OnShowOptionDetail(uint64_t vote_id, uint32_t option_index);

  ConfVoteListPage* list_page() const { return list_page_; }
  ConfModifyVotePage* edit_page() const { return edit_page_; }
  ConfVotePage* vote_page() const { return vote_page_; }
  // Null for a button the user does not have.
  QPushButton* button(int id) const;

  // WidgetManager.
  void CloseWidget() override;

 protected:
  void SetupContent(QWidget* workspace) override;

 private:
  // The session's signals.
  void OnAnswered(VoteSession::Step step,
                  int32_t result,
                  uint64_t vote_id,
                  const QConfVote& vote);
  void OnCreateVoteResult(int32_t result, const QConfVote& vote);
  void OnModifyVoteResult(int32_t result, const QConfVote& vote);
  void OnDeleteVoteResult(int32_t result, uint64_t vote_id);
  void OnStartVoteResult(int32_t result, uint64_t vote_id);
  void OnStopVoteResult(int32_t result, uint64_t vote_id);
  void OnPublishVoteResult(int32_t result, uint64_t vote_id);
  void OnSubmitVoteResult(int32_t result, uint64_t vote_id);
  void OnVoteDeleted(uint64_t vote_id);
  void OnVoteStateChanged(uint64_t vote_id, uint32_t state);
  void OnBallotsArrived(uint64_t vote_id);

  void ShowFailure(const char* format, int32_t code);
  void ShowSuccessToast(const QString& text);
  bool IsShownVoteOwn() const;
  bool IsVotingPageCurrent() const;

  VoteSession* const session_;
  QStackedLayout* stack_ = nullptr;
  ConfVoteListPage* list_page_ = nullptr;
  ConfModifyVotePage* edit_page_ = nullptr;
  ConfVotePage* vote_page_ = nullptr;
  QButtonGroup* buttons_ = nullptr;
  QPushButton* button_list_[kButtonCount] = {};
  bool manages_votes_ = false;
  int mode_ = 0;
};

// Registers (or with false removes) the window registry's opener that the
// control center runs to open the vote dialog (conf_vote_factory.cc).
void InstallVoteDialogMaker(bool install = true);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_DIALOG_H_
