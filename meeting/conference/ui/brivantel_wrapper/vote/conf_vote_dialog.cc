/*
 * Carries the user's clicks to the vote session and its answers back to the pages. OnButtonClicked
 * passes a request to the page concerned and disables that page once the request is accepted; the
 * answer comes back through OnAnswered, whose handlers enable the page again, bring the list row
 * up to date and move to the next mode. The session's other signals report changes that need no
 * click here. SetMode chooses the page and the visible buttons together, and for modes 3 to 5 it
 * needs the voting page to hold its vote already.
 */
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_dialog.h"

#include <optional>

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/session/conference_session.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_modify_vote_page.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_common.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_list_page.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_option_detail_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_page.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_tally.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

constexpr int kMinimumWidth = 420;
constexpr int kMinimumHeight = 620;

// Set by ShowInstance and cleared by the destructor. A dialog constructed directly is not recorded
// here, so instance() does not report it.
ConfVoteDialog* g_instance = nullptr;

// One button of the bottom row. The text is only marked for translation, since the table is a
// compile-time constant; QObject::tr runs on it when the button is made. The name becomes the
// object name.
struct ButtonRow {
  int id;
  const char* text;
  const char* name;
};

// The order here is the order from left to right on screen. Each entry carries its own id, and
// button_list_ is filled by that id, not by the position in this table.
constexpr ButtonRow kButtons[] = {
    {ConfVoteDialog::kBackButton, QT_TRANSLATE_NOOP("QObject", "Back to list"),
     "back_list_btn"},
    {ConfVoteDialog::kNewButton, QT_TRANSLATE_NOOP("QObject", "New vote"),
     "new_vote_btn"},
    {ConfVoteDialog::kStartButton, QT_TRANSLATE_NOOP("QObject", "Start vote"),
     "start_btn"},
    {ConfVoteDialog::kStopButton, QT_TRANSLATE_NOOP("QObject", "Stop vote"),
     "stop_btn"},
    {ConfVoteDialog::kPublishButton,
     QT_TRANSLATE_NOOP("QObject", "Publish result"), "publish_btn"},
    {ConfVoteDialog::kCreateButton, QT_TRANSLATE_NOOP("QObject", "Create"),
     "create_btn"},
    {ConfVoteDialog::kModifyButton, QT_TRANSLATE_NOOP("QObject", "Modify"),
     "modify_btn"},
    {ConfVoteDialog::kDeleteButton, QT_TRANSLATE_NOOP("QObject", "Delete"),
     "delete_btn"},
    {ConfVoteDialog::kExportButton, QT_TRANSLATE_NOOP("QObject", "Export"),
     "export_btn"},
    {ConfVoteDialog::kCloseButton, QT_TRANSLATE_NOOP("QObject", "Close"),
     "close_dialog_btn"},
};

// Visibility per mode: 'S' shown, 'H' hidden, 'O' shown on the own vote.
constexpr const char* kModeButtons[] = {
    "HSHHHHHHHS",  // 0 list
    "SHHHHSHHHH",  // 1 new vote
    "SHSHHHSSHH",  // 2 stored vote, state 0
    "SHHOHHHOHS",  // 3 voting
    "SHHHOHHOOS",  // 4 ended
    "SHHHHHHOSS",  // 5 published
};

}  // namespace

VoteSession* DataCenterVoteSession() {
  ConferenceSession* session =
      ConfDataCenter::GetInstance(true)->conference_session();
  return session ? session->votes() : nullptr;
}

// InitUI comes before the connections because two of them take list_page_ as receiver, which is
// null until SetupContent has made the pages. SetupContent in turn reads session_, so it cannot
// run before the member initialisers have.
ConfVoteDialog::ConfVoteDialog(VoteSession* session, QWidget* parent)
    : CustomDialog(parent), session_(session) {
  InitUI();
  connect(session_, &VoteSession::answered, this, &ConfVoteDialog::OnAnswered);
  // AddVoteRow appends at the end, so the sort has to follow it to bring the new row to its place.
  connect(session_, &VoteSession::voteAdded, this,
          [this](const QConfVote& vote) {
            list_page_->AddVoteRow(vote);
            list_page_->SortRows();
          });
  connect(session_, &VoteSession::voteChanged, list_page_,
          &ConfVoteListPage::UpdateVoteRow);
  connect(session_, &VoteSession::voteRemoved, this,
          &ConfVoteDialog::OnVoteDeleted);
  connect(session_, &VoteSession::voteStateChanged, this,
          &ConfVoteDialog::OnVoteStateChanged);
  connect(session_, &VoteSession::ballotsArrived, this,
          &ConfVoteDialog::OnBallotsArrived);
  connect(session_, &VoteSession::votesReset, list_page_,
          &ConfVoteListPage::Reload);
}

// The comparison keeps a directly constructed dialog from clearing the pointer to the one that
// ShowInstance made.
ConfVoteDialog::~ConfVoteDialog() {
  if (g_instance == this)
    g_instance = nullptr;
}

ConfVoteDialog* ConfVoteDialog::instance() {
  return g_instance;
}

// `session` and `parent` count only when a dialog is made; if one is already open it keeps those
// it was built with.
ConfVoteDialog* ConfVoteDialog::ShowInstance(VoteSession* session,
                                             QWidget* parent) {
  if (!g_instance)
    g_instance = new ConfVoteDialog(session, parent);
  ShowOverPrimaryFrame(g_instance);
  return g_instance;
}

void ConfVoteDialog::SetupContent(QWidget* workspace) {
  setWindowTitle(QObject::tr("Vote"));
  setAttribute(Qt::WA_DeleteOnClose);
  SetTitle(QObject::tr("Vote"));
  const ConfTheme theme = ConfDataCenter::GetInstance(true)->theme();
  const QString style = theme.LoadStyleSheet(QStringLiteral("general.qss")) +
                        theme.LoadStyleSheet(QStringLiteral("vote_dialog.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);
  manages_votes_ = session_->may_manage();

  buttons_ = new QButtonGroup(this);
  buttons_->setExclusive(false);
  connect(buttons_, &QButtonGroup::idClicked, this,
          [this](int id) { OnButtonClicked(id); });

  auto* column = new QVBoxLayout(workspace);
  column->setSpacing(0);
  column->setContentsMargins(0, 0, 0, 0);
  stack_ = new QStackedLayout();
  stack_->setSpacing(0);
  stack_->setContentsMargins(0, 0, 0, 0);
  list_page_ = new ConfVoteListPage(session_, workspace);
  QObject::connect(list_page_, &ConfVoteListPage::sig_SelectVote, this,
                   [this](uint64_t vote_id) { OnSelectVote(vote_id); });
  stack_->addWidget(list_page_);
  edit_page_ = new ConfModifyVotePage(session_, workspace);
  stack_->addWidget(edit_page_);
  vote_page_ = new ConfVotePage(session_, workspace);
  QObject::connect(vote_page_, &ConfVotePage::sig_ShowOptionDetail, this,
                   [this](uint64_t vote_id, uint32_t option) {
                     OnShowOptionDetail(vote_id, option);
                   });
  stack_->addWidget(vote_page_);
  column->addLayout(stack_);

  auto* split = new QWidget(workspace);
  split->setObjectName(QStringLiteral("h_split_bar"));
  auto* split_layout = new QHBoxLayout(split);
  split_layout->setContentsMargins(0, 1, 0, 0);
  column->addWidget(split);

  auto* row = new QHBoxLayout();
  row->setSpacing(10);
  row->setContentsMargins(10, 10, 10, 10);
  row->addStretch();
  // The managing range relies on the enum order: ids 1 (New) to 7 (Delete) go to managing users
  // only. Back and Export are made for everybody, and Close only for users who do not manage. A
  // skipped button leaves its slot in button_list_ null, which SetMode and button() allow for.
  for (const ButtonRow& entry : kButtons) {
    const bool managing_only =
        entry.id >= kNewButton && entry.id <= kDeleteButton;
    if (managing_only && !manages_votes_)
      continue;
    if (entry.id == kCloseButton && manages_votes_)
      continue;
    auto* push = new QPushButton(QObject::tr(entry.text), workspace);
    push->setObjectName(QString::fromLatin1(entry.name));
    buttons_->addButton(push, entry.id);
    row->addWidget(push);
    button_list_[entry.id] = push;
  }
  column->addLayout(row);
  setMinimumSize(kMinimumWidth, kMinimumHeight);

  // The mode is set last because SetMode works on the pages and on the finished button_list_;
  // buttons made after it would keep their default visibility instead of following the table.
  list_page_->Reload();
  SetMode(0);
}

// Ids outside 0 to kButtonCount - 1 give null too, so a caller has one check for both cases.
QPushButton* ConfVoteDialog::button(int id) const {
  return id >= 0 && id < kButtonCount ? button_list_[id] : nullptr;
}

bool ConfVoteDialog::IsShownVoteOwn() const {
  return session_->IsOwn(vote_page_->shown_vote_id());
}

bool ConfVoteDialog::IsVotingPageCurrent() const {
  return stack_->currentWidget() == vote_page_;
}

// Mode 0 shows the list, 1 and 2 the editing page, 3 to 5 the voting page; any other value changes
// nothing. Setting the current mode again is useful, as it recomputes the buttons for the vote now
// shown.
void ConfVoteDialog::SetMode(int mode) {
  if (mode < 0 || mode > 5)
    return;
  if (mode == 0)
    stack_->setCurrentWidget(list_page_);
  else if (mode <= 2)
    stack_->setCurrentWidget(edit_page_);
  else
    stack_->setCurrentWidget(vote_page_);
  // Ownership is taken from the vote that the voting page holds at this moment, so callers run
  // ShowVote before SetMode. In the other order the 'O' buttons would follow the vote shown
  // before.
  const bool own = mode >= 3 && IsShownVoteOwn();
  const char* row = kModeButtons[mode];
  for (int id = 0; id < kButtonCount; ++id) {
    if (!button_list_[id])
      continue;
    // The character's position is the button id, so the strings in kModeButtons must keep the
    // enum's order and length. In mode 3, for example, position 3 is 'O': Stop appears on the
    // user's own vote and stays hidden on another's.
    const char visibility = row[id];
    button_list_[id]->setVisible(visibility == 'S' ||
                                 (visibility == 'O' && own));
  }
  mode_ = mode;
}

// Where a page's call returns true, the page is disabled so that the request cannot be repeated or
// its input changed before the answer. The matching result handler enables it again on success and
// failure alike. A false return leaves the page usable.
void ConfVoteDialog::OnButtonClicked(int id) {
  switch (id) {
    case kBackButton:
      SetMode(0);
      return;
    case kNewButton:
      edit_page_->SetVote(QConfVote());
      SetMode(1);
      return;
    case kStartButton:
      if (edit_page_->StartVote())
        edit_page_->setEnabled(false);
      return;
    case kStopButton:
      if (vote_page_->StopVoting())
        vote_page_->setEnabled(false);
      return;
    case kPublishButton:
      if (vote_page_->PublishResult())
        vote_page_->setEnabled(false);
      return;
    // Both buttons make the same call. They are never visible together, as mode 1 shows Create and
    // mode 2 shows Modify, and the step in the answer decides which result handler runs.
    case kCreateButton:
    case kModifyButton:
      if (edit_page_->CreateOrModifyVote())
        edit_page_->setEnabled(false);
      return;
    // Delete appears in mode 2 on the editing page and in modes 3 to 5 on the voting page, so the
    // current page tells which vote is meant.
    case kDeleteButton:
      if (stack_->currentWidget() == edit_page_) {
        if (edit_page_->DeleteVote())
          edit_page_->setEnabled(false);
      } else if (IsVotingPageCurrent()) {
        if (vote_page_->DeleteVote())
          vote_page_->setEnabled(false);
      }
      return;
    // No answer from the session is awaited for an export, so the page stays enabled.
    case kExportButton:
      vote_page_->ExportResult();
      return;
    case kCloseButton:
      close();
      return;
    default:
      return;
  }
}

// Opens the vote on the page that suits its state. Without a state from OpenState the list stays
// in view.
void ConfVoteDialog::OnSelectVote(uint64_t vote_id) {
  const std::optional<uint32_t> state = session_->OpenState(vote_id);
  if (!state)
    return;
  if (*state == kVoteNotStarted) {
    // The dereference counts on FindVote returning the vote that OpenState has just given a state
    // for.
    edit_page_->SetVote(*session_->FindVote(vote_id));
    SetMode(2);
  } else {
    vote_page_->ShowVote(vote_id);
    // Started states map to the modes by adding 2, so state 1 opens mode 3 and state 3 opens mode
    // 5. New state values would have to keep this distance or get a mapping of their own.
    SetMode(static_cast<int>(*state) + 2);
  }
}

void ConfVoteDialog::OnShowOptionDetail(uint64_t vote_id,
                                        uint32_t option_index) {
  auto* detail =
      new ConfVoteOptionDetailDialog(session_, vote_id, option_index, this);
  detail->PopupAt(this, 3, 9, QPoint(0, 5));
}

// The dialog has WA_DeleteOnClose set, so an accepted close also ends its life.
void ConfVoteDialog::CloseWidget() {
  close();
}

// `format` is the source text, which callers mark with QT_TRANSLATE_NOOP but do not translate; its
// %1 and %2 are still open when it is passed on.
void ConfVoteDialog::ShowFailure(const char* format, int32_t code) {
  MessageBoxWidget::Critical(this, QObject::tr("Error"),
                             ErrorCodeText(format, code), QString(), false);
}

void ConfVoteDialog::ShowSuccessToast(const QString& text) {
  ShowToast(text, this, kVoteToastMs);
}

// Create and modify answers are handled with the whole record, the others with the vote id alone.
// The switch has no default, so a compiler that checks enum switches can point out a step added
// later.
void ConfVoteDialog::OnAnswered(VoteSession::Step step,
                                int32_t result,
                                uint64_t vote_id,
                                const QConfVote& vote) {
  switch (step) {
    case VoteSession::Step::kCreate:
      OnCreateVoteResult(result, vote);
      return;
    case VoteSession::Step::kModify:
      OnModifyVoteResult(result, vote);
      return;
    case VoteSession::Step::kDelete:
      OnDeleteVoteResult(result, vote_id);
      return;
    case VoteSession::Step::kStart:
      OnStartVoteResult(result, vote_id);
      return;
    case VoteSession::Step::kStop:
      OnStopVoteResult(result, vote_id);
      return;
    case VoteSession::Step::kPublish:
      OnPublishVoteResult(result, vote_id);
      return;
    case VoteSession::Step::kSubmit:
      OnSubmitVoteResult(result, vote_id);
      return;
  }
}

// On failure the mode does not change, so the user is back on the enabled page and can try again.
void ConfVoteDialog::OnCreateVoteResult(int32_t result, const QConfVote& vote) {
  edit_page_->setEnabled(true);
  if (result != 0) {
    ShowFailure(
        QT_TRANSLATE_NOOP("QObject", "Create vote failure! %1(Error code %2)"),
        result);
    return;
  }
  ShowSuccessToast(QObject::tr("Create vote successfully."));
  list_page_->AddVoteRow(vote);
  list_page_->SortRows();
  // The page now holds the created record, and mode 2 replaces Create with Start, Modify and
  // Delete, which act on a stored vote.
  edit_page_->SetVote(vote);
  SetMode(2);
}

void ConfVoteDialog::OnModifyVoteResult(int32_t result, const QConfVote& vote) {
  edit_page_->setEnabled(true);
  if (result != 0) {
    ShowFailure(
        QT_TRANSLATE_NOOP("QObject", "Modify vote failure! %1(Error code %2)"),
        result);
    return;
  }
  ShowSuccessToast(QObject::tr("Modify vote successfully."));
  list_page_->UpdateVoteRow(vote);
  // The page's stored vote becomes the confirmed record.
  edit_page_->SetVote(vote);
  SetMode(2);
}

// The request may have come from either page, so the one in view is enabled.
void ConfVoteDialog::OnDeleteVoteResult(int32_t result, uint64_t vote_id) {
  if (stack_->currentWidget() == edit_page_)
    edit_page_->setEnabled(true);
  else if (IsVotingPageCurrent())
    vote_page_->setEnabled(true);
  if (result != 0) {
    ShowFailure(
        QT_TRANSLATE_NOOP("QObject", "Delete vote failure! %1(Error code %2)"),
        result);
    return;
  }
  // This does nothing if OnVoteDeleted has already taken the row away.
  list_page_->RemoveVoteRow(vote_id);
  SetMode(0);
}

void ConfVoteDialog::OnVoteDeleted(uint64_t vote_id) {
  if (list_page_->FindVoteItem(vote_id))
    list_page_->RemoveVoteRow(vote_id);
  if (IsVotingPageCurrent())
    SetMode(0);
}

// Success moves the user from the editing page to the voting page; on failure the vote stays open
// for editing in mode 2.
void ConfVoteDialog::OnStartVoteResult(int32_t result, uint64_t vote_id) {
  edit_page_->setEnabled(true);
  if (result != 0) {
    ShowFailure(
        QT_TRANSLATE_NOOP("QObject", "Start voting failure! %1(Error code %2)"),
        result);
    return;
  }
  list_page_->SetVoteRowState(vote_id, kVoteRunning);
  vote_page_->ShowVote(vote_id);
  SetMode(3);
}

void ConfVoteDialog::OnStopVoteResult(int32_t result, uint64_t vote_id) {
  vote_page_->setEnabled(true);
  if (result != 0) {
    ShowFailure(
        QT_TRANSLATE_NOOP("QObject", "Stop voting failure! %1(Error code %2)"),
        result);
    return;
  }
  // The vote is loaded again before the mode changes, so that mode 4 tests the ownership of this
  // vote; on the user's own vote it replaces Stop with Publish and Export.
  list_page_->SetVoteRowState(vote_id, kVoteEnded);
  vote_page_->ShowVote(vote_id);
  SetMode(4);
}

void ConfVoteDialog::OnPublishVoteResult(int32_t result, uint64_t vote_id) {
  vote_page_->setEnabled(true);
  if (result != 0) {
    ShowFailure(
        QT_TRANSLATE_NOOP("QObject",
                          "Publish voting results failure! %1(Error code %2)"),
        result);
    return;
  }
  // In mode 5 Publish is gone and Export is 'S', so it no longer depends on whose vote is shown.
  list_page_->SetVoteRowState(vote_id, kVotePublished);
  vote_page_->ShowVote(vote_id);
  SetMode(5);
}

void ConfVoteDialog::OnVoteStateChanged(uint64_t vote_id, uint32_t state) {
  // The row follows whether or not the vote is shown. A vote without a row can get one here, which
  // is how another attendee's vote enters the list when it starts.
  list_page_->SetVoteRowState(vote_id, state);
  const bool shown =
      IsVotingPageCurrent() && vote_page_->shown_vote_id() == vote_id;
  // A started vote shows on its page once it is opened; an ended or
  // published one that is shown follows at once.
  if (state == kVoteEnded && shown) {
    vote_page_->ShowVote(vote_id);
  } else if (state == kVotePublished && shown) {
    vote_page_->ShowVote(vote_id);
    SetMode(5);
  }
}

// The button row has no submit button, yet the answer arrives by the same signal as the others.
// The mode stays as it is, because a submitted ballot does not change the vote's state.
void ConfVoteDialog::OnSubmitVoteResult(int32_t result, uint64_t vote_id) {
  vote_page_->setEnabled(true);
  if (result != 0) {
    ShowFailure(
        QT_TRANSLATE_NOOP("QObject", "Submit vote failure! %1(Error code %2)"),
        result);
    return;
  }
  MessageBoxWidget::Information(this, QObject::tr("Prompt"),
                                QObject::tr("Vote submitted successfully."),
                                QString(), false);
  vote_page_->ShowVote(vote_id);
}

void ConfVoteDialog::OnBallotsArrived(uint64_t vote_id) {
  // The ballots of a stopped or published vote arrived: the shown vote's
  // counts follow them.
  if (IsVotingPageCurrent() && vote_page_->shown_vote_id() == vote_id)
    vote_page_->ShowVote(vote_id);
}

}  // namespace conf
