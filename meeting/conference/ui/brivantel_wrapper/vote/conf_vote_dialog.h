// The one vote dialog of the process: the vote list, the editing page of a
// new or not-started vote and the voting page of a started one, with the
// row of buttons that the shown page and the user's rights call for. It
// follows every vote change of the room through the business wrapper's
// observer operations; the pages look votes up in the data center each
// time. Managing users (IsSelfSpeechUnrestricted when the dialog is built)
// compose and run votes; everybody votes and exports published results.
//
// Made by ConfControlCenter::ShowVoteDialog through the maker that
// InstallVoteDialogMaker installs; deleted when it closes. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_DIALOG_H_

#include <cstdint>
#include <string>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "widgets/custom_dialog.h"
#include "widgets/widget_manager.h"

class QButtonGroup;
class QPushButton;
class QStackedLayout;

namespace conf {

class ConfModifyVotePage;
class ConfVoteListPage;
class ConfVotePage;

class ConfVoteDialog : public CustomDialog,
                       public WidgetManager,
                       public ConfBusinessWrapper::Observer {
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

  explicit ConfVoteDialog(QWidget* parent);
  ~ConfVoteDialog() override;

  // The open dialog, or null.
  static ConfVoteDialog* instance();
  // Shows and raises the dialog, making it (with the primary frame as
  // parent) when there is none.
  static ConfVoteDialog* ShowInstance(QWidget* parent);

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

  // ConfBusinessWrapper::Observer.
  void OnCreateVoteResult(int32_t result, const QConfVote& vote) override;
  void OnVoteCreated(const std::string& account,
                     const QConfVote& vote) override;
  void OnModifyVoteResult(int32_t result, const QConfVote& vote) override;
  void OnVoteModified(const std::string& account,
                      const QConfVote& vote) override;
  void OnDeleteVoteResult(int32_t result, uint64_t vote_id) override;
  void OnVoteDeleted(const std::string& account, uint64_t vote_id) override;
  void OnStartVoteResult(int32_t result,
                         uint64_t vote_id,
                         const base::Time& start_time) override;
  void OnVoteStarted(const std::string& account,
                     uint64_t vote_id,
                     const base::Time& start_time) override;
  void OnStopVoteResult(int32_t result,
                        uint64_t vote_id,
                        const base::Time& end_time) override;
  void OnVoteStopped(const std::string& account,
                     uint64_t vote_id,
                     const base::Time& end_time) override;
  void OnPublishVoteResult(int32_t result, uint64_t vote_id) override;
  void OnVoteResultPublished(const std::string& account,
                             uint64_t vote_id) override;
  void OnSubmitVoteResult(int32_t result,
                          uint64_t vote_id,
                          const std::vector<int32_t>& choices,
                          const base::Time& time) override;
  void OnGetVoteListResult(int32_t result,
                           uint64_t value,
                           const std::vector<QConfVote>& votes) override;
  void OnVoteListLoaded(const std::vector<QConfVote>& votes) override;

 protected:
  void SetupContent(QWidget* workspace) override;

 private:
  void ShowFailure(const char* format, int32_t code);
  void ShowSuccessToast(const QString& text);
  bool IsShownVoteOwn() const;
  bool IsVotingPageCurrent() const;

  QStackedLayout* stack_ = nullptr;
  ConfVoteListPage* list_page_ = nullptr;
  ConfModifyVotePage* edit_page_ = nullptr;
  ConfVotePage* vote_page_ = nullptr;
  QButtonGroup* buttons_ = nullptr;
  QPushButton* button_list_[kButtonCount] = {};
  bool manages_votes_ = false;
  int mode_ = 0;
};

// Installs (or with false removes) the maker the control center runs to
// open the vote dialog.
void InstallVoteDialogMaker(bool install = true);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_DIALOG_H_
