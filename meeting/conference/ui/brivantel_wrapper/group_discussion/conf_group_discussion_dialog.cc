/*
 * Runs the one group discussion window, from planning the groups to stopping the discussion. It
 * asks the room for the current discussion while being built, and the observer callbacks turn the
 * answers into a state that sets the title and the visible buttons. While a discussion runs, a
 * timer repeats the query so the list page follows the room. Start and stop requests disable the
 * page until their result arrives. Pushed events about the discussion close the window instead of
 * updating it.
 */
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_discussion_dialog.h"

#include <optional>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_discussion_list_page.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_discussion_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_setting_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_style.h"
#include "widgets/message_box_widget.h"
#include "widgets/message_prompt_widget.h"

namespace conf {
namespace {

// Set by GetInstance and cleared by the destructor, so it is null again once a closed dialog has
// been deleted.
ConfGroupDiscussionDialog* g_instance = nullptr;

// The query's answer while no discussion runs.
constexpr int32_t kNoDiscussion = -2601;

// Null when there is no data center, so the callers test the result; the destructor may run that
// late.
ConfBusinessWrapper* DialogWrapper() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center ? center->business_wrapper() : nullptr;
}

void ShowFailureBox(QWidget* parent, const char* format, int32_t result) {
  MessageBoxWidget::Critical(parent, QObject::tr("Error"),
                             ErrorCodeText(format, result), QString(), false);
}

}  // namespace

// The parent counts only for the call that creates the dialog; later calls get the existing one
// and their parent is ignored.
ConfGroupDiscussionDialog* ConfGroupDiscussionDialog::GetInstance(
    QWidget* parent) {
  if (!g_instance)
    g_instance = new ConfGroupDiscussionDialog(parent);
  return g_instance;
}

ConfGroupDiscussionDialog* ConfGroupDiscussionDialog::instance() {
  return g_instance;
}

ConfGroupDiscussionDialog::ConfGroupDiscussionDialog(QWidget* parent)
    : CustomDialog(parent) {
  // Must be set before SetupContent runs, which reads it to choose the button bar. It also records
  // which bar was built, for OnTempAdministratorChanged to compare with.
  manager_bar_ = IsSelfGroupManager();
  InitUI();
  if (ConfBusinessWrapper* wrapper = DialogWrapper())
    wrapper->AddObserver(this);
}

ConfGroupDiscussionDialog::~ConfGroupDiscussionDialog() {
  if (ConfBusinessWrapper* wrapper = DialogWrapper())
    wrapper->RemoveObserver(this);
  if (g_instance == this)
    g_instance = nullptr;
}

void ConfGroupDiscussionDialog::SetupContent(QWidget* workspace) {
  setWindowTitle(QObject::tr("Group discussion"));
  // close() also deletes the dialog, so a pointer to it must not be kept past a close.
  setAttribute(Qt::WA_DeleteOnClose);
  ApplyGroupStyleSheet(this, "group_discussion_dialog.qss");

  buttons_ = new QButtonGroup(this);
  buttons_->setExclusive(false);
  connect(buttons_, &QButtonGroup::idClicked, this,
          &ConfGroupDiscussionDialog::OnButtonClicked);

  auto* layout = new QVBoxLayout(workspace);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  stack_ = new QStackedLayout;
  stack_->setSpacing(0);
  stack_->setContentsMargins(0, 0, 0, 0);
  page_ = new ConfGroupDiscussionListPage(this);
  stack_->addWidget(page_);
  layout->addLayout(stack_, 1);

  auto* split = new QWidget(workspace);
  split->setObjectName("h_split_bar");
  auto* split_layout = new QHBoxLayout(split);
  split_layout->setContentsMargins(0, 1, 0, 0);
  layout->addWidget(split);

  auto* bar = new QHBoxLayout;
  bar->setSpacing(10);
  bar->setContentsMargins(10, 10, 10, 10);
  auto add = [&](ButtonId id, const char* name, const QString& text) {
    auto* button = new QPushButton(text, workspace);
    button->setObjectName(name);
    buttons_->addButton(button, id);
    bar->addWidget(button);
  };
  // The bar is chosen once and never rebuilt. Buttons of the other role don't exist, and button()
  // returns null for them, so callers have to check.
  if (manager_bar_) {
    add(kSettingButton, "setting_btn", QString());
    bar->addStretch();
    add(kNewGroupButton, "new_group_btn", QObject::tr("New group"));
    add(kStartButton, "start_btn", QObject::tr("Start group discussion"));
    add(kStopButton, "stop_btn", QObject::tr("Stop group discussion"));
  } else {
    bar->addStretch();
    add(kCloseButton, "close_dialog_btn", QObject::tr("Close"));
  }
  layout->addLayout(bar);
  setMinimumSize(420, 620);

  RequestGroupDiscussion();
  // Until the room answers, the manager's buttons stay hidden, so nothing can be started or
  // stopped on an unknown state.
  SetDiscussionState(kInitial);
}

QAbstractButton* ConfGroupDiscussionDialog::button(int id) const {
  return buttons_ ? buttons_->button(id) : nullptr;
}

void ConfGroupDiscussionDialog::SetDiscussionState(int state) {
  struct Look {
    const char* title;
    bool shown[5];  // by button id
  };
  // Rows are indexed by state and the shown flags by button id, so a new state or button must be
  // added here in the order of its enum. The titles are only marked for translation here and
  // translated when used.
  static constexpr Look kLooks[] = {
      {QT_TRANSLATE_NOOP("QObject", "Group discussion"),
       {false, false, false, false, true}},
      {QT_TRANSLATE_NOOP("QObject", "The discussion did not begin"),
       {true, true, true, false, true}},
      {QT_TRANSLATE_NOOP("QObject", "Discussion in progress"),
       {true, false, false, true, true}},
      {QT_TRANSLATE_NOOP("QObject", "Stopping discussion"),
       {true, false, false, true, true}},
  };
  // Anything outside the enum's range would read past the table, so it is ignored and the old
  // state stays.
  if (state < kInitial || state > kStopping)
    return;
  state_ = state;
  const Look& look = kLooks[state];
  SetTitle(QObject::tr(look.title));
  for (int id = kSettingButton; id <= kCloseButton; ++id) {
    if (QAbstractButton* shown = button(id))
      shown->setVisible(look.shown[id]);
  }
  // The stop button stays visible while stopping but is disabled, so the request can't be sent
  // twice.
  if (QAbstractButton* stop = button(kStopButton))
    stop->setEnabled(state != kStopping);
  stack_->setCurrentWidget(page_);
}

void ConfGroupDiscussionDialog::OnButtonClicked(int id) {
  switch (id) {
    case kSettingButton: {
      QAbstractButton* setting = button(kSettingButton);
      auto* menu = new ConfGroupSettingMenu(page_);
      menu->setEnabled(!page_->tree()->started());
      menu->PopupAt(QRect(setting->mapToGlobal(QPoint(0, 0)), setting->size()),
                    1, 3, QPoint());
      return;
    }
    case kNewGroupButton:
      page_->AddGroup();
      return;
    case kStartButton:
      // The page is locked only if the request went out, because only then does a result callback
      // come to unlock it.
      if (page_->StartGroupDiscussion())
        page_->setEnabled(false);
      return;
    case kStopButton:
      if (page_->StopGroupDiscussion())
        page_->setEnabled(false);
      return;
    case kCloseButton:
      page_->SaveGroups();
      StopPollTimer();
      close();
      return;
    default:
      return;
  }
}

void ConfGroupDiscussionDialog::RequestGroupDiscussion() {
  ConfBusinessWrapper* wrapper = DialogWrapper();
  // A result of 0 means only that the query was sent; the groups come later in
  // OnGetGroupDiscussionResult. Without a wrapper or business object, -2000 stands in as the error
  // code.
  const int32_t result = wrapper && wrapper->business()
                             ? wrapper->business()->QueryGroupDiscussion()
                             : -2000;
  if (result == 0)
    return;
  // Stopped before the prompt, or a lasting failure would show it again at each timer tick.
  StopPollTimer();
  MessagePromptWidget::Prompt(
      QObject::tr("Error"),
      ErrorCodeText(
          QT_TRANSLATE_NOOP("QObject",
                            "Get group discussion failure! %1(Error code %2)"),
          result),
      kPromptMs, QString(), QString(), nullptr);
}

void ConfGroupDiscussionDialog::StartPollTimer() {
  if (!poll_timer_) {
    poll_timer_ = new QTimer(this);
    connect(poll_timer_, &QTimer::timeout, this,
            &ConfGroupDiscussionDialog::RequestGroupDiscussion);
  }
  // Each answer that finds a discussion running calls this again, and start() on an active timer
  // would begin its interval anew.
  if (!poll_timer_->isActive())
    poll_timer_->start(kPollMs);
}

void ConfGroupDiscussionDialog::StopPollTimer() {
  if (poll_timer_)
    poll_timer_->stop();
}

void ConfGroupDiscussionDialog::CloseWidget() {
  StopPollTimer();
  close();
}

// Saves the groups as the Close button does. The poll timer needs no stop here, as it is a child
// of the dialog and is destroyed with it.
bool ConfGroupDiscussionDialog::AllowEscapeClose() {
  page_->SaveGroups();
  return true;
}

// Closes without saving the groups, unlike the Close button and Escape.
void ConfGroupDiscussionDialog::CloseByPush() {
  StopPollTimer();
  close();
}

void ConfGroupDiscussionDialog::OnTempAdministratorChanged(
    const std::string& account,
    uint32_t /*old_flags*/,
    uint32_t /*new_flags*/,
    bool /*granted*/) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  if (!center->IsSelfAccount(account))
    return;
  // The bar can't switch roles in place, so the dialog closes when the user gains or loses the
  // manager role. A change of flags that leaves the role as it was keeps it open.
  if (IsSelfGroupManager() != manager_bar_)
    CloseByPush();
}

void ConfGroupDiscussionDialog::OnGetGroupDiscussionResult(
    int32_t result,
    const QConfGroup& group) {
  // The room answers a query without a discussion with "no group"; that
  // is the planning state, not a failure.
  if (result != 0 && result != kNoDiscussion) {
    ShowFailureBox(
        this,
        QT_TRANSLATE_NOOP("QObject",
                          "Get group discussion failure! %1(Error code %2)"),
        result);
    return;
  }
  ConfVoteGroupRecords& records =
      ConfDataCenter::GetInstance(true)->vote_group_records();
  // A running discussion is recognised by its creater; a result of 0 with that field empty is
  // handled as planning, the same as kNoDiscussion.
  if (result == 0 && !group->creater().empty()) {
    // 1 is the value an empty plan starts with. With four groups running it becomes 4, while a
    // counter that has already moved on is kept.
    if (records.group_counter() == 1) {
      records.set_group_counter(
          static_cast<uint16_t>(group->grouping_list_size()));
    }
    records.SetGroupList(group);
    page_->LoadGroups(group, false);
    SetDiscussionState(kRunning);
    StartPollTimer();
    return;
  }
  // An existing plan is kept, so a repeated query doesn't wipe it; only the first one creates an
  // empty plan.
  if (!records.GetGroupList(false)) {
    records.set_group_counter(1);
    QConfGroup plan;
    plan.Mutable()->set_allow_return(true);
    records.SetGroupList(plan);
  }
  if (const std::optional<QConfGroup> plan = records.GetGroupList(true))
    page_->LoadGroups(*plan, true);
  SetDiscussionState(kNotStarted);
  // Nothing is running, so there is nothing to poll; a successful start turns the timer on again.
  StopPollTimer();
}

void ConfGroupDiscussionDialog::OnStartGroupDiscussionResult(
    int32_t result,
    const QConfGroup& group) {
  // Comes before the error check, since the start button locked the page and a failure must unlock
  // it too. The state is then left alone, so the user can try again.
  page_->setEnabled(true);
  if (result != 0) {
    ShowFailureBox(
        this,
        QT_TRANSLATE_NOOP("QObject",
                          "Start group discussion failure! %1(Error code %2)"),
        result);
    return;
  }
  ConfVoteGroupRecords& records =
      ConfDataCenter::GetInstance(true)->vote_group_records();
  if (records.GetGroupList(false)) {
    records.SetGroupList(QConfGroup(group.Get()));
    page_->LoadGroups(*records.GetGroupList(false), true);
  }
  SetDiscussionState(kRunning);
  StartPollTimer();
}

void ConfGroupDiscussionDialog::OnStopGroupDiscussionResult(int32_t result) {
  page_->setEnabled(true);
  if (result != 0) {
    ShowFailureBox(
        this,
        QT_TRANSLATE_NOOP("QObject",
                          "Stop group discussion failure! %1(Error code %2)"),
        result);
    return;
  }
  // The poll timer keeps running, so the first answer without a discussion brings the dialog back
  // to planning.
  SetDiscussionState(kStopping);
}

// The account is not compared with the user's own, so a start by anyone closes the dialog. The
// stop and move events below act the same way.
void ConfGroupDiscussionDialog::OnGroupDiscussionStarted(
    const std::string& /*account*/,
    const QConfGroup& /*group*/) {
  CloseByPush();
}

void ConfGroupDiscussionDialog::OnGroupDiscussionStopped(
    const std::string& /*account*/) {
  CloseByPush();
}

void ConfGroupDiscussionDialog::OnAccountMovedToGroup(
    const std::string& /*account*/,
    uint32_t /*group_id*/) {
  CloseByPush();
}

}  // namespace conf
