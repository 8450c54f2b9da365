// The primary frame's moves between the main venue and the discussion
// groups: whether and when to join the own group, the join question, the
// switch of rooms with its progress dialog, moves made by the group
// manager, and the way back when the discussion ends.
#include <optional>
#include <string>

#include <QObject>

#include "base/bind.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_notices.h"
#include "widgets/message_box_widget.h"
#include "widgets/message_prompt_widget.h"
#include "widgets/widget_manager.h"

namespace conf {
namespace {

constexpr int kMoveToastMs = 5000;
// The main frame's pages.
constexpr int kMainPage = 0;
constexpr int kWaitingPage = 1;
constexpr int32_t kNoDiscussion = -2601;

}  // namespace

void ConfMainframe::OnGroupDiscussionStarted(const std::string& /*account*/,
                                             const QConfGroup& group) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  // The group is set before the checks, because CheckGroupDiscussion() reads the current group
  // back from the data center's records.
  center->SetCurrentGroup(group);
  if (ConfControlCenter* cc = center->control_center())
    cc->CheckNeedJoinGroupDiscussion(false, true);
  CheckGroupDiscussion();
}

void ConfMainframe::OnStopGroupDiscussionResult(int32_t result) {
  if (result == 0)
    OnGroupDiscussionEnded();
}

void ConfMainframe::OnGroupDiscussionStopped(const std::string& /*account*/) {
  OnGroupDiscussionEnded();
}

void ConfMainframe::OnGetGroupDiscussionResult(int32_t result,
                                               const QConfGroup& group) {
  // The room answers "no group" while no discussion runs.
  if (result == 0 || result == kNoDiscussion)
    ConfDataCenter::GetInstance(true)->SetCurrentGroup(
        result == 0 ? group : QConfGroup());
}

// The room tells the moved attendee and the one who asked of a move, both
// with the moved account: a move of another account is only news of the
// groups, and a move of the own account is the own request's outcome or a
// group manager's move.
void ConfMainframe::OnAccountMovedToGroup(const std::string& account,
                                          uint32_t group_id) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfControlCenter* cc = center->control_center();
  if (!cc)
    return;
  const std::optional<QConfRunState> run_state = center->GetRunState();
  if (center->IsSelfAccount(account)) {
    // The mark is read and cleared at once, so it covers a single move: the next one that comes
    // without a request counts as the manager's.
    const bool own_request = center->own_move_requested();
    center->set_own_move_requested(false);
    if (own_request) {
      // The own request needs no question or toast. A move to the room the user is already in does
      // nothing.
      if (run_state && group_id != run_state->Get().value1())
        cc->PrepareJoinGroupDiscussion(group_id);
      return;
    }
    if (run_state) {
      slot_CheckNeedJoinGroupDiscussion(run_state->Get().value1(), group_id,
                                        false, true);
    }
  }
  // Reached for moves of other accounts and for the manager's moves of the own account; both
  // change the groups, so they are queried afresh.
  if (ConfBusinessWrapper* wrapper = center->business_wrapper();
      wrapper && wrapper->business()) {
    wrapper->business()->QueryGroupDiscussion();
  }
}

void ConfMainframe::slot_CheckNeedJoinGroupDiscussion(uint32_t current_group_id,
                                                      uint32_t join_group_id,
                                                      bool is_first_enter,
                                                      bool is_from_admin) {
  // Already in the target room: a join question still open has lost its point and is closed.
  if (current_group_id == join_group_id) {
    CloseJoinGroupPrompt();
    return;
  }
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfControlCenter* cc = center->control_center();
  if (!cc)
    return;
  // The main venue is handled like a group whose id is the startup room's id, so ids of groups and
  // of the venue can be compared directly.
  const uint32_t venue = center->GetStartupRoomId();
  if (current_group_id == venue) {
    bool ask = false;
    // The order of the two tests matters: value() throws on an empty optional, so the group is
    // read only after GetCurrentGroupState() has returned true.
    if (!center->vote_group_records().GetCurrentGroupState(is_first_enter,
                                                           &ask) ||
        center->vote_group_records()
                .GetCurrentGroup()
                .value()
                ->grouping_list_size() == 0) {
      CloseJoinGroupPrompt();
      return;
    }
    // The question comes before the administrator's toasts, so a manager's move out of the venue
    // may also be asked about first; the toast is then skipped.
    if (ask) {
      emit sig_PromptJoinGroupDiscussion(join_group_id);
      return;
    }
  }
  if (is_from_admin) {
    // Only a move out of a group gets here with the venue as target, as equal ids returned above.
    // With venue 5, a move from 12 to 5 sets the mark and tells of the main venue; one from 12 to
    // 13 tells of a group.
    if (join_group_id == venue) {
      center->set_returned_to_venue(true);
      ShowToast(QObject::tr("The administrator moved you to main venue."),
                nullptr, kMoveToastMs);
    } else {
      ShowToast(QObject::tr("The administrator moved you to discussion group."),
                nullptr, kMoveToastMs);
    }
  }
  cc->PrepareJoinGroupDiscussion(join_group_id);
}

void ConfMainframe::slot_PromptJoinGroupDiscussion(uint32_t group_id) {
  // Only one box id is kept, so the earlier question has to be closed before a new one takes its
  // place.
  CloseJoinGroupPrompt();
  const std::string name =
      ConfDataCenter::GetInstance(true)->vote_group_records().GetGroupingName(
          group_id);
  auto* box = new MessageBoxWidget(MessageBoxWidget::kQuestion, this);
  box->SetTitle(QObject::tr("Prompt"));
  box->SetText(QObject::tr("Do you want to join the \"%1\" discussion group?")
                   .arg(QString::fromStdString(name)));
  box->SetButtonText(MessageBoxWidget::kYes, QObject::tr("Join now"));
  box->SetButtonText(MessageBoxWidget::kNo, QObject::tr("Join later"));
  // The group id is bound to the box, so "Join now" joins the group that was asked about, even if
  // the groups have changed meanwhile.
  box->result_callback = base::BindRepeating(
      [](ConfMainframe* frame, uint32_t id, int button) {
        frame->OnJoinGroupAnswer(id, button);
      },
      this, group_id);
  box->Show(false, false);
  join_group_box_id_ = box->box_id;
}

void ConfMainframe::OnJoinGroupAnswer(uint32_t group_id, int button) {
  join_group_box_id_ = -1;
  if (button != MessageBoxWidget::kYes)
    return;
  if (ConfControlCenter* cc =
          ConfDataCenter::GetInstance(true)->control_center()) {
    cc->PrepareJoinGroupDiscussion(group_id);
  }
}

void ConfMainframe::CloseJoinGroupPrompt() {
  if (join_group_box_id_ == -1)
    return;
  const int id = join_group_box_id_;
  // The id is cleared before the box is closed, so a call that comes back in during the close
  // finds nothing left to close.
  join_group_box_id_ = -1;
  MessageBoxWidget::CloseById(id);
}

void ConfMainframe::PromptGroupDiscussion() {
  CloseGroupDiscussionPrompt();
  const base::RepeatingCallback<void(int)> answer = base::BindRepeating(
      [](ConfMainframe* frame, int button) {
        frame->OnGroupPromptButton(button);
      },
      this);
  group_prompt_id_ = MessagePromptWidget::Prompt(
      QObject::tr("Prompt"),
      QObject::tr("The conference room is currently in group discussion."), -1,
      QObject::tr("Join now"), QString(), &answer);
}

void ConfMainframe::OnGroupPromptButton(int button) {
  group_prompt_id_ = -1;
  if (button != MessagePromptWidget::kLeft)
    return;
  if (ConfControlCenter* cc =
          ConfDataCenter::GetInstance(true)->control_center()) {
    // The prompt is shown to users without a group of their own, so there is no id to join yet;
    // the dialog opens instead.
    cc->ShowGroupDiscussionDialog();
  }
}

void ConfMainframe::CloseGroupDiscussionPrompt() {
  if (group_prompt_id_ == -1)
    return;
  const int id = group_prompt_id_;
  group_prompt_id_ = -1;
  MessagePromptWidget::CloseById(id);
}

void ConfMainframe::CheckGroupDiscussion() {
  const ConfVoteGroupRecords& records =
      ConfDataCenter::GetInstance(true)->vote_group_records();
  const std::optional<QConfGroup> group = records.GetCurrentGroup();
  // Prompts only when a group discussion is set, its members may choose for themselves, and the
  // own group id is 0, meaning none.
  if (group && (*group)->allow_self_select() && records.GetOwnGroupId() == 0)
    PromptGroupDiscussion();
}

void ConfMainframe::OnGroupDiscussionEnded() {
  CloseJoinGroupPrompt();
  CloseGroupDiscussionPrompt();
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  // A user who is already in the main venue gets no move and no notice; the prompts are closed and
  // the group cleared all the same.
  if (!center->IsCurrentRoom()) {
    if (ConfControlCenter* cc = center->control_center())
      cc->PrepareJoinGroupDiscussion(center->GetStartupRoomId());
    ShowTimedPrompt(QT_TRANSLATE_NOOP("QObject", "Prompt"),
                    QObject::tr("The group discussion has ended and will "
                                "automatically return to the main venue."));
  }
  center->SetCurrentGroup(QConfGroup());
}

void ConfMainframe::slot_PrepareJoinGroupDiscussion(uint32_t group_id) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  if (ConfControlCenter* cc = center->control_center())
    emit cc->sig_CloseAllFrameVideo(frame_index_);
  // The per-video setting dialogs are managed windows of their own here.
  WidgetManager::CloseAll(false);
  MessagePromptWidget::CloseAll();
  MessageBoxWidget::CloseAll();
  // CloseAll() goes past the two Close functions that reset these ids, so they are reset by hand;
  // otherwise a later close would use the id of a box that is gone.
  join_group_box_id_ = -1;
  group_prompt_id_ = -1;
  slot_OpenHotKey(false);
  page_stack_->setCurrentIndex(kWaitingPage);
  // Comes last, because the CloseAll() calls above would otherwise take down the progress dialog
  // as well.
  emit sig_PromptJoinGroupProgress(group_id);
}

void ConfMainframe::slot_PromptJoinGroupProgress(uint32_t group_id) {
  const ConfRoomSwitchShower show =
      ConfWindowRegistry::Get<ConfWindow::kGroupJoinProgress>();
  // The notice covers both cases: no progress dialog registered, and one that returns false.
  if (!show || !show(this, group_id))
    ShowUnavailableNotice(kGroupDiscussionFunction);
}

// Undoes the waiting page set by slot_PrepareJoinGroupDiscussion(), then enters the room; the page
// is switched back even when there is no control center.
void ConfMainframe::slot_EnterGroupDiscussion() {
  page_stack_->setCurrentIndex(kMainPage);
  if (ConfControlCenter* cc =
          ConfDataCenter::GetInstance(true)->control_center()) {
    cc->EnterConference(false);
  }
}

}  // namespace conf
