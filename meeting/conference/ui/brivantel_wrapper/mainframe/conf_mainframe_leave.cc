// The primary frame's entering and leaving: what runs after each entry,
// the question before the frame closes, the leave-wait dialog, the
// end-of-meeting count-down, kicking another participant out.
#include <optional>
#include <string>
#include <utility>

#include <QCloseEvent>
#include <QObject>
#include <QPointer>
#include <QRect>

#include "base/bind.h"
#include "base/default_clock.h"
#include "base/location.h"
#include "base/thread_task_runner_handle.h"
#include "base/time.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_available_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_end_count_down.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_leave_wait_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_viewing.h"
#include "widgets/desktop_helpers.h"
#include "widgets/message_box_widget.h"
#include "widgets/message_prompt_widget.h"

namespace conf {
namespace {

// Display time handed to MessagePromptWidget::Prompt for the end-of-meeting warning. The warning
// goes away after these five seconds, while the count-down itself runs on in the delayed task.
constexpr int kWarningMs = 5000;
constexpr int32_t kGroupAdministratorRole = 4;

// One leave-wait dialog at a time in the process.
bool g_leave_wait_showing = false;

// Null selects the default clock. The pointer is not owned, so a test's clock has to outlive its
// use here or be reset to null first.
const base::Clock* g_count_down_clock = nullptr;

// A test's runner for the count-down's delayed task (null: the UI
// thread's). Kept for the process's life, like the clock.
scoped_refptr<base::SingleThreadTaskRunner>& TestCountDownRunner() {
  // The holder is allocated once and not deleted, so no static destructor releases a runner while
  // the process shuts down.
  static auto* runner = new scoped_refptr<base::SingleThreadTaskRunner>();
  return *runner;
}

const base::Clock* CountDownClock() {
  return g_count_down_clock ? g_count_down_clock
                            : base::DefaultClock::GetInstance();
}

scoped_refptr<base::SingleThreadTaskRunner> CountDownRunner() {
  if (TestCountDownRunner())
    return TestCountDownRunner();
  // This is the runner of the calling thread, so the delayed task comes back to the thread that
  // posted it, where the frame may be touched.
  return base::ThreadTaskRunnerHandle::Get();
}

}  // namespace

// Passing null for both arguments brings back the default clock and the calling thread's runner.
void ConfMainframe::SetCountDownClockForTesting(
    const base::Clock* clock,
    scoped_refptr<base::SingleThreadTaskRunner> task_runner) {
  g_count_down_clock = clock;
  TestCountDownRunner() = std::move(task_runner);
}

void ConfMainframe::ConnectConferenceFlow() {
  ConfControlCenter* cc = ConfDataCenter::GetInstance(true)->control_center();
  if (!cc || !is_primary())
    return;
  // Queued connections look up their argument types by name at run time, and this typedef's name
  // is not one Qt knows by itself. Without the registration a queued signal that carries a
  // uint32_t could not be delivered.
  qRegisterMetaType<uint32_t>("uint32_t");
  using CC = ConfControlCenter;
  // Queued because the signal is emitted from inside business notifications and from the
  // count-down's task, while the slot blocks in a dialog during which the frame may close. The
  // emitter has to return first.
  connect(this, &ConfMainframe::sig_ShowLeaveWait, this,
          &ConfMainframe::slot_ShowLeaveWait, Qt::QueuedConnection);
  connect(this, &ConfMainframe::sig_ShowEntryFailure, this,
          &ConfMainframe::slot_ShowEntryFailure, Qt::QueuedConnection);
  // These connections use the default type: emitted on the frame's own thread, the slot runs
  // inside the control center's call and has finished before that call goes on.
  connect(cc, &CC::sig_EnterConference, this,
          &ConfMainframe::slot_EnterConference);
  connect(cc, &CC::sig_ExitConference, this,
          &ConfMainframe::slot_ExitConference);
  connect(cc, &CC::sig_EndConferenceCountDown, this,
          &ConfMainframe::slot_EndConferenceCountDown);
  connect(cc, &CC::sig_Exit, this, &ConfMainframe::slot_Exit);
  connect(cc, &CC::sig_UpdateNickname, this,
          &ConfMainframe::slot_UpdateNickname);
  connect(cc, &CC::sig_KickoutAccount, this,
          &ConfMainframe::slot_KickoutAccount);
  connect(cc, &CC::sig_CheckNeedJoinGroupDiscussion, this,
          &ConfMainframe::slot_CheckNeedJoinGroupDiscussion,
          Qt::QueuedConnection);
  // The question and the progress dialog open after the notification
  // that asked for them; the switch itself runs inside the control
  // center's calls.
  connect(this, &ConfMainframe::sig_PromptJoinGroupDiscussion, this,
          &ConfMainframe::slot_PromptJoinGroupDiscussion, Qt::QueuedConnection);
  connect(this, &ConfMainframe::sig_PromptJoinGroupProgress, this,
          &ConfMainframe::slot_PromptJoinGroupProgress, Qt::QueuedConnection);
  connect(cc, &CC::sig_PrepareJoinGroupDiscussion, this,
          &ConfMainframe::slot_PrepareJoinGroupDiscussion);
  connect(cc, &CC::sig_EnterGroupDiscussion, this,
          &ConfMainframe::slot_EnterGroupDiscussion);
}

// Hot keys come first, then the room's state, and the audio and video test last, on a first entry
// alone. With null settings the argument is false and slot_OpenHotKey returns without touching a
// key.
void ConfMainframe::slot_EnterConference(bool is_first_enter) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const ConfSettingData* settings = center->settings();
  slot_OpenHotKey(settings && settings->hot_keys.open());
  OnConferenceEntered(is_first_enter);
  if (is_first_enter && is_primary() && settings && settings->av_test.show)
    StartAVTestTimer();
}

// Places the window, then takes over what is already running in the room (a share, or else a
// synced layout), then tells which room was entered, and at last refreshes title, subtitle,
// count-down and votes. Nothing of this happens without a control center or an engine.
void ConfMainframe::OnConferenceEntered(bool is_first_enter) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfControlCenter* cc = center->control_center();
  Base* engine = center->GetEngine();
  if (!cc || !engine)
    return;
  const QConfSyncState sync = engine->GetConfSyncState();
  // A client that is itself the syncer must not follow its own layout, hence the account check
  // beside the syncing flag.
  const bool follow_sync =
      sync.Get().syncing() && !center->IsSelfAccount(sync.Get().syncer());
  const std::optional<QConfRunState> run_state = center->GetRunState();
  const bool view_share =
      run_state && run_state->IsScreenSharing() &&
      !center->IsSelfAccount(run_state->Get().screen_share_oper());

  if (is_first_enter) {
    const ConfSettingData* settings = center->settings();
    // State 1 maximizes, 2 asks for full screen, and other values, as well as missing settings
    // (0), leave the frame centred. While another participant's layout is followed, state 2 is
    // passed over and the frame is just centred, so that the synced layout decides.
    const int32_t state =
        settings ? settings->general.frame_window_state.value : 0;
    if (state == 1) {
      cc->Maximization(frame_index_);
    } else {
      CenterWidget(this, nullptr);
      if (!follow_sync && state == 2) {
        cc->FullScreen(frame_index_, true);
        if (is_primary())
          center->SetPrimaryFrameFullScreen(true);
      }
    }
  } else {
    // A later entry, such as one after a room switch, brings the frame forward and leaves the size
    // and place it has.
    show();
    raise();
  }

  // A share running at the entry has no share notice of its own: the viewer
  // takes it here (or, without a viewer, the share is only announced).
  if (view_share && IsWindowAvailable(ConfWindow::kScreenShareViewer))
    ViewOthersScreenShare(run_state->Get().screen_share_oper());
  else if (view_share)
    ShowUnavailableNotice(kScreenSharingFunction);
  else if (follow_sync)
    cc->ApplySyncState(sync.Get().data());

  if (run_state && center->IsCurrentRoom()) {
    // ConfirmExit sets this mark when the user chooses to go back. It is used up here, so the
    // message comes once per return, and somebody who has just left a group is not asked at once
    // to join one.
    if (center->returned_to_venue()) {
      ShowTimedPrompt(QT_TRANSLATE_NOOP("QObject", "Prompt"),
                      QObject::tr("You have entered the main venue."));
      center->set_returned_to_venue(false);
    } else {
      cc->CheckNeedJoinGroupDiscussion(true, false);
    }
    CheckGroupDiscussion();
  } else {
    ShowTimedPrompt(QT_TRANSLATE_NOOP("QObject", "Prompt"),
                    QObject::tr("You have entered the group discussion."));
  }
  // Each room has its own title: a group's is the group's name.
  if (is_primary())
    RefreshTitle();
  RefreshSubtitle();
  CheckEndConferenceCountDown();
  CheckVoting();
}

void ConfMainframe::closeEvent(QCloseEvent* event) {
  // Only a primary frame in a room has a conference to leave; outside one
  // (a failed or ended entry) it closes at once.
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  // The order matters: ConfirmExit shows a question and may start the exit, so it comes last and
  // runs only when the cheaper tests have not already allowed the close. GetInstance(false) may
  // give null, which is tested before the pointer is used.
  if (!is_primary() || !center || center->leaving_conference() ||
      !center->GetRunState() || ConfirmExit()) {
    event->accept();
    return;
  }
  event->ignore();
}

// True lets the frame close, false keeps it open. Returning to the venue also gives false, since
// the client changes rooms and stays in the conference with this same frame.
bool ConfMainframe::ConfirmExit() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfControlCenter* cc = center->control_center();
  if (!cc)
    return true;
  QString text =
      QObject::tr("Are you sure you want to exit the conference room?");
  // Outside the main venue there are two cases: a group administrator, or anybody whose group
  // state allows a return, gets three choices, and the rest get the plain question with a text
  // about the unfinished group. During a room switch the plain text is used.
  if (!center->switching_room() && !center->IsCurrentRoom()) {
    bool may_return = false;
    center->vote_group_records().GetCurrentGroupState(false, &may_return);
    const bool group_administrator = center->IsSelfRoleType4();
    if (group_administrator || may_return) {
      const int answer = MessageBoxWidget::Selective(
          this, QObject::tr("Prompt"),
          QObject::tr("You can choose to return to the main venue or exit "
                      "the meeting room."),
          QObject::tr("Return venue"), QObject::tr("Exit conference"),
          QObject::tr("Cancel"));
      // The labels go in the order yes, no, cancel, so kNo is "Exit conference" and kYes is
      // "Return venue". Any other answer falls through to the false below.
      if (answer == MessageBoxWidget::kNo) {
        cc->ExitConference(true);
        return true;
      }
      if (answer == MessageBoxWidget::kYes) {
        const uint32_t venue = center->GetStartupRoomId();
        // Set before the move begins, because OnConferenceEntered reads it when the entry to the
        // venue is done.
        center->set_returned_to_venue(true);
        // The room's move notice takes a group administrator back; anybody
        // else, or a refused move, leaves the group room itself.
        if (!group_administrator ||
            cc->MoveAccountToGroup(center->GetSelfAccount(), venue) != 0) {
          cc->PrepareJoinGroupDiscussion(venue);
        }
      }
      return false;
    }
    text = QObject::tr(
        "The discussion group is not over yet. Do you want to exit the "
        "conference room?");
  }
  if (MessageBoxWidget::Question(this, QObject::tr("Prompt"), text) !=
      MessageBoxWidget::kYes) {
    return false;
  }
  cc->ExitConference(true);
  return true;
}

void ConfMainframe::slot_ExitConference() {
  if (!is_primary())
    return;
  // The mark has to be set before close(), because closeEvent reads it and would otherwise ask the
  // user to confirm an exit that is already under way.
  ConfDataCenter::GetInstance(true)->SetLeavingConference(true);
  close();
}

// Unlike slot_ExitConference, this leaves the leaving mark alone, so inside a room closeEvent
// still asks the user before the frame goes.
void ConfMainframe::slot_Exit() {
  if (is_primary())
    close();
}

void ConfMainframe::slot_ShowLeaveWait(QString msg) {
  // The dialog's own event loop keeps delivering signals, so a second reason to leave can arrive
  // while the first is on screen. The first message stays and later ones are dropped.
  if (g_leave_wait_showing)
    return;
  g_leave_wait_showing = true;
  // Leaving closes this frame, which takes its children along; the guard
  // sees whether the dialog is still there afterwards.
  QPointer<ConfLeaveWaitDialog> dialog = new ConfLeaveWaitDialog(this);
  dialog->SetMessage(msg);
  dialog->Start();
  // Centred over the frame at its final size: Qt places a dialog by the
  // size it has before its layout and style settle, which leaves it off
  // centre.
  dialog->ensurePolished();
  dialog->adjustSize();
  QRect placed = dialog->frameGeometry();
  placed.moveCenter(frameGeometry().center());
  dialog->move(placed.topLeft());
  // This blocks in a nested event loop in which the frame can be destroyed. After it, no member of
  // the frame may be used: the lines below touch just the guard, whose null is harmless to delete,
  // and the process-wide flag.
  dialog->exec();
  delete dialog.data();
  g_leave_wait_showing = false;
}

void ConfMainframe::CheckEndConferenceCountDown() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  Base* engine = center->GetEngine();
  ConfControlCenter* cc = center->control_center();
  if (!engine || !cc || !center->GetRunState())
    return;
  const QConfAttribute attribute = engine->GetConfAttribute();
  // An empty result means there is nothing to announce. The clock goes through CountDownClock so
  // that a test can choose the current time.
  const std::optional<int32_t> seconds =
      EndCountDownSeconds(attribute.Get().setting(), attribute.Get().end_time(),
                          CountDownClock()->Now().ToInternalValue());
  if (seconds)
    cc->EndConferenceCountDown(*seconds);
}

// For 150 seconds the text says 2 minutes 30 seconds (150 / 60 and 150 % 60), and the delayed task
// runs 150 seconds later. Zero or less is ignored, so neither a warning nor a task comes of it.
void ConfMainframe::slot_EndConferenceCountDown(int remaining_seconds) {
  if (remaining_seconds <= 0)
    return;
  MessagePromptWidget::Prompt(
      QObject::tr("Warning"),
      QObject::tr("The current meeting will end in %1 minutes %2 seconds!")
          .arg(remaining_seconds / 60)
          .arg(remaining_seconds % 60),
      kWarningMs, QString(), QString(), nullptr);
  // The task holds a weak pointer, so it does nothing if the frame is gone before the time is up.
  CountDownRunner()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&ConfMainframe::OnEndConferenceCountDown,
                     weak_factory_.GetWeakPtr()),
      base::TimeDelta::FromSeconds(remaining_seconds));
}

void ConfMainframe::OnEndConferenceCountDown() {
  // Emitting through the queued connection lets this task end before the dialog starts its own
  // event loop.
  emit sig_ShowLeaveWait(QObject::tr("The current meeting has ended."));
}

void ConfMainframe::slot_UpdateNickname(std::string /*old_name*/,
                                        std::string /*new_name*/) {
  // The names are not needed: RefreshTitle reads the whole title anew from the data center.
  if (is_primary())
    RefreshTitle();
}

void ConfMainframe::slot_KickoutAccount(std::string account) {
  const QString name = DisplayNameOf(account);
  if (MessageBoxWidget::Question(
          this, QObject::tr("Prompt"),
          QObject::tr("Are you sure you want to kick (%1) out of the "
                      "conference?")
              .arg(name)) != MessageBoxWidget::kYes) {
    return;
  }
  ConfBusinessWrapper* wrapper =
      ConfDataCenter::GetInstance(true)->business_wrapper();
  Business* business = wrapper ? wrapper->business() : nullptr;
  // Operation 0 is the kick-out, the same value that OnRoomOperationResult handles. Without a
  // business object -2000 takes the place of the call's result, so both cases share the error
  // prompt below. A 0 shows nothing here, as the success text belongs to OnRoomOperationResult.
  const int code = business ? business->RoomOperation(account, 0) : -2000;
  if (code != 0) {
    ShowTimedPrompt(
        QT_TRANSLATE_NOOP("QObject", "Error"),
        ErrorCodeText(
            QT_TRANSLATE_NOOP("QObject",
                              "Kickout account failure! %1(Error code %2)"),
            code));
  }
}

}  // namespace conf
